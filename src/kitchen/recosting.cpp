/*
 * Recosting runs in two steps: proponer_costes reads the recipes and returns one entry per dish of
 * the month, and aplicar_costes later copies the accepted costs into the month's data. The two
 * lists are paired by position, so the dishes must keep their order between the calls.
 */
#include "kitchen/recosting.hpp"

#include <map>

#include "kitchen/names.hpp"

namespace fondalia::kitchen {

namespace {

std::string dish_key(const std::string& nombre) {
  return clave_plato(nombre);
}

}  // namespace

Json to_json(const CambioCoste& c) {
  Json j = Json::object();
  j["plato"] = c.plato;
  j["coste_anterior"] = c.coste_anterior;
  j["coste_nuevo"] = c.coste_nuevo;
  j["estado"] = c.estado;
  return j;
}

PreciosVenta precios_del_mes(const DatosRestaurante& datos) {
  PreciosVenta out;
  // Dishes without a price get no entry, so a zero never reaches the store as a selling price.
  for (const Plato& p : datos.platos)
    if (p.precio_venta > 0) out[p.nombre] = p.precio_venta;
  return out;
}

Outcome<std::vector<CambioCoste>> proponer_costes(KitchenStore& store,
                                                  const DatosRestaurante& datos) {
  auto recipes = store.recetas(precios_del_mes(datos));
  if (!recipes.ok()) return recipes.failure();
  // The pointers refer to elements of recipes, which stays unchanged while the map is used. If two
  // recipes share a key, the first is kept.
  std::map<std::string, const Receta*> by_key;
  for (const Receta& r : *recipes)
    by_key.emplace(dish_key(r.plato), &r);
  std::vector<CambioCoste> out;
  for (const Plato& p : datos.platos) {
    CambioCoste c;
    c.plato = p.nombre;
    c.coste_anterior = p.coste_mp;
    c.coste_nuevo = p.coste_mp;
    const auto it = by_key.find(dish_key(p.nombre));
    if (it == by_key.end() || it->second->lineas.empty()) {
      c.estado = "sin receta";
    } else if (!it->second->completa) {
      c.estado = "receta incompleta";
    } else {
      c.estado = "recosteado";
      c.coste_nuevo = it->second->coste_racion;
    }
    out.push_back(std::move(c));
  }
  return out;
}

void aplicar_costes(DatosRestaurante& datos, const std::vector<CambioCoste>& cambios) {
  // The name check skips a dish renamed or moved since the proposal, and a shorter list leaves the
  // remaining dishes untouched.
  for (std::size_t i = 0; i < datos.platos.size() && i < cambios.size(); ++i) {
    if (cambios[i].estado == "recosteado" && datos.platos[i].nombre == cambios[i].plato)
      datos.platos[i].coste_mp = cambios[i].coste_nuevo;
  }
}

}  // namespace fondalia::kitchen
