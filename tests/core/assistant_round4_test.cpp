// Families of owners' questions the reading once took for something else, each with a few
// sisters said another way: overcharging in slang («me han clavado»), an ingredient asked of
// the supplier who sells it, the cost of all the dishes, which dishes to raise, «cuánto vale
// hacer» a dish, rises told in the present («me están subiendo»), euros per dish in words,
// closing one day a week, the utilities, my prices against the bars around and the costs
// asked in English. The month is the demo taberna with the small kitchen of the kitchen
// questions; each row names what tells the right answer apart ("a|b" accepts either).
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "assistant_kitchen_fixture.hpp"
#include "core/assistant/chatbot.hpp"

namespace fondalia {
namespace {

using namespace cocina_de_prueba_ns;  // NOLINT(google-build-using-namespace)

const std::string kSubidas = "📈 LO QUE TE HA SUBIDO EN MARZO DE 2026";
const std::string kPierden = "📉 PLATOS QUE PIERDEN MARGEN";
const std::string kEscandallos = "🧺 TUS ESCANDALLOS";
const std::string kSimulacion = "🔮 SIMULACIÓN";
const std::string kSuministros = "💡 SUMINISTROS DEL MES";
const std::string kPrecios = "💶 ANÁLISIS DE PRECIOS";
const std::string kCostes = "💰 ESTRUCTURA DE COSTES";

// clang-format off
const std::vector<Caso>& familias() {
  static const std::vector<Caso> v = {
    // Overcharged, in slang: the month's rises.
    {"illo que me han clavao en las facturas de este mes", {kSubidas}},
    {"me han clavado en los albaranes este mes", {kSubidas}},
    {"vaya sablazo me han metido los proveedores en marzo", {kSubidas}},
    {"los de la lonja me estan clavando", {kSubidas}},
    // An ingredient asked of the supplier who sells it: its price, not the dish.
    {"a cuanto me vende el pulpo mariscos rias baixas", {"🧺 Pulpo: 16.24€/kg"}},
    {"el precio de la merluza que me trae pescados del cantabrico", {"🧺 Merluza: 13.50€/kg"}},
    {"a como me trae la sepia pescados del cantabrico", {"🧺 Sepia: 10.60€/kg"}},
    {"que precio me hace carnicas asturias por la ternera", {"🧺 Filete de ternera: 15.71€/kg"}},
    {"el bogavante que me sirven los de mariscos a cuanto sale", {"🧺 Bogavante: 30.80€/kg"}},
    // The cost of all the dishes: every costing sheet.
    {"el costo de mis platillos como esta", {kEscandallos}},
    {"como andan los costes de mis platos", {kEscandallos}},
    {"el coste de los platos como lo llevo", {kEscandallos}},
    // Which dishes to raise: the ones the rises leave with less margin.
    {"que platos tengo que subir ya", {kPierden, "PVP"}},
    {"que platos deberia subir de precio", {kPierden, "PVP"}},
    {"a que platos les tengo que subir el precio", {kPierden, "PVP"}},
    // «Cuánto vale hacer» a dish: its costing sheet.
    {"cuanto vale hacer un arroz negro", {"🧺 ESCANDALLO — Arroz negro"}},
    {"cuanto me vale preparar unas croquetas", {"🧺 ESCANDALLO — Croquetas caseras de jamón"}},
    {"cuanto vale hacer la merluza a la vasca", {"🧺 ESCANDALLO — Merluza a la vasca"}},
    // Rises told in the present.
    {"me estan subiendo mucho los proveedores de marisco?", {kSubidas}},
    {"los proveedores me estan subiendo los precios cada mes", {kSubidas}},
    {"me suben mucho el genero en las facturas", {kSubidas}},
    // Euros per dish said in words: the average percent of the menu's prices.
    {"subo la carta un euro por plato", {kSimulacion, "+1.00€ en cada plato", "% sobre un precio medio de"}},
    {"que pasa si subo la carta un euro por plato", {kSimulacion, "+1.00€ en cada plato"}},
    {"y si subo todos los platos un euro", {kSimulacion, "+1.00€ en cada plato"}},
    {"subo la carta medio euro por plato", {kSimulacion, "+0.50€ en cada plato"}},
    {"y si bajo la carta un euro en cada plato", {kSimulacion, "-1.00€ en cada plato"}},
    // Closing one day: not simulable, and what one open day brings in.
    {"y si cierro los lunes", {"No puedo simular", "por día abierto"}},
    {"que pasa si cierro los domingos", {"No puedo simular", "por día abierto"}},
    {"y si cerramos un dia a la semana", {"No puedo simular", "por día abierto"}},
    {"si dejo de abrir los martes cuanto pierdo", {"No puedo simular", "por día abierto"}},
    // The utilities: fixed and variable supplies.
    {"cuanto me gasto en luz, agua y gas", {kSuministros, "fijos", "variables"}},
    {"cuanto pago de luz al mes", {kSuministros}},
    {"la factura del gas cuanto me sale", {kSuministros}},
    {"cuanto se me va en electricidad y agua", {kSuministros}},
    // My prices against the places around.
    {"estoy muy por encima de lo que cobran los bares de la zona", {kPrecios}},
    {"cobro mas que los restaurantes de mi barrio?", {kPrecios}},
    {"mis precios estan por encima de los de la zona", {kPrecios}},
    {"la competencia cobra menos que yo por los platos", {kPrecios}},
    // Costs asked in English.
    {"what are my costs", {kCostes}},
    {"what are my expenses", {kCostes}},
    {"how much are my costs this month", {kCostes}},
  };
  return v;
}
// Questions kept apart from the work on the reading, in voices it was not tuned on: a tapas
// bar in Seville, a Valencian arrocería, a vegan café in Malasaña, a roadside menú del día and
// a hotel's food and beverage manager writing formally. Run on their own
// (--gtest_also_run_disabled_tests) to see how the assistant does; they are not fixed to pass.
const std::vector<Caso>& apartadas() {
  static const std::vector<Caso> v = {
    {"quillo, ¿qué tal ha ido el mes en el bar?", {"📊 RESUMEN DE"}},
    {"¿cuánto me cuesta poné una tapa de salmorejo?", {"Salmorejo cordobés"}},
    {"los camareros me salen mu caros, ¿cuánto me llevo en sueldos?", {kCostes + "|💰 EN QUÉ SE VA EL DINERO", "Personal"}},
    {"¿y si subo las tapas un 5 por ciento?", {"=qué pasa si subo precios 5%"}},
    {"¿qué tapa es la que más me deja?", {"🍽️ MENU ENGINEERING|Tus ESTRELLAS"}},
    {"¿cuánto voy a facturar este mes, más o menos?", {"🔮 PREDICCIÓN IA"}},
    {"cuánto me cuesta a mí hacer una paella de las de leña", {"«paella»"}},
    {"el arroz me lo han subido, ¿a cuánto me lo está cobrando el proveedor?", {"🧺 Arroz bomba: 2.04€/kg"}},
    {"¿qué proveedor me ha subido más este mes?", {kSubidas}},
    {"si contrato otro cocinero para los domingos, ¿me compensa?", {kSimulacion, "1 empleado más"}},
    {"¿cuántos cubiertos hago de media al día?", {"👥 ANÁLISIS DE CLIENTES"}},
    {"¿cuánto gasto en gas para los fuegos de las paellas?", {kSuministros}},
    {"cuánto margen le saco al flat white con bebida de avena", {"no está en tu carta"}},
    {"oye, ¿mi ticket medio está bien para Malasaña?", {"📊 BENCHMARKING"}},
    {"¿cuánto pago de alquiler al mes?", {"Alquiler: 2,600€"}},
    {"¿qué pasa si bajo los precios un 10 %?", {kSimulacion, "precios de toda la carta -10%"}},
    {"¿estoy ganando pasta o no?", {"💵 Este mes ganas"}},
    {"¿cuál es mi punto muerto?", {"📈 PUNTO MUERTO"}},
    {"¿a cuánto me sale cada menú del día que doy?", {kCostes + "|por cubierto|por cliente"}},
    {"¿si pongo el menú a 14 euros en vez de 12 qué gano?", {kSimulacion, "+2.00€|+16.7%"}},
    {"¿cuánto se me va en comida del total que vendo?", {"31.5%"}},
    {"los camioneros vienen menos, ¿cuánto he vendido comparado con el mes pasado?", {"📈 EVOLUCIÓN|📚"}},
    {"¿cuánto me queda limpio a final de mes?", {"💵 Este mes ganas"}},
    {"¿cuántos empleados me puedo permitir?", {"Personal"}},
    {"Le agradecería un desglose de la estructura de costes del departamento de restauración.", {kCostes + "|💰 EN QUÉ SE VA EL DINERO"}},
    {"¿Podría indicarme el porcentaje de coste de personal sobre ventas?", {"35.5%"}},
    {"Solicito una previsión de ingresos para el cierre del mes en curso.", {"🔮 PREDICCIÓN IA"}},
    {"¿Cuál es el coste de materia prima del plato de lubina?", {"«lubina»"}},
    {"Quisiera conocer qué platos de la carta presentan un margen insuficiente.", {"📉 PLATOS QUE|🍽️ MENU ENGINEERING"}},
    {"¿Cuál sería el impacto en el resultado de una reducción del 15 % en el coste de personal?", {kSimulacion, "coste de personal fijo -15%"}},
  };
  return v;
}
// clang-format on

TEST(AssistantRound4, FamiliesOfQuestionsOnceReadWrong) {
  EXPECT_EQ(comprobar(familias()), 0);
}

TEST(AssistantRound4, DISABLED_QuestionsKeptApartFromManyTrades) {
  EXPECT_EQ(apartadas().size(), 30u);
  const int fallos = comprobar(apartadas());
  std::cout << "apartadas: " << apartadas().size() - static_cast<std::size_t>(fallos) << "/"
            << apartadas().size() << " bien\n";
}

// The figures behind the new answers are the month's own: the demo's supplies are 520 € fixed
// and 750 € variable, its 30,296 € come in over 26 open days, and its average dish sells at
// 7.22 €, so one euro more on every dish is +13.8 %.
TEST(AssistantRound4, NewAnswersCarryTheMonthsFigures) {
  const struct {
    const char* pregunta;
    std::vector<std::string> cifras;
    const char* no_debe;
  } casos[] = {
      {"cuanto me gasto en luz agua y gas",
       {"1,270€ (4.2% de los ingresos)", "fijos (potencia, cuotas): 520€",
        "lo que gastas al trabajar): 750€"},
       "Agua mineral —"},
      {"y si cierro los lunes",
       {"1,165€ por día abierto (30,296€ en 26 días)"},
       "SIMULACIÓN WHAT-IF"},
      {"subo la carta un euro por plato",
       {"Escenario: +1.00€ en cada plato (+13.8% sobre un precio medio de 7.22€"},
       "+10%"},
      {"subo la carta medio euro por plato", {"+0.50€ en cada plato (+6.9%"}, "+10%"},
  };
  for (const auto& c : casos) {
    const std::string r = asistente_de_la_demo().chat(c.pregunta);
    for (const std::string& cifra : c.cifras)
      EXPECT_NE(r.find(cifra), std::string::npos) << c.pregunta << "\n" << r;
    EXPECT_EQ(r.find(c.no_debe), std::string::npos) << c.pregunta << "\n" << r;
  }
}

}  // namespace
}  // namespace fondalia
