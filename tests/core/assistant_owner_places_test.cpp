// The assistant asked by owners of very different places, each with the words of its trade
// and its region: a beach bar in Cádiz (choco, pescaíto, illo), a Galician marisquería
// (polbo, ameixas, lubrigante), a Catalan bistró (pop, escandall, m'han apujat), a Madrid
// menú del día, a Basque pintxos bar, a Mexican taquería in Valencia (insumos, platillos,
// ahorita) and an Argentine parrilla (che, vacío, el frigorífico). Many are dictated to the
// phone: no accents, words run together, «eh», «o sea». The month is the demo taberna with
// the small kitchen of the kitchen questions; each row names what tells the right answer
// apart (its heading, the dish or ingredient, a figure) and "a|b" accepts either.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assistant_kitchen_fixture.hpp"
#include "core/assistant/chatbot.hpp"
#include "core/session/data_persistence.hpp"
#include "core/session/month_session.hpp"

namespace fondalia {
namespace {

using namespace cocina_de_prueba_ns;  // NOLINT(google-build-using-namespace)

// The heading holds the month and year of the demo data, so moving the demo month means changing
// this string and the same words written out in the rows of assistant_owner_styles_test.cpp. Many
// rows add an ingredient after it, such as "Aceite de oliva virgen extra", because the heading
// alone would also accept a list with the wrong rises in it.
const std::string kSubidas = "📈 LO QUE TE HA SUBIDO EN MARZO DE 2026";
// This is the heading for questions about the whole menu. Rows about one dish or one ingredient
// ask for the shorter "📉 PLATOS QUE" or spell out another ending, because the words that follow
// can change: a question on the oil expects "📉 PLATOS QUE TOCA LA SUBIDA DE ACEITE", which this
// longer text would not match.
const std::string kPierden = "📉 PLATOS QUE PIERDEN MARGEN";
// The plural with "TUS" keeps the list of every recipe apart from the sheet of one dish, "🧺
// ESCANDALLO — Arroz negro". Neither text is contained in the other, so a row that expects the
// list is not met by a single sheet, nor the other way round.
const std::string kEscandallos = "🧺 TUS ESCANDALLOS";
// This is just the start of the what-if heading, so it also fits one that goes on with a dish, as
// in "🔮 SIMULACIÓN: Pulpo a la gallega de 18.50€ a 20.00€". It does not tell what was simulated,
// so the rows that use it carry a second text such as "clientes -10%"; without that, a simulation
// of the wrong change would pass.
const std::string kSimulacion = "🔮 SIMULACIÓN";

// clang-format off
// Suppliers, invoices, ingredient prices, recipes and margins.
const std::vector<Caso>& de_cocina() {
  // The table is built on the first call, while a test runs, so kSubidas and the other strings at
  // namespace level are already initialised. Leave the spelling of the questions as it is:
  // correcting «vacio» or «genero» would remove the wording that the row tests. The refusals quote
  // the word as the owner typed it, so "No tengo precio de «vacio»" has no accent either. Price
  // rows join ingredient, figure and unit in one text, so the right price under the wrong
  // ingredient fails.
  static const std::vector<Caso> v = {
    // The month's rises, largest first.
    {"quillo, que me ha subido este mes en las facturas del pescaito y el marisco", {kSubidas, "Pulpo"}},
    {"que me ha venido mas caro en los albaranes de marzo", {kSubidas, "Aceite de oliva virgen extra"}},
    {"de lo que compro, qué está más caro que el mes pasado", {kSubidas, "Aceite de oliva virgen extra"}},
    {"m'han apujat alguna cosa els proveïdors aquest mes?", {kSubidas, "Aceite de oliva virgen extra"}},
    {"qué tanto me subieron los insumos este mes, ahorita que llegaron las facturas", {kSubidas, "Aceite de oliva virgen extra"}},
    {"che, decime qué aumentó en los remitos de este mes", {kSubidas, "Aceite de oliva virgen extra"}},
    {"aupa, ¿qué género me ha subido de precio?", {kSubidas, "Aceite de oliva virgen extra"}},
    {"ha subido algo el marisco de la lonja este mes", {kSubidas, "Bogavante"}},
    {"hay alguna subida gorda en lo que me cobran los proveedores", {kSubidas, "Aceite de oliva virgen extra"}},
    {"qué productos se han encarecido más desde el último pedido", {kSubidas, "Aceite de oliva virgen extra"}},
    {"los precios de compra han ido para arriba?", {kSubidas, "Aceite de oliva virgen extra"}},
    {"dime qué ingredientes están más caros ahora", {kSubidas, "Aceite de oliva virgen extra"}},
    {"me ha llegado alguna factura con subidas?", {kSubidas, "Aceite de oliva virgen extra"}},
    {"eh o sea que cosas me han subido los proveedores este mes", {kSubidas, "Aceite de oliva virgen extra"}},

    // One supplier's rises.
    {"que me ha subido mariscos rias baixas este mes", {"Mariscos Rías Baixas", "Pulpo", "Bogavante"}},
    {"cuanto me han subido los de carnicas asturias", {"Cárnicas Asturias", "Filete de ternera"}},
    {"los de pescados del cantabrico me han subido algo?", {"Pescados del Cantábrico", "Merluza", "Sepia"}},
    {"la distribuidora martin me ha subido algo en marzo", {"Distribuciones Martín", "no te ha subido"}},

    // One ingredient's newest price.
    {"a como me está saliendo el choco, illo", {"🧺 Sepia: 10.60€/kg"}},
    {"a como está o polbo esta semana", {"🧺 Pulpo: 16.24€/kg"}},
    {"las ameixas a cuánto me las cobran ahora", {"🧺 Almejas: 18.00€/kg"}},
    {"el lubrigante cuanto me lo cobran ahora", {"🧺 Bogavante: 30.80€/kg"}},
    {"quant em costa el quilo de pop ara", {"🧺 Pulpo: 16.24€/kg"}},
    {"a quant va l'oli", {"🧺 Aceite de oliva virgen extra: 8.10€/l"}},
    {"cuanto estoy pagando la merluza de anzuelo", {"🧺 Merluza: 13.50€/kg"}},
    {"el bacalao a cuanto me lo están vendiendo", {"No tengo precio de «bacalao»"}},
    {"precio del aguacate en la ultima factura", {"No tengo precio de «aguacate»"}},
    {"che cuanto me cobra el frigorifico por el kilo de vacio", {"No tengo precio de «vacio»"}},
    {"a cuanto esta la ternera ahora", {"🧺 Filete de ternera: 15.71€/kg"}},
    {"el jamon me lo han bajado?", {"🧺 Jamón ibérico: 41.36€/kg"}},
    {"cuanto me sale el litro de aceite de oliva", {"🧺 Aceite de oliva virgen extra: 8.10€/l"}},
    {"que me cobran por los huevos", {"🧺 Huevos: 0.22€/ud"}},
    {"la harina sigue al mismo precio?", {"🧺 Harina de trigo: 0.85€/kg"}},
    {"cuanto pago la tinta de calamar", {"🧺 Tinta de calamar: 1.20€/ud"}},
    {"ha subido mucho el pulpo?", {"🧺 Pulpo: 16.24€/kg"}},
    {"la sepia cuanto ha subido desde la ultima vez", {"🧺 Sepia: 10.60€/kg"}},
    {"eh a como me lo cobran el kilo de merluza o sea el ultimo", {"🧺 Merluza: 13.50€/kg"}},
    {"cuanto me cobran ahora por el bogavante los de mariscos", {"🧺 Bogavante: 30.80€/kg"}},

    // What one dish costs to make: its costing sheet, or that it has none.
    {"cuanto me cuesta a mi hacer un cachopo, en genero", {"🧺 ESCANDALLO — Cachopo asturiano"}},
    {"el escandall del pop a la gallega", {"🧺 ESCANDALLO — Pulpo a la gallega"}},
    {"quant em costa fer l'arròs negre", {"🧺 ESCANDALLO — Arroz negro"}},
    {"que coste de materia prima tiene la racion de croquetas", {"🧺 ESCANDALLO — Croquetas caseras de jamón"}},
    {"en la merluza a la vasca cuanto se me va en genero por plato", {"🧺 ESCANDALLO — Merluza a la vasca"}},
    {"cuanto me sale el arroz con bogavante para dos, solo el producto", {"🧺 ESCANDALLO — Arroz con bogavante"}},
    {"ponme el desglose de ingredientes de las croquetas con su precio", {"🧺 ESCANDALLO — Croquetas caseras de jamón"}},
    {"cuanto me cuesta hacer unos tacos al pastor", {"No tengo ninguna receta de «tacos»"}},
    {"cuanto me cuesta el pintxo de txangurro", {"No tengo ninguna receta de"}},
    {"la provoleta cuanto me sale hacerla", {"No tengo ninguna receta de"}},
    {"el bacalao al pil pil tiene escandallo?", {"Bacalao al pil-pil todavía no tiene receta"}},
    {"cuanto me cuesta hacer el solomillo al pedro ximenez", {"Solomillo al Pedro Ximénez todavía no tiene receta"}},
    {"food cost real del pulpo a la gallega con lo que pago ahora", {"🧺 ESCANDALLO — Pulpo a la gallega"}},
    {"que lleva el arroz negro y cuanto me cuesta", {"🧺 ESCANDALLO — Arroz negro"}},

    // What every recipe costs.
    {"pasame los escandallos de todo", {kEscandallos, "Arroz negro"}},
    {"cuanto me cuesta hacer cada uno de mis platos", {kEscandallos, "Arroz negro"}},
    {"quiero ver el coste por racion de toda la carta", {kEscandallos, "Arroz negro"}},
    {"tengo las fichas de costo de los platillos? pasamelas", {kEscandallos, "Arroz negro"}},
    {"els escandalls de tots els plats", {kEscandallos, "Arroz negro"}},

    // The dishes the rises leave with less margin, and the price that keeps it.
    {"con lo que ha subido el pulpo, el pulpo a la gallega lo tengo que poner mas caro?", {"📉 PLATOS QUE", "Pulpo a la gallega", "PVP"}},
    {"que platos me estan dejando menos margen por culpa de las subidas", {kPierden, "Arroz con bogavante", "PVP"}},
    {"a cuanto tengo que vender el arroz con bogavante para ganar lo mismo que antes", {"📉 PLATOS QUE", "Arroz con bogavante", "PVP"}},
    {"las subidas del marisco me estan comiendo el beneficio de algun plato?", {kPierden, "Arroz con bogavante", "PVP"}},
    {"qué plato se ha quedado más justo de margen con los precios nuevos del género", {kPierden, "Arroz con bogavante", "PVP"}},
    {"la merluza a la vasca sigue siendo rentable despues de la subida de la merluza", {"📉 PLATOS QUE", "Merluza a la vasca", "PVP"}},
    {"que pvp necesito en las croquetas para mantener margen con el aceite como esta", {"📉 PLATOS QUE", "Croquetas caseras de jamón", "PVP"}},
    {"el aceite que me han subido a que platos les pega", {"📉 PLATOS QUE TOCA LA SUBIDA DE ACEITE", "Croquetas caseras de jamón"}},
    {"con el encarecimiento del marisco que platos deberia revisar de precio", {kPierden, "Arroz con bogavante", "PVP"}},
    {"los platos de la carta estan bien de precio con lo que me cuesta ahora el genero?", {kPierden, "Arroz con bogavante", "PVP"}},
    {"cuanto tendria que cobrar el arroz negro ahora que la sepia esta mas cara", {"📉 PLATOS QUE", "Arroz negro", "PVP"}},
    {"que platos se ven afectados por la subida de la sepia y el pulpo", {"📉 PLATOS QUE"}},
    {"o sea el cachopo con la ternera nueva me sigue dejando lo mismo", {"📉 PLATOS QUE", "Cachopo asturiano", "PVP"}},
  };
  // The vector is static, so the reference outlives the call, and the test can call the function
  // once for the size and again for the check and see the same table. With a plain local vector
  // the reference would dangle.
  return v;
}

// The month: profit, break-even, costs, staff, prices, menu, forecasts, what-ifs and cash.
const std::vector<Caso>& del_mes() {
  // Rows differ in how much they pin down. "💵 Este mes ganas" and "/100" carry no figure from the
  // month, so they test that the question was understood and not the amount. The what-ifs do pin
  // the size of the change: «un veinte por ciento» has to come out as 20%, which also covers
  // numbers written in words. Where two kinds of answer are fair, as with the best dishes, the row
  // joins them with "|".
  static const std::vector<Caso> v = {
    // Profit.
    {"eh o sea cuanto me queda limpio este mes", {"💵 Este mes ganas"}},
    {"cuanto ganoal mes con el chiringuito", {"💵 Este mes ganas"}},
    {"che al final del mes cuanta plata me queda en el bolsillo", {"💵 Este mes ganas"}},
    {"quillo estoy ganando dinero o no", {"💵 Este mes ganas"}},
    {"cuanto he sacado de beneficio neto en marzo", {"💵 Este mes ganas"}},
    {"el bistro me da beneficios o voy tirando", {"💵 Este mes ganas"}},
    {"whats my bottom line this month", {"💵 Este mes ganas"}},
    // Break-even.
    {"eh cuanto tengo que facturar al dia pa cubrir gastos", {"📈 PUNTO MUERTO"}},
    {"cuantos menus del dia tengo que vender para no perder", {"📈 PUNTO MUERTO"}},
    {"a partir de que facturacion dejo de palmar", {"📈 PUNTO MUERTO"}},
    {"o sea cual es mi puntomuerto", {"📈 PUNTO MUERTO"}},
    // Costs and staff.
    {"cuanto se me va en sueldos comparado con lo que entra", {"💰 ESTRUCTURA DE COSTES", "Personal"}},
    {"el genero me esta comiendo mucho este mes?", {"💰 ESTRUCTURA DE COSTES"}},
    {"mis costes estan en linea o se me han ido", {"💰 ESTRUCTURA DE COSTES"}},
    {"tengo demasiada gente en plantilla para lo que facturo", {"💰 ESTRUCTURA DE COSTES", "Personal"}},
    // Where the money goes.
    {"en que se me va el dinero cada mes o sea las partidas", {"💰 EN QUÉ SE VA EL DINERO"}},
    {"cuanto pago de alquiler al mes", {"💰 EN QUÉ SE VA EL DINERO"}},
    // One person more or less.
    {"si cojo a un chaval para la terraza cuanto me cuesta", {kSimulacion, "1 empleado más"}},
    {"y si prescindo de un camarero entre semana", {kSimulacion, "1 empleado menos"}},
    {"me compensa meter un pinche mas en cocina", {kSimulacion, "1 empleado más"}},
    {"que pasa si contrato dos camareros para el verano", {kSimulacion, "2 empleados más"}},
    // Prices.
    {"tengo los precios bajos para la zona o estan bien", {"💶 ANÁLISIS DE PRECIOS"}},
    {"eh o sea estoy cobrando poco por los platos", {"💶 ANÁLISIS DE PRECIOS"}},
    {"mis precios son caros para un bar de pintxos?", {"💶 ANÁLISIS DE PRECIOS"}},
    // The menu.
    {"que platillos se venden mas y dejan mas", {"🍽️ MENU ENGINEERING|Tus ESTRELLAS"}},
    {"cual es el plato que peor funciona de la carta", {"Tus PERROS"}},
    {"que quito de la carta que no tira", {"Tus PERROS"}},
    {"dame la clasificacion de los platos estrella vaca y eso", {"🍽️ MENU ENGINEERING|Tus ESTRELLAS"}},
    // Forecasts.
    {"cuanto voy a vender en agosto", {"🔮 PREDICCIÓN IA PARA AGOSTO"}},
    {"que previsiones hay para el mes que viene", {"🔮 PREDICCIÓN IA"}},
    {"como pinta el proximo trimestre", {"🔮 PREDICCIÓN IA"}},
    {"eh cuanto facturare los proximos meses mas o menos", {"🔮 PREDICCIÓN IA"}},
    // What-ifs.
    {"y si subo los precios un 8 por ciento", {"=qué pasa si subo precios 8%"}},
    {"que pasa si me vienen un 15 por ciento mas de clientes en verano", {"=qué pasa si aumento clientes 15%"}},
    {"y si el genero me sube un veinte por ciento", {kSimulacion, "materia prima +20%|=qué pasa si subo el coste de materia prima 20%"}},
    {"si bajo un 5% la carta que pasa", {kSimulacion, "precios de toda la carta -5%"}},
    {"y si pongo el pulpo a la gallega a 20 euros", {"🔮 SIMULACIÓN: Pulpo a la gallega de 18.50€ a 20.00€"}},
    {"y si el marisco se me dispara un 30%", {kSimulacion, "materia prima +30%"}},
    {"y si subo losprecios un diez", {"=qué pasa si subo precios 10%"}},
    {"simula que pierdo un 10 por ciento de clientela", {kSimulacion, "clientes -10%"}},
    // Cash.
    {"eh tengo caja para pagar a los proveedores este mes", {"💸 LIQUIDEZ Y CASH FLOW"}},
    {"como ando de liquidez", {"💸 LIQUIDEZ Y CASH FLOW"}},
    {"me llega el dinero para fin de mes", {"💸 LIQUIDEZ Y CASH FLOW"}},
    // Customers.
    {"cuanto se gasta la gente por cabeza", {"👥 ANÁLISIS DE CLIENTES"}},
    {"cuantos cubiertos hice este mes", {"👥 ANÁLISIS DE CLIENTES"}},
    // Stock.
    {"tengo mucho genero parado en la camara?", {"📦 GESTIÓN DE STOCK"}},
    {"cada cuanto tengo que hacer pedido", {"📦 GESTIÓN DE STOCK"}},
    // The sector.
    {"estoy en la media de los bares de playa?", {"📊 BENCHMARKING"}},
    {"comparado con otras parrillas como estoy", {"📊 BENCHMARKING"}},
    // Health, return, alerts, summary, register, advice.
    {"que nota de salud tiene el negocio", {"/100"}},
    {"cuando recupero la inversion de la reforma", {"RENTABILIDAD DE LA INVERSIÓN"}},
    {"hay algo preocupante en los numeros", {"🔔"}},
    {"eh o sea como va el chiringuito este mes", {"📊 RESUMEN DE"}},
    {"dame una vision general del mes", {"📊 RESUMEN DE"}},
    {"kaixo como vamos este mes", {"📊 RESUMEN DE"}},
    {"que dia de la semana entra mas gente", {"📅 Registro Diario"}},
    {"que puedo hacer para ganar mas en invierno", {"💡 CONSEJOS PERSONALIZADOS"}},
    {"dame algun consejo para la parrilla", {"💡 CONSEJOS PERSONALIZADOS"}},
    {"cuanto facture este mes eh", {"📊 RESUMEN DE"}},
    {"que es el punto muerto", {"punto muerto|Punto muerto"}},
  };
  // Adding or removing a row above changes the size that MonthQuestionsFromManyPlaces compares, so
  // the number there has to change in the same edit.
  return v;
}

// Questions of owners the reading once got wrong.
const std::vector<Caso>& leidas_mal() {
  // Some questions here are close in words and need different answers, so a change to the reading
  // that mends one can break its neighbour. «cuanto vale el pulpo» wants the price paid to the
  // supplier, while «cuanto vale hacer un arroz negro» wants the costing sheet. «que pasa si subo
  // la carta un euro por plato» expects an amount, "+1.00€ en cada plato", and not a percentage.
  // Closing on Mondays expects a refusal that still offers a figure per open day.
  static const std::vector<Caso> v = {
    {"oye y este mes que me han subido los de pescados", {"Pescados del Cantábrico", "Merluza", "Sepia"}},
    {"tengo que subir el arroz con bogavante con lo que vale ahora el bogavante?", {"📉 PLATOS QUE", "Arroz con bogavante", "PVP"}},
    {"que facturas vinieron con precios mas altos", {kSubidas, "Aceite de oliva virgen extra"}},
    {"cuanto vale el pulpo en las ultimas facturas", {"🧺 Pulpo: 16.24€/kg"}},
    {"algo se me ha disparado de precio este mes?", {kSubidas, "Aceite de oliva virgen extra"}},
    {"las almejas a como van", {"🧺 Almejas: 18.00€/kg"}},
    {"me puedo permitir meter a un ayudante de cocina", {kSimulacion, "1 empleado más"}},
    {"what is my net profit", {"💵 Este mes ganas"}},
    // Once kept apart, then read right: overcharging slang, an ingredient asked of its
    // supplier, all the dishes' cost, which dishes to raise, «cuánto vale hacer», rises told
    // in the present, euros per dish in words, closing a day, the utilities, prices against
    // the bars around, costs in English.
    {"illo que me han clavao en las facturas de este mes", {kSubidas}},
    {"a cuanto me vende el pulpo mariscos rias baixas", {"🧺 Pulpo: 16.24€/kg"}},
    {"el costo de mis platillos como esta", {kEscandallos}},
    {"el precio de la merluza que me trae pescados del cantabrico", {"🧺 Merluza: 13.50€/kg"}},
    {"que platos tengo que subir ya", {kPierden}},
    {"cuanto vale hacer un arroz negro", {"🧺 ESCANDALLO — Arroz negro"}},
    {"me estan subiendo mucho los proveedores de marisco?", {kSubidas}},
    {"que pasa si subo la carta un euro por plato", {kSimulacion, "+1.00€ en cada plato"}},
    {"y si cierro los lunes", {"No puedo simular", "por día abierto"}},
    {"cuanto me gasto en luz agua y gas", {"💡 SUMINISTROS DEL MES", "💰 EN QUÉ SE VA EL DINERO"}},
    {"estoy muy por encima de lo que cobran los bares de la zona", {"💶 ANÁLISIS DE PRECIOS"}},
    {"what are my costs", {"💰 ESTRUCTURA DE COSTES"}},
  };
  return v;
}

// Questions kept apart from the work on the reading: run on their own
// (--gtest_also_run_disabled_tests) to see how the assistant does on questions it was not
// tuned on; they are not fixed to pass.
const std::vector<Caso>& apartadas() {
  // Several rows here ask for less than those of de_cocina: "🧺 Huevos" has no price, and the
  // margin of the cachopo accepts either the dishes losing margin or its costing sheet. A pass
  // therefore says that the topic was understood, not that each figure was right.
  static const std::vector<Caso> v = {
    {"el aceite de freir ha subido?", {"🧺 Aceite de oliva virgen extra"}},
    {"cuanto me cuesta la racion de pulpo que sirvo", {"🧺 ESCANDALLO — Pulpo a la gallega"}},
    {"que margen me deja el cachopo con la carne como esta ahora", {"📉 PLATOS QUE|🧺 ESCANDALLO — Cachopo asturiano"}},
    {"cual es el ingrediente que mas ha subido", {kSubidas}},
    {"o sea las croquetas cuanto me cuestan de hacer", {"🧺 ESCANDALLO — Croquetas caseras de jamón"}},
    {"quins plats perden marge amb les pujades", {kPierden}},
    {"me han subido los huevos?", {"🧺 Huevos"}},
    {"cuanto me cobran las almejas los gallegos", {"🧺 Almejas: 18.00€/kg"}},
    {"y el chorizo a como esta", {"No tengo precio de «chorizo»"}},
    {"cuanto margen le saco al pulpo a la gallega", {"Pulpo a la gallega"}},
    {"que tal el food cost de las recetas", {kEscandallos}},
    {"la patata a cuanto me la dejan ahora", {"🧺 Patata: 0.95€/kg"}},
    {"si el pulpo sube otro 10% que pasa con el pulpo a la gallega", {"🔮 SIMULACIÓN|📉 PLATOS QUE"}},
    {"cuanto gano limpio al mes eh", {"💵 Este mes ganas"}},
    {"con cuanta facturacion cubro gastos", {"📈 PUNTO MUERTO"}},
    {"o sea me sobra gente en sala", {"💰 ESTRUCTURA DE COSTES"}},
    {"y si meto un repartidor", {kSimulacion, "1 empleado más"}},
    {"que plato me da mas dinero", {"🍽️ MENU ENGINEERING|Tus ESTRELLAS"}},
    {"como ira el verano", {"🔮 PREDICCIÓN IA"}},
    {"tengo dinero en caja para las pagas de verano", {"💸 LIQUIDEZ Y CASH FLOW"}},
    {"cuanta gente viene de media al dia", {"👥 ANÁLISIS DE CLIENTES"}},
    {"what is a break even", {"punto muerto|Punto muerto"}},
    {"dame un resumen rapido eh", {"📊 RESUMEN DE"}},
    {"que hago para vender mas postres", {"💡 CONSEJOS PERSONALIZADOS|🍽️"}},
    {"cuanto tardo en recuperar lo que meti en la cocina nueva", {"RENTABILIDAD DE LA INVERSIÓN"}},
    {"hay alguna alarma en las cuentas", {"🔔"}},
    {"y si el personal sube un 5 por ciento", {kSimulacion, "personal fijo +5%"}},
    {"cuanto me deja cada cliente", {"👥 ANÁLISIS DE CLIENTES"}},
  };
  // Moving a row from here to one of the other tables means lowering the 28 that
  // QuestionsKeptApart expects.
  return v;
}
// clang-format on

const RestaurantChatbot& asistente() {
  // The reference is const, so a test can ask through it but cannot alter the assistant. The
  // function sits in the unnamed namespace, which lets the other test file define its own
  // asistente, de_cocina and del_mes without a clash at link time.
  return asistente_de_la_demo();
}

// Both expectations are non-fatal, so a wrong row count is reported and the questions are still
// asked.
TEST(AssistantOwnerPlaces, KitchenQuestionsFromManyPlaces) {
  // The groups of the table add up to this number: 14 rows on the month's rises, 4 on one
  // supplier, 20 on one ingredient, 14 on one dish, 5 on every recipe and 13 on margins make 70.
  // An exact count shows when an edit drops a row. The u suffix keeps the comparison with the
  // unsigned size() free of mixed signs.
  EXPECT_EQ(de_cocina().size(), 70u);
  // The result counts the rows that failed, which is also how QuestionsKeptApart uses it when it
  // subtracts it from the size. Zero means that the whole table was answered as expected.
  EXPECT_EQ(comprobar(de_cocina()), 0);
}

TEST(AssistantOwnerPlaces, MonthQuestionsFromManyPlaces) {
  // This count is exact too, so a new question needs a new number here. The last group alone, from
  // health to advice, gives 11 of the 60, and the what-ifs give 8.
  EXPECT_EQ(del_mes().size(), 60u);
  EXPECT_EQ(comprobar(del_mes()), 0);
}

// No size is expected here, so a newly found misreading can be added to the table as one row with
// no other edit.
TEST(AssistantOwnerPlaces, QuestionsOnceReadWrong) {
  // Some rows repeat figures of de_cocina, such as "🧺 Pulpo: 16.24€/kg", so a change to the demo
  // invoices has to be carried into both tables.
  EXPECT_EQ(comprobar(leidas_mal()), 0);
}

// The row for this question in leidas_mal names texts that the answer must hold. This test asks
// the same question again to check also what the answer must leave out, since a full list of the
// month's rises could hold the right supplier and still be wrong.
TEST(AssistantOwnerPlaces, OneSuppliersRisesLeaveTheOthersOut) {
  // The answer is asked for once and kept, so the four checks below look at the same text, and
  // each prints it whole when it fails.
  const std::string r = asistente().chat("oye y este mes que me han subido los de pescados");
  // The dash is part of the text, so the supplier has to appear as an entry introduced by it; its
  // name elsewhere in a sentence is not enough.
  EXPECT_NE(r.find("— Pescados del Cantábrico"), std::string::npos) << r;
  // This pins the old price, the new one and the rise worked out from them: (13.50 − 12.50) /
  // 12.50 = 0.08, shown with one decimal as +8.0%. Dividing by the new price instead would give
  // 7.4%.
  EXPECT_NE(r.find("Merluza: 12.50€ → 13.50€/kg (+8.0%)"), std::string::npos) << r;
  // The oil is the ingredient that many rows of de_cocina expect in the general list, so finding
  // it here would mean that the answer was not narrowed to one supplier. The name is cut short so
  // that it also catches the oil without "virgen extra".
  EXPECT_EQ(r.find("Aceite de oliva"), std::string::npos) << r;
  // De_cocina expects the octopus among the rises of Mariscos Rías Baixas. Its absence shows that
  // a question about the fish supplier does not bring in the seafood one, which sells similar
  // goods.
  EXPECT_EQ(r.find("Pulpo"), std::string::npos) << r;
}

// GoogleTest skips a test whose name starts with DISABLED_ unless told otherwise, but the code is
// still compiled. Dropping the prefix would make these questions part of the normal run.
TEST(AssistantOwnerPlaces, DISABLED_QuestionsKeptApart) {
  // A fixed total keeps the score printed below comparable from one run to the next.
  EXPECT_EQ(apartadas().size(), 28u);
  // The count of failures is kept for the score and not compared with zero, unlike in the other
  // tests of this file.
  const int fallos = comprobar(apartadas());
  // With 3 failures this prints "apartadas: 25/28 bien". The cast lets the int be subtracted from
  // the unsigned size without mixing signs, and the result makes sense as long as at most one
  // failure is counted per row. The minus binds tighter than <<, so the subtraction needs no
  // parentheses.
  std::cout << "apartadas: " << apartadas().size() - static_cast<std::size_t>(fallos) << "/"
            << apartadas().size() << " bien\n";
}

}  // namespace
}  // namespace fondalia
