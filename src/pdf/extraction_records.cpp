/*
 * Turns extraction records into the JSON that leaves the process, copying figures as stored
 * without recomputing or checking them. An outcome goes in at the last overload, which writes
 * either a failure record or the result; the result's overload then calls the one for each part
 * present, and those share two helpers for named amounts and dish lists. Basic keys are written
 * even when zero or empty, while optional ones appear only when set. The functions keep no state,
 * so they can be called in any order.
 */
#include "pdf/extraction_records.hpp"

namespace fondalia {

namespace {

// Names become keys, so two entries with the same name end up under one key instead of as two
// amounts.
Json named_amounts(const ImportesNombrados& v) {
  Json j = Json::object();
  for (const auto& [name, amount] : v)
    j[name] = amount;
  return j;
}

// Starting from an array makes an empty list come out as [] and not as a missing value.
Json dishes(const std::vector<PlatoExtraido>& v) {
  Json a = Json::array();
  for (const auto& p : v)
    a.push_back(to_json(p));
  return a;
}

}  // namespace

std::string_view document_kind_name(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::menu:
      return "menu";
    case DocumentKind::factura:
      return "factura";
    case DocumentKind::tpv:
      return "tpv";
    case DocumentKind::escandallo:
      return "escandallo";
    // Leaves the switch for the final return, which also answers for a value outside the enum.
    case DocumentKind::generico:
      break;
  }
  return "generico";
}

Json to_json(const PlatoExtraido& p) {
  Json j = Json::object();
  j["nombre"] = p.nombre;
  j["precio"] = p.precio;
  j["coste_mp"] = p.coste_mp;
  j["unidades"] = p.unidades;
  j["categoria"] = p.categoria;
  return j;
}

Json to_json(const Factura& f) {
  Json j = Json::object();
  j["proveedor"] = f.proveedor;
  j["nif"] = f.nif;
  j["fecha"] = f.fecha;
  j["base_imponible"] = f.base_imponible;
  j["iva"] = f.iva;
  j["total"] = f.total;
  Json items = Json::array();
  for (const auto& it : f.items) {
    Json i = Json::object();
    i["item"] = it.item;
    i["importe"] = it.importe;
    // Presence is tested, not the value: a cantidad of 0 or a unidad of "" is still written once
    // set.
    if (it.codigo) i["codigo"] = *it.codigo;
    if (it.cantidad) i["cantidad"] = *it.cantidad;
    if (it.unidad) i["unidad"] = *it.unidad;
    if (it.precio_unitario) i["precio_unitario"] = *it.precio_unitario;
    if (it.descuento) i["descuento"] = *it.descuento;
    if (it.tipo_iva) i["tipo_iva"] = *it.tipo_iva;
    items.push_back(std::move(i));
  }
  j["items"] = std::move(items);
  if (f.numero) j["numero"] = *f.numero;
  if (f.nif_cliente) j["nif_cliente"] = *f.nif_cliente;
  // A list that is set but empty still gives the key, with [].
  if (f.iva_por_tipo) {
    Json rates = Json::array();
    for (const IvaPorTipo& t : *f.iva_por_tipo) {
      Json r = Json::object();
      r["tipo"] = t.tipo;
      r["base"] = t.base;
      r["cuota"] = t.cuota;
      rates.push_back(std::move(r));
    }
    j["iva_por_tipo"] = std::move(rates);
  }
  // The test asks whether the flag is set, so a stated false is written as false.
  if (f.rectificativa) j["rectificativa"] = *f.rectificativa;
  if (!f.dudoso.empty()) j["dudoso"] = f.dudoso;
  return j;
}

Json to_json(const ResumenTpv& t) {
  Json j = Json::object();
  j["total_ventas"] = t.total_ventas;
  j["num_operaciones"] = t.num_operaciones;
  j["ticket_medio"] = t.ticket_medio;
  j["formas_pago"] = named_amounts(t.formas_pago);
  j["platos_vendidos"] = dishes(t.platos_vendidos);
  j["servicios"] = named_amounts(t.servicios);
  // A plain string, not an optional: here emptiness itself means there is no doubt to report.
  if (!t.dudoso.empty()) j["dudoso"] = t.dudoso;
  return j;
}

Json to_json(const Escandallo& e) {
  Json j = Json::object();
  j["plato"] = e.plato;
  j["raciones"] = e.raciones;
  j["coste_total"] = e.coste_total;
  j["coste_racion"] = e.coste_racion;
  Json ing = Json::array();
  for (const auto& i : e.ingredientes) {
    Json x = Json::object();
    x["ingrediente"] = i.ingrediente;
    x["coste"] = i.coste;
    ing.push_back(std::move(x));
  }
  j["ingredientes"] = std::move(ing);
  if (e.coste_total_impreso) j["coste_total_impreso"] = *e.coste_total_impreso;
  if (!e.dudoso.empty()) j["dudoso"] = e.dudoso;
  return j;
}

Json to_json(const ResumenPrecios& r) {
  Json j = Json::object();
  Json precios = Json::array();
  for (double p : r.precios_encontrados)
    precios.push_back(p);
  j["precios_encontrados"] = std::move(precios);
  j["total_precios"] = r.total_precios;
  return j;
}

Json to_json(const ExtractionResult& r) {
  Json j = Json::object();
  j["tipo_documento"] = std::string(document_kind_name(r.tipo_documento));
  j["texto_completo"] = r.texto_completo;
  j["tablas_encontradas"] = r.tablas_encontradas;
  j["available"] = r.available;
  // Menus without dishes still give "platos": [] as long as the vector is set; only an unset one
  // drops the key.
  if (r.platos) j["platos"] = dishes(*r.platos);
  if (r.factura) j["factura"] = to_json(*r.factura);
  if (r.tpv) j["tpv"] = to_json(*r.tpv);
  if (r.escandallo) j["escandallo"] = to_json(*r.escandallo);
  if (r.datos_generales) j["datos_generales"] = to_json(*r.datos_generales);
  return j;
}

Json to_json(const ExtractionOutcome& o) {
  if (o) return to_json(*o);
  Json j = Json::object();
  j["error"] = o.detail();
  // A failure of another kind gives true here, so readers must look for "error" to tell it from a
  // result.
  j["available"] = o.kind() != FailureKind::unavailable;
  return j;
}

}  // namespace fondalia
