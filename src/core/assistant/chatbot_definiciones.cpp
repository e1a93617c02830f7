// "¿Qué es…?": a plain definition of each figure and word the window shows, in two or
// three lines, then the owner's own value of it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/analysis/health_score.hpp"
#include "core/analysis/what_if.hpp"
#include "core/assistant/chatbot.hpp"
#include "core/assistant/chatbot_texto.hpp"
#include "core/model/config.hpp"

namespace fondalia {

using namespace chatbot_texto;

namespace {

// The ok flag is decided by the caller, taken from the cost analysis, so this helper holds no
// threshold of its own.
std::string marca(bool ok) {
  return ok ? "✅" : "⚠️";
}

// Lists the dishes of one category in the order of the classification, at most three by name. A
// category with no dishes gives an empty string, which the caller rules out by testing the count
// first.
std::string nombres_de(const MenuEngineering& me, Categoria c) {
  std::string out;
  int n = 0;
  for (const PlatoClasificado& p : me.clasificacion) {
    if (p.categoria != c) continue;
    // The ellipsis is added only on meeting a fourth match, so exactly three dishes read "A, B, C"
    // and four or more read "A, B, C…".
    if (n == 3) {
      out += "…";
      break;
    }
    out += (n ? ", " : "") + p.plato;
    ++n;
  }
  return out;
}

}  // namespace

// Answers with the definition of `termino` and the owner's figure for it. The term is an internal
// key compared exactly, not the owner's wording, and each branch returns, so a key that no branch
// matches falls through to the benchmark text at the end. A new term therefore needs its branch
// above that last return.
std::string RestaurantChatbot::_definicion_chat(std::string_view termino) const {
  if (!datos_ || !analisis_) return "Carga datos primero.";
  const DatosRestaurante& d = *datos_;
  // Worked out once here because the net margin, food cost, staff share and fixed or variable cost
  // answers all read their percentages from it.
  const EstructuraCostes e = analisis_->analisis_costes();
  const std::string t(termino);

  // Joins the two halves of an answer with an empty line between them: a title, one explanation
  // and one value line become four lines. Both lists are taken by value, so the definition can be
  // extended here without changing the caller's copy.
  auto con_valor = [](std::vector<std::string> def, std::vector<std::string> valor) {
    def.emplace_back("");
    def.insert(def.end(), valor.begin(), valor.end());
    return unir(def);
  };

  // These three terms come from the same break-even result, so they share one calculation and one
  // failure path. The definition is chosen before the result is looked at, which lets the owner
  // read what the term means even when the figure cannot be worked out.
  if (t == "punto_muerto" || t == "margen_seguridad" || t == "margen_contribucion") {
    const Result<PuntoMuerto> r = analisis_->punto_muerto();
    std::vector<std::string> def;
    if (t == "punto_muerto")
      def = {"📘 PUNTO MUERTO (umbral de rentabilidad):",
             "Son las ventas con las que cubres todos tus costes, fijos y variables, sin ganar ni "
             "perder. Por debajo pierdes dinero; cada plato vendido por encima es beneficio."};
    else if (t == "margen_seguridad")
      def = {"📘 MARGEN DE SEGURIDAD:",
             "Cuánto podrían caer tus ventas antes de empezar a perder dinero: la distancia entre "
             "lo que vendes y tu punto muerto, en % de lo que vendes. Negativo = ya pierdes."};
    else
      def = {"📘 MARGEN DE CONTRIBUCIÓN:",
             "Lo que deja de media cada plato vendido después de sus costes variables (materia "
             "prima y demás gastos que crecen con las ventas). Con él se pagan los costes fijos."};
    // Must come before the std::get below, which throws if the result holds the error record
    // instead of the figures.
    if (const auto* err = std::get_if<ErrorRecord>(&r))
      return con_valor(def, {"Con tus datos no se puede calcular: " + err->error});
    const PuntoMuerto& pm = std::get<PuntoMuerto>(r);
    if (t == "punto_muerto")
      return con_valor(
          def, {"Tu punto muerto: " + euros0(pm.punto_muerto_euros) + "€ al mes (" +
                dec0(pm.punto_muerto_unidades) + " platos). Vendes " + entero(pm.platos_actuales) +
                " platos → " + (pm.superado ? "✅ superado" : "❌ no alcanzado") + "."});
    if (t == "margen_seguridad")
      return con_valor(def, {"Tu margen de seguridad: " + dec1(pm.margen_seguridad_pct) +
                             "% (punto muerto: " + euros0(pm.punto_muerto_euros) + "€)."});
    // Only the contribution margin is left at this point. The average price and the average
    // variable cost are printed beside it so that the owner can see the subtraction behind the
    // figure.
    return con_valor(def, {"Tu margen de contribución: " + dec2(pm.margen_contribucion) +
                           "€ por plato (precio medio " + dec2(pm.precio_medio) +
                           "€ − coste variable medio " + dec2(pm.coste_variable_medio) + "€)."});
  }

  if (t == "margen_neto")
    return con_valor({"📘 MARGEN NETO:",
                      "El porcentaje de tus ingresos que te queda como beneficio después de "
                      "pagar todos los costes. En hostelería, por encima del 10% es saludable."},
                     {"Tu margen neto: " + dec1(e.margen_neto_pct) + "% (" +
                      euros0(e.beneficio_neto) + "€ de beneficio este mes)."});

  // The two indexes, the four groups and the method itself are all read from one classification of
  // the menu. As with the break-even terms, the definition is prepared first and survives a failed
  // calculation.
  if (t == "ip" || t == "im" || t == "estrella" || t == "vaca" || t == "puzzle" || t == "perro" ||
      t == "menu_engineering") {
    const Result<MenuEngineering> r = analisis_->menu_engineering();
    std::vector<std::string> def;
    if (t == "ip")
      def = {"📘 IP (índice de popularidad):",
             "El % de todos los platos vendidos que corresponde a un plato. Un plato es popular "
             "si su IP llega al 70% de lo que le tocaría en un reparto igual entre tus platos."};
    else if (t == "im")
      def = {"📘 IM (índice de margen):",
             "El margen de un plato dividido por el margen medio de tu carta (ponderado por "
             "ventas). Con IM de 1 o más el plato es rentable."};
    else if (t == "menu_engineering")
      def = {"📘 MENU ENGINEERING:",
             "Clasifica cada plato por popularidad (IP) y margen (IM) en cuatro grupos: estrella, "
             "vaca, puzzle y perro, cada uno con lo que conviene hacer con él."};
    else {
      // Turns the key into its category by number, so it depends on the enum keeping estrella,
      // vaca, puzzle and perro at 0, 1, 2 and 3. Reordering the enum would still compile but would
      // describe the wrong group. The last case needs no test because the enclosing condition lets
      // no other key get this far.
      const auto c = static_cast<Categoria>(t == "estrella" ? 0
                                            : t == "vaca"   ? 1
                                            : t == "puzzle" ? 2
                                                            : 3);
      // Label, description and advice come from the shared category table, so a change of wording
      // there reaches this answer too. The description and the action are lowered because they are
      // placed in the middle of a sentence.
      const MenuCategory& mc = menu_category(c);
      def = {"📘 " + std::string(mc.label) + ":", "Un plato de " + to_lower(mc.desc) +
                                                     " (popular = se vende mucho; margen = lo que "
                                                     "deja cada plato). Qué hacer: " +
                                                     to_lower(mc.action) + "."};
    }
    if (const auto* err = std::get_if<ErrorRecord>(&r))
      return con_valor(def, {"Con tus datos no se puede calcular: " + err->error});
    const MenuEngineering& me = std::get<MenuEngineering>(r);
    if (t == "ip") {
      // Finds the dish with the largest share of units sold. On a tie std::max_element keeps the
      // first one, so the order of the classification decides which dish is named.
      const auto mejor = std::max_element(
          me.clasificacion.begin(), me.clasificacion.end(),
          [](const auto& a, const auto& b) { return a.indice_popularidad < b.indice_popularidad; });
      return con_valor(def, {"En tu carta el umbral de popularidad es " + dec1(me.ip_umbral) +
                             "%; tu plato más popular es " + mejor->plato + " (IP " +
                             dec1(mejor->indice_popularidad) + "%)."});
    }
    if (t == "im") {
      // The same search as for popularity, but on the margin index, so the dish named here may be
      // a different one from the best seller.
      const auto mejor = std::max_element(
          me.clasificacion.begin(), me.clasificacion.end(),
          [](const auto& a, const auto& b) { return a.indice_margen < b.indice_margen; });
      return con_valor(
          def, {"Tu margen medio es " + dec2(me.margen_medio) + "€ por plato; el de mayor IM es " +
                mejor->plato + " (IM " + dec2(mejor->indice_margen) + ")."});
    }
    if (t == "menu_engineering") {
      std::string cuenta;
      // The category table and the summary are walked with one index, so both must list the groups
      // in the same order or the counts would appear under the wrong label.
      for (std::size_t i = 0; i < MENU_CATEGORIES.size(); ++i)
        cuenta += (i ? ", " : "") + std::string(MENU_CATEGORIES[i].label) + " " +
                  entero(me.resumen[i].count);
      return con_valor(def, {"Tu carta: " + cuenta + "."});
    }
    // Repeats the mapping used for the definition, whose variable ended with its block. The two
    // must stay in step, or the text would explain one group and count another.
    const auto c = static_cast<Categoria>(t == "estrella" ? 0
                                          : t == "vaca"   ? 1
                                          : t == "puzzle" ? 2
                                                          : 3);
    const long long n = me.de(c).count;
    // An empty group gets its own sentence, since the general one would read "0 platos ()".
    if (n == 0) return con_valor(def, {"En tu carta no tienes ningún plato en este grupo."});
    // The count covers the whole group while the names stop at three, so five dishes read "5
    // platos (A, B, C…)" and a single one reads "1 plato (A)".
    return con_valor(def, {"En tu carta: " + entero(n) + (n == 1 ? " plato (" : " platos (") +
                           nombres_de(me, c) + ")."});
  }

  if (t == "salud") {
    // The score is computed straight from the month's data rather than through the analysis object
    // that most other answers use.
    const HealthScore h = puntuacion_salud(d);
    return con_valor({"📘 PUNTUACIÓN DE SALUD:",
                      "Una nota de 0 a 100 que resume cinco factores de tu mes (margen, costes de "
                      "materia prima y personal, punto muerto, ocupación…) frente a su ideal."},
                     {"Tu puntuación: " + dec1(h.score) + "/100 (" + h.nivel + ")."});
  }

  if (t == "whatif") {
    // Only the price change is set; the other levers keep their defaults, so the example shows the
    // effect of price alone. The 5 is also written into the answer's text twice, and the three
    // must change together.
    CambiosSimulacion cambios;
    cambios.precio_cambio_pct = 5;
    const ResultadoSimulacion r = simular_cambios(d, cambios);
    return con_valor({"📘 WHAT-IF (simulación):",
                      "Simula qué pasaría con tu mes si cambian los precios, el coste de materia "
                      "prima, los clientes o el personal, con las ventas reaccionando al precio."},
                     {"Con tus cifras, subir precios un 5% llevaría tu beneficio de " +
                      euros0(r.beneficio_antes) + "€ a " + euros0(r.beneficio_despues) +
                      "€ al mes. Pruébalo: «¿y si subo precios un 5%?»."});
  }

  // The reference is stored as a fraction and multiplied by 100 for display, so 0.3 would print as
  // 30. The mark at the end follows the analysis' own verdict and is not compared again here.
  if (t == "food_cost")
    return con_valor({"📘 FOOD COST (% de materia prima):",
                      "Lo que te cuesta la comida y la bebida que vendes, en % de tus ingresos. "
                      "La referencia del sector es el " +
                          dec0(REF_MATERIA_PRIMA * 100) + "%."},
                     {"Tu food cost: " + dec1(e.pct_materia_prima) + "% (" +
                      euros0(d.coste_mp_total) + "€ de materia prima) " + marca(e.ref_mp_ok)});

  if (t == "escandallo") {
    // Despite its name, `precio` adds up revenue, not prices. Both sums cover all units sold, so
    // popular dishes weigh more. Ten units costing 3€ each that bring in 100€, plus thirty costing
    // 2€ each that bring in 150€, give 90 / 250 = 36%, while the plain mean of the two dishes' 30%
    // and 40% would be 35%.
    double coste = 0, precio = 0;
    for (const Plato& p : d.platos) {
      coste += p.coste_mp * static_cast<double>(p.unidades_vendidas);
      precio += p.ingresos_totales();
    }
    // With no revenue the share is shown as 0 instead of dividing by zero.
    return con_valor({"📘 ESCANDALLO:",
                      "La ficha de coste de un plato: sus ingredientes, cantidades y lo que "
                      "cuesta cada ración, para saber cuánto te deja y fijar bien el precio."},
                     {"Según los costes de tus platos, la materia prima es el " +
                      dec1(precio > 0 ? coste / precio * 100 : 0.0) +
                      "% de lo que cobras. Pregúntame por un plato para ver el suyo."});
  }

  // The income and the number of clients are shown next to the average, so the owner can follow
  // the division that gives it.
  if (t == "ticket_medio")
    return con_valor(
        {"📘 TICKET MEDIO:",
         "Lo que gasta de media cada cliente: tus ingresos divididos entre tus "
         "clientes del mes."},
        {"Tu ticket medio: " + dec2(d.ticket_medio()) + "€ (" + euros0(d.ingresos_totales()) +
         "€ entre " + entero(d.clientes_mes) + " clientes)."});

  // Both keys get exactly the same answer, title included, because turnover and days of stock are
  // read from the same stock analysis.
  if (t == "rotacion" || t == "stock") {
    const AnalisisStock s = analisis_->analisis_stock();
    return con_valor(
        {"📘 ROTACIÓN DE STOCK:",
         "Cuántas veces se renueva tu almacén con lo que consumes: más rotación es "
         "menos dinero parado y menos mermas. Los días de stock dicen para cuánto "
         "tiempo te llega."},
        {"Tu rotación: " + dec1(s.rotacion) + " veces, " + dec0(s.dias_stock) + " días de stock (" +
         s.eficiencia + "); stock medio " + euros0(s.stock_medio) + "€."});
  }

  // The two keys differ only in the title. The figure and its mark come from the short-term
  // analysis, which also decides whether liquidity is sufficient.
  if (t == "cash_flow" || t == "liquidez") {
    const CortoPlazo cp = analisis_->analisis_corto_plazo();
    return con_valor(
        {t == "cash_flow" ? "📘 CASH FLOW (flujo de caja):" : "📘 LIQUIDEZ:",
         "El dinero que de verdad te entra menos el que sale en el mes: tu beneficio más las "
         "amortizaciones, que son un gasto pero no un pago. Si es negativo, te falta caja."},
        {"Tu cash flow del mes: " + euros2(cp.cash_flow_mensual) + "€ " +
         (cp.liquidez_ok ? "✅" : "🚨")});
  }

  if (t == "ocupacion") {
    const CortoPlazo cp = analisis_->analisis_corto_plazo();
    return con_valor(
        {"📘 OCUPACIÓN:", "El % de tus asientos que se llenan de media en cada servicio."},
        {"Tu ocupación: " + dec1(cp.ocupacion_media) + "% (" + dec1(cp.clientes_por_servicio) +
         " clientes por servicio)."});
  }

  // One answer serves both keys: the title and the explanation change, while the value line gives
  // the return and the payback together. The 24 months of fixed costs is plain text here, not read
  // from the result, so it has to agree with what the long-term analysis assumes.
  if (t == "roi" || t == "payback") {
    const LargoPlazo lp = analisis_->analisis_largo_plazo();
    // An infinite payback means the investment is never recovered, and it is replaced by a phrase
    // because formatting it as a number of months would make no sense.
    const std::string pb = std::isinf(lp.payback_meses) ? std::string("no se recupera con pérdidas")
                                                        : dec0(lp.payback_meses) + " meses";
    return con_valor(
        {t == "roi" ? "📘 ROI (rentabilidad de la inversión):" : "📘 PAYBACK:",
         t == "roi" ? "Lo que te devuelve al año lo invertido en el negocio, en %: beneficio "
                      "anual ÷ inversión. Aquí la inversión se estima en 24 meses de costes fijos."
                    : "Los meses que tardas en recuperar lo invertido con tu beneficio. Aquí la "
                      "inversión se estima en 24 meses de costes fijos."},
        {"Tu ROI: " + dec1(lp.roi) + "% al año; payback: " + pb + "."});
  }

  // Built like the food cost answer: a reference fraction shown as a percentage, and a mark taken
  // from the analysis rather than worked out here.
  if (t == "personal_pct")
    return con_valor({"📘 % DE PERSONAL:",
                      "Lo que pagas en sueldos y seguridad social, en % de tus ingresos. La "
                      "referencia del sector es el " +
                          dec0(REF_PERSONAL * 100) + "%."},
                     {"Tu % de personal: " + dec1(e.pct_personal) + "% (" +
                      euros0(d.coste_personal()) + "€ al mes) " + marca(e.ref_personal_ok)});

  // One flag picks the title, the explanation, the amount and the percentage, so the four always
  // speak of the same kind of cost.
  if (t == "costes_fijos" || t == "costes_variables") {
    const bool fijos = t == "costes_fijos";
    return con_valor(
        {fijos ? "📘 COSTES FIJOS:" : "📘 COSTES VARIABLES:",
         fijos ? "Los que pagas vendas lo que vendas: alquiler, sueldos fijos, seguros, "
                 "suministros fijos, amortizaciones."
               : "Los que crecen con lo que vendes: materia prima, sueldos por horas, "
                 "suministros y otros gastos variables."},
        {std::string("Los tuyos: ") +
         euros2(fijos ? d.costes_fijos_total() : d.costes_variables_total()) + "€ al mes (" +
         dec1(fijos ? e.pct_costes_fijos : e.pct_costes_variables) + "% de los ingresos)."});
  }

  // benchmark
  return con_valor(
      {"📘 BENCHMARK (comparativa con el sector):",
       "Tus porcentajes de materia prima y personal, tu margen y tu ticket medio "
       "frente a los de referencia para tu tipo de restaurante."},
      {"Pregúntame «¿cómo estoy frente al sector?» para ver la tabla con tus cifras."});
}

}  // namespace fondalia
