/*
 * Lets the owner try changes in prices, customers and raw-material cost and see their effect.
 * Moving a slider just updates the percentage beside it; the simulation runs when the button is
 * pressed. Then run() reads the three positions through sliders_, passes them to the engine and
 * has the outcome drawn in result_, below the button.
 */
#include "gui/screens/whatif_panel.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "gui/screens/prediction_panels.hpp"
#include "gui/widgets/ui_helpers.hpp"

namespace fondalia::gui {

WhatIfPanel::WhatIfPanel(const DatosRestaurante& datos, KitchoraEngine& engine)
    : Card(nullptr, QStringLiteral("🔮 Simulación What-If")), datos_(datos), engine_(engine) {
  setObjectName(QStringLiteral("WhatIfCard"));
  body()->addWidget(make_label(QStringLiteral("Ajusta los parámetros y mira el impacto:"),
                               AppStyles::FONT_BODY, "text_light"));
  struct SliderDef {
    const char* label;
    const char* key;
    int from, to;
  };
  // The key names the slider and its value label and is also its entry in sliders_. run() asks for
  // the same three keys, so a key changed here must be changed there too, or that change would
  // count as 0%.
  const SliderDef sliders[] = {
      {"Cambio precios (%)", "precio", -20, 30},
      {"Cambio clientes (%)", "clientes", -30, 50},
      {"Cambio coste MP (%)", "mp", -30, 30},
  };
  for (const SliderDef& def : sliders) {
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    row->addWidget(
        fixed_label(QString::fromUtf8(def.label), AppStyles::FONT_SMALL, hex("text_light"), 170));
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("slider_") + QString::fromUtf8(def.key));
    // A QSlider holds whole numbers, so positions are percentages multiplied by kSliderSteps. With
    // 10 steps, for example, -20 to 30 would become -200 to 300, and position 25 would mean 2.5%.
    slider->setRange(def.from * kSliderSteps, def.to * kSliderSteps);
    slider->setSingleStep(kSliderSteps / 10);
    slider->setPageStep(kSliderSteps);
    slider->setValue(0);
    slider->setMinimumWidth(300);
    slider->setStyleSheet(
        QStringLiteral(
            "QSlider::groove:horizontal { background: %1; height: 8px; border-radius: 4px; }"
            "QSlider::sub-page:horizontal { background: %2; border-radius: 4px; }"
            "QSlider::add-page:horizontal { background: %1; border-radius: 4px; }"
            "QSlider::handle:horizontal { background: %3; width: 18px; margin: -6px 0; "
            "border-radius: 9px; }")
            .arg(hex("input_bg"), hex("accent"), hex("gold")));
    QLabel* value = fixed_label(QStringLiteral("0%"), AppStyles::FONT_SMALL, hex("gold"), 50);
    value->setObjectName(QStringLiteral("slider_value_") + QString::fromUtf8(def.key));
    // The label is the connection's context, so the connection ends with it. The cast comes before
    // the division, as dividing whole numbers would lose the decimals.
    QObject::connect(slider, &QSlider::valueChanged, value, [value](int position) {
      value->setText(slider_label(static_cast<double>(position) / kSliderSteps));
    });
    row->addWidget(slider, 1);
    row->addWidget(value);
    body()->addLayout(row);
    sliders_[QString::fromUtf8(def.key)] = slider;
  }
  auto* simulate = new StyledButton(
      nullptr, QStringLiteral("🔮 Simular"), [this] { run(); }, "gold", 150);
  simulate->setObjectName(QStringLiteral("whatif_run"));
  body()->addSpacing(6);
  body()->addWidget(simulate);
  result_ = new QWidget();
  result_->setObjectName(QStringLiteral("WhatIfResult"));
  auto* result_layout = new QVBoxLayout(result_);
  result_layout->setContentsMargins(0, 6, 0, 6);
  result_layout->setSpacing(4);
  body()->addWidget(result_);
}

double WhatIfPanel::percent(const QString& key) const {
  const auto it = sliders_.find(key);
  // Undoes the scaling of the slider; an unknown key gives 0.0, which means no change.
  return it == sliders_.end() ? 0.0 : static_cast<double>(it->second->value()) / kSliderSteps;
}

void WhatIfPanel::run() {
  WhatIfChanges changes;
  changes.precio_cambio_pct = percent(QStringLiteral("precio"));
  changes.clientes_cambio_pct = percent(QStringLiteral("clientes"));
  changes.costes_mp_cambio_pct = percent(QStringLiteral("mp"));
  // Set before each simulation, so the engine works on this panel's data even if it was given
  // other data in between.
  engine_.set_datos(&datos_);
  show_whatif_result(result_, engine_.whatif_simulation(changes));
}

}  // namespace fondalia::gui
