// Draws the application's artwork into assets/: the sidebar logo (logo.png, shown at
// 180 × 60 and drawn at twice that size), the window icon (icon.ico, and icon.png for the
// desktop menu entry) and the arrow of the combo boxes (arrow_down.png). Run once after
// changing the drawing:
//   fondalia-make-assets ASSETS_DIR
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <iostream>

namespace {

const QColor kGold("#d4a574");
const QColor kGoldLight("#e8c9a0");
const QColor kAccent("#e94560");
const QColor kDark("#1a1a2e");

// The mark: a plate seen from above whose centre holds three rising bars.
void draw_mark(QPainter& p, const QRectF& box) {
  const double s = box.width();
  const QPointF c = box.center();
  p.setPen(Qt::NoPen);
  p.setBrush(kGold);
  p.drawEllipse(c, s * 0.48, s * 0.48);
  p.setBrush(kDark);
  p.drawEllipse(c, s * 0.40, s * 0.40);
  p.setPen(QPen(kGoldLight, s * 0.025));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, s * 0.31, s * 0.31);
  p.setPen(Qt::NoPen);
  const double bar_w = s * 0.095, gap = s * 0.045, base = c.y() + s * 0.17;
  const double heights[] = {0.16, 0.25, 0.34};
  double x = c.x() - (3 * bar_w + 2 * gap) / 2;
  for (int i = 0; i < 3; ++i) {
    p.setBrush(i == 2 ? kAccent : kGold);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(x, base - s * heights[i], bar_w, s * heights[i]), s * 0.015,
                       s * 0.015);
    p.drawPath(bar);
    x += bar_w + gap;
  }
}

QImage logo() {
  QImage img(360, 120, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  draw_mark(p, QRectF(8, 10, 100, 100));
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setBold(true);
  f.setPixelSize(46);
  p.setFont(f);
  p.setPen(kGold);
  p.drawText(QRectF(118, 14, 240, 70), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Fondalia"));
  QFont small(QStringLiteral("DejaVu Sans"));
  small.setPixelSize(17);
  small.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  p.setFont(small);
  p.setPen(kAccent);
  p.drawText(QRectF(121, 76, 240, 30), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("FINANZAS · COCINA"));
  return img;
}

QImage icon(int size) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  draw_mark(p, QRectF(0, 0, size, size));
  return img;
}

QImage arrow() {
  QImage img(24, 16, QImage::Format_ARGB32_Premultiplied);  // shown at 12 × 8
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor("#b8c5d6"));
  p.drawPolygon(QPolygonF({QPointF(3, 3), QPointF(21, 3), QPointF(12, 13)}));
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::cerr << "Uso: fondalia-make-assets CARPETA_ASSETS\n";
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  bool ok = logo().save(dir + QStringLiteral("/logo.png"));
  QImageWriter ico(dir + QStringLiteral("/icon.ico"), "ico");
  ok &= ico.write(icon(128));
  ok &= icon(128).save(dir + QStringLiteral("/icon.png"));  // the desktop menu entry's icon
  ok &= arrow().save(dir + QStringLiteral("/arrow_down.png"));
  std::cout << (ok ? "Imágenes creadas en " : "No se pudieron crear las imágenes en ")
            << dir.toStdString() << '\n';
  return ok ? 0 : 1;
}
