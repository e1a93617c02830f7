// A month of a made-up restaurant with as many dishes as a benchmark asks for; prices, costs
// and units vary from dish to dish so that every menu-engineering group is filled.
#pragma once

#include <string>

#include "core/model/restaurant_data.hpp"

namespace fondalia::bench {

inline DatosRestaurante month_with(int dishes) {
  DatosRestaurante d;
  d.nombre_restaurante = "Banco de pruebas";
  d.clientes_mes = 2000;
  d.asientos = 60;
  d.alquiler = 2500;
  d.salarios_fijos = 8000;
  d.coste_mp_total = 9000;
  d.stock_inicial = 3000;
  d.stock_final = 2800;
  d.compras_periodo = 9000;
  for (int i = 0; i < dishes; ++i) {
    d.platos.emplace_back("Plato " + std::to_string(i), 8.0 + i % 17, 2.0 + i % 7,
                          20 + (i * 37) % 300, i % 4 == 0 ? "entrante" : "principal");
  }
  return d;
}

}  // namespace fondalia::bench
