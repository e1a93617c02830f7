/*
 * Renders an already computed financial analysis as three cards appended to a layout the caller
 * owns. The medium-term and long-term results are fetched first, then the cards are built top to
 * bottom from those two values; the action plan comes from the long-term result too. Nothing is
 * kept after the call, so showing new figures means building the cards again.
 */
#include "gui/screens/advanced_analysis_panel.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/text/format.hpp"
#include "core/text/text.hpp"
#include "gui/charts/charts.hpp"
#include "gui/widgets/glossary.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

void add_advanced_analysis(QVBoxLayout* v, const AnalisisFinanciero& analisis) {
  // Both results are taken once, so every figure in a card comes from the same computation.
  const MedioPlazo mp = analisis.analisis_medio_plazo();
  const LargoPlazo lp = analisis.analisis_largo_plazo();

  auto* medium = new Card(nullptr, QStringLiteral("📅 Análisis a Medio Plazo"));
  medium->setObjectName(QStringLiteral("MediumTermCard"));
  medium->body()->addWidget(
      make_label(QStringLiteral("Proyección trimestral: %1€ ingresos | %2€ beneficio")
                     .arg(qs(fmt_fixed(mp.ingresos_proyectados_trim, 0, true)),
                          qs(fmt_fixed(mp.beneficio_proyectado_trim, 0, true))),
                 AppStyles::FONT_BODY, "text_light"));
  medium->body()->addSpacing(6);
  medium->body()->addWidget(make_label(QStringLiteral("Simulaciones de mejora:"),
                                       FontStyle{"Segoe UI", 13, true}, "gold"));
  // The colour is chosen from the unrounded margin: exactly 15 is still a warning, anything above
  // it a success. With no simulations only the heading shows.
  for (const Simulacion& s : mp.simulaciones) {
    auto* l =
        make_label(QStringLiteral("📌 %1 → Nuevo margen: %2%")
                       .arg(qs(s.nombre), qs(fmt_fixed(s.nuevo_margen, 1))),
                   AppStyles::FONT_BODY, s.nuevo_margen > 15 ? palette::success : palette::warning);
    // Every simulation label shares this name, so a lookup by name has to ask for all of them.
    l->setObjectName(QStringLiteral("simulacion"));
    medium->body()->addWidget(l);
  }
  medium->body()->addSpacing(4);
  v->addWidget(medium);

  auto* longterm = new Card(nullptr, QStringLiteral("🏗️ Análisis a Largo Plazo"));
  longterm->setObjectName(QStringLiteral("LongTermCard"));
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(8);
  for (int c = 0; c < 4; ++c)
    grid->setColumnStretch(c, 1);
  // Fills one column of row 0 and returns the card, so that a call can go on to set a tooltip on
  // it.
  auto add = [&](int column, const char* name, const QString& label, const QString& value,
                 const PaletteColor& color) {
    auto* card = new MetricCard(nullptr, label, value, QString(), hex(color));
    card->setObjectName(qs(name));
    grid->addWidget(card, 0, column);
    return card;
  };
  // A profit of exactly 0 counts as danger.
  add(0, "lp_beneficio", QStringLiteral("Beneficio anual"),
      qs(fmt_fixed(lp.beneficio_anual, 0, true)) + QStringLiteral("€"),
      lp.beneficio_anual > 0 ? palette::success : palette::danger);
  add(1, "lp_rentabilidad", QStringLiteral("Rentabilidad"),
      qs(fmt_fixed(lp.rentabilidad_economica, 1)) + QStringLiteral("%"), "gold");
  add(2, "lp_roi", QStringLiteral("ROI"), qs(fmt_fixed(lp.roi, 1)) + QStringLiteral("%"),
      "text_white")
      ->setToolTip(glossary_tip(Term::roi));
  // From 999 months up the text is N/A, while the colour still follows the number: 24 reads "24
  // meses" as success, 36 is still success, 48 is a warning, and N/A is a warning too.
  add(3, "lp_payback", QStringLiteral("Payback"),
      lp.payback_meses < 999 ? QStringLiteral("%1 meses").arg(qs(fmt_fixed(lp.payback_meses, 0)))
                             : QStringLiteral("N/A"),
      lp.payback_meses > 36 ? palette::warning : palette::success)
      ->setToolTip(glossary_tip(Term::payback));

  // The analysis names its colour as text; a name the palette does not know falls back to the
  // plain text colour.
  const PaletteColor salud_color =
      PaletteColor::named(lp.salud_financiera.color).value_or(palette::text_light);
  // An empty label across all four columns keeps row 1 as a gap between the metrics and the health
  // lines.
  grid->addWidget(make_label(QString(), AppStyles::FONT_SMALL, "text_light"), 1, 0, 1, 4);
  auto* estado = make_label(
      QStringLiteral("🏥 Salud financiera: %1").arg(qs(to_upper(lp.salud_financiera.estado))),
      FontStyle{"Segoe UI", 14, true}, salud_color);
  estado->setObjectName(QStringLiteral("SaludEstado"));
  grid->addWidget(estado, 2, 0, 1, 4);
  auto* mensaje =
      wrapped_label(qs(lp.salud_financiera.mensaje), AppStyles::FONT_BODY, "text_light");
  grid->addWidget(mensaje, 3, 0, 1, 4);
  longterm->body()->addLayout(grid);
  if (!lp.proyeccion_3_años.empty()) {
    // The chart function may return null; the spacing is added only along with a chart.
    if (QWidget* chart = make_projection_chart(lp.proyeccion_3_años)) {
      longterm->body()->addSpacing(8);
      longterm->body()->addWidget(chart);
    }
  }
  longterm->body()->addSpacing(4);
  v->addWidget(longterm);

  auto* plan = new Card(nullptr, QStringLiteral("📋 Plan de Acción Estratégico"));
  plan->setObjectName(QStringLiteral("ActionPlanCard"));
  for (const std::string& step : lp.plan_accion)
    plan->body()->addWidget(wrapped_label(qs(step), AppStyles::FONT_BODY, "text_light"));
  plan->body()->addWidget(make_label(QString(), AppStyles::FONT_SMALL, "text_light"));
  v->addWidget(plan);
}

}  // namespace fondalia::gui
