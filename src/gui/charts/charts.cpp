/*
 * Builds the cost, menu and projection charts from analysis records that are already worked out.
 * Each function fills its series, derives axis ranges that include zero, adds series and axes to
 * the chart and then attaches them to each other. Texts drawn over a plot are child items of the
 * chart and need its final geometry, so they are placed by a handler that runs whenever the plot
 * area changes. The handlers keep copies of the pointers and are tied to the chart, whose life the
 * items share.
 */
#include "gui/charts/charts.hpp"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "core/analysis/label_placement.hpp"
#include "core/model/config.hpp"
#include "core/text/format.hpp"
#include "gui/charts/chart_style.hpp"
#include "gui/shell/theme.hpp"
#include "gui/widgets/glossary.hpp"
#include "gui/widgets/ui_helpers.hpp"

namespace fondalia::gui {

namespace {

constexpr int kDpi = 96;  // chart figures are sized in inches at screen resolution

// A value range that shows every value and zero, with a little room above and below.
std::pair<double, double> padded_range(double lo, double hi) {
  // Example: -10 to 30 has a span of 40, which gives -13.2 to 34.8. When both ends are 0 the span
  // counts as 1, so the axis never has zero height; without negatives the floor stays exactly at
  // 0.
  lo = std::min(lo, 0.0);
  hi = std::max(hi, 0.0);
  const double span = hi - lo > 0 ? hi - lo : 1.0;
  return {lo < 0 ? lo - span * 0.08 : 0.0, hi + span * 0.12};
}

QString first_code_points(const QString& text, int n) {
  // Counts whole code points and not UTF-16 units, so an emoji at the cut is kept or dropped whole
  // instead of leaving half a surrogate pair.
  const QList<uint> ucs4 = text.toUcs4();
  if (ucs4.size() <= n) return text;
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs4.constData()), n);
}

// Losses and every other negative bar in the palette's danger red: the bar is "selected",
// which Qt Charts draws in the set's selected colour.
void paint_negatives_danger(QBarSet* set) {
  // Call this once the set holds its values: bars added later are not looked at. NaN is not below
  // 0 and keeps the normal colour.
  set->setSelectedColor(qcolor("danger"));
  for (int i = 0; i < set->count(); ++i)
    if (set->at(i) < 0) set->selectBar(i);
}

}  // namespace

CostSlices cost_slices(const DatosRestaurante& d) {
  // NaN fails v > 0 as well and counts as 0, so it cannot spoil the total that the shares are
  // divided by.
  auto pos = [](double v) { return v > 0 ? v : 0.0; };
  CostSlices s;
  s.materia_prima = pos(d.coste_mp_total);
  s.personal = pos(d.coste_personal());
  s.otros_fijos = pos(d.otros_costes_fijos());
  s.otros_variables = pos(d.otros_costes_variables());
  return s;
}

