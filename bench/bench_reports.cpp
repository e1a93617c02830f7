// Both report exports of the demo restaurant and of a 200-dish menu, written to a scratch
// folder. The PDF needs a QGuiApplication, on the off-screen platform without a display.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>

#include "core/analysis/analysis_engine.hpp"
#include "core/session/data_persistence.hpp"
#include "reports/report_exporter.hpp"

namespace {

// Folds two steps into one error text: the read's detail when the file can't be read, otherwise
// that of applying it, which is empty on success. Throwing keeps a benchmark from timing an empty
// restaurant.
fondalia::DatosRestaurante demo() {
  fondalia::DatosRestaurante d;
  const auto loaded = fondalia::read_session(FONDALIA_SOURCE_ROOT "/examples/demo_session.json");
  const std::string error = loaded ? fondalia::apply_session(d, *loaded).detail() : loaded.detail();
  if (!error.empty()) throw std::runtime_error("no se pudo leer la sesión de ejemplo: " + error);
  return d;
}

// Keeps the demo's other figures and swaps only the dishes. Dish 100 gets price 8 + 15 = 23, cost
// 2 + 2 = 4 and 20 + 100 = 120 units; 37 shares no factor with 300, so the units repeat only after
// 300 dishes.
fondalia::DatosRestaurante menu_of(int dishes) {
  fondalia::DatosRestaurante d = demo();
  d.platos.clear();
  for (int i = 0; i < dishes; ++i)
    d.platos.emplace_back("Plato de la casa número " + std::to_string(i), 8.0 + i % 17, 2.0 + i % 7,
                          20 + (i * 37) % 300);
  return d;
}

fondalia::DatosRestaurante menu_of_200() {
  return menu_of(200);
}

// The analysis, the exporter and the folder are set up once outside the timed loop, and each pass
// writes the same path again. The folder is deleted when dir goes out of scope.
template <bool Pdf>
void export_report(benchmark::State& state, const fondalia::DatosRestaurante& d) {
  QTemporaryDir dir;
  const fondalia::AnalisisFinanciero a(d);
  fondalia::ReportExporter exporter(d, a);
  const std::string path = dir.filePath(Pdf ? "informe.pdf" : "informe.xlsx").toStdString();
  for (auto _ : state) {
    const std::string error =
        Pdf ? exporter.export_pdf(path).detail() : exporter.export_excel(path).detail();
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
}

void BM_ExportPdf_Demo(benchmark::State& s) {
  export_report<true>(s, demo());
}
void BM_ExportPdf_200(benchmark::State& s) {
  export_report<true>(s, menu_of_200());
}
void BM_ExportExcel_Demo(benchmark::State& s) {
  export_report<false>(s, demo());
}
void BM_ExportExcel_200(benchmark::State& s) {
  export_report<false>(s, menu_of_200());
}

// The report must grow in step with the menu: the menu table spans hundreds of pages.
void BM_ExportPdf_Dishes(benchmark::State& s) {
  export_report<true>(s, menu_of(static_cast<int>(s.range(0))));
  s.SetComplexityN(s.range(0));
}

BENCHMARK(BM_ExportPdf_Demo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPdf_Dishes)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ExportPdf_200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportExcel_Demo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportExcel_200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must come before QGuiApplication, which picks its platform plugin on construction. Applies
  // only when both display variables are unset or empty.
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Qt has taken its own options out of argv by now; the library reads what is left.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
