// The rules over a document's text: menu lines, and the same bytes read as one table
// (lines are rows, '|' separates cells, an empty cell is a missing one).
#include "fuzz_support.hpp"
#include "pdf/menu_rules.hpp"
#include "pdf/pdf_extractor.hpp"

using namespace fondalia;
using namespace fondalia::pdf_rules;

namespace {

Table as_table(std::string_view text) {
  Table table;
  TableRow row;
  std::string cell;
  auto end_cell = [&] {
    row.push_back(cell.empty() ? Cell() : Cell(cell));
    cell.clear();
  };
  for (char c : text) {
    if (c == '|') {
      end_cell();
    } else if (c == '\n') {
      end_cell();
      table.push_back(std::move(row));
      row.clear();
    } else {
      cell += c;
    }
  }
  end_cell();
  table.push_back(std::move(row));
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(fuzz::as_text(data, size));
  (void)parse_menu_text(text);
  (void)clean_name(text);
  (void)is_summary_line(text);
  (void)dump_json(to_json(PDFExtractor::extract_from_content(text, {})));
  const Table table = as_table(text);
  (void)parse_menu_table(table);
  if (!table.empty()) {
    std::vector<std::string> header;
    for (const Cell& c : table.front())
      header.push_back(c.value_or(""));
    (void)detect_columns(header);
  }
  (void)dump_json(to_json(PDFExtractor::extract_from_content(text, {table})));
  return 0;
}
