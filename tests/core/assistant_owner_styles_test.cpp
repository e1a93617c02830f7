// The assistant asked in styles its other question sets do not hold: WhatsApp lines with no
// punctuation, long questions with the owner's whole story, Andalusian, Canarian, Mexican and
// Argentine wording, English mixed in, numbers in words and two questions in one. The month
// is the demo taberna with the small kitchen of the kitchen questions; each row names what
// tells the right answer apart (its heading, the dish or ingredient, a figure), never the
// whole text, and "a|b" accepts either.
#include <gtest/gtest.h>

#include <chrono>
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

// clang-format off
// Supplier prices, recipes and margins.
const std::vector<Caso>& de_cocina() {
  // The headings are written out in the rows, where the places test keeps them in named strings,
  // so a change of heading has to be made row by row here. Some expectations are narrower than
  // they look. «la docena de huevos» expects the price of one egg, 0.22€/ud, and not of twelve;
  // «dos raciones de arroz negro» checks just the heading of the sheet, not a doubled cost; «AOVE»
  // has to lead to the olive oil; and «tortilla de patatas» is refused under its first word alone,
  // «tortilla».
  static const std::vector<Caso> v = {
    // What went up this month: the month's rises, largest first.
    {"que me a subido el proveedor este mes dime algo rapido", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},
    {"buenas tardes mira llevo un mes raro porque las facturas de pescados y mariscos me vienen mas altas y no se exactamente que productos han subido ni cuanto me lo puedes decir", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},
    {"q productos me estan costando mas que antes", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},
    {"los proveedores me estan clavando, que ha subido", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},
    {"qué género me ha salido más caro este mes, illo", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},
    {"mi pana que insumos me han aumentado de precio", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},
    {"che, qué cosas se me fueron para arriba de precio este mes?", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},
    {"what prices went up from suppliers this month", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},
    {"dime las 3 mayores subidas de precio del mes", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},
    {"ha habido algun cambio de precios en las facturas de marzo", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},
    {"ke cosas se han encarecido en las ultimas facturas", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},
    {"lista de lo que subió de precio", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},
    {"mis compras se han puesto mas caras? que productos", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},
    {"que ingredientes han pegado subidon este mes", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},
    {"algún producto que me esté saliendo más caro que el mes pasado?", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},
    {"lo que me venden los proveedores, ha subido algo o sigue igual", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},
    {"cuanto ha subido el genero este mes, en general", {"📈 LO QUE TE HA SUBIDO EN MARZO DE 2026", "Aceite de oliva virgen extra"}},

    // What one dish costs to make: its costing sheet (a dish with no recipe is said to have none).
    {"cuanto me cuesta el plato de croquetas con los precios de ahora", {"🧺 ESCANDALLO — Croquetas caseras de jamón"}},
    {"el food cost del cachopo cual es", {"🧺 ESCANDALLO — Cachopo asturiano"}},
    {"whats the food cost of the pulpo", {"🧺 ESCANDALLO — Pulpo a la gallega"}},
    {"cuanto me sale cada racion de merluza a la vasca ahora mismo", {"🧺 ESCANDALLO — Merluza a la vasca"}},
    {"cuanto me cuesta a mi sacar un arroz con bogavante", {"🧺 ESCANDALLO — Arroz con bogavante"}},
    {"que me cuesta hacer una racion de croquetas caseras", {"🧺 ESCANDALLO — Croquetas caseras de jamón"}},
    {"ahorita cuanto me sale preparar el cachopo", {"🧺 ESCANDALLO — Cachopo asturiano"}},
    {"cuánto cuesta en materia prima el arroz negro, incluida la tinta", {"🧺 ESCANDALLO — Arroz negro"}},
    {"desglose de costes del pulpo a la gallega", {"🧺 ESCANDALLO — Pulpo a la gallega"}},
    {"pasame el escandallo actualizado del pulpo", {"🧺 ESCANDALLO — Pulpo a la gallega"}},
    {"cuanto me cuesta el pulpo por plato con lo que me cobra ahora el de mariscos", {"🧺 ESCANDALLO — Pulpo a la gallega"}},
    {"el coste de hacer el cachopo asturiano, por porcion", {"🧺 ESCANDALLO — Cachopo asturiano"}},
    {"que lleva la merluza a la vasca y cuanto vale cada cosa", {"🧺 ESCANDALLO — Merluza a la vasca"}},
    {"cuanto me cuesta el plato de pulpo con los precios de ahora", {"🧺 ESCANDALLO — Pulpo a la gallega"}},
    {"cuánto me está costando hacer las croquetas ahora que el aceite ha subido", {"🧺 ESCANDALLO — Croquetas caseras de jamón"}},
    {"a cuánto me sale la ración de bogavante con arroz", {"🧺 ESCANDALLO — Arroz con bogavante"}},
    {"quiero saber el coste real del arroz negro", {"🧺 ESCANDALLO — Arroz negro"}},
    {"cuanto me cuesta hacer la tortilla de patatas", {"No tengo ninguna receta de «tortilla»"}},
    {"el costo del plato de merluza, con la subida", {"🧺 ESCANDALLO — Merluza a la vasca"}},
    {"oye cuanto me cuesta hacer dos raciones de arroz negro", {"🧺 ESCANDALLO — Arroz negro"}},

    // What every recipe costs.
    {"cuanto me cuestan todas las recetas", {"🧺 TUS ESCANDALLOS", "Arroz negro", "Pulpo a la gallega"}},
    {"dame el coste de todos los platos que tengo escandallados", {"🧺 TUS ESCANDALLOS", "Arroz negro", "Pulpo a la gallega"}},
    {"food cost de todos mis platos", {"🧺 TUS ESCANDALLOS", "Arroz negro", "Pulpo a la gallega"}},
    {"que food cost tienen mis recetas", {"🧺 TUS ESCANDALLOS", "Arroz negro", "Pulpo a la gallega"}},
    {"cuanto me sale hacer cada cosa de la carta", {"🧺 TUS ESCANDALLOS", "Arroz negro", "Pulpo a la gallega"}},
    {"lista de costes por racion", {"🧺 TUS ESCANDALLOS", "Arroz negro", "Pulpo a la gallega"}},

    // The dishes the rises leave with less margin, and the price that keeps it. A question that asks for the rises and the dishes they hit may get either list.
    {"cuales son las subidas de este mes y a que platos tocan", {"LO QUE TE HA SUBIDO|PLATOS QUE PIERDEN MARGEN"}},
    {"qué platos tienen el food cost disparado por los proveedores", {"📉 PLATOS QUE PIERDEN MARGEN", "Arroz con bogavante", "PVP"}},
    {"mis platos siguen siendo rentables con lo que cobran los proveedores?", {"📉 PLATOS QUE PIERDEN MARGEN", "Arroz con bogavante", "PVP"}},
    {"qué margen pierdo con las subidas", {"📉 PLATOS QUE PIERDEN MARGEN", "Arroz con bogavante", "PVP"}},
    {"con las subidas de marzo que platos me salen peor", {"📉 PLATOS QUE PIERDEN MARGEN", "Arroz con bogavante", "PVP"}},
    {"que platos tengo que subir de precio por culpa de los proveedores", {"📉 PLATOS QUE PIERDEN MARGEN", "Arroz con bogavante", "PVP"}},
    {"a cuanto tendria que poner el pulpo para no perder margen con la subida", {"📉 PLATOS QUE", "Pulpo a la gallega", "PVP"}},
    {"la subida del pulpo cuanto margen me quita en el pulpo a la gallega", {"📉 PLATOS QUE", "Pulpo a la gallega", "PVP"}},
    {"que platos se me han quedado cortos de precio con las subidas", {"📉 PLATOS QUE PIERDEN MARGEN", "Arroz con bogavante", "PVP"}},
    {"con lo que me sube el marisco el arroz con bogavante sigue compensando?", {"📉 PLATOS QUE", "Arroz con bogavante", "PVP"}},
    {"que platos me dejan menos que antes por las subidas", {"📉 PLATOS QUE PIERDEN MARGEN", "Arroz con bogavante", "PVP"}},
    {"me han subido el aceite un doce por ciento, a que platos afecta y cuanto tengo que subirlos", {"📉 PLATOS QUE TOCA LA SUBIDA DE ACEITE", "Croquetas caseras de jamón"}},
    {"la subida del bogavante me destroza el margen del arroz?", {"📉 PLATOS QUE", "Arroz con bogavante", "PVP"}},
    {"cuales platos perdieron rentabilidad por los aumentos de los insumos", {"📉 PLATOS QUE PIERDEN MARGEN", "Arroz con bogavante", "PVP"}},
    {"che, con la inflación de los proveedores qué platos están perdiendo plata", {"📉 PLATOS QUE PIERDEN MARGEN", "Arroz con bogavante", "PVP"}},
    {"que precio de venta necesito para mantener el margen con los nuevos costes", {"📉 PLATOS QUE PIERDEN MARGEN", "Arroz con bogavante", "PVP"}},
    {"los costes de mis platos estan desactualizados con las facturas nuevas?", {"📉 PLATOS QUE PIERDEN MARGEN", "Arroz con bogavante", "PVP"}},
    {"que recetas tienen el coste por encima del que puse en el mes", {"📉 PLATOS QUE PIERDEN MARGEN", "Arroz con bogavante", "PVP"}},
    {"cual es el plato mas afectado por las subidas", {"📉 PLATOS QUE PIERDEN MARGEN", "Arroz con bogavante", "PVP"}},
    {"the price rises, which dishes lose margin", {"📉 PLATOS QUE PIERDEN MARGEN", "Arroz con bogavante", "PVP"}},
    {"a que platos les pega la subida de la sepia", {"📉 PLATOS QUE TOCA LA SUBIDA DE SEPIA", "Arroz negro"}},
    {"qué ha subido este mes? y a qué platos afecta", {"LO QUE TE HA SUBIDO|PLATOS QUE PIERDEN MARGEN"}},

    // One ingredient's newest price and who charges it.
    {"el proveedor de aceite me ha subido la tarifa? y cuanto", {"🧺 Aceite de oliva virgen extra: 8.10€/l"}},
    {"cuanto esta el aceite ahora", {"🧺 Aceite de oliva virgen extra: 8.10€/l"}},
    {"a como me estan cobrando el pulpo los de mariscos rias baixas", {"🧺 Pulpo: 16.24€/kg"}},
    {"cuanto ha subido el bogavante", {"🧺 Bogavante: 30.80€/kg"}},
    {"precio del kilo de merluza ahora mismo", {"🧺 Merluza: 13.50€/kg"}},
    {"la sepia a cuanto me la dejan", {"🧺 Sepia: 10.60€/kg"}},
    {"el jamon iberico ha bajado o subido", {"🧺 Jamón ibérico: 41.36€/kg"}},
    {"a cuanto esta la docena de huevos", {"🧺 Huevos: 0.22€/ud"}},
    {"que precio tiene la leche entera", {"🧺 Leche entera: 0.92€/l"}},
    {"cuánto me cobran por el litro de AOVE", {"🧺 Aceite de oliva virgen extra: 8.10€/l"}},
    {"a cuanto me sale el kilo de arroz bomba", {"🧺 Arroz bomba: 2.04€/kg"}},
    {"cuanto pago por las almejas", {"🧺 Almejas: 18.00€/kg"}},
    {"la patata ha bajado?", {"🧺 Patata: 0.95€/kg"}},
    {"how much is the olive oil now", {"🧺 Aceite de oliva virgen extra: 8.10€/l"}},
    {"a cuanto me esta llegando el salmon", {"«salmon»"}},
    {"cual es el ultimo precio del filete de ternera y de quien", {"🧺 Filete de ternera: 15.71€/kg"}},
    {"a cuanto esta el aceite? me dijeron que subio como un doce por ciento", {"🧺 Aceite de oliva virgen extra: 8.10€/l"}},
  };
  // The caller gets a const reference to the one static table, so the rows are neither copied nor
  // open to change by a test. The table is built on the first call and later calls reuse it.
  return v;
}

