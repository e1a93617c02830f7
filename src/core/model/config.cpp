/*
 * Scans the benchmark table for a restaurant type, returning a reference into that constant table.
 */
#include "core/model/config.hpp"

#include "core/text/text.hpp"

namespace fondalia {

const Benchmark& benchmark_for(std::string_view tipo_restaurante) {
  const std::string lowered = to_lower(tipo_restaurante);
  for (const Benchmark& b : BENCHMARKS) {
    if (b.key == lowered) return b;
  }
  // Row 0 is the fallback, so reordering BENCHMARKS changes it.
  return BENCHMARKS[0];
}

}  // namespace fondalia
