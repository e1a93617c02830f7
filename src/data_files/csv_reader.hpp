// A small reader for the CSV files tills write. Separators differ by program and locale
// (";" where the decimal mark is a comma, "," elsewhere, tab for "text" exports), so the
// separator is taken from the file itself. Fields may be quoted, with separators, doubled
// quotes or line breaks inside.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/io/failure.hpp"
#include "data_files/sheet.hpp"

namespace fondalia::data_files {

// The separator the lines agree on: ";", ",", tab or "|" (";" when nothing tells).
char detect_separator(std::string_view text);

// The rows of UTF-8 text, every cell as text. Fails (unreadable) when a quoted field is
// never closed, which is what a cut or damaged file looks like.
Outcome<Sheet> parse_csv(std::string_view text);

}  // namespace fondalia::data_files
