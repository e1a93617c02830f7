// The data screen's document mode: the chosen documents (PDF, sales exports as CSV or XLSX,
// electronic invoices as XML), the complementary data the
// documents do not carry, and the extraction that brings the month up to date. Documents
// are read on a worker thread, one after the other, with the file being read shown and a
// "Cancelar" button; the month changes only once the whole batch is read. Leaving the screen
// cancels the reading and nothing of it reaches the month.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/io/json.hpp"
#include "core/model/restaurant_data.hpp"
#include "core/session/month_session.hpp"
#include "data_files/column_mapping.hpp"
#include "gui/shell/dialog_service.hpp"
#include "gui/widgets/background_job.hpp"
#include "pdf/pdf_extractor.hpp"

class QLabel;
class QPushButton;

namespace fondalia::gui {

class StyledEntry;
// What one reading of the listed files gives: one outcome per file read, in order.
struct ReadingBatch {
  std::vector<ExtractionOutcome> outcomes;
  bool cancelled = false;
};

class PdfImportPanel : public QWidget {
 public:
  // The documents are merged into `month`, which keeps what the run extracted; `on_done`
  // runs after a run that changed the month, with the number of dishes a menu brought (the
  // window shows the review).
  PdfImportPanel(MonthSession& month, DialogService& dialogs,
                 std::function<void(long long menu_dishes)> on_done);

  // Asks for documents (PDF, sales exports, electronic invoices) and adds them to the list.
  // A sales export whose columns are not recognised asks the owner which they are (once
  // per kind of header: the choice is remembered).
  void add_pdf();
  void clear_pdfs();
  // Takes one file off the list.
  void remove_pdf(int index);
  // Checks the complementary data, then starts reading every listed file. When the batch is
  // read, writes the complementary data and the documents' content into the record (a menu
  // replaces the dish list only after the owner confirms it) and says what changed.
  void extract();
  // Stops the reading under way; nothing of the batch reaches the month.
  void cancel();
  bool reading() const { return reading_->running(); }

  const QStringList& files() const { return files_; }
  const std::map<QString, StyledEntry*>& extra_entries() const { return extra_entries_; }

  // Where the owner's column choices are kept (by default in the user's folder).
  void use_column_choices(const std::string& path);

 private:
  // Marks the complementary fields whose text is not a number; true when all of them read.
  bool check_extra_data();
  void write_extra_data();
  void show_progress(int index);
  void finish_reading(ReadingBatch batch);
  void set_busy(bool busy);
  void rebuild_file_list();
  void ask_columns_of(const QString& path);

  MonthSession& month_;
  DatosRestaurante& datos_;
  DialogService& dialogs_;
  std::function<void(long long)> on_done_;
  QStringList files_;
  std::map<QString, StyledEntry*> extra_entries_;
  QWidget* list_ = nullptr;
  QLabel* progress_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  std::vector<QPushButton*> busy_buttons_;  // disabled while a batch is read
  data_files::ColumnMappingStore column_choices_;
  QStringList batch_files_;  // the files of the reading under way
  BackgroundJob<ReadingBatch>* reading_;
};

}  // namespace fondalia::gui
