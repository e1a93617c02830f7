#include "gui/components.hpp"

#include <QApplication>
#include <QCursor>

namespace fondalia::gui {

Components::Components() {
#ifdef FONDALIA_HAVE_ML
  ai_engine = std::make_unique<KitchoraEngine>();
#endif
}

Components::~Components() = default;

void Components::after_analysis_run(DatosRestaurante& datos, AnalisisFinanciero& analisis) {
  const PredictionSource* engine = nullptr;
#ifdef FONDALIA_HAVE_ML
  if (ai_engine) {
    // Training is the one slow step of the run; its outcome is looked at by the
    // predictions screen, which trains again on each visit.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ai_engine->set_datos(&datos);
    ai_engine->train_models();
    QApplication::restoreOverrideCursor();
    engine = ai_engine.get();
  }
#endif
  // A new assistant each run, with an empty conversation.
  chatbot = std::make_unique<RestaurantChatbot>(&datos, &analisis, engine);
}

void Components::after_session_load(DatosRestaurante& datos) {
#ifdef FONDALIA_HAVE_ML
  if (ai_engine) ai_engine->set_datos(&datos);
#else
  (void)datos;
#endif
}

}  // namespace fondalia::gui
