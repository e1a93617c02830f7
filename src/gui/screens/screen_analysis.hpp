// Analysis screen: key figures, alerts, cost structure, break-even, menu engineering,
// recommendations, the report exports, storing the month in the history and the advanced
// panel.
#pragma once

#include "core/analysis/analysis_engine.hpp"
#include "core/model/restaurant_data.hpp"
#include "gui/screens/month_history_row.hpp"
#include "gui/screens/report_export.hpp"
#include "gui/shell/screen.hpp"

namespace fondalia::gui {

class AnalysisScreen : public Screen {
 public:
  AnalysisScreen(const DatosRestaurante& datos, const AnalisisFinanciero& analisis,
                 ReportExport exporter, MonthHistoryAccess history);

  void export_pdf() const { exporter_.to_pdf(); }
  void export_excel() const { exporter_.to_excel(); }
  // True while a report is being written in the background.
  bool exporting() const { return exporter_.busy(); }
  MonthHistoryRow* history_row() const { return history_row_; }

 private:
  ReportExport exporter_;
  MonthHistoryRow* history_row_ = nullptr;
};

}  // namespace fondalia::gui
