// The month's cost lines as the review screen and the reports list them: the session's fixed and
// variable cost fields, each with the label a printed table gives it and the shorter one the
// review screen uses. Adding a cost field to the session list and a row here shows it everywhere.
#pragma once

#include <span>
#include <string_view>

#include "core/model/restaurant_data.hpp"
#include "core/session/session_fields.hpp"

namespace fondalia {

struct CostLine {
  const SessionField* field;
  std::string_view report_label;  // "Seguridad Social"
  std::string_view review_label;  // "Seg. Social:"; empty when the review leaves the line out

  double value(const DatosRestaurante& d) const;
};

// In the session file's order.
std::span<const CostLine> fixed_cost_lines();
std::span<const CostLine> variable_cost_lines();

}  // namespace fondalia