// The month: profit, break-even, menu, staff, prices, forecasts and what-ifs.
const std::vector<Caso>& del_mes() {
  // The what-if rows check how a number is understood, not just that a simulation ran. «cincuenta
  // clientes mas» is a head count, "+50 clientes", and not 50%. «a 25 pavos» is the new price, so
  // the cachopo goes from 22.00€ to 25.00€. «sube al 35%» is a target share: from 31.5% the raw
  // material cost has to grow by 35 / 31.5 = 1.111, which is +11.1%. A rise in the rent is
  // expected to be refused by name. Figures use a comma for thousands, "1,165€", and a point for
  // decimals, so keep that form in new rows.
  static const std::vector<Caso> v = {
    // beneficio
    {"cuanto he ganado este mes despues de pagar todo illo", {"💵 Este mes ganas"}},
    {"bro estoy ganando o perdiendo plata", {"💵 Este mes ganas"}},
    {"che cuánta guita me quedó este mes", {"💵 Este mes ganas"}},
    {"el profit del mes cuanto es", {"💵 Este mes ganas"}},
    {"mi cuñado dice que con lo que facturo deberia ganar mas, cuanto me queda de verdad", {"💵 Este mes ganas"}},
    {"ganancia neta porfa", {"💵 Este mes ganas"}},
    {"cuanto gano y cuanto se me va en personal", {"💵 Este mes ganas"}},
    // punto muerto
    {"cuanto tengo que vender al mes pa no perder", {"📈 PUNTO MUERTO"}},
    {"cual es mi break even", {"📈 PUNTO MUERTO"}},
    {"a partir de cuanta facturacion empiezo a ganar dinero", {"📈 PUNTO MUERTO"}},
    {"cuantos euros necesito facturar para cubrir los gastos fijos", {"📈 PUNTO MUERTO"}},
    {"estoy por encima del punto muerto o no", {"📈 PUNTO MUERTO"}},
    {"te cuento tengo un bar de tapas en cadiz con mi hermano, pagamos 1800 de alquiler y tres sueldos y no tengo claro cuanto tengo que hacer de caja al mes para no perder dinero", {"📈 PUNTO MUERTO"}},
    // menu
    {"que platos me dan mas dinero", {"🍽️ MENU ENGINEERING|Tus ESTRELLAS|Tus PERROS"}},
    {"cual es mi plato estrella", {"Tus ESTRELLAS"}},
    {"que platos quito de la carta que no se venden", {"Tus PERROS"}},
    {"dame el menu engineering", {"🍽️ MENU ENGINEERING|Tus ESTRELLAS|Tus PERROS"}},
    {"cuales son los perros de mi carta", {"Tus PERROS"}},
    {"which dishes are my best sellers and most profitable", {"🍽️ MENU ENGINEERING|Tus ESTRELLAS|Tus PERROS"}},
    // personal
    {"cuanto me gasto en personal comparado con lo que facturo", {"💰 ESTRUCTURA DE COSTES", "Personal"}},
    {"los sueldos se me comen mucho?", {"💰 ESTRUCTURA DE COSTES", "Personal"}},
    {"el staff me sale caro?", {"💰 ESTRUCTURA DE COSTES", "Personal"}},
    {"cuanto supone la nomina de los camareros", {"💰 ESTRUCTURA DE COSTES", "Personal"}},
    // costes
    {"como estan mis costes este mes", {"💰 ESTRUCTURA DE COSTES"}},
    {"el food cost general del mes esta bien", {"💰 ESTRUCTURA DE COSTES"}},
    {"estoy gastando mucho en materia prima?", {"💰 ESTRUCTURA DE COSTES"}},
    // desglose
    {"en que se me va la plata", {"💰 EN QUÉ SE VA EL DINERO"}},
    {"cual es el gasto mas grande que tengo", {"💰 EN QUÉ SE VA EL DINERO"}},
    {"cuanto pago de luz al mes", {"💰 EN QUÉ SE VA EL DINERO"}},
    // precios
    {"mis precios estan bien o tengo que subir", {"💶 ANÁLISIS DE PRECIOS"}},
    {"estoy cobrando poco por los platos?", {"💶 ANÁLISIS DE PRECIOS"}},
    {"el precio medio de la carta es alto o bajo", {"💶 ANÁLISIS DE PRECIOS"}},
    // prediccion
    {"cuanto voy a facturar el mes que viene", {"🔮 PREDICCIÓN IA"}},
    {"como ira diciembre", {"🔮 PREDICCIÓN IA PARA DICIEMBRE", "Dic|Mes "}},
    {"que prevision tienes para los proximos meses", {"🔮 PREDICCIÓN IA"}},
    {"cuantos clientes tendre el proximo mes", {"🔮 PREDICCIÓN IA"}},
    // whatif sube precios
    {"y si subo todo un cinco por ciento", {"🔮 SIMULACIÓN", "precios de toda la carta +5%"}},
    // whatif baja precios
    {"que pasa si bajo los precios un 10 %", {"🔮 SIMULACIÓN", "precios de toda la carta -10%"}},
    // whatif sube mp
    {"si los proveedores me suben un quince por ciento que pasa", {"🔮 SIMULACIÓN", "materia prima +15%"}},
    // whatif foodcost
    {"y si el food cost sube al 35%", {"🔮 SIMULACIÓN", "food cost del 31.5% al 35%", "materia prima +11.1%"}},
    // whatif baja clientes
    {"si viene un 20% menos de gente", {"🔮 SIMULACIÓN", "clientes -20%"}},
    // whatif sube clientes
    {"y si consigo cincuenta clientes mas al mes", {"🔮 SIMULACIÓN", "+50 clientes"}},
    // whatif empleado mas
    {"que pasaria si contrato a otro cocinero", {"🔮 SIMULACIÓN", "1 empleado más"}},
    // whatif empleado menos
    {"si quito un camarero cuanto me ahorro", {"🔮 SIMULACIÓN", "1 empleado menos"}},
    // whatif plato
    {"y si pongo el cachopo a 25 pavos", {"🔮 SIMULACIÓN: Cachopo asturiano de 22.00€ a 25.00€"}},
    // whatif no simulable
    {"que pasa si me suben el alquiler un 10%", {"No puedo simular cambios en el alquiler"}},
    // registro
    {"¿Qué día vendo más?", {"📅 Registro Diario", "1,165€ por día"}},
    {"que dia de la semana facturo mas", {"📅 Registro Diario", "1,165€ por día"}},
    {"cuál fue el mejor día del mes", {"📅 Registro Diario", "1,165€ por día"}},
    // resumen
    {"como va el negocio bro", {"📊 RESUMEN DE"}},
    {"dame un resumen del mes porfa", {"📊 RESUMEN DE"}},
    {"how's the business doing this month", {"📊 RESUMEN DE"}},
    // alertas
    {"hay algo que deba vigilar", {"🔔"}},
    {"alguna alerta que tenga que mirar ya", {"🔔"}},
    // clientes
    {"cuanto gasta cada cliente de media", {"👥 ANÁLISIS DE CLIENTES"}},
    {"cuantos clientes tuve este mes", {"👥 ANÁLISIS DE CLIENTES"}},
    // liquidez
    {"como voy de caja", {"💸 LIQUIDEZ Y CASH FLOW"}},
    {"tengo cash flow positivo", {"💸 LIQUIDEZ Y CASH FLOW"}},
    // stock
    {"como tengo el stock", {"📦 GESTIÓN DE STOCK"}},
    // consejos
    {"que me recomiendas para ganar mas", {"💡 CONSEJOS PERSONALIZADOS"}},
    {"dame consejos para mejorar el negocio", {"💡 CONSEJOS PERSONALIZADOS"}},
    // benchmark
    {"como estoy comparado con otros restaurantes", {"📊 BENCHMARKING"}},
    // salud
    {"que nota le das a mi negocio", {"/100"}},
    // roi
    {"en cuanto tiempo recupero lo invertido", {"RENTABILIDAD DE LA INVERSIÓN"}},
  };
  // Both calls in MonthQuestionsInOtherStyles get this same static table, so the size that is
  // checked belongs to the rows that are asked. Returning by value would copy the table on each
  // call.
  return v;
}
// clang-format on

