/*
 * Turns a free-text question into an answer. The question is trimmed and put in lower case,
 * matched against an ordered keyword table to get one topic, and passed to that topic's method,
 * which builds the text from the restaurant data and its analysis. Questions about evolution are
 * taken out before the topic is used, provided there is monthly history. An empty string from a
 * method means it has no answer, and a help text then takes its place. The chat methods are const,
 * so no conversation state carries over from one question to the next.
 */
#include "core/chatbot.hpp"

#include <array>
#include <initializer_list>
#include <utility>

#include "core/chatbot_texto.hpp"
#include "core/config.hpp"
#include "core/text.hpp"

namespace fondalia {

using namespace chatbot_texto;

namespace {

// One row of the routing table: a question containing any of claves has this intencion.
struct Regla {
  Intencion intencion;
  // An initializer_list only refers to its elements. They live as long as the table because the
  // rows are written directly in its static initializer; a list copied from a temporary would
  // dangle.
  std::initializer_list<std::string_view> claves;
};

// Order matters: the first list with a keyword inside the question wins. The what-if list
// comes before costs, prices and customers so that «si reduzco costes» is a simulation.
const std::array<Regla, 14>& reglas() {
  // Built on the first call and shared afterwards. The size must grow with the rows: too many fail
  // to compile, while too few leave an empty row that matches nothing.
  static const std::array<Regla, 14> tabla = {{
      {Intencion::explicacion,
       {"cómo calcula", "cómo se calcula", "explica", "fórmula", "por qué", "de dónde sale",
        "cómo has calculado"}},
      {Intencion::resumen,
       {"resumen", "mi restaurante", "cómo voy", "situación", "estado", "overview", "general"}},
      {Intencion::menu,
       {"menú", "carta", "plato", "estrella", "vaca", "puzzle", "perro", "engineering",
        "mejor plato", "peor plato", "qué elimino", "qué mantengo"}},
      {Intencion::whatif,
       {"qué pasa si", "what if", "simula", "escenario", "si subo", "si bajo", "si reduzco",
        "si aumento"}},
      {Intencion::costes,
       {"coste", "gasto", "caro", "barato", "ahorro", "materia prima", "personal", "reducir",
        "ahorrar"}},
      {Intencion::precios,
       {"precio", "subir", "bajar", "cobrar", "iva", "margen", "pvp", "cuánto cobro"}},
      {Intencion::punto_muerto,
       {"punto muerto", "umbral", "break even", "equilibrio", "mínimo para",
        "cuánto necesito vender"}},
      {Intencion::stock,
       {"stock", "inventario", "almacén", "pedido", "proveedor", "compra", "wilson", "rotación"}},
      {Intencion::clientes,
       {"cliente", "ocupación", "servicio", "ticket", "fidelizar", "captar", "comensales",
        "atraer"}},
      {Intencion::predicciones,
       {"predic", "futuro", "pronóstico", "forecast", "siguiente mes", "próximo", "tendencia"}},
      {Intencion::benchmark,
       {"benchmark", "sector", "media", "comparar", "competencia", "referencia", "normal"}},
      {Intencion::liquidez,
       {"liquidez", "cash flow", "tesorería", "pagar", "deuda", "flujo", "dinero"}},
      {Intencion::consejos,
       {"consejo", "mejora", "recomienda", "sugerencia", "qué hago", "ayuda", "tip"}},
      {Intencion::saludo, {"hola", "buenos", "buenas", "qué tal", "hey"}},
  }};
  return tabla;
}

}  // namespace

// datos_restaurante and analisis may be null: the answers test for them and ask for data instead.
// Whatever is passed must outlive the chatbot's use of it. The clock is injected, so the date in
// the daily note can be fixed.
RestaurantChatbot::RestaurantChatbot(const DatosRestaurante* datos_restaurante,
                                     const AnalisisFinanciero* analisis,
                                     const PredictionSource* ai_engine, Clock clock)
    : datos_(datos_restaurante), analisis_(analisis), ai_(ai_engine), clock_(std::move(clock)) {}

// The keywords are in lower case and compared exactly, so «RESUMEN» matches only after this step.
std::string RestaurantChatbot::normalizar(std::string_view mensaje) {
  return trim(to_lower(mensaje));
}

// Keywords match anywhere in the text, even inside a word. «coste de cada plato» gives menu,
// because that row precedes costs, and «hola, dame un resumen» gives resumen, because greetings
// come last. An empty question matches nothing.
Intencion RestaurantChatbot::intencion(std::string_view normalizado) {
  for (const Regla& regla : reglas()) {
    if (contiene(normalizado, regla.claves)) return regla.intencion;
  }
  return Intencion::ninguna;
}

std::string RestaurantChatbot::chat(std::string_view mensaje) const {
  const std::string msg = normalizar(mensaje);
  std::string respuesta;
  const Intencion tema = intencion(msg);
  // Checked before the switch, so an evolution question that also names a topic gets the history
  // answer. Without history it falls through to its ordinary topic.
  if (datos_ && !datos_->historico_mensual.empty() && es_pregunta_de_evolucion(msg, tema)) {
    respuesta = _evolucion_chat(msg);
    return respuesta.empty() ? _respuesta_generica(msg) : respuesta;
  }
  // There is no default label, so a compiler that warns about switches can point out an Intencion
  // value without a case.
  switch (tema) {
    case Intencion::explicacion:
      respuesta = _explain_calculation(msg);
      break;
    case Intencion::resumen:
      respuesta = _resumen_general();
      break;
    case Intencion::menu:
      respuesta = _menu_engineering_chat(msg);
      break;
    case Intencion::whatif:
      respuesta = _whatif_chat(msg);
      break;
    case Intencion::costes:
      respuesta = _costes_chat(msg);
      break;
    case Intencion::precios:
      respuesta = _precios_chat(msg);
      break;
    case Intencion::punto_muerto:
      respuesta = _punto_muerto_chat();
      break;
    case Intencion::stock:
      respuesta = _stock_chat();
      break;
    case Intencion::clientes:
      respuesta = _clientes_chat();
      break;
    case Intencion::predicciones:
      respuesta = _predicciones_chat();
      break;
    case Intencion::benchmark:
      respuesta = _benchmark_chat();
      break;
    case Intencion::liquidez:
      respuesta = _liquidez_chat();
      break;
    case Intencion::consejos:
      respuesta = _consejos_chat();
      break;
    case Intencion::saludo:
      respuesta = _saludo();
      break;
    // Leaves respuesta empty on purpose, so the check after the switch supplies the help text.
    case Intencion::ninguna:
      break;
  }
  // Also catches a topic method that returned nothing, so the user never receives an empty reply.
  if (respuesta.empty()) respuesta = _respuesta_generica(msg);
  return respuesta;
}

// Works before any data is loaded, using «tu restaurante» in place of the name. Unlike the other
// answers built with unir here, the text ends with a line break.
std::string RestaurantChatbot::_saludo() const {
  const std::string nombre = datos_ ? datos_->nombre_restaurante : "tu restaurante";
  return unir({
             "👋 ¡Hola! Soy el asistente de " + std::string(APP_NAME) + ".",
             "",
             "Puedo ayudarte con:",
             "  📊 \"resumen\" — Estado general de " + nombre,
             "  🍽️ \"carta\" — Menu Engineering",
             "  💰 \"costes\" — Análisis de costes",
             "  📈 \"punto muerto\" — Umbral de rentabilidad",
             "  🔮 \"predicciones\" — Forecasting con IA",
             "  📐 \"cómo se calcula el margen\" — Explicación de fórmulas",
             "  📊 \"benchmark\" — Comparativa con el sector",
             "  🔮 \"qué pasa si subo precios 10%\" — Simulaciones",
             "  💡 \"consejos\" — Recomendaciones personalizadas",
         }) +
         "\n";
}

// The same text for every question, so msg is unused. The quoted examples must keep matching the
// keyword table, or the suggestions would lead back here.
std::string RestaurantChatbot::_respuesta_generica(std::string_view /*msg*/) const {
  return unir({
      "No he entendido exactamente tu pregunta. Prueba con:",
      "  • \"resumen\" — Estado del restaurante",
      "  • \"carta\" — Menu Engineering",
      "  • \"cómo se calcula el margen\" — Explicaciones",
      "  • \"qué pasa si subo precios 10%\" — Simulación",
      "  • \"consejos\" — Recomendaciones",
      "  • \"benchmark\" — Comparar con el sector",
  });
}

}  // namespace fondalia
