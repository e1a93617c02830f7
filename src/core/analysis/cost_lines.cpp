/*
 * Builds the two lists of cost lines, fixed and variable, by filtering the session fields by block
 * and joining each with its printed labels by field name. Each list is built on first use and then
 * shared by all callers.
 */
#include "core/analysis/cost_lines.hpp"

#include <array>
#include <variant>
#include <vector>

namespace fondalia {

namespace {

// Printed and review labels where they differ from the month form's; the review names only the
// lines that have a review label.
struct Labels {
  std::string_view name, report_label, review_label;
};

constexpr std::array<Labels, 11> kLabels = {{
    {"alquiler", "Alquiler", "Alquiler:"},
    {"salarios_fijos", "Salarios fijos", "Salarios fijos:"},
    {"seguridad_social", "Seguridad Social", "Seg. Social:"},
    {"seguros", "Seguros", "Seguros:"},
    {"suministros_fijos", "Suministros fijos", ""},
    {"amortizaciones", "Amortizaciones", ""},
    {"otros_fijos", "Otros fijos", ""},
    {"coste_mp_total", "Materia prima", "Materia prima:"},
    {"salarios_variables", "Salarios variables", "Salarios variables:"},
    {"suministros_variables", "Suministros variables", "Suministros var.:"},
    {"otros_variables", "Otros variables", ""},
}};

// A field without a row in kLabels still gets a line: it keeps the form's label and an empty
// review label.
std::vector<CostLine> lines_of(std::string_view block) {
  std::vector<CostLine> out;
  for (const SessionField& f : session_fields()) {
    // Keeping just the real fields is what lets CostLine::value take a double member without
    // checking; std::get would throw on another kind.
    if (f.block != block || !f.is_real()) continue;
    // The line keeps the address of the field, so `f` must be a reference into a list that
    // outlives these lines.
    CostLine line{&f, f.label, {}};
    for (const Labels& l : kLabels) {
      if (l.name == f.name) {
        line.report_label = l.report_label;
        line.review_label = l.review_label;
      }
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace

double CostLine::value(const DatosRestaurante& d) const {
  return d.*std::get<double DatosRestaurante::*>(field->member);
}

std::span<const CostLine> fixed_cost_lines() {
  static const std::vector<CostLine> lines = lines_of("costes_fijos");
  return lines;
}

std::span<const CostLine> variable_cost_lines() {
  static const std::vector<CostLine> lines = lines_of("costes_variables");
  return lines;
}

}  // namespace fondalia
