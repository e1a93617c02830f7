// The assistant's answers for menus of growing size (they must grow linearly in dishes),
// and the routing of a long question that matches no topic (every keyword is tried).
#include <benchmark/benchmark.h>

#include <string>

#include "core/analysis_engine.hpp"
#include "core/chatbot.hpp"
#include "synthetic_month.hpp"

namespace {

using fondalia::bench::month_with;

void run_question(benchmark::State& state, const char* pregunta) {
  const auto d = month_with(static_cast<int>(state.range(0)));
  const fondalia::AnalisisFinanciero a(d);
  const fondalia::RestaurantChatbot bot(&d, &a);
  for (auto _ : state)
    benchmark::DoNotOptimize(bot.chat(pregunta));
  state.SetComplexityN(state.range(0));
}

void BM_ChatCarta(benchmark::State& state) {
  run_question(state, "carta");
}
void BM_ChatPrecios(benchmark::State& state) {
  run_question(state, "precios");
}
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

void BM_RoutingNoMatch(benchmark::State& state) {
  std::string pregunta;
  for (int i = 0; i < 20; ++i)
    pregunta += "Quisiera saber algo sobre el tiempo de mañana en la playa. ";
  for (auto _ : state)
    benchmark::DoNotOptimize(
        fondalia::RestaurantChatbot::intencion(fondalia::RestaurantChatbot::normalizar(pregunta)));
}
BENCHMARK(BM_RoutingNoMatch);

}  // namespace

BENCHMARK_MAIN();
