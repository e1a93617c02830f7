// How the data form reads what was typed into a number.
#pragma once

#include <QString>
#include <optional>

namespace fondalia::gui {

// A decimal number as typed: blanks around it are ignored; an optional sign, digits with
// an optional decimal point, an optional exponent. An empty text is 0. Anything else (also
// a number too large to hold) gives nothing.
std::optional<double> parse_decimal(const QString& text);

// parse_decimal after turning every "," into "." ("12,5" reads as 12.5).
std::optional<double> parse_decimal_comma(const QString& text);

// A whole number as typed: blanks around it are ignored, an optional sign, digits only.
// Anything else (an empty text, a decimal, a number too large to hold) gives nothing.
std::optional<long long> parse_whole_number(const QString& text);

// Truncates toward zero; nothing when the value does not fit a whole number.
std::optional<long long> truncate_to_integer(double value);

}  // namespace fondalia::gui
