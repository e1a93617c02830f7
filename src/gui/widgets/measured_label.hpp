// The label every screen's texts are drawn in (make_label, wrapped_label).
#pragma once

#include <QLabel>

namespace fondalia::gui {

// A plain-text label whose sizes are worked out once per text, font and box and then
// remembered for the program's life. Laying text out is most of the cost of building a
// screen (a colour emoji is decoded afresh each time its width is asked for), screens are
// rebuilt on every visit with the same texts, and a layout asks each label several times.
class MeasuredLabel : public QLabel {
 public:
  using QLabel::QLabel;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  int heightForWidth(int width) const override;

 private:
  template <class Measure>
  QSize remembered(int query, Measure measure) const;
};

}  // namespace fondalia::gui
