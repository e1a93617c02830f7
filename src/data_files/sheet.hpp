// A sheet of cells as a spreadsheet or a CSV file gives it. Spreadsheet cells that hold a
// number keep it as a number: their text form is never re-read, so "1234.5" stored by a
// spreadsheet is not confused with a Spanish "1.234".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fondalia::data_files {

struct SheetCell {
  std::string text;              // as shown; empty for an empty cell
  std::optional<double> number;  // set only for cells stored as numbers
};

using SheetRow = std::vector<SheetCell>;

struct Sheet {
  std::string name;  // the sheet's tab name; empty for a CSV file
  std::vector<SheetRow> rows;
};

}  // namespace fondalia::data_files
