// The topic answers drawn from the financial analysis alone.
#include <cmath>
#include <string>
#include <vector>

#include "core/assistant/chatbot.hpp"
#include "core/assistant/chatbot_texto.hpp"
#include "core/model/config.hpp"

namespace fondalia {

using namespace chatbot_texto;

namespace {

// A string_view does not convert to std::string by itself, which is why the methods that return it
// build the string explicitly.
constexpr std::string_view kCargaDatos = "Carga datos primero.";

// Copies the rows of mas to the end of lineas. The two must be different vectors, since insert may
// not read from the vector it is growing.
void anadir(std::vector<std::string>& lineas, const std::vector<std::string>& mas) {
  lineas.insert(lineas.end(), mas.begin(), mas.end());
}

}  // namespace

// Needs both sources: the name and the number of dishes come from datos_, the money and occupancy
// figures from analisis_. If either is missing, the user is asked to load data.
std::string RestaurantChatbot::_resumen_general() const {
  if (!datos_ || !analisis_) return "Carga los datos de tu restaurante para ver el resumen.";
  const EstructuraCostes costes = analisis_->analisis_costes();
  const CortoPlazo corto = analisis_->analisis_corto_plazo();
  std::vector<std::string> lineas = {
      "📊 RESUMEN DE " + to_upper(datos_->nombre_restaurante),
      "",
      "💰 Ingresos/mes: " + euros2(costes.ingresos) + "€",
      "📉 Costes/mes: " + euros2(costes.costes_totales) + "€",
      "💵 Beneficio: " + euros2(costes.beneficio_neto) + "€",
      "📊 Margen neto: " + dec1(costes.margen_neto_pct) + "%",
      "🎫 Ticket medio: " + dec2(corto.ticket_medio) + "€",
      "👥 Clientes/servicio: " + dec1(corto.clientes_por_servicio),
      "🏠 Ocupación: " + dec1(corto.ocupacion_media) + "%",
      "💸 Cash flow: " + euros2(corto.cash_flow_mensual) + "€",
      "📋 Platos en carta: " + entero(static_cast<long long>(datos_->platos.size())),
      "",
  };
  // The summary always closes with a status: the all-clear line when the cost analysis raised
  // nothing, otherwise its alerts in their given order.
  if (costes.alertas.empty())
    lineas.emplace_back("✅ Sin alertas críticas");
  else
    anadir(lineas, costes.alertas);
  return unir(lineas);
}

// One analysis serves three answers: the best dishes, the worst dishes, or the whole menu by
// category. The words in msg choose, and msg must already be in lower case because the keywords
// are compared as written.
std::string RestaurantChatbot::_menu_engineering_chat(std::string_view msg) const {
  if (!analisis_) return "Carga datos y lanza el análisis primero.";
  const Result<MenuEngineering> resultado = analisis_->menu_engineering();
  // The error has to be handled before std::get below, which would throw on a result that holds no
  // MenuEngineering.
  if (const auto* e = std::get_if<ErrorRecord>(&resultado))
    return "No se puede analizar la carta: " + e->error;
  const MenuEngineering& me = std::get<MenuEngineering>(resultado);

  // Tested first, so a question with both «mejor» and «peor» gets the star list. «mejor» also
  // matches inside longer words such as «mejores».
  if (contiene(msg, {"mejor", "estrella", "mantengo"})) {
    std::vector<std::string> lineas = {"⭐ Tus ESTRELLAS (mantener y promocionar):", ""};
    // Rows keep the order of clasificacion; nothing is sorted here.
    for (const PlatoClasificado& p : me.clasificacion) {
      if (p.categoria != Categoria::estrella) continue;
      lineas.push_back("  • " + p.plato + ": PV " + dec2(p.precio) + "€, Margen " +
                       dec2(p.margen_bruto) + "€, " + entero(p.unidades) + " uds/mes");
    }
    // The list starts with a title and an empty line, so a size of 2 means no dish matched.
    // Changing those opening lines means changing this number too.
    if (lineas.size() == 2) return "No tienes platos estrella actualmente. Revisa tu carta.";
    return unir(lineas);
  }

  // «¿qué plato elimino?» reaches this method through the menu keywords and then lands here
  // through «elimino».
  if (contiene(msg, {"peor", "perro", "elimino", "quito"})) {
    std::vector<std::string> lineas = {"🐕 Tus PERROS (considerar eliminar):", ""};
    for (const PlatoClasificado& p : me.clasificacion) {
      if (p.categoria != Categoria::perro) continue;
      lineas.push_back("  • " + p.plato + ": PV " + dec2(p.precio) + "€, Margen " +
                       dec2(p.margen_bruto) + "€, solo " + entero(p.unidades) + " uds/mes");
    }
    // The same count of two opening lines as for the stars; it must run before the closing tip is
    // added, or the list would never look empty.
    if (lineas.size() == 2) return "¡No tienes platos perro! Tu carta está bien equilibrada.";
    lineas.emplace_back("");
    lineas.emplace_back("💡 Elimina estos platos o reformula completamente la receta y precio.");
    return unir(lineas);
  }

  std::vector<std::string> lineas = {
      "🍽️ MENU ENGINEERING (" + entero(static_cast<long long>(me.clasificacion.size())) +
          " platos):",
      "",
  };
  // No keyword chose a subset, so the dishes are listed by category, in the order of
  // MENU_CATEGORIES.
  for (std::size_t c = 0; c < MENU_CATEGORIES.size(); ++c) {
    // The index doubles as the enum value, so Categoria must number its values from 0 in the same
    // order as MENU_CATEGORIES; otherwise dishes would appear under another category's label.
    const auto categoria = static_cast<Categoria>(c);
    // The rows are gathered before the heading is written because the heading shows their number.
    std::vector<std::string> platos;
    for (const PlatoClasificado& p : me.clasificacion) {
      if (p.categoria != categoria) continue;
      platos.push_back("  • " + p.plato + " — PV:" + dec2(p.precio) +
                       "€ Margen:" + dec2(p.margen_bruto) + "€ Uds:" + entero(p.unidades));
    }
    // An empty category gets neither heading nor blank line.
    if (platos.empty()) continue;
    lineas.emplace_back("");
    lineas.push_back(std::string(MENU_CATEGORIES[c].label) + " (" +
                     entero(static_cast<long long>(platos.size())) + "):");
    anadir(lineas, platos);
  }
  lineas.emplace_back("");
  // At most three recommendations here, while the weekly report takes two from the same list.
  for (std::size_t i = 0; i < me.recomendaciones.size() && i < 3; ++i)
    lineas.push_back(me.recomendaciones[i]);
  return unir(lineas);
}

// Either a list of saving ideas or the cost breakdown. «cómo bajar costes» is routed here by
// «coste» and gets the ideas through «bajar»; «qué gastos tengo» gets the breakdown.
std::string RestaurantChatbot::_costes_chat(std::string_view msg) const {
  if (!analisis_) return std::string(kCargaDatos);
  const EstructuraCostes costes = analisis_->analisis_costes();

  if (contiene(msg, {"reducir", "ahorrar", "bajar"})) {
    // The restaurant's own percentages come first so the fixed advice can be read against them.
    // The reference constants are fractions, hence the × 100, while the pct_ values are already
    // percentages.
    return unir({
        "💡 ESTRATEGIAS PARA REDUCIR COSTES:",
        "",
        "Tu % MP actual: " + dec1(costes.pct_materia_prima) +
            "% (ref: " + dec0(REF_MATERIA_PRIMA * 100) + "%)",
        "Tu % Personal: " + dec1(costes.pct_personal) + "% (ref: " + dec0(REF_PERSONAL * 100) +
            "%)",
        "",
        "Materia prima:",
        "  1. Negociar volumen con proveedores",
        "  2. Comprar de temporada",
        "  3. Reducir mermas (FIFO estricto)",
        "  4. Estandarizar porciones (fichas técnicas)",
        "",
        "Personal:",
        "  1. Optimizar turnos según ocupación real",
        "  2. Formación para polivalencia",
        "  3. Incentivos por productividad",
        "",
        "Generales:",
        "  1. Renegociar alquiler o buscar alternativas",
        "  2. Comparar proveedores de suministros",
        "  3. Inversión en eficiencia energética",
    });
  }

  // The fixed and variable totals are read from the data behind the analysis; their percentages
  // and the overall total come from costes.
  const DatosRestaurante& datos = analisis_->datos();
  // The alerts follow an empty line; with none the text ends right after that empty line,
  // i.e. with two line breaks after the personal line.
  std::string texto = unir({
      "💰 ESTRUCTURA DE COSTES:",
      "",
      "Fijos: " + euros2(datos.costes_fijos_total()) + "€ (" + dec1(costes.pct_costes_fijos) + "%)",
      "Variables: " + euros2(datos.costes_variables_total()) + "€ (" +
          dec1(costes.pct_costes_variables) + "%)",
      "TOTAL: " + euros2(costes.costes_totales) + "€ (" + dec1(costes.pct_costes_totales) + "%)",
      "",
      "% MP: " + dec1(costes.pct_materia_prima) + "% " + (costes.ref_mp_ok ? "✅" : "⚠️ ALTO"),
      "% Personal: " + dec1(costes.pct_personal) + "% " +
          (costes.ref_personal_ok ? "✅" : "⚠️ ALTO"),
  });
  // unir leaves no break after its last line, so one break ends the staff line and the second
  // makes the empty line.
  texto += "\n\n";
  texto += unir(costes.alertas);
  return texto;
}

// Works from datos_ alone, so prices can be compared without an analysis. The question text plays
// no part, hence the unnamed parameter.
std::string RestaurantChatbot::_precios_chat(std::string_view /*msg*/) const {
  if (!datos_ || datos_->platos.empty()) return "Añade platos a tu carta para análisis de precios.";
  std::vector<std::string> lineas = {"💶 ANÁLISIS DE PRECIOS:", ""};
  for (const Plato& p : datos_->platos) {
    // Shared start of the row, so dishes with and without a cost line up in the same format.
    const std::string inicio = "  " + p.nombre + ": PV " + dec2(p.precio_venta) + "€ | ";
    // A zero cost would make the suggested price zero, and the deviation below divides by it.
    if (p.coste_mp == 0) {
      // Without a raw-material cost there is no suggested price to measure against.
      lineas.push_back(inicio + "Sin coste de materia prima con el que comparar");
      continue;
    }
    // The price at which raw material takes exactly the reference share of the sale. If that share
    // were 0.30, a cost of 3 € would suggest 10 €.
    const double sugerido = p.coste_mp / REF_MATERIA_PRIMA;
    // Signed percentage of the suggested price: selling at 8 € against a suggested 10 € gives −20,
    // selling at 12 € gives +20.
    const double desviacion = (p.precio_venta - sugerido) / sugerido * 100;
    std::string estado;
    // The accepted band is open at both ends: 14.9 and −14.9 pass, 15 and −15 do not. Once it is
    // ruled out, the remaining tests only have to tell low from high.
    if (std::abs(desviacion) < 15)
      estado = "✅";
    else if (desviacion <= -15)  // exactly −15 asks for a rise, as +15 asks for a review
      estado = "⬆️ subir";
    else
      estado = "⬇️ revisar";
    lineas.push_back(inicio + "Sugerido " + dec2(sugerido) + "€ | " + estado);
  }
  lineas.emplace_back("");
  lineas.emplace_back("PVP con IVA (10%) = PV × 1.10");
  return unir(lineas);
}

// Two separate refusals: no analysis asks for data, while an analysis that cannot give a
// break-even point passes on its own error text.
std::string RestaurantChatbot::_punto_muerto_chat() const {
  if (!analisis_) return std::string(kCargaDatos);
  const Result<PuntoMuerto> resultado = analisis_->punto_muerto();
  if (const auto* e = std::get_if<ErrorRecord>(&resultado))
    return "No se puede calcular: " + e->error;
  // Valid because the error case has returned, and a reference into resultado, which lives until
  // the text is built.
  const PuntoMuerto& pm = std::get<PuntoMuerto>(resultado);
  return unir({
      "📈 PUNTO MUERTO:",
      "",
      "Necesitas vender " + dec0(pm.punto_muerto_unidades) + " platos/mes (" +
          euros0(pm.punto_muerto_euros) + "€)",
      "Actualmente vendes: " + entero(pm.platos_actuales) + " platos",
      std::string("Estado: ") + (pm.superado ? "✅ SUPERADO" : "❌ NO ALCANZADO"),
      "Margen de seguridad: " + dec1(pm.margen_seguridad_pct) + "%",
      "",
      "💡 Para bajar el punto muerto: reduce costes fijos o aumenta margen por plato.",
  });
}

// analisis_stock returns a plain value, not a Result, so the missing analysis is the one case to
// handle before formatting.
std::string RestaurantChatbot::_stock_chat() const {
  if (!analisis_) return std::string(kCargaDatos);
  const AnalisisStock stock = analisis_->analisis_stock();
  return unir({
      "📦 GESTIÓN DE STOCK:",
      "",
      "Stock medio: " + euros2(stock.stock_medio) + "€",
      "Consumo: " + euros2(stock.consumo_periodo) + "€",
      "Rotación: " + dec1(stock.rotacion) + " veces/año",
      "Días de stock: " + dec0(stock.dias_stock) + " días",
      "Eficiencia: " + stock.eficiencia,
      "",
      "💡 FIFO siempre. Ideal: rotación 20-50 para perecederos.",
  });
}

// The monthly customers are the figure entered in the data; the per-service count, ticket and
// occupancy come from the short-term analysis.
std::string RestaurantChatbot::_clientes_chat() const {
  if (!analisis_) return std::string(kCargaDatos);
  const CortoPlazo corto = analisis_->analisis_corto_plazo();
  return unir({
      "👥 ANÁLISIS DE CLIENTES:",
      "",
      "Clientes/mes: " + entero(analisis_->datos().clientes_mes),
      "Por servicio: " + dec1(corto.clientes_por_servicio),
      "Ticket medio: " + dec2(corto.ticket_medio) + "€",
      "Ocupación: " + dec1(corto.ocupacion_media) + "%",
      "",
      "💡 Para aumentar clientes:",
      "  1. Menú del día competitivo para mediodía",
      "  2. Eventos temáticos",
      "  3. Programa de fidelización",
      "  4. Presencia en redes y Google Maps",
      "  5. Alianzas con empresas cercanas",
  });
}

// liquidez_ok selects the status line, the same flag that triggers the cash-flow warning in the
// daily note, so both answers agree.
std::string RestaurantChatbot::_liquidez_chat() const {
  if (!analisis_) return std::string(kCargaDatos);
  const CortoPlazo corto = analisis_->analisis_corto_plazo();
  return unir({
      "💸 LIQUIDEZ Y CASH FLOW:",
      "",
      "Cash flow mensual: " + euros2(corto.cash_flow_mensual) + "€",
      "Ingreso diario: " + euros2(corto.ingreso_diario) + "€",
      "Coste diario: " + euros2(corto.coste_diario) + "€",
      corto.liquidez_ok ? "✅ Positivo" : "🚨 NEGATIVO — Riesgo de impago",
      "",
      "💡 Consejos:",
      "  1. Reserva 2-3 meses de costes fijos",
      "  2. Negocia plazos con proveedores (30-60 días)",
      "  3. Cobra al contado siempre que puedas",
      "  4. No inmovilices dinero en stock excesivo",
  });
}

// Each rule adds its own line and none excludes another, so a restaurant can get several. The
// order of the tests is the order shown: costs and margin first, dishes after.
std::string RestaurantChatbot::_consejos_chat() const {
  if (!analisis_) return "Carga datos para recibir consejos personalizados.";
  const EstructuraCostes costes = analisis_->analisis_costes();
  const Result<MenuEngineering> me = analisis_->menu_engineering();
  std::vector<std::string> consejos;
  // Strict limit on a percentage: 40.0 brings no advice, 40.1 does.
  if (costes.pct_materia_prima > 40)
    consejos.emplace_back("🔴 Tu coste de MP es alto. Negocia con proveedores o ajusta porciones.");
  // Also strict: a margin of exactly 8 passes, and a loss, being negative, always brings the
  // warning.
  if (costes.margen_neto_pct < 8)
    consejos.emplace_back("🔴 Margen muy bajo. Necesitas subir precios o reducir costes ya.");
  // If the menu analysis failed, only the dish advice is skipped; the cost advice above still
  // stands.
  if (const auto* m = std::get_if<MenuEngineering>(&me)) {
    const long long perros = m->de(Categoria::perro).count;
    const long long estrellas = m->de(Categoria::estrella).count;
    // One or two such dishes are tolerated; the third brings the advice.
    if (perros > 2)
      consejos.push_back("🟡 Tienes " + entero(perros) +
                         " platos 'perro'. Elimina al menos la mitad.");
    if (estrellas > 0)
      consejos.push_back("🟢 Tienes " + entero(estrellas) +
                         " estrellas. Destácalas en la carta y promuévelas.");
  }
  // Shown only when no rule fired. The star advice counts as well, so a single star dish is enough
  // to replace this line.
  if (consejos.empty())
    consejos.emplace_back("✅ Tu restaurante está razonablemente bien. Sigue monitorizando.");
  // The heading goes into a separate list so that the emptiness test above sees advice only.
  std::vector<std::string> lineas = {"💡 CONSEJOS PERSONALIZADOS:", ""};
  anadir(lineas, consejos);
  return unir(lineas);
}

}  // namespace fondalia
