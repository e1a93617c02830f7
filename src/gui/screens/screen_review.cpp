// Review screen: what the analysis will read, with the way back to the form and the launch.
#include "gui/screens/screen_review.hpp"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include <span>
#include <string_view>
#include <vector>

#include "core/analysis/cost_lines.hpp"
#include "core/model/config.hpp"
#include "core/session/month_gaps.hpp"
#include "core/text/format.hpp"
#include "gui/shell/dialog_service.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

namespace {

QString euros(double v) {
  return qs(fmt_fixed(v, 2, true)) + QStringLiteral("€");
}

// The fixed width is what lines the dish table up: the header and each dish row are separate
// layouts, so a column is straight because its cells are given the same width, not because they
// share a grid.
QLabel* cell(const QString& text, const FontStyle& font, const PaletteColor& color, int width) {
  QLabel* l = make_label(text, font, color);
  l->setFixedWidth(width);
  return l;
}

// Zero takes the plural: the title of an empty menu reads "🍽️ Carta (0 platos)", one dish gives "1
// plato" and three give "3 platos".
QString platos(std::size_t n) {
  return n == 1 ? QStringLiteral("1 plato") : QStringLiteral("%1 platos").arg(n);
}

// Keeps the order of the names; an empty list gives an empty text and a single name comes out
// without a comma.
QString joined(const std::vector<std::string>& names) {
  QStringList out;
  for (const std::string& n : names)
    out << qs(n);
  return out.join(QStringLiteral(", "));
}

// "⚠️ Datos por completar": the dishes the analysis would read with a cost or units of 0.
QWidget* make_gaps_card(const PlatosIncompletos& gaps) {
  // The card is created without a parent; adding it to the screen's layout gives it one, and with
  // it an owner. The constructor calls this when at least one of the two lists has names, so the
  // card has at least one warning line above the hint.
  auto* card = new Card(nullptr, QStringLiteral("⚠️ Datos por completar"));
  card->setObjectName(QStringLiteral("ReviewGaps"));
  const auto line = [&](const QString& what, const std::vector<std::string>& names) {
    // A kind of gap with no dishes leaves no line. With two dishes lacking a cost and none lacking
    // units, the card shows a single line: "Sin coste de materia prima (2 platos): " and the two
    // names.
    if (names.empty()) return;
    QLabel* l =
        make_label(QStringLiteral("%1 (%2): %3").arg(what, platos(names.size()), joined(names)),
                   AppStyles::FONT_BODY, "warning");
    l->setObjectName(QStringLiteral("review_gap"));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft);
    card->body()->addWidget(l);
  };
  line(QStringLiteral("Sin coste de materia prima"), gaps.sin_coste);
  line(QStringLiteral("Sin unidades vendidas"), gaps.sin_unidades);
  QLabel* hint = make_label(
      QStringLiteral("El análisis los tomaría como cero: márgenes y ventas que no son reales. "
                     "Complétalos en «← Editar datos» o importa su escandallo y el resumen del "
                     "TPV."),
      AppStyles::FONT_SMALL, "text_muted");
  hint->setWordWrap(true);
  hint->setAlignment(Qt::AlignLeft);
  card->body()->addWidget(hint);
  card->body()->addSpacing(4);
  return card;
}

