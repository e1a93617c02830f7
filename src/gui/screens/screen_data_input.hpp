// Data screen: the two mode buttons over either the manual form or the document import.
#pragma once

#include <QString>

#include "core/register/daily_register.hpp"
#include "core/session/month_session.hpp"
#include "gui/shell/dialog_service.hpp"
#include "gui/shell/screen.hpp"

class QVBoxLayout;

namespace fondalia::gui {

class ManualForm;
class PdfImportPanel;

class DataInputScreen : public Screen {
 public:
  // `mode` is "pdf" for the document import; anything else gives the manual form.
  DataInputScreen(const QString& mode, MonthSession& month, DialogService& dialogs,
                  const Navigation& nav, const DailyRegister* registro = nullptr,
                  const TodayFn& today = {});

  QString mode() const { return mode_; }
  // The form or the import panel, whichever the mode shows (the other is null).
  ManualForm* manual_form() const { return manual_; }
  PdfImportPanel* pdf_import() const { return pdf_; }

 private:
  QString mode_;
  ManualForm* manual_ = nullptr;
  PdfImportPanel* pdf_ = nullptr;
};

// Names `content` as the screen's data area and gives it the area's column.
QVBoxLayout* make_data_content(QWidget* content);

}  // namespace fondalia::gui
