/*
 * Loads Qt's own Spanish texts and installs them in the application, which owns the translator; if
 * loading fails, nothing is installed and null is returned.
 */
#include "gui/qt_spanish.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace fondalia::gui {

QTranslator* install_qt_spanish(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_es"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return nullptr;
  }
  QCoreApplication::installTranslator(translator);
  return translator;
}

}  // namespace fondalia::gui
