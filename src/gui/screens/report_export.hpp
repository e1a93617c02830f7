// The two report exports behind the analysis screen's export buttons: the file name
// proposed from the restaurant and today's date, the writing and the message that follows.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include "core/analysis/analysis_engine.hpp"
#include "core/io/clock.hpp"
#include "core/model/kitchen_facts.hpp"
#include "core/model/restaurant_data.hpp"
#include "gui/shell/dialog_service.hpp"
#include "gui/shell/screen.hpp"

namespace fondalia::gui {

class ReportJob;

class ReportExport {
 public:
  // `analisis` may be null: the export then only says the analysis has to run first.
  // `cocina` (the month's kitchen, borrowed; may be null) adds the ingredient costs.
  ReportExport(const DatosRestaurante& datos, const AnalisisFinanciero* analisis,
               DialogService& dialogs, Clock clock, const CocinaDelMes* cocina = nullptr);

  void to_pdf() const;
  void to_excel() const;

  // With an owner (the screen of the export buttons) the report is written on a worker
  // thread, over a copy of the month, while a busy indicator shows; the window stays
  // responsive, and a result that arrives after the owner is gone is dropped. Without one
  // (tests, scripted use) the export runs to its end before the call returns.
  void set_owner(QWidget* owner);
  // True while a report is being written in the background.
  bool busy() const;

 private:
  void run(bool pdf) const;

  const DatosRestaurante& datos_;
  const AnalisisFinanciero* analisis_;
  DialogService& dialogs_;
  Clock clock_;
  const CocinaDelMes* cocina_;
  QPointer<QWidget> owner_;
  // The background job that writes the reports, a child of the owner.
  QPointer<ReportJob> job_;
};

}  // namespace fondalia::gui
