/*
 * Puts questions to the user through Qt's modal boxes and file dialogs, and turns each answer into
 * a plain value: a bool, a SaveChoice or an optional. A cancelled file or column dialog comes back
 * as nullopt, so callers have a single case to handle. The file dialogs share one starting folder
 * and one filter builder, and parent_ is the widget the dialogs are opened over.
 */
#include "gui/shell/dialog_service.hpp"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>

namespace fondalia::gui {

// Qt can return an empty path, or one whose folder was never created, so the documents path is
// used only when it exists as a folder.
QString start_folder() {
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

namespace {

// Builds Qt's filter string: the pairs JSON, *.json and PDF, *.pdf give "JSON (*.json);;PDF
// (*.pdf)". An empty list gives an empty string.
QString filter_text(const QList<FileFilter>& filters) {
  QStringList parts;
  for (const FileFilter& f : filters)
    parts << QStringLiteral("%1 (%2)").arg(f.name, f.pattern);
  return parts.join(QStringLiteral(";;"));
}

}  // namespace

void QtDialogService::message(MessageKind kind, const QString& title, const QString& text) {
  switch (kind) {
    case MessageKind::information:
      QMessageBox::information(parent_, title, text);
      break;
    case MessageKind::warning:
      QMessageBox::warning(parent_, title, text);
      break;
    case MessageKind::error:
      QMessageBox::critical(parent_, title, text);
      break;
  }
}

bool QtDialogService::confirm(const QString& title, const QString& text,
                              const QString& accept_label) {
  // NoButton leaves the box with just the two buttons added below, so comparing clickedButton()
  // with one pointer settles the answer.
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent_);
  QPushButton* accept = box.addButton(accept_label, QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
  // Enter pressed at once cancels, as Escape does: the action has to be picked on purpose.
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  return box.clickedButton() == accept;
}

bool QtDialogService::choose(const QString& title, const QString& text, const QString& accept_label,
                             const QString& other_label) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent_);
  QPushButton* accept = box.addButton(accept_label, QMessageBox::AcceptRole);
  QPushButton* other = box.addButton(other_label, QMessageBox::RejectRole);
  // False here means the second way forward, not a withdrawn question, so that button is both the
  // default and Escape's.
  box.setDefaultButton(other);
  box.setEscapeButton(other);
  box.exec();
  return box.clickedButton() == accept;
}

SaveChoice QtDialogService::ask_save_changes(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent_);
  QPushButton* save = box.addButton(QStringLiteral("Guardar"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QStringLiteral("Descartar"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
  // Enter saves, the answer that loses nothing, while Escape leaves everything as it is.
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return SaveChoice::save;
  if (box.clickedButton() == discard) return SaveChoice::discard;
  // Whatever is not one of the two buttons above counts as cancel, so changes are discarded only
  // on an explicit click.
  return SaveChoice::cancel;
}

std::optional<QString> QtDialogService::save_file(const QString& title,
                                                  const QString& proposed_name,
                                                  const QList<FileFilter>& filters,
                                                  const QString& default_suffix) {
  // Built by hand because the static getSaveFileName takes no default suffix.
  QFileDialog dialog(parent_, title, start_folder(), filter_text(filters));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile accepts a name that does not exist yet.
  dialog.setFileMode(QFileDialog::AnyFile);
  QString suffix = default_suffix;
  // ".json" becomes "json"; a suffix given without its dot passes unchanged.
  if (suffix.startsWith(QLatin1Char('.'))) suffix.remove(0, 1);
  dialog.setDefaultSuffix(suffix);
  dialog.selectFile(proposed_name);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString path = dialog.selectedFiles().constFirst();
  if (path.isEmpty()) return std::nullopt;
  return path;
}

std::optional<QString> QtDialogService::open_file(const QString& title,
                                                  const QList<FileFilter>& filters) {
  const QString path =
      QFileDialog::getOpenFileName(parent_, title, start_folder(), filter_text(filters));
  // The static dialog reports a cancel as an empty path.
  if (path.isEmpty()) return std::nullopt;
  return path;
}

std::optional<QStringList> QtDialogService::open_files(const QString& title,
                                                       const QList<FileFilter>& filters) {
  const QStringList paths =
      QFileDialog::getOpenFileNames(parent_, title, start_folder(), filter_text(filters));
  if (paths.isEmpty()) return std::nullopt;
  return paths;
}

std::optional<ColumnChoice> QtDialogService::choose_columns(const QString& file_name,
                                                            const QStringList& columns) {
  ColumnChoiceDialog dialog(file_name, columns, parent_);
  // Accepting is not enough: an incomplete choice is treated as a cancel, so callers get a
  // ColumnChoice only when complete() held.
  if (dialog.exec() != QDialog::Accepted || !dialog.complete()) return std::nullopt;
  return dialog.choice();
}

}  // namespace fondalia::gui
