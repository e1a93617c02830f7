// Test months shared by the core and engine tests.
#pragma once

#include "core/model/restaurant_data.hpp"

namespace fondalia::test {

// Sets every fixed and variable cost item to a figure with awkward decimals, so that sums and
// shares are checked to the cent rather than on round numbers.
inline void costes_con_decimales(DatosRestaurante& d) {
  d.alquiler = 1834.17;
  d.seguros = 97.3;
  d.salarios_fijos = 5210.45;
  d.seguridad_social = 1703.21;
  d.suministros_fijos = 381.9;
  d.amortizaciones = 455.55;
  d.otros_fijos = 149.1;
  d.coste_mp_total = 5431.77;
  d.salarios_variables = 701.3;
  d.suministros_variables = 402.7;
  d.otros_variables = 251.1;
}

}  // namespace fondalia::test
