#include "gui/shell/qt_spanish.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>

namespace fondalia::gui {

namespace {

// Qt's catalogue words the file dialog as in Spain's computing jargon ("Ver en:", "Nombre
// de fichero:"); the window says "Buscar en:" and "Nombre de archivo:", as the owner does.
class FileDialogWording : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                    int /*n*/) const override {
    if (std::strcmp(context, "QFileDialog") != 0) return {};
    if (std::strcmp(source, "Look in:") == 0) return QStringLiteral("Buscar en:");
    if (std::strcmp(source, "File &name:") == 0) return QStringLiteral("&Nombre de archivo:");
    return {};
  }
};

}  // namespace

QTranslator* install_qt_spanish(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (!translator->load(QStringLiteral("qtbase_es"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return nullptr;
  }
  QCoreApplication::installTranslator(translator);
  // Installed last, so asked first; it owns nothing and goes with the catalogue.
  QCoreApplication::installTranslator(new FileDialogWording(translator));
  return translator;
}

}  // namespace fondalia::gui