QWidget* make_cost_charts(const DatosRestaurante& d, const EstructuraCostes& costes) {
  // 3.5 inches at 96 dots per inch are 336 pixels; both charts use it, so they line up side by
  // side.
  const int height = static_cast<int>(3.5 * kDpi);
  // Created without a parent: the caller takes it over. The views become its children when they
  // are added to the row.
  auto* holder = new QWidget();
  holder->setObjectName(QStringLiteral("CostCharts"));
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);

  // Left: the pie, or an empty plot when there is nothing to share out.
  auto* pie_chart = new QChart();
  const CostSlices s = cost_slices(d);
  const double total = s.total();
  // This test also guards the division by total below.
  if (total > 0) {
    style_chart(pie_chart, QStringLiteral("Distribución de Costes"), 11);
    struct Slice {
      const char* label;
      double value;
      PaletteColor color;
    };
    const Slice slices[] = {{"Materia Prima", s.materia_prima, COST_GROUP_COLORS[0]},
                            {"Personal", s.personal, COST_GROUP_COLORS[1]},
                            {"Otros fijos", s.otros_fijos, COST_GROUP_COLORS[2]},
                            {"Otros variables", s.otros_variables, COST_GROUP_COLORS[3]}};
    // The slices carry their names outside; each share is written at three quarters of
    // the radius along the middle of its slice.
    constexpr double kPieSize = 0.62;
    auto* names = new QPieSeries();
    names->setPieSize(kPieSize);
    std::vector<std::pair<QGraphicsSimpleTextItem*, QPieSlice*>> shares;
    for (const Slice& sl : slices) {
      QPieSlice* slice = names->append(qs(sl.label), sl.value);
      slice->setBrush(qcolor(sl.color));
      slice->setPen(QPen(qcolor("bg_dark"), 1));
      slice->setLabelColor(Qt::white);
      slice->setLabelFont(chart_font(9));
      slice->setLabelVisible(sl.value > 0);
      slice->setLabelArmLengthFactor(0.08);
      slice->setLabelPosition(QPieSlice::LabelOutside);
      // A slice of 0 stays in the series, with its name hidden, but gets no percentage: it has no
      // area to write on.
      if (sl.value <= 0) continue;
      // The chart is the parent item, so it deletes the text and the text's position is in chart
      // coordinates, the same as plotArea.
      auto* share = new QGraphicsSimpleTextItem(
          qs(fmt_fixed(sl.value / total * 100, 1)) + QStringLiteral("%"), pie_chart);
      share->setFont(chart_font(9, true));
      share->setBrush(Qt::white);
      share->setZValue(10);
      shares.emplace_back(share, slice);
    }
    pie_chart->addSeries(names);
    // Captures by value, because it runs long after this function has returned.
    auto place = [pie_chart, shares](const QRectF&) {
      const QRectF area = pie_chart->plotArea();
      // The pie's diameter is kPieSize times the shorter side of the plot. In a plot of 300 by 200
      // the shares sit 0.62 × 200 / 2 × 0.75 = 46.5 pixels from the centre.
      const double radius = kPieSize * std::min(area.width(), area.height()) / 2 * 0.75;
      for (const auto& [item, slice] : shares) {
        // Angles run clockwise from twelve o'clock.
        const double mid = (slice->startAngle() + slice->angleSpan() / 2) * M_PI / 180;
        const QRectF box = item->boundingRect();
        // Sine goes right and cosine goes up, subtracted because y grows downwards. A slice from
        // 0° to 90° has its middle at 45°, so its share lands up and to the right; half the box is
        // taken off to centre the text there.
        item->setPos(area.center().x() + radius * std::sin(mid) - box.width() / 2,
                     area.center().y() - radius * std::cos(mid) - box.height() / 2);
      }
    };
    QObject::connect(pie_chart, &QChart::plotAreaChanged, pie_chart, place);
    pie_chart->legend()->hide();
  } else {
    style_chart(pie_chart, QString(), 11);
    pie_chart->legend()->hide();
  }
  auto* pie_view = make_view(pie_chart, height);
  pie_view->setObjectName(total > 0 ? QStringLiteral("CostPie") : QStringLiteral("CostPieEmpty"));
  row->addWidget(pie_view, 1);

  // Right: real shares against the sector references.
  auto* bars_chart = new QChart();
  style_chart(bars_chart, QStringLiteral("Real vs Referencia"), 11);
  auto* real = new QBarSet(QStringLiteral("Real"));
  // These shares are already percentages, while the references are fractions and are multiplied by
  // 100 to match. The order must be that of the categories below.
  const double gastos = costes.pct_gastos_generales;
  *real << costes.pct_materia_prima << costes.pct_personal << gastos;
  real->setColor(qcolor(palette::accent));
  real->setBorderColor(qcolor(palette::accent));
  paint_negatives_danger(real);
  auto* ref = new QBarSet(QStringLiteral("Referencia"));
  *ref << REF_MATERIA_PRIMA * 100 << REF_PERSONAL * 100 << REF_GASTOS_GENERALES * 100;
  ref->setColor(with_alpha(qcolor(palette::chart_blue), 0.7));
  ref->setBorderColor(with_alpha(qcolor(palette::chart_blue), 0.7));
  auto* series = new QBarSeries();
  series->append(real);
  series->append(ref);
  series->setBarWidth(0.6);
  bars_chart->addSeries(series);
  auto* categories = new QBarCategoryAxis();
  categories->append(
      {QStringLiteral("Mat. Prima"), QStringLiteral("Personal"), QStringLiteral("Gastos Gen.")});
  style_axis(categories);
  categories->setGridLineVisible(false);
  auto* values = new QValueAxis();
  // Zero is always among the candidates and the top is at least 38, so small shares do not stretch
  // to full height: with none above 38 or below 0, the padded top is 38 + 4.56 = 42.56 before
  // rounding. A result that is not finite falls back to 0 or 100.
  const double lo = std::min({costes.pct_materia_prima, costes.pct_personal, gastos, 0.0});
  const double hi = std::max({costes.pct_materia_prima, costes.pct_personal, gastos, 38.0});
  const auto [ylo, yhi] =
      padded_range(std::isfinite(lo) ? lo : 0.0, std::isfinite(hi) ? hi : 100.0);
  values->setRange(ylo, yhi);
  values->applyNiceNumbers();
  values->setTitleText(QStringLiteral("%"));
  values->setLabelFormat(QStringLiteral("%.0f"));
  style_axis(values);
  bars_chart->addAxis(categories, Qt::AlignBottom);
  bars_chart->addAxis(values, Qt::AlignLeft);
  // Series and axes must both be in the chart before they can be attached; unattached, the bars
  // would not follow the values axis.
  series->attachAxis(categories);
  series->attachAxis(values);
  bars_chart->legend()->setAlignment(Qt::AlignTop);
  auto* bars_view = make_view(bars_chart, height);
  bars_view->setObjectName(QStringLiteral("CostBars"));
  row->addWidget(bars_view, 1);
  return holder;
}

