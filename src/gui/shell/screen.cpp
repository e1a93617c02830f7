/*
 * Lays a screen out as one column whose name and margins depend on its frame.
 */
#include "gui/shell/screen.hpp"

#include <QVBoxLayout>

#include "gui/shell/theme.hpp"

namespace fondalia::gui {

Screen::Screen(Frame frame) : frame_(frame) {
  column_ = new QVBoxLayout(this);
  column_->setSpacing(10);
  if (frame == Frame::scrolling) {
    setObjectName(QStringLiteral("ScrollContent"));
    setAttribute(Qt::WA_StyledBackground, true);  // its background: apply_theme
    // Only the right side gets a margin: the window already leaves 20 px around the scroll area.
    column_->setContentsMargins(0, 0, 12, 0);
  } else {
    setObjectName(QStringLiteral("PlainFrame"));
    column_->setContentsMargins(40, 30, 40, 30);
  }
}

}  // namespace fondalia::gui
