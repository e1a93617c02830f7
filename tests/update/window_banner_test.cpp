// The update banner inside the real main window: it sits above the screen shown and goes
// away with the next change of screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QPointer>
#include <QTemporaryDir>

#include "gui/shell/kitchora_app.hpp"
#include "gui/shell/update_banner.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {
namespace {

// No dialog is expected here; any message is recorded so the test can fail on it.
class SilentDialogs : public DialogService {
 public:
  int messages = 0;
  void message(MessageKind, const QString&, const QString&) override { ++messages; }
  std::optional<QString> save_file(const QString&, const QString&, const QList<FileFilter>&,
                                   const QString&) override {
    return std::nullopt;
  }
  bool confirm(const QString&, const QString&, const QString&) override {
    ++messages;
    return false;
  }
  SaveChoice ask_save_changes(const QString&, const QString&) override {
    ++messages;
    return SaveChoice::cancel;
  }
  std::optional<QString> open_file(const QString&, const QList<FileFilter>&) override {
    return std::nullopt;
  }
};

void settle() {
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

TEST(WindowBanner, SitsAboveTheScreenAndLeavesWithTheNextScreen) {
  auto dialogs = std::make_shared<SilentDialogs>();
  AppOptions options;
  options.dialogs = dialogs;
  options.check_updates = false;  // the banner is shown by hand below
  QTemporaryDir register_dir;     // never the user's own daily register
  options.register_dir = register_dir.path();
  QTemporaryDir month_dir;  // nor the month history next to it
  options.month_dir = month_dir.path();
  KitchoraApp app(options);
  settle();

  // What the window does with a reply that announces a newer version.
  QPointer<UpdateBanner> banner = show_update_banner(
      app.main_area(), parse_json(R"({"update_available": true, "version": "1.2.0"})").value(),
      [](QWidget* parent, const QString& text, std::function<void()> command) {
        return new StyledButton(parent, text, std::move(command), "gold", 100);
      });
  settle();
  ASSERT_FALSE(banner.isNull());
  QLayout* layout = app.main_area()->layout();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->indexOf(banner), 0);
  EXPECT_GT(layout->count(), 1) << "the welcome screen stays below the banner";
  auto* button = dynamic_cast<StyledButton*>(banner->button());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->style_name(), QStringLiteral("gold"));
  EXPECT_EQ(button->text(), QStringLiteral("Actualizar"));

  app.show_section(QStringLiteral("acerca"));
  settle();
  EXPECT_TRUE(banner.isNull()) << "changing screen removes the banner";
  EXPECT_EQ(app.current_nav(), QStringLiteral("acerca"));
  EXPECT_EQ(dialogs->messages, 0);
}

}  // namespace
}  // namespace fondalia::gui