// A dish's name on the menu map, with the point it belongs to.
struct DishLabel {
  // The chart owns both the item and the point; this record just borrows them.
  QGraphicsSimpleTextItem* item;
  QScatterSeries* point;
  long long units;
};

// Names where none covers another nor leaves the plot; a name with no such place is hidden
// (hovering its point still shows it).
void place_dish_labels(QChart* chart, const std::vector<DishLabel>& names) {
  std::vector<LabelRequest> requests;
  for (const DishLabel& n : names) {
    // mapToPosition gives chart coordinates, which suit the label because it is a child item of
    // the chart.
    const QPointF anchor = chart->mapToPosition(n.point->at(0), n.point);
    const QSizeF text = n.item->boundingRect().size();
    // The box is two pixels wider than the text, and the text is later set one pixel in, so
    // neighbouring names keep a gap. Half the marker size is the radius of the dot the name
    // belongs to.
    requests.push_back(
        {anchor, QSizeF(text.width() + 2, text.height()), n.point->markerSize() / 2});
  }
  const auto boxes = place_labels(requests, chart->plotArea());
  // Boxes come back in the order of the requests, so the index joins each one to its name.
  // Visibility is set both ways: a name hidden in a small window can return when the plot grows.
  for (std::size_t i = 0; i < names.size(); ++i) {
    names[i].item->setVisible(boxes[i].has_value());
    if (boxes[i]) names[i].item->setPos(boxes[i]->topLeft() + QPointF(1, 0));
  }
}

