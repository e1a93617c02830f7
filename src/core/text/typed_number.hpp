// How every number field of the window reads what the owner typed, the Spanish way: a comma
// is the decimal mark ("1,5"); a point followed by exactly three digits groups thousands
// ("1.200" is 1200, "1.234.567" is 1234567), any other point is a decimal mark ("12.5",
// "7.80", "0.5", "0.125"); with both marks the last one is the decimal mark ("1.234,56" and
// "1,234.56" are 1234.56); blanks around ignored. A text that is not a
// number is never taken for 0: it comes back with a one-line Spanish reason to show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/io/failure.hpp"

namespace fondalia {

// The number typed, none for nothing but blanks (the field's default applies), or an
// `unreadable` failure whose detail is the reason to show.
using TypedNumber = Outcome<std::optional<double>>;
TypedNumber read_typed_number(std::string_view text);

// The number typed, or `fallback` for an empty field and for a text that is not a number.
double typed_number_or(std::string_view text, double fallback);

}  // namespace fondalia
