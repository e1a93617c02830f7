// The two writers behind ReportExporter.
#pragma once

#include <QByteArray>
#include <QImage>

#include <string>

#include "core/analysis/analysis_engine.hpp"
#include "core/io/failure.hpp"
#include "core/model/kitchen_facts.hpp"
#include "core/model/restaurant_data.hpp"

namespace fondalia::report {

// The kitchen as the reports show it: none when the owner keeps no kitchen (no record, or one
// without ingredients and recipes), and then the reports are exactly as without one.
inline const CocinaDelMes* kitchen_shown(const CocinaDelMes* cocina) {
  return cocina != nullptr && !cocina->vacia() ? cocina : nullptr;
}

// Lays the report out and renders it: the bytes of a complete PDF file. A null `logo`: the
// title page goes without it. `cocina` null or empty: no ingredient-cost section.
Outcome<QByteArray> render_pdf(const DatosRestaurante& datos, const AnalisisFinanciero& analisis,
                               const std::string& fecha, const QImage& logo,
                               const CocinaDelMes* cocina = nullptr);

// Writes the workbook to `path` (a file the caller then moves into place). `cocina` null or
// empty: no ingredient-cost sheet.
Status write_workbook(const DatosRestaurante& datos, const AnalisisFinanciero& analisis,
                      const std::string& fecha, const std::string& path,
                      const CocinaDelMes* cocina = nullptr);

}  // namespace fondalia::report
