/*
 * Turns one month's figures into a diagnosis: cost structure, break-even point, menu
 * classification, stock turnover, order quantity, and short-, medium- and long-term views. The
 * smaller analyses feed the larger ones: the short-term view includes the stock analysis, the
 * medium-term view includes menu, break-even and costs, and the complete report gathers them with
 * the three views. Where a divisor can be zero, the code returns an ErrorRecord, zero or infinity,
 * or divides by one, depending on the figure.
 */
#include "core/analysis/analysis_engine.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/io/clock.hpp"
#include "core/text/format.hpp"

namespace fondalia {

namespace {

// Stands for "never" in days of stock and months of payback, so code that prints or serialises
// those fields must expect an infinite value.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Gives the first three names in the order received, with no sign that more exist; the callers
// print the full count beside them.
std::string join_first_three(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size() && i < 3; ++i) {
    if (i > 0) out += ", ";
    out += names[i];
  }
  return out;
}

// ceil(x) - tp, never below zero; saturates instead of overflowing for absurd figures.
long long platos_que_faltan(double pmu, long long tp) {
  // For pmu 120.2 and tp 100 this is 121 - 100 = 21. The negated test below also turns NaN into 0,
  // and 9.2e18 lies just under the largest long long, so an enormous or infinite gap returns that
  // maximum instead of reaching the cast.
  const double falta = std::ceil(pmu) - static_cast<double>(tp);
  if (!(falta > 0)) return 0;
  if (falta >= 9.2e18) return std::numeric_limits<long long>::max();
  return static_cast<long long>(std::ceil(pmu)) - tp;
}

// The price a popular dish with a low margin is advised to move to. Normally the price at
// which raw material is the sector's reference share; when that would not raise the price
// (cheap raw material), the smaller of the price that brings the dish's margin up to the
// menu's average and a modest 10 % rise. Never less than ten cents above the price: advice
// to "rise" to the price already charged reads as a fault.
double precio_sugerido_vaca(const PlatoClasificado& e, double margen_medio) {
  // Suppose the reference share were 0.30. A dish at 10.00 with raw material of 4.00 would move to
  // 13.33. With raw material of 2.00 the first result is 6.67, below the price, so the fallback
  // applies: a margin of 8.00 against an average of 8.50 gives 10.50, which is less than 11.00 and
  // is chosen.
  double sugerido = e.coste_mp / REF_MATERIA_PRIMA;
  if (!(sugerido > e.precio))
    sugerido = std::min(e.precio + margen_medio - e.margen_bruto, e.precio * 1.10);
  return std::max(sugerido, e.precio + 0.10);
}

}  // namespace

EstructuraCostes AnalisisFinanciero::analisis_costes() const {
  const DatosRestaurante& d = datos_;
  EstructuraCostes r;
  const double ing = d.ingresos_totales();
  const double cf = d.costes_fijos_total();
  const double cv = d.costes_variables_total();
  const double ct = d.costes_totales();
  const double personal = d.coste_personal();
  // Without revenue the shares are all set to 0, so no alert is raised and both reference flags
  // come out true; a loss still shows in beneficio_neto.
  const bool hay_ingresos = ing > 0;

  r.ingresos = ing;
  r.costes_fijos = cf;
  r.costes_variables = cv;
  r.costes_totales = ct;
  r.beneficio_bruto = ing - cv;
  r.beneficio_neto = ing - ct;
  r.pct_costes_fijos = hay_ingresos ? cf / ing * 100 : 0.0;
  r.pct_costes_variables = hay_ingresos ? cv / ing * 100 : 0.0;
  r.pct_costes_totales = hay_ingresos ? ct / ing * 100 : 0.0;
  r.pct_materia_prima = hay_ingresos ? d.coste_mp_total / ing * 100 : 0.0;
  r.pct_personal = hay_ingresos ? personal / ing * 100 : 0.0;
  // General expenses are what remains of the total after raw material and staff, so these three
  // shares add up to pct_costes_totales.
  r.pct_gastos_generales = hay_ingresos ? (ct - d.coste_mp_total - personal) / ing * 100 : 0.0;

  // The alerts tolerate 15 % above the reference; the "within reference" flags only 10 %.
  // Both bounds are evaluated in this order on purpose: 0.38 * 100 * 1.15 is
  // 43.699999999999996, so a share of exactly 43.7 is alerted.
  const double ref_mp = REF_MATERIA_PRIMA * 100;
  const double ref_per = REF_PERSONAL * 100;
  if (r.pct_materia_prima > ref_mp * 1.15) {
    r.alertas.push_back("⚠️ Materia prima (" + fmt_ratio(r.pct_materia_prima, 1) +
                        "%) por encima del " + fmt_fixed(ref_mp, 0) + "%.");
  }
  if (r.pct_personal > ref_per * 1.15) {
    r.alertas.push_back("⚠️ Personal (" + fmt_ratio(r.pct_personal, 1) +
                        "%) elevado (ref: " + fmt_fixed(ref_per, 0) + "%).");
  }
  // This test stands outside the chain below, so 97 % produces two messages: this one and the
  // "casi igualan" one.
  if (r.pct_costes_totales > 85) {
    r.alertas.push_back("🚨 Costes >85% de ingresos. Margen muy ajustado.");
  }
  // Over 100 % the month already loses money: saying costs "almost" match revenue would hide it.
  if (r.pct_costes_totales > 100) {
    r.alertas.push_back("🚨 CRÍTICO: los costes superan los ingresos.");
  } else if (r.pct_costes_totales > 95) {
    r.alertas.push_back("🚨 CRÍTICO: costes casi igualan ingresos.");
  }
  // A share between the two bounds clears the flag without an alert: with a reference of 30, a
  // share of 34 is over 33 but under 34.5.
  r.ref_mp_ok = r.pct_materia_prima <= ref_mp * 1.1;
  r.ref_personal_ok = r.pct_personal <= ref_per * 1.1;
  r.margen_neto_pct = hay_ingresos ? (ing - ct) / ing * 100 : 0.0;
  return r;
}

