#include "gui/components.hpp"

#include <QApplication>
#include <QCursor>

namespace fondalia::gui {

Components::Components(Clock clock)
    : ai_engine(std::make_unique<KitchoraEngine>()), clock(std::move(clock)) {
  ai_engine->set_clock(this->clock);
}

Components::~Components() = default;

void Components::after_analysis_run(DatosRestaurante& datos, AnalisisFinanciero& analisis) {
  // Training is the one slow step of the run; its outcome is looked at by the predictions
  // screen, which trains again on each visit.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ai_engine->set_datos(&datos);
  ai_engine->train_models();
  QApplication::restoreOverrideCursor();
  // A new assistant each run, with an empty conversation.
  chatbot = std::make_unique<RestaurantChatbot>(&datos, &analisis, ai_engine.get(), clock);
}

void Components::after_session_load(DatosRestaurante& datos) {
  ai_engine->set_datos(&datos);
}

}  // namespace fondalia::gui
