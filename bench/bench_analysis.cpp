// The complete report for menus of growing size: it must grow linearly in dishes.
#include <benchmark/benchmark.h>

#include "core/analysis_engine.hpp"

namespace {

fondalia::DatosRestaurante month_with(int dishes) {
  fondalia::DatosRestaurante d;
  d.nombre_restaurante = "Banco de pruebas";
  d.clientes_mes = 2000;
  d.asientos = 60;
  d.alquiler = 2500;
  d.salarios_fijos = 8000;
  d.coste_mp_total = 9000;
  d.stock_inicial = 3000;
  d.stock_final = 2800;
  d.compras_periodo = 9000;
  for (int i = 0; i < dishes; ++i) {
    d.platos.emplace_back("Plato " + std::to_string(i), 8.0 + i % 17, 2.0 + i % 7,
                          20 + (i * 37) % 300, i % 4 == 0 ? "entrante" : "principal");
  }
  return d;
}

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
