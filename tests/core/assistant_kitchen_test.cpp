// The assistant asked about the kitchen the way owners ask: what their suppliers raised
// this month, what one dish costs to make, which dishes lose margin and what one
// ingredient costs now. The month is the demo taberna; the kitchen is a small record of
// fifteen ingredients (a few moved in March 2026) and six recipes, five of them dishes of
// the menu and one (Arroz negro) a costing sheet for a dish the month does not sell.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assistant_kitchen_fixture.hpp"
#include "core/analysis/analysis_engine.hpp"
#include "core/analysis/prediction_source.hpp"
#include "core/analysis/what_if.hpp"
#include "core/assistant/chatbot.hpp"
#include "core/assistant/chatbot_comprension.hpp"
#include "core/model/kitchen_facts.hpp"
#include "core/session/data_persistence.hpp"
#include "core/session/month_session.hpp"
#include "core/text/format.hpp"

namespace fondalia {
namespace {

using namespace cocina_de_prueba_ns;  // NOLINT(google-build-using-namespace)

// One loaded month shared by three assistants that differ only in the kitchen they were given. The
// members refer to each other by address: the engine keeps a reference to datos, and the
// assistants are built from raw pointers into this object. Members are destroyed in reverse order
// of declaration, so keep the assistants last and datos first.
struct Demo {
  DatosRestaurante datos;
  std::unique_ptr<AnalisisFinanciero> analisis;
  std::unique_ptr<MotorDeMes> motor;
  // Filled by the default initializer, so the computed costs, alerts and rises exist before any
  // assistant is given this address.
  CocinaDelMes cocina = cocina_de_prueba();
  // Stays default-constructed: a kitchen that is handed over but holds no ingredients or recipes.
  CocinaDelMes vacia;
  // In order: given the full kitchen, never given one, and given the empty one. Comparing answers
  // between them shows what the kitchen alone changes.
  std::unique_ptr<RestaurantChatbot> con_cocina, sin_cocina, cocina_vacia;
};

// Builds the shared month on the first call and returns the same object afterwards, because the
// lambda initializes a function-local static. The object lives on the heap, so moving the
// unique_ptr out of the lambda leaves the addresses held by the engine and the assistants
// unchanged.
Demo& demo() {
  static std::unique_ptr<Demo> d = [] {
    auto x = std::make_unique<Demo>();
    const Outcome<Json> sesion =
        read_session(FONDALIA_TEST_DATA "/../../examples/demo_session.json");
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and would not
    // compile in a lambda that returns a pointer. A session that can't be read is therefore
    // recorded against whichever test called demo() first, and the build goes on with a default
    // month.
    EXPECT_TRUE(sesion.ok());
    if (sesion.ok()) {
      EXPECT_TRUE(static_cast<bool>(apply_session(x->datos, sesion.value())));
    }
    // Has to come after apply_session, so that the analysis is constructed from the loaded month
    // and not from a default one.
    x->analisis = std::make_unique<AnalisisFinanciero>(x->datos);
    // Holds datos by reference and runs what-ifs through simular_cambios on it. Its revenue
    // forecast repeats the month's own totals for each month asked, so no trained model is needed.
    x->motor = std::make_unique<MotorDeMes>(x->datos);
    // Every assistant gets the same month, analysis, engine and day, which leaves the kitchen as
    // the only difference between them. The day is fixed at 20 March 2026, inside the kitchen's
    // month "2026-03", so answers about "este mes" don't depend on the date the tests run.
    auto bot = [&] {
      return std::make_unique<RestaurantChatbot>(
          &x->datos, x->analisis.get(), x->motor.get(),
          Clock::fixed_day(std::chrono::year{2026} / 3 / 20));
    };
    x->con_cocina = bot();
    x->con_cocina->set_cocina(&x->cocina);
    // No set_cocina call here: this is the baseline that the tests compare the other two with.
    x->sin_cocina = bot();
    x->cocina_vacia = bot();
    x->cocina_vacia->set_cocina(&x->vacia);
    return x;
  }();
  return *d;
}

// --- Questions --------------------------------------------------------------------------

enum class Tipo { subidas, receta, recetas, margen, ingrediente };

// One question with the text its answer must and must not hold. The entries of debe go through
// contiene_alguna, so "|" and a leading "=" have a meaning there; those of no_debe are searched
// for literally. The tipo only matters in the test without kitchen data, where recetas questions
// are let off the one-line rule.
struct Pregunta {
  Tipo tipo;
  const char* texto;
  std::vector<std::string> debe;  // every entry must appear ("a|b": one of them)
  std::vector<std::string> no_debe;
};

// Written as owners asked them, before the assistant knew any of these words.
// clang-format off
const std::vector<Pregunta>& preguntas() {
  // The expected figures follow from the fixture's gross quantities and newest prices, so changing
  // a price there means changing them here. Arroz negro: 0.250 × 10.60 + 0.100 × 2.04 + 0.25 ×
  // 1.20 + 0.030 × 8.10 = 3.397, shown as 3.40€, and 3.397 / 16.00 gives 21.2%. Pulpo a la gallega
  // adds up to 8.553 without its pimentón, which has no price, hence "incompleta". Jamón ibérico
  // is barred from the first answer because it went down 6%.
  static const std::vector<Pregunta> v = {
    // What went up this month: largest first, supplier, date, % and the dishes hit.
    {Tipo::subidas, "¿qué ha subido este mes?", {"Aceite de oliva virgen extra", "+12.5%", "Aceites Sierra Sur", "10/03/2026", "Croquetas caseras de jamón"}, {"Jamón ibérico"}},
    {Tipo::subidas, "que me ha subido este mes", {"Aceite de oliva virgen extra", "Pulpo", "Bogavante"}, {}},
    {Tipo::subidas, "Qué productos han subido de precio?", {"Aceite de oliva virgen extra", "Merluza"}, {}},
    {Tipo::subidas, "¿Algún proveedor me ha subido los precios?", {"Aceite de oliva virgen extra", "Mariscos Rías Baixas"}, {}},
    {Tipo::subidas, "q ha subido?", {"Aceite de oliva virgen extra"}, {}},
    {Tipo::subidas, "cuales son las subidas de precios de los proveedores", {"Aceite de oliva virgen extra", "Pescados del Cantábrico"}, {}},
    {Tipo::subidas, "que ingredientes estan mas caros que el mes pasado", {"Aceite de oliva virgen extra", "Sepia"}, {}},
    {Tipo::subidas, "de lo que compro, qué se ha encarecido?", {"Aceite de oliva virgen extra"}, {}},
    {Tipo::subidas, "Ha subido algo la materia prima este mes?", {"Aceite de oliva virgen extra"}, {"ESTRUCTURA DE COSTES"}},
    {Tipo::subidas, "qué cosas me han subido los proveedores en marzo", {"Aceite de oliva virgen extra"}, {}},
    {Tipo::subidas, "han subido los precios del genero?", {"Aceite de oliva virgen extra"}, {"ANÁLISIS DE PRECIOS"}},
    {Tipo::subidas, "Mis proveedores me están cobrando más caro, ¿qué ha subido?", {"Aceite de oliva virgen extra"}, {}},
    {Tipo::subidas, "cuánto se han encarecido mis compras este mes", {"Aceite de oliva virgen extra"}, {}},
    {Tipo::subidas, "Què ha pujat aquest mes?", {"Aceite de oliva virgen extra"}, {}},
    {Tipo::subidas, "qué me subieron los proveedores este mes?", {"Aceite de oliva virgen extra"}, {}},
    {Tipo::subidas, "¿cuáles insumos subieron de precio?", {"Aceite de oliva virgen extra"}, {}},
    {Tipo::subidas, "subidas del mes", {"Aceite de oliva virgen extra"}, {}},
    {Tipo::subidas, "hay alguna subida de proveedor que deba saber?", {"Aceite de oliva virgen extra"}, {}},
    {Tipo::subidas, "lo que mas ha subido de precio", {"Aceite de oliva virgen extra"}, {}},
    {Tipo::subidas, "avisos de precios de proveedores", {"Aceite de oliva virgen extra"}, {}},
    {Tipo::subidas, "que a subido este mes", {"Aceite de oliva virgen extra"}, {}},
    {Tipo::subidas, "what went up this month from my suppliers?", {"Aceite de oliva virgen extra"}, {}},

    // What one dish costs to make: each line, cost per portion, food cost % on its price.
    {Tipo::receta, "¿cuánto me cuesta hacer el arroz negro?", {"Arroz negro", "Sepia", "3.40€", "21.2%"}, {}},
    {Tipo::receta, "cuanto me cuesta hacer el pulpo a la gallega", {"Pulpo a la gallega", "8.55€", "incompleta"}, {}},
    {Tipo::receta, "cuánto me sale una ración de pulpo", {"Pulpo a la gallega", "8.55€"}, {}},
    {Tipo::receta, "escandallo del cachopo", {"Cachopo asturiano", "6.23€", "28.3%", "Filete de ternera"}, {}},
    {Tipo::receta, "dame el escandallo de la merluza a la vasca", {"Merluza a la vasca", "5.02€", "25.7%", "Almejas"}, {}},
    {Tipo::receta, "que coste tiene la racion de croquetas", {"Croquetas caseras de jamón", "2.04€", "24.0%"}, {}},
    {Tipo::receta, "cuanto me cuesta preparar el arroz con bogavante", {"Arroz con bogavante", "19.21€", "50.6%"}, {}},
    {Tipo::receta, "food cost del pulpo", {"Pulpo a la gallega", "46.2%"}, {}},
    {Tipo::receta, "cual es la materia prima de un plato de merluza", {"Merluza a la vasca", "5.02€"}, {}},
    {Tipo::receta, "cuánta materia prima lleva el cachopo", {"Cachopo asturiano", "6.23€"}, {}},
    {Tipo::receta, "cuanto me cuesta a mi el arroz negro, en materia prima", {"Arroz negro", "3.40€"}, {}},
    {Tipo::receta, "a como me sale el plato de croquetas", {"Croquetas caseras de jamón", "2.04€"}, {}},
    {Tipo::receta, "coste por ración del arroz negro", {"Arroz negro", "3.40€"}, {}},
    {Tipo::receta, "cuánto cuesta elaborar las croquetas caseras", {"Croquetas caseras de jamón", "2.04€"}, {}},
    {Tipo::receta, "qué lleva el pulpo y cuánto me cuesta", {"Pulpo a la gallega", "Patata", "8.55€"}, {}},
    {Tipo::receta, "escandallo arros negre", {"Arroz negro", "3.40€"}, {}},
    {Tipo::receta, "cuanto me cuesta hacer el cachopo", {"Cachopo asturiano", "6.23€"}, {}},
    {Tipo::receta, "cuanto me cuesta hacer las lentejas", {"Lentejas de la abuela", "receta", "🧺 Cocina"}, {"No he entendido"}},
    {Tipo::receta, "escandallo de la tarta de queso", {"Tarta de queso", "receta", "🧺 Cocina"}, {}},
    {Tipo::receta, "cuanto me cuesta hacer una paella", {"paella", "receta"}, {"No he entendido"}},
    {Tipo::recetas, "cuanto me cuesta cada plato", {"Arroz negro", "Pulpo a la gallega", "Cachopo asturiano"}, {}},
    {Tipo::recetas, "dame los escandallos", {"Arroz negro", "Merluza a la vasca"}, {}},
    {Tipo::recetas, "cuál es el food cost de cada receta", {"Arroz negro", "21.2%"}, {}},
    {Tipo::receta, "porcentaje de coste del arroz negro", {"Arroz negro", "21.2%"}, {}},
    {Tipo::receta, "el costo de la receta del pulpo", {"Pulpo a la gallega", "8.55€"}, {}},
    {Tipo::receta, "ficha técnica del cachopo", {"Cachopo asturiano", "6.23€"}, {}},
    {Tipo::receta, "me puedes sacar el coste del plato de pulpo?", {"Pulpo a la gallega", "8.55€"}, {}},
    {Tipo::receta, "cuanto me cuseta hacer el arroz negro", {"Arroz negro", "3.40€"}, {}},
    {Tipo::receta, "escandayo del pulpo", {"Pulpo a la gallega", "8.55€"}, {}},
    {Tipo::receta, "oye, que el de pescados me ha vuelto a subir la merluza, cuanto me cuesta ahora el plato?", {"Merluza a la vasca", "5.02€"}, {}},

    // Which dishes lose margin: before → after, the price that keeps it, recipes above the month.
    {Tipo::margen, "¿qué platos pierden margen?", {"Arroz con bogavante", "PVP", "Pulpo a la gallega"}, {}},
    {Tipo::margen, "que platos estan perdiendo margen con las subidas", {"Arroz con bogavante", "PVP"}, {}},
    {Tipo::margen, "a qué platos les afecta la subida del aceite?", {"Croquetas caseras de jamón", "Cachopo asturiano"}, {}},
    {Tipo::margen, "con lo que ha subido el bogavante, ¿cuánto tendría que cobrar el arroz?", {"Arroz con bogavante", "PVP"}, {}},
    {Tipo::margen, "que plato me come mas margen con los precios nuevos", {"Arroz con bogavante"}, {}},
    {Tipo::margen, "hay platos que ya no me salen a cuenta por lo que han subido los proveedores?", {"Arroz con bogavante", "PVP"}, {}},
    {Tipo::margen, "¿A cuánto tengo que subir los platos para mantener el margen?", {"Arroz con bogavante", "PVP"}, {}},
    {Tipo::margen, "qué platos se han encarecido", {"Arroz con bogavante"}, {}},
    {Tipo::margen, "los platos afectados por las subidas", {"Arroz con bogavante", "PVP"}, {}},
    {Tipo::margen, "quins plats perden marge?", {"Arroz con bogavante"}, {}},
    {Tipo::margen, "que platillos pierden margen por el alza de insumos", {"Arroz con bogavante"}, {}},
    {Tipo::margen, "se me esta comiendo el margen el proveedor?", {"Arroz con bogavante"}, {}},
    {Tipo::margen, "que recetas me cuestan mas de lo que tengo puesto", {"Arroz con bogavante", "16.50€"}, {}},
    {Tipo::margen, "hay algún plato cuyo coste real sea mayor que el que tengo apuntado?", {"Pulpo a la gallega", "7.80€"}, {}},
    {Tipo::margen, "que platos pierdn margen", {"Arroz con bogavante"}, {}},
    {Tipo::margen, "Buenas, soy el dueño de una marisquería en Vigo. Mi proveedor de marisco me ha subido el bogavante otra vez y no sé si el arroz con bogavante me sigue saliendo a cuenta. ¿Me lo miras?", {"Arroz con bogavante", "PVP"}, {}},

    // One ingredient's price with its last change.
    {Tipo::ingrediente, "¿a cuánto está el kilo de sepia?", {"Sepia", "10.60€", "Pescados del Cantábrico"}, {}},
    {Tipo::ingrediente, "¿cuánto me cobran por el aceite?", {"Aceite de oliva virgen extra", "8.10€", "+12.5%"}, {}},
    {Tipo::ingrediente, "a como esta la merluza", {"Merluza", "13.50€"}, {"Merluza a la vasca —"}},
    {Tipo::ingrediente, "cuánto vale el litro de aceite de oliva", {"8.10€"}, {}},
    {Tipo::ingrediente, "a cuánto me cobran el jamón ibérico ahora", {"Jamón ibérico", "41.36€", "-6.0%"}, {}},
    {Tipo::ingrediente, "ultimo precio de la harina", {"Harina de trigo", "0.85€"}, {}},
    {Tipo::ingrediente, "cuanto pago por el kilo de bogavante", {"Bogavante", "30.80€"}, {}},
    {Tipo::ingrediente, "a que precio me esta llegando la sepia", {"Sepia", "10.60€"}, {}},
    {Tipo::ingrediente, "cuánto me cobra Distribuciones Martín por la leche?", {"Leche entera", "0.92€"}, {}},
    {Tipo::ingrediente, "a cuanto me sale el kg de patata", {"Patata", "0.95€"}, {}},
    {Tipo::ingrediente, "ha bajado el jamon?", {"Jamón ibérico", "41.36€"}, {}},
    {Tipo::ingrediente, "cuánto ha subido el aceite", {"Aceite de oliva virgen extra", "+12.5%"}, {}},
    {Tipo::ingrediente, "a cuánto está el kilo de gambas?", {"gambas"}, {"No he entendido"}},
    {Tipo::ingrediente, "preu de l'oli", {"Aceite de oliva virgen extra", "8.10€"}, {}},
    {Tipo::ingrediente, "cuanto me cuesta el kilo de ternera", {"Filete de ternera", "15.71€"}, {}},
    {Tipo::ingrediente, "a cuanto esta el kilo de sepya", {"Sepia", "10.60€"}, {}},
    {Tipo::ingrediente, "el pimentón a cómo me lo cobran?", {"Pimentón de la Vera"}, {"No he entendido"}},
  };
  return v;
}
// clang-format on

TEST(AssistantKitchen, OwnersKitchenQuestionsGetTheirOwnFigures) {
  // Counts the questions that pass, for the report only; the test fails through the ADD_FAILURE
  // calls below.
  int bien = 0;
  for (const Pregunta& p : preguntas()) {
    const std::string r = demo().con_cocina->chat(p.texto);
    bool ok = true;
    // The assistant under test is passed on explicitly, since contiene_alguna would otherwise put
    // a "=q" question to the fixture's own assistant.
    for (const std::string& d : p.debe)
      if (!contiene_alguna(r, d, *demo().con_cocina)) {
        // Non-fatal, so one run reports every missing entry of every question together with the
        // full answer.
        ADD_FAILURE() << "«" << p.texto << "» debe contener «" << d << "»\n--- respuesta:\n" << r;
        ok = false;
      }
    // A plain substring search that tells apart answers sharing words: "a como esta la merluza"
    // must give the ingredient's price, so the heading "Merluza a la vasca —" of the dish may not
    // appear.
    for (const std::string& d : p.no_debe)
      if (r.find(d) != std::string::npos) {
        ADD_FAILURE() << "«" << p.texto << "» no debe contener «" << d << "»\n--- respuesta:\n"
                      << r;
        ok = false;
      }
    bien += ok;
  }
  // Keeps the table from shrinking unnoticed, since a shorter list would pass the loop above more
  // easily.
  EXPECT_GE(preguntas().size(), 80u);
  // Written to the test report as a property; nothing is asserted on it.
  RecordProperty("bien", bien);
}

// With no kitchen kept (none handed over, or one without ingredients and recipes) each of
// those questions gets one line, with no figures, saying where the kitchen comes from.
TEST(AssistantKitchen, WithoutKitchenDataOneLineSaysWhereItComesFrom) {
  // Both ways of having no kitchen must behave alike: a pointer that was never set and one to an
  // empty record.
  for (const RestaurantChatbot* bot : {demo().sin_cocina.get(), demo().cocina_vacia.get()}) {
    for (const Pregunta& p : preguntas()) {
      const std::string r = bot->chat(p.texto);
      // Checked before the skip below, so even the questions about every recipe's cost must point
      // to the kitchen section.
      EXPECT_NE(r.find("🧺 Cocina"), std::string::npos) << p.texto << "\n" << r;
      // Every recipe's cost, asked with no recipes, gets each dish's cost in the month.
      if (p.tipo == Tipo::recetas) continue;
      // No line break anywhere in the answer is what "one line" means here, so a trailing newline
      // would fail too.
      EXPECT_EQ(r.find('\n'), std::string::npos) << p.texto << "\n" << r;
      // Figures are recognised by their unit: an answer with a euro or percent sign is taken to be
      // quoting an amount the assistant has no data for.
      for (const char* cifra : {"€", "%"})
        EXPECT_EQ(r.find(cifra), std::string::npos) << p.texto << "\n" << r;
    }
  }
}

}  // namespace
}  // namespace fondalia

