/*
 * Sets the colours, fonts and margins of a chart and its axes from the theme's palette. The chart
 * functions call style_chart on a new chart, style_axis on each axis and make_view at the end.
 */
#include "gui/charts/chart_style.hpp"

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QPen>

#include "gui/shell/theme.hpp"
#include "gui/widgets/ui_helpers.hpp"

namespace fondalia::gui {

QColor with_alpha(const QColor& c, double alpha) {
  // Works on a copy; alpha runs from 0, fully clear, to 1, opaque.
  QColor out = c;
  out.setAlphaF(static_cast<float>(alpha));
  return out;
}

QFont chart_font(int size, bool bold) {
  return make_font("Segoe UI", size, bold);
}

void style_chart(QChart* chart, const QString& title, int title_size) {
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundBrush(qcolor("bg_dark"));
  chart->setBackgroundPen(Qt::NoPen);
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->setPlotAreaBackgroundVisible(false);
  if (!title.isEmpty()) {
    chart->setTitle(title);
    chart->setTitleFont(chart_font(title_size));
    chart->setTitleBrush(Qt::white);
  }
  QLegend* legend = chart->legend();
  // Callers that want another legend, hidden or without its box, change it after this call, or
  // these settings would win.
  legend->setFont(chart_font(8));
  legend->setLabelColor(Qt::white);
  legend->setBackgroundVisible(true);
  legend->setBrush(qcolor("card_bg"));
  legend->setPen(QPen(qcolor("card_border")));
}

void style_axis(QAbstractAxis* axis, int label_size) {
  axis->setLabelsColor(Qt::white);
  axis->setLabelsFont(chart_font(label_size));
  axis->setLinePen(QPen(qcolor("card_border"), 1));
  axis->setGridLineColor(with_alpha(qcolor("card_border"), 0.6));
  axis->setTitleBrush(Qt::white);
  axis->setTitleFont(chart_font(10));
}

QChartView* make_view(QChart* chart, int height_px) {
  // The view takes ownership of the chart. It has no parent itself until the caller puts it in a
  // layout or widget.
  auto* view = new QChartView(chart);
  view->setRenderHint(QPainter::Antialiasing);
  view->setBackgroundBrush(qcolor("bg_dark"));
  view->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
  view->setFixedHeight(height_px);
  view->setMinimumWidth(200);
  return view;
}

}  // namespace fondalia::gui
