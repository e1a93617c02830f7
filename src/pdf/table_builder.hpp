// Rebuilding tables from the words of a page and their boxes. PDF files rarely say where
// their tables are: a page is only words placed at coordinates (and, sometimes, lines
// drawn between them). This finds the runs of lines whose words fall into two or more
// aligned columns and returns them as rows of cells.
#pragma once

#include <string>
#include <vector>

#include "pdf/extraction_records.hpp"

namespace fondalia {

// One word of a page: its text and its box in points, y growing downwards.
struct PageWord {
  std::string text;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The tables of one page, top to bottom; each row has one cell per column.
std::vector<Table> build_tables(const std::vector<PageWord>& words);

// The page's text in reading order, rebuilt from its words: one line per text line, the
// words of a phrase one space apart and separate columns three spaces apart (as a PDF's
// laid-out text keeps them). For pages whose words come from character recognition.
std::string layout_text(const std::vector<PageWord>& words);

}  // namespace fondalia
