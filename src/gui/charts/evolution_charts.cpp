/*
 * Draws five line charts of a restaurant's figures month by month. make_evolution_charts turns the
 * monthly records into parallel columns, one value per month, and passes them to line_chart as
 * lines with a name, colour and unit. The month's index is the x coordinate everywhere: it links
 * axis labels, points and hover texts, so all the lists must keep the same order and length.
 * Months without a figure travel as NaN and get no point.
 */
#include "gui/charts/evolution_charts.hpp"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QGridLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/history/month_calendar.hpp"
#include "core/model/config.hpp"
#include "core/text/format.hpp"
#include "gui/charts/chart_style.hpp"
#include "gui/shell/theme.hpp"
#include "gui/widgets/ui_helpers.hpp"

namespace fondalia::gui {

namespace {

constexpr int kChartHeight = 250;

// One line of a chart. The entry at index i of valores belongs to month i, so a missing month must
// hold NaN and cannot simply be left out.
struct Linea {
  QString nombre;
  QColor color;
  std::vector<double> valores;  // NaN: no point that month
  QString unidad;               // for the hover text ("€", "%", " clientes")
  int decimales = 0;
  bool referencia = false;  // a dashed sector reference
};

void show_tip_on_hover(QXYSeries* series, const QStringList& tips) {
  QObject::connect(series, &QXYSeries::hovered, series, [tips](const QPointF& p, bool state) {
    // Along a line the pointer's x lies between months and is rounded to the nearest one: 2.4
    // shows month 2. The bounds check covers positions outside the list.
    const auto i = static_cast<qsizetype>(std::lround(p.x()));
    if (state && i >= 0 && i < tips.size()) {
      QToolTip::showText(QCursor::pos(), tips[i]);
    } else {
      QToolTip::hideText();
    }
  });
}

QChartView* line_chart(const QString& title, const QString& eje, const QStringList& meses,
                       const QStringList& nombres_mes, const std::vector<Linea>& lineas) {
  // nombres_mes is indexed by the position of each value, so it needs at least as many entries as
  // the longest line.
  auto* chart = new QChart();
  style_chart(chart, title, 11);
  QLegend* legend = chart->legend();
  legend->setBackgroundVisible(false);
  legend->setAlignment(Qt::AlignBottom);

  auto* x = new QCategoryAxis();
  // Puts each label at its month's point; by default QCategoryAxis centres it in the interval
  // before that value.
  x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  // Every month's label while they fit; with many months, every third.
  const int paso = meses.size() > 12 ? 3 : 1;
  for (qsizetype i = 0; i < meses.size(); i += paso)
    x->append(meses[i], static_cast<qreal>(i));
  // The range is at least 1 wide, so a single month still has a usable axis.
  x->setRange(0, static_cast<qreal>(std::max<qsizetype>(1, meses.size() - 1)));
  auto* y = new QValueAxis();
  y->setTitleText(eje);
  y->setLabelFormat(QStringLiteral("%.0f"));
  for (QAbstractAxis* a : {static_cast<QAbstractAxis*>(x), static_cast<QAbstractAxis*>(y)}) {
    style_axis(a, 8);
    chart->addAxis(a, a == x ? Qt::AlignBottom : Qt::AlignLeft);
  }

  // The first finite value replaces both seeds. If lo is still above hi after the loop, there was
  // nothing to draw.
  double lo = std::numeric_limits<double>::max();
  double hi = std::numeric_limits<double>::lowest();
  auto* negativos = new QScatterSeries();
  QStringList tips_negativos;
  for (const Linea& l : lineas) {
    auto* s = new QLineSeries();
    s->setName(l.nombre);
    QPen pen(l.color, l.referencia ? 1.5 : 2.5);
    if (l.referencia) pen.setStyle(Qt::DashLine);
    s->setPen(pen);
    s->setPointsVisible(!l.referencia);
    QStringList tips;
    for (std::size_t i = 0; i < l.valores.size(); ++i) {
      const double v = l.valores[i];
      // The tip is added before the NaN test so that tips stays aligned with the months. The line
      // itself skips the gap and joins the points on either side of it.
      tips << nombres_mes[static_cast<qsizetype>(i)] + QStringLiteral(" · ") + l.nombre +
                  QStringLiteral(": ") + qs(fmt_fixed(v, l.decimales, true)) + l.unidad;
      if (!std::isfinite(v)) continue;
      s->append(static_cast<double>(i), v);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      // Negative values of all the lines share one series of red dots; references are left out.
      if (v < 0 && !l.referencia) negativos->append(static_cast<double>(i), v);
    }
    chart->addSeries(s);
    s->attachAxis(x);
    s->attachAxis(y);
    if (!l.referencia) show_tip_on_hover(s, tips);
  }
  // Losses and other negative values stand out in the palette's danger red.
  negativos->setColor(qcolor("danger"));
  negativos->setBorderColor(qcolor("danger"));
  negativos->setMarkerSize(9);
  // Added last, so the red dots lie over the lines. Its legend marker can be hidden just after
  // this, once it exists.
  chart->addSeries(negativos);
  negativos->attachAxis(x);
  negativos->attachAxis(y);
  for (QLegendMarker* m : legend->markers(negativos))
    m->setVisible(false);

  if (lo > hi) lo = hi = 0;
  // A tenth of the span is left at each end: 100 to 200 gives 90 to 210. Equal values use a tenth
  // of their size, at least 1, so 50 alone gives 45 to 55 and an empty chart 0 to 1. For 5 to 205
  // the lower end would be -15 and is held at 0.
  const double margen = hi - lo > 0 ? (hi - lo) * 0.1 : std::max(1.0, std::abs(hi) * 0.1);
  // Figures that never go below zero keep zero as their floor.
  y->setRange(lo >= 0 ? std::max(0.0, lo - margen) : lo - margen, hi + margen);
  y->applyNiceNumbers();

  return make_view(chart, kChartHeight);
}

QString pct_label(double fraction) {
  return qs(fmt_fixed(fraction * 100, 0)) + QStringLiteral("%");
}

}  // namespace

QWidget* make_evolution_charts(const std::vector<EvolucionMes>& meses) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  QStringList etiquetas, nombres;
  std::vector<double> ingresos, beneficio, margen, mp, personal, pm_euros, pm_clientes, clientes,
      ref_mp, ref_personal;
  for (const EvolucionMes& m : meses) {
    etiquetas << qs(etiqueta_mes_corta(m.mes));
    nombres << qs(nombre_mes_y_año(m.mes));
    ingresos.push_back(m.ingresos);
    beneficio.push_back(m.beneficio_neto);
    margen.push_back(m.margen_neto_pct);
    mp.push_back(m.pct_materia_prima);
    personal.push_back(m.pct_personal);
    // The reference is repeated for every month, which draws it as a level line across the chart.
    ref_mp.push_back(REF_MATERIA_PRIMA * 100);
    ref_personal.push_back(REF_PERSONAL * 100);
    // The break-even point is optional; without one the month becomes a gap and not a misleading
    // 0.
    pm_euros.push_back(m.punto_muerto_euros ? *m.punto_muerto_euros : nan);
    pm_clientes.push_back(m.punto_muerto_clientes ? *m.punto_muerto_clientes : nan);
    clientes.push_back(static_cast<double>(m.clientes));
  }
  const QColor azul = qcolor(palette::chart_blue);
  const QColor verde = qcolor("success");
  const QColor rojo = qcolor("accent");
  const QColor oro = qcolor("gold");
  const QColor gris = qcolor("text_light");
  const QString euro = QStringLiteral("€");
  const QString pct = QStringLiteral("%");

