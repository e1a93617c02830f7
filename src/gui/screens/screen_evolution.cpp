/*
 * Shows how the stored months develop: headline figures, charts, a table by month and the menu
 * changes between the two newest months. The constructor derives one list of monthly results from
 * the whole history and hands it to helpers that each append a block to the column. The months
 * must come oldest first, because the last entry is taken as the current one. With fewer than two
 * there is nothing to compare, and instructions replace all these blocks. Optional comparisons
 * pass through one small text and colour pair, so a missing value looks the same everywhere.
 */
#include "gui/screens/screen_evolution.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/history/month_calendar.hpp"
#include "core/history/month_evolution.hpp"
#include "core/text/format.hpp"
#include "gui/charts/evolution_charts.hpp"
#include "gui/shell/theme.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

namespace {

QString mes_largo(const std::string& mes) {
  return qs(nombre_mes_y_año(mes));
}

QString euros(double v) {
  return qs(fmt_fixed(v, 0, true)) + QStringLiteral("€");
}

// Only the plus has to be added, since a negative number brings its own minus. Zero gets no sign.
QString signo(double v) {
  return v > 0 ? QStringLiteral("+") : QString();
}

// Gains in green, losses in the danger red, no change in the body colour.
QString color_de(double v) {
  return v > 0 ? hex("success") : v < 0 ? hex("danger") : hex("text_light");
}

// A change ready to display. Text and colour are decided together from the same value, so sign and
// colour cannot disagree.
struct Cambio {
  QString texto;
  QString color;
};
// Only the text is used; the functions below add the muted colour themselves.
const Cambio kSinComparacion{QStringLiteral("—"), QString()};

// An empty optional means there is no month to compare with, which is not the same as no change:
// it gives a muted dash, while 0 gives a percentage without sign in the body colour. Sign and
// colour come from the unrounded value, so 0.04 still gets a plus and the success colour.
Cambio cambio_pct(const std::optional<double>& v) {
  if (!v) return {kSinComparacion.texto, hex("text_muted")};
  return {signo(*v) + qs(fmt_fixed(*v, 1)) + QStringLiteral("%"), color_de(*v)};
}

// A change of 350 gives "+350€" in the success colour, and a missing one the same muted dash as
// the percentages.
Cambio cambio_euros(const std::optional<double>& v) {
  if (!v) return {kSinComparacion.texto, hex("text_muted")};
  return {signo(*v) + euros(*v), color_de(*v)};
}

QLabel* cell(const QString& text, int width, const QString& color, bool header = false) {
  QLabel* l =
      make_label(text, header ? FontStyle{"Segoe UI", 10, true} : AppStyles::FONT_SMALL, color);
  l->setFixedWidth(width);
  return l;
}

// Both tables take their rows from here, so margins and spacing are the same throughout. They have
// to agree with the header's for the columns to line up.
QHBoxLayout* table_row(QWidget* row) {
  auto* rl = new QHBoxLayout(row);
  rl->setContentsMargins(8, 1, 8, 1);
  rl->setSpacing(6);
  return rl;
}

// Meant for 0 or 1 stored months: any other count would still be announced as one month.
void how_to_start(QVBoxLayout* v, std::size_t stored) {
  auto* card = new Card(nullptr, QStringLiteral("📚 Empieza tu historial"));
  card->setObjectName(QStringLiteral("EvolutionStart"));
  const QString guardados =
      stored == 0 ? QStringLiteral("Todavía no hay ningún mes guardado en el historial.")
                  : QStringLiteral("Tienes 1 mes guardado; falta al menos otro para comparar.");
  QLabel* text = wrapped_label(
      guardados + QStringLiteral("\n\n"
                                 "1. Introduce o carga los datos de un mes y lanza el análisis.\n"
                                 "2. En la pantalla de análisis elige el mes y pulsa «📚 Guardar "
                                 "en el historial».\n"
                                 "3. Repite cada mes: con dos meses guardados verás aquí cómo "
                                 "evolucionan tus ventas, tus márgenes y tu carta."),
      AppStyles::FONT_BODY, "text_light");
  text->setObjectName(QStringLiteral("EvolutionStartText"));
  card->body()->addWidget(text);
  card->body()->addSpacing(4);
  v->addWidget(card);
}

// Reads the last element, so the list must not be empty; the constructor returns early before that
// can happen.
void metric_row(QVBoxLayout* v, const std::vector<EvolucionMes>& e) {
  const EvolucionMes& last = e.back();
  auto* row = new QHBoxLayout();
  row->setSpacing(8);
  auto add = [&](const char* name, const QString& label, const QString& value,
                 const QString& color) {
    auto* card = new MetricCard(nullptr, label, value, QString(), color);
    card->setObjectName(QString::fromLatin1(name));
    row->addWidget(card, 1);
  };
  const Cambio ingresos = cambio_pct(last.cambio_ingresos_pct);
  const Cambio beneficio = cambio_euros(last.cambio_beneficio);
  add("evo_ingresos", QStringLiteral("Ingresos · ") + mes_largo(last.mes), euros(last.ingresos),
      hex("text_white"));
  add("evo_cambio_ingresos", QStringLiteral("Ingresos vs mes anterior"), ingresos.texto,
      ingresos.color);
  // A profit of 0 is shown as danger here, while the table below colours only negative results
  // that way.
  add("evo_beneficio", QStringLiteral("Beneficio neto"), euros(last.beneficio_neto),
      last.beneficio_neto > 0 ? hex("success") : hex("danger"));
  add("evo_cambio_beneficio", QStringLiteral("Beneficio vs mes anterior"), beneficio.texto,
      beneficio.color);
  // Counts the whole history, including months too old for the charts and the table.
  add("evo_meses", QStringLiteral("Meses guardados"), qs(fmt_int(static_cast<long long>(e.size()))),
      hex("gold"));
  v->addLayout(row);
}

// A table's header: each title in gold over its column's width.
template <std::size_t N>
QWidget* header_row(const char* const (&titles)[N], const int (&widths)[N]) {
  const auto [header, hl] = make_table_header();
  // N is deduced from both arrays at once, so a title without a width, or the reverse, does not
  // compile.
  for (std::size_t i = 0; i < N; ++i)
    hl->addWidget(cell(qs(titles[i]), widths[i], hex("gold"), true));
  hl->addStretch(1);
  return header;
}

// Takes the full list plus the index of the oldest month to show, so an entry keeps the same index
// here as in the constructor.
void month_table(QVBoxLayout* v, const std::vector<EvolucionMes>& e, std::size_t first) {
  auto* card = new Card(nullptr, QStringLiteral("📅 Mes a mes"));
  card->setObjectName(QStringLiteral("EvolutionTable"));
  const int widths[] = {104, 74, 70, 70, 74, 74, 74, 56, 80};
  const char* titles[] = {"Mes",         "Ingresos",    "vs mes ant.", "vs año ant.", "Beneficio",
                          "vs mes ant.", "vs año ant.", "Margen",      "Punto muerto"};
  card->body()->addWidget(header_row(titles, widths));
  const QString light = hex("text_light");
  // Newest first: the month the owner looks for is at the top.
  for (std::size_t k = e.size(); k-- > first;) {
    // The loop test lowers k before the body runs: with 5 months and first at 2, the rows are 4, 3
    // and 2. With first at 0 the loop stops after row 0, before the unsigned index could wrap
    // round in the body.
    const EvolucionMes& m = e[k];
    auto* row = new QWidget();
    row->setObjectName(QStringLiteral("EvolutionRow"));
    QHBoxLayout* rl = table_row(row);
    // The four comparisons fill columns 2, 3, 5 and 6; the plain revenue and profit figures sit in
    // front of each pair.
    const Cambio cells[] = {cambio_pct(m.cambio_ingresos_pct),
                            cambio_pct(m.interanual_ingresos_pct), cambio_euros(m.cambio_beneficio),
                            cambio_euros(m.interanual_beneficio)};
    rl->addWidget(cell(mes_largo(m.mes), widths[0], hex("text_white")));
    rl->addWidget(cell(euros(m.ingresos), widths[1], light));
    rl->addWidget(cell(cells[0].texto, widths[2], cells[0].color));
    rl->addWidget(cell(cells[1].texto, widths[3], cells[1].color));
    rl->addWidget(
        cell(euros(m.beneficio_neto), widths[4], m.beneficio_neto < 0 ? hex("danger") : light));
    rl->addWidget(cell(cells[2].texto, widths[5], cells[2].color));
    rl->addWidget(cell(cells[3].texto, widths[6], cells[3].color));
    rl->addWidget(cell(qs(fmt_fixed(m.margen_neto_pct, 1)) + QStringLiteral("%"), widths[7],
                       m.margen_neto_pct < 0 ? hex("danger") : light));
    // The break-even figure is optional; a month without one shows a dash instead of a zero that
    // could be read as a result.
    rl->addWidget(cell(m.punto_muerto_euros ? euros(*m.punto_muerto_euros) : QStringLiteral("—"),
                       widths[8], light));
    rl->addStretch(1);
    card->body()->addWidget(row);
  }
  card->body()->addSpacing(4);
  v->addWidget(card);
}

// For example, 10 and 12 with no decimals give "10 → 12".
QString antes_despues(double antes, double despues, int decimals) {
  return qs(fmt_fixed(antes, decimals, true)) + QStringLiteral(" → ") +
         qs(fmt_fixed(despues, decimals, true));
}

// The order of the arguments matters: the earlier month comes first, otherwise new dishes would be
// listed as removed and the arrows would point backwards.
void dish_movements(QVBoxLayout* v, const MesArchivado& antes, const MesArchivado& despues) {
  auto* card =
      new Card(nullptr, QStringLiteral("🍽️ Movimientos de la carta: ") + mes_largo(antes.mes) +
                            QStringLiteral(" → ") + mes_largo(despues.mes));
  card->setObjectName(QStringLiteral("EvolutionDishes"));
  v->addWidget(card);
  const std::vector<MovimientoPlato> mov = movimientos_platos(antes.datos, despues.datos);
  if (mov.empty()) {
    card->body()->addWidget(
        make_label(QStringLiteral("La carta no ha cambiado entre los dos meses."),
                   AppStyles::FONT_BODY, "text_light"));
    card->body()->addSpacing(4);
    return;
  }
  QStringList grupos, nuevos, retirados;
  // These pointers refer to elements of the movements list, which is const and lives until the
  // function ends, so they stay valid for the table below.
  std::vector<const MovimientoPlato*> cambios;
  for (const MovimientoPlato& m : mov) {
    // New and removed dishes are listed by name alone, having no second month to set against the
    // first. A dish present in both months can appear among the group changes and in the table as
    // well.
    if (m.tipo == MovimientoPlato::Tipo::nuevo) {
      nuevos << qs(m.plato);
    } else if (m.tipo == MovimientoPlato::Tipo::retirado) {
      retirados << qs(m.plato);
    } else {
      // A dish may lack a group in either month. Such a change is left out, as one side of the
      // arrow would be blank.
      if (m.cambia_grupo() && !m.grupo_antes.empty() && !m.grupo_despues.empty())
        grupos << qs(m.plato + ": " + m.grupo_antes + " → " + m.grupo_despues);
      if (m.cambia_precio() || m.cambia_coste() || m.cambia_unidades()) cambios.push_back(&m);
    }
  }
  const auto add_list = [&](const QString& title, const QStringList& items, const char* name) {
    if (items.isEmpty()) return;
    QLabel* l =
        wrapped_label(title + QStringLiteral("\n   • ") + items.join(QStringLiteral("\n   • ")),
                      AppStyles::FONT_BODY, "text_light");
    l->setObjectName(QString::fromLatin1(name));
    card->body()->addWidget(l);
  };
  if (!cambios.empty()) {
    const int widths[] = {220, 140, 140, 140};
    const char* titles[] = {"Plato", "Precio (€)", "Coste MP (€)", "Unidades"};
    card->body()->addWidget(header_row(titles, widths));
    const QString light = hex("text_light");
    const QString white = hex("text_white");
    for (const MovimientoPlato* m : cambios) {
      auto* row = new QWidget();
      row->setObjectName(QStringLiteral("EvolutionDishRow"));
      QHBoxLayout* rl = table_row(row);
      QLabel* name = cell(qs(m->plato), widths[0], white);
      // The column is 220 pixels wide; a longer name makes the row taller instead of pushing the
      // figures out of line.
      name->setWordWrap(true);
      rl->addWidget(name);
      // Only what changed is written; an unchanged figure stays as it is, muted.
      rl->addWidget(cell(m->cambia_precio() ? antes_despues(m->precio_antes, m->precio_despues, 2)
                                            : qs(fmt_fixed(m->precio_despues, 2, true)),
                         widths[1], m->cambia_precio() ? white : light));
      rl->addWidget(cell(m->cambia_coste() ? antes_despues(m->coste_antes, m->coste_despues, 2)
                                           : qs(fmt_fixed(m->coste_despues, 2, true)),
                         widths[2], m->cambia_coste() ? white : light));
      // The helper works on doubles, hence the casts; no decimals are asked for, so units still
      // read as whole numbers.
      rl->addWidget(cell(m->cambia_unidades()
                             ? antes_despues(static_cast<double>(m->unidades_antes),
                                             static_cast<double>(m->unidades_despues), 0)
                             : qs(fmt_int(m->unidades_despues, true)),
                         widths[3], m->cambia_unidades() ? white : light));
      rl->addStretch(1);
      card->body()->addWidget(row);
    }
    card->body()->addSpacing(6);
  }
  // The lists come after the table although they were gathered in the same pass; an empty one adds
  // nothing, not even its title.
  add_list(QStringLiteral("Cambios de grupo (Menu Engineering):"), grupos, "EvolutionGroupChanges");
  add_list(QStringLiteral("Platos nuevos:"), nuevos, "EvolutionNewDishes");
  add_list(QStringLiteral("Platos retirados:"), retirados, "EvolutionRemovedDishes");
  card->body()->addSpacing(4);
}

}  // namespace

