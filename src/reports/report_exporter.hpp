// ReportExporter: writes the month's diagnosis as a PDF report and as an Excel workbook.
// It borrows the caller's data record and analysis (never copies them) and recomputes every
// analysis it needs on each export.
//
// The PDF needs a running QGuiApplication (fonts and painting); without one export_pdf
// returns false. Both exports write to a temporary file beside the target and rename it
// into place only once complete, so a failed export never leaves a half-written file
// where the user asked for the report.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/analysis/analysis_engine.hpp"
#include "core/io/clock.hpp"
#include "core/io/failure.hpp"
#include "core/model/kitchen_facts.hpp"
#include "core/model/restaurant_data.hpp"

namespace fondalia {

// Names of the writer components, for the "Verifica que {componente} está instalado."
// message of the export actions.
inline constexpr std::string_view PDF_WRITER_COMPONENT = "Qt 6 (QPdfWriter)";
inline constexpr std::string_view EXCEL_WRITER_COMPONENT = "libxlsxwriter";

// The credits text of the title page and the closing line.
std::string report_credits();

// What a written PDF report left out: one Spanish line about a logo that could not be used;
// empty when nothing was.
struct PdfExport {
  std::string logo_warning;
};

class ReportExporter {
 public:
  ReportExporter(const DatosRestaurante& datos_restaurante, const AnalisisFinanciero& analisis);

  // Writes the PDF report to `filepath`, replacing an existing file. `logo_path` empty or
  // naming a file that cannot be used: the title page goes without logo (and, when the
  // file exists, the result's warning says why).
  Outcome<PdfExport> export_pdf(const std::string& filepath, const std::string& logo_path = {});

  // Writes the workbook to `filepath`, replacing an existing file.
  Status export_excel(const std::string& filepath);

  // The clock that dates the reports (the machine's clock by default).
  void set_clock(Clock clock) { clock_ = std::move(clock); }

  // What the kitchen tells of the month, borrowed like the data record: with ingredients or
  // recipes in it the report gains the section "Costes de ingredientes" and the workbook its
  // sheet. Null (the default) or empty: the reports as without a kitchen.
  void set_cocina(const CocinaDelMes* cocina) { cocina_ = cocina; }

 private:
  std::string fecha_hoy() const;  // dd/mm/aaaa, local date

  const DatosRestaurante& datos_;
  const AnalisisFinanciero& analisis_;
  const CocinaDelMes* cocina_ = nullptr;
  Clock clock_;
};

}  // namespace fondalia
