// The assistant's answers for menus of growing size (they must grow linearly in dishes),
// and the routing of a long question that matches no topic (every keyword is tried).
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "core/analysis/analysis_engine.hpp"
#include "core/analysis/prediction_source.hpp"
#include "core/analysis/what_if.hpp"
#include "core/assistant/chatbot.hpp"
#include "core/model/kitchen_facts.hpp"
#include "core/text/text.hpp"
#include "synthetic_month.hpp"

namespace {

using fondalia::bench::month_with;

// The month, the analysis and the bot are built before the loop, so only chat() is timed. The bot
// receives the addresses of d and a, which is why they are declared first: locals are destroyed in
// reverse order, so both outlive it.
void run_question(benchmark::State& state, const char* pregunta) {
  const auto d = month_with(static_cast<int>(state.range(0)));
  const fondalia::AnalisisFinanciero a(d);
  const fondalia::RestaurantChatbot bot(&d, &a);
  for (auto _ : state)
    benchmark::DoNotOptimize(bot.chat(pregunta));
  // The number of dishes is the N that Complexity(oN) fits the times against; without it the fit
  // has no sizes to work with.
  state.SetComplexityN(state.range(0));
}

void BM_ChatCarta(benchmark::State& state) {
  run_question(state, "carta");
}
void BM_ChatPrecios(benchmark::State& state) {
  run_question(state, "precios");
}
// Calls the monthly report directly instead of through chat(), so reading and routing a question
// is not part of the time.
void BM_SoporteMensual(benchmark::State& state) {
  const auto d = month_with(static_cast<int>(state.range(0)));
  const fondalia::AnalisisFinanciero a(d);
  const fondalia::RestaurantChatbot bot(&d, &a);
  for (auto _ : state)
    benchmark::DoNotOptimize(bot.get_soporte_mensual());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChatCarta)->Arg(25)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);
BENCHMARK(BM_ChatPrecios)->Arg(25)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);
BENCHMARK(BM_SoporteMensual)->Arg(25)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

// Needs no month or bot, since both steps are static. One sentence repeated 20 times makes a
// question of about 1,200 bytes in UTF-8, long enough for the keyword search to outweigh the call
// itself.
void BM_RoutingNoMatch(benchmark::State& state) {
  std::string pregunta;
  for (int i = 0; i < 20; ++i)
    pregunta += "Quisiera saber algo sobre el tiempo de mañana en la playa. ";
  // The normalising is done inside the loop too, so the figure covers folding the text as well as
  // looking for its topic.
  for (auto _ : state)
    benchmark::DoNotOptimize(
        fondalia::RestaurantChatbot::intencion(fondalia::RestaurantChatbot::normalizar(pregunta)));
}
BENCHMARK(BM_RoutingNoMatch);

// Owners' questions as they type them, through the whole reading (folding, figures, slips
// against the vocabulary and the dish names, one intent) and the answer. Items are
// questions: the time per item is the time per question.
class Simulador : public fondalia::PredictionSource {
 public:
  // Keeps a reference, not a copy: the month must outlive the simulator. Below, d is declared
  // before motor for that reason.
  explicit Simulador(const fondalia::DatosRestaurante& d) : d_(d) {}
  // Reports no trained models and, to match, predict_revenue returns an empty list. Answers are
  // thus timed without any training behind them.
  bool is_trained() const override { return false; }
  std::vector<fondalia::PrediccionIngresosMes> predict_revenue(int) const override { return {}; }
  // The what-if result is worked out from the month on each call, with no state kept between
  // questions.
  fondalia::ResultadoSimulacion whatif_simulation(
      const fondalia::CambiosSimulacion& c) const override {
    return fondalia::simular_cambios(d_, c);
  }

 private:
  const fondalia::DatosRestaurante& d_;
};

