// The assistant: routing, every answer text to the byte on small hand-computed months,
// the support notes on a fixed date and the answers that ask the engine (through a fake).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/analysis/analysis_engine.hpp"
#include "core/analysis/prediction_source.hpp"
#include "core/assistant/chatbot.hpp"
#include "core/text/text.hpp"

namespace fondalia {
namespace {

using namespace std::chrono_literals;

// Questions go through the assistant here, and the tests compare the intent reached or the text
// returned. A Montaje ties one month, its analysis and a bot together, so a test can change the
// month between questions and see the same bot answer with the new figures. MotorFalso takes the
// engine's place, returning prepared records and noting what it was asked. This helper joins
// expected lines with a break between them and none at the end, so a text that closes with a break
// has to add it itself.
std::string lines(const std::vector<std::string>& ls) {
  std::string out;
  for (std::size_t i = 0; i < ls.size(); ++i)
    out += (i ? "\n" : "") + ls[i];
  return out;
}

// Four dishes, one of each category. Revenue 36000 from 2000 dishes; fixed costs 19000
// (1000 of it depreciation); variable 12800 (10800 raw material); staff 12000 (33.3 %);
// 26 days × 2 services, 1300 covers, 50 seats; stock 1000 → 1000 with 30000 bought.
//   cost shares: fixed 52.8, variable 35.6, total 88.3 (one alert), margin 11.7
//   break-even: pm 18, cvm 6.4, mc 11.6, 1637.93 dishes, 29482.76 €, safety 18.1 %
//   menu: mean margin 11.9, threshold 17.5 → Cachopo ⭐, Croquetas 🐄, Lubina 🧩, Ensalada
//   🐕
DatosRestaurante casa_pepa() {
  DatosRestaurante d;
  d.nombre_restaurante = "Casa Pepa";
  // Plato takes name, price, raw-material cost and units. Revenue is 20000 + 9000 + 5000 + 2000.
  // Unit margins of 14, 9, 18 and 4 add up to 23800 over 2000 units, hence the mean of 11.9.
  // Shares of 50, 30, 10 and 10 % against the 17.5 % threshold leave the first two popular, and a
  // margin above the mean separates Cachopo and Lubina from the others.
  d.platos = {Plato("Cachopo", 20, 6, 1000), Plato("Croquetas", 15, 6, 600),
              Plato("Lubina", 25, 7, 200), Plato("Ensalada", 10, 6, 200)};
  d.alquiler = 8000;
  d.salarios_fijos = 10000;
  d.amortizaciones = 1000;
  // The month's raw material is entered on its own and not summed from the dishes, whose unit
  // costs would give 12200. The expected totals use this 10800, while margins and suggested prices
  // of single dishes use the cost in each Plato.
  d.coste_mp_total = 10800;
  d.salarios_variables = 2000;
  // These two give the customer figures: 1300 over 52 services is 25 per service, which fills 50 %
  // of the 50 seats, and 36000 / 1300 is the average ticket of 27.69 €. The 50 % sits right on the
  // limit of the daily note's tip about low occupancy.
  d.clientes_mes = 1300;
  d.asientos = 50;
  d.stock_inicial = 1000;
  d.stock_final = 1000;
  d.compras_periodo = 30000;
  return d;
}

// The daily note prints the date, so the clock is fixed to this day to keep its text the same on
// every run.
constexpr auto kFecha = std::chrono::year{2026} / std::chrono::March / 7;

// Owns what the bot looks at. The month comes first because members are built in the order they
// are declared: the analysis needs it ready, and the bot takes the address of both. The figures
// are worked out when a question arrives, which is why tests can write to m.datos and ask again.
// The engine is not owned and must outlive the fixture.
struct Montaje {
  DatosRestaurante datos;
  AnalisisFinanciero analisis{datos};
  RestaurantChatbot bot;
  explicit Montaje(DatosRestaurante d, const PredictionSource* ai = nullptr)
      : datos(std::move(d)), bot(&datos, &analisis, ai, Clock::fixed_day(kFecha)) {}
};

// An engine stand-in: answers with fixed records and remembers the changes it was given.
class MotorFalso : public PredictionSource {
 public:
  // Trained by default, so a test that fills in a forecast gets it used. Setting this to false
  // shows which answers depend on training: the forecast does, the simulation does not.
  bool entrenado = true;
  std::vector<PrediccionIngresosMes> prevision;
  ResultadoSimulacion resultado;
  // Mutable because the engine's methods are const, yet the fake has to write down each request it
  // receives. Tests read this list to see the exact change the bot worked out from the words.
  mutable std::vector<CambiosSimulacion> pedidos;
  mutable std::vector<int> meses_pedidos;

