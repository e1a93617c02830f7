// Every message box and file dialog of the window goes through this interface, so that
// tests can script the user's answers and check what was shown.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "gui/screens/column_choice_dialog.hpp"

class QWidget;

namespace fondalia::gui {

enum class MessageKind { information, warning, error };

// The answer to "¿Guardar los cambios?".
enum class SaveChoice { save, discard, cancel };

struct FileFilter {
  QString name;     // "JSON"
  QString pattern;  // "*.json"
};

class DialogService {
 public:
  virtual ~DialogService() = default;

  // A modal message box with one OK button.
  virtual void message(MessageKind kind, const QString& title, const QString& text) = 0;
  // A question with the action's own button and "Cancelar"; true when the user takes the
  // action ("Eliminar", "Reemplazar"…). Escape or closing the box cancels.
  virtual bool confirm(const QString& title, const QString& text, const QString& accept_label) = 0;
  // A question with two ways forward, each named by its own button ("Analizar igualmente" /
  // "Completar datos"); true for the first. Escape or closing the box takes the second. By
  // default a confirmation whose cancel is the second way.
  virtual bool choose(const QString& title, const QString& text, const QString& accept_label,
                      const QString& other_label) {
    (void)other_label;
    return confirm(title, text, accept_label);
  }
  // "Guardar" / "Descartar" / "Cancelar" about changes not written to a file. Escape or
  // closing the box cancels.
  virtual SaveChoice ask_save_changes(const QString& title, const QString& text) = 0;
  // The path to save to, or nothing when cancelled. `default_suffix` is added to a name
  // typed without extension (".json").
  virtual std::optional<QString> save_file(const QString& title, const QString& proposed_name,
                                           const QList<FileFilter>& filters,
                                           const QString& default_suffix) = 0;
  // The file to open, or nothing when cancelled.
  virtual std::optional<QString> open_file(const QString& title,
                                           const QList<FileFilter>& filters) = 0;
  // Several files to open, in the order chosen, or nothing when cancelled. By default one
  // file through open_file.
  virtual std::optional<QStringList> open_files(const QString& title,
                                                const QList<FileFilter>& filters) {
    auto one = open_file(title, filters);
    if (!one) return std::nullopt;
    return QStringList{*one};
  }
  // Which columns of a sales export are the item, the units and the amount, asked when its
  // header is not recognised; nothing when the owner cancels (and by default).
  virtual std::optional<ColumnChoice> choose_columns(const QString& file_name,
                                                     const QStringList& columns) {
    (void)file_name;
    (void)columns;
    return std::nullopt;
  }
};

// Where file dialogs open: the user's documents folder, or the home folder when there is
// none (never the program's working folder).
QString start_folder();

// The real dialogs of the desktop, modal over `parent`.
class QtDialogService : public DialogService {
 public:
  explicit QtDialogService(QWidget* parent = nullptr) : parent_(parent) {}
  void set_parent(QWidget* parent) { parent_ = parent; }

  void message(MessageKind kind, const QString& title, const QString& text) override;
  bool confirm(const QString& title, const QString& text, const QString& accept_label) override;
  bool choose(const QString& title, const QString& text, const QString& accept_label,
              const QString& other_label) override;
  SaveChoice ask_save_changes(const QString& title, const QString& text) override;
  std::optional<QString> save_file(const QString& title, const QString& proposed_name,
                                   const QList<FileFilter>& filters,
                                   const QString& default_suffix) override;
  std::optional<QString> open_file(const QString& title, const QList<FileFilter>& filters) override;
  std::optional<QStringList> open_files(const QString& title,
                                        const QList<FileFilter>& filters) override;
  std::optional<ColumnChoice> choose_columns(const QString& file_name,
                                             const QStringList& columns) override;

 private:
  QWidget* parent_;
};

}  // namespace fondalia::gui
