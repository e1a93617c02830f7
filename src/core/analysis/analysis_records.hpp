// The records that the financial analysis returns. Field names and their order are the
// keys of the JSON that leaves the process (command line, reports).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/io/json.hpp"
#include "core/io/result.hpp"
#include "core/model/config.hpp"

namespace fondalia {

struct EstructuraCostes {
  double ingresos = 0, costes_fijos = 0, costes_variables = 0, costes_totales = 0;
  double beneficio_bruto = 0, beneficio_neto = 0;
  double pct_costes_fijos = 0, pct_costes_variables = 0, pct_costes_totales = 0;
  double pct_materia_prima = 0, pct_personal = 0;
  // Everything but raw material and staff (rent, supplies, insurance, depreciation, other
  // costs); shown beside the overhead reference, never part of the JSON reports.
  double pct_gastos_generales = 0;
  bool ref_mp_ok = true, ref_personal_ok = true;
  double margen_neto_pct = 0;
  std::vector<std::string> alertas;
};

struct PuntoMuerto {
  double punto_muerto_unidades = 0, punto_muerto_euros = 0, precio_medio = 0;
  double coste_variable_medio = 0, margen_contribucion = 0;
  long long platos_actuales = 0;
  double margen_seguridad_pct = 0;
  bool superado = false;
  long long platos_para_rentabilidad = 0;
};

struct PlatoClasificado {
  std::string plato;
  double precio = 0, coste_mp = 0, margen_bruto = 0;
  long long unidades = 0;
  double indice_popularidad = 0, indice_margen = 0;
  Categoria categoria = Categoria::perro;
  double ingresos_totales = 0, beneficio_total = 0;
  const MenuCategory& categoria_info() const { return menu_category(categoria); }
};

struct ResumenCategoria {
  long long count = 0;
  double ingresos = 0, beneficio = 0;
  std::vector<std::string> platos;
};

struct MenuEngineering {
  std::vector<PlatoClasificado> clasificacion;
  std::array<ResumenCategoria, 4> resumen;  // indexed by Categoria, in MENU_CATEGORIES order
  double margen_medio = 0, ip_umbral = 0;
  long long total_vendidos = 0;
  std::vector<std::string> recomendaciones;
  const ResumenCategoria& de(Categoria c) const { return resumen[static_cast<std::size_t>(c)]; }
};

struct AnalisisStock {
  double stock_medio = 0, consumo_periodo = 0, rotacion = 0, dias_stock = 0;
  std::string eficiencia;
};

struct ModeloWilson {
  double cantidad_optima = 0, numero_pedidos_año = 0, dias_entre_pedidos = 0;
  double coste_total_gestion = 0;
};

struct CortoPlazo {
  double ingreso_diario = 0, coste_diario = 0, beneficio_diario = 0, ingreso_por_servicio = 0;
  double ticket_medio = 0, clientes_por_servicio = 0, ocupacion_media = 0, cash_flow_mensual = 0;
  bool liquidez_ok = false;
  AnalisisStock stock;
  std::vector<std::string> alertas;
};

// One of the three standard improvements of the medium term. A simulation reports either
// a change of revenue or a saving, never both.
struct Simulacion {
  std::string nombre;
  enum class Tipo { impacto_ingresos, ahorro } tipo = Tipo::impacto_ingresos;
  double valor = 0;  // the impact on revenue or the saving, by `tipo`
  double nuevo_margen = 0;
};

struct MedioPlazo {
  Result<MenuEngineering> menu_engineering;
  Result<PuntoMuerto> punto_muerto;
  EstructuraCostes estructura_costes;
  double ingresos_proyectados_trim = 0, beneficio_proyectado_trim = 0;
  std::vector<Simulacion> simulaciones;
  std::vector<std::string> recomendaciones;
};

struct ProyeccionAnual {
  int año = 0;
  double ingresos = 0, costes = 0, beneficio = 0, margen = 0;
};

struct SaludFinanciera {
  std::string estado, color, mensaje;
};

struct LargoPlazo {
  double ingresos_anuales = 0, costes_anuales = 0, beneficio_anual = 0;
  double rentabilidad_economica = 0, cash_flow_anual = 0, roi = 0, payback_meses = 0;
  std::vector<ProyeccionAnual> proyeccion_3_años;
  SaludFinanciera salud_financiera;
  std::vector<std::string> plan_accion;
};

struct InformeCompleto {
  std::string restaurante, tipo, fecha;
  CortoPlazo corto_plazo;
  Result<MenuEngineering> menu_engineering;
  Result<PuntoMuerto> punto_muerto;
  EstructuraCostes estructura_costes;
  MedioPlazo medio_plazo;
  LargoPlazo largo_plazo;
};

Json to_json(const ErrorRecord& r);
Json to_json(const EstructuraCostes& r);
Json to_json(const PuntoMuerto& r);
Json to_json(const PlatoClasificado& r);
Json to_json(const MenuEngineering& r);
Json to_json(const AnalisisStock& r);
Json to_json(const ModeloWilson& r);
Json to_json(const CortoPlazo& r);
Json to_json(const Simulacion& r);
Json to_json(const MedioPlazo& r);
Json to_json(const ProyeccionAnual& r);
Json to_json(const SaludFinanciera& r);
Json to_json(const LargoPlazo& r);
Json to_json(const InformeCompleto& r);
// The report's members in order, each built on demand (see write_json_object); `r` must
// outlive the list.
JsonMembers informe_members(const InformeCompleto& r);
Json to_json(const MenuCategory& c);

template <class T>
Json to_json(const Result<T>& r) {
  if (const auto* e = std::get_if<ErrorRecord>(&r)) return to_json(*e);
  return to_json(std::get<T>(r));
}

}  // namespace fondalia
