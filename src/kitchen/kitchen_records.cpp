/*
 * Turns the kitchen's records into JSON objects with Spanish keys, one overload per record. Fields
 * are copied one by one, and recipe lines and affected dishes are nested as arrays. Optional
 * prices and units that are absent go out as null with their key in place, while an import result
 * drops two keys that have nothing to tell. Ingredient and dish ids stay inside; a waiting line
 * does carry its id, since answering it needs one.
 */
#include "kitchen/kitchen_records.hpp"

#include "kitchen/kitchen_store.hpp"

namespace fondalia::kitchen {

namespace {

// An empty optional becomes null and not 0, so a reader can tell "no price known" from a price of
// zero.
Json optional_real(const std::optional<double>& v) {
  return v ? Json(*v) : Json(nullptr);
}

}  // namespace

Json to_json(const PuntoPrecio& p) {
  Json j = Json::object();
  j["fecha"] = p.fecha;
  j["proveedor"] = p.proveedor;
  j["nif"] = p.nif;
  j["precio"] = p.precio;
  j["linea"] = p.linea;
  j["documento"] = p.documento;
  return j;
}

Json to_json(const Ingrediente& i) {
  Json j = Json::object();
  j["nombre"] = i.nombre;
  j["unidad"] = std::string(unidad_nombre(i.unidad));
  j["merma_pct"] = i.merma;
  j["ultimo_precio"] = optional_real(i.ultimo_precio);
  j["precio_anterior"] = optional_real(i.precio_anterior);
  j["cambio_pct"] = optional_real(i.cambio_pct);
  j["fecha"] = i.fecha_ultimo_precio;
  j["proveedor"] = i.proveedor_ultimo_precio;
  j["nombres"] = i.nombres;
  return j;
}

Json to_json(const Receta& r) {
  Json j = Json::object();
  j["plato"] = r.plato;
  j["precio_venta"] = r.precio_venta;
  j["coste_racion"] = r.coste_racion;
  j["food_cost_pct"] = r.food_cost_pct;
  j["completa"] = r.completa;
  Json lines = Json::array();
  for (const LineaReceta& l : r.lineas) {
    Json x = Json::object();
    x["ingrediente"] = l.ingrediente;
    x["cantidad_bruta"] = l.cantidad_bruta;
    x["unidad"] = std::string(unidad_nombre(l.unidad));
    x["cantidad_neta"] = l.cantidad_neta;
    x["precio"] = optional_real(l.precio);
    x["coste"] = optional_real(l.coste);
    lines.push_back(std::move(x));
  }
  j["ingredientes"] = std::move(lines);
  return j;
}

Json to_json(const LineaPendiente& l) {
  Json j = Json::object();
  j["id"] = l.id;
  j["documento"] = l.documento;
  j["proveedor"] = l.proveedor;
  j["nif"] = l.nif;
  j["fecha"] = l.fecha;
  j["codigo"] = l.codigo;
  j["texto"] = l.texto;
  j["linea"] = l.linea;
  j["importe"] = l.importe;
  j["precio"] = optional_real(l.precio);
  // Null means the line named no unit; a price that comes with it is then per invoiced unit, in
  // the ingredient's own unit.
  j["unidad"] = l.unidad ? Json(std::string(unidad_nombre(*l.unidad))) : Json(nullptr);
  j["sugerido"] = l.sugerido;
  j["motivo"] = l.motivo;
  return j;
}

Json to_json(const AlertaPrecio& a) {
  Json j = Json::object();
  j["ingrediente"] = a.ingrediente;
  j["cambio_pct"] = a.cambio_pct;
  j["precio_anterior"] = a.precio_anterior;
  j["precio_nuevo"] = a.precio_nuevo;
  j["proveedor"] = a.proveedor;
  j["fecha"] = a.fecha;
  Json dishes = Json::array();
  for (const PlatoAfectado& p : a.platos) {
    Json x = Json::object();
    x["plato"] = p.plato;
    x["coste_pct_antes"] = p.coste_pct_antes;
    x["coste_pct_despues"] = p.coste_pct_despues;
    x["pvp_para_mantener"] = p.pvp_para_mantener;
    dishes.push_back(std::move(x));
  }
  j["platos"] = std::move(dishes);
  j["texto"] = a.texto;
  return j;
}

Json to_json(const ResultadoImportacion& r) {
  Json j = Json::object();
  j["documento"] = r.documento;
  j["tipo"] = r.tipo;
  j["ya_importado"] = r.ya_importado;
  j["precios"] = r.precios;
  j["pendientes"] = r.pendientes;
  j["omitidas"] = r.omitidas;
  // Left out at zero, so the key appears just when the import settled lines that were waiting from
  // before.
  if (r.resueltas > 0) j["pendientes_resueltas"] = r.resueltas;
  // An invoice import sets no dish, so its result has no `plato` key.
  if (!r.plato.empty()) j["plato"] = r.plato;
  return j;
}

}  // namespace fondalia::kitchen
