// The two report exports behind the analysis screen's export buttons: the file name
// proposed from the restaurant and today's date, the writing and the message that follows.
#pragma once

#include <QString>

#include "core/analysis_engine.hpp"
#include "core/clock.hpp"
#include "core/restaurant_data.hpp"
#include "gui/dialog_service.hpp"
#include "gui/screen.hpp"

namespace fondalia::gui {

class ReportExport {
 public:
  // `analisis` may be null: the export then only says the analysis has to run first.
  ReportExport(const DatosRestaurante& datos, const AnalisisFinanciero* analisis,
               DialogService& dialogs, Clock clock, QString base_dir);

  void to_pdf() const;
  void to_excel() const;

 private:
  void run(bool pdf) const;

  const DatosRestaurante& datos_;
  const AnalisisFinanciero* analisis_;
  DialogService& dialogs_;
  Clock clock_;
  QString base_dir_;
};

}  // namespace fondalia::gui
