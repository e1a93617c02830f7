#include "core/session/month_session.hpp"

#include "core/session/data_persistence.hpp"

namespace fondalia {

MonthSession::MonthSession(Clock clock, MonthEngine* engine)
    : clock_(std::move(clock)), engine_(engine) {
  if (engine_) engine_->start_month(&datos_);
}

MonthSession::~MonthSession() = default;

const RestaurantChatbot& MonthSession::assistant() {
  if (!assistant_) {
    // Without an analysis there is no month to speak of yet: an assistant that asks for data.
    assistant_ = analisis_ ? std::make_unique<RestaurantChatbot>(
                                 &datos_, analisis_.get(),
                                 engine_ ? engine_->predictions() : nullptr, clock_)
                           : std::make_unique<RestaurantChatbot>(nullptr, nullptr, nullptr, clock_);
    assistant_->set_cocina(&kitchen_);
  }
  return *assistant_;
}

Status MonthSession::load(const std::string& path) {
  const Outcome<Json> document = read_session(path);
  if (!document) return document.failure();
  if (document->is_object() && document->empty())
    return Failure{FailureKind::unreadable, "el archivo está vacío o no contiene datos: " + path};
  if (Status applied = apply_session(datos_, *document); !applied) return applied;
  baseline_.mark(datos_);
  // What the last import read belongs to the month being replaced.
  extracted_ = Json::object();
  replace_analysis();
  if (engine_) engine_->start_month(&datos_);
  return {};
}

Status MonthSession::save(const std::string& path) {
  Status written = save_session(datos_, path, clock_);
  if (written) baseline_.mark(datos_);
  return written;
}

bool MonthSession::analyse() {
  if (datos_.platos.empty()) return false;
  auto analisis = std::make_unique<AnalisisFinanciero>(datos_, clock_);
  if (engine_) engine_->train();
  // A new assistant each run, with an empty conversation. The previous assistant goes
  // before the analysis it reads.
  assistant_ = std::make_unique<RestaurantChatbot>(
      &datos_, analisis.get(), engine_ ? engine_->predictions() : nullptr, clock_);
  assistant_->set_cocina(&kitchen_);
  analisis_ = std::move(analisis);
  return true;
}

void MonthSession::replace_analysis() {
  assistant_.reset();
  analisis_ = std::make_unique<AnalisisFinanciero>(datos_, clock_);
}

}  // namespace fondalia