EvolutionScreen::EvolutionScreen(const std::vector<MesArchivado>& meses, const QStringList& avisos)
    : Screen(Frame::scrolling) {
  QVBoxLayout* v = column();
  auto* title = make_label(QStringLiteral("📈 Evolución"), AppStyles::FONT_TITLE, "text_white");
  title->setObjectName(QStringLiteral("EvolutionTitle"));
  v->addWidget(title);
  v->addWidget(make_label(QStringLiteral("Tus meses guardados, uno tras otro"),
                          AppStyles::FONT_SUBTITLE, "text_muted"));
  // Warnings are added before the count of months is tested, so they also show when only the
  // instructions follow.
  for (const QString& aviso : avisos) {
    QLabel* p = wrapped_label(QStringLiteral("⚠️ ") + aviso, AppStyles::FONT_BODY, "warning");
    p->setObjectName(QStringLiteral("EvolutionWarning"));
    v->addWidget(p);
  }
  // This return protects the code below, which takes the last two months; with 0 or 1 stored, the
  // index size minus 2 would wrap round.
  if (meses.size() < 2) {
    how_to_start(v, meses.size());
    v->addStretch(1);
    return;
  }
  // Computed over the whole history and cut afterwards, so the oldest month on show keeps its
  // comparisons with months that are themselves not shown.
  const std::vector<EvolucionMes> e = evolucion_mensual(meses);
  // Index of the first month on show. Two months over the limit give 2, so the two oldest drop
  // out; the test keeps the unsigned subtraction from wrapping when there are fewer.
  const std::size_t first = e.size() > kMaxMonths ? e.size() - kMaxMonths : 0;
  metric_row(v, e);
  auto* charts =
      new Card(nullptr, first == 0 ? QStringLiteral("📊 Evolución mensual")
                                   : QStringLiteral("📊 Últimos %1 meses").arg(kMaxMonths));
  charts->setObjectName(QStringLiteral("EvolutionChartsCard"));
  // The charts get their own copy of the months from first onwards. The builder may return null,
  // which leaves the card with its title.
  if (QWidget* grid = make_evolution_charts(
          std::vector<EvolucionMes>(e.begin() + static_cast<std::ptrdiff_t>(first), e.end())))
    charts->body()->addWidget(grid);
  charts->body()->addSpacing(4);
  v->addWidget(charts);
  month_table(v, e, first);
  // Compares the two newest stored months, which need not be consecutive in the calendar; the
  // title of the card names both.
  dish_movements(v, meses[meses.size() - 2], meses.back());
  v->addStretch(1);
}

}  // namespace fondalia::gui
