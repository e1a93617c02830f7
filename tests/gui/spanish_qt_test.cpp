// Qt's own buttons and file dialogs speak Spanish and open in the user's folders.
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>
#include "gui/shell/dialog_service.hpp"
#include "gui/shell/qt_spanish.hpp"

namespace fondalia::gui::testing {
namespace {

// Checks Qt's stock Spanish texts and the folder in which file dialogs start. The first test
// installs the translator on the running application, reads button labels and looks up dialog
// strings by context and source text, then deletes it and expects the English source text back.
// The second changes the process-wide working folder for a moment to show that the start folder
// does not follow it.
TEST(QtSpanish, StandardButtonsAndFileDialogTextsAreSpanish) {
  QTranslator* translator = install_qt_spanish(*QCoreApplication::instance());
  ASSERT_NE(translator, nullptr) << "Qt's Spanish catalogue (qt6-translations-l10n) missing";
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // The "&" marks the keyboard shortcut and may sit at any letter, so it is removed before
  // comparing.
  EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text().remove(QLatin1Char('&')),
            QStringLiteral("Aceptar"));
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
            QStringLiteral("Cancelar"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Buscar en:"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:").remove(QLatin1Char('&')),
            QStringLiteral("Nombre de archivo:"));
  delete translator;  // takes the file dialog's wording with it
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

TEST(QtSpanish, FileDialogsStartInTheUsersFoldersNotTheWorkingFolder) {
  QTemporaryDir elsewhere;
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  const QString start = start_folder();
  // Put back before the checks, so that a failure cannot leave later tests in a folder about to be
  // deleted.
  QDir::setCurrent(before);
  EXPECT_NE(QDir(start), QDir(elsewhere.path()));
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  EXPECT_TRUE(start == documents || start == QDir::homePath()) << start.toStdString();
}

}  // namespace
}  // namespace fondalia::gui::testing
