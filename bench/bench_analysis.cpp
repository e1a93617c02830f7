// The complete report for menus of growing size: it must grow linearly in dishes, from the
// analysis alone up to what `fondalia-cli informe` does with a session file.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <string>

#include "core/analysis/analysis_engine.hpp"
#include "core/analysis/analysis_records.hpp"
#include "core/io/json.hpp"
#include "core/session/data_persistence.hpp"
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

// Counts what it is given and keeps nothing, like a pipe to another program.
class CountingBuffer : public std::streambuf {
 public:
  std::size_t bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += static_cast<std::size_t>(n);
    return n;
  }
  int overflow(int c) override {
    ++bytes;
    return c;
  }
};

// The whole road of the command: the session's text read and checked, the analysis, the
// report written out member by member.
void BM_InformeDesdeSesion(benchmark::State& state) {
  const std::string text = fondalia::session_file_text(month_with(static_cast<int>(state.range(0))),
                                                       "2026-01-01T00:00:00");
  std::size_t written = 0;
  for (auto _ : state) {
    fondalia::DatosRestaurante datos;
    {
      const auto doc = fondalia::parse_json(text);
      if (!doc || !fondalia::apply_session(datos, *doc)) {
        state.SkipWithError("la sesión no se lee");
        return;
      }
    }
    const fondalia::AnalisisFinanciero analisis(datos);
    const fondalia::InformeCompleto informe = analisis.generar_informe_completo();
    CountingBuffer sink;
    std::ostream out(&sink);
    fondalia::write_json_object(out, fondalia::informe_members(informe));
    written = sink.bytes;
  }
  state.counters["bytes_por_plato"] =
      static_cast<double>(written) / static_cast<double>(state.range(0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InformeDesdeSesion)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(500'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