  bool is_trained() const override { return entrenado; }
  std::vector<PrediccionIngresosMes> predict_revenue(int months_ahead) const override {
    meses_pedidos.push_back(months_ahead);
    return prevision;
  }
  // The result returned has no link with the change requested. Tests about reading a question
  // therefore look at pedidos, and tests about the table set resultado and look at the text.
  ResultadoSimulacion whatif_simulation(const CambiosSimulacion& c) const override {
    pedidos.push_back(c);
    return resultado;
  }
};

// ---------------------------------------------------------------- routing

// The questions of the routing test, each with the intent it reaches today.
struct CasoEnrutado {
  const char* pregunta;
  Intencion esperada;
};
// Kept in a function because two tests share it: the routing test checks the intent, and the
// evolution test asks the same questions with and without stored months. A row added here is
// covered by both.
const std::vector<CasoEnrutado>& casos_de_enrutado() {
  static const std::vector<CasoEnrutado> casos = {
      {"Hola, ¿cómo voy?", Intencion::resumen},  // greeting is tested last
      {"hola", Intencion::saludo},
      {"Buenas tardes", Intencion::saludo},
      {"¿qué tal?", Intencion::saludo},
      {"como se calcula el margen", Intencion::precios},  // no accent: not an explanation
      {"cómo se calcula el margen", Intencion::explicacion},
      {"CÓMO SE CALCULA EL MARGEN", Intencion::explicacion},  // full Unicode lower-casing
      {"¿Qué tipo de IVA aplico?", Intencion::precios},
      {"dame un consejo sobre costes", Intencion::costes},
      {"consejos", Intencion::consejos},
      {"explícame el punto muerto", Intencion::punto_muerto},  // «explícame» ≠ "explica"
      {"¿por qué bajan mis ventas?", Intencion::explicacion},
      {"qué pasa si subo precios 10%", Intencion::whatif},
      {"si reduzco costes", Intencion::whatif},
      {"si aumento clientes", Intencion::whatif},
      {"resumen", Intencion::resumen},
      {"carta", Intencion::menu},
      {"¿cuál es mi mejor plato?", Intencion::menu},
      {"costes", Intencion::costes},
      {"punto muerto", Intencion::punto_muerto},
      {"predicciones", Intencion::predicciones},
      {"benchmark", Intencion::benchmark},
      {"¿cómo está mi stock?", Intencion::stock},
      {"mi inventario", Intencion::stock},
      {"ticket de los comensales", Intencion::clientes},
      {"tendencia del próximo mes", Intencion::predicciones},
      {"comparar con la competencia", Intencion::benchmark},
      {"tesorería", Intencion::liquidez},
      {"necesito dinero", Intencion::liquidez},
      {"motivación", Intencion::precios},            // plain substring: "iva" inside the word
      {"algún tipo de truco", Intencion::consejos},  // "tip" inside «tipo»
      {"hey", Intencion::saludo},
      {"xyz", Intencion::ninguna},
      {"", Intencion::ninguna},
      {"   \t\n ", Intencion::ninguna},
  };
  return casos;
}

// Routing works on normalised text that keeps its accents, and no bot or data is needed. Where a
// question holds words of several intents, the order in which they are tried decides: «dame un
// consejo sobre costes» goes to costs, and «consejos» alone goes to advice.
TEST(ChatbotRouting, FirstMatchingIntentInFixedOrder) {
  for (const CasoEnrutado& c : casos_de_enrutado()) {
    EXPECT_EQ(RestaurantChatbot::intencion(RestaurantChatbot::normalizar(c.pregunta)), c.esperada)
        << c.pregunta;
  }
}

// Every keyword list of the routing, with its intent.
struct ListaClaves {
  Intencion intencion;
  std::vector<std::string> claves;
};
// Since the first matching intent wins, a keyword is of use only if no intent tried earlier finds
// one of its own words inside it. A new keyword that breaks this makes the test below fail with
// the intent that took it.
const std::vector<ListaClaves>& listas_de_claves() {
  static const std::vector<ListaClaves> listas = {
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
  };
  return listas;
}

// Every keyword alone, and upper-cased inside a sentence, reaches its own intent.
TEST(ChatbotRouting, EveryKeywordReachesItsIntent) {
  for (const ListaClaves& l : listas_de_claves()) {
    for (const std::string& clave : l.claves) {
      EXPECT_EQ(RestaurantChatbot::intencion(clave), l.intencion) << clave;
      // Upper case puts the accents to the test too: «CÓMO VOY» has to come back as «cómo voy»,
      // which a lower-casing limited to ASCII would miss. The words around the keyword must hold
      // no keyword themselves, or they could decide the route.
      const std::string frase = "  Oye: " + to_upper(clave) + " ¿eh?  ";
      EXPECT_EQ(RestaurantChatbot::intencion(RestaurantChatbot::normalizar(frase)), l.intencion)
          << frase;
    }
  }
}

// The second case wraps the word in a no-break space and an em space, so trimming has to know
// Unicode blanks and not just the ASCII ones.
TEST(ChatbotRouting, NormalisationLowersFullyAndTrims) {
  EXPECT_EQ(RestaurantChatbot::normalizar("  CÓMO VOY ÑANDÚ\n"), "cómo voy ñandú");
  EXPECT_EQ(RestaurantChatbot::normalizar("\u00a0Hola\u2003"), "hola");
}

TEST(ChatbotRouting, BlankOrUnknownQuestionGetsTheFallback) {
  // A bot built with no arguments has no month, analysis or engine. The fallback has to work in
  // that state, as it depends on nothing but the question.
  const RestaurantChatbot bot;
  const std::string fallback = lines({
      "No he entendido exactamente tu pregunta. Prueba con:",
      "  • \"resumen\" — Estado del restaurante",
      "  • \"carta\" — Menu Engineering",
      "  • \"cómo se calcula el margen\" — Explicaciones",
      "  • \"qué pasa si subo precios 10%\" — Simulación",
      "  • \"consejos\" — Recomendaciones",
      "  • \"benchmark\" — Comparar con el sector",
  });
  for (const char* q : {"", "   ", "xyz", "¿?", "🙂"})
    EXPECT_EQ(bot.chat(q), fallback) << q;
  // The weather is not a question about the restaurant: said so, not the fallback.
  EXPECT_TRUE(bot.chat("¿y el tiempo mañana?").starts_with("🙏 No puedo ayudarte con eso"));
}

// Every example the greeting and the fallback suggest reaches the intent they name.
TEST(ChatbotRouting, SuggestedExamplesReachTheirIntents) {
  // The examples go in without being normalised, which works because they are already lower case
  // and accented. Changing a suggestion in the greeting or the fallback means changing it here
  // too, since this list is written by hand.
  struct Caso {
    const char* ejemplo;
    Intencion esperada;
  } casos[] = {
      {"resumen", Intencion::resumen},
      {"carta", Intencion::menu},
      {"costes", Intencion::costes},
      {"punto muerto", Intencion::punto_muerto},
      {"predicciones", Intencion::predicciones},
      {"cómo se calcula el margen", Intencion::explicacion},
      {"benchmark", Intencion::benchmark},
      {"qué pasa si subo precios 10%", Intencion::whatif},
      {"consejos", Intencion::consejos},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(RestaurantChatbot::intencion(c.ejemplo), c.esperada) << c.ejemplo;
}

// ---------------------------------------------------------------- preconditions

TEST(ChatbotPreconditions, WithoutAnalysisEachIntentSaysWhatItNeeds) {
  // Two incomplete bots are asked the same questions: one without anything, the other with a month
  // but no analysis. The texts have to match, so an answer that needs the analysis must check for
  // it and not stop at finding a month.
  const RestaurantChatbot vacio;
  DatosRestaurante con_platos = casa_pepa();
  const RestaurantChatbot solo_datos(&con_platos);
  struct Caso {
    const char* pregunta;
    // Plain C strings, so the two notices, which are string views, go in through data(). That
    // requires the views to cover text that ends in a null character, as a string literal does.
    const char* texto;
  } casos[] = {
      {"explica el margen",
       "Necesito que cargues los datos del restaurante primero para explicar los cálculos."},
      {"resumen", "Carga los datos de tu restaurante para ver el resumen."},
      {"carta", "Carga datos y lanza el análisis primero."},
      {"costes", "Carga datos primero."},
      {"punto muerto", "Carga datos primero."},
      {"stock", "Carga datos primero."},
      {"clientes", "Carga datos primero."},
      {"benchmark", "Carga datos primero."},
      {"liquidez", "Carga datos primero."},
      {"consejos", "Carga datos para recibir consejos personalizados."},
      {"predicciones", AVISO_PREDICCION_NO_DISPONIBLE.data()},
      {"qué pasa si subo precios", AVISO_SIMULACION_NO_DISPONIBLE.data()},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(vacio.chat(c.pregunta), c.texto) << c.pregunta;
    EXPECT_EQ(solo_datos.chat(c.pregunta), c.texto) << c.pregunta;
  }
  // Prices need only dishes; the greeting needs nothing.
  EXPECT_EQ(vacio.chat("precios"), "Añade platos a tu carta para análisis de precios.");
  // A month that exists but has no dishes gets the same reply as no month at all, so the price
  // answer has to check both the pointer and the list.
  DatosRestaurante sin_platos;
  EXPECT_EQ(RestaurantChatbot(&sin_platos).chat("precios"),
            "Añade platos a tu carta para análisis de precios.");
  // A search limited to position 0 tests that the text starts this way. Prices come from the
  // dishes alone, so this answer works without an analysis.
  EXPECT_EQ(solo_datos.chat("precios").rfind("💶 ANÁLISIS DE PRECIOS:\n\n", 0), 0u);
  EXPECT_EQ(vacio.get_soporte_diario(), "Carga datos para el soporte diario.");
  EXPECT_EQ(vacio.get_soporte_semanal(), "Carga datos para el informe semanal.");
  EXPECT_EQ(vacio.get_soporte_mensual(), "Carga datos para el informe mensual.");
}

TEST(ChatbotPreconditions, NoticesAreShortSpanishSentences) {
  for (std::string_view aviso : {AVISO_PREDICCION_NO_DISPONIBLE, AVISO_SIMULACION_NO_DISPONIBLE}) {
    EXPECT_FALSE(aviso.empty());
    EXPECT_EQ(aviso.find('\n'), std::string_view::npos);
    EXPECT_EQ(aviso.back(), '.');
  }
  EXPECT_NE(AVISO_PREDICCION_NO_DISPONIBLE.find("predicciones no están disponibles"),
            std::string_view::npos);
  EXPECT_NE(AVISO_SIMULACION_NO_DISPONIBLE.find("simulación no está disponible"),
            std::string_view::npos);
}

// ---------------------------------------------------------------- greeting

TEST(ChatbotGreeting, NamesTheRestaurantAndEndsWithALineBreak) {
  // The name is the one part of the greeting that varies. The break is added by hand because
  // lines() puts none after the last element.
  auto saludo = [](const std::string& nombre) {
    return lines({
               "👋 ¡Hola! Soy el asistente de Fondalia.",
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
  };
  // The generic words stand in when there is no month. Below, a month with an empty name leaves
  // that place blank, so what counts is having a month and not having a name.
  EXPECT_EQ(RestaurantChatbot().chat("Hola"), saludo("tu restaurante"));
  DatosRestaurante d = casa_pepa();
  EXPECT_EQ(RestaurantChatbot(&d).chat("buenos días"), saludo("Casa Pepa"));
  d.nombre_restaurante.clear();  // an empty name is still the restaurant's name
  EXPECT_EQ(RestaurantChatbot(&d).chat("hey"), saludo(""));
}

// ---------------------------------------------------------------- topic answers

TEST(ChatbotTopics, SummaryUpperCasesTheNameAndListsAlerts) {
  DatosRestaurante d = casa_pepa();
  // The name tests the upper-casing beyond ASCII: «ñ» and «ú» have to change, and «ß» grows into
  // «SS», so the result can have more letters than the original.
  d.nombre_restaurante = "Mesón Ñandú de la Straße";
  Montaje m(d);
  EXPECT_EQ(m.bot.chat("Hola, ¿cómo voy?"), lines({
                                                "📊 RESUMEN DE MESÓN ÑANDÚ DE LA STRASSE",
                                                "",
                                                "💰 Ingresos/mes: 36,000.00€",
                                                "📉 Costes/mes: 31,800.00€",
                                                "💵 Beneficio: 4,200.00€",
                                                "📊 Margen neto: 11.7%",
                                                "🎫 Ticket medio: 27.69€",
                                                "👥 Clientes/servicio: 25.0",
                                                "🏠 Ocupación: 50.0%",
                                                "💸 Cash flow: 5,200.00€",
                                                "📋 Platos en carta: 4",
                                                "",
                                                "🚨 Costes >85% de ingresos. Margen muy ajustado.",
                                            }));
  // Without alerts the summary closes with the all-clear line.
  m.datos.alquiler = 0;
  // With no rent, costs fall to 23800, which is 66.1 % of revenue, and the alert for passing 85 %
  // goes away. Staff at 33.3 % raises no alert of its own, although the cost answer marks it as
  // high.
  const std::string sin_alertas = m.bot.chat("resumen");
  EXPECT_EQ(sin_alertas.substr(sin_alertas.rfind('\n') + 1), "✅ Sin alertas críticas");
  EXPECT_NE(sin_alertas.find("💵 Beneficio: 12,200.00€"), std::string::npos);
}

TEST(ChatbotTopics, MenuEngineeringVariants) {
  Montaje m(casa_pepa());
  const std::string rec1 = "✅ ESTRELLAS (1): Cachopo. Mantener y promocionar.";
  // The suggested price is the one at which raw material weighs 38 %: 6 / 0.38 = 15.79. The margin
  // of 9.00 is the price of 15 less the cost of 6.
  const std::string rec2 = "🔄 VACA 'Croquetas': Margen bajo (9.00€). Considerar subir a ~15.79€.";
  const std::string rec3 =
      "📢 PUZZLE 'Lubina': Buen margen pero pocas ventas. Reposicionar en carta.";
  EXPECT_EQ(m.bot.chat("carta"), lines({
                                     "🍽️ MENU ENGINEERING (4 platos):",
                                     "",
                                     "",
                                     "⭐ Estrella (1):",
                                     "  • Cachopo — PV:20.00€ Margen:14.00€ Uds:1000",
                                     "",
                                     "🐄 Vaca (1):",
                                     "  • Croquetas — PV:15.00€ Margen:9.00€ Uds:600",
                                     "",
                                     "🧩 Puzzle (1):",
                                     "  • Lubina — PV:25.00€ Margen:18.00€ Uds:200",
                                     "",
                                     "🐕 Perro (1):",
                                     "  • Ensalada — PV:10.00€ Margen:4.00€ Uds:200",
                                     "",
                                     rec1,
                                     rec2,
                                     rec3,
                                 }));
  // «Mejor plato» and «estrella» lead to this short list in place of the whole menu. The question
  // that also holds «elimino» gets it as well, which fixes the order of the two checks.
  const std::string estrellas = lines({
      "⭐ Tus ESTRELLAS (mantener y promocionar):",
      "",
      "  • Cachopo: PV 20.00€, Margen 14.00€, 1000 uds/mes",
  });
  EXPECT_EQ(m.bot.chat("¿cuál es mi mejor plato?"), estrellas);
  EXPECT_EQ(m.bot.chat("¿qué plato estrella elimino?"), estrellas);  // stars tested first
  EXPECT_EQ(m.bot.chat("¿qué plato elimino?"),
            lines({
                "🐕 Tus PERROS (considerar eliminar):",
                "",
                "  • Ensalada: PV 10.00€, Margen 4.00€, solo 200 uds/mes",
                "",
                "💡 Elimina estos platos o reformula completamente la receta y precio.",
            }));
}

TEST(ChatbotTopics, MenuEngineeringWithOnlyStarsOrWithoutSales) {
  // A lone dish takes 100 % of sales against a threshold of 70 %, and its margin equals the mean,
  // so its index is exactly 1.0. Both comparisons have to accept this for it to count as a star.
  DatosRestaurante d;
  d.platos = {Plato("Cachopo", 20, 6, 100)};  // the only dish: a star
  Montaje m(d);
  EXPECT_EQ(m.bot.chat("¿qué plato elimino?"),
            "¡No tienes platos perro! Tu carta está bien equilibrada.");
  // Empty categories are skipped; fewer than three recommendations are all shown.
  EXPECT_EQ(m.bot.chat("carta"), lines({
                                     "🍽️ MENU ENGINEERING (1 platos):",
                                     "",
                                     "",
                                     "⭐ Estrella (1):",
                                     "  • Cachopo — PV:20.00€ Margen:14.00€ Uds:100",
                                     "",
                                     "✅ ESTRELLAS (1): Cachopo. Mantener y promocionar.",
                                 }));
  // Price equals cost, so the margin and the mean are both 0 and their ratio is undefined. The
  // dish must count as popular but not profitable, which leaves the menu with no star.
  m.datos.platos = {Plato("Croquetas", 10, 10, 100)};  // margin 0: a cow
  EXPECT_EQ(m.bot.chat("mejor plato"), "No tienes platos estrella actualmente. Revisa tu carta.");
  // With the dish present but unsold the reason is the lack of sales; once the list is emptied the
  // reason is the lack of dishes. The bot passes on the reason the analysis gives.
  m.datos.platos[0].unidades_vendidas = 0;
  EXPECT_EQ(m.bot.chat("carta"), "No se puede analizar la carta: No hay ventas");
  m.datos.platos.clear();
  EXPECT_EQ(m.bot.chat("carta"), "No se puede analizar la carta: No hay platos");
}

TEST(ChatbotTopics, CostStructureAndStrategies) {
  Montaje m(casa_pepa());
  // This text closes with an empty element, so it already ends in a line break. The alert added
  // below brings another break in front, and together they leave one blank line between the staff
  // row and the alert.
  const std::string estructura = lines({
      "💰 ESTRUCTURA DE COSTES:",
      "",
      "Fijos: 19,000.00€ (52.8%)",
      "Variables: 12,800.00€ (35.6%)",
      "TOTAL: 31,800.00€ (88.3%)",
      "",
      "% MP: 30.0% ✅",
      "% Personal: 33.3% ⚠️ ALTO",
      "",
  });
  EXPECT_EQ(m.bot.chat("mis costes"),
            estructura + "\n🚨 Costes >85% de ingresos. Margen muy ajustado.");
  EXPECT_EQ(m.bot.chat("dame un consejo sobre costes"),
            estructura + "\n🚨 Costes >85% de ingresos. Margen muy ajustado.");
  // No alerts: the text ends with two line breaks after the personal line.
  m.datos.alquiler = 0;
  // 16200 of 36000 is 45 %. With no rent, total costs are 11000 + 18200 = 29200, or 81.1 %, still
  // under 85 %, so the raw-material alert is the one that appears after the blank line.
  m.datos.coste_mp_total = 16200;  // 45 %: raw material over its reference and alerted
  const std::string sin = m.bot.chat("gastos");
  EXPECT_NE(sin.find("% MP: 45.0% ⚠️ ALTO\n"), std::string::npos);
  EXPECT_NE(sin.find("\n\n⚠️ Materia prima (45.0%) por encima del 38%."), std::string::npos);
  m.datos.coste_mp_total = 10800;
  m.datos.salarios_fijos = 8000;  // staff 27.8 %, costs 71.7 %: no alert at all
  // Fixed costs are now 9000 and variable costs 12800, so 21800 of 36000 is 60.6 %. Staff is 8000
  // + 2000, or 27.8 %, which gets the tick. With no alert to print, the text stops at the blank
  // line.
  const std::string limpio = m.bot.chat("gastos");
  EXPECT_TRUE(limpio.ends_with("\n% Personal: 27.8% ✅\n\n")) << limpio;

  // «Cómo bajar» turns the cost question into one about strategies. The general advice is fixed
  // text; the two percentages at the top come from the month as changed above.
  EXPECT_EQ(m.bot.chat("cómo bajar costes"), lines({
                                                 "💡 ESTRATEGIAS PARA REDUCIR COSTES:",
                                                 "",
                                                 "Tu % MP actual: 30.0% (ref: 38%)",
                                                 "Tu % Personal: 27.8% (ref: 30%)",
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
                                             }));
}

// The tolerance is 15 % on either side of the suggested 10.00, and the limits themselves fall
// outside it: 8.50 already says to raise and 11.50 to revise, while 8.51 and 11.49 get the tick.
// Moving a comparison from strict to inclusive would change the last two rows.
TEST(ChatbotTopics, PriceStatusAroundTheSuggestedPrice) {
  // Raw material 3.80 → suggested price 10.00 (raw material at 38 % of it).
  struct Caso {
    double precio;
    const char* pv;
    const char* estado;
  } casos[] = {
      {10.00, "10.00", "✅"}, {8.00, "8.00", "⬆️ subir"}, {12.00, "12.00", "⬇️ revisar"},
      {9.00, "9.00", "✅"},   {11.00, "11.00", "✅"},          {8.51, "8.51", "✅"},
      {11.49, "11.49", "✅"}, {8.50, "8.50", "⬆️ subir"}, {11.50, "11.50", "⬇️ revisar"},
  };
  for (const Caso& c : casos) {
    DatosRestaurante d;
    d.platos = {Plato("Tortilla", c.precio, 3.8, 10)};
    const std::string esperado = lines({
        "💶 ANÁLISIS DE PRECIOS:",
        "",
        std::string("  Tortilla: PV ") + c.pv + "€ | Sugerido 10.00€ | " + c.estado,
        "",
        "PVP con IVA (10%) = PV × 1.10",
    });
    EXPECT_EQ(RestaurantChatbot(&d).chat("precios"), esperado) << c.precio;
  }
}

TEST(ChatbotTopics, PricesOfTheWholeMenuIncludingADishWithoutCost) {
  DatosRestaurante d = casa_pepa();
  // A cost of 0 would suggest a price of 0 / 0.38 = 0, and any price would then look too high.
  // Such a dish gets a sentence in place of a suggestion, and the rest of the menu is still
  // listed.
  d.platos.push_back(Plato("Agua del grifo", 1.5, 0, 300));
  EXPECT_EQ(RestaurantChatbot(&d).chat("¿cuánto cobro?"),
            lines({
                "💶 ANÁLISIS DE PRECIOS:",
                "",
                "  Cachopo: PV 20.00€ | Sugerido 15.79€ | ⬇️ revisar",
                "  Croquetas: PV 15.00€ | Sugerido 15.79€ | ✅",
                "  Lubina: PV 25.00€ | Sugerido 18.42€ | ⬇️ revisar",
                "  Ensalada: PV 10.00€ | Sugerido 15.79€ | ⬆️ subir",
                "  Agua del grifo: PV 1.50€ | Sin coste de materia prima con el que comparar",
                "",
                "PVP con IVA (10%) = PV × 1.10",
            }));
}

TEST(ChatbotTopics, BreakEvenStockCustomersLiquidity) {
  Montaje m(casa_pepa());
  // The euros come from the exact 1637.93 dishes: times 18 it gives 29482.76, shown as 29,483,
  // whereas the rounded 1638 would give 29,484. The margin of safety is the share of revenue above
  // that point, (36000 - 29482.76) / 36000 = 18.1 %.
  EXPECT_EQ(m.bot.chat("umbral de rentabilidad"),
            lines({
                "📈 PUNTO MUERTO:",
                "",
                "Necesitas vender 1638 platos/mes (29,483€)",
                "Actualmente vendes: 2000 platos",
                "Estado: ✅ SUPERADO",
                "Margen de seguridad: 18.1%",
                "",
                "💡 Para bajar el punto muerto: reduce costes fijos o aumenta margen por plato.",
            }));
  // Opening stock plus purchases less closing stock leaves 30000 consumed. Over a mean stock of
  // 1000 and twelve months that is 360 turns a year, and 365 / 360 is shown as 1 day.
  EXPECT_EQ(m.bot.chat("stock"), lines({
                                     "📦 GESTIÓN DE STOCK:",
                                     "",
                                     "Stock medio: 1,000.00€",
                                     "Consumo: 30,000.00€",
                                     "Rotación: 360.0 veces/año",
                                     "Días de stock: 1 días",
                                     "Eficiencia: Muy alta",
                                     "",
                                     "💡 FIFO siempre. Ideal: rotación 20-50 para perecederos.",
                                 }));
  EXPECT_EQ(m.bot.chat("clientes"), lines({
                                        "👥 ANÁLISIS DE CLIENTES:",
                                        "",
                                        "Clientes/mes: 1300",
                                        "Por servicio: 25.0",
                                        "Ticket medio: 27.69€",
                                        "Ocupación: 50.0%",
                                        "",
                                        "💡 Para aumentar clientes:",
                                        "  1. Menú del día competitivo para mediodía",
                                        "  2. Eventos temáticos",
                                        "  3. Programa de fidelización",
                                        "  4. Presencia en redes y Google Maps",
                                        "  5. Alianzas con empresas cercanas",
                                    }));
  const std::vector<std::string> consejos_liquidez = {
      "",
      "💡 Consejos:",
      "  1. Reserva 2-3 meses de costes fijos",
      "  2. Negocia plazos con proveedores (30-60 días)",
      "  3. Cobra al contado siempre que puedas",
      "  4. No inmovilices dinero en stock excesivo",
  };
  // Cash flow adds the 1000 of depreciation back to the profit of 4200, since no money leaves for
  // it. The daily figures divide the month by its 26 open days: 36000 / 26 = 1384.62 and 31800 /
  // 26 = 1223.08.
  std::vector<std::string> liquidez = {"💸 LIQUIDEZ Y CASH FLOW:",      "",
                                       "Cash flow mensual: 5,200.00€", "Ingreso diario: 1,384.62€",
                                       "Coste diario: 1,223.08€",      "✅ Positivo"};
  liquidez.insert(liquidez.end(), consejos_liquidez.begin(), consejos_liquidez.end());
  EXPECT_EQ(m.bot.chat("liquidez"), lines(liquidez));

  // Costs above revenue: negative cash flow, break-even not reached.
  m.datos.alquiler = 20000;  // fixed 31000, cash flow −6800
  // Costs are 31000 + 12800 = 43800, so the loss is 7800 and adding depreciation back leaves
  // -6800. The break-even point rises to 31000 / 11.6, about 2672 dishes, above the 2000 sold,
  // hence the last check.
  const std::string negativo = m.bot.chat("¿tengo deuda?");
  EXPECT_NE(negativo.find("Cash flow mensual: -6,800.00€\n"), std::string::npos);
  EXPECT_NE(negativo.find("\n🚨 NEGATIVO — Riesgo de impago\n"), std::string::npos);
  EXPECT_NE(m.bot.chat("punto muerto").find("Estado: ❌ NO ALCANZADO\n"), std::string::npos);
}

TEST(ChatbotTopics, BreakEvenErrorsAndUnboundedStockDays) {
  DatosRestaurante d;
  d.platos = {Plato("Menú", 10, 4, 0)};
  Montaje m(d);
  EXPECT_EQ(m.bot.chat("punto muerto"), "No se puede calcular: No hay datos de ventas");
  m.datos.platos[0].unidades_vendidas = 100;
  // 1000 over 100 units is 10 per dish, so the contribution is exactly 0. That has to be refused
  // like a negative one, because the break-even point divides by it.
  m.datos.coste_mp_total = 1000;  // variable cost per dish equals the price
  EXPECT_EQ(m.bot.chat("punto muerto"), "No se puede calcular: Margen de contribución negativo");
  // Zero purchases and zero stock: no rotation, unbounded days.
  const std::string stock = m.bot.chat("almacén");
  // With no rotation the days have no finite value. The text shows «inf», and the lowest
  // efficiency label goes with it.
  EXPECT_NE(stock.find("\nRotación: 0.0 veces/año\nDías de stock: inf días\nEficiencia: Baja\n"),
            std::string::npos);
}

TEST(ChatbotTopics, AdviceTipsInOrder) {
  // The four-dish month: only the stars tip.
  EXPECT_EQ(Montaje(casa_pepa()).bot.chat("consejos"),
            lines({"💡 CONSEJOS PERSONALIZADOS:", "",
                   "🟢 Tienes 1 estrellas. Destácalas en la carta y promuévelas."}));

  // Raw material 41 %, margin 9 %, three dogs, no star: exactly two tips.
  DatosRestaurante d;
  // Of 800 units the first dish takes 62.5 % and the second 12.5 %, against a threshold of 70 / 5
  // = 14 %. The mean margin is 2650 / 800 = 3.31, so the first is popular with a margin of 1, the
  // second profitable with 20, and the last three are neither. The net margin of 9.0 % brings no
  // tip of its own.
  d.platos = {Plato("Vaca", 10, 9, 500), Plato("Puzzle", 30, 10, 100), Plato("P1", 10, 9, 50),
              Plato("P2", 10, 9, 50), Plato("P3", 10, 9, 50)};
  d.coste_mp_total = 3895;  // of 9500 revenue
  d.alquiler = 4750;        // total costs 8645: margin 9.0 %
  EXPECT_EQ(Montaje(d).bot.chat("¿qué hago?"),
            lines({"💡 CONSEJOS PERSONALIZADOS:", "",
                   "🔴 Tu coste de MP es alto. Negocia con proveedores o ajusta porciones.",
                   "🟡 Tienes 3 platos 'perro'. Elimina al menos la mitad."}));

  // Nothing to say: a single cow with no costs at all.
  DatosRestaurante bien;
  // The dish earns nothing, but the month's cost fields are left at zero, so the net margin is 100
  // % and raw material 0 %. No condition for a tip holds, and the closing sentence appears so that
  // the heading is not left alone.
  bien.platos = {Plato("Croquetas", 10, 10, 1)};
  EXPECT_EQ(Montaje(bien).bot.chat("sugerencia"),
            lines({"💡 CONSEJOS PERSONALIZADOS:", "",
                   "✅ Tu restaurante está razonablemente bien. Sigue monitorizando."}));

  // Menu engineering not computable: the category tips are silently dropped.
  DatosRestaurante sin_ventas;
  // Nothing sold means no revenue, and the margin then counts as 0 %, low enough for the warning.
  // The failed menu analysis must not replace or stop the rest of the advice.
  sin_ventas.platos = {Plato("Croquetas", 10, 4, 0)};
  EXPECT_EQ(Montaje(sin_ventas).bot.chat("ayuda"),
            lines({"💡 CONSEJOS PERSONALIZADOS:", "",
                   "🔴 Margen muy bajo. Necesitas subir precios o reducir costes ya."}));
}

// ---------------------------------------------------------------- explanations

TEST(ChatbotExplanations, NetMarginBreakEvenMenuRawMaterialTicket) {
  Montaje m(casa_pepa());
  // Each step shows the numbers that the next one uses, so a wrong figure would be seen twice:
  // 36000 - 31800 = 4200, and 4200 / 36000 = 11.7 %.
  const std::string margen = lines({
      "📐 CÓMO SE CALCULA EL MARGEN NETO:",
      "",
      "1. Sumo todos los ingresos de los platos:",
      "   Σ (precio_venta × unidades_vendidas) = 36,000.00€",
      "",
      "2. Sumo todos los costes:",
      "   Costes fijos: 19,000.00€",
      "   + Costes variables: 12,800.00€",
      "   = Total costes: 31,800.00€",
      "",
      "3. Beneficio neto = Ingresos - Costes totales",
      "   36,000.00 - 31,800.00 = 4,200.00€",
      "",
      "4. Margen neto (%) = (Beneficio / Ingresos) × 100",
      "   (4,200.00 / 36,000.00) × 100 = 11.7%",
      "",
      "💡 Referencia: un margen neto >10% es saludable en hostelería.",
  });
  EXPECT_EQ(m.bot.chat("cómo se calcula el margen"), margen);
  // The margin test comes before the break-even test.
  EXPECT_EQ(m.bot.chat("¿Cómo se calcula el margen de contribución del punto muerto?"), margen);

  // The averages are per dish sold: 36000 / 2000 = 18.00 and 12800 / 2000 = 6.40. As in the short
  // answer, the amount in euros is worked out before the number of dishes is rounded, which is why
  // it reads 29,483.
  EXPECT_EQ(m.bot.chat("¿Cómo se calcula el punto muerto?"),
            lines({
                "📐 CÓMO SE CALCULA EL PUNTO MUERTO:",
                "",
                "Fórmula: PM = Costes Fijos / Margen de Contribución",
                "",
                "1. Costes fijos mensuales: 19,000.00€",
                "   (alquiler + salarios fijos + seg.social + seguros + suministros + "
                "amortizaciones)",
                "",
                "2. Precio medio por plato: 18.00€",
                "   (ingresos totales / platos vendidos totales)",
                "",
                "3. Coste variable medio: 6.40€",
                "   (costes variables totales / platos vendidos)",
                "",
                "4. Margen de contribución = Precio medio - CV medio",
                "   18.00 - 6.40 = 11.60€",
                "",
                "5. PM = 19,000.00 / 11.60 = 1638 platos",
                "   PM en euros = 1638 × 18.00 = 29,483€",
                "",
                "📊 Vendes 2000 platos → ✅ SUPERADO",
                "   Margen de seguridad: 18.1%",
            }));

  // The threshold of 17.5 and the mean margin of 11.90 come from this menu. The example with 150
  // of 980 units is the same for any restaurant, and its last word alone depends on the threshold.
  const std::string menu = lines({
      "📐 CÓMO FUNCIONA EL MENU ENGINEERING:",
      "",
      "Se clasifica cada plato según 2 índices:",
      "",
      "1. Índice de Popularidad (IP):",
      "   IP = (ventas del plato / ventas totales) × 100",
      "   Umbral = (1 / nº platos) × 70% = 17.5%",
      "   Si IP ≥ umbral → POPULAR",
      "",
      "2. Índice de Margen (IM):",
      "   Margen medio ponderado = 11.90€",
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
      "   IP = (150/980)×100 = 15.3% → ¿es >17.5%? No",
  });
  // Naming one category or the whole method has to lead to the same explanation, so a change in
  // the words accepted for one must not send the other to the list of metrics.
  EXPECT_EQ(m.bot.chat("explica las estrellas"), menu);
  EXPECT_EQ(m.bot.chat("explica el menu engineering"), menu);

  EXPECT_EQ(m.bot.chat("fórmula de la materia prima"),
            lines({
                "📐 CÓMO SE CALCULA EL % DE MATERIA PRIMA:",
                "",
                "Fórmula: %CMP = (Coste MP total / Ingresos) × 100",
                "",
                "Coste MP total: 10,800.00€",
                "Ingresos totales: 36,000.00€",
                "",
                "%CMP = (10,800.00 / 36,000.00) × 100 = 30.0%",
                "",
                "Referencia sector: 38%",
                "Tu resultado: 30.0% ✅ Dentro de rango",
                "",
                "Por plato individual:",
                "%CMP plato = (coste MP plato / precio venta) × 100",
            }));

  EXPECT_EQ(m.bot.chat("explica el ticket medio"),
            lines({
                "📐 CÓMO SE CALCULA EL TICKET MEDIO:",
                "",
                "Fórmula: Ticket medio = Ingresos totales / Nº clientes",
                "",
                "Ingresos: 36,000.00€",
                "Clientes/mes: 1300",
                "",
                "Ticket medio = 36,000.00 / 1300 = 27.69€",
                "",
                "💡 Para subir el ticket medio:",
                "- Upselling (sugerir extras, postres, vinos)",
                "- Menús degustación",
                "- Maridajes",
            }));
}

TEST(ChatbotExplanations, ThresholdsAndErrors) {
  // Five dishes: threshold 14.0 and the worked example is popular.
  DatosRestaurante cinco;
  // Five dishes lower the threshold to 70 / 5 = 14.0 %. The fixed example of 15.3 % is now above
  // it, so its closing answer turns from «No» to «Sí».
  for (const char* n : {"A", "B", "C", "D", "E"})
    cinco.platos.push_back(Plato(n, 10, 4, 10));
  const std::string texto = Montaje(cinco).bot.chat("explica la popularidad");
  EXPECT_NE(texto.find("   Umbral = (1 / nº platos) × 70% = 14.0%\n"), std::string::npos);
  EXPECT_TRUE(texto.ends_with("   IP = (150/980)×100 = 15.3% → ¿es >14.0%? Sí"));

  // Raw material at 41 %: within range although the reference reads 38 %.
  DatosRestaurante d = casa_pepa();
  // 14760 / 36000 is 41.0 %, accepted, while the 15156 tried next is 42.1 % and refused. The limit
  // behind the mark lies between the two, above the 38 % printed as the reference.
  d.coste_mp_total = 14760;
  const std::string mp = Montaje(d).bot.chat("explica el coste mp");
  EXPECT_NE(mp.find("Referencia sector: 38%\nTu resultado: 41.0% ✅ Dentro de rango\n"),
            std::string::npos);
  d.coste_mp_total = 15156;  // 42.1 %
  EXPECT_NE(Montaje(d).bot.chat("explica el coste mp").find("42.1% ⚠️ Por encima\n"),
            std::string::npos);

  // With no sales the two explanations that divide by dishes sold give the reason in place of the
  // formula. The ticket is different: it still prints its steps, with 0.00 where the division by
  // zero customers cannot be made.
  DatosRestaurante sin_ventas;
  sin_ventas.platos = {Plato("A", 10, 4, 0)};
  Montaje m(sin_ventas);
  EXPECT_EQ(m.bot.chat("explica el punto muerto"), "No se puede calcular: No hay datos de ventas");
  EXPECT_EQ(m.bot.chat("explica el índice"), "No se puede calcular: No hay ventas");
  // Zero revenue and zero customers show zeros.
  EXPECT_NE(m.bot.chat("explica el ticket").find("Ticket medio = 0.00 / 0 = 0.00€"),
            std::string::npos);
}

TEST(ChatbotExplanations, UnknownMetricGetsTheList) {
  Montaje m(casa_pepa());
  const std::string lista = lines({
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
  // «Por qué» makes this an explanation, but no metric on offer is named. The list of possible
  // questions is the reply, in place of a guess at the cause.
  EXPECT_EQ(m.bot.chat("¿por qué bajan mis ventas?"), lista);
  // The owner plainly asks for the menu engineering, accent or not.
  EXPECT_EQ(m.bot.chat("explica el menú engineering"), m.bot.chat("explica el menu engineering"));
  // Equality alone would also hold if both spellings fell through to the list, so this check rules
  // that out.
  EXPECT_NE(m.bot.chat("explica el menú engineering"), lista);
}

TEST(ChatbotExplanations, StockRotationAndCashFlow) {
  Montaje m(casa_pepa());
  // The same rotation as in the stock answer, but with more decimals: 360.00 turns and 1.0 days
  // here, 360.0 and 1 there. The two formats are separate, so a change in one does not carry over
  // to the other.
  EXPECT_EQ(m.bot.chat("explica la rotación de stock"),
            lines({
                "📐 CÓMO SE CALCULA LA ROTACIÓN DE STOCK:",
                "",
                "Fórmula: Rotación anual = Consumo del mes × 12 / Stock medio",
                "",
                "1. Stock medio = (Stock inicial + Stock final) / 2",
                "   (1,000.00 + 1,000.00) / 2 = 1,000.00€",
                "",
                "2. Consumo = Stock inicial + Compras - Stock final",
                "   1,000.00 + 30,000.00 - 1,000.00 = 30,000.00€",
                "",
                "3. Rotación = 30,000.00 × 12 / 1,000.00 = 360.00 veces/año",
                "   Días de stock = 365 / 360.00 = 1.0 días",
                "",
                "Eficiencia: Muy alta",
                "",
                "💡 Referencia: rotación 20-50 veces/año para perecederos. FIFO siempre.",
            }));
  // Shows the sum the other way round from the short answer: revenue less costs plus depreciation,
  // 36000 - 31800 + 1000 = 5200, the same figure the liquidity answer gives.
  EXPECT_EQ(m.bot.chat("cómo se calcula el cash flow"),
            lines({
                "📐 CÓMO SE CALCULA EL CASH FLOW:",
                "",
                "Fórmula: Cash flow = Ingresos - Costes totales + Amortizaciones",
                "   (las amortizaciones son un coste que no sale de la caja)",
                "",
                "Ingresos: 36,000.00€",
                "Costes totales: 31,800.00€",
                "Amortizaciones: 1,000.00€",
                "",
                "Cash flow = 36,000.00 - 31,800.00 + 1,000.00 = 5,200.00€",
                "Estado: ✅ Positivo",
                "",
                "Por día de apertura:",
                "   Ingreso diario: 1,384.62€",
                "   Coste diario: 1,223.08€",
                "",
                "💡 Referencia: reserva 2-3 meses de costes fijos como colchón de tesorería.",
            }));

  // No stock at all: no rotation and unbounded days, said in words.
  m.datos.stock_inicial = m.datos.stock_final = m.datos.compras_periodo = 0;
  m.datos.alquiler = 20000;
  // With a mean stock of 0 the steps would have to divide by zero twice. The text replaces both
  // divisions with the outcome and the reason in brackets, so that no formula with an empty
  // divisor is shown.
  const std::string rot = m.bot.chat("explica el stock");
  EXPECT_NE(rot.find("\n3. Rotación = 0.00 veces/año (sin stock medio no hay rotación)\n"
                     "   Días de stock: inf (el stock no se renueva)\n\nEficiencia: Baja\n"),
            std::string::npos);
  EXPECT_NE(m.bot.chat("explica el flujo de caja").find("= -6,800.00€\nEstado: 🚨 NEGATIVO\n"),
            std::string::npos);
}

// ---------------------------------------------------------------- support notes

TEST(ChatbotSupport, DailyBriefingOnAFixedDate) {
  // Positive cash flow and occupancy exactly 50: six lines.
  Montaje m(casa_pepa());
  // The target is the month's revenue spread over its open days, 36000 / 26 = 1384.62, shown
  // without decimals. Occupancy at exactly 50 % does not count as low, so that tip is missing.
  EXPECT_EQ(m.bot.get_soporte_diario(), lines({
                                            "📅 BRIEFING DIARIO — 07/03/2026",
                                            "",
                                            "🎯 Objetivo de ventas hoy: 1,385€",
                                            "👥 Clientes esperados por servicio: 25",
                                            "",
                                            "✅ Objetivo: superar 1,385€ en ventas",
                                        }));
  // No seats (occupancy 0) and costs above revenue: both tips, in order.
  m.datos.asientos = 0;
  // Raising the rent touches costs alone, and customers per service do not depend on the seats.
  // The target and the 25 customers therefore stay as they were while the two tips appear.
  m.datos.alquiler = 20000;
  EXPECT_EQ(m.bot.get_soporte_diario(),
            lines({
                "📅 BRIEFING DIARIO — 07/03/2026",
                "",
                "🎯 Objetivo de ventas hoy: 1,385€",
                "👥 Clientes esperados por servicio: 25",
                "💡 Ocupación baja: considera oferta especial para mediodía",
                "⚠️ Cash flow negativo. Prioriza cobros hoy.",
                "",
                "✅ Objetivo: superar 1,385€ en ventas",
            }));
  // The date is the injected one, two-digit day and month.
  DatosRestaurante d = casa_pepa();
  // The bot is given addresses, so the month and its analysis are named variables declared before
  // it, and they live until after the last question.
  AnalisisFinanciero a(d);
  const RestaurantChatbot fin_de_año(
      &d, &a, nullptr, Clock::fixed_day(std::chrono::year{2025} / std::chrono::December / 31));
  EXPECT_TRUE(fin_de_año.get_soporte_diario().starts_with("📅 BRIEFING DIARIO — 31/12/2025\n"));
}

TEST(ChatbotSupport, WeeklyNote) {
  Montaje m(casa_pepa());
  // The euros beside each category are its total margin and not its sales: 14 × 1000, 9 × 600, 18
  // × 200 and 4 × 200. Two recommendations are shown here, while the menu answer shows three, so
  // Lubina's is left out.
  EXPECT_EQ(m.bot.get_soporte_semanal(),
            lines({
                "📊 INFORME SEMANAL",
                "",
                "Margen actual: 11.7%",
                "  ⭐ Estrella: 1 platos (14,000€)",
                "  🐄 Vaca: 1 platos (5,400€)",
                "  🧩 Puzzle: 1 platos (3,600€)",
                "  🐕 Perro: 1 platos (800€)",
                "",
                "Acciones esta semana:",
                "  ✅ ESTRELLAS (1): Cachopo. Mantener y promocionar.",
                "  🔄 VACA 'Croquetas': Margen bajo (9.00€). Considerar subir a ~15.79€.",
            }));
  // Empty categories are listed with zeros; a single recommendation stays single.
  m.datos.platos = {Plato("Cachopo", 20, 6, 100)};
  // The costs of the month stay at 31800 while revenue drops to 20 × 100 = 2000, so the margin is
  // (2000 - 31800) / 2000 = -1490 %. A margin below -100 % is a valid figure and is printed as it
  // comes.
  EXPECT_EQ(m.bot.get_soporte_semanal(), lines({
                                             "📊 INFORME SEMANAL",
                                             "",
                                             "Margen actual: -1490.0%",
                                             "  ⭐ Estrella: 1 platos (1,400€)",
                                             "  🐄 Vaca: 0 platos (0€)",
                                             "  🧩 Puzzle: 0 platos (0€)",
                                             "  🐕 Perro: 0 platos (0€)",
                                             "",
                                             "Acciones esta semana:",
                                             "  ✅ ESTRELLAS (1): Cachopo. Mantener y promocionar.",
                                         }));
  // Menu engineering with an error record: nothing under the heading.
  m.datos.platos[0].unidades_vendidas = 0;
  // With no revenue the percentage cannot be divided out and is shown as 0.0 %. The headings stay,
  // but the rows of categories and actions, which need the menu analysis, are gone.
  EXPECT_EQ(m.bot.get_soporte_semanal(),
            lines({"📊 INFORME SEMANAL", "", "Margen actual: 0.0%", "", "Acciones esta semana:"}));
}

TEST(ChatbotSupport, MonthlyNote) {
  Montaje m(casa_pepa());
  const std::vector<std::string> cabeza = {
      "📈 INFORME MENSUAL COMPLETO",
      "========================================",
      "",
      "💰 Ingresos: 36,000.00€",
      "📉 Costes: 31,800.00€",
      "💵 Beneficio: 4,200.00€",
      "📊 Margen: 11.7%",
      "",
      "% MP: 30.0% ✅",
      "% Personal: 33.3% ⚠️",
  };
  std::vector<std::string> completo = cabeza;
  // The block about the break-even point goes in as a unit, blank line included. That is why the
  // shorter note tested below ends at the staff row with no break after it.
  completo.insert(completo.end(), {"", "Punto muerto: 1638 platos", "Margen seguridad: 18.1%"});
  EXPECT_EQ(m.bot.get_soporte_mensual(), lines(completo));

  // Break-even not computable: the last three lines are left out.
  m.datos.coste_mp_total = 36000;  // variable cost per dish above the average price
  // Variable costs are 36000 + 2000 = 38000, or 19 per dish against an average price of 18. The
  // contribution is negative and no number of dishes would cover the fixed costs.
  std::string sin_pm = m.bot.get_soporte_mensual();
  EXPECT_TRUE(sin_pm.ends_with("\n% MP: 100.0% ⚠️\n% Personal: 33.3% ⚠️")) << sin_pm;
}

// ---------------------------------------------------------------- engine and sector

TEST(ChatbotEngine, ForecastOnlyFromATrainedEngineWithAForecast) {
  MotorFalso motor;
  // The amounts try the rounding on both sides: 35123.5 becomes 35,124 and 1234567.49 stays at
  // 1,234,567. A month forecast at 0 is still a row, since it is an empty list that means having
  // no forecast.
  motor.prevision = {
      {"Mar 2026", 35123.5, 1366, 90}, {"Abr 2026", 1234567.49, 1290, 87}, {"May 2026", 0, 0, 84}};
  Montaje m(casa_pepa(), &motor);
  EXPECT_EQ(m.bot.chat("¿qué predicción tienes para el futuro?"),
            lines({
                "🔮 PREDICCIÓN IA (próximos 3 meses):",
                "",
                "  Mar 2026: 35,124€ (1366 clientes, 90% confianza)",
                "  Abr 2026: 1,234,567€ (1290 clientes, 87% confianza)",
                "  May 2026: 0€ (0 clientes, 84% confianza)",
                "",
                "📊 Modelo: Gradient Boosting con datos estacionales",
            }));
  // The bot must ask once and for three months, the number its heading announces.
  EXPECT_EQ(motor.meses_pedidos, std::vector<int>{3});

  // A trained engine can still return nothing. It is asked, which makes the second request counted
  // below, and the owner gets the notice and not a heading without rows.
  motor.prevision.clear();
  EXPECT_EQ(m.bot.chat("forecast"), AVISO_PREDICCION_NO_DISPONIBLE);
  motor.entrenado = false;
  motor.prevision = {{"Mar 2026", 1, 1, 90}};
  EXPECT_EQ(m.bot.chat("pronóstico"), AVISO_PREDICCION_NO_DISPONIBLE);
  EXPECT_EQ(motor.meses_pedidos.size(), 2u);  // an untrained engine is not asked
}

TEST(ChatbotEngine, WhatIfReadsTheSizeKindAndDirectionOfTheChange) {
  struct Caso {
    const char* pregunta;
    // The signed percentages the engine has to receive, one for each kind of change. Going down is
    // negative whatever the words used, and a number of people becomes a share: 30 of the month's
    // 1300 customers is about 2.31 %. The comparison is exact, so the expected value is written
    // with the same division and not as a rounded figure.
    double precio, mp, clientes;
  } casos[] = {
      {"qué pasa si subo precios 10%", 10, 0, 0},
      {"qué pasa si subo precios", 10, 0, 0},        // no number: 10
      {"qué pasa si subo precios 2.5%", 2.5, 0, 0},  // decimals as the owner typed them
      {"qué pasa si subo precios 7,5%", 7.5, 0, 0},
      {"si reduzco costes un 15%", 0, -15, 0},
      {"si bajo el gasto 8", 0, -8, 0},
      {"si aumento clientes 20", 0, 0, 20},
      {"qué pasa si tengo 30 clientes más", 0, 0, 30.0 / 1300 * 100},  // 30 of the 1300 clients
      {"simula un escenario", 5, 0, 10},  // no kind named: the standard scenario
      {"simula un escenario 30", 5, 0, 10},
      {"simula un escenario 5000", 5, 0, 10},        // whose number is never read
      {"qué pasa si subo precios ٣٠%", 30, 0, 0},    // Arabic-Indic digits are digits
      {"qué pasa si subo precios １５%", 15, 0, 0},  // and so are full-width ones
      // A minus sign right before the number makes the change negative.
      {"qué pasa si subo precios -10%", -10, 0, 0},
      {"qué pasa si cambio el precio un −5 %", -5, 0, 0},
      {"qué pasa si cambio el precio un - 5 %", 5, 0, 0},  // not right before it
      {"qué pasa si los clientes cambian -12", 0, 0, -12},
      // Price questions that say the prices go down.
      {"¿qué pasa si bajo los precios un 10%?", -10, 0, 0},
      {"qué pasa si bajamos el precio 4", -4, 0, 0},
      {"qué pasa si hago una bajada del precio del 6%", -6, 0, 0},
      {"qué pasa si rebajo precios un 12%", -12, 0, 0},
      {"qué pasa si cobro menos en precio 3", -3, 0, 0},
      {"si bajo precios o los subo un 10%", 10, 0, 0},             // both directions: as described
      {"qué pasa si cambio el precio del trabajo 10%", 10, 0, 0},  // «trabajo» is not «bajo»
      // Raw-material questions: a saving unless they plainly say a rise.
      {"qué pasa si el coste de la materia prima sube un 8%", 0, 8, 0},
      {"qué pasa si se encarecen los costes un 7%", 0, 7, 0},
      {"qué pasa si aumenta el coste un 5%", 0, 5, 0},
      {"qué pasa si aumenta el coste un -5%", 0, -5, 0},
      {"qué pasa si el coste sube o lo bajo un 5%", 0, -5, 0},
      {"qué pasa si cambian los costes 9", 0, -9, 0},
      // Client questions that say clients are lost.
      {"qué pasa si pierdo un 20 % de clientes", 0, 0, -20},
      {"qué pasa si tengo un 15% menos de clientes", 0, 0, -15},
      {"si aumento clientes 300", 0, 0, 300},  // the top of the range is still simulated
      {"en 2025 si subo 10%", 10, 0, 0},       // the figure with "%" is the change, not the year
  };
  for (const Caso& c : casos) {
    // A new engine for each question keeps its list of requests to that question, so a change read
    // earlier cannot hide one that was not sent.
    MotorFalso motor;
    motor.entrenado = false;  // simulation needs no training
    Montaje m(casa_pepa(), &motor);
    EXPECT_TRUE(m.bot.chat(c.pregunta).starts_with("🔮 SIMULACIÓN WHAT-IF:\n")) << c.pregunta;
    // Stops the test unless exactly one simulation was requested. It also protects the reads of
    // pedidos[0] that follow, which would be invalid on an empty list.
    ASSERT_EQ(motor.pedidos.size(), 1u) << c.pregunta;
    EXPECT_EQ(motor.pedidos[0].precio_cambio_pct, c.precio) << c.pregunta;
    EXPECT_EQ(motor.pedidos[0].costes_mp_cambio_pct, c.mp) << c.pregunta;
    EXPECT_EQ(motor.pedidos[0].clientes_cambio_pct, c.clientes) << c.pregunta;
    // None of these questions is about staff, so a value here would mean that the words were taken
    // for another kind of change.
    EXPECT_EQ(motor.pedidos[0].personal_cambio_pct, 0) << c.pregunta;
  }
}

// The limit applies to the size and not the sign, so -301 is refused as well, while 300 passes in
// the test above. The very long figures do not fit in the usual integer types: they must be
// refused like any large number and not wrap round into a small one that looks valid.
TEST(ChatbotEngine, WhatIfRefusesPercentagesAboveTheRangeWithoutSimulating) {
  for (const char* pregunta : {
           "qué pasa si subo precios 301%",
           "qué pasa si subo precios -301%",
           "qué pasa si subo precios 99999999999999999999999 %",
           "qué pasa si pierdo 99999999999999999999999999999999999999999 clientes",
           "si reduzco costes un 1000%",
       }) {
    MotorFalso motor;
    Montaje m(casa_pepa(), &motor);
    EXPECT_EQ(m.bot.chat(pregunta), "⚠️ Porcentaje fuera de rango: usa un valor entre 0 y 300.")
        << pregunta;
    // The warning has to come before the engine is called; a simulation whose result was then
    // thrown away would fail here.
    EXPECT_TRUE(motor.pedidos.empty()) << pregunta;
  }
}

TEST(ChatbotEngine, WhatIfTableLayout) {
  MotorFalso motor;
  // Pairs of before and after for revenue, costs, profit and margin, and last the impact. The bot
  // prints them as given, so they are chosen to agree: 38412 - 31416 = 6996, and 6996 - 4200 =
  // 2796.
  motor.resultado = {36000, 38412, 31800, 31416, 4200, 6996, 11.666666666666666, 18.2130584, 2796};
  Montaje m(casa_pepa(), &motor);
  EXPECT_EQ(m.bot.chat("qué pasa si subo precios 10%"),
            "🔮 SIMULACIÓN WHAT-IF:\n"
            "\n"
            "Métrica              Antes           Después        \n"
            "——————————————————————————————————————————————————\n"
            "Ingresos                   36,000€        38,412€\n"
            "Costes                     31,800€        31,416€\n"
            "Beneficio                   4,200€         6,996€\n"
            "Margen                      11.7%          18.2%\n"
            "\n"
            "Impacto: +2,796€/mes");

  struct Caso {
    // The sign is taken from the value before rounding, so 0.4 prints «+0» while an exact 0 has no
    // sign. Halves go to the even neighbour: 1234.5 gives 1,234 and 1234567.5 gives 1,234,568.
    double impacto;
    const char* linea;
  } casos[] = {
      {0, "Impacto: 0€/mes"},
      {-1234.5, "Impacto: -1,234€/mes"},  // half to even
      {0.4, "Impacto: +0€/mes"},
      {1234567.5, "Impacto: +1,234,568€/mes"},
  };
  for (const Caso& c : casos) {
    // The bot holds a pointer to this engine, so the new value shows in the next answer without
    // building another fixture.
    motor.resultado.impacto = c.impacto;
    EXPECT_TRUE(m.bot.chat("simula").ends_with(std::string("\n\n") + c.linea)) << c.impacto;
  }

  // A value longer than its column is never cut.
  motor.resultado.ingresos_despues = 12345678901234.0;
  // The wide figure pushes its row out of line. Alignment gives way to the amount, because a
  // shortened number would mislead the owner.
  EXPECT_NE(m.bot.chat("simula").find("       36,000€  12,345,678,901,234€\n"), std::string::npos);
}

TEST(ChatbotSector, BenchmarkLayoutMarksAndFallback) {
  DatosRestaurante d = casa_pepa();
  d.tipo_restaurante = "Cafetería";
  Montaje m(d);
  // The marks allow some distance from the sector: 30.0 passes against 28 and 33.3 against 32,
  // while a margin of 11.7 is too far below 18. For the first two less is better, for margin and
  // ticket more is. The labels line up by characters, so the two bytes of «é» in the heading do
  // not shift its column.
  EXPECT_EQ(m.bot.chat("compárame con el sector"),
            "📊 BENCHMARKING vs SECTOR (CAFETERÍA):\n"
            "\n"
            "Métrica              Tu dato      Sector       Estado\n"
            "————————————————————————————————————————————————————————\n"
            "% Mat. prima         30.0         28           ✅\n"
            "% Personal           33.3         32           ✅\n"
            "Margen neto          11.7         18           ⚠️\n"
            "Ticket medio         27.69        8            ✅\n");

  // No row for «Pizzería»: the traditional row, the restaurant's own type in the title.
  m.datos.tipo_restaurante = "Pizzería";
  // The same month is judged against other references, so the marks move: staff at 33.3 now fails
  // against 30, and the margin of 11.7 is close enough to 12. The title keeps the owner's type
  // even though the figures beside it are those of another row.
  EXPECT_EQ(m.bot.chat("benchmark"),
            "📊 BENCHMARKING vs SECTOR (PIZZERÍA):\n"
            "\n"
            "Métrica              Tu dato      Sector       Estado\n"
            "————————————————————————————————————————————————————————\n"
            "% Mat. prima         30.0         35           ✅\n"
            "% Personal           33.3         30           ⚠️\n"
            "Margen neto          11.7         12           ✅\n"
            "Ticket medio         27.69        18           ✅\n");
}

TEST(ChatbotSector, MarksAtTheirLimits) {
  // Traditional row: raw material 35 (passes up to 38.5), ticket 18 (passes down to 14.4).
  struct Caso {
    // Each row sets both figures through the month: 13680 / 36000 is 38.0 % and 36000 / 2400 is
    // 15.00, both accepted. Then 14040 gives 39.0 % and 2571 customers a ticket of 14.00, both
    // just past their limits.
    double coste_mp_total;
    long long clientes;
    const char* fila_mp;
    const char* fila_ticket;
  } casos[] = {
      {13680, 2400, "% Mat. prima         38.0         35           ✅",
       "Ticket medio         15.00        18           ✅"},
      {14040, 2571, "% Mat. prima         39.0         35           ⚠️",
       "Ticket medio         14.00        18           ⚠️"},
  };
  for (const Caso& c : casos) {
    DatosRestaurante d = casa_pepa();
    d.coste_mp_total = c.coste_mp_total;
    d.clientes_mes = c.clientes;
    const std::string texto = Montaje(d).bot.chat("benchmark");
    // The line breaks on both sides make the search match a whole row, so a longer number or extra
    // text after the mark would not pass.
    EXPECT_NE(texto.find(std::string("\n") + c.fila_mp + "\n"), std::string::npos) << texto;
    EXPECT_NE(texto.find(std::string("\n") + c.fila_ticket + "\n"), std::string::npos) << texto;
  }
}

// ---------------------------------------------------------------- month-by-month evolution

// Three stored months: July and August 2026 (the summer) and October 2026.
std::vector<MesHistorico> tres_meses() {
  // After the month come revenue, costs and customers, which give profits of 2000, 3000 and 3500.
  // The months run from oldest to newest, and the last one is taken as the previous month.
  // September is missing on purpose of the tests: neighbours in the list need not be neighbours in
  // the calendar.
  return {{"2026-07", 30000, 28000, 1100, 9000, 40},
          {"2026-08", 32000, 29000, 1200, 9500, 42},
          {"2026-10", 34000, 30500, 1250, 10000, 45}};
}

// With stored months, every question of the routing tests keeps exactly its answer.
TEST(ChatbotEvolution, StoredMonthsChangeNoRoutedAnswer) {
  // Two fixtures that differ in the stored months and nothing else. Any difference between their
  // answers means that the evolution took a question belonging to another topic.
  Montaje sin(casa_pepa());
  DatosRestaurante d = casa_pepa();
  d.historico_mensual = tres_meses();
  Montaje con(d);
  std::vector<std::string> preguntas = {"¿y el tiempo mañana?"};
  for (const CasoEnrutado& c : casos_de_enrutado())
    preguntas.emplace_back(c.pregunta);
  for (const ListaClaves& l : listas_de_claves()) {
    for (const std::string& clave : l.claves) {
      preguntas.push_back(clave);
      // The same wrapping as in the keyword test, so a keyword in capitals inside a sentence is
      // covered here as well as on its own.
      preguntas.push_back("  Oye: " + to_upper(clave) + " ¿eh?  ");
    }
  }
  for (const std::string& q : preguntas)
    EXPECT_EQ(con.bot.chat(q), sin.bot.chat(q)) << q;
}

TEST(ChatbotEvolution, RoutingOfEvolutionQuestions) {
  const struct {
    const char* pregunta;
    bool evolucion;
  } casos[] = {
      {"¿cómo voy respecto al mes pasado?", true},  // names the previous month
      {"evolución de las ventas", true},
      {"¿he mejorado desde el verano?", true},  // a past season after «desde»
      {"beneficio desde marzo", true},
      {"¿cuánto vendí en noviembre?", true},  // no other topic takes it
      {"¿qué tal las ventas?", false},        // the greeting takes it
      {"¿cuál es mi mayor gasto?", false},    // «mayor» is not May, and costs take it
      {"xyz", false},
  };
  for (const auto& c : casos) {
    const std::string msg = RestaurantChatbot::normalizar(c.pregunta);
    // The intent already found is passed in along with the text because both count. «Cómo voy»
    // belongs to the summary, yet naming the previous month makes it a comparison, while «¿cuánto
    // vendí en noviembre?» is accepted because no topic claimed it.
    EXPECT_EQ(RestaurantChatbot::es_pregunta_de_evolucion(msg, RestaurantChatbot::intencion(msg)),
              c.evolucion)
        << c.pregunta;
  }
}

TEST(ChatbotEvolution, AnswersWithTheOwnersMonths) {
  DatosRestaurante d = casa_pepa();  // this month: 36000 revenue, 31800 costs, 1300 covers
  d.historico_mensual = tres_meses();
  Montaje m(d);
  // The month on screen is set against October, the last one stored. Revenue rises by 2000 of
  // 34000, or 5.9 %, and customers by 50 of 1250, or 4.0 %. Profit is given as a difference in
  // euros and the margin as two percentages, without a relative change.
  EXPECT_EQ(m.bot.chat("¿Cómo voy respecto al mes pasado?"),
            lines({
                "📈 EVOLUCIÓN: octubre de 2026 → este mes",
                "",
                "  Ingresos:    34,000€ → 36,000€ (+5.9%)",
                "  Costes:      30,500€ → 31,800€ (+4.3%)",
                "  Beneficio:   3,500€ → 4,200€ (+700€)",
                "  Margen neto: 10.3% → 11.7%",
                "  Clientes:    1250 → 1300 (+4.0%)",
                "",
                "✅ Has mejorado: el beneficio sube 700€ al mes.",
            }));
  // Summer covers July and August, so the starting point is their average: 31000 in revenue and
  // 2500 in profit. Against this month that is 5000 / 31000 = 16.1 % and 4200 - 2500 = 1700 €.
  // October is stored but takes no part.
  const std::string verano = m.bot.chat("¿he mejorado desde el verano?");
  EXPECT_TRUE(
      verano.starts_with("📈 EVOLUCIÓN: media de julio de 2026 a agosto de 2026 → este mes\n\n"
                         "  Ingresos:    31,000€ → 36,000€ (+16.1%)"))
      << verano;
  EXPECT_TRUE(verano.ends_with("✅ Has mejorado: el beneficio sube 1,700€ al mes.")) << verano;
  // The three stored months and the one on screen make four rows. The percentage is the change in
  // sales from the row above, so the first has none and October is measured against August. The
  // total runs from end to end: 36000 over 30000 is 20 %. The best profit may fall on the current
  // month, as it does here.
  EXPECT_EQ(m.bot.chat("evolución de las ventas"),
            lines({
                "📈 EVOLUCIÓN DE TUS VENTAS (4 meses):",
                "",
                "  julio de 2026             30,000€  beneficio 2,000€",
                "  agosto de 2026            32,000€  beneficio 3,000€ (+6.7%)",
                "  octubre de 2026           34,000€  beneficio 3,500€ (+6.2%)",  // 6.25, to even
                "  este mes                  36,000€  beneficio 4,200€ (+5.9%)",
                "",
                "  De julio de 2026 a este mes, las ventas cambian un +20.0%.",
                "  🏆 Mejor beneficio: este mes (4,200€)",
            }));
  // January is understood as a period but has no data. The reply names the first and last months
  // stored, so the owner can see what may be asked.
  EXPECT_EQ(m.bot.chat("¿cómo fue enero?"),
            "📚 Ese periodo no está en tu historial. Meses guardados: de julio de 2026 a octubre "
            "de 2026.");

  // When the month on screen is the last one stored, the last two stored months compare.
  m.datos.historico_mensual.back() = {"2026-10", 36000, 31800, 1300, 10800, 50};
  // October now has the revenue, costs and customers of the month on screen, so comparing the two
  // would show no change at all. They are treated as the same month, and the comparison steps back
  // to August and October.
  const std::string ultimo = m.bot.chat("¿cómo voy respecto al mes pasado?");
  EXPECT_TRUE(ultimo.starts_with("📈 EVOLUCIÓN: agosto de 2026 → octubre de 2026")) << ultimo;
  // Removes everything but the last month. What remains is the one that matches the screen, so
  // there is no pair left to compare and the reply asks for another month.
  m.datos.historico_mensual.erase(m.datos.historico_mensual.begin(),
                                  m.datos.historico_mensual.end() - 1);
  EXPECT_EQ(m.bot.chat("¿cómo voy respecto al mes pasado?"),
            "📚 Solo tengo un mes en tu historial (octubre de 2026). Guarda otro mes para poder "
            "compararlos.");
}

TEST(ChatbotEvolution, ForecastSaysWhichHistoryItRestsOn) {
  class MotorReal : public MotorFalso {
   public:
    // How many real months the engine says its forecast rests on. Starting at 0 stands for a
    // history made up from the current month, the first case tested once there are stored months.
    std::size_t meses = 0;
    std::size_t real_history_months() const override { return meses; }
  } motor;
  motor.prevision = {{"Mar 2026", 35123.5, 1366, 90}};
  DatosRestaurante d = casa_pepa();
  Montaje sin(d, &motor);
  // With no months stored, the text ends at the line about the model and says nothing on the
  // history behind it. This fixture copied the month, so the assignment that follows does not
  // reach it.
  EXPECT_TRUE(sin.bot.chat("predicciones").ends_with("datos estacionales"));
  d.historico_mensual = tres_meses();
  Montaje con(d, &motor);
  EXPECT_TRUE(con.bot.chat("predicciones")
                  .ends_with("estacionales\n📚 Basado en una historia simulada a partir de este "
                             "mes."));
  // The number in the note comes from the engine and not from the month's own list, which still
  // holds three.
  motor.meses = 14;
  EXPECT_TRUE(con.bot.chat("predicciones").ends_with("\n📚 Basado en 14 meses reales."));
}

}  // namespace
}  // namespace fondalia
