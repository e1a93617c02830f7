// Dishes out of a menu: from its tables first, and from its text lines when the tables
// give fewer than three dishes. The same table reader lists the dishes sold on a till
// report.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/extraction_records.hpp"

namespace fondalia::pdf_rules {

// Which column of a table holds each role; `nombre` is always set.
struct ColumnMap {
  int nombre = 0;
  std::optional<int> precio;
  std::optional<int> coste;
  std::optional<int> unidades;
};

// Reads a header row (texts already lower-cased and trimmed).
ColumnMap detect_columns(const std::vector<std::string>& header);

std::vector<PlatoExtraido> parse_menu_table(const Table& table);
// Every menu-like line of the text (the same line may be found by several patterns).
std::vector<PlatoExtraido> parse_menu_text(std::string_view text);
// Tables, then text when the tables gave fewer than three dishes; duplicates (same
// lower-cased name and price) and nameless dishes removed, order kept.
std::vector<PlatoExtraido> extract_menu(std::string_view text, const std::vector<Table>& tables);

// True for names that are totals, taxes, discounts or page marks, never dishes.
bool is_summary_line(std::string_view name);
// A name as it should be stored: white space collapsed, leaders and stray punctuation
// removed from both ends.
std::string clean_name(std::string_view name);

}  // namespace fondalia::pdf_rules
