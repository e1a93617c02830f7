// fondalia: the desktop application.
#include <QApplication>
#include <iostream>

#include "gui/kitchora_app.hpp"
#include "gui/qt_spanish.hpp"
#include "gui/theme.hpp"
#include "update/auto_updater.hpp"
#include "update/update_leftovers.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // What an update cut short (a half-installed entry, a download) goes at the next start.
  fondalia::remove_update_leftovers(fondalia::default_app_dir());
  QApplication::setApplicationName(QStringLiteral("Fondalia"));
  fondalia::gui::install_qt_spanish(app);
  fondalia::gui::apply_theme(app);
  fondalia::gui::AppOptions options;
  options.base_dir = fondalia::gui::find_base_dir();
  options.console = [](const std::string& line) { std::cerr << line << '\n'; };
  fondalia::gui::KitchoraApp window(std::move(options));
  window.show();
  return QApplication::exec();
}