// Treats the month's sales as one average dish and divides fixed costs by what that dish
// contributes. With 200 dishes, revenue of 3000, variable costs of 1000 and fixed costs of 1500,
// the price is 15, the variable cost 5 and the contribution 10, so break-even is 150 dishes or
// 2250 euros, with a safety margin of 25 %.
Result<PuntoMuerto> AnalisisFinanciero::punto_muerto() const {
  const DatosRestaurante& d = datos_;
  const double cf = d.costes_fijos_total();
  const double ing = d.ingresos_totales();
  const double cv = d.costes_variables_total();
  const long long tp = d.unidades_totales();
  if (tp == 0) return ErrorRecord{"No hay datos de ventas", {}};

  const double tpd = static_cast<double>(tp);
  const double pm = tp > 0 ? ing / tpd : 0.0;
  const double cvm = tp > 0 ? cv / tpd : 0.0;
  const double mc = pm - cvm;
  // When a dish contributes nothing or less, no number of sales covers the fixed costs. Zero must
  // stop here too, since mc is the divisor below; the record carries mc so that the caller can
  // show it.
  if (mc <= 0) {
    return ErrorRecord{"Margen de contribución negativo", {{"margen_contribucion", mc}}};
  }
  PuntoMuerto r;
  r.punto_muerto_unidades = cf / mc;
  r.punto_muerto_euros = r.punto_muerto_unidades * pm;
  r.precio_medio = pm;
  r.coste_variable_medio = cvm;
  r.margen_contribucion = mc;
  r.platos_actuales = tp;
  r.margen_seguridad_pct = tp > 0 ? (tpd - r.punto_muerto_unidades) / tpd * 100 : 0.0;
  // The comparison is strict: selling exactly the break-even number leaves superado false,
  // although platos_para_rentabilidad is already 0.
  r.superado = tpd > r.punto_muerto_unidades;
  r.platos_para_rentabilidad = platos_que_faltan(r.punto_muerto_unidades, tp);
  return r;
}

