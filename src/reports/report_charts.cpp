/*
 * Paints pie, scatter and grouped-bar charts, and lets a text document carry them inline.
 * ChartObject::add stores a chart and returns a format holding its index and size; the document's
 * layout then asks intrinsicSize for the size and drawObject for the picture, which finds the
 * chart by that index and hands it to draw_chart. The scatter and the bars first work out their
 * data range, round it with nice_ticks and set a Plot from the outer ticks; axes, bars and points
 * are then mapped through that Plot. The list of stored charts is the only state kept between
 * calls.
 */
#include "reports/report_charts.hpp"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/analysis/label_placement.hpp"
#include "core/model/config.hpp"
#include "core/text/format.hpp"
#include "reports/report_text.hpp"

namespace fondalia::report {

namespace {

// Neutral colours for text, axes and grid. Slices, points, reference lines and series bring their
// own colours in the chart data.
const QColor kText = ink("print_text");
const QColor kMuted = ink("text_muted");
const QColor kAxis = ink("print_faint");
const QColor kGridLine = ink("print_grid");
const QColor kTitle = ink("print_title");

// Losses and every other negative bar or figure.
QColor danger() {
  return ink(palette::danger);
}

QFont font(const QString& family, int size, bool bold = false) {
  QFont f(family);
  f.setPixelSize(size);  // one document unit is one point
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferNoHinting);
  // No ligatures: "fi" must stay two letters for search and copy in a PDF reader.
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

// Reads the bytes as UTF-8, so accented letters in the shared formatters' output survive.
QString q(const std::string& s) {
  return QString::fromStdString(s);
}

// Tick positions in ascending order, with the distance between them; tick_label needs the step to
// choose its decimals.
struct Ticks {
  std::vector<double> values;
  double step = 1;
};

// Round tick values covering [lo, hi] with about `target` intervals.
Ticks nice_ticks(double lo, double hi, int target) {
  // An empty or reversed range, or one with a NaN end, is widened to one unit; otherwise the
  // logarithm below would get zero or a negative number.
  if (!(hi > lo)) hi = lo + 1;
  const double raw = (hi - lo) / target;
  // The power of ten below the raw step, which leaves a norm from 1 up to 10 to be rounded to 1,
  // 2, 5 or 10. For 0 to 108 with target 6, raw is 18, mag 10 and norm 1.8, so the step is 20 and
  // the ticks run from 0 to 120.
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  const double norm = raw / mag;
  const double step = (norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10) * mag;
  Ticks t;
  t.step = step;
  // The ends move outwards to whole steps, so the data lies inside the ticks. The 1e-9 keeps a
  // bound that is already on a step, give or take rounding error, from gaining one more interval.
  const double first = std::floor(lo / step + 1e-9) * step;
  const double last = std::ceil(hi / step - 1e-9) * step;
  // The small allowance on the limit keeps the last tick when repeated addition overshoots it
  // slightly. Values that should be zero but carry a rounding residue are stored as exactly 0,
  // which avoids a "-0" label.
  for (double v = first; v <= last + step * 1e-6; v += step)
    t.values.push_back(std::abs(v) < step * 1e-9 ? 0.0 : v);
  return t;
}

QString tick_label(double v, double step) {
  // Just enough decimals to tell neighbouring ticks apart: none for a step of 1 or more, one for
  // 0.5, two for 0.02. The 1e-9 stops a step of 0.1 from being given two.
  const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  return q(fmt_fixed(v, decimals, true));
}

// A plot area with linear axes.
struct Plot {
  QRectF rect;
  // Data values at the edges of rect. x1 must differ from x0, and y1 from y0, because px and py
  // divide by the difference.
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
  double px(double x) const { return rect.left() + (x - x0) / (x1 - x0) * rect.width(); }
  // Page coordinates grow downwards, so y is measured up from the bottom: with the bottom at 200,
  // a height of 100 and an axis from 0 to 50, the value 25 lands at 150.
  double py(double y) const { return rect.bottom() - (y - y0) / (y1 - y0) * rect.height(); }
};

void draw_title(QPainter& p, const QRectF& area, const QString& title, const QString& family) {
  p.setPen(kTitle);
  p.setFont(font(family, 11, true));
  p.drawText(QRectF(area.left(), area.top(), area.width(), 16), Qt::AlignCenter, title);
}

// A row of legend entries (a swatch or a dashed line, then the name), centred at `y`.
struct LegendEntry {
  QString text;
  QColor color;
  bool dashed = false;
};

void draw_legend_row(QPainter& p, const QRectF& area, double y,
                     const std::vector<LegendEntry>& entries, const QString& family) {
  const QFont f = font(family, 8);
  const QFontMetricsF fm(f);
  // Measures the whole row before drawing, to find where it starts. The 16 for the swatch and the
  // 14 for the gap must match the advance at the end of the drawing loop, or the row drifts off
  // centre.
  double total = 0;
  for (const auto& e : entries)
    total += 16 + fm.horizontalAdvance(e.text) + 14;
  double x = area.center().x() - total / 2;
  p.setFont(f);
  for (const auto& e : entries) {
    if (e.dashed) {
      p.setPen(QPen(e.color, 1.5, Qt::DashLine));
      p.drawLine(QPointF(x, y), QPointF(x + 12, y));
    } else {
      p.setPen(Qt::NoPen);
      p.setBrush(e.color);
      p.drawRect(QRectF(x + 2, y - 4, 8, 8));
    }
    p.setPen(kText);
    p.drawText(QRectF(x + 16, y - 6, fm.horizontalAdvance(e.text) + 2, 12),
               Qt::AlignLeft | Qt::AlignVCenter, e.text);
    x += 16 + fm.horizontalAdvance(e.text) + 14;
  }
}

// Draws grid, ticks, axis lines and titles around the plot. With x_numeric false, xt is not read
// and the caller writes its own labels under the axis, as draw_bars does. The labels lie outside
// plot.rect, so the caller must leave margins and must not have clipped to the plot yet.
void draw_axes(QPainter& p, const Plot& plot, const Ticks& xt, const Ticks& yt, bool x_numeric,
               const QString& x_title, const QString& y_title, const QString& family) {
  const QFont tick_font = font(family, 8);
  p.setFont(tick_font);
  // Horizontal grid lines and y tick labels.
  for (double v : yt.values) {
    const double y = plot.py(v);
    p.setPen(QPen(kGridLine, 0.5));
    p.drawLine(QPointF(plot.rect.left(), y), QPointF(plot.rect.right(), y));
    p.setPen(kText);
    p.drawText(QRectF(plot.rect.left() - 44, y - 6, 40, 12), Qt::AlignRight | Qt::AlignVCenter,
               tick_label(v, yt.step));
  }
  if (x_numeric) {
    for (double v : xt.values) {
      const double x = plot.px(v);
      p.setPen(QPen(kAxis, 0.5));
      p.drawLine(QPointF(x, plot.rect.bottom()), QPointF(x, plot.rect.bottom() + 3));
      p.setPen(kText);
      p.drawText(QRectF(x - 25, plot.rect.bottom() + 4, 50, 12), Qt::AlignCenter,
                 tick_label(v, xt.step));
    }
  }
  // Left and bottom axis lines only.
  p.setPen(QPen(kAxis, 0.8));
  p.drawLine(plot.rect.bottomLeft(), plot.rect.topLeft());
  p.drawLine(plot.rect.bottomLeft(), plot.rect.bottomRight());
  p.setFont(font(family, 9));
  p.setPen(kText);
  if (!x_title.isEmpty())
    p.drawText(QRectF(plot.rect.left(), plot.rect.bottom() + 17, plot.rect.width(), 13),
               Qt::AlignCenter, x_title);
  if (!y_title.isEmpty()) {
    // The turn by -90 degrees makes the title read from bottom to top: local x now runs up the
    // page, so the box is as wide as the plot is high. The restore keeps the turn from reaching
    // later drawing.
    p.save();
    p.translate(plot.rect.left() - 50, plot.rect.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.rect.height() / 2, -12, plot.rect.height(), 13), Qt::AlignCenter,
               y_title);
    p.restore();
  }
}

void draw_pie(QPainter& p, const QRectF& area, const PieChart& chart, const QString& family) {
  draw_title(p, area, chart.title, family);
  double total = 0;
  for (const auto& s : chart.slices)
    total += std::max(0.0, s.value);
  // With no positive value there are no shares to compute, so only the title is drawn; the
  // divisions below rely on total being above zero.
  if (!(total > 0)) return;

  const double top = area.top() + 22;
  // The pie is centred at a quarter of the width and is at most 42% of it wide, so it ends by 46%,
  // clear of the legend that starts at 48%.
  const double side = std::min(area.height() - 26, area.width() * 0.42);
  const QRectF pie(area.left() + area.width() * 0.25 - side / 2, top, side, side);
  const double radius = side / 2;

  // Slices clockwise from twelve o'clock.
  double start = 90.0;
  p.setPen(QPen(Qt::white, 1));
  for (const auto& s : chart.slices) {
    const double share = std::max(0.0, s.value) / total;
    if (share <= 0) continue;
    // Qt counts angles counter-clockwise from three o'clock, in sixteenths of a degree. Starting
    // at 90 with negative spans gives clockwise slices from the top: a share of 25% spans -90
    // degrees, passed as -1440.
    const double span = -share * 360.0;
    p.setBrush(s.color);
    p.drawPie(pie, static_cast<int>(std::lround(start * 16)),
              static_cast<int>(std::lround(span * 16)));
    start += span;
  }
  // Shares inside the slices (too thin a slice gets its share in the legend only).
  start = 90.0;
  p.setFont(font(family, 9, true));
  for (const auto& s : chart.slices) {
    const double share = std::max(0.0, s.value) / total;
    if (share <= 0) continue;
    // The angle halfway through the slice, in radians. A first slice of 25% gives 90 - 45 = 45
    // degrees, so its label goes to the upper right; the sine is subtracted below because page y
    // grows downwards.
    const double mid = (start - share * 180.0) * std::numbers::pi / 180.0;
    // The start moves on before the thin-slice test, so a skipped label still uses up its slice's
    // angle and the next labels stay on their own slices.
    start -= share * 360.0;
    if (share < 0.04) continue;
    const QPointF at(pie.center().x() + 0.68 * radius * std::cos(mid),
                     pie.center().y() - 0.68 * radius * std::sin(mid));
    p.setPen(Qt::white);
    p.drawText(QRectF(at.x() - 24, at.y() - 7, 48, 14), Qt::AlignCenter, q(pct(share * 100.0)));
  }
  // Legend with amounts and shares.
  const QFont f = font(family, 9);
  const QFontMetricsF fm(f);
  p.setFont(f);
  const double row_h = 18;
  // Centres the legend on the pie. Slices of zero or less keep a row here, shown as 0, so the row
  // count is the full number of slices.
  double y = pie.center().y() - row_h * static_cast<double>(chart.slices.size()) / 2;
  const double x = area.left() + area.width() * 0.48;
  for (const auto& s : chart.slices) {
    const double v = std::max(0.0, s.value);
    p.setPen(Qt::NoPen);
    p.setBrush(s.color);
    p.drawRect(QRectF(x, y + 4, 10, 10));
    p.setPen(kText);
    p.drawText(QRectF(x + 16, y, 100, row_h), Qt::AlignLeft | Qt::AlignVCenter, s.label);
    p.drawText(QRectF(x + 110, y, 80, row_h), Qt::AlignRight | Qt::AlignVCenter, q(amount(v)));
    p.setPen(kMuted);
    p.drawText(QRectF(x + 192, y, 48, row_h), Qt::AlignRight | Qt::AlignVCenter,
               q(pct(v / total * 100.0)));
    y += row_h;
  }
}

void draw_scatter(QPainter& p, const QRectF& area, const ScatterChart& chart,
                  const QString& family) {
  draw_title(p, area, chart.title, family);
  draw_legend_row(
      p, area, area.top() + 25,
      {{chart.y_ref_label, chart.y_ref_color, true}, {chart.x_ref_label, chart.x_ref_color, true}},
      family);

  // The ranges begin with the reference values and zero, so both dashed lines fall inside the plot
  // even when no point lies near them or there are no points at all.
  double xmax = chart.x_ref, ymin = std::min(0.0, chart.y_ref), ymax = chart.y_ref;
  for (const auto& pt : chart.points) {
    xmax = std::max(xmax, pt.x);
    ymin = std::min(ymin, pt.y);
    ymax = std::max(ymax, pt.y);
  }
  if (!(ymax > ymin)) ymax = ymin + 1;
  const double pad = (ymax - ymin) * 0.12;
  const Ticks xt = nice_ticks(0, std::max(xmax * 1.08, 1.0), 6);
  // Room is added below only when something is negative; otherwise the axis starts exactly at
  // zero. On the x axis a largest value of 40 becomes 43.2, which nice_ticks rounds to an axis
  // from 0 to 50.
  const Ticks yt = nice_ticks(ymin < 0 ? ymin - pad : 0, ymax + pad, 5);

  Plot plot;
  plot.rect = QRectF(area.left() + 58, area.top() + 38, area.width() - 68, area.height() - 72);
  // The axis limits are the outer ticks, not the data's own limits, so the first and last ticks
  // fall on the plot's edges.
  plot.x0 = xt.values.front();
  plot.x1 = xt.values.back();
  plot.y0 = yt.values.front();
  plot.y1 = yt.values.back();
  draw_axes(p, plot, xt, yt, true, chart.x_title, chart.y_title, family);

  p.save();
  // Set after the axes, whose labels lie outside the plot. Intersecting keeps a clip the painter
  // already had, and the extra point leaves lines on the edge whole.
  p.setClipRect(plot.rect.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
  // Quadrant names, faint, behind everything.
  p.setFont(font(family, 9, true));
  for (const auto& qn : chart.quadrants) {
    QColor c = qn.color;
    c.setAlphaF(0.4f);
    p.setPen(c);
    const QPointF at(plot.rect.left() + qn.fx * plot.rect.width(),
                     plot.rect.bottom() - qn.fy * plot.rect.height());
    p.drawText(QRectF(at.x() - 60, at.y() - 7, 120, 14), Qt::AlignCenter, qn.text);
  }
  // Reference lines.
  p.setPen(QPen(chart.y_ref_color, 1.2, Qt::DashLine));
  p.drawLine(QPointF(plot.rect.left(), plot.py(chart.y_ref)),
             QPointF(plot.rect.right(), plot.py(chart.y_ref)));
  p.setPen(QPen(chart.x_ref_color, 1.2, Qt::DashLine));
  p.drawLine(QPointF(plot.px(chart.x_ref), plot.rect.top()),
             QPointF(plot.px(chart.x_ref), plot.rect.bottom()));
  // Points, largest first so that small ones stay visible, then their names.
  std::vector<const MapPoint*> order;
  for (const auto& pt : chart.points)
    order.push_back(&pt);
  // Sorts pointers, so chart.points keeps its order for the labels below. Points with equal units
  // stay in their given order.
  std::stable_sort(order.begin(), order.end(),
                   [](const MapPoint* a, const MapPoint* b) { return a->units > b->units; });
  auto radius = [](const MapPoint& pt) {
    // The area grows with the units, so the radius grows with their square root: 100 units give
    // about 6.3. The limits hold it at 3 for no units and at 12 from about 403 units on.
    const double area_pt2 = std::max(0.0, pt.units) * 3 + 50;
    return std::clamp(std::sqrt(area_pt2 / std::numbers::pi) * 0.6, 3.0, 12.0);
  };
  for (const MapPoint* pt : order) {
    QColor fill = pt->color;
    fill.setAlphaF(0.8f);
    p.setBrush(fill);
    p.setPen(QPen(Qt::white, 0.5));
    p.drawEllipse(QPointF(plot.px(pt->x), plot.py(pt->y)), radius(*pt), radius(*pt));
  }
  // Names only while they can be read (a long menu is listed in the table above anyway),
  // each where it covers no other name and stays inside the plot; a name with no such
  // place is left out.
  constexpr std::size_t kMaxLabelled = 30;
  const QFont label_font = font(family, 7);
  const QFontMetricsF fm(label_font);
  p.setFont(label_font);
  p.setPen(kText);
  if (chart.points.size() <= kMaxLabelled) {
    // Requests follow chart.points, not the drawing order, so that box i belongs to point i. Each
    // carries the point's centre, the text's size and the drawn radius.
    std::vector<LabelRequest> requests;
    for (const auto& pt : chart.points)
      requests.push_back({QPointF(plot.px(pt.x), plot.py(pt.y)),
                          QSizeF(fm.horizontalAdvance(pt.label) + 2, 10), radius(pt)});
    const auto boxes = place_labels(requests, plot.rect);
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (boxes[i]) p.drawText(*boxes[i], Qt::AlignCenter, chart.points[i].label);
  }
  p.restore();
}

void draw_bars(QPainter& p, const QRectF& area, const BarChart& chart, const QString& family) {
  draw_title(p, area, chart.title, family);
  std::vector<LegendEntry> legend;
  for (const auto& s : chart.series)
    legend.push_back({s.name, s.color, false});
  draw_legend_row(p, area, area.top() + 25, legend, family);

  // Starting from zero keeps the base of the bars on the axis whatever the signs of the values.
  double lo = 0, hi = 0;
  for (const auto& g : chart.groups)
    for (double v : g.values) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  const double pad = (hi - lo) * 0.1;
  // With values from -10 to 40 the pad is 5, and the range -15 to 45 becomes an axis from -20 to
  // 50. With nothing above zero the top is taken from 1, so the range is never empty.
  const Ticks yt = nice_ticks(lo < 0 ? lo - pad : 0, hi > 0 ? hi + pad : 1, 5);
  Plot plot;
  plot.rect = QRectF(area.left() + 58, area.top() + 38, area.width() - 68, area.height() - 60);
  plot.x0 = 0;
  // Group i takes the unit from i to i + 1 on the x axis. A chart without groups still gets a
  // width of one, since px divides by it.
  plot.x1 = static_cast<double>(std::max<std::size_t>(chart.groups.size(), 1));
  plot.y0 = yt.values.front();
  plot.y1 = yt.values.back();
  draw_axes(p, plot, {}, yt, false, {}, chart.y_title, family);

  const double n_series = static_cast<double>(chart.series.size());
  const double bar_w = 0.25;
  p.setFont(font(family, 7));
  for (std::size_t gi = 0; gi < chart.groups.size(); ++gi) {
    const auto& g = chart.groups[gi];
    const double centre = static_cast<double>(gi) + 0.5;
    p.setPen(kText);
    p.setFont(font(family, 9));
    p.drawText(QRectF(plot.px(centre) - 40, plot.rect.bottom() + 4, 80, 12), Qt::AlignCenter,
               g.label);
    p.setFont(font(family, 7));
    // Stops at the shorter of the two lists: a value without a series has no colour, and a series
    // without a value leaves its place empty.
    for (std::size_t si = 0; si < g.values.size() && si < chart.series.size(); ++si) {
      // Spreads the bars evenly around the group's centre. Three series get offsets of -0.25, 0
      // and 0.25, so together they fill 0.125 to 0.875 of the group's unit.
      const double offset = (static_cast<double>(si) - (n_series - 1) / 2) * bar_w;
      const double x_left = plot.px(centre + offset - bar_w / 2);
      const double x_right = plot.px(centre + offset + bar_w / 2);
      const double v = g.values[si];
      const double y_zero = plot.py(0), y_val = plot.py(v);
      p.setPen(Qt::NoPen);
      p.setBrush(v < 0 ? danger() : chart.series[si].color);
      // A negative bar hangs below the zero line, so the two heights are ordered to give the
      // rectangle its top first.
      p.drawRect(QRectF(QPointF(x_left, std::min(y_zero, y_val)),
                        QPointF(x_right, std::max(y_zero, y_val))));
      p.setPen(v < 0 ? danger() : kText);
      // The figure sits above a positive or zero bar and below a negative one, away from the bar's
      // fill.
      const double label_y = v >= 0 ? y_val - 11 : y_val + 1;
      p.drawText(QRectF(x_left - 10, label_y, x_right - x_left + 20, 10), Qt::AlignCenter,
                 q(fmt_fixed(v, 1, true)));
    }
  }
  // Drawn last so that it stays visible over the bars' ends. It parts from the bottom axis once
  // negative values push that axis below zero.
  p.setPen(QPen(kAxis, 0.8));
  p.drawLine(QPointF(plot.rect.left(), plot.py(0)), QPointF(plot.rect.right(), plot.py(0)));
}

}  // namespace

// The variant holds one type, so at most one painter runs. Save and restore return the caller's
// pen, brush, font and render hints unchanged.
void draw_chart(QPainter& p, const QRectF& area, const Chart& chart, const QString& family) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (const auto* pie = std::get_if<PieChart>(&chart)) draw_pie(p, area, *pie, family);
  if (const auto* sc = std::get_if<ScatterChart>(&chart)) draw_scatter(p, area, *sc, family);
  if (const auto* bars = std::get_if<BarChart>(&chart)) draw_bars(p, area, *bars, family);
  p.restore();
}

QTextCharFormat ChartObject::add(Chart chart, double width, double height) {
  charts_.push_back(std::move(chart));
  QTextCharFormat f;
  f.setObjectType(kObjectType);
  // The index is the chart's place in the list. Charts are only appended, so formats handed out
  // earlier keep pointing at their own chart.
  f.setProperty(kIndexProperty, static_cast<int>(charts_.size() - 1));
  f.setProperty(kWidthProperty, width);
  f.setProperty(kHeightProperty, height);
  return f;
}

QSizeF ChartObject::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
  return {format.doubleProperty(kWidthProperty), format.doubleProperty(kHeightProperty)};
}

void ChartObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                             const QTextFormat& format) {
  const int index = format.intProperty(kIndexProperty);
  // A format whose index matches no stored chart draws nothing and leaves its space blank.
  if (index < 0 || index >= static_cast<int>(charts_.size())) return;
  draw_chart(*painter, rect, charts_[static_cast<std::size_t>(index)], family_);
}

}  // namespace fondalia::report
