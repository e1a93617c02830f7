// Analysis screen: key figures, alerts, cost structure, break-even, menu engineering and
// recommendations, then the export rows around the medium- and long-term panel.
#include "gui/screens/screen_analysis.hpp"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/model/config.hpp"
#include "core/text/format.hpp"
#include "gui/charts/charts.hpp"
#include "gui/screens/advanced_analysis_panel.hpp"
#include "gui/widgets/glossary.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

namespace {

// Rounds to no decimals through fmt_fixed. Colours and comparisons in this screen use the
// unrounded figure, so rounding here never changes a verdict.
QString whole(double v) {
  return qs(fmt_fixed(v, 0, true));
}

// The fixed width is what lines the table up: header and rows are separate layouts, and only equal
// widths per column keep them in step.
QLabel* fixed_cell(const QString& text, const FontStyle& font, const QString& color_hex,
                   int width) {
  QLabel* l = make_label(text, font, color_hex);
  l->setFixedWidth(width);
  return l;
}

// Both click handlers keep a reference to the exporter, so it has to outlive the row. The screen
// therefore passes its member and not the constructor parameter, which is moved from and gone once
// construction ends.
QWidget* export_row(const ReportExport& exporter, bool second) {
  auto* row = new QWidget();
  row->setObjectName(second ? QStringLiteral("ExportRow2") : QStringLiteral("ExportRow1"));
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 6, 0, 6);
  h->setSpacing(10);
  h->addWidget(make_label(QStringLiteral("📤 Exportar informe:"), AppStyles::FONT_HEADING, "gold"));
  const int width = second ? 160 : 120;
  auto* pdf = new StyledButton(
      nullptr, second ? QStringLiteral("📄 Exportar PDF") : QStringLiteral("📄 PDF"),
      [&exporter] { exporter.to_pdf(); }, "primary", width);
  // Both export rows give their buttons the same two object names. Only the row name, ExportRow1
  // or ExportRow2, tells them apart, so a lookup has to go through the row first.
  pdf->setObjectName(QStringLiteral("export_pdf"));
  auto* xlsx = new StyledButton(
      nullptr, second ? QStringLiteral("📊 Exportar Excel") : QStringLiteral("📊 Excel"),
      [&exporter] { exporter.to_excel(); }, "success", width);
  xlsx->setObjectName(QStringLiteral("export_excel"));
  h->addWidget(pdf);
  h->addWidget(xlsx);
  h->addStretch(1);
  return row;
}

}  // namespace

