/*
 * Gathers what the kitchen store knows into plain records for one month: ingredient prices,
 * alerts, recipe costs and the month's price rises. leer_cocina_del_mes() opens the store and
 * hands it to cocina_del_mes(), which reads all it needs first and returns the first failure it
 * meets. The month must be settled before the rises are sought, and that takes a pass over each
 * ingredient's price history. Rises are built as alerts, so they share the alerts' wording and
 * conversion.
 */
#include "kitchen/kitchen_facts.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <system_error>

#include "kitchen/costing.hpp"
#include "kitchen/recosting.hpp"

namespace fondalia::kitchen {

namespace {

PlatoEncarecido encarecido(const PlatoAfectado& p) {
  return {p.plato, p.coste_pct_antes, p.coste_pct_despues, p.pvp_para_mantener};
}

// Copies the alert's text as it stands, so a caller that builds an alert itself must word it
// first.
MovimientoPrecio movimiento(const AlertaPrecio& a, Unidad unidad) {
  MovimientoPrecio m;
  m.ingrediente = a.ingrediente;
  m.unidad = std::string(unidad_nombre(unidad));
  m.precio_anterior = a.precio_anterior;
  m.precio_nuevo = a.precio_nuevo;
  m.cambio_pct = a.cambio_pct;
  m.proveedor = a.proveedor;
  m.fecha = a.fecha;
  for (const PlatoAfectado& p : a.platos)
    m.platos.push_back(encarecido(p));
  m.texto = a.texto;
  return m;
}

// Copies figures already worked out on the recipe and calculates nothing. A line that could not be
// costed keeps its price and cost empty.
CosteReceta coste_receta(const Receta& r) {
  CosteReceta c;
  c.plato = r.plato;
  c.precio_venta = r.precio_venta;
  c.coste_racion = r.coste_racion;
  c.food_cost_pct = r.food_cost_pct;
  c.completa = r.completa;
  for (const LineaReceta& l : r.lineas)
    c.lineas.push_back({l.ingrediente, l.cantidad_bruta, std::string(unidad_nombre(l.unidad)),
                        l.cantidad_neta, l.precio, l.coste});
  return c;
}

// Accepts the form "2026-03". An empty string or "2026-3" fails on length, and cocina_del_mes()
// then chooses the month itself.
bool es_mes(const std::string& mes) {
  return mes.size() == 7 && mes[4] == '-' && std::all_of(mes.begin(), mes.end(), [](char ch) {
           return ch == '-' || (ch >= '0' && ch <= '9');
         });
}

// The dishes one ingredient's move from `antes` to `despues` hits, every other line at its
// current price; the alert's own rule.
std::vector<PlatoAfectado> platos_afectados(const std::vector<Receta>& recetas,
                                            long long ingrediente_id, double antes,
                                            double despues) {
  std::vector<PlatoAfectado> out;
  for (const Receta& r : recetas) {
    // Without a sale price there is no percentage to work out.
    if (r.precio_venta <= 0) continue;
    // The ingredient's present cost is taken out of the portion, then put back at each of the two
    // prices. For example, a portion costs 6.00 € and sells at 20 €, with 0.2 kg of the ingredient
    // now at 15 €: the rest is 3.00 €. A move from 10 € to 15 € gives 5.00 € and 6.00 €, so 25 %
    // and 30 %.
    double resto = r.coste_racion;
    double cantidad = 0.0;
    bool usa = false;
    for (const LineaReceta& l : r.lineas) {
      // An ingredient may stand on several lines, which are added up. A line without a cost was
      // never part of coste_racion, so subtracting it would falsify the rest.
      if (l.ingrediente_id != ingrediente_id || !l.coste) continue;
      usa = true;
      resto -= *l.coste;
      cantidad += l.cantidad_bruta;
    }
    if (!usa) continue;
    const double coste_antes = resto + cantidad * antes;
    const double coste_despues = resto + cantidad * despues;
    // The old cost is a divisor below; written this way, the test also drops a cost that is not a
    // number.
    if (!(coste_antes > 0)) continue;
    PlatoAfectado p;
    p.plato = r.plato;
    p.coste_pct_antes = coste_antes / r.precio_venta * 100.0;
    p.coste_pct_despues = coste_despues / r.precio_venta * 100.0;
    // Raises the price in step with the cost, which keeps the cost percentage: 20 € × 6 / 5 is 24
    // €, and 6 of 24 is again 25 %.
    p.pvp_para_mantener = r.precio_venta * coste_despues / coste_antes;
    out.push_back(std::move(p));
  }
  // Largest rise in percentage points first, not the highest final percentage.
  std::sort(out.begin(), out.end(), [](const PlatoAfectado& x, const PlatoAfectado& y) {
    return x.coste_pct_despues - x.coste_pct_antes > y.coste_pct_despues - y.coste_pct_antes;
  });
  return out;
}

}  // namespace

Outcome<CocinaDelMes> cocina_del_mes(KitchenStore& store, const DatosRestaurante& datos,
                                     const std::string& mes) {
  const PreciosVenta precios = precios_del_mes(datos);
  auto ingredientes = store.ingredientes();
  if (!ingredientes) return ingredientes.failure();
  auto recetas = store.recetas(precios);
  if (!recetas) return recetas.failure();
  auto alertas = store.alertas(precios);
  if (!alertas) return alertas.failure();

  CocinaDelMes out;
  std::map<std::string, Unidad> unidades;
  auto todas = store.historiales();
  if (!todas) return todas.failure();
  // Stands in for the history of an ingredient that has none, so `historias` gets one entry per
  // ingredient and shares its index with `ingredientes`. The pointers lead into this vector and
  // `todas`, so both must outlive the last loop.
  const std::vector<PuntoPrecio> ninguno;
  std::vector<const std::vector<PuntoPrecio>*> historias;
  // Without a month asked for, the month of the newest invoice: a costing sheet without a
  // date of its own is dated the day it came in, which says nothing of the month's prices.
  std::string mes_facturas, mes_cualquiera;
  for (const Ingrediente& i : *ingredientes) {
    unidades[i.nombre] = i.unidad;
    out.ingredientes.push_back({i.nombre, std::string(unidad_nombre(i.unidad)), i.ultimo_precio,
                                i.cambio_pct, i.proveedor_ultimo_precio, i.fecha_ultimo_precio});
    const auto found = todas->find(i.id);
    const std::vector<PuntoPrecio>* puntos = found != todas->end() ? &found->second : &ninguno;
    for (const PuntoPrecio& p : *puntos) {
      // Too short to hold a year and month.
      if (p.fecha.size() < 7) continue;
      const std::string m = p.fecha.substr(0, 7);
      // Comparing as text gives the later month because the year comes first: "2025-12" sorts
      // before "2026-01".
      mes_cualquiera = std::max(mes_cualquiera, m);
      if (!p.proveedor.empty() || !p.nif.empty()) mes_facturas = std::max(mes_facturas, m);
    }
    historias.push_back(puntos);
  }
  // A well-formed month is used even if no price falls in it. With no month asked for and no dated
  // price, it stays empty and the search for rises is skipped.
  out.mes = es_mes(mes) ? mes : !mes_facturas.empty() ? mes_facturas : mes_cualquiera;
  for (const AlertaPrecio& a : *alertas)
    out.alertas.push_back(
        movimiento(a, unidades.count(a.ingrediente) ? unidades[a.ingrediente] : Unidad::kg));
  for (const Receta& r : *recetas)
    out.recetas.push_back(coste_receta(r));

  // The month's rises: the newest price dated within the month against the one before it.
  for (std::size_t k = 0; k < ingredientes->size() && !out.mes.empty(); ++k) {
    const Ingrediente& i = (*ingredientes)[k];
    const std::vector<PuntoPrecio>* puntos = historias[k];
    // Searching from the back finds the month's last entry, and std::next on a reverse iterator is
    // the entry before it in the history. This relies on the history running from oldest to
    // newest.
    const auto ultimo_del_mes =
        std::find_if(puntos->rbegin(), puntos->rend(),
                     [&](const PuntoPrecio& p) { return p.fecha.compare(0, 7, out.mes) == 0; });
    // An ingredient's first known price has nothing to be compared with, so it is no rise.
    if (ultimo_del_mes == puntos->rend() || std::next(ultimo_del_mes) == puntos->rend()) continue;
    const PuntoPrecio& nuevo = *ultimo_del_mes;
    const PuntoPrecio& anterior = *std::next(ultimo_del_mes);
    // Keeps the division below from a zero price and lets only rises through.
    if (!(anterior.precio > 0) || !(nuevo.precio > anterior.precio)) continue;
    AlertaPrecio a;
    a.ingrediente = i.nombre;
    a.precio_anterior = anterior.precio;
    a.precio_nuevo = nuevo.precio;
    a.cambio_pct = (nuevo.precio / anterior.precio - 1.0) * 100.0;
    // A change under half of one per cent would print as 0 %.
    if (a.cambio_pct < 0.5) continue;
    a.proveedor = nuevo.proveedor;
    a.fecha = nuevo.fecha;
    a.platos = platos_afectados(*recetas, i.id, anterior.precio, nuevo.precio);
    // Must come after the fields above, which the sentence is made from, and before movimiento(),
    // which copies it.
    a.texto = texto_alerta(a);
    out.subidas_mes.push_back(movimiento(a, i.unidad));
  }
  // Steepest rise first; equal rises stay in the order of the ingredients.
  std::stable_sort(out.subidas_mes.begin(), out.subidas_mes.end(),
                   [](const MovimientoPrecio& x, const MovimientoPrecio& y) {
                     return x.cambio_pct > y.cambio_pct;
                   });
  return out;
}

Outcome<CocinaLeida> leer_cocina_del_mes(const std::string& path, const DatosRestaurante& datos,
                                         const std::string& mes, const Clock& clock) {
  CocinaLeida out;
  std::error_code ec;
  // An empty path or a file that is not there yields an empty result, not a failure, and no store
  // is opened. With `ec` given, exists() reports an error as false instead of throwing.
  if (path.empty() || !std::filesystem::exists(path, ec)) return out;
  auto store = KitchenStore::open(path, clock);
  if (!store) return store.failure();
  // The store's notice reaches the caller only if the reading below succeeds; a failure is
  // returned in place of the whole result.
  out.aviso = (*store)->aviso();
  auto cocina = cocina_del_mes(**store, datos, mes);
  if (!cocina) return cocina.failure();
  out.cocina = std::move(*cocina);
  return out;
}

}  // namespace fondalia::kitchen
