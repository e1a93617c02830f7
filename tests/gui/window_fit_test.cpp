// The window at its smallest size: every screen fits its width.
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

TEST_F(GuiTest, EverySidebarScreenFitsTheSmallestWindowWithoutSidewaysScrolling) {
  app->resize(1100, 700);
  app->show();
  load_demo();
  run_analysis();
  settle();
  for (const NavItem& item : NAV_ITEMS) {
    const QString key = QString::fromUtf8(item.key);
    QPushButton* button = app->nav_button(key);
    button->click();
    settle();
    ASSERT_EQ(app->current_nav(), key);
    expect_no_sideways_scroll(key);
  }
}

}  // namespace
}  // namespace fondalia::gui::testing
