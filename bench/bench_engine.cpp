// The predictive engine: a full training (36 months, all four models) on the demo
// restaurant and on a 200-dish menu, the forecasts, and price optimisation on 1,000 dishes.
// Run: ./build/bench/bench_engine --benchmark_repetitions=9 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "core/session/data_persistence.hpp"
#include "ml/kitchora_engine.hpp"

namespace {

using namespace fondalia;

// Throws if the example session cannot be read or applied, so no benchmark runs on an empty
// restaurant by mistake.
DatosRestaurante demo() {
  DatosRestaurante d;
  const Outcome<Json> doc =
      read_session(std::string(FONDALIA_SOURCE_ROOT) + "/examples/demo_session.json");
  // When reading fails, apply_session is not called and the read failure becomes the status, so
  // the one check below covers both steps.
  const Status applied = doc ? apply_session(d, *doc) : Status(doc.failure());
  if (!applied)
    throw std::runtime_error("no se pudo leer la sesión de ejemplo: " + applied.detail());
  return d;
}

// Only the dishes are replaced; everything else in the month stays as in the demo session.
DatosRestaurante menu(int n) {
  DatosRestaurante d = demo();
  d.platos.clear();
  const char* categorias[] = {"entrante", "principal", "postre", "bebida"};
  for (int i = 0; i < n; ++i) {
    // Figures are spread by arithmetic, not at random, so every run measures the same menu. Prices
    // go from 3.0 to 27.9 and costs from 20 % to 50 % of the price. Dish 7 costs 0.78, sells at
    // 3.9, has 391 units and is a bebida.
    const double precio = 3.0 + (i * 37 % 250) / 10.0;
    d.platos.emplace_back("Plato " + std::to_string(i), precio, precio * (0.2 + (i % 7) * 0.05),
                          20 + (i * 53) % 400, categorias[i % 4]);
  }
  return d;
}

// The same engine is trained again in each iteration; building it and reading the session are not
// timed.
void BM_TrainDemo(benchmark::State& state) {
  const DatosRestaurante d = demo();
  KitchoraEngine engine(&d);
  for (auto _ : state)
    benchmark::DoNotOptimize(engine.train_models());
}
BENCHMARK(BM_TrainDemo)->Unit(benchmark::kMicrosecond);

void BM_Train200Dishes(benchmark::State& state) {
  const DatosRestaurante d = menu(200);
  KitchoraEngine engine(&d);
  for (auto _ : state)
    benchmark::DoNotOptimize(engine.train_models());
}
BENCHMARK(BM_Train200Dishes)->Unit(benchmark::kMicrosecond);

void BM_ForecastsDemo(benchmark::State& state) {
  const DatosRestaurante d = demo();
  KitchoraEngine engine(&d);
  // A fixed day keeps the forecasts from depending on the date of the run.
  engine.set_clock(Clock::fixed_day(std::chrono::year{2026} / 1 / 1));
  engine.train_models();
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.predict_revenue(6));
    benchmark::DoNotOptimize(engine.predict_demand(6));
  }
}
BENCHMARK(BM_ForecastsDemo)->Unit(benchmark::kMicrosecond);

void BM_OptimizePrices1000(benchmark::State& state) {
  const DatosRestaurante d = menu(1000);
  KitchoraEngine engine(&d);
  // Trained once before the loop, so only the price optimisation is timed.
  engine.train_models();
  for (auto _ : state)
    benchmark::DoNotOptimize(engine.optimize_prices());
}
BENCHMARK(BM_OptimizePrices1000)->Unit(benchmark::kMicrosecond);

void BM_HealthAndWhatIfDemo(benchmark::State& state) {
  const DatosRestaurante d = demo();
  // Never trained: both calls are measured on an engine as constructed.
  const KitchoraEngine engine(&d);
  for (auto _ : state) {
    benchmark::DoNotOptimize(engine.health_score());
    benchmark::DoNotOptimize(engine.whatif_simulation({10, -5, 3, 2}));
  }
}
BENCHMARK(BM_HealthAndWhatIfDemo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
