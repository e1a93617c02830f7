// The window's chart look, shared by every chart: dark background, white text, the palette's
// borders, and the view that holds a chart at a fixed height.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QAbstractAxis;
class QChart;
class QChartView;

namespace fondalia::gui {

QColor with_alpha(const QColor& c, double alpha);
QFont chart_font(int size, bool bold = false);
// Background, margins, title (none when empty) and a legend on a card-coloured box.
void style_chart(QChart* chart, const QString& title, int title_size);
void style_axis(QAbstractAxis* axis, int label_size = 9);
QChartView* make_view(QChart* chart, int height_px);

}  // namespace fondalia::gui