const RestaurantChatbot& asistente() {
  // This is the same demo assistant that the places test asks, so a change to its month or kitchen
  // can break rows in both files. Here it is used directly by AShareThatRisesToALevel, further
  // down in a second block of the same unnamed namespace; all unnamed namespaces of one source
  // file at the same level are one, so the name is still visible there.
  return asistente_de_la_demo();
}

// The questions are kept apart from the month's ones so that a failure already tells which half of
// the reading broke: supplier prices, recipes and margins here, the running of the business in the
// test below.
TEST(AssistantOwnerStyles, KitchenQuestionsInOtherStyles) {
  // This is a lower bound, where the places test expects an exact size, so rows can be added
  // without touching it. The table holds 82 now: 17 on the rises, 20 on one dish, 6 on every
  // recipe, 22 on margins and 17 on one ingredient. Taking out more than two makes this fail,
  // which guards against a block of rows lost in an edit.
  EXPECT_GE(de_cocina().size(), 80u);
  // One comparison covers the whole table, and a result other than zero means that some questions
  // were not answered as expected. Before changing a row to make it pass, check whether the demo
  // invoices moved: prices such as 8.10€/l for the oil also stand in the tables of the places
  // test, and both files have to agree.
  EXPECT_EQ(comprobar(de_cocina()), 0);
}

