// Dishes whose figures are missing: a dish without a raw-material cost looks all margin, one
// without units sold drags the menu analysis as an unsold dish. After an import that read a
// menu but no till report or costing sheet for some dishes, the owner is told before the
// analysis treats those zeros as facts.
#pragma once

#include <string>
#include <vector>

#include "core/model/restaurant_data.hpp"

namespace fondalia {

struct PlatosIncompletos {
  std::vector<std::string> sin_coste;     // names of dishes with no raw-material cost
  std::vector<std::string> sin_unidades;  // names of dishes with no units sold
  bool vacio() const { return sin_coste.empty() && sin_unidades.empty(); }
};

PlatosIncompletos platos_incompletos(const DatosRestaurante& datos);

}  // namespace fondalia
