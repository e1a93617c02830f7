// How every number field of the window reads what the owner typed: a comma or a point as
// decimal mark ("12,50", "12.50"), thousands grouped with the other mark read whole
// ("1.234,56" and "1,234.56" are 1234.56), blanks around ignored. A text that is not a
// number is never taken for 0: it comes back with a one-line Spanish reason to show.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fondalia {

struct TypedNumber {
  bool empty = false;           // nothing but blanks: the field's default applies
  std::optional<double> value;  // the number, when the text is one
  std::string reason;           // why it is not, when it is neither empty nor a number

  bool ok() const { return empty || value.has_value(); }
  // The number, or `fallback` for an empty field (and for a text that is not a number).
  double or_default(double fallback = 0.0) const { return value.value_or(fallback); }
};

TypedNumber read_typed_number(std::string_view text);

}  // namespace fondalia