Result<MenuEngineering> AnalisisFinanciero::menu_engineering() const {
  const std::vector<Plato>& platos = datos_.platos;
  if (platos.empty()) return ErrorRecord{"No hay platos", {}};

  MenuEngineering r;
  const long long tv = datos_.unidades_totales();
  if (tv == 0) return ErrorRecord{"No hay ventas", {}};
  const double tvd = static_cast<double>(tv);

  double suma_margenes = 0.0;
  for (const Plato& p : platos) {
    // Margins are weighted by units, so the average is per dish sold: margins of 10 and 4 with 30
    // and 70 sales give 580 / 100 = 5.8, not 7.
    suma_margenes += p.margen_bruto() * static_cast<double>(p.unidades_vendidas);
  }
  const double mm = suma_margenes / tvd;
  // The 70-percent rule, evaluated in this order: for 5 dishes it is 13.999999999999998,
  // so a dish selling exactly 14 % of 5 counts as popular.
  const double ipu = (1.0 / static_cast<double>(platos.size())) * 0.7 * 100;

  r.clasificacion.reserve(platos.size());
  for (const Plato& p : platos) {
    PlatoClasificado e;
    e.plato = p.nombre;
    e.precio = p.precio_venta;
    e.coste_mp = p.coste_mp;
    e.margen_bruto = p.margen_bruto();
    e.unidades = p.unidades_vendidas;
    e.indice_popularidad = static_cast<double>(p.unidades_vendidas) / tvd * 100;
    // If the average margin is not positive, the index is 0 for each dish, none counts as
    // profitable, and the menu splits into vaca and perro only.
    e.indice_margen = mm > 0 ? e.margen_bruto / mm : 0.0;
    const bool popular = e.indice_popularidad >= ipu;
    const bool rentable = e.indice_margen >= 1.0;
    // Both limits are inclusive. In a menu of four the popularity limit is 17.5 %, so a dish with
    // 20 % of sales and 0.9 of the average margin is a vaca.
    e.categoria = popular ? (rentable ? Categoria::estrella : Categoria::vaca)
                          : (rentable ? Categoria::puzzle : Categoria::perro);
    e.ingresos_totales = p.precio_venta * static_cast<double>(p.unidades_vendidas);
    e.beneficio_total = e.margen_bruto * static_cast<double>(p.unidades_vendidas);

    // The category's enum value is used directly as the index, so a new category needs its own
    // slot in resumen.
    ResumenCategoria& s = r.resumen[static_cast<std::size_t>(e.categoria)];
    s.count += 1;
    s.ingresos += e.ingresos_totales;
    s.beneficio += e.beneficio_total;
    s.platos.push_back(e.plato);
    // The move comes last because it leaves e without its contents, which the summary lines above
    // still read.
    r.clasificacion.push_back(std::move(e));
  }
  r.margen_medio = mm;
  r.ip_umbral = ipu;
  r.total_vendidos = tv;

  const ResumenCategoria& estrellas = r.de(Categoria::estrella);
  if (estrellas.count > 0) {
    r.recomendaciones.push_back("✅ ESTRELLAS (" + std::to_string(estrellas.count) + "): " +
                                join_first_three(estrellas.platos) + ". Mantener y promocionar.");
  }
  int vacas = 0;
  for (const PlatoClasificado& e : r.clasificacion) {
    // The limit keeps the first three in menu order, not the three with the lowest margins.
    if (e.categoria != Categoria::vaca || vacas == 3) continue;
    ++vacas;
    r.recomendaciones.push_back("🔄 VACA '" + e.plato + "': Margen bajo (" +
                                fmt_fixed(e.margen_bruto, 2) + "€). Considerar subir a ~" +
                                fmt_fixed(precio_sugerido_vaca(e, mm), 2) + "€.");
  }
  int puzzles = 0;
  for (const PlatoClasificado& e : r.clasificacion) {
    if (e.categoria != Categoria::puzzle || puzzles == 3) continue;
    ++puzzles;
    r.recomendaciones.push_back("📢 PUZZLE '" + e.plato +
                                "': Buen margen pero pocas ventas. Reposicionar en carta.");
  }
  const ResumenCategoria& perros = r.de(Categoria::perro);
  if (perros.count > 0) {
    r.recomendaciones.push_back("❌ PERROS (" + std::to_string(perros.count) +
                                "): " + join_first_three(perros.platos) + ". Evaluar eliminación.");
  }
  return r;
}

AnalisisStock AnalisisFinanciero::analisis_stock() const {
  const double si = datos_.stock_inicial;
  const double sf = datos_.stock_final;
  const double c = datos_.compras_periodo;
  AnalisisStock r;
  r.stock_medio = si + sf > 0 ? (si + sf) / 2 : 0.0;
  // What was there at the start plus purchases, less what is left. Stocks of 4000 and 2000 with
  // purchases of 5000 give a consumption of 7000 and an average of 3000, hence 28 turns a year,
  // about 13 days of stock and "Buena".
  r.consumo_periodo = si + c - sf;
  // The figures are one month's: twelve months of that consumption give the turns per year
  // that the 20-50 efficiency band and the 365 days below are measured in.
  r.rotacion = r.stock_medio > 0 ? r.consumo_periodo * 12 / r.stock_medio : 0.0;
  // A rotation of zero or below, as when no stock is held or the final stock exceeds the initial
  // stock plus purchases, gives infinite days and falls under "Baja".
  r.dias_stock = r.rotacion > 0 ? 365 / r.rotacion : kInfinity;
  if (r.rotacion >= 20 && r.rotacion <= 50) {
    r.eficiencia = "Buena";
  } else if (r.rotacion < 20) {
    r.eficiencia = "Baja";
  } else {
    r.eficiencia = "Muy alta";
  }
  return r;
}

