// Session files: parsing, applying (all or nothing), the full analysis of what was applied,
// and writing it back.
#include "core/analysis/analysis_engine.hpp"
#include "core/analysis/analysis_records.hpp"
#include "core/io/json.hpp"
#include "fuzz_support.hpp"

using namespace fondalia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Outcome<Json> parsed = parse_json(fuzz::as_text(data, size));
  if (!parsed.ok()) return 0;
  DatosRestaurante d = fuzz::demo();
  if (!apply_session(d, parsed.value())) return 0;
  const AnalisisFinanciero a(d);
  (void)dump_json(to_json(a.generar_informe_completo()));
  (void)session_file_text(d, "2026-01-01T00:00:00");
  return 0;
}
