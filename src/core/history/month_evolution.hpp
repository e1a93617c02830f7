// How the business moves from one stored month to the next: each month's main figures, read
// from the same analysis operations as the month's own report, and the change against the
// month stored before it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/history/month_archive.hpp"
#include "core/io/json.hpp"

namespace fondalia {

struct EvolucionMes {
  std::string mes;
  // From the cost structure of the month.
  double ingresos = 0, costes_totales = 0, beneficio_neto = 0, margen_neto_pct = 0;
  double pct_materia_prima = 0, pct_personal = 0;
  // From the break-even; absent when the month has no break-even (no sales, no margin).
  std::optional<double> punto_muerto_euros;
  std::optional<double> punto_muerto_unidades;
  // The break-even in covers: its euros over the average ticket (absent without a ticket).
  std::optional<double> punto_muerto_clientes;
  // From the short term.
  double ticket_medio = 0, cash_flow_mensual = 0;
  long long clientes = 0;  // covers of the month
  // Against the previous stored month: absent for the first month, and the percentage also
  // when the previous revenue was 0.
  std::optional<double> cambio_ingresos_pct, cambio_beneficio;
  // The same against the same month a year before, when that month is stored.
  std::optional<double> interanual_ingresos_pct, interanual_beneficio;
};

// One entry per stored month, in the order given (month order).
std::vector<EvolucionMes> evolucion_mensual(const std::vector<MesArchivado>& meses);

// How one dish moved between two months. A dish is the same dish when its name is the same.
struct MovimientoPlato {
  enum class Tipo { nuevo, retirado, cambiado };
  Tipo tipo = Tipo::cambiado;
  std::string plato;
  // Figures of the earlier and the later month (0 for the month without the dish).
  double precio_antes = 0, precio_despues = 0, coste_antes = 0, coste_despues = 0;
  long long unidades_antes = 0, unidades_despues = 0;
  // Menu-engineering groups ("Puzzle", "Estrella"…); empty when the month has none.
  std::string grupo_antes, grupo_despues;
  bool cambia_grupo() const { return grupo_antes != grupo_despues; }
  bool cambia_precio() const { return precio_antes != precio_despues; }
  bool cambia_coste() const { return coste_antes != coste_despues; }
  bool cambia_unidades() const { return unidades_antes != unidades_despues; }
};

// The dishes of `despues` in menu order (new or changed; unchanged dishes are left out),
// then the dishes that are no longer on the menu, in the earlier menu's order.
std::vector<MovimientoPlato> movimientos_platos(const DatosRestaurante& antes,
                                                const DatosRestaurante& despues);

// The keys of the command-line output, in order (the break-even in units stays inside).
Json to_json(const EvolucionMes& e);

}  // namespace fondalia