// "🧾 Compras de facturas importadas": each invoice of the last import and what it added to
// the month's purchases (its taxable base, or its total when it printed no base). None when
// the import brought no invoice.
QWidget* make_invoices_card(const Json& extracted, double compras_periodo) {
  const auto it = extracted.find("facturas");
  // A null return tells the caller to add nothing. A missing key, a value that is not an array and
  // an empty array are treated alike.
  if (it == extracted.end() || !it->is_array() || it->empty()) return nullptr;
  auto* card = new Card(nullptr, QStringLiteral("🧾 Compras de facturas importadas"));
  card->setObjectName(QStringLiteral("ReviewInvoices"));
  // Adds up the amounts listed on this card. It is worked out here from the invoices, apart from
  // compras_periodo, which the last line shows beside it and which may hold other purchases.
  double sumado = 0;
  for (const Json& doc : *it) {
    const auto f = doc.find("factura");
    // An entry without a "factura" object is passed over: it gets no line and adds nothing to the
    // sum.
    if (f == doc.end() || !f->is_object()) continue;
    // Reads an amount leniently: an absent key, a null or a number written as text all give 0.0,
    // which the code below takes as "no amount" instead of failing on a wrong type.
    const auto number = [&](const char* key) {
      const auto v = f->find(key);
      return v != f->end() && v->is_number() ? v->get<double>() : 0.0;
    };
    const auto text = [&](const char* key) {
      const auto v = f->find(key);
      return v != f->end() && v->is_string() ? qs(v->get<std::string>()) : QString();
    };
    // The taxable base wins over the total. A base of 100 with a total of 110 adds 100 and is
    // marked "(base imponible)"; a base of 0 with the same total adds 110, without the mark. The
    // tests are against exactly zero, so a negative amount is listed too and lowers the sum.
    const double base = number("base_imponible");
    const double importe = base != 0.0 ? base : number("total");
    QString who = text("proveedor").trimmed();
    if (who.isEmpty()) who = QStringLiteral("Factura");
    const QString fecha = text("fecha").trimmed();
    if (!fecha.isEmpty()) who += QStringLiteral(" (%1)").arg(fecha);
    QString line;
    // An invoice with neither figure is still listed, so the owner sees that it was read but left
    // out of the sum.
    if (importe == 0.0) {
      line = QStringLiteral("• %1: sin importe legible, no se ha sumado").arg(who);
    } else {
      // The texts go in with one call to arg, which fills the markers in a single pass. With
      // chained calls, a supplier name holding "%2" would itself be taken for a marker.
      line = QStringLiteral("• %1: %2€%3")
                 .arg(who, qs(fmt_fixed(importe, 2, true)),
                      base != 0.0 ? QStringLiteral(" (base imponible)") : QString());
      sumado += importe;
    }
    QLabel* l = make_label(line, AppStyles::FONT_BODY, "text_light");
    l->setObjectName(QStringLiteral("review_invoice"));
    l->setAlignment(Qt::AlignLeft);
    card->body()->addWidget(l);
  }
  QLabel* total =
      make_label(QStringLiteral("Sumado a las compras: %1€ · Compras del periodo: %2€")
                     .arg(qs(fmt_fixed(sumado, 2, true)), qs(fmt_fixed(compras_periodo, 2, true))),
                 AppStyles::FONT_BODY, "gold");
  total->setObjectName(QStringLiteral("review_invoices_total"));
  total->setAlignment(Qt::AlignLeft);
  card->body()->addWidget(total);
  card->body()->addSpacing(4);
  return card;
}

// The colour of a dish's raw-material share on the review screen.
PaletteColor review_pct_color(double pct_coste_mp) {
  // Both limits belong to the milder colour: 40 is "success" and 50 is "warning". The share is
  // compared unrounded, while the table prints it with one decimal, so 40.04 reads 40.0% and is
  // already "warning".
  if (pct_coste_mp <= 40) return "success";
  if (pct_coste_mp <= 50) return "warning";
  return "danger";
}

}  // namespace

