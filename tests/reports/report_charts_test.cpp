// The report's charts drawn into an image: losses show in the palette's danger red.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "core/model/config.hpp"
#include "reports/report_charts.hpp"

namespace fondalia::report {
namespace {

// How many pixels of the image have exactly `color`.
int count_pixels(const QImage& img, const QColor& color) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      n += img.pixelColor(x, y).rgb() == color.rgb();
  return n;
}

TEST(ReportCharts, NegativeBarsAreDrawnInDangerRed) {
  const QColor danger(QString::fromLatin1(PaletteColor("danger").hex().data()));
  struct Case {
    const char* why;
    double beneficio;
    bool red;
  } cases[] = {{"profit", 12.5, false}, {"loss", -8.0, true}};
  for (const Case& c : cases) {
    BarChart bars;
    bars.title = "Proyección a 3 años";
    bars.series = {{"Ingresos", QColor("#3498db")}, {"Beneficio", QColor("#2ecc71")}};
    bars.groups = {{"Año 1", {40, c.beneficio}}, {"Año 2", {42, c.beneficio}}};
    QImage img(500, 260, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    draw_chart(p, QRectF(0, 0, 500, 260), bars, "DejaVu Sans");
    p.end();
    const int red = count_pixels(img, danger);
    if (c.red) {
      EXPECT_GT(red, 200) << c.why;  // two solid bars
      EXPECT_LT(count_pixels(img, QColor("#2ecc71")), 100)
          << c.why << ": only the legend swatch keeps the series colour";
    } else {
      EXPECT_EQ(red, 0) << c.why;
    }
  }
}

}  // namespace
}  // namespace fondalia::report
