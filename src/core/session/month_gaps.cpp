/*
 * Collects the names of dishes whose cost or units are not above zero; one dish can be in both
 * lists.
 */
#include "core/session/month_gaps.hpp"

namespace fondalia {

PlatosIncompletos platos_incompletos(const DatosRestaurante& datos) {
  PlatosIncompletos r;
  for (const Plato& p : datos.platos) {
    // The negated test also catches a NaN cost.
    if (!(p.coste_mp > 0)) r.sin_coste.push_back(p.nombre);
    if (p.unidades_vendidas <= 0) r.sin_unidades.push_back(p.nombre);
  }
  return r;
}

}  // namespace fondalia
