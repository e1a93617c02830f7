// Spreadsheets saved as XLSX (a ZIP of XML parts), read with libzip and the safe XML
// parser. Only what a sales export needs: every sheet's cell values, shared strings and
// numbers; no formulas are evaluated (the value saved with the file is taken). The file
// is never trusted: the archive's entries are capped in number and size, compression
// ratios that only a ZIP bomb has are refused before inflating, and sheets are capped in
// cells, so a hostile file is refused at once.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/io/failure.hpp"
#include "data_files/sheet.hpp"

namespace fondalia::data_files {

struct XlsxLimits {
  std::size_t max_file_bytes = std::size_t{32} << 20;
  std::size_t max_part_bytes = std::size_t{64} << 20;  // one inflated XML part
  std::size_t max_total_bytes = std::size_t{160} << 20;
  long long max_entries = 4000;
  double max_ratio = 200.0;  // inflated ÷ compressed size of a large part
  long long max_cells = 2'000'000;
  int max_sheets = 64;
};

// Every sheet in the workbook's order, rows from the first; missing cells are empty.
Outcome<std::vector<Sheet>> read_xlsx(std::string_view bytes, const XlsxLimits& limits = {});

}  // namespace fondalia::data_files
