// fondalia: the desktop application.
#include <QApplication>

#include "gui/kitchora_app.hpp"
#include "gui/theme.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Fondalia"));
  fondalia::gui::apply_theme(app);
  fondalia::gui::KitchoraApp window({fondalia::gui::find_base_dir(), nullptr, nullptr});
  window.show();
  return QApplication::exec();
}
