// Review screen: what the analysis will read, with the way back to the form and the launch.
#include "gui/screen_review.hpp"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <span>
#include <string_view>
#include <vector>

#include "core/config.hpp"
#include "core/cost_lines.hpp"
#include "core/format.hpp"
#include "gui/ui_helpers.hpp"
#include "gui/widgets.hpp"

namespace fondalia::gui {

namespace {

// Used for the cost summary. The dish table carries the euro sign in its column titles instead, so
// its cells hold bare numbers.
QString euros(double v) {
  return qs(fmt_fixed(v, 2, true)) + QStringLiteral("€");
}

// The header and the dish rows are separate layouts, not one grid. Their columns line up because
// both take their fixed widths from the same array.
QLabel* cell(const QString& text, const FontStyle& font, const PaletteColor& color, int width) {
  QLabel* l = make_label(text, font, color);
  l->setFixedWidth(width);
  return l;
}

// The colour of a dish's raw-material share on the review screen.
PaletteColor review_pct_color(double pct_coste_mp) {
  // Both limits are inclusive: 40 is still "success" and 50 still "warning". A value that is not a
  // number fails both comparisons and ends as "danger".
  if (pct_coste_mp <= 40) return "success";
  if (pct_coste_mp <= 50) return "warning";
  return "danger";
}

}  // namespace

// Reads everything from `d` while building, so the labels do not follow later changes to the data.
// The two buttons copy `nav` into their handlers and do not depend on the caller's object. The VAT
// flag only adds a note; no price is converted here.
ReviewScreen::ReviewScreen(const DatosRestaurante& d, const Navigation& nav,
                           bool menu_prices_without_vat)
    : Screen(Frame::scrolling) {
  QVBoxLayout* v = column();

  v->addWidget(
      make_label(QStringLiteral("🔍 Revisión de Datos"), AppStyles::FONT_TITLE, "text_white"));
  v->addWidget(make_label(QStringLiteral("Revisa y ajusta los datos antes de lanzar el análisis."),
                          AppStyles::FONT_SUBTITLE, "text_light"));

  auto* general = new Card(nullptr, QStringLiteral("🏪 Datos Generales"));
  const QString lines[] = {
      QStringLiteral("Restaurante: %1").arg(qs(d.nombre_restaurante)),
      QStringLiteral("Tipo: %1").arg(qs(d.tipo_restaurante)),
      QStringLiteral("Asientos: %1").arg(d.asientos),
      QStringLiteral("Clientes/mes: %1").arg(d.clientes_mes),
      QStringLiteral("Días apertura: %1 | Servicios/día: %2")
          .arg(d.dias_apertura_mes)
          .arg(d.servicios_por_dia),
  };
  for (const QString& line : lines)
    general->body()->addWidget(make_label(line, AppStyles::FONT_BODY, "text_light"));
  v->addWidget(general);

  auto* costs = new Card(nullptr, QStringLiteral("💰 Resumen de Costes Mensuales"));
  auto* grid = new QGridLayout();
  // Equal stretch gives the fixed and the variable costs half the width each.
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  grid->setVerticalSpacing(4);
  // `label` only refers to its text and does not own it. The text, a literal or the label of a
  // cost line, has to last until place() has copied it.
  struct Shown {
    std::string_view label;
    double value;
    PaletteColor color;
  };
  // Fixed costs on the left, variable on the right, each column closed by its total.
  auto column = [&d](std::span<const CostLine> lines) {
    std::vector<Shown> shown;
    for (const CostLine& line : lines) {
      // A cost line without a review label is not listed. The totals come from the methods of `d`
      // and not from adding up this list, so a line hidden here does not change them.
      if (!line.review_label.empty())
        shown.push_back({line.review_label, line.value(d), "text_light"});
    }
    return shown;
  };
  std::vector<Shown> left = column(fixed_cost_lines());
  left.push_back({"Total fijos:", d.costes_fijos_total(), "gold"});
  std::vector<Shown> right = column(variable_cost_lines());
  right.push_back({"Total variables:", d.costes_variables_total(), "gold"});
  // The grand total closes the right column only, which therefore ends with two totals where the
  // left one has one.
  right.push_back({"TOTAL COSTES:", d.costes_totales(), "accent"});
  // The index in the vector is the grid row, so each column fills from the top on its own. With 6
  // lines on the left and 4 on the right, the last two cells on the right stay empty.
  auto place = [grid](const std::vector<Shown>& lines, int col) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      grid->addWidget(
          make_label(qs(std::string(lines[i].label)) + QLatin1Char(' ') + euros(lines[i].value),
                     AppStyles::FONT_BODY, lines[i].color),
          static_cast<int>(i), col);
    }
  };
  place(left, 0);
  place(right, 1);
  costs->body()->addLayout(grid);
  costs->body()->addSpacing(4);
  v->addWidget(costs);

  auto* menu = new Card(nullptr, QStringLiteral("🍽️ Carta (%1 platos)").arg(d.platos.size()));
  // Without dishes a hint takes the place of the table; the general data, the costs and both
  // buttons are there all the same.
  if (d.platos.empty()) {
    menu->body()->addWidget(
        make_label(QStringLiteral("No hay platos cargados. Vuelve a la sección de datos."),
                   AppStyles::FONT_BODY, "warning"));
  } else {
    // Widths, titles and the cells of each dish row are matched by position. A new column needs an
    // entry in both arrays, a cell at the same place in the row, and the loop bound of 7 raised.
    const int widths[] = {200, 90, 80, 90, 90, 60, 70};
    const char* titles[] = {"Plato", "Cat.", "PV(€)", "Coste MP(€)", "Margen(€)", "%MP", "Uds/mes"};
    const auto [header, hl] = make_table_header();
    for (int i = 0; i < 7; ++i)
      hl->addWidget(cell(qs(titles[i]), FontStyle{"Segoe UI", 11, true}, "gold", widths[i]));
    // The stretch takes the spare width at the right, here and in each dish row; without it the
    // cells could be spread apart and the columns would no longer line up.
    hl->addStretch(1);
    menu->body()->addWidget(header);
    for (const Plato& p : d.platos) {
      auto* row = new QWidget();
      row->setObjectName(QStringLiteral("ReviewRow"));
      auto* rl = new QHBoxLayout(row);
      rl->setContentsMargins(8, 2, 8, 2);
      rl->setSpacing(6);
      // Long names are shortened with an ellipsis; the whole name is in the tooltip.
      QLabel* name = cell(qs(p.nombre), AppStyles::FONT_BODY, "text_white", widths[0]);
      // The text is measured with the label's own font, so this has to follow cell(), which sets
      // it. The limit is 200 - 4 = 196 pixels, a little less than the label's width.
      name->setText(
          QFontMetrics(name->font()).elidedText(qs(p.nombre), Qt::ElideRight, widths[0] - 4));
      name->setToolTip(qs(p.nombre));
      rl->addWidget(name);
      rl->addWidget(cell(qs(p.categoria), AppStyles::FONT_BODY, "text_muted", widths[1]));
      rl->addWidget(
          cell(qs(fmt_fixed(p.precio_venta, 2)), AppStyles::FONT_BODY, "text_light", widths[2]));
      rl->addWidget(
          cell(qs(fmt_fixed(p.coste_mp, 2)), AppStyles::FONT_BODY, "text_light", widths[3]));
      // The margin is shown in the "success" colour whatever its value; only the %MP cell changes
      // colour.
      rl->addWidget(
          cell(qs(fmt_fixed(p.margen_bruto(), 2)), AppStyles::FONT_BODY, "success", widths[4]));
      // The colour is chosen from the unrounded share while the text has one decimal, so a dish at
      // 40.04 reads 40.0% and is already coloured "warning".
      const double pct = p.pct_coste_mp();
      QLabel* pct_label = cell(qs(fmt_fixed(pct, 1)) + QStringLiteral("%"), AppStyles::FONT_BODY,
                               review_pct_color(pct), widths[5]);
      pct_label->setObjectName(QStringLiteral("pct_mp"));
      rl->addWidget(pct_label);
      rl->addWidget(
          cell(qs(fmt_int(p.unidades_vendidas)), AppStyles::FONT_BODY, "text_light", widths[6]));
      rl->addStretch(1);
      menu->body()->addWidget(row);
    }
  }
  // The note also needs at least one dish, as it explains the prices in the table above. Its
  // figures derive from IVA_HOSTELERIA: a rate of 0.10 would read "1,10" and "10 %", and a printed
  // 11.00 would correspond to 10.00 without VAT.
  if (menu_prices_without_vat && !d.platos.empty()) {
    // Printed menu prices are what the customer pays; the analysis works without VAT.
    QLabel* vat = make_label(
        QStringLiteral("ℹ️ Precios de la carta importada sin IVA: precio impreso ÷ %1 (IVA de "
                       "hostelería del %2 %).")
            .arg(qs(fmt_fixed(1.0 + IVA_HOSTELERIA, 2)).replace(QLatin1Char('.'), QLatin1Char(',')),
                 qs(fmt_fixed(IVA_HOSTELERIA * 100, 0))),
        AppStyles::FONT_SMALL, "text_muted");
    vat->setObjectName(QStringLiteral("review_vat_note"));
    vat->setAlignment(Qt::AlignLeft);
    menu->body()->addWidget(vat);
  }
  menu->body()->addSpacing(4);
  v->addWidget(menu);

  auto* actions = new QHBoxLayout();
  auto* edit = new StyledButton(
      nullptr, QStringLiteral("← Editar datos"),
      [nav] { nav.data_input(QStringLiteral("manual")); }, "secondary", 160);
  edit->setObjectName(QStringLiteral("review_edit"));
  auto* launch = new StyledButton(
      nullptr, QStringLiteral("🚀 Lanzar Análisis →"), [nav] { nav.run_analysis(); }, "gold", 200);
  launch->setObjectName(QStringLiteral("review_launch"));
  actions->addWidget(edit);
  actions->addStretch(1);
  actions->addWidget(launch);
  v->addSpacing(6);
  v->addLayout(actions);
  // Takes up the spare height, so that the cards stay at the top of a tall window.
  v->addStretch(1);
}

}  // namespace fondalia::gui