namespace fondalia {
namespace {

// Questions about the month, its menu prices and its costs answer as they always did when a
// kitchen is kept: the ingredient and recipe names it brings do not pull them away.
TEST(AssistantKitchen, TheMonthsOwnQuestionsKeepTheirAnswers) {
  // Chosen to sit close to the kitchen's vocabulary: they name its ingredients or dishes ("si el
  // aceite sube un 20%", "merluza a la basca"), its terms ("que es un escandallo") or a rise that
  // isn't a supplier's ("me ha subido el alquiler"). A kitchen rule that matches too widely shows
  // up here.
  const char* const preguntas_del_mes[] = {
      "precio",
      "precios",
      "los precios de la carta estan bien?",
      "debo subir precios?",
      "cuál sería el precio ideal del cachopo",
      "coste",
      "mis costes",
      "la materia prima esta cara?",
      "food cost?",
      "qué es el food cost",
      "que es un escandallo",
      "cuanto gasto en insumos",
      "¿qué pasa si subo el cachopo a 24€?",
      "¿y si subo el cachopo a 24 euros?",
      "si el aceite sube un 20%",
      "si mi proveedor de carne me sube un 12%",
      "si los proveedores se encarecen un 15%",
      "si la materia prima me sube un 8 por ciento",
      "te cuento: estoy pensando en subir el menu del dia a 13 euros porque todo ha subido",
      "cada cuanto tengo que pedir al proveedor",
      "tengo liquidez para pagar a proveedores?",
      "cuánto me cuestan los sueldos",
      "cuanto me cuesta el personal al mes",
      "cuanto pago de alquiler",
      "¿Qué hago con las croquetas?",
      "el pulpo a la gallega me sale rentable?",
      "merluza a la basca",
      "Mira, mi cuñado dice que las croquetas no me dejan nada porque el jamon esta carisimo, "
      "es verdad?",
      "dame la receta de la tortilla de patatas",
      "como se hace el sofrito",
      "¿qué platos debería quitar de la carta?",
      "cuál es el plato que más me deja",
      "¿Hay alguna alerta?",
      "¿Cuánto he ganado este mes?",
      "punto muerot",
      "han subido las ventas?",
      "me ha subido el alquiler, ¿cuánto pago?",
      "qué pasa si subo precios 10%",
  };
  // Compares two live assistants instead of stored text, so the wording of these answers can
  // change freely as long as it changes with and without a kitchen alike. It says nothing about
  // whether the answer itself is right.
  for (const char* p : preguntas_del_mes)
    EXPECT_EQ(demo().con_cocina->chat(p), demo().sin_cocina->chat(p)) << p;
}

// What the question names fills the kitchen's slots: the recipe (not the menu dish that
// shares a word), the ingredient, and a what-if stays a what-if.
TEST(AssistantKitchen, TheKitchensSlots) {
  // The three lists overlap on purpose. Arroz con bogavante is both a menu dish and a recipe,
  // Merluza a la vasca is only on the menu, Arroz negro is only a recipe, and Bogavante and
  // Merluza are also words inside dish names. The expected slots are positions in these lists, so
  // reordering them changes the table below.
  const std::vector<std::string> carta = {"Arroz con bogavante (2 pers.)", "Merluza a la vasca"};
  const std::vector<std::string> ingredientes = {"Bogavante", "Merluza", "Sepia"};
  const std::vector<std::string> recetas = {"Arroz con bogavante (2 pers.)", "Arroz negro"};
  // Each slot is a zero-based index into its own list (ingredientes, recetas, carta), and -1 means
  // the question fills none. "cuanto me cuesta hacer la merluza" expects plato 1 and receta -1,
  // because the dish is on the menu but has no recipe here; "a como esta la merluza" expects
  // ingrediente 1 instead.
  const struct {
    const char* pregunta;
    Tema tema;
    int ingrediente, receta, plato;
  } casos[] = {
      {"cuanto me cuesta hacer el arroz negro", Tema::cocina_receta, -1, 1, -1},
      {"escandallo del arroz con bogavante", Tema::cocina_receta, -1, 0, -1},
      {"cuanto me cuesta hacer la merluza", Tema::cocina_receta, -1, -1, 1},
      {"a como esta la merluza", Tema::cocina_ingrediente, 1, -1, -1},
      {"a cuanto esta el kilo de sepya", Tema::cocina_ingrediente, 2, -1, -1},
      {"a que platos les afecta la subida del bogavante", Tema::cocina_margen, 0, -1, -1},
      {"que ha subido este mes", Tema::cocina_subidas, -1, -1, -1},
      {"y si la sepia sube un 10%", Tema::whatif, -1, -1, -1},
      {"y si subo el arroz con bogavante a 40 euros", Tema::whatif_plato, -1, -1, 0},
  };
  for (const auto& k : casos) {
    // The three lists have the same type, so swapping two of them would still compile and only
    // shift the indexes: menu first, then ingredients, then recipes.
    const Comprension c = comprender(k.pregunta, carta, ingredientes, recetas);
    EXPECT_EQ(c.tema, k.tema) << k.pregunta;
    // For a what-if the topic is the whole check; the slots are compared for the kitchen topics
    // only.
    if (c.tema == Tema::whatif || c.tema == Tema::whatif_plato) continue;
    EXPECT_EQ(c.ingrediente, k.ingrediente) << k.pregunta;
    EXPECT_EQ(c.receta, k.receta) << k.pregunta;
    EXPECT_EQ(c.plato, k.plato) << k.pregunta;
  }
}

}  // namespace
}  // namespace fondalia

