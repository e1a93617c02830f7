// The two writers behind ReportExporter. Each returns an empty text on success and the
// Spanish detail of the failure otherwise.
#pragma once

#include <QByteArray>
#include <QImage>

#include <string>

#include "core/analysis_engine.hpp"
#include "core/restaurant_data.hpp"

namespace fondalia::report {

// Lays the report out and renders it into `bytes` (a complete PDF file). A null `logo`:
// the title page goes without it.
std::string render_pdf(const DatosRestaurante& datos, const AnalisisFinanciero& analisis,
                       const std::string& fecha, const QImage& logo, QByteArray& bytes);

// Writes the workbook to `path` (a file the caller then moves into place).
std::string write_workbook(const DatosRestaurante& datos, const AnalisisFinanciero& analisis,
                           const std::string& fecha, const std::string& path);

}  // namespace fondalia::report
