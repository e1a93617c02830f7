// GUI tests drive the real widgets; without a display they draw off-screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "gui/shell/theme.hpp"

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  fondalia::gui::apply_theme(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
