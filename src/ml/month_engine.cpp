#include "ml/month_engine.hpp"

namespace fondalia {

KitchoraMonthEngine::KitchoraMonthEngine(Clock clock) : clock_(std::move(clock)) {
  engine_.set_clock(clock_);
}

void KitchoraMonthEngine::start_month(const DatosRestaurante* datos) {
  // A fresh engine in the same place: the models fitted on the previous month are dropped,
  // and whoever holds the engine keeps a valid reference.
  engine_ = KitchoraEngine(datos);
  engine_.set_clock(clock_);
}

void KitchoraMonthEngine::train() {
  engine_.train_models();
}

}  // namespace fondalia
