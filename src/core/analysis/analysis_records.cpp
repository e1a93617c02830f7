/*
 * Turns the analysis records into JSON objects, one to_json overload per record, each assigning
 * its keys by hand in the order the report shows them. Larger records call the overloads of the
 * records they hold, so a dish or a stock block looks the same wherever it appears. Members of
 * type Result go through the template in the header, which writes either the value or the error
 * object under the same key. The complete report is described by informe_members, and its to_json
 * just builds an object from that list. A field added to a struct stays out of the JSON until a
 * line is added here.
 */
#include "core/analysis/analysis_records.hpp"

namespace fondalia {

Json to_json(const ErrorRecord& r) {
  Json j = Json::object();
  j["error"] = r.error;
  // The extra pairs sit beside "error" at the same level, not in a nested object, in the order
  // r.extra holds them.
  for (const auto& [key, value] : r.extra)
    j[key] = value;
  return j;
}

// The category's own key is not written here; the callers that need it write it themselves, as
// "categoria" for a dish or as the name of a member in the menu summary.
Json to_json(const MenuCategory& c) {
  Json j = Json::object();
  j["label"] = std::string(c.label);
  j["desc"] = std::string(c.desc);
  j["color"] = std::string(c.color);
  j["action"] = std::string(c.action);
  return j;
}

Json to_json(const EstructuraCostes& r) {
  Json j = Json::object();
  j["ingresos"] = r.ingresos;
  j["costes_fijos"] = r.costes_fijos;
  j["costes_variables"] = r.costes_variables;
  j["costes_totales"] = r.costes_totales;
  j["beneficio_bruto"] = r.beneficio_bruto;
  j["beneficio_neto"] = r.beneficio_neto;
  j["pct_costes_fijos"] = r.pct_costes_fijos;
  j["pct_costes_variables"] = r.pct_costes_variables;
  j["pct_costes_totales"] = r.pct_costes_totales;
  j["pct_materia_prima"] = r.pct_materia_prima;
  j["pct_personal"] = r.pct_personal;
  j["ref_mp_ok"] = r.ref_mp_ok;
  j["ref_personal_ok"] = r.ref_personal_ok;
  j["margen_neto_pct"] = r.margen_neto_pct;
  j["alertas"] = Json(r.alertas);
  return j;
}

Json to_json(const PuntoMuerto& r) {
  Json j = Json::object();
  j["punto_muerto_unidades"] = r.punto_muerto_unidades;
  j["punto_muerto_euros"] = r.punto_muerto_euros;
  j["precio_medio"] = r.precio_medio;
  j["coste_variable_medio"] = r.coste_variable_medio;
  j["margen_contribucion"] = r.margen_contribucion;
  j["platos_actuales"] = r.platos_actuales;
  j["margen_seguridad_pct"] = r.margen_seguridad_pct;
  j["superado"] = r.superado;
  j["platos_para_rentabilidad"] = r.platos_para_rentabilidad;
  return j;
}

Json to_json(const PlatoClasificado& r) {
  Json j = Json::object();
  j["plato"] = r.plato;
  j["precio"] = r.precio;
  j["coste_mp"] = r.coste_mp;
  j["margen_bruto"] = r.margen_bruto;
  j["unidades"] = r.unidades;
  j["indice_popularidad"] = r.indice_popularidad;
  j["indice_margen"] = r.indice_margen;
  // The record stores only the enum value. Key and descriptive block both come from
  // categoria_info(), so they cannot disagree.
  j["categoria"] = std::string(r.categoria_info().key);
  j["categoria_info"] = to_json(r.categoria_info());
  j["ingresos_totales"] = r.ingresos_totales;
  j["beneficio_total"] = r.beneficio_total;
  return j;
}

// Writes the dishes as an array and the four category totals as an object named by category key,
// so a reader finds a category by name and not by position.
Json to_json(const MenuEngineering& r) {
  Json j = Json::object();
  Json clasificacion = Json::array();
  for (const auto& e : r.clasificacion)
    clasificacion.push_back(to_json(e));
  j["clasificacion"] = std::move(clasificacion);
  Json resumen = Json::object();
  // One index serves both tables, so MENU_CATEGORIES must follow the enum's order and have no more
  // entries than r.resumen, which holds 4. A category without dishes is still written, with its
  // zero count, so its key does not vanish from the report.
  for (std::size_t i = 0; i < MENU_CATEGORIES.size(); ++i) {
    const ResumenCategoria& s = r.resumen[i];
    Json c = Json::object();
    c["count"] = s.count;
    c["ingresos"] = s.ingresos;
    c["beneficio"] = s.beneficio;
    c["platos"] = Json(s.platos);
    resumen[std::string(MENU_CATEGORIES[i].key)] = std::move(c);
  }
  j["resumen"] = std::move(resumen);
  j["margen_medio"] = r.margen_medio;
  j["ip_umbral"] = r.ip_umbral;
  j["total_vendidos"] = r.total_vendidos;
  j["recomendaciones"] = Json(r.recomendaciones);
  return j;
}

Json to_json(const AnalisisStock& r) {
  Json j = Json::object();
  j["stock_medio"] = r.stock_medio;
  j["consumo_periodo"] = r.consumo_periodo;
  j["rotacion"] = r.rotacion;
  j["dias_stock"] = r.dias_stock;
  j["eficiencia"] = r.eficiencia;
  return j;
}

Json to_json(const ModeloWilson& r) {
  Json j = Json::object();
  j["cantidad_optima"] = r.cantidad_optima;
  // The ñ belongs to the key, as in "año" and "proyeccion_3_años" below: whoever reads the JSON
  // must ask for it with the same spelling.
  j["numero_pedidos_año"] = r.numero_pedidos_año;
  j["dias_entre_pedidos"] = r.dias_entre_pedidos;
  j["coste_total_gestion"] = r.coste_total_gestion;
  return j;
}

Json to_json(const CortoPlazo& r) {
  Json j = Json::object();
  j["ingreso_diario"] = r.ingreso_diario;
  j["coste_diario"] = r.coste_diario;
  j["beneficio_diario"] = r.beneficio_diario;
  j["ingreso_por_servicio"] = r.ingreso_por_servicio;
  j["ticket_medio"] = r.ticket_medio;
  j["clientes_por_servicio"] = r.clientes_por_servicio;
  j["ocupacion_media"] = r.ocupacion_media;
  j["cash_flow_mensual"] = r.cash_flow_mensual;
  j["liquidez_ok"] = r.liquidez_ok;
  // A nested object, not flattened: the stock figures are reached as stock.rotacion and so on.
  j["stock"] = to_json(r.stock);
  j["alertas"] = Json(r.alertas);
  return j;
}

Json to_json(const Simulacion& r) {
  Json j = Json::object();
  j["nombre"] = r.nombre;
  // The key itself depends on the kind of simulation. A saving of 300 gives "ahorro": 300 and no
  // "impacto_ingresos"; a revenue change gives the reverse. Readers must test which one is
  // present.
  j[r.tipo == Simulacion::Tipo::ahorro ? "ahorro" : "impacto_ingresos"] = r.valor;
  j["nuevo_margen"] = r.nuevo_margen;
  return j;
}

Json to_json(const MedioPlazo& r) {
  Json j = Json::object();
  // This member and the next may hold an error in place of a result. The key is written all the
  // same, and its value is then an object with "error" instead of the usual figures.
  j["menu_engineering"] = to_json(r.menu_engineering);
  j["punto_muerto"] = to_json(r.punto_muerto);
  j["estructura_costes"] = to_json(r.estructura_costes);
  j["ingresos_proyectados_trim"] = r.ingresos_proyectados_trim;
  j["beneficio_proyectado_trim"] = r.beneficio_proyectado_trim;
  Json sims = Json::array();
  for (const auto& s : r.simulaciones)
    sims.push_back(to_json(s));
  j["simulaciones"] = std::move(sims);
  j["recomendaciones"] = Json(r.recomendaciones);
  return j;
}

Json to_json(const ProyeccionAnual& r) {
  Json j = Json::object();
  j["año"] = r.año;
  j["ingresos"] = r.ingresos;
  j["costes"] = r.costes;
  j["beneficio"] = r.beneficio;
  j["margen"] = r.margen;
  return j;
}

Json to_json(const SaludFinanciera& r) {
  Json j = Json::object();
  j["estado"] = r.estado;
  j["color"] = r.color;
  j["mensaje"] = r.mensaje;
  return j;
}

Json to_json(const LargoPlazo& r) {
  Json j = Json::object();
  j["ingresos_anuales"] = r.ingresos_anuales;
  j["costes_anuales"] = r.costes_anuales;
  j["beneficio_anual"] = r.beneficio_anual;
  j["rentabilidad_economica"] = r.rentabilidad_economica;
  j["cash_flow_anual"] = r.cash_flow_anual;
  j["roi"] = r.roi;
  j["payback_meses"] = r.payback_meses;
  Json proy = Json::array();
  // Writes as many years as the vector holds; the 3 in the key is not enforced here.
  for (const auto& p : r.proyeccion_3_años)
    proy.push_back(to_json(p));
  j["proyeccion_3_años"] = std::move(proy);
  j["salud_financiera"] = to_json(r.salud_financiera);
  j["plan_accion"] = Json(r.plan_accion);
  return j;
}

// Each entry pairs a key with a function that reads `r` by reference, so nothing is converted
// until that function is called. Menu engineering, break-even and cost structure appear twice in
// the report: here from the report's own fields, and again inside "medio_plazo" from that record's
// copies.
JsonMembers informe_members(const InformeCompleto& r) {
  return {
      {"restaurante", [&r] { return Json(r.restaurante); }},
      {"tipo", [&r] { return Json(r.tipo); }},
      {"fecha", [&r] { return Json(r.fecha); }},
      {"corto_plazo", [&r] { return to_json(r.corto_plazo); }},
      {"menu_engineering", [&r] { return to_json(r.menu_engineering); }},
      {"punto_muerto", [&r] { return to_json(r.punto_muerto); }},
      {"estructura_costes", [&r] { return to_json(r.estructura_costes); }},
      {"medio_plazo", [&r] { return to_json(r.medio_plazo); }},
      {"largo_plazo", [&r] { return to_json(r.largo_plazo); }},
  };
}

// Goes through the same list as any caller that takes the members one by one, so both ways give
// the same keys in the same order.
Json to_json(const InformeCompleto& r) {
  return json_object(informe_members(r));
}

}  // namespace fondalia
