// The mouse wheel over a form scrolls the page; it changes a drop-down list or a number box
// only when the owner has put the keyboard focus there.
#include <QComboBox>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

// One notch of the wheel towards the user (down the page) over the middle of `w`.
void turn_wheel_over(QWidget* w, int notches = -1) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &wheel);
  settle();
}

TEST_F(GuiTest, WheelOverADishCategoryScrollsTheFormUnlessTheListHasTheFocus) {
  app->resize(1100, 700);
  app->show();
  load_demo();
  app->show_section(QStringLiteral("datos"));
  settle();
  ASSERT_GE(form().rows().size(), 3u);
  QComboBox* categoria = form().rows()[1].categoria;
  const QString before = categoria->currentText();
  QScrollBar* page = app->current_scroll()->verticalScrollBar();
  ASSERT_GT(page->maximum(), 0) << "the demo's form is longer than the window";
  page->setValue(0);
  app->current_scroll()->ensureWidgetVisible(categoria);
  settle();
  const int scrolled_to = page->value();
  // The wheel would otherwise give the list the focus on its own.
  EXPECT_EQ(categoria->focusPolicy(), Qt::StrongFocus);

  form().rows()[0].nombre->setFocus();
  for (int i = 0; i < 3; ++i)
    turn_wheel_over(categoria);
  EXPECT_EQ(categoria->currentText(), before) << "changed unseen while scrolling";
  EXPECT_GT(page->value(), scrolled_to) << "the page scrolls instead";

  // Clicked into on purpose: the wheel picks from the list.
  categoria->setFocus();
  turn_wheel_over(categoria);
  EXPECT_NE(categoria->currentText(), before);
}

TEST_F(GuiTest, WheelOverANumberBoxOutsideAScrollAreaIsSimplyIgnored) {
  QWidget host;  // a dialog-like panel: no page around the box to scroll
  auto* layout = new QVBoxLayout(&host);
  auto* typing = new QLineEdit();
  auto* box = new QSpinBox();
  box->setRange(0, 100);
  box->setValue(50);
  layout->addWidget(typing);
  layout->addWidget(box);
  host.show();
  settle();
  typing->setFocus();
  settle();
  EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);
  turn_wheel_over(box);
  EXPECT_EQ(box->value(), 50);
}

}  // namespace
}  // namespace fondalia::gui::testing