void BM_PreguntasDeDuenos(benchmark::State& state) {
  auto d = month_with(static_cast<int>(state.range(0)));
  const std::array<const char*, 8> nombres = {"Croquetas caseras de jamón",
                                              "Pulpo a la gallega",
                                              "Cachopo asturiano",
                                              "Merluza a la vasca",
                                              "Tarta de queso",
                                              "Caña de cerveza",
                                              "Menú del día",
                                              "Lentejas de la abuela"};
  // The eight names repeat with the index added, so every dish name is different while many share
  // their words. With 18 dishes, the croquetas are numbers 0, 8 and 16, and a question about "las
  // croquetas" has three candidates. The renaming comes before the analysis and the bot are built,
  // so both are given the final names.
  for (std::size_t i = 0; i < d.platos.size(); ++i)
    d.platos[i].nombre = std::string(nombres[i % nombres.size()]) + " " + std::to_string(i);
  const fondalia::AnalisisFinanciero a(d);
  const Simulador motor(d);
  const fondalia::RestaurantChatbot bot(&d, &a, &motor);
  // A mix of plain questions, missing accents, Catalan, misspellings (muerot, basca, stok),
  // percentages in figures and in words, and a dish that is on no menu here (paella). Adding or
  // removing a question changes the time per iteration, so iteration times compare only between
  // runs with the same list.
  const std::vector<std::string> preguntas = {
      "¿Cuánto he ganado este mes?",
      "cual es mi margen neto",
      "com va el benefici aquest mes?",
      "en cuanto tiempo recupero la inversion",
      "¿Hay alguna alerta?",
      "¿Qué es el punto muerto?",
      "que significa margen de seguridad",
      "como voy este mes",
      "¿puedo permitirme contratar otro camarero?",
      "cuánto tengo que facturar para no perder dinero",
      "punto muerot",
      "¿Qué hago con las croquetas?",
      "merluza a la basca",
      "¿y la paella?",
      "¿y si subo el cachopo a 24 euros?",
      "si la materia prima me sube un 8 por ciento",
      "que pasa si pierdo un 10% de clientes",
      "si rebajamos la carta un diez por ciento",
      "que pasa si el alquiler sube un 10%",
      "qué pasa si subo precios 1.000 %",
      "cuánto tengo que pagar de IRPF este trimestre",
      "rotacion del stok",
      "Buenas, tengo un bar de tapas en Sevilla y este verano ha ido regular, queria saber si "
      "con lo que facturo llego a cubrir los gastos o estoy en numeros rojos",
      "los insumos suben 12%, como me afecta",
  };
  for (auto _ : state) {
    for (const std::string& q : preguntas)
      benchmark::DoNotOptimize(bot.chat(q));
  }
  // One iteration answers the whole list of 24 questions, so 10 iterations count as 240 items. The
  // complexity fit below still uses the time of a whole iteration.
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(preguntas.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PreguntasDeDuenos)->Arg(18)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

// The kitchen's questions on a kitchen of 200 ingredients (20 of them risen this month) and
// one recipe of four lines for every dish: the ingredient and recipe names are read with the
// dish names, and every answer walks the recipes.
void BM_PreguntasDeCocina(benchmark::State& state) {
  auto d = month_with(static_cast<int>(state.range(0)));
  fondalia::CocinaDelMes k;
  k.mes = "2026-03";
  const std::array<const char*, 10> base = {"Sepia",  "Aceite de oliva", "Pulpo", "Merluza",
                                            "Arroz",  "Harina de trigo", "Leche", "Ternera",
                                            "Patata", "Jamón ibérico"};
  // The index picks the base name and is also its suffix, giving "Sepia 0" and "Aceite de oliva
  // 1". The questions below ask for those two by name, so reordering the base list means changing
  // them too. Prices run from 10 to 16 in steps of 1.
  for (int i = 0; i < 200; ++i) {
    const std::string nombre = std::string(base[i % base.size()]) + " " + std::to_string(i);
    k.ingredientes.push_back(
        {nombre, "kg", 10.0 + i % 7, 6.0, "Proveedor " + std::to_string(i % 5), "2026-03-04"});
    // The figures agree with each other: from 10.0 to 10.6 is a rise of 6 %, as cambio_pct and the
    // text say. The same movement goes into both lists, but only the copies in alertas get dishes
    // later on.
    if (i < 20) {
      fondalia::MovimientoPrecio m;
      m.ingrediente = nombre;
      m.unidad = "kg";
      m.precio_anterior = 10.0;
      m.precio_nuevo = 10.6;
      m.cambio_pct = 6.0;
      m.proveedor = "Proveedor";
      m.fecha = "2026-03-04";
      m.texto = "La " + nombre + " ha subido un 6%.";
      k.alertas.push_back(m);
      k.subidas_mes.push_back(m);
    }
  }
  // Each dish takes the next four ingredients, wrapping round at 200: dish 0 uses 0 to 3, dish 1
  // uses 4 to 7, and dish 50 starts again at 0.
  for (std::size_t i = 0; i < d.platos.size(); ++i) {
    fondalia::CosteReceta r;
    r.plato = d.platos[i].nombre;
    r.precio_venta = d.platos[i].precio_venta;
    for (std::size_t j = 0; j < 4; ++j) {
      // The reference stays valid because the ingredient list no longer grows at this point.
      // Dereferencing the price relies on every ingredient having been given one above.
      const fondalia::PrecioActual& ing = k.ingredientes[(i * 4 + j) % k.ingredientes.size()];
      r.lineas.push_back({ing.ingrediente, 0.1, "kg", 0.09, ing.precio, 0.1 * *ing.precio});
      // Adds up the same amount as the line's cost. Dish 0 has prices 10, 11, 12 and 13, so its
      // portion costs 0.1 × 46 = 4.6.
      r.coste_racion += 0.1 * *ing.precio;
    }
    // A dish with no sale price gets 0 instead of a division by zero. A cost of 4.6 on a price of
    // 20 would give 23.
    r.food_cost_pct = r.precio_venta > 0 ? r.coste_racion / r.precio_venta * 100 : 0;
    k.recetas.push_back(r);
  }
  // Runs after the recipes are filled, since front() needs at least one. Every alert names the
  // same first dish.
  for (fondalia::MovimientoPrecio& m : k.alertas)
    m.platos.push_back({k.recetas.front().plato, 20, 21, 10.5});
  const fondalia::AnalisisFinanciero a(d);
  fondalia::RestaurantChatbot bot(&d, &a);
  // The bot is given the address of k, so k is declared before it and is complete by now.
  bot.set_cocina(&k);
  // The dish is asked for by its folded name, as someone typing without accents or capitals would,
  // and it is sure to be on the menu.
  const std::string plato = fondalia::fold_for_matching(d.platos.front().nombre);
  const std::vector<std::string> preguntas = {
      "¿qué ha subido este mes?",
      "¿cuánto me cuesta hacer el " + plato + "?",
      "¿qué platos pierden margen?",
      "¿a cuánto está el kilo de sepia 0?",
      "¿cuánto me cobran por el aceite de oliva 1?",
  };
  for (auto _ : state) {
    for (const std::string& q : preguntas)
      benchmark::DoNotOptimize(bot.chat(q));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(preguntas.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PreguntasDeCocina)->Arg(18)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
