// Documents written by another PDF producer (Qt's writer, which places every glyph and
// embeds subset fonts) read the same way as the committed fixtures.
#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include "pdf/pdf_extractor.hpp"

namespace fondalia {
namespace {

// Draws a small menu with Qt's PDF writer and expects the extractor to read back its dishes and
// prices. app has to run first, because drawing text with QFont and QPainter needs a
// QGuiApplication. write_menu then creates the file in a temporary folder and extract reads it
// from there. Headings are drawn without a price and must not appear among the dishes.
QGuiApplication& app() {
  // Lets the test run without a display, unless the environment already names a platform. It has
  // to be set before the application is constructed, which is when Qt reads it.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QGuiApplication keeps using argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "pdf_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication a(argc, argv);
  return a;
}

// A menu in points (1/72 inch): a title, section headings, names at the left and prices
// at the right margin, one dish of the right-hand column per line.
void write_menu(const QString& path) {
  QPdfWriter w(path);
  w.setPageSize(QPageSize(QPageSize::A4));
  // At 72 dots per inch one painter unit is one point.
  w.setResolution(72);
  QPainter p(&w);
  QFont title(QStringLiteral("DejaVu Sans"), 18, QFont::Bold);
  QFont body(QStringLiteral("DejaVu Sans"), 10);
  p.setFont(title);
  p.drawText(QPointF(50, 60), QStringLiteral("Mesón La Ribera · Carta"));
  int y = 110;
  const struct {
    const char* name;
    const char* price;
  } items[] = {{"ENTRANTES", nullptr},
               {"Gazpacho andaluz", "6,50 €"},
               {"Huevos rotos con jamón", "11,00 €"},
               {"PRINCIPALES", nullptr},
               {"Rabo de toro estofado", "18,90 €"},
               {"Dorada a la espalda", "17,50 €"},
               {"POSTRES", nullptr},
               {"Arroz con leche", "4,50 €"}};
  for (const auto& it : items) {
    // A null price marks a section heading.
    if (it.price == nullptr) {
      p.setFont(title);
      p.drawText(QPointF(50, y + 10), QString::fromUtf8(it.name));
      y += 34;
      continue;
    }
    p.setFont(body);
    p.drawText(QPointF(60, y), QString::fromUtf8(it.name));
    const QString price = QString::fromUtf8(it.price);
    // Right-aligns the price: it starts its own width to the left of 520. The metrics belong to
    // the current font, so body must be set before this.
    const qreal width = p.fontMetrics().horizontalAdvance(price);
    p.drawText(QPointF(520 - width, y), price);
    y += 20;
  }
  // Finishes the document, so the file is complete when the extractor opens it.
  p.end();
}

TEST(QtWrittenPdf, MenuReadsLikeTheFixtures) {
  app();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("carta.pdf"));
  write_menu(path);
  const ExtractionOutcome o = PDFExtractor().extract(path.toStdString());
  ASSERT_TRUE(o) << o.detail();
  const ExtractionResult& r = *o;
  EXPECT_EQ(r.tipo_documento, DocumentKind::menu);
  ASSERT_TRUE(r.platos);
  std::vector<std::pair<std::string, double>> got;
  for (const auto& d : *r.platos)
    got.emplace_back(d.nombre, d.precio);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, double>>{{"Gazpacho andaluz", 6.5},
                                                              {"Huevos rotos con jamón", 11.0},
                                                              {"Rabo de toro estofado", 18.9},
                                                              {"Dorada a la espalda", 17.5},
                                                              {"Arroz con leche", 4.5}}));
}

}  // namespace
}  // namespace fondalia
