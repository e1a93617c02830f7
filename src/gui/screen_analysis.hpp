// Analysis screen: key figures, alerts, cost structure, break-even, menu engineering,
// recommendations, the advanced panel and the report exports.
#pragma once

#include "core/analysis_engine.hpp"
#include "core/restaurant_data.hpp"
#include "gui/report_export.hpp"
#include "gui/screen.hpp"

namespace fondalia::gui {

class AnalysisScreen : public Screen {
 public:
  AnalysisScreen(const DatosRestaurante& datos, const AnalisisFinanciero& analisis,
                 ReportExport exporter);

  void export_pdf() const { exporter_.to_pdf(); }
  void export_excel() const { exporter_.to_excel(); }

 private:
  ReportExport exporter_;
};

}  // namespace fondalia::gui
