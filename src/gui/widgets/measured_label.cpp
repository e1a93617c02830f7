#include "gui/widgets/measured_label.hpp"

#include <QHash>

namespace fondalia::gui {

namespace {

// Everything a plain-text label's sizes depend on, and which size is asked for
// (-1 the size hint, -2 the minimum size hint, otherwise the height for that width).
struct LabelBox {
  QString text;
  QString font;
  int query;
  int flags;  // alignment, word wrap
  int margin, indent, frame;
  QMargins contents;
  int min_width, max_width, dpi;
  bool operator==(const LabelBox&) const = default;
};

size_t qHash(const LabelBox& b, size_t seed = 0) {
  return qHashMulti(seed, b.text, b.font, b.query, b.flags, b.margin, b.indent, b.frame,
                    b.contents.left(), b.contents.top(), b.contents.right(), b.contents.bottom(),
                    b.min_width, b.max_width, b.dpi);
}

// Only the window's thread builds widgets.
QHash<LabelBox, QSize>& label_sizes() {
  static QHash<LabelBox, QSize> sizes;
  return sizes;
}

}  // namespace

template <class Measure>
QSize MeasuredLabel::remembered(int query, Measure measure) const {
  // Rich text, pictures and links keep the label's own measuring.
  if (textFormat() != Qt::PlainText || !pixmap().isNull()) return measure();
  const LabelBox box{text(),         font().key(),
                     query,          static_cast<int>(alignment()) | (wordWrap() ? 1 << 30 : 0),
                     margin(),       indent(),
                     frameWidth(),   contentsMargins(),
                     minimumWidth(), maximumWidth(),
                     logicalDpiY()};
  QHash<LabelBox, QSize>& sizes = label_sizes();
  if (const auto it = sizes.constFind(box); it != sizes.constEnd()) return *it;
  if (sizes.size() > 20000) sizes.clear();  // texts of many months: start again
  const QSize size = measure();
  sizes.insert(box, size);
  return size;
}

QSize MeasuredLabel::sizeHint() const {
  return remembered(-1, [this] { return QLabel::sizeHint(); });
}

QSize MeasuredLabel::minimumSizeHint() const {
  return remembered(-2, [this] { return QLabel::minimumSizeHint(); });
}

int MeasuredLabel::heightForWidth(int width) const {
  if (width < 0) return QLabel::heightForWidth(width);
  return remembered(width, [this, width] { return QSize(width, QLabel::heightForWidth(width)); })
      .height();
}

}  // namespace fondalia::gui
