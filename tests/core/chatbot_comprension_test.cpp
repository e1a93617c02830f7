// How the assistant reads a question before answering: folding, figures and their units,
// numbers in words, spelling slips and their guards, the dish named, the kind and the
// direction of a what-if.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/assistant/chatbot_comprension.hpp"
#include "core/text/text.hpp"

namespace fondalia {
namespace {

// These tests feed one question at a time to the reader and check the record it returns, without
// producing an answer text. Folding and edit distance are tried alone first, since reading a
// question rests on such matching. After that, comprender takes the question with the names on the
// menu, and in one test also ingredients, recipes and suppliers, and fills in topic, figures,
// direction and the thing named. Dishes and ingredients come back as positions in the lists passed
// in, so the order of this menu is part of the expected results: 0 is the croquettes and 6 the
// tortilla.
const std::vector<std::string> kCarta = {"Croquetas caseras de jamón",
                                         "Merluza a la vasca",
                                         "Menú del día",
                                         "Tarta de queso",
                                         "Caña de cerveza",
                                         "Patatas bravas",
                                         "Tortilla de patatas"};

// Folding replaces a mark by a space and does not trim, which is why the first result has a blank
// at both ends. Commas, the percent sign and a leading minus survive, because later steps still
// have to read figures such as «2,5 %» or «-5 %» from the folded text.
TEST(AssistantReading, FoldingDropsAccentsMarksAndPunctuation) {
  EXPECT_EQ(fold_for_matching("¿Cuánto GANÉ?"), " cuanto gane ");
  EXPECT_EQ(fold_for_matching("Caña, piñón y Fideuà!"), "cana, pinon y fideua ");
  EXPECT_EQ(fold_for_matching("−5 %"), "-5 %");              // minus sign as "-"
  EXPECT_EQ(fold_for_matching("٣٠% y １５%"), "30% y 15%");  // every script's digits
  EXPECT_EQ(trim(fold_for_matching("col·laboració 🙂")), "col laboracio");
}

// The third argument is the greatest distance of interest. Swapping two neighbouring letters costs
// 1, so «muerot» is one slip from «muerto». From «pagando» to «palmando» it takes two: g becomes l
// and an m goes in. With a limit of 0, equal words still give 0.
TEST(AssistantReading, EditDistanceCountsASwapAsOneSlip) {
  const struct {
    const char *a, *b;
    int tope, esperada;
  } casos[] = {
      {"muerot", "muerto", 2, 1},   {"tiket", "ticket", 2, 1},     {"stok", "stock", 2, 1},
      {"basca", "vasca", 2, 1},     {"pagando", "palmando", 2, 2}, {"abc", "abc", 0, 0},
      {"paella", "lentejas", 2, 3},  // capped: above the limit comes back as limit + 1
  };
  for (const auto& c : casos)
    EXPECT_EQ(distancia_edicion(c.a, c.b, c.tope), c.esperada) << c.a << " / " << c.b;
}

// The field texto holds the folded question after correction, so a row whose two columns match
// proves that nothing was touched. Distance by itself cannot decide: «carta» is one letter from
// «tarta» and «pero» one from «perro», yet both must stay, or questions about the menu would turn
// into questions about a dish.
TEST(AssistantReading, SlipsAreCorrectedButEverydayAndShortWordsAreNot) {
  const struct {
    const char* pregunta;
    const char* texto;
  } casos[] = {
      {"punto muerot", "punto muerto"},
      {"tiket medio", "ticket medio"},
      {"rotacion del stok", "rotacion del stock"},
      {"merluza a la basca", "merluza a la vasca"},  // a dish's own word
      {"pero el perro", "pero el perro"},            // «pero» is a word, not a slip of «perro»
      {"la carta", "la carta"},                      // not «tarta», a dish of the month
      {"estoy pagando mucho", "estoy pagando mucho"},
      {"mi rol", "mi rol"},  // under four letters nothing is corrected («roi»)
  };
  for (const auto& c : casos)
    EXPECT_EQ(comprender(c.pregunta, kCarta).texto, c.texto) << c.pregunta;
}

// The percentage is kept as a positive size and the sign lives in direccion: «la mitad de
// clientes» gives 50 with baja, and «un 10% mas barata» gives 10 with baja. A caller has to
// combine the two fields to get a signed change.
TEST(AssistantReading, FiguresKeepTheirUnitAndDecimals) {
  const struct {
    const char* pregunta;
    double porcentaje;
    Direccion direccion;
    Palanca palanca;
  } casos[] = {
      {"si subo los precios un 2,5 %", 2.5, Direccion::sube, Palanca::precios},
      {"y si bajo precios un diez por ciento", 10, Direccion::baja, Palanca::precios},
      {"si rebajamos la carta un quince por ciento", 15, Direccion::baja, Palanca::precios},
      {"si hago un descuento del 10%", 10, Direccion::baja, Palanca::precios},
      {"y si vienen la mitad de clientes", 50, Direccion::baja, Palanca::clientes},
      {"que pasa si pierdo un 10% de clientes", 10, Direccion::baja, Palanca::clientes},
      {"si los clientes caen un 20%", 20, Direccion::baja, Palanca::clientes},
      {"si la materia prima me sube un 8 por ciento", 8, Direccion::sube, Palanca::materia_prima},
      {"si los proveedores se encarecen un treinta y cinco por ciento", 35, Direccion::sube,
       Palanca::materia_prima},
      {"si la compra me sale un 10% mas barata", 10, Direccion::baja, Palanca::materia_prima},
      {"si reduzco el personal un 10%", 10, Direccion::baja, Palanca::personal},
      {"en 2025 si subo 10%", 10, Direccion::sube, Palanca::precios},  // "%" marks the change
  };
  for (const auto& c : casos) {
    const Comprension r = comprender(c.pregunta, kCarta);
    EXPECT_EQ(r.tema, Tema::whatif) << c.pregunta;
    // The percentage is optional, so this check must stop the test before the next line
    // dereferences it.
    ASSERT_TRUE(r.porcentaje) << c.pregunta;
    EXPECT_DOUBLE_EQ(*r.porcentaje, c.porcentaje) << c.pregunta;
    EXPECT_EQ(r.direccion, c.direccion) << c.pregunta;
    EXPECT_EQ(r.palanca, c.palanca) << c.pregunta;
  }
  // The point groups thousands here. Read as a decimal point, «1.000 %» would be 1 %, an ordinary
  // change like the 2,5 % above, and not a figure out of range.
  EXPECT_EQ(comprender("qué pasa si subo precios 1.000 %", kCarta).tema, Tema::whatif_fuera_rango);
}

// The plato column is a position in kCarta, with -1 when the dish named is not on the menu. A dish
// with a new price becomes whatif_plato, but a price given for an absent dish, such as the paella
// at 14 euros, still reads as plato_ausente and not as a simulation.
TEST(AssistantReading, OneDishAndItsNewPrice) {
  const struct {
    const char* pregunta;
    Tema tema;
    int plato;
    double precio;  // 0: none
  } casos[] = {
      {"¿Qué hago con las croquetas?", Tema::plato, 0, 0},
      {"merluza a la basca", Tema::plato, 1, 0},
      {"la tortilla de patatas se vende?", Tema::plato, 6, 0},  // both words beat «patatas» alone
      {"si pongo las croquetas a 9,50", Tema::whatif_plato, 0, 9.5},
      {"y si subo el menu a 15,50 €", Tema::whatif_plato, 2, 15.5},
      {"¿y si subo la tarta de queso a 7 euros?", Tema::whatif_plato, 3, 7},
      {"y si subo la paella a 14 euros?", Tema::plato_ausente, -1, 0},
      {"¿y las hamburguesas?", Tema::plato_ausente, -1, 0},
  };
  for (const auto& c : casos) {
    const Comprension r = comprender(c.pregunta, kCarta);
    EXPECT_EQ(r.tema, c.tema) << c.pregunta;
    EXPECT_EQ(r.plato, c.plato) << c.pregunta;
    // Rows with 0 skip the price check, so they pin topic and dish but do not prove that the price
    // is empty.
    if (c.precio > 0) {
      ASSERT_TRUE(r.precio) << c.pregunta;
      EXPECT_DOUBLE_EQ(*r.precio, c.precio) << c.pregunta;
    }
  }
  // «menú» alone is the menu as a whole, not the «Menú del día».
  EXPECT_NE(comprender("analiza mi menú", kCarta).tema, Tema::plato);
  // No «a» stands before the figure, so it is an amount to add and not the new price. It goes to
  // delta_precio, a field apart from precio, and in euros: 20 centimos becomes 0.2.
  const Comprension centimos = comprender("subir la caña 20 centimos", kCarta);
  EXPECT_EQ(centimos.tema, Tema::whatif_plato);
  ASSERT_TRUE(centimos.delta_precio);
  EXPECT_DOUBLE_EQ(*centimos.delta_precio, 0.2);
}

// The field empleados is a signed count of people: hiring two gives 2 and dismissing one gives -1.
// In the last row the 7 is the present staff, so the change has to come from «contratar a otro»,
// which is 1.
TEST(AssistantReading, StaffOneAtATime) {
  const struct {
    const char* pregunta;
    int empleados;
  } casos[] = {
      {"¿puedo permitirme contratar otro camarero?", 1},
      {"si contrato a dos camareros más", 2},
      {"¿y si quito un empleado?", -1},
      {"si echo a un camarero cuanto ahorro", -1},
      {"Tengo 7 empleados y pienso contratar a otro, ¿me lo puedo permitir?", 1},
  };
  for (const auto& c : casos) {
    const Comprension r = comprender(c.pregunta, kCarta);
    EXPECT_EQ(r.tema, Tema::whatif) << c.pregunta;
    EXPECT_EQ(r.palanca, Palanca::empleado) << c.pregunta;
    EXPECT_EQ(r.empleados, c.empleados) << c.pregunta;
  }
}

TEST(AssistantReading, ChangesTheSimulationCannotMakeAndQuestionsOutsideTheFigures) {
  EXPECT_EQ(comprender("que pasa si el alquiler sube un 10%", kCarta).tema,
            Tema::whatif_no_simulable);
  // The reader names the cost under a fixed label whatever word was used: «la renta» comes back as
  // «el alquiler», ready to be put into a sentence.
  EXPECT_EQ(comprender("si me suben la renta un 5%", kCarta).partida, "el alquiler");
  EXPECT_EQ(comprender("si la luz sube un 30%", kCarta).tema, Tema::whatif_no_simulable);
  for (const char* q : {"cuánto tengo que pagar de IRPF este trimestre", "modelo 303",
                        "¿va a llover el sábado?", "receta de la tortilla de patatas",
                        "cuántas horas puede trabajar un camarero según el convenio",
                        "quien gano el madrid ayer", "cuanto IVA tengo que pagar a hacienda"})
    EXPECT_EQ(comprender(q, kCarta).tema, Tema::fuera_de_ambito) << q;
  // Words that only look like those: the time it takes, the VAT on a price, a dismissal
  // the owner wants simulated.
  EXPECT_EQ(comprender("en cuanto tiempo recupero la inversion", kCarta).tema, Tema::roi);
  EXPECT_NE(comprender("¿Qué tipo de IVA aplico?", kCarta).tema, Tema::fuera_de_ambito);
  EXPECT_EQ(comprender("si despido a un camarero cuanto ahorro", kCarta).tema, Tema::whatif);
}

// A run-together word is split when two words make it up, as «losprecios» becomes «los precios».
// The last two rows are the guards: «compensando» stays whole as a known word, and «chiringuito»
// stays because no pair fits.
TEST(AssistantReading, WordsRunTogetherAreTwoWordsButKnownWordsStayWhole) {
  const struct {
    const char* pregunta;
    const char* texto;
  } casos[] = {
      {"cual es mi puntomuerto", "cual es mi punto muerto"},
      {"cuantogano al mes", "cuanto gano al mes"},
      {"y si subo losprecios", "y si subo los precios"},
      {"sigue compensando",
       "sigue compensando"},  // a cue's word by its start, not «com» + «pensando»
      {"el chiringuito", "el chiringuito"},  // unknown, but no two words make it
  };
  for (const auto& c : casos)
    EXPECT_EQ(comprender(c.pregunta, kCarta).texto, c.texto) << c.pregunta;
}

// The kitchen's names: regional words, the one supplier named, and a dish that shares its
// word with an ingredient.
TEST(AssistantReading, TheKitchensRegionalNamesAndSuppliers) {
  const std::vector<std::string> platos = {"Pulpo a la gallega", "Arroz con bogavante",
                                           "Merluza a la vasca"};
  // Expected ingredients are positions in this list, so «polbo» gives 0, «choco» 2 and «ameixas»
  // 3. Pulpo, Bogavante and Merluza also occur inside dish names, which forces the reader to
  // choose between dish and ingredient.
  const std::vector<std::string> ingredientes = {"Pulpo", "Bogavante", "Sepia", "Almejas",
                                                 "Merluza"};
  const std::vector<std::string> recetas = {"Pulpo a la gallega", "Arroz con bogavante",
                                            "Merluza a la vasca"};
  const std::vector<std::string> proveedores = {"Mariscos Rías Baixas", "Pescados del Cantábrico",
                                                "Distribuciones Martín"};
  const struct {
    const char* pregunta;
    Tema tema;
    int ingrediente;
    const char* proveedor;
  } casos[] = {
      {"a como está o polbo", Tema::cocina_ingrediente, 0, ""},  // Galician, not «pollo»
      {"a como me sale el choco", Tema::cocina_ingrediente, 2, ""},
      {"las ameixas a como van", Tema::cocina_ingrediente, 3, ""},
      {"el lubrigante cuanto me lo cobran", Tema::cocina_ingrediente, 1, ""},
      {"que me han subido los de pescados", Tema::cocina_subidas, -1, "Pescados del Cantábrico"},
      {"la distribuidora martin me ha subido algo", Tema::cocina_subidas, -1,
       "Distribuciones Martín"},
      // Food alone names what was bought, and two suppliers are all of them.
      {"ha subido algo el marisco este mes", Tema::cocina_subidas, -1, ""},
      {"las facturas de pescados y mariscos me han subido", Tema::cocina_subidas, -1, ""},
      // An ingredient named beats its supplier.
      {"cuanto me cobran por el bogavante los de mariscos", Tema::cocina_ingrediente, 1, ""},
      // The invoices make «el pulpo» the ingredient, not the dish.
      {"cuanto vale el pulpo en las ultimas facturas", Tema::cocina_ingrediente, 0, ""},
  };
  for (const auto& c : casos) {
    // The lists are told apart by position alone: dishes, ingredients, recipes, suppliers. An
    // ingrediente of -1 and an empty proveedor mean that none was singled out, as when both fish
    // and seafood suppliers are named.
    const Comprension r = comprender(c.pregunta, platos, ingredientes, recetas, proveedores);
    EXPECT_EQ(r.tema, c.tema) << c.pregunta;
    EXPECT_EQ(r.ingrediente, c.ingrediente) << c.pregunta;
    EXPECT_EQ(r.proveedor, c.proveedor) << c.pregunta;
  }
  // Without the invoices, «cuánto vale el pulpo» is the dish.
  EXPECT_EQ(comprender("cuanto vale el pulpo", platos, ingredientes, recetas, proveedores).tema,
            Tema::plato);
  // A price the invoices show weighs the dish's margin.
  EXPECT_EQ(comprender("tengo que subir el arroz con bogavante con lo que vale ahora el bogavante",
                       platos, ingredientes, recetas)
                .tema,
            Tema::cocina_margen);
}

// «What is» opens both kinds of question, and the possessive decides: with «my» the owner wants
// the month's figure, without it the meaning of the term. A definition carries a key in termino,
// such as punto_muerto, and not the words typed.
TEST(AssistantReading, WhatIsMyFigureIsNotADefinition) {
  EXPECT_EQ(comprender("what is my net profit", kCarta).tema, Tema::beneficio);
  EXPECT_EQ(comprender("whats my bottom line", kCarta).tema, Tema::beneficio);
  const Comprension def = comprender("que es el punto muerto", kCarta);
  EXPECT_EQ(def.tema, Tema::definicion);
  EXPECT_EQ(def.termino, "punto_muerto");
  EXPECT_EQ(comprender("what is a what if", kCarta).termino, "whatif");
}

// «Meter» and «coger» are read as hiring because a person follows them. The article «un» supplies
// the count of 1 in the first two phrases.
TEST(AssistantReading, HiringSaidWithEverydayVerbs) {
  for (const char* p : {"me puedo permitir meter a un ayudante de cocina",
                        "si cojo a un chaval para la terraza", "me compensa meter un pinche mas"}) {
    const Comprension r = comprender(p, kCarta);
    EXPECT_EQ(r.tema, Tema::whatif) << p;
    EXPECT_EQ(r.palanca, Palanca::empleado) << p;
    EXPECT_EQ(r.empleados, 1) << p;
  }
}

}  // namespace
}  // namespace fondalia
