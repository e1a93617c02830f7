// Reading sales exports and electronic invoices: a month of a busy till's daily rows, the
// committed exports and invoices, and how fast hostile files are refused (they must be
// refused well within a second, before any large inflating or parsing).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/text/format.hpp"
#include "data_files/csv_reader.hpp"
#include "data_files/document_reader.hpp"
#include "data_files/sales_table.hpp"

namespace {

using namespace fondalia;
using namespace fondalia::data_files;

std::string fixture(const char* name) {
  return std::string(FONDALIA_TEST_DATA) + "/data_files/" + name;
}

// `days` days of `items` items, one row each, as a till's daily export writes them.
std::string daily_export(int days, int items) {
  std::string csv = "Ventas diarias por artículo\nFecha;Familia;Artículo;Uds.;Importe\n";
  for (int d = 1; d <= days; ++d) {
    for (int i = 0; i < items; ++i) {
      csv += std::to_string(d) + "/03/2026;FAMILIA " + std::to_string(i % 9) + ";ARTICULO " +
             std::to_string(i) + ";" + std::to_string(1 + (i * 7 + d) % 40) + ";" +
             fmt_fixed(2.5 * (1 + (i * 7 + d) % 40), 2) + "\n";
    }
  }
  csv += "TOTAL;;;;\n";
  return csv;
}

void BM_SalesMonthFromCsvText(benchmark::State& state) {
  const std::string csv = daily_export(31, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const Outcome<Sheet> sheet = parse_csv(csv);
    const auto header = find_header(*sheet);
    benchmark::DoNotOptimize(sales_from_sheet(*sheet, *header));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * csv.size()));
  state.counters["filas"] = 31.0 * static_cast<double>(state.range(0));
}
BENCHMARK(BM_SalesMonthFromCsvText)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);

void BM_ReadDocument(benchmark::State& state, const char* name) {
  const std::string path = fixture(name);
  for (auto _ : state)
    benchmark::DoNotOptimize(read_document(path));
}
BENCHMARK_CAPTURE(BM_ReadDocument, csv_back_office, "ventas/articulos_mes_bom.csv");
BENCHMARK_CAPTURE(BM_ReadDocument, xlsx_libxlsxwriter, "ventas/xlsxwriter_mes.xlsx");
BENCHMARK_CAPTURE(BM_ReadDocument, facturae_322, "facturas/facturae_322_distribuciones.xml");
BENCHMARK_CAPTURE(BM_ReadDocument, ubl_invoice, "facturas/ubl_factura.xml");
BENCHMARK_CAPTURE(BM_ReadDocument, hostile_billion_laughs, "hostiles/billion_laughs.xml")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDocument, hostile_deep_nesting, "hostiles/anidado_profundo.xml")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDocument, hostile_zip_bomb, "hostiles/bomba_zip.xlsx")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDocument, hostile_endless_cells, "hostiles/celdas_sin_fin.xlsx")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDocument, hostile_xlsx_entities, "hostiles/entidades.xlsx")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
