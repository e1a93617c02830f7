// fondalia: the desktop application.
#include <QApplication>
#include <iostream>
#include <optional>
#include <string>

#include "gui/shell/kitchora_app.hpp"
#include "gui/shell/qt_spanish.hpp"
#include "gui/shell/theme.hpp"
#include "update/auto_updater.hpp"
#include "update/update_leftovers.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // What an update cut short goes at the next start: an install stopped halfway is rolled
  // back from its backup, half-built entries and old downloads are removed.
  const std::optional<std::string> recovered =
      fondalia::recover_from_interrupted_update(fondalia::default_app_dir());
  if (recovered) std::cerr << *recovered << '\n';
  QApplication::setApplicationName(QStringLiteral("Fondalia"));
  fondalia::gui::install_qt_spanish(app);
  fondalia::gui::apply_theme(app);
  fondalia::gui::AppOptions options;
  options.console = [](const std::string& line) { std::cerr << line << '\n'; };
  if (recovered) options.startup_notice = QString::fromStdString(*recovered);
  fondalia::gui::KitchoraApp window(std::move(options));
  window.show();
  return QApplication::exec();
}