// Fills the whole screen once from `d`; the labels hold finished texts, so a later change in the
// data does not show here. The button actions work on copies of `nav` and of the gaps, but
// `dialogs` is kept as a plain pointer and has to stay valid as long as the launch button can be
// pressed.
ReviewScreen::ReviewScreen(const DatosRestaurante& d, const Navigation& nav,
                           bool menu_prices_without_vat, const Json* extracted,
                           DialogService* dialogs)
    : Screen(Frame::scrolling) {
  // Taken here, before the lambda named `column` further down hides the inherited method for the
  // rest of the constructor.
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
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  grid->setVerticalSpacing(4);
  // The label is a view and does not own its text. The totals use literals, which last for the
  // whole program; the labels of the cost lines must outlive these lists.
  struct Shown {
    std::string_view label;
    double value;
    PaletteColor color;
  };
  // Fixed costs on the left, variable on the right, each column closed by its total.
  auto column = [&d](std::span<const CostLine> lines) {
    std::vector<Shown> shown;
    for (const CostLine& line : lines) {
      // An empty review label keeps a cost line off this screen. The totals below come from the
      // data and not from the lines shown, so hiding a line does not change them.
      if (!line.review_label.empty())
        shown.push_back({line.review_label, line.value(d), "text_light"});
    }
    return shown;
  };
  std::vector<Shown> left = column(fixed_cost_lines());
  left.push_back({"Total fijos:", d.costes_fijos_total(), "gold"});
  std::vector<Shown> right = column(variable_cost_lines());
  right.push_back({"Total variables:", d.costes_variables_total(), "gold"});
  right.push_back({"TOTAL COSTES:", d.costes_totales(), "accent"});
  // The position in the list is the grid row, so both columns start at row 0 and fill downwards
  // independently. The right one closes with two totals, its own and the overall one.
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

  auto* menu = new Card(nullptr, QStringLiteral("🍽️ Carta (%1)").arg(platos(d.platos.size())));
  if (d.platos.empty()) {
    menu->body()->addWidget(
        make_label(QStringLiteral("No hay platos cargados. Vuelve a la sección de datos."),
                   AppStyles::FONT_BODY, "warning"));
  } else {
    // Widths and titles go by the same index, and the dish rows below reuse the widths by number.
    // Adding or moving a column means changing both arrays, the loop's 7 and the cells of each row
    // together.
    const int widths[] = {200, 90, 80, 90, 90, 60, 70};
    const char* titles[] = {"Plato", "Cat.", "PV(€)", "Coste MP(€)", "Margen(€)", "%MP", "Uds/mes"};
    const auto [header, hl] = make_table_header();
    for (int i = 0; i < 7; ++i)
      hl->addWidget(cell(qs(titles[i]), FontStyle{"Segoe UI", 11, true}, "gold", widths[i]));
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
      // The cell is made first with the full name because its font is needed for measuring. The
      // text is cut to 196 pixels, 4 less than the cell's 200, which leaves a little room at the
      // edge.
      name->setText(
          QFontMetrics(name->font()).elidedText(qs(p.nombre), Qt::ElideRight, widths[0] - 4));
      name->setToolTip(qs(p.nombre));
      rl->addWidget(name);
      rl->addWidget(cell(qs(p.categoria), AppStyles::FONT_BODY, "text_muted", widths[1]));
      rl->addWidget(
          cell(qs(fmt_fixed(p.precio_venta, 2)), AppStyles::FONT_BODY, "text_light", widths[2]));
      rl->addWidget(
          cell(qs(fmt_fixed(p.coste_mp, 2)), AppStyles::FONT_BODY, "text_light", widths[3]));
      rl->addWidget(
          cell(qs(fmt_fixed(p.margen_bruto(), 2)), AppStyles::FONT_BODY, "success", widths[4]));
      // One value feeds both the text and its colour. The other cells of the row have fixed
      // colours, so this is the one that points out a costly dish.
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
  // With no dishes there are no prices to explain, so the note is left out even when the flag is
  // set.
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

  // Worked out once and used twice: for the warning card here and for the question asked at
  // launch, so both speak of the same dishes.
  const PlatosIncompletos gaps = platos_incompletos(d);
  if (!gaps.vacio()) v->addWidget(make_gaps_card(gaps));
  if (extracted != nullptr) {
    if (QWidget* invoices = make_invoices_card(*extracted, d.compras_periodo))
      v->addWidget(invoices);
  }

  auto* actions = new QHBoxLayout();
  auto* edit = new StyledButton(
      nullptr, QStringLiteral("← Editar datos"),
      [nav] { nav.data_input(QStringLiteral("manual")); }, "secondary", 160);
  edit->setObjectName(QStringLiteral("review_edit"));
  // Dishes read as zeros would give margins and sales that are not real: the owner chooses.
  const auto launch_analysis = [nav, dialogs, gaps] {
    // Without a dialog service there is nobody to ask, and the analysis starts directly even when
    // there are gaps.
    if (dialogs != nullptr && !gaps.vacio()) {
      // Names just the kinds of gap present, joined by "y": two dishes without cost and one
      // without units give "2 platos sin coste de materia prima y 1 plato sin unidades vendidas".
      QStringList what;
      if (!gaps.sin_coste.empty())
        what << QStringLiteral("%1 sin coste de materia prima").arg(platos(gaps.sin_coste.size()));
      if (!gaps.sin_unidades.empty())
        what << QStringLiteral("%1 sin unidades vendidas").arg(platos(gaps.sin_unidades.size()));
      const bool anyway = dialogs->choose(
          QStringLiteral("Datos incompletos"),
          QStringLiteral("La carta tiene %1. El análisis los tomará como cero y sus márgenes y "
                         "ventas no serán reales.\n\n¿Analizar igualmente o completar antes los "
                         "datos?")
              .arg(what.join(QStringLiteral(" y "))),
          QStringLiteral("Analizar igualmente"), QStringLiteral("Completar datos"));
      // Declining goes to the same manual form as the edit button and returns, so the analysis is
      // not started as well.
      if (!anyway) {
        nav.data_input(QStringLiteral("manual"));
        return;
      }
    }
    nav.run_analysis();
  };
  auto* launch = new StyledButton(nullptr, QStringLiteral("🚀 Lanzar Análisis →"), launch_analysis,
                                  "gold", 200);
  launch->setObjectName(QStringLiteral("review_launch"));
  actions->addWidget(edit);
  actions->addStretch(1);
  actions->addWidget(launch);
  v->addSpacing(6);
  v->addLayout(actions);
  v->addStretch(1);
}

}  // namespace fondalia::gui
