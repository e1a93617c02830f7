// The complete report for menus of growing size: it must grow linearly in dishes.
#include <benchmark/benchmark.h>

#include "core/analysis_engine.hpp"
#include "synthetic_month.hpp"

namespace {

using fondalia::bench::month_with;

void BM_InformeCompleto(benchmark::State& state) {
  const auto d = month_with(static_cast<int>(state.range(0)));
  const fondalia::AnalisisFinanciero a(d);
  for (auto _ : state)
    benchmark::DoNotOptimize(a.generar_informe_completo());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InformeCompleto)->Arg(25)->Arg(100)->Arg(1000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
