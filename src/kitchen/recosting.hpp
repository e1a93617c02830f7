// The month follows the kitchen: each dish of the month whose recipe can be costed gets
// that cost per portion as its raw-material cost. The window shows the changes before
// applying them; the command-line tool writes them into a new session file.
#pragma once

#include <string>
#include <vector>

#include "core/io/json.hpp"
#include "core/model/restaurant_data.hpp"
#include "kitchen/kitchen_store.hpp"

namespace fondalia::kitchen {

struct CambioCoste {
  std::string plato;
  double coste_anterior = 0.0;
  double coste_nuevo = 0.0;  // the old cost when the dish cannot be recosted
  // "recosteado", "sin receta" or "receta incompleta" (an ingredient has no price in
  // the unit the recipe weighs it in: the old cost stays).
  std::string estado;
};
Json to_json(const CambioCoste& c);

// The month's selling prices by dish name, for food cost % against what the menu charges.
PreciosVenta precios_del_mes(const DatosRestaurante& datos);

// What recosting would change, dish by dish in menu order; changes nothing.
Outcome<std::vector<CambioCoste>> proponer_costes(KitchenStore& store,
                                                  const DatosRestaurante& datos);

// Writes the new costs of the recosted dishes into `datos`.
void aplicar_costes(DatosRestaurante& datos, const std::vector<CambioCoste>& cambios);

}  // namespace fondalia::kitchen