// Several questions here hold two requests or a long story, and the row fixes which part has to
// win. «cuanto gano y cuanto se me va en personal» expects the profit answer, and the bar in Cádiz
// with its rent and three wages expects the break-even, although the costs take up more of the
// sentence. A change that gives more weight to words such as «alquiler» or «sueldos» would show up
// here.
TEST(AssistantOwnerStyles, MonthQuestionsInOtherStyles) {
  // There are 64 rows today, so the bound leaves room to drop four. The largest group is the ten
  // what-ifs, followed by the seven on profit. As with the kitchen table, new rows need no change
  // to this number.
  EXPECT_GE(del_mes().size(), 60u);
  // Topics that share words are the usual reason for a row to fail here. «cuanto pago de luz al
  // mes» wants the breakdown of where the money goes, while «cuanto supone la nomina de los
  // camareros» wants the cost structure with its "Personal" line, so look at the neighbouring
  // topics as well when changing how one of them is recognised.
  EXPECT_EQ(comprobar(del_mes()), 0);
}

}  // namespace
}  // namespace fondalia

namespace fondalia {
namespace {

// «sube al N %» is the share of revenue reaching N, not a rise by N; «sube un N %» stays a rise.
TEST(AssistantOwnerStyles, AShareThatRisesToALevel) {
  // The rows pair near-identical wordings whose readings lie far apart. From a food cost of 31.5%,
  // «al 35%» means reaching 35%, a rise of 35 / 31.5 − 1 = 11.1% in the raw material, while «un
  // 35%» multiplies that cost by 1.35 and, with the same revenue, would take the share to about
  // 42.5%. «hasta el 40 %» covers the other way of naming a target and a space before the sign.
  // The staff row shows that the rule also holds for a cost other than raw material, from its own
  // starting share of 35.5%.
  const struct {
    // The questions differ in one small word, «al», «hasta el» or «un», and that word decides the
    // result, so keep it when editing a row. The field points to a string literal, which lives as
    // long as the program, so nothing has to own or free it.
    const char* pregunta;
    // This is a piece of the answer and not all of it, so the text around it is free to change.
    // The first row includes the part in brackets and so checks the derived +11.1% as well; the
    // row for 40% stops at the two shares and leaves the matching rise unchecked. The starting
    // shares, 31.5% and 35.5%, come from the demo month and move with it.
    const char* escenario;
  } casos[] = {
      {"y si el food cost sube al 35%",
       "food cost del 31.5% al 35% (coste de materia prima +11.1%)"},
      {"si la materia prima sube hasta el 40 %", "food cost del 31.5% al 40%"},
      {"y si el personal sube al 40%", "personal del 35.5% al 40% de los ingresos"},
      {"y si el food cost sube un 35%", "coste de materia prima +35%"},
  };
  // The expectation does not stop the loop, so one wrong reading still lets the other rows be
  // asked. The question is added to the failure message because the four rows share one line of
  // code, and the line number alone would not tell which of them failed. The answer itself is not
  // printed, unlike in the supplier test of the places file.
  for (const auto& c : casos)
    EXPECT_NE(asistente().chat(c.pregunta).find(c.escenario), std::string::npos) << c.pregunta;
}

}  // namespace
}  // namespace fondalia