  auto* holder = new QWidget();
  holder->setObjectName(QStringLiteral("EvolutionCharts"));
  auto* grid = new QGridLayout(holder);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(8);
  // Fields left out of a line's braces keep their defaults: no decimals and not a reference.
  QChartView* charts[] = {
      line_chart(QStringLiteral("Ingresos y beneficio neto"), euro, etiquetas, nombres,
                 {{QStringLiteral("Ingresos"), azul, ingresos, euro},
                  {QStringLiteral("Beneficio neto"), verde, beneficio, euro}}),
      line_chart(QStringLiteral("Margen neto"), pct, etiquetas, nombres,
                 {{QStringLiteral("Margen neto"), verde, margen, pct, 1}}),
      line_chart(
          QStringLiteral("Materia prima y personal (% de ingresos)"), pct, etiquetas, nombres,
          {{QStringLiteral("Materia prima"), rojo, mp, pct, 1},
           {QStringLiteral("Personal"), oro, personal, pct, 1},
           {QStringLiteral("Ref. MP ") + pct_label(REF_MATERIA_PRIMA), rojo, ref_mp, pct, 1, true},
           {QStringLiteral("Ref. personal ") + pct_label(REF_PERSONAL), oro, ref_personal, pct, 1,
            true}}),
      line_chart(QStringLiteral("Punto muerto en euros"), euro, etiquetas, nombres,
                 {{QStringLiteral("Punto muerto"), rojo, pm_euros, euro},
                  {QStringLiteral("Ingresos"), azul, ingresos, euro}}),
      line_chart(QStringLiteral("Punto muerto en clientes"), QStringLiteral("Clientes"), etiquetas,
                 nombres,
                 {{QStringLiteral("Punto muerto"), rojo, pm_clientes, QStringLiteral(" clientes")},
                  {QStringLiteral("Clientes"), gris, clientes, QStringLiteral(" clientes")}}),
  };
  // Same order as charts: a chart added or moved above needs its name moved here, and the count in
  // the loop must match.
  const char* names[] = {"EvolutionRevenue", "EvolutionMargin", "EvolutionShares",
                         "EvolutionBreakEven", "EvolutionBreakEvenCovers"};
  for (int i = 0; i < 5; ++i) {
    charts[i]->setObjectName(QString::fromLatin1(names[i]));
    // Two charts to a row: index 3 goes to row 1, column 1. The fifth, index 4, starts row 2 and
    // spans both columns. Adding a view to the grid makes it a child of holder, which then deletes
    // it.
    grid->addWidget(charts[i], i / 2, i % 2, 1, i == 4 ? 2 : 1);
  }
  return holder;
}

}  // namespace fondalia::gui
