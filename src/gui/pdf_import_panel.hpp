// The data screen's document mode: the chosen PDF files, the complementary data the
// documents do not carry, and the extraction that brings the month up to date.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>

#include "core/json.hpp"
#include "core/restaurant_data.hpp"
#include "gui/dialog_service.hpp"

class QLabel;

namespace fondalia::gui {

class StyledEntry;

class PdfImportPanel : public QWidget {
 public:
  // `extracted_data` receives what the run extracted, by kind of document; `on_done` runs
  // after a run (the window shows the review).
  PdfImportPanel(DatosRestaurante& datos, DialogService& dialogs, Json& extracted_data,
                 std::function<void()> on_done);

  // Asks for PDF files and adds them to the list.
  void add_pdf();
  void clear_pdfs();
  // Reads every listed file, writes the complementary data and the documents' content
  // into the record, and says what changed.
  void extract();

  const QStringList& files() const { return files_; }
  const std::map<QString, StyledEntry*>& extra_entries() const { return extra_entries_; }

 private:
  void collect_extra_data();

  DatosRestaurante& datos_;
  DialogService& dialogs_;
  Json& extracted_data_;
  std::function<void()> on_done_;
  QStringList files_;
  std::map<QString, StyledEntry*> extra_entries_;
  QWidget* list_ = nullptr;
  QLabel* progress_ = nullptr;
};

}  // namespace fondalia::gui
