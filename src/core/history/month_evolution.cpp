/*
 * Builds two comparisons from stored months: a series of monthly figures with their changes, and
 * the list of dishes that differ between two menus. The figures come from running the financial
 * analysis on each record, so nothing is calculated here except differences, percentages and the
 * break-even in covers. The series is built in one pass in which each month looks back at entries
 * already produced, so the input must be in month order. Dishes are matched by exact name.
 */
#include "core/history/month_evolution.hpp"

#include <map>

#include "core/analysis/analysis_engine.hpp"
#include "core/history/month_calendar.hpp"

namespace fondalia {

namespace {

// Revenue change in percent; none when there was no revenue to compare with.
std::optional<double> cambio_pct(double antes, double despues) {
  // From 100 to 125 gives 25. A zero base would divide by zero, so the result is left absent.
  if (antes == 0) return std::nullopt;
  return (despues - antes) / antes * 100;
}

}  // namespace

std::vector<EvolucionMes> evolucion_mensual(const std::vector<MesArchivado>& meses) {
  std::vector<EvolucionMes> out;
  out.reserve(meses.size());
  // Holds only the months already handled, so a year-earlier month is found only if it comes
  // before the current one in the input.
  std::map<std::string, std::size_t> posicion;  // month text → its place in `out`
  for (const MesArchivado& m : meses) {
    const AnalisisFinanciero analisis(m.datos);
    const EstructuraCostes c = analisis.analisis_costes();
    const CortoPlazo s = analisis.analisis_corto_plazo();
    EvolucionMes e;
    e.mes = m.mes;
    e.ingresos = c.ingresos;
    e.costes_totales = c.costes_totales;
    e.beneficio_neto = c.beneficio_neto;
    e.margen_neto_pct = c.margen_neto_pct;
    e.pct_materia_prima = c.pct_materia_prima;
    e.pct_personal = c.pct_personal;
    // An error result leaves the break-even fields absent instead of 0, which would read as a real
    // break-even.
    if (const Result<PuntoMuerto> pm = analisis.punto_muerto(); !is_error(pm)) {
      e.punto_muerto_euros = std::get<PuntoMuerto>(pm).punto_muerto_euros;
      e.punto_muerto_unidades = std::get<PuntoMuerto>(pm).punto_muerto_unidades;
    }
    e.ticket_medio = s.ticket_medio;
    // A break-even of 12000 euros with an average ticket of 15 is 800 covers. The ticket test
    // avoids dividing by zero.
    if (e.punto_muerto_euros && e.ticket_medio > 0)
      e.punto_muerto_clientes = *e.punto_muerto_euros / e.ticket_medio;
    e.cash_flow_mensual = s.cash_flow_mensual;
    e.clientes = m.datos.clientes_mes;
    if (!out.empty()) {
      // The previous entry in the list, not the previous calendar month: if February is missing,
      // March is compared with January. The profit change is a plain difference, so it exists even
      // when the earlier profit was 0.
      const EvolucionMes& prev = out.back();
      e.cambio_ingresos_pct = cambio_pct(prev.ingresos, e.ingresos);
      e.cambio_beneficio = e.beneficio_neto - prev.beneficio_neto;
    }
    if (const auto it = posicion.find(mes_menos(e.mes, 12)); it != posicion.end()) {
      const EvolucionMes& año_antes = out[it->second];
      e.interanual_ingresos_pct = cambio_pct(año_antes.ingresos, e.ingresos);
      e.interanual_beneficio = e.beneficio_neto - año_antes.beneficio_neto;
    }
    // out.size() is the place the entry is about to take. This must come before the push, which
    // moves `e` and its month text away.
    posicion[e.mes] = out.size();
    out.push_back(std::move(e));
  }
  return out;
}

namespace {

// The menu-engineering group of every classified dish, by name, without the emoji.
std::map<std::string, std::string> grupos(const DatosRestaurante& d) {
  // Stays empty when the analysis returns an error, so every dish then has an empty group.
  std::map<std::string, std::string> out;
  const Result<MenuEngineering> me = AnalisisFinanciero(d).menu_engineering();
  if (const auto* m = std::get_if<MenuEngineering>(&me)) {
    for (const PlatoClasificado& p : m->clasificacion) {
      const std::string_view label = p.categoria_info().label;
      const std::size_t space = label.find(' ');
      // The text up to the first space is cut off; a label without a space is kept whole. emplace
      // keeps the first of two dishes with the same name, the same choice find_dish makes.
      out.emplace(p.plato,
                  std::string(space == std::string_view::npos ? label : label.substr(space + 1)));
    }
  }
  return out;
}

// The pointer refers to an element of `platos` and is valid only while that vector lives
// unchanged.
const Plato* find_dish(const std::vector<Plato>& platos, const std::string& nombre) {
  for (const Plato& p : platos) {
    if (p.nombre == nombre) return &p;
  }
  return nullptr;
}

}  // namespace

// With A and B before and B and C after, the result is B if it changed, then C as new, then A as
// withdrawn. The first pass walks the later menu and the second adds what only the earlier one
// had.
std::vector<MovimientoPlato> movimientos_platos(const DatosRestaurante& antes,
                                                const DatosRestaurante& despues) {
  const std::map<std::string, std::string> g_antes = grupos(antes), g_despues = grupos(despues);
  const auto grupo = [](const std::map<std::string, std::string>& g, const std::string& n) {
    const auto it = g.find(n);
    return it == g.end() ? std::string() : it->second;
  };
  std::vector<MovimientoPlato> out;
  for (const Plato& p : despues.platos) {
    MovimientoPlato m;
    m.plato = p.nombre;
    m.precio_despues = p.precio_venta;
    m.coste_despues = p.coste_mp;
    m.unidades_despues = p.unidades_vendidas;
    m.grupo_despues = grupo(g_despues, p.nombre);
    if (const Plato* a = find_dish(antes.platos, p.nombre)) {
      m.precio_antes = a->precio_venta;
      m.coste_antes = a->coste_mp;
      m.unidades_antes = a->unidades_vendidas;
      m.grupo_antes = grupo(g_antes, p.nombre);
      // Exact comparison, so the smallest difference in price or cost lists the dish. A dish with
      // identical figures is still listed when its group differs.
      if (m.precio_antes == m.precio_despues && m.coste_antes == m.coste_despues &&
          m.unidades_antes == m.unidades_despues && !m.cambia_grupo())
        continue;
    } else {
      // The "antes" fields keep their zeros and empty group. Dishes found in both menus keep the
      // default type, `cambiado`.
      m.tipo = MovimientoPlato::Tipo::nuevo;
    }
    out.push_back(std::move(m));
  }
  for (const Plato& p : antes.platos) {
    if (find_dish(despues.platos, p.nombre)) continue;
    MovimientoPlato m;
    m.tipo = MovimientoPlato::Tipo::retirado;
    m.plato = p.nombre;
    m.precio_antes = p.precio_venta;
    m.coste_antes = p.coste_mp;
    m.unidades_antes = p.unidades_vendidas;
    m.grupo_antes = grupo(g_antes, p.nombre);
    out.push_back(std::move(m));
  }
  return out;
}

Json to_json(const EvolucionMes& e) {
  // An absent figure is written as an empty Json value under its key, so the set of keys is the
  // same for each month and a missing figure is not mistaken for 0.
  const auto optional = [](const std::optional<double>& v) { return v ? Json(*v) : Json(); };
  Json j = Json::object();
  j["mes"] = e.mes;
  j["ingresos"] = e.ingresos;
  j["costes_totales"] = e.costes_totales;
  j["beneficio_neto"] = e.beneficio_neto;
  j["margen_neto_pct"] = e.margen_neto_pct;
  j["pct_materia_prima"] = e.pct_materia_prima;
  j["pct_personal"] = e.pct_personal;
  j["punto_muerto_euros"] = optional(e.punto_muerto_euros);
  j["ticket_medio"] = e.ticket_medio;
  j["cash_flow_mensual"] = e.cash_flow_mensual;
  j["cambio_ingresos_pct"] = optional(e.cambio_ingresos_pct);
  j["cambio_beneficio"] = optional(e.cambio_beneficio);
  // The break-even in covers, the number of covers and the year-on-year changes are also left out
  // of this output.
  return j;
}

}  // namespace fondalia