// The figures are taken from the analysis here and turned into labels, and the class has no method
// to refresh them, so a new analysis needs a new screen. The order of the calls that add to the
// column is the order on the page.
AnalysisScreen::AnalysisScreen(const DatosRestaurante& datos, const AnalisisFinanciero& a,
                               ReportExport exporter, MonthHistoryAccess history)
    : Screen(Frame::scrolling), exporter_(std::move(exporter)) {
  // Reports are written in the background while this screen is up.
  exporter_.set_owner(this);
  QVBoxLayout* v = column();

  auto* title =
      make_label(QStringLiteral("📊 Análisis Financiero — %1").arg(qs(datos.nombre_restaurante)),
                 AppStyles::FONT_TITLE, "text_white");
  title->setObjectName(QStringLiteral("AnalysisTitle"));
  title->setWordWrap(true);  // a long restaurant name wraps instead of widening the screen
  v->addWidget(title);

  // Both results are held as locals because the key figures, the alerts and the cost charts below
  // all draw on them.
  const EstructuraCostes costes = a.analisis_costes();
  const CortoPlazo cp = a.analisis_corto_plazo();

  // Key figures.
  auto* metrics = new QHBoxLayout();
  metrics->setSpacing(8);
  // Returns the card so that a caller can chain a tooltip, as the cash flow figure does. The
  // object name is how a single card can be found again from outside.
  auto add_metric = [&](const char* name, const QString& label, const QString& value,
                        const QString& unit, const PaletteColor& color) {
    auto* card = new MetricCard(nullptr, label, value, unit, hex(color));
    card->setObjectName(qs(name));
    metrics->addWidget(card, 1);
    return card;
  };
  add_metric("metric_ingresos", QStringLiteral("Ingresos/mes"), whole(costes.ingresos),
             QStringLiteral("€"), "text_white");
  // A profit of exactly 0 counts as danger, because the test is strictly greater than zero. The
  // cash flow card follows the same rule.
  add_metric("metric_beneficio", QStringLiteral("Beneficio neto"), whole(costes.beneficio_neto),
             QStringLiteral("€"), costes.beneficio_neto > 0 ? palette::success : palette::danger);
  // A net margin of exactly 10 is still a warning. The test sees the unrounded figure: 10.04 is
  // shown with one decimal as ten, yet gets the success colour.
  add_metric("metric_margen", QStringLiteral("Margen neto"),
             qs(fmt_fixed(costes.margen_neto_pct, 1)), QStringLiteral("%"),
             costes.margen_neto_pct > 10 ? palette::success : palette::warning);
  add_metric("metric_ticket", QStringLiteral("Ticket medio"), qs(fmt_fixed(cp.ticket_medio, 2)),
             QStringLiteral("€"), "gold");
  add_metric("metric_cashflow", QStringLiteral("Cash flow"), whole(cp.cash_flow_mensual),
             QStringLiteral("€"), cp.cash_flow_mensual > 0 ? palette::success : palette::danger)
      ->setToolTip(glossary_tip(Term::cash_flow));
  v->addLayout(metrics);

  // Alerts.
  std::vector<std::string> alertas = costes.alertas;
  // The two lists are joined before the test, cost alerts first, so there is one card for both and
  // no empty card when neither has anything to say.
  alertas.insert(alertas.end(), cp.alertas.begin(), cp.alertas.end());
  if (!alertas.empty()) {
    auto* card = new Card(nullptr, QStringLiteral("⚠️ Alertas"));
    card->setObjectName(QStringLiteral("AlertsCard"));
    for (const std::string& alerta : alertas)
      card->body()->addWidget(wrapped_label(qs(alerta), AppStyles::FONT_BODY, "warning"));
    // An empty label in the small font leaves some room under the last alert.
    card->body()->addWidget(make_label(QString(), AppStyles::FONT_SMALL, "text_light"));
    v->addWidget(card);
  }

  // Cost structure.
  auto* cost_card = new Card(nullptr, QStringLiteral("💰 Estructura de Costes"));
  // The chart builder may return null; the card then stays with its title alone.
  if (QWidget* chart = make_cost_charts(datos, costes)) cost_card->body()->addWidget(chart);
  cost_card->body()->addSpacing(4);
  v->addWidget(cost_card);

  // Break-even.
  auto* pm_card = new Card(nullptr, QStringLiteral("📈 Punto Muerto / Umbral de Rentabilidad"));
  pm_card->setObjectName(QStringLiteral("BreakEvenCard"));
  pm_card->title_label()->setToolTip(glossary_tip(Term::punto_muerto));
  const Result<PuntoMuerto> pm_result = a.punto_muerto();
  // The result holds either an error or the figures. The error is tested first because std::get
  // throws when the variant holds the other type. On an error its text takes the place of the four
  // cards.
  if (const auto* err = std::get_if<ErrorRecord>(&pm_result)) {
    auto* l = wrapped_label(qs(err->error), AppStyles::FONT_BODY, "warning");
    l->setObjectName(QStringLiteral("BreakEvenError"));
    pm_card->body()->addWidget(l);
  } else {
    const PuntoMuerto& pm = std::get<PuntoMuerto>(pm_result);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    // Unlike the key figures above, these cards get an empty unit and carry the € or % sign inside
    // the value.
    auto add = [&](const char* name, const QString& label, const QString& value,
                   const PaletteColor& color) {
      auto* card = new MetricCard(nullptr, label, value, QString(), hex(color));
      card->setObjectName(qs(name));
      row->addWidget(card, 1);
      return card;
    };
    add("pm_unidades", QStringLiteral("PM (platos)"), qs(fmt_fixed(pm.punto_muerto_unidades, 0)),
        "accent")
        ->setToolTip(glossary_tip(Term::punto_muerto));
    add("pm_euros", QStringLiteral("PM (euros)"),
        whole(pm.punto_muerto_euros) + QStringLiteral("€"), "accent")
        ->setToolTip(glossary_tip(Term::punto_muerto));
    // The limit is exclusive: a safety margin of 20 is a warning, 20.5 is a success.
    add("pm_seguridad", QStringLiteral("Margen seguridad"),
        qs(fmt_fixed(pm.margen_seguridad_pct, 1)) + QStringLiteral("%"),
        pm.margen_seguridad_pct > 20 ? palette::success : palette::warning)
        ->setToolTip(glossary_tip(Term::margen_seguridad));
    add("pm_estado", QStringLiteral("Estado"),
        pm.superado ? QStringLiteral("✅ Superado") : QStringLiteral("❌ No alcanzado"),
        pm.superado ? palette::success : palette::danger);
    pm_card->body()->addLayout(row);
  }
  pm_card->body()->addSpacing(4);
  v->addWidget(pm_card);

  // Menu engineering.
  auto* me_card = new Card(nullptr, QStringLiteral("🍽️ Menu Engineering"));
  me_card->setObjectName(QStringLiteral("MenuEngineeringCard"));
  me_card->title_label()->setToolTip(glossary_tip(Term::menu_engineering));
  // The card joins the column before its content is made, because the recommendations are a
  // separate card added to the same column further down and have to come after it.
  v->addWidget(me_card);
  const Result<MenuEngineering> me_result = a.menu_engineering();
  if (const auto* me = std::get_if<MenuEngineering>(&me_result)) {
    auto* tiles = new QHBoxLayout();
    tiles->setSpacing(8);
    // Categories and summaries are matched by position alone: entry i of the summary must belong
    // to entry i of MENU_CATEGORIES. Reordering one without the other would put counts and profits
    // under the wrong label.
    for (std::size_t i = 0; i < MENU_CATEGORIES.size(); ++i) {
      const MenuCategory& cat = MENU_CATEGORIES[i];
      const ResumenCategoria& r = me->resumen[i];
      auto* tile = new QFrame();
      tile->setObjectName(QStringLiteral("tile_") + qs(cat.key));
      tile->setToolTip(glossary_tip(category_term(cat.key)));
      tile->setAttribute(Qt::WA_StyledBackground, true);
      // The selector contains the object name, so the name has to be set before this call. It also
      // keeps the border on the tile itself: QLabel derives from QFrame, so a plain QFrame rule
      // would draw a box round each label inside.
      tile->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; border: 2px solid %3; "
                                         "border-radius: 8px; }")
                              .arg(tile->objectName(), hex("card_bg"), qs(cat.color)));
      auto* tl = new QVBoxLayout(tile);
      tl->setContentsMargins(12, 8, 12, 8);
      tl->setSpacing(2);
      tl->addWidget(make_label(qs(cat.label), FontStyle{"Segoe UI", 14, true}, qs(cat.color)));
      tl->addWidget(
          make_label(count_text(r.count, "plato", "platos"), AppStyles::FONT_BODY, "text_light"));
      tl->addWidget(make_label(QStringLiteral("Beneficio: %1€").arg(whole(r.beneficio)),
                               AppStyles::FONT_SMALL, "text_muted"));
      tiles->addWidget(tile, 1);
    }
    me_card->body()->addLayout(tiles);
    me_card->body()->addSpacing(8);

    // Narrow enough for the smallest window; a long name or action wraps instead.
    const int widths[] = {150, 95, 55, 70, 45, 50, 45, 175};
    // Titles and widths are matched by index and the loop below counts to a literal 8, so a new
    // column means changing both arrays, that limit and the row code together.
    const char* titles[] = {"Plato", "Categoría", "PV(€)", "Margen(€)",
                            "Uds",   "IP(%)",     "IM",    "Acción"};
    const auto [header, hl] = make_table_header();
    for (int i = 0; i < 8; ++i)
      hl->addWidget(
          fixed_cell(qs(titles[i]), FontStyle{"Segoe UI", 10, true}, hex("gold"), widths[i]));
    // The widths add up to 685 pixels before spacing. The stretch takes whatever is left, so the
    // columns keep to the left instead of spreading out.
    hl->addStretch(1);
    me_card->body()->addWidget(header);

    const QString light = hex("text_light");
    for (const PlatoClasificado& p : me->clasificacion) {
      const MenuCategory& cat = p.categoria_info();
      const QString cat_color = qs(cat.color);
      auto* row = new QWidget();
      row->setObjectName(QStringLiteral("MenuRow"));
      // The margins and spacing count towards the column positions, so they have to agree with
      // those of the table header or the cells drift away from their titles.
      auto* rl = new QHBoxLayout(row);
      rl->setContentsMargins(8, 1, 8, 1);
      rl->setSpacing(6);
      QLabel* name = fixed_cell(qs(p.plato), AppStyles::FONT_SMALL, hex("text_white"), widths[0]);
      name->setWordWrap(true);
      rl->addWidget(name);
      QLabel* category = fixed_cell(qs(cat.label), AppStyles::FONT_SMALL, cat_color, widths[1]);
      category->setObjectName(QStringLiteral("menu_category"));
      // The category text gets the same glossary entry as its tile above, because both look the
      // term up from the category key.
      category->setToolTip(glossary_tip(category_term(cat.key)));
      rl->addWidget(category);
      rl->addWidget(
          fixed_cell(qs(fmt_fixed(p.precio, 2)), AppStyles::FONT_SMALL, light, widths[2]));
      rl->addWidget(
          fixed_cell(qs(fmt_fixed(p.margen_bruto, 2)), AppStyles::FONT_SMALL, light, widths[3]));
      rl->addWidget(fixed_cell(qs(fmt_int(p.unidades)), AppStyles::FONT_SMALL, light, widths[4]));
      rl->addWidget(fixed_cell(qs(fmt_fixed(p.indice_popularidad, 1)), AppStyles::FONT_SMALL, light,
                               widths[5]));
      rl->addWidget(
          fixed_cell(qs(fmt_fixed(p.indice_margen, 2)), AppStyles::FONT_SMALL, light, widths[6]));
      // The suggested action comes from the category and not from the dish, so dishes of one
      // category share the same text and colour.
      QLabel* action = fixed_cell(qs(cat.action), AppStyles::FONT_SMALL, cat_color, widths[7]);
      action->setWordWrap(true);
      rl->addWidget(action);
      rl->addStretch(1);
      me_card->body()->addWidget(row);
    }
    // Without classified dishes there is nothing to plot. The builder may still return null, hence
    // the second test, which also avoids leaving a gap with no map under it.
    if (!me->clasificacion.empty()) {
      if (QWidget* map = make_menu_map(*me)) {
        me_card->body()->addSpacing(8);
        me_card->body()->addWidget(map);
      }
    }
    me_card->body()->addSpacing(4);

    if (!me->recomendaciones.empty()) {
      auto* rec = new Card(nullptr, QStringLiteral("💡 Recomendaciones Menu Engineering"));
      rec->setObjectName(QStringLiteral("RecommendationsCard"));
      for (const std::string& r : me->recomendaciones)
        rec->body()->addWidget(wrapped_label(qs(r), AppStyles::FONT_BODY, "text_light"));
      rec->body()->addWidget(make_label(QString(), AppStyles::FONT_SMALL, "text_light"));
      v->addWidget(rec);
    }
  }

  v->addWidget(export_row(exporter_, false));
  // The history access is moved into the row, so the parameter must not be used after this line.
  // The pointer is kept only for the accessor; the column's widget owns the row.
  history_row_ = new MonthHistoryRow(datos, std::move(history));
  v->addWidget(history_row_);
  // The advanced panel adds its widgets straight to this column, so the place of this call puts
  // them between the history row and the second export row.
  add_advanced_analysis(v, a);
  v->addWidget(export_row(exporter_, true));
  v->addStretch(1);
}

}  // namespace fondalia::gui
