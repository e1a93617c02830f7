/*
 * Answers the owner's questions in Spanish. chat normalises the text, has comprender pick a topic
 * using the names of dishes, ingredients, recipes and suppliers, and calls the method that writes
 * that answer. Questions about past months are taken out before that dispatch, and what-if
 * questions go through whatif_comprendido, which turns the words into percentage changes. An empty
 * answer from a handler means it has nothing to say, and chat then replies with the generic help.
 * The keyword tables here feed the older, simpler reading by intent, which still helps to route
 * questions.
 */
#include "core/assistant/chatbot.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "core/assistant/chatbot_comprension.hpp"
#include "core/assistant/chatbot_texto.hpp"
#include "core/model/config.hpp"
#include "core/text/text.hpp"

namespace fondalia {

using namespace chatbot_texto;

namespace {

// `claves` only refers to its keywords and does not own them. Their storage lives as long as the
// table because the table is a static initialised in place; a Regla filled from a temporary list
// elsewhere would be left dangling.
struct Regla {
  Intencion intencion;
  std::initializer_list<std::string_view> claves;
};

// Order matters: the first list with a keyword inside the question wins. The what-if list
// comes before costs, prices and customers so that «si reduzco costes» is a simulation.
const std::array<Regla, 14>& reglas() {
  // A new keyword must be weighed against all the lists above it, since a broad one hides those
  // below. «precio de un plato» is a menu question, because "plato" is tried before "precio".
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

// Null pointers are accepted: without the record, the analysis or the engine, the code below falls
// back to general texts or a notice that the simulation is not available.
RestaurantChatbot::RestaurantChatbot(const DatosRestaurante* datos_restaurante,
                                     const AnalisisFinanciero* analisis,
                                     const PredictionSource* ai_engine, Clock clock)
    : datos_(datos_restaurante), analisis_(analisis), ai_(ai_engine), clock_(std::move(clock)) {}

// The keywords are written in lower case, so a question has to pass through here before intencion
// can match it.
std::string RestaurantChatbot::normalizar(std::string_view mensaje) {
  return trim(to_lower(mensaje));
}

Intencion RestaurantChatbot::intencion(std::string_view normalizado) {
  for (const Regla& regla : reglas()) {
    if (contiene(normalizado, regla.claves)) return regla.intencion;
  }
  return Intencion::ninguna;
}

// `plegado` must already be folded with fold_for_matching, as the keywords are; otherwise the
// plain substring search misses them.
Intencion RestaurantChatbot::intencion_plegada(std::string_view plegado) {
  // The keyword lists folded once, in the same order.
  static const std::vector<std::pair<Intencion, std::vector<std::string>>> plegadas = [] {
    std::vector<std::pair<Intencion, std::vector<std::string>>> v;
    for (const Regla& regla : reglas()) {
      std::vector<std::string> claves;
      for (std::string_view clave : regla.claves)
        claves.push_back(fold_for_matching(clave));
      v.emplace_back(regla.intencion, std::move(claves));
    }
    return v;
  }();
  for (const auto& [tema, claves] : plegadas) {
    // Keywords match inside longer words too, which is how "predic" finds «predicciones». One that
    // folded to an empty string would match any question.
    for (const std::string& clave : claves)
      if (plegado.find(clave) != std::string_view::npos) return tema;
  }
  return Intencion::ninguna;
}

namespace {

// A percentage as the owner would write it: "10", "2.5".
std::string pct_texto(double v) {
  // Percentages obtained by division may miss a whole number by a hair; within 1e-9 they are
  // written without decimals. Others get one decimal, so 2.04 reads "2.0".
  const double r = std::round(v);
  return std::abs(v - r) < 1e-9 ? fmt_fixed(v, 0) : fmt_fixed(v, 1);
}

// Adds just the plus, since a negative number brings its own minus: 5 gives "+5%", -10 gives
// "-10%" and 0 gives "0%".
std::string con_signo(double v) {
  return (v > 0 ? "+" : "") + pct_texto(v) + "%";
}

}  // namespace

// Tries three routes in order: the evolution over past months, the handler of the understood
// topic, and the generic help.
std::string RestaurantChatbot::chat(std::string_view mensaje) const {
  const std::string msg = normalizar(mensaje);
  if (msg.empty()) return _respuesta_generica(msg);
  const Intencion por_claves = intencion(msg);
  std::vector<std::string> nombres;
  // The names are copied in the order of datos_->platos, so a dish position found by comprender
  // can be used directly as an index into that vector. Without a record the list stays empty and
  // no dish can be matched by name.
  if (datos_) {
    nombres.reserve(datos_->platos.size());
    for (const Plato& p : datos_->platos)
      nombres.push_back(p.nombre);
  }
  std::vector<std::string> ingredientes, recetas, proveedores;
  if (cocina_) {
    for (const PrecioActual& i : cocina_->ingredientes) {
      ingredientes.push_back(i.ingrediente);
      // Several ingredients often share a supplier, so each one is listed once, in order of first
      // appearance, and blank names are skipped.
      if (!i.proveedor.empty() &&
          std::find(proveedores.begin(), proveedores.end(), i.proveedor) == proveedores.end())
        proveedores.push_back(i.proveedor);
    }
    for (const CosteReceta& r : cocina_->recetas)
      recetas.push_back(r.plato);
  }
  const Comprension c = comprender(msg, nombres, ingredientes, recetas, proveedores);
  // Kitchen questions, the daily log and the month's forecast have handlers of their own. They are
  // kept out of the evolution check below, which could otherwise claim them when they mention a
  // month or a change over time.
  const bool de_cocina = c.tema == Tema::cocina_subidas || c.tema == Tema::cocina_receta ||
                         c.tema == Tema::cocina_recetas || c.tema == Tema::cocina_margen ||
                         c.tema == Tema::cocina_ingrediente;
  const bool otro_tema = c.tema == Tema::registro_diario || c.tema == Tema::prevision_mes;

  if (datos_ && !datos_->historico_mensual.empty() && !de_cocina && !otro_tema) {
    // A question that another topic understands goes to the evolution only when it names
    // the evolution or a past month itself.
    Intencion tema = por_claves;
    // When no keyword matched, the topic comes from comprender's described intent, and any other
    // topic counts as a general summary. That choice decides how readily the next test hands the
    // question to the evolution.
    if (tema == Intencion::ninguna)
      tema = c.tema == Tema::descrito ? c.descrita : Intencion::resumen;
    if (es_pregunta_de_evolucion(msg, tema)) {
      const std::string respuesta = _evolucion_chat(msg);
      // Returns at once, so a question taken by the evolution never reaches the switch, even when
      // the evolution has nothing to tell.
      return respuesta.empty() ? _respuesta_generica(msg) : respuesta;
    }
  }

  std::string respuesta;
  switch (c.tema) {
    case Tema::descrito:
      // The handler reads the words again for details, so it gets the question followed by the
      // extra words comprender prepared for it.
      respuesta = responder(c.descrita, msg + " " + c.para_manejador);
      break;
    case Tema::beneficio:
      respuesta = _beneficio_chat();
      break;
    case Tema::alertas:
      respuesta = _alertas_chat();
      break;
    case Tema::roi:
      respuesta = _roi_chat();
      break;
    case Tema::salud:
      respuesta = _salud_chat();
      break;
    case Tema::cortesia:
      respuesta =
          "😊 ¡A ti! Cuando quieras, pregúntame por tu beneficio, tu punto muerto, "
          "cualquier plato de tu carta o «¿y si subo precios un 5%?».";
      break;
    case Tema::desglose:
      respuesta = _desglose_chat();
      break;
    case Tema::suministros:
      respuesta = _suministros_chat();
      break;
    case Tema::registro_diario:
      respuesta = _registro_diario_chat();
      break;
    case Tema::prevision_mes:
      respuesta = _prevision_mes_chat(c.mes_pedido);
      break;
    case Tema::definicion:
      respuesta = _definicion_chat(c.termino);
      break;
    case Tema::plato:
      // The cast relies on comprender giving a position of zero or more whenever it picks this
      // topic.
      respuesta = _plato_chat(static_cast<std::size_t>(c.plato));
      break;
    case Tema::plato_ausente:
      respuesta = _plato_ausente_chat(c.plato_pedido);
      break;
    case Tema::fuera_de_ambito:
      respuesta = _fuera_de_ambito_chat();
      break;
    case Tema::whatif_no_simulable:
      respuesta = _whatif_no_simulable_chat(c.partida);
      break;
    case Tema::whatif_fuera_rango:
      respuesta = std::string(AVISO_PORCENTAJE_FUERA_DE_RANGO);
      break;
    case Tema::whatif_plato: {
      // datos_ is used without a test: this topic needs a dish found in `nombres`, and that list
      // is empty when there is no record.
      const Plato& p = datos_->platos[static_cast<std::size_t>(c.plato)];
      // The first figure present wins: a new price, then a change in euros, then a percentage;
      // with none the price stays as it is. The euro change is added with the sign it carries,
      // while the percentage takes its sign from the direction: a 12€ dish lowered by 10 % becomes
      // 10.80€.
      double nuevo = p.precio_venta;
      if (c.precio)
        nuevo = *c.precio;
      else if (c.delta_precio)
        nuevo = p.precio_venta + *c.delta_precio;
      else if (c.porcentaje)
        nuevo = p.precio_venta *
                (1 + (c.direccion == Direccion::baja ? -*c.porcentaje : *c.porcentaje) / 100);
      respuesta = _whatif_plato_chat(static_cast<std::size_t>(c.plato), nuevo);
      break;
    }
    case Tema::whatif:
      respuesta = whatif_comprendido(c, msg);
      break;
    case Tema::cocina_subidas:
      respuesta = _cocina_subidas_chat(c.proveedor);
      break;
    case Tema::cocina_receta:
      respuesta = _cocina_receta_chat(c.receta, c.plato, c.plato_pedido);
      break;
    case Tema::cocina_recetas:
      respuesta = _cocina_recetas_chat();
      break;
    case Tema::cocina_margen:
      respuesta = _cocina_margen_chat(c.ingrediente, c.receta, c.plato);
      break;
    case Tema::cocina_ingrediente:
      respuesta = _cocina_ingrediente_chat(c.ingrediente, c.plato_pedido);
      break;
  }
  // The one place where an empty answer becomes the help text, so handlers can return "" freely.
  if (respuesta.empty()) respuesta = _respuesta_generica(msg);
  return respuesta;
}

// Maps an intent to its handler. Only the handlers that look for details in the wording receive
// the question. Leaving out a default lets the compiler warn when a new intent has no case.
std::string RestaurantChatbot::responder(Intencion tema, const std::string& msg) const {
  switch (tema) {
    case Intencion::explicacion:
      return _explain_calculation(msg);
    case Intencion::resumen:
      return _resumen_general();
    case Intencion::menu:
      return _menu_engineering_chat(msg);
    case Intencion::whatif:
      return _whatif_chat(msg);
    case Intencion::costes:
      return _costes_chat(msg);
    case Intencion::precios:
      return _precios_chat(msg);
    case Intencion::punto_muerto:
      return _punto_muerto_chat();
    case Intencion::stock:
      return _stock_chat();
    case Intencion::clientes:
      return _clientes_chat();
    case Intencion::predicciones:
      return _predicciones_chat();
    case Intencion::benchmark:
      return _benchmark_chat();
    case Intencion::liquidez:
      return _liquidez_chat();
    case Intencion::consejos:
      return _consejos_chat();
    case Intencion::saludo:
      return _saludo();
    case Intencion::ninguna:
      break;
  }
  return "";
}

// Turns an understood what-if question into percentage changes for the simulation, plus a sentence
// that states the scenario. Amounts in euros, clients, employees or a target share are first
// converted to a percentage, because the simulation takes nothing else. Figures outside the
// accepted range end in a notice instead of a table.
std::string RestaurantChatbot::whatif_comprendido(const Comprension& c,
                                                  const std::string& msg) const {
  if (!ai_) return std::string(AVISO_SIMULACION_NO_DISPONIBLE);
  CambiosSimulacion cambios;
  std::string escenario;
  // A question without a figure, such as «¿y si subo precios?», is simulated with 10 %.
  const double pct = c.porcentaje.value_or(10);
  const double con_sentido = c.direccion == Direccion::baja ? -pct : pct;
  // Prices, clients or staff cannot fall by more than all they are. This looks at the stated
  // percentage alone; a percentage worked out from clients or a target share has its own test in
  // its case below.
  if (c.direccion == Direccion::baja && pct > 100 &&
      (c.palanca == Palanca::precios || c.palanca == Palanca::clientes ||
       c.palanca == Palanca::personal))
    return std::string(AVISO_PORCENTAJE_FUERA_DE_RANGO);
  switch (c.palanca) {
    case Palanca::escenario:
      // The standard scenario is fixed: the direction and percentage read from the question play
      // no part.
      cambios.precio_cambio_pct = 5;
      cambios.clientes_cambio_pct = 10;
      escenario = "Escenario estándar: precios +5% y clientes +10%";
      break;
    case Palanca::precios:
      // Both totals must be positive, since the average price divides one by the other and then
      // serves as a divisor itself. With 20000€ from 2000 units the average is 10€, so 0.50€ more
      // per dish is a rise of 5 %.
      if (c.euros_por_plato && datos_ && datos_->unidades_totales() > 0 &&
          datos_->ingresos_totales() > 0) {
        // So many euros on every dish: the same rise on the average price sold.
        const double medio =
            datos_->ingresos_totales() / static_cast<double>(datos_->unidades_totales());
        const double euros =
            c.direccion == Direccion::baja ? -*c.euros_por_plato : *c.euros_por_plato;
        cambios.precio_cambio_pct = euros / medio * 100;
        escenario = "Escenario: " + std::string(euros > 0 ? "+" : "") + fmt_fixed(euros, 2) +
                    "€ en cada plato (" + std::string(euros > 0 ? "+" : "") +
                    fmt_fixed(cambios.precio_cambio_pct, 1) + "% sobre un precio medio de " +
                    fmt_fixed(medio, 2) + "€; las ventas reaccionan al precio)";
        break;
      }
      // Also the way out when euros per dish were asked for but there are no sales to average: the
      // percentage, 10 if none was given, is used instead.
      cambios.precio_cambio_pct = con_sentido;
      escenario = "Escenario: precios de toda la carta " + con_signo(con_sentido) +
                  " (las ventas reaccionan al precio)";
      break;
    case Palanca::materia_prima:
      // Set before looking at a target share, so that the `break` below, which leaves the whole
      // switch, still has a valid change and sentence to fall back on.
      cambios.costes_mp_cambio_pct = con_sentido;
      escenario = "Escenario: coste de materia prima " + con_signo(con_sentido);
      if (c.porcentaje_objetivo && analisis_) {
        // «sube al 35 %»: the raw material's share of revenue reaches that level.
        const double hoy = analisis_->analisis_costes().pct_materia_prima;
        if (hoy <= 0 || !std::isfinite(hoy)) break;
        // With revenue unchanged the share moves in step with the cost: from 30 % to 36 % the cost
        // must rise by 36/30 - 1, that is 20 %. Only the upper limit is tested, because a target
        // of zero or more cannot give less than -100 %.
        cambios.costes_mp_cambio_pct = (*c.porcentaje_objetivo / hoy - 1) * 100;
        if (cambios.costes_mp_cambio_pct > kMaxPorcentajeWhatIf)
          return std::string(AVISO_PORCENTAJE_FUERA_DE_RANGO);
        escenario = "Escenario: food cost del " + dec1(hoy) + "% al " +
                    pct_texto(*c.porcentaje_objetivo) + "% (coste de materia prima " +
                    (cambios.costes_mp_cambio_pct > 0 ? "+" : "") +
                    dec1(cambios.costes_mp_cambio_pct) + "%)";
      }
      break;
    case Palanca::clientes:
      if (c.clientes_absolutos && datos_ && datos_->clientes_mes > 0) {
        // So many clients more or fewer: their share of the month's clients.
        const double n =
            c.direccion == Direccion::baja ? -*c.clientes_absolutos : *c.clientes_absolutos;
        // Fifty clients more on a month of 1000 is +5 %. The limits are tested again here because
        // the check at the top saw only the stated percentage, not this one.
        cambios.clientes_cambio_pct = n / static_cast<double>(datos_->clientes_mes) * 100;
        if (cambios.clientes_cambio_pct > kMaxPorcentajeWhatIf ||
            cambios.clientes_cambio_pct < -100)
          return std::string(AVISO_PORCENTAJE_FUERA_DE_RANGO);
        escenario = "Escenario: " + std::string(n > 0 ? "+" : "") + fmt_fixed(n, 0) +
                    " clientes al mes (" + std::string(n > 0 ? "+" : "") +
                    fmt_fixed(cambios.clientes_cambio_pct, 1) + "% de tus " +
                    fmt_int(datos_->clientes_mes) + ")";
        break;
      }
      cambios.clientes_cambio_pct = con_sentido;
      escenario = "Escenario: clientes " + con_signo(con_sentido);
      break;
    case Palanca::personal:
      cambios.personal_cambio_pct = con_sentido;
      escenario = "Escenario: coste de personal fijo " + con_signo(con_sentido);
      if (c.porcentaje_objetivo && analisis_ && datos_ && datos_->coste_personal_fijo() > 0) {
        // «el personal sube al 40 %»: the staff's share of revenue reaches that level; the
        // simulation moves the fixed staff cost by the euros that takes.
        const EstructuraCostes e = analisis_->analisis_costes();
        // Without a usable current share there is nothing to scale from, so the plain percentage
        // set above stays.
        if (e.pct_personal <= 0 || !std::isfinite(e.pct_personal)) break;
        // The target is a share of all staff cost, but the simulation scales only the fixed part,
        // so the euros needed are worked out on the total and then divided by the fixed cost. With
        // 8000€ of staff at 32 % of revenue, 5000€ of it fixed, a target of 40 % takes 2000€ more,
        // which is +40 % on the fixed part.
        const double euros =
            datos_->coste_personal() * (*c.porcentaje_objetivo / e.pct_personal - 1);
        cambios.personal_cambio_pct = euros / datos_->coste_personal_fijo() * 100;
        // A low target can ask for more than the fixed part holds: in the same example, 10 % means
        // 5500€ less out of 5000€, or -110 %, and is refused.
        if (cambios.personal_cambio_pct > kMaxPorcentajeWhatIf ||
            cambios.personal_cambio_pct < -100)
          return std::string(AVISO_PORCENTAJE_FUERA_DE_RANGO);
        escenario =
            "Escenario: personal del " + dec1(e.pct_personal) + "% al " +
            pct_texto(*c.porcentaje_objetivo) + "% de los ingresos (coste de personal fijo " +
            (cambios.personal_cambio_pct > 0 ? "+" : "") + dec1(cambios.personal_cambio_pct) + "%)";
      }
      break;
    case Palanca::empleado: {
      // Both figures are divisors below, so without them the answer asks for the data instead of
      // simulating.
      if (!datos_ || datos_->personal_total <= 0 || datos_->coste_personal_fijo() <= 0)
        return "👥 Para simular una persona más o menos en plantilla necesito saber cuántas "
               "personas trabajan y su coste fijo: complétalo en los datos del restaurante.";
      // One person costs the average of all staff cost: 8000€ among 4 people is 2000€. The sign of
      // c.empleados says whether people join or leave, so the direction is not consulted.
      const double medio = datos_->coste_personal() / static_cast<double>(datos_->personal_total);
      const double delta = medio * c.empleados;
      cambios.personal_cambio_pct = delta / datos_->coste_personal_fijo() * 100;
      const int n = std::abs(c.empleados);
      // The sign is written apart and the amount passed as an absolute value, so that a reduction
      // does not show two minus signs.
      escenario = "Escenario: " + entero(n) + (n == 1 ? " empleado " : " empleados ") +
                  (c.empleados > 0 ? "más" : "menos") + " (" + (delta > 0 ? "+" : "-") +
                  euros0(std::abs(delta)) +
                  "€/mes, el coste medio de una persona: " + euros0(medio) + "€)";
      break;
    }
  }
  // The plain keyword reading of the same question: when it gives this very change, the
  // answer is its table as it always was; otherwise the table says what it simulated.
  const CambiosSimulacion por_claves = cambios_descritos(msg);
  // The comparison is exact on purpose of showing the sentence only: a tiny difference adds the
  // scenario line but never alters the simulated figures, since `cambios` is what gets passed on
  // either way.
  if (por_claves.precio_cambio_pct == cambios.precio_cambio_pct &&
      por_claves.costes_mp_cambio_pct == cambios.costes_mp_cambio_pct &&
      por_claves.clientes_cambio_pct == cambios.clientes_cambio_pct &&
      por_claves.personal_cambio_pct == cambios.personal_cambio_pct)
    escenario.clear();
  return _whatif_cambios_chat(cambios, escenario);
}

// Each phrase in quotes is meant to be typed back, so it must contain a keyword of reglas() that
// leads to the topic beside it. Without a record the text speaks of "tu restaurante".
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

// The last resort for an empty question or an empty answer. It uses no data, so it works with
// every pointer null, and its quoted examples must stay recognisable just like those of the
// greeting.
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
