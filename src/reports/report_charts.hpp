// The report's charts, drawn with QPainter so that they stay vector graphics in the PDF.
// Lengths are in points; colours suit a white printed page.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QTextObjectInterface>

#include <variant>
#include <vector>

#include "core/model/config.hpp"

namespace fondalia::report {

// A palette colour as the report's painter takes it.
inline QColor ink(const PaletteColor& color) {
  const std::string_view hex = color.hex();
  return QColor(QString::fromLatin1(hex.data(), static_cast<qsizetype>(hex.size())));
}

struct PieSlice {
  QString label;
  double value = 0;  // negative values count as 0
  QColor color;
};

// Cost distribution: a pie with shares inside and a legend with amounts beside it.
struct PieChart {
  QString title;
  std::vector<PieSlice> slices;
};

struct MapPoint {
  QString label;  // printed beside the point, above it when there is room
  double x = 0, y = 0;
  double units = 0;  // sets the point's size
  QColor color;
};

struct QuadrantName {
  QString text;
  double fx = 0, fy = 0;  // position as fractions of the plot area, from the bottom left
  QColor color;
};

// Menu-engineering map: popularity (x) against margin (y) with two dashed reference lines.
struct ScatterChart {
  QString title, x_title, y_title;
  std::vector<MapPoint> points;
  double x_ref = 0, y_ref = 0;
  QString x_ref_label, y_ref_label;
  QColor x_ref_color, y_ref_color;
  std::vector<QuadrantName> quadrants;
};

struct BarSeries {
  QString name;
  QColor color;
};

struct BarGroup {
  QString label;
  std::vector<double> values;  // one per series
};

// Grouped bars (the three-year projection).
struct BarChart {
  QString title, y_title;
  std::vector<BarSeries> series;
  std::vector<BarGroup> groups;
};

using Chart = std::variant<PieChart, ScatterChart, BarChart>;

// Draws `chart` inside `area` with the given font family.
void draw_chart(QPainter& p, const QRectF& area, const Chart& chart, const QString& family);

// Lets a QTextDocument carry charts as inline objects: the document holds a placeholder
// character whose format names the chart and its size; the handler draws it in place.
class ChartObject : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  static constexpr int kObjectType = QTextFormat::UserObject + 1;
  static constexpr int kIndexProperty = QTextFormat::UserProperty + 1;
  static constexpr int kWidthProperty = QTextFormat::UserProperty + 2;
  static constexpr int kHeightProperty = QTextFormat::UserProperty + 3;

  explicit ChartObject(QString family, QObject* parent = nullptr)
      : QObject(parent), family_(std::move(family)) {}

  // Keeps the chart and returns the character format that places it with the given size.
  QTextCharFormat add(Chart chart, double width, double height);

  QSizeF intrinsicSize(QTextDocument* doc, int pos, const QTextFormat& format) override;
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int pos,
                  const QTextFormat& format) override;

 private:
  QString family_;
  std::vector<Chart> charts_;
};

}  // namespace fondalia::report
