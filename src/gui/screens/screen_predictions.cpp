// Predictions screen: the engine retrained on every visit, its models, the health score, the
// six-month revenue forecast, the price suggestions and the what-if panel.
#include "gui/screens/screen_predictions.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "core/analysis/prediction_source.hpp"
#include "core/text/format.hpp"
#include "gui/screens/prediction_panels.hpp"
#include "gui/screens/whatif_panel.hpp"
#include "gui/widgets/glossary.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

Screen* make_predictions_notice(const QString& text) {
  auto* screen = new Screen(Screen::Frame::plain);
  QLabel* l = make_label(text, AppStyles::FONT_SUBTITLE, "warning");
  l->setObjectName(QStringLiteral("ia_message"));
  l->setContentsMargins(0, 40, 0, 40);
  screen->column()->addWidget(l);
  screen->column()->addStretch(1);
  return screen;
}

PredictionsScreen::PredictionsScreen(const DatosRestaurante& datos, KitchoraEngine& engine)
    : Screen(Frame::scrolling) {
  QVBoxLayout* v = column();
  QLabel* title =
      make_label(QStringLiteral("🤖 IA Predictiva — Análisis Avanzado con Machine Learning"),
                 AppStyles::FONT_TITLE, "text_white");
  title->setWordWrap(true);  // wider than the smallest window: it wraps instead of scrolling
  v->addWidget(title);

  engine.set_datos(&datos);
  const TrainingResult trained = engine.train_models();
  if (!trained.success) {
    QLabel* l = make_label(QStringLiteral("Error entrenando modelos: %1").arg(qs(trained.error)),
                           AppStyles::FONT_BODY, "danger");
    l->setObjectName(QStringLiteral("ia_training_error"));
    v->addWidget(l);
    v->addStretch(1);
    return;
  }

  auto* models = new Card(nullptr, QStringLiteral("📊 Modelos entrenados"));
  models->setObjectName(QStringLiteral("ModelsCard"));
  QStringList keys;
  for (const std::string& k : trained.models_trained)
    keys << qs(k);
  QString text = QStringLiteral("Modelos: ") + keys.join(QStringLiteral(", "));
  if (trained.revenue_r2)
    text += QStringLiteral("\nPrecisión ingresos (R²): ") + qs(fmt_fixed(*trained.revenue_r2, 3));
  if (trained.demand_r2)
    text += QStringLiteral("\nPrecisión demanda (R²): ") + qs(fmt_fixed(*trained.demand_r2, 3));
  QLabel* models_label = make_label(text, AppStyles::FONT_BODY, "success");
  models_label->setObjectName(QStringLiteral("ia_models"));
  if (trained.revenue_r2 || trained.demand_r2) models_label->setToolTip(glossary_tip(Term::r2));
  models->body()->addWidget(models_label);
  // Which history the models learnt from, once the owner keeps one (twelve stored months or
  // more: the real months; fewer: the history simulated out of this month).
  if (!datos.historico_mensual.empty()) {
    QLabel* history = make_label(qs(texto_base_prevision(engine.real_history_months())),
                                 AppStyles::FONT_BODY, "text_light");
    history->setObjectName(QStringLiteral("ia_history"));
    models->body()->addWidget(history);
  }
  models->body()->addSpacing(6);
  v->addWidget(models);

  v->addWidget(make_health_card(engine.health_score()));
  v->addWidget(make_forecast_card(engine.predict_revenue(6)));
  v->addWidget(make_price_card(engine.optimize_prices()));
  whatif_ = new WhatIfPanel(datos, engine);
  v->addWidget(whatif_);
  v->addStretch(1);
}

}  // namespace fondalia::gui
