// Step-by-step derivations of the main figures with the restaurant's own numbers.
#include <string>
#include <vector>

#include "core/assistant/chatbot.hpp"
#include "core/assistant/chatbot_texto.hpp"
#include "core/model/config.hpp"

namespace fondalia {

using namespace chatbot_texto;

namespace {

// The fixed and variable totals come from datos, the other amounts from c. Nothing is worked out
// here, so a printed result is the analysis' own value and not the outcome of the rounded operands
// beside it; the last decimal may differ. Both arguments must describe the same restaurant and
// month or the steps stop adding up. With revenue 10000, costs 9000 and profit 1000, step 4
// divides 1000 by 10000 and shows a margin of 10 %.
std::string explica_margen(const DatosRestaurante& datos, const EstructuraCostes& c) {
  // Formatted once and reused, so an amount reads the same in the step that introduces it and in
  // the steps that build on it.
  const std::string ing = euros2(c.ingresos);
  const std::string ct = euros2(c.costes_totales);
  const std::string bn = euros2(c.beneficio_neto);
  return unir({
      "📐 CÓMO SE CALCULA EL MARGEN NETO:",
      "",
      "1. Sumo todos los ingresos de los platos:",
      "   Σ (precio_venta × unidades_vendidas) = " + ing + "€",
      "",
      "2. Sumo todos los costes:",
      "   Costes fijos: " + euros2(datos.costes_fijos_total()) + "€",
      "   + Costes variables: " + euros2(datos.costes_variables_total()) + "€",
      "   = Total costes: " + ct + "€",
      "",
      "3. Beneficio neto = Ingresos - Costes totales",
      "   " + ing + " - " + ct + " = " + bn + "€",
      "",
      "4. Margen neto (%) = (Beneficio / Ingresos) × 100",
      "   (" + bn + " / " + ing + ") × 100 = " + dec1(c.margen_neto_pct) + "%",
      "",
      "💡 Referencia: un margen neto >10% es saludable en hostelería.",
  });
}

// The Result holds either an error or the figures. The error has to be ruled out first, because
// std::get on the wrong alternative throws; its text becomes the whole answer.
std::string explica_punto_muerto(const DatosRestaurante& datos, const Result<PuntoMuerto>& r) {
  if (const auto* e = std::get_if<ErrorRecord>(&r)) return "No se puede calcular: " + e->error;
  const PuntoMuerto& pm = std::get<PuntoMuerto>(r);
  const std::string cf = euros2(datos.costes_fijos_total());
  const std::string precio = dec2(pm.precio_medio);
  const std::string cvm = dec2(pm.coste_variable_medio);
  const std::string mc = dec2(pm.margen_contribucion);
  // Steps 4 and 5 chain these strings. Fixed costs of 6000, a price of 15 and a variable cost of 5
  // leave a contribution of 10 per dish, so 6000 / 10 = 600 dishes and 600 × 15 = 9000 € of sales.
  // The euro amount is read from the result, not multiplied from the printed number of dishes.
  const std::string pmu = dec0(pm.punto_muerto_unidades);
  return unir({
      "📐 CÓMO SE CALCULA EL PUNTO MUERTO:",
      "",
      "Fórmula: PM = Costes Fijos / Margen de Contribución",
      "",
      "1. Costes fijos mensuales: " + cf + "€",
      "   (alquiler + salarios fijos + seg.social + seguros + suministros + amortizaciones)",
      "",
      "2. Precio medio por plato: " + precio + "€",
      "   (ingresos totales / platos vendidos totales)",
      "",
      "3. Coste variable medio: " + cvm + "€",
      "   (costes variables totales / platos vendidos)",
      "",
      "4. Margen de contribución = Precio medio - CV medio",
      "   " + precio + " - " + cvm + " = " + mc + "€",
      "",
      "5. PM = " + cf + " / " + mc + " = " + pmu + " platos",
      "   PM en euros = " + pmu + " × " + precio + " = " + euros0(pm.punto_muerto_euros) + "€",
      "",
      "📊 Vendes " + entero(pm.platos_actuales) + " platos → " +
          (pm.superado ? "✅ SUPERADO" : "❌ NO ALCANZADO"),
      "   Margen de seguridad: " + dec1(pm.margen_seguridad_pct) + "%",
  });
}

// An error is turned into a one-line answer before the figures are touched. Of the text's numbers,
// only the threshold, the average margin and the Sí or No of the example depend on the restaurant.
std::string explica_menu(const Result<MenuEngineering>& r) {
  if (const auto* e = std::get_if<ErrorRecord>(&r)) return "No se puede calcular: " + e->error;
  const MenuEngineering& me = std::get<MenuEngineering>(r);
  // By the formula in the text the threshold falls as the menu grows: 20 dishes give 1/20 × 70 % =
  // 3.5 %, so the example's 15.3 % is popular; 4 dishes give 17.5 % and the same dish is not.
  const std::string umbral = dec1(me.ip_umbral);
  // The worked example is the same for every restaurant; only the threshold changes.
  const bool popular = 15.3 > me.ip_umbral;
  return unir({
      "📐 CÓMO FUNCIONA EL MENU ENGINEERING:",
      "",
      "Se clasifica cada plato según 2 índices:",
      "",
      "1. Índice de Popularidad (IP):",
      "   IP = (ventas del plato / ventas totales) × 100",
      "   Umbral = (1 / nº platos) × 70% = " + umbral + "%",
      "   Si IP ≥ umbral → POPULAR",
      "",
      "2. Índice de Margen (IM):",
      "   Margen medio ponderado = " + dec2(me.margen_medio) + "€",
      "   IM = margen del plato / margen medio",
      "   Si IM ≥ 1.0 → RENTABLE",
      "",
      "Clasificación:",
      "   Popular + Rentable = ⭐ ESTRELLA → mantener",
      "   Popular + No rentable = 🐄 VACA → subir precio",
      "   No popular + Rentable = 🧩 PUZZLE → promocionar",
      "   No popular + No rentable = 🐕 PERRO → eliminar",
      "",
      "Ejemplo: Si un plato vende 150 uds de 980 totales:",
      "   IP = (150/980)×100 = 15.3% → ¿es >" + umbral + "%? " + (popular ? "Sí" : "No"),
  });
}

// The cost is taken from datos while revenue and percentage come from c, so the division shown
// holds only if both belong to the same month. A cost of 3500 on revenue of 10000 reads as 35 %.
std::string explica_materia_prima(const DatosRestaurante& datos, const EstructuraCostes& c) {
  const std::string mp = euros2(datos.coste_mp_total);
  const std::string ing = euros2(c.ingresos);
  // One string serves the formula and the verdict line, but the verdict itself is decided on the
  // unrounded percentage: exactly 42 is still in range, 42.5 is not.
  const std::string pct = dec1(c.pct_materia_prima);
  // The range allows a little over the sector reference: up to 42 %.
  const bool en_rango = c.pct_materia_prima <= 42;
  return unir({
      "📐 CÓMO SE CALCULA EL % DE MATERIA PRIMA:",
      "",
      "Fórmula: %CMP = (Coste MP total / Ingresos) × 100",
      "",
      "Coste MP total: " + mp + "€",
      "Ingresos totales: " + ing + "€",
      "",
      "%CMP = (" + mp + " / " + ing + ") × 100 = " + pct + "%",
      "",
      "Referencia sector: " + dec0(REF_MATERIA_PRIMA * 100) + "%",
      "Tu resultado: " + pct + "% " + (en_rango ? "✅ Dentro de rango" : "⚠️ Por encima"),
      "",
      "Por plato individual:",
      "%CMP plato = (coste MP plato / precio venta) × 100",
  });
}

// The quotient is delegated to datos.ticket_medio(); the text only shows its operands, so how a
// month without clients is handled is decided in that method. Revenue of 12000 and 600 clients
// make 20 € per client.
std::string explica_ticket(const DatosRestaurante& datos, const EstructuraCostes& c) {
  const std::string ing = euros2(c.ingresos);
  const std::string clientes = entero(datos.clientes_mes);
  return unir({
      "📐 CÓMO SE CALCULA EL TICKET MEDIO:",
      "",
      "Fórmula: Ticket medio = Ingresos totales / Nº clientes",
      "",
      "Ingresos: " + ing + "€",
      "Clientes/mes: " + clientes,
      "",
      "Ticket medio = " + ing + " / " + clientes + " = " + dec2(datos.ticket_medio()) + "€",
      "",
      "💡 Para subir el ticket medio:",
      "- Upselling (sugerir extras, postres, vinos)",
      "- Menús degustación",
      "- Maridajes",
  });
}

// Starting at 1000, buying 3000 and ending at 600 gives an average stock of 800 and a consumption
// of 3400. The rotation is then 3400 × 12 / 800 = 51 times a year, which is 365 / 51 = 7.2 days of
// stock. The lines go into a vector, not a fixed list, because two of them depend on whether their
// division can be shown.
std::string explica_rotacion(const DatosRestaurante& datos, const AnalisisStock& s) {
  const std::string si = euros2(datos.stock_inicial);
  const std::string sf = euros2(datos.stock_final);
  const std::string sm = euros2(s.stock_medio);
  const std::string consumo = euros2(s.consumo_periodo);
  const std::string rot = dec2(s.rotacion);
  std::vector<std::string> lineas = {
      "📐 CÓMO SE CALCULA LA ROTACIÓN DE STOCK:",
      "",
      "Fórmula: Rotación anual = Consumo del mes × 12 / Stock medio",
      "",
      "1. Stock medio = (Stock inicial + Stock final) / 2",
      "   (" + si + " + " + sf + ") / 2 = " + sm + "€",
      "",
      "2. Consumo = Stock inicial + Compras - Stock final",
      "   " + si + " + " + euros2(datos.compras_periodo) + " - " + sf + " = " + consumo + "€",
      "",
  };
  // With no average stock the formula would show a division by zero, so a fixed line gives the
  // rotation as 0.00 and says why.
  if (s.stock_medio > 0) {
    lineas.push_back("3. Rotación = " + consumo + " × 12 / " + sm + " = " + rot + " veces/año");
  } else {
    lineas.emplace_back("3. Rotación = 0.00 veces/año (sin stock medio no hay rotación)");
  }
  // Tested apart from the average stock, since there can be stock without consumption: 500 at the
  // start, no purchases and 500 at the end give a rotation of 0. Dividing 365 by it has no finite
  // result, hence the «inf» line.
  if (s.rotacion > 0) {
    lineas.push_back("   Días de stock = 365 / " + rot + " = " + dec1(s.dias_stock) + " días");
  } else {
    lineas.emplace_back("   Días de stock: inf (el stock no se renueva)");
  }
  lineas.emplace_back("");
  lineas.push_back("Eficiencia: " + s.eficiencia);
  lineas.emplace_back("");
  lineas.emplace_back("💡 Referencia: rotación 20-50 veces/año para perecederos. FIFO siempre.");
  return unir(lineas);
}

// Depreciation is part of the total costs but no money leaves the till for it, so it is added
// back: 10000 - 9500 + 800 = 1300, although the profit is only 500. The cash flow, its state and
// the daily figures are read from corto; c supplies just the operands shown in the formula.
std::string explica_cash_flow(const DatosRestaurante& datos, const EstructuraCostes& c,
                              const CortoPlazo& corto) {
  const std::string ing = euros2(c.ingresos);
  const std::string ct = euros2(c.costes_totales);
  const std::string am = euros2(datos.amortizaciones);
  return unir({
      "📐 CÓMO SE CALCULA EL CASH FLOW:",
      "",
      "Fórmula: Cash flow = Ingresos - Costes totales + Amortizaciones",
      "   (las amortizaciones son un coste que no sale de la caja)",
      "",
      "Ingresos: " + ing + "€",
      "Costes totales: " + ct + "€",
      "Amortizaciones: " + am + "€",
      "",
      "Cash flow = " + ing + " - " + ct + " + " + am + " = " + euros2(corto.cash_flow_mensual) +
          "€",
      std::string("Estado: ") + (corto.liquidez_ok ? "✅ Positivo" : "🚨 NEGATIVO"),
      "",
      "Por día de apertura:",
      "   Ingreso diario: " + euros2(corto.ingreso_diario) + "€",
      "   Coste diario: " + euros2(corto.coste_diario) + "€",
      "",
      "💡 Referencia: reserva 2-3 meses de costes fijos como colchón de tesorería.",
  });
}

// The bullets mirror the seven keyword groups of _explain_calculation. A group added or removed
// there needs the same change here, or the bot offers something it can't explain or hides
// something it can.
std::string lista_explicables() {
  return unir({
      "Puedo explicarte cómo se calculan estas métricas:",
      "",
      "• Margen neto / beneficio",
      "• Punto muerto / break even",
      "• Menu Engineering (estrellas, vacas, puzzles, perros)",
      "• % de materia prima",
      "• Ticket medio",
      "• Rotación de stock",
      "• Cash flow",
      "",
      "Pregúntame por cualquiera de ellas. Ejemplo:",
      "\"¿Cómo se calcula el punto muerto?\"",
  });
}

}  // namespace

// Keyword groups are tried from top to bottom and the first hit answers, so their order is part of
// the behaviour. A question on the stock of «materia prima» gets the raw material explanation,
// because that group is tested before the one for «stock».
std::string RestaurantChatbot::_explain_calculation(std::string_view msg) const {
  // Both are dereferenced further down, so this check must stay ahead of the first use.
  if (!datos_ || !analisis_)
    return "Necesito que cargues los datos del restaurante primero para explicar los cálculos.";
  // Worked out before the keywords are known because four of the explanations need it; the other
  // analyses run only in the branch that shows them.
  const EstructuraCostes costes = analisis_->analisis_costes();
  if (contiene(msg, {"margen", "beneficio"})) return explica_margen(*datos_, costes);
  if (contiene(msg, {"punto muerto", "break even", "umbral"}))
    return explica_punto_muerto(*datos_, analisis_->punto_muerto());
  if (contiene(msg, {"menu engineering", "estrella", "popularidad", "índice"}))
    return explica_menu(analisis_->menu_engineering());
  if (contiene(msg, {"materia prima", "coste mp", "porcentaje mp"}))
    return explica_materia_prima(*datos_, costes);
  if (contiene(msg, {"ticket", "ticket medio"})) return explica_ticket(*datos_, costes);
  if (contiene(msg, {"rotación", "stock"}))
    return explica_rotacion(*datos_, analisis_->analisis_stock());
  if (contiene(msg, {"cash flow", "flujo", "tesorería", "liquidez"}))
    return explica_cash_flow(*datos_, costes, analisis_->analisis_corto_plazo());
  // No group matched: the user is told what can be asked instead of getting an error.
  return lista_explicables();
}

}  // namespace fondalia