Result<ModeloWilson> AnalisisFinanciero::modelo_wilson(double D, double S, double H) const {
  if (H <= 0) return ErrorRecord{"H debe ser > 0", {}};
  ModeloWilson r;
  // D and S must not be negative, since the square root has no real result for a negative product.
  // D 1000, S 20 and H 4 give an order of 100, so 10 orders a year, one every 36.5 days, at a cost
  // of 200 for ordering plus 200 for holding. If D or S is 0, all four results are 0.
  r.cantidad_optima = std::sqrt(2 * D * S / H);
  r.numero_pedidos_año = r.cantidad_optima > 0 ? D / r.cantidad_optima : 0.0;
  r.dias_entre_pedidos = r.numero_pedidos_año > 0 ? 365 / r.numero_pedidos_año : 0.0;
  r.coste_total_gestion = r.numero_pedidos_año * S + r.cantidad_optima / 2 * H;
  return r;
}

CortoPlazo AnalisisFinanciero::analisis_corto_plazo() const {
  const DatosRestaurante& d = datos_;
  // Zero opening days or services count as one, which keeps the divisions below defined; the whole
  // month is then reported as a single day or service.
  const double dias = d.dias_apertura_mes == 0 ? 1.0 : static_cast<double>(d.dias_apertura_mes);
  const double servicios =
      d.servicios_por_dia == 0 ? 1.0 : static_cast<double>(d.servicios_por_dia);
  const double ing = d.ingresos_totales();
  const double ct = d.costes_totales();

  CortoPlazo r;
  r.ingreso_diario = ing / dias;
  r.coste_diario = ct / dias;
  r.beneficio_diario = r.ingreso_diario - r.coste_diario;
  r.ingreso_por_servicio = r.ingreso_diario / servicios;
  r.ticket_medio = d.ticket_medio();
  r.clientes_por_servicio = d.clientes_por_servicio();
  r.ocupacion_media = d.ocupacion_media();
  // Depreciation is added back because it is a cost that moves no cash: a loss of 300 with
  // depreciation of 500 is still a cash flow of 200.
  r.cash_flow_mensual = ing - ct + d.amortizaciones;
  r.liquidez_ok = r.cash_flow_mensual > 0;
  r.stock = analisis_stock();
  // A cash flow of exactly zero raises no alert, yet liquidez_ok is false for it.
  if (r.cash_flow_mensual < 0) r.alertas.push_back("🚨 Cash flow negativo.");
  if (r.ingreso_diario < r.coste_diario) {
    r.alertas.push_back("⚠️ Costes diarios superan ingresos.");
  }
  if (r.ocupacion_media < 40) r.alertas.push_back("⚠️ Ocupación baja (<40%).");
  return r;
}

MedioPlazo AnalisisFinanciero::analisis_medio_plazo() const {
  const DatosRestaurante& d = datos_;
  // The initialisers are matched by position, so their order must follow the fields of MedioPlazo.
  // The recommendations below read the cost structure stored here.
  MedioPlazo r{menu_engineering(), punto_muerto(), analisis_costes(), 0, 0, {}, {}};
  const double ing = d.ingresos_totales();
  const double cf = d.costes_fijos_total();
  const double cv = d.costes_variables_total();
  const double ct = d.costes_totales();
  r.ingresos_proyectados_trim = ing * 3;
  r.beneficio_proyectado_trim = (ing - ct) * 3;

  {
    // A price rise leaves costs as they are, so the extra revenue is all profit: 10000 in revenue
    // and 9000 in costs become 10500 and 9000, a margin of 14.3 % instead of 10 %.
    const double ni = ing * 1.05;
    r.simulaciones.push_back({"Subir precios 5%", Simulacion::Tipo::impacto_ingresos, ni - ing,
                              ni > 0 ? (ni - ct) / ni * 100 : 0.0});
  }
  {
    const double ncv = cv * 0.9;
    const double nct = cf + ncv;
    r.simulaciones.push_back({"Reducir coste MP 10%", Simulacion::Tipo::ahorro, cv - ncv,
                              ing > 0 ? (ing - nct) / ing * 100 : 0.0});
  }
  {
    // More clients raise revenue and variable costs together while fixed costs stay put. Revenue
    // of 10000, fixed costs of 4000 and variable costs of 5000 become 11500, 4000 and 5750, a
    // margin of 15.2 %.
    const double ni = ing * 1.15;
    const double ncv = cv * 1.15;
    const double nct = cf + ncv;
    r.simulaciones.push_back({"Aumentar clientes 15%", Simulacion::Tipo::impacto_ingresos, ni - ing,
                              ni > 0 ? (ni - nct) / ni * 100 : 0.0});
  }

  // The bare reference is the limit here, without the 15 % tolerance of analisis_costes, so this
  // advice can appear in a month that has no raw material alert.
  if (r.estructura_costes.pct_materia_prima > REF_MATERIA_PRIMA * 100) {
    r.recomendaciones.push_back("📉 Negociar con proveedores para reducir MP.");
  }
  if (r.estructura_costes.margen_neto_pct < 10) {
    r.recomendaciones.push_back("📊 Margen bajo. Priorizar estrellas y eliminar perros.");
  }
  return r;
}

