// Document import: whole PDFs and photos through `extract`, and the text rules alone on
// long texts.
#include <benchmark/benchmark.h>

#include <string>

#include "pdf/menu_rules.hpp"
#include "pdf/pdf_extractor.hpp"
#include "pdf/price_parsing.hpp"

namespace {

// Times document import in two ways: whole files passed through the extractor, and the text rules
// alone on generated menus or short price samples. The file benchmarks share extract_file, which
// runs the timed loop and reports how many dishes were found. per_page adds a time per page on top
// of it, and the text benchmarks need no file at all.
const std::string kData = FONDALIA_TEST_DATA "/pdf/";

void extract_file(benchmark::State& state, const std::string& path) {
  const fondalia::PDFExtractor x;
  std::size_t items = 0;
  for (auto _ : state) {
    const auto o = x.extract(path);
    if (!o) {
      state.SkipWithError(o.detail().c_str());
      // Leaves at once, because there is no result to read after a failure; the dish counter is
      // then not set.
      return;
    }
    const fondalia::ExtractionResult& r = *o;
    // A document may yield a menu or a till report: the menu's dishes are counted if there is one,
    // otherwise the dishes sold, and zero if there is neither.
    items = r.platos ? r.platos->size() : r.tpv ? r.tpv->platos_vendidos.size() : 0;
    benchmark::DoNotOptimize(items);
  }
  state.counters["platos"] = static_cast<double>(items);
}

void BM_ExtractFixtureMenu(benchmark::State& state) {
  extract_file(state, kData + "menu_tabla.pdf");
}
BENCHMARK(BM_ExtractFixtureMenu)->Unit(benchmark::kMillisecond);

void BM_ExtractMenu10Pages(benchmark::State& state) {
  extract_file(state, kData + "bench/carta_10_paginas.pdf");
}
BENCHMARK(BM_ExtractMenu10Pages)->Unit(benchmark::kMillisecond);

void BM_ExtractTill50Pages(benchmark::State& state) {
  extract_file(state, kData + "bench/tpv_50_paginas.pdf");
}
BENCHMARK(BM_ExtractTill50Pages)->Unit(benchmark::kMillisecond);

// Reading time per page: a text PDF's pages and pages read by character recognition (a
// scanned PDF page and a photo), each document read whole in its reading process; the
// work happens in that process, so the time is the wall clock's.
void per_page(benchmark::State& state, const std::string& path, double pages) {
  extract_file(state, path);
  // The flags multiply the pages by the iterations, divide by the time and invert the result,
  // giving seconds per page. With 10 pages and 4 iterations in 2 s, that is 20 pages per second,
  // shown as 0.05. The page count is given by the caller, not read from the file, so it must match
  // the document.
  state.counters["s_por_pagina"] = benchmark::Counter(
      pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PageOfTextPdf(benchmark::State& state) {
  per_page(state, kData + "bench/carta_10_paginas.pdf", 10);
}
BENCHMARK(BM_PageOfTextPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageOfScannedPdf(benchmark::State& state) {
  per_page(state, kData + "bench/carta_escaneada.pdf", 1);
}
// The iteration count is fixed at 3 instead of being left to the library, which bounds the run.
// Real time is also what the per-page counter is divided by.
BENCHMARK(BM_PageOfScannedPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PhotoOfAMenu(benchmark::State& state) {
  per_page(state, kData + "corpus/menu_alergenos_04_rl_foto.jpg", 1);
}
BENCHMARK(BM_PhotoOfAMenu)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

std::string menu_text(int lines) {
  std::string t;
  for (int i = 0; i < lines; ++i) {
    t += (i % 3 == 0) ? "Croquetas caseras de jamón ........ " : "Merluza a la Vasca   ";
    t += std::to_string(5 + i % 20) + "," + std::to_string(10 + i % 90) + " €\n";
    if (i % 10 == 0) t += "POSTRES\n";
  }
  return t;
}

void BM_MenuTextRules(benchmark::State& state) {
  const std::string text = menu_text(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Type detection, menu reading and number reading are timed together, each over the whole
    // text; the bytes reported below count that text once per iteration.
    benchmark::DoNotOptimize(fondalia::PDFExtractor::_detect_type(text));
    benchmark::DoNotOptimize(fondalia::pdf_rules::extract_menu(text, {}));
    benchmark::DoNotOptimize(fondalia::pdf_rules::extract_numbers(text));
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MenuTextRules)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

void BM_ParsePrice(benchmark::State& state) {
  // Covers a decimal comma, thousands separators in both styles, three decimals and a text with no
  // price. One iteration parses all five.
  const char* samples[] = {"12,50 €", "1.234,56", "1,234.56", "0,125", "sin precio"};
  for (auto _ : state)
    for (const char* s : samples)
      benchmark::DoNotOptimize(fondalia::pdf_rules::parse_price(s));
}
BENCHMARK(BM_ParsePrice);

}  // namespace

BENCHMARK_MAIN();
