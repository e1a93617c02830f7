#include "gui/widgets/wheel_guard.hpp"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QSlider>
#include <QWheelEvent>

namespace fondalia::gui {

namespace {

bool takes_the_wheel(const QWidget* w) {
  return qobject_cast<const QComboBox*>(w) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
         qobject_cast<const QSlider*>(w) != nullptr;
}

// The control a wheel event over `w` would change: `w` itself or the control it is part of
// (the text field inside an editable drop-down list).
QWidget* control_under(QWidget* w) {
  for (int depth = 0; w != nullptr && depth < 3; ++depth, w = w->parentWidget())
    if (takes_the_wheel(w)) return w;
  return nullptr;
}

bool focused(const QWidget* control) {
  const QWidget* f = QApplication::focusWidget();
  return f != nullptr && (f == control || control->isAncestorOf(f));
}

}  // namespace

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr) return false;
  if (event->type() == QEvent::Polish && takes_the_wheel(widget)) {
    // The wheel would otherwise give these controls the focus before they are asked.
    if ((widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
      widget->setFocusPolicy(Qt::StrongFocus);
    return false;
  }
  if (event->type() != QEvent::Wheel) return false;
  QWidget* control = control_under(widget);
  if (control == nullptr || focused(control)) return false;
  // Hand the turn to the page the control sits in, as if the pointer were on its background.
  for (QWidget* up = control->parentWidget(); up != nullptr; up = up->parentWidget()) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
      QApplication::sendEvent(area->viewport(), event);
      break;
    }
  }
  return true;
}

void guard_mouse_wheel(QObject* owner) {
  if (QCoreApplication* app = QCoreApplication::instance())
    app->installEventFilter(new WheelGuard(owner));
}

}  // namespace fondalia::gui