LargoPlazo AnalisisFinanciero::analisis_largo_plazo() const {
  const DatosRestaurante& d = datos_;
  LargoPlazo r;
  r.ingresos_anuales = d.ingresos_totales() * 12;
  r.costes_anuales = d.costes_totales() * 12;
  r.beneficio_anual = r.ingresos_anuales - r.costes_anuales;
  // The investment is estimated as two years of fixed costs.
  const double inversion = d.costes_fijos_total() * 24;
  // A yearly profit of 12000 with monthly fixed costs of 5000 means an investment of 120000, a
  // return of 10 % and a payback of 120 months.
  const double re = inversion > 0 ? r.beneficio_anual / inversion * 100 : 0.0;
  r.rentabilidad_economica = re;
  r.cash_flow_anual = r.beneficio_anual + d.amortizaciones * 12;
  r.roi = re;
  r.payback_meses = r.beneficio_anual > 0 ? inversion / (r.beneficio_anual / 12) : kInfinity;

  for (int y = 1; y <= 3; ++y) {
    ProyeccionAnual p;
    p.año = y;
    // Growth is linear on the base year, not compounded: by year three revenue is 1.09 times and
    // costs 1.06 times today's annual figure.
    p.ingresos = r.ingresos_anuales * (1 + 0.03 * y);
    p.costes = r.costes_anuales * (1 + 0.02 * y);
    p.beneficio = p.ingresos - p.costes;
    p.margen = p.ingresos > 0 ? p.beneficio / p.ingresos * 100 : 0.0;
    r.proyeccion_3_años.push_back(p);
  }

  const double ba = r.beneficio_anual;
  // Losses are tested first, so the return only grades a result of zero or more. Each limit
  // belongs to the better grade: 5 is "estable" and 15 is "saludable".
  if (ba < 0) {
    r.salud_financiera = {"crítico", "danger", "Genera pérdidas. Acción inmediata."};
  } else if (re < 5) {
    r.salud_financiera = {"débil", "warning", "Rentabilidad baja."};
  } else if (re < 15) {
    r.salud_financiera = {"estable", "gold", "Aceptable. Margen de mejora."};
  } else {
    r.salud_financiera = {"saludable", "success", "Buena rentabilidad."};
  }

  // The plan changes at 10, not at the grade limits, so an "estable" restaurant gets the
  // improvement plan at a return of 7 and the expansion plan at 12.
  if (ba < 0) {
    r.plan_accion = {"1. URGENTE: Revisar costes fijos", "2. Rediseñar carta",
                     "3. Control stocks estricto", "4. Considerar cambio de modelo"};
  } else if (re < 10) {
    r.plan_accion = {"1. Menu Engineering trimestral", "2. Negociar proveedores", "3. Fidelización",
                     "4. Inversión en eficiencia"};
  } else {
    r.plan_accion = {"1. Mantener calidad", "2. Considerar expansión", "3. Invertir en marca",
                     "4. Diversificar ingresos"};
  }
  return r;
}

InformeCompleto AnalisisFinanciero::generar_informe_completo() const {
  // Values are matched to the fields by position, so both orders must change together. The
  // medium-term view computes menu, break-even and costs again for its own copy; both copies agree
  // because they come from the same data.
  InformeCompleto r{datos_.nombre_restaurante, datos_.tipo_restaurante, clock_.iso_now(),
                    analisis_corto_plazo(),    menu_engineering(),      punto_muerto(),
                    analisis_costes(),         analisis_medio_plazo(),  analisis_largo_plazo()};
  return r;
}

}  // namespace fondalia
