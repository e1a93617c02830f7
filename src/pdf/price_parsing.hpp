// Reading amounts, whole numbers and menu categories out of document text. None of these
// fails: what cannot be read gives 0 (or "principal" for a category).
#pragma once

#include <string>
#include <string_view>

#include "pdf/extraction_records.hpp"

namespace fondalia::pdf_rules {

// A cell or text as an amount rounded to two decimals (half to even on the exact double).
// "12,50 €" → 12.5, "1.234,56" → 1234.56, "1,234.56" → 1234.56, "1,234" → 1234,
// "1.500" → 1.5; unreadable → 0.
double parse_price(std::string_view value);
double parse_price(const Cell& value);
inline double parse_price(const std::string& value) {
  return parse_price(std::string_view(value));
}
inline double parse_price(const char* value) {
  return parse_price(std::string_view(value));
}

// Every digit of the text read as one whole number ("12.5" → 125, "-3" → 3); 0 when none.
long long parse_int(std::string_view value);
long long parse_int(const Cell& value);
inline long long parse_int(const std::string& value) {
  return parse_int(std::string_view(value));
}
inline long long parse_int(const char* value) {
  return parse_int(std::string_view(value));
}

// The first price-like amount (two decimals, optional "€") inside a free text, or 0.
double find_price_in_text(std::string_view text);

// The rightmost cell that reads as a positive amount, or 0. Percentages ("21 %") are
// never amounts.
double find_price_in_row(const TableRow& row);

// Every amount followed by "€", in text order.
ResumenPrecios extract_numbers(std::string_view text);

// "entrante", "postre", "bebida", "menu" or "principal", by keywords in the name.
std::string guess_category(std::string_view nombre);

// True when the text is a percentage ("21 %", "10%").
bool is_percentage(std::string_view text);

}  // namespace fondalia::pdf_rules