namespace fondalia {
namespace {

// Splits on '\n' and keeps empty lines, so the result has one more element than the text has line
// breaks: "a\n\nb" gives "a", "", "b", and an empty text gives one empty line. The briefing test
// relies on this to count and index blank lines.
std::vector<std::string> lineas_de(const std::string& t) {
  std::vector<std::string> out;
  std::size_t at = 0;
  // The condition finds the next break and the step moves past it, so when no break is left, at
  // stands at the start of the last piece.
  for (std::size_t nl; (nl = t.find('\n', at)) != std::string::npos; at = nl + 1)
    out.push_back(t.substr(at, nl - at));
  // Added even when empty. After a final '\n', at equals the size of the text, for which substr
  // returns an empty string instead of throwing.
  out.push_back(t.substr(at));
  return out;
}

// The daily briefing carries the three largest price moves before its closing target; with
// no kitchen, or one with nothing to tell, it is the briefing it always was.
TEST(AssistantKitchen, TheDailyBriefingCarriesTheLargestPriceMoves) {
  // The briefing without a kitchen is the reference for the rest of the test; an empty kitchen
  // must give exactly the same text, with no heading left over nothing.
  const std::string sin = demo().sin_cocina->get_soporte_diario();
  EXPECT_EQ(demo().cocina_vacia->get_soporte_diario(), sin);
  EXPECT_EQ(sin.find("🧺"), std::string::npos);

  const std::vector<std::string> con = lineas_de(demo().con_cocina->get_soporte_diario());
  const std::vector<std::string> base = lineas_de(sin);
  const CocinaDelMes& k = demo().cocina;
  // At least four alerts are needed for the limit of three to be put to the test. The fixture
  // gives six moves of 5% or more: aceite, pulpo, bogavante, merluza, jamón and sepia. It is fatal
  // because alertas[0] is read below.
  ASSERT_GE(k.alertas.size(), 4u);
  // The briefing's own lines, then an empty line, the heading and three alerts (aceite
  // +12.5 %, pulpo +12 %, bogavante +10 %; not the merluza's 8 %), then its closing lines.
  ASSERT_EQ(con.size(), base.size() + 5);
  // Index where the inserted block begins, just before the last two lines of the plain briefing.
  // With a base of 10 lines the full one has 15: 0 to 7 are shared, 8 is empty, 9 is the heading,
  // 10 to 12 are the alerts, 13 is empty and 14 is the closing target. The size check before this
  // keeps all these indexes in range.
  const std::size_t n = base.size() - 2;
  for (std::size_t i = 0; i < n; ++i)
    EXPECT_EQ(con[i], base[i]);
  EXPECT_EQ(con[n], "");
  EXPECT_EQ(con[n + 1], "🧺 Precios de proveedores:");
  // The briefing must carry the kitchen's own alert text, indented by two spaces. The alerts are
  // already sorted by the size of the move, so the first one is the largest.
  EXPECT_EQ(con[n + 2], "  " + k.alertas[0].texto);
  // Pins down which ingredients lead. The comparison above would also hold if the fixture's order
  // changed, as both sides would change together.
  EXPECT_NE(con[n + 2].find("Aceite de oliva virgen extra"), std::string::npos);
  EXPECT_NE(con[n + 3].find("Pulpo"), std::string::npos);
  EXPECT_NE(con[n + 4].find("Bogavante"), std::string::npos);
  EXPECT_EQ(con[n + 5], "");
  // The closing line must be the same as without a kitchen and still come last, so the block is
  // inserted before it and not appended.
  EXPECT_EQ(con[n + 6], base.back());
  // Confirms that this shared last line really is the daily target.
  EXPECT_TRUE(con.back().starts_with("✅ Objetivo"));
}

}  // namespace
}  // namespace fondalia