QWidget* make_menu_map(const MenuEngineering& me) {
  auto* chart = new QChart();
  style_chart(chart, QStringLiteral("Mapa de Menu Engineering"), 12);

  // Starting from the threshold, the average and zero keeps both reference lines in view, even
  // with no dishes at all.
  double xmax = me.ip_umbral, ymin = std::min(0.0, me.margen_medio), ymax = me.margen_medio;
  for (const PlatoClasificado& p : me.clasificacion) {
    xmax = std::max(xmax, p.indice_popularidad);
    ymin = std::min(ymin, p.margen_bruto);
    ymax = std::max(ymax, p.margen_bruto);
  }
  // A dish with NaN loses every comparison above and leaves the range alone. An infinite one, or a
  // threshold or average that is NaN, ends up here and gets a fixed limit.
  if (!std::isfinite(xmax)) xmax = 100;
  if (!std::isfinite(ymin)) ymin = 0;
  if (!std::isfinite(ymax)) ymax = 1;
  // A span of zero counts as 1, so the axes keep some width. With xmax = 20 the popularity axis is
  // asked for -1.2 to 22.4.
  const double xspan = xmax > 0 ? xmax : 1.0;
  const double yspan = ymax - ymin > 0 ? ymax - ymin : 1.0;
  const double x0 = -xspan * 0.06, x1 = xmax + xspan * 0.12;
  const double y0 = ymin - yspan * 0.12, y1 = ymax + yspan * 0.18;

  auto* ax = new QValueAxis();
  ax->setRange(x0, x1);
  ax->applyNiceNumbers();
  ax->setTitleText(QStringLiteral("Índice de Popularidad (%)"));
  ax->setLabelFormat(QStringLiteral("%.0f"));
  style_axis(ax);
  auto* ay = new QValueAxis();
  ay->setRange(y0, y1);
  ay->applyNiceNumbers();
  ay->setTitleText(QStringLiteral("Margen Bruto (€)"));
  ay->setLabelFormat(QStringLiteral("%.0f"));
  style_axis(ay);
  chart->addAxis(ax, Qt::AlignBottom);
  chart->addAxis(ay, Qt::AlignLeft);

  // Reference lines first, so the points are drawn over them.
  auto* mean = new QLineSeries();
  // The lines are series so that the legend can show their names, which carry the figures.
  mean->setName(QStringLiteral("Margen medio: %1€").arg(qs(fmt_fixed(me.margen_medio, 2))));
  mean->append(x0, me.margen_medio);
  mean->append(x1, me.margen_medio);
  mean->setPen(QPen(with_alpha(qcolor("gold"), 0.6), 1.5, Qt::DashLine));
  auto* threshold = new QLineSeries();
  threshold->setName(QStringLiteral("IP umbral: %1%").arg(qs(fmt_fixed(me.ip_umbral, 1))));
  threshold->append(me.ip_umbral, y0);
  threshold->append(me.ip_umbral, y1);
  threshold->setPen(QPen(with_alpha(qcolor("accent"), 0.6), 1.5, Qt::DashLine));
  for (QLineSeries* line : {mean, threshold}) {
    chart->addSeries(line);
    line->attachAxis(ax);
    line->attachAxis(ay);
  }

  // One series per dish: each point has its own size (area grows with units sold).
  const double px_per_pt = kDpi / 72.0;
  std::vector<DishLabel> names;
  for (const PlatoClasificado& p : me.clasificacion) {
    const MenuCategory& cat = p.categoria_info();
    auto* point = new QScatterSeries();
    point->setName(qs(p.plato));
    point->append(p.indice_popularidad, p.margen_bruto);
    // No units give 50 square points, a dot about 10.6 pixels wide; 100 units give 350 and about
    // 28. The diameter follows the square root of the area and is capped at 90 pixels, reached
    // near 1,177 units. The floor of 1 keeps the root valid if units were far below zero.
    const double area = static_cast<double>(p.unidades) * 3 + 50;  // square points
    const double diameter = 2 * std::sqrt(std::max(area, 1.0) / M_PI) * px_per_pt;
    point->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    point->setMarkerSize(std::min(diameter, 90.0));
    point->setColor(with_alpha(QColor(qs(cat.color)), 0.8));
    point->setBorderColor(Qt::white);
    QPen edge(Qt::white);
    edge.setWidthF(0.5);
    point->setPen(edge);
    chart->addSeries(point);
    point->attachAxis(ax);
    point->attachAxis(ay);
    // Just the first 15 characters go on the map; the hover text below has the full name.
    auto* name = new QGraphicsSimpleTextItem(first_code_points(qs(p.plato), 15), chart);
    name->setFont(chart_font(7));
    name->setBrush(Qt::white);
    // Key 0 tells the chart's text items apart: dish names here, quadrant names below.
    name->setData(0, QStringLiteral("dish_label"));
    names.push_back({name, point, p.unidades});
    // A series has legend markers once it is in the chart, so this follows addSeries. Hiding them
    // leaves the two reference lines in the legend instead of an entry for each dish.
    for (QLegendMarker* marker : chart->legend()->markers(point))
      marker->setVisible(false);
    // All four values go in through a single arg call, which replaces them in one pass; chained
    // calls would also expand a "%2" that happened to be in a dish's name.
    const QString tip = QStringLiteral("%1\nPV: %2€ · Margen: %3€ · %4 uds")
                            .arg(qs(p.plato), qs(fmt_fixed(p.precio, 2)),
                                 qs(fmt_fixed(p.margen_bruto, 2)), qs(fmt_int(p.unidades)));
    QObject::connect(point, &QScatterSeries::hovered, point, [tip](const QPointF&, bool state) {
      if (state)
        QToolTip::showText(QCursor::pos(), tip);
      else
        QToolTip::hideText();
    });
  }
  chart->legend()->setAlignment(Qt::AlignTop);

  // Quadrant names, fixed in fractions of the plot area.
  struct Quadrant {
    // fx runs from the left and fy from the bottom. The positions do not follow the threshold and
    // average lines, which can lie anywhere in the plot.
    const char* text;
    double fx, fy;
    PaletteColor color;
  };
  const Quadrant quadrants[] = {{"ESTRELLA ⭐", 0.75, 0.85, QUADRANT_COLORS[0]},
                                {"VACA 🐄", 0.75, 0.15, QUADRANT_COLORS[1]},
                                {"PUZZLE 🧩", 0.25, 0.85, QUADRANT_COLORS[2]},
                                {"PERRO 🐕", 0.25, 0.15, QUADRANT_COLORS[3]}};
  // Same order as quadrants: the index picks the glossary entry for each name.
  const Term terms[] = {Term::estrella, Term::vaca, Term::puzzle, Term::perro};
  std::vector<std::pair<QGraphicsSimpleTextItem*, QPointF>> labels;
  for (std::size_t i = 0; i < std::size(quadrants); ++i) {
    const Quadrant& q = quadrants[i];
    auto* item = new QGraphicsSimpleTextItem(qs(q.text), chart);
    item->setToolTip(glossary_tip(terms[i]));
    item->setData(0, QStringLiteral("quadrant"));
    item->setFont(chart_font(9, true));
    item->setBrush(qcolor(q.color));
    item->setOpacity(0.4);
    // Below the default depth of 0, so dish names are drawn over these faint labels.
    item->setZValue(-1);
    labels.emplace_back(item, QPointF(q.fx, q.fy));
  }
  // The best sellers are named first, so they keep their names on a crowded map.
  std::stable_sort(names.begin(), names.end(),
                   [](const DishLabel& a, const DishLabel& b) { return a.units > b.units; });
  // The lambda copies names, so the sort has to come first. Dishes with equal sales keep the order
  // of the classification.
  auto place = [chart, labels, names](const QRectF&) {
    const QRectF area = chart->plotArea();
    for (const auto& [item, f] : labels) {
      const QRectF box = item->boundingRect();
      // Screen y grows downwards, hence 1 - f.y(): in a plot 400 high, 0.85 lies 60 pixels below
      // the top edge.
      item->setPos(area.left() + f.x() * area.width() - box.width() / 2,
                   area.top() + (1 - f.y()) * area.height() - box.height() / 2);
    }
    place_dish_labels(chart, names);
  };
  QObject::connect(chart, &QChart::plotAreaChanged, chart, place);

  auto* view = make_view(chart, 4 * kDpi);
  view->setObjectName(QStringLiteral("MenuMap"));
  return view;
}

