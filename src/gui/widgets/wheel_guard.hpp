// Scrolling a long form with the mouse wheel must never change what it passes over: a dish's
// category turned from "entrante" into "bebida" under the pointer goes unseen. Installed on
// the application, the guard lets drop-down lists, number boxes and sliders take the wheel
// only while they have the keyboard focus (the owner clicked or tabbed into them); otherwise
// the wheel scrolls the page they sit in.
#pragma once

#include <QObject>

namespace fondalia::gui {

class WheelGuard : public QObject {
 public:
  explicit WheelGuard(QObject* parent = nullptr) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs one guard on the running application, owned by `owner` (removed with it).
void guard_mouse_wheel(QObject* owner);

}  // namespace fondalia::gui
