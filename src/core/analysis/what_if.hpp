// The what-if simulation: the month recomputed with changed prices, raw-material costs,
// clients and staff costs. A plain formula on the record; it needs no trained model.
#pragma once

#include <string>

#include "core/io/json.hpp"
#include "core/model/restaurant_data.hpp"

namespace fondalia {

// Changes for a what-if simulation, in percent; zero means no change.
struct CambiosSimulacion {
  double precio_cambio_pct = 0;
  double costes_mp_cambio_pct = 0;
  double clientes_cambio_pct = 0;
  double personal_cambio_pct = 0;
};

// The month before and after the changes (euros; margins in percent), unrounded.
struct ResultadoSimulacion {
  double ingresos_antes = 0, ingresos_despues = 0;
  double costes_antes = 0, costes_despues = 0;
  double beneficio_antes = 0, beneficio_despues = 0;
  double margen_antes = 0, margen_despues = 0;
  double impacto = 0;
};

// How the volume sold answers a price change: a menu 10 % dearer sells 3 % less.
inline constexpr double ELASTICIDAD_PRECIO = -0.3;

ResultadoSimulacion simular_cambios(const DatosRestaurante& d, const CambiosSimulacion& c);

// The demand assumption above in one plain Spanish line, shown under a simulation's result:
// the analysis' own "raise prices" scenario keeps the clients, so its margin differs.
std::string supuesto_demanda();

Json to_json(const ResultadoSimulacion& r);

}  // namespace fondalia