QWidget* make_projection_chart(const std::vector<ProyeccionAnual>& years) {
  auto* chart = new QChart();
  style_chart(chart, QStringLiteral("Proyección a 3 años"), 12);
  auto* ingresos = new QBarSet(QStringLiteral("Ingresos"));
  auto* costes = new QBarSet(QStringLiteral("Costes"));
  auto* beneficio = new QBarSet(QStringLiteral("Beneficio"));
  ingresos->setColor(qcolor(PROJECTION_COLORS[0]));
  costes->setColor(qcolor(PROJECTION_COLORS[1]));
  beneficio->setColor(qcolor(PROJECTION_COLORS[2]));
  QStringList labels;
  // Starting at 0 keeps the zero line in range even when all the values lie on one side of it.
  double lo = 0, hi = 0;
  for (const ProyeccionAnual& y : years) {
    labels << QStringLiteral("Año %1").arg(y.año);
    *ingresos << y.ingresos / 1000;
    *costes << y.costes / 1000;
    *beneficio << y.beneficio / 1000;
    // A figure that is not finite is kept out of the axis range, which it would otherwise ruin for
    // the other years.
    for (double v : {y.ingresos / 1000, y.costes / 1000, y.beneficio / 1000}) {
      if (!std::isfinite(v)) continue;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
  // Runs after the loop that fills the sets, as paint_negatives_danger needs their values. A loss
  // thus turns red in any of the three sets.
  for (QBarSet* set : {ingresos, costes, beneficio}) {
    set->setBorderColor(set->color());
    paint_negatives_danger(set);
  }
  auto* series = new QBarSeries();
  series->append(ingresos);
  series->append(costes);
  series->append(beneficio);
  series->setBarWidth(0.75);
  chart->addSeries(series);
  auto* categories = new QBarCategoryAxis();
  categories->append(labels);
  style_axis(categories);
  categories->setGridLineVisible(false);
  auto* values = new QValueAxis();
  // Example in thousands: revenue 300, costs 320 and profit -20 span 340, so the axis is asked for
  // -47.2 to 360.8.
  const auto [ylo, yhi] = padded_range(lo, hi);
  values->setRange(ylo, yhi);
  values->applyNiceNumbers();
  values->setTitleText(QStringLiteral("Miles €"));
  values->setLabelFormat(QStringLiteral("%.0f"));
  style_axis(values);
  chart->addAxis(categories, Qt::AlignBottom);
  chart->addAxis(values, Qt::AlignLeft);
  series->attachAxis(categories);
  series->attachAxis(values);
  chart->legend()->setAlignment(Qt::AlignTop);
  auto* view = make_view(chart, static_cast<int>(3.5 * kDpi));
  view->setObjectName(QStringLiteral("ProjectionChart"));
  return view;
}

}  // namespace fondalia::gui
