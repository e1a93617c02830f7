// The two writers behind ReportExporter.
#pragma once

#include <QByteArray>
#include <QImage>

#include <string>

#include "core/analysis_engine.hpp"
#include "core/failure.hpp"
#include "core/restaurant_data.hpp"

namespace fondalia::report {

// Lays the report out and renders it: the bytes of a complete PDF file. A null `logo`: the
// title page goes without it.
Outcome<QByteArray> render_pdf(const DatosRestaurante& datos, const AnalisisFinanciero& analisis,
                               const std::string& fecha, const QImage& logo);

// Writes the workbook to `path` (a file the caller then moves into place).
Status write_workbook(const DatosRestaurante& datos, const AnalisisFinanciero& analisis,
                      const std::string& fecha, const std::string& path);

}  // namespace fondalia::report
