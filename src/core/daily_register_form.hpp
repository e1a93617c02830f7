// The number fields of the day form, read the same way by the register screen and by the
// command line: an empty field counts 0; surrounding white space and a leading sign are
// accepted, and amounts may have an exponent. Anything else is refused with a Spanish
// description (the text shown after "⚠️ Valor inválido: "), and so are amounts that are
// not finite, which the register file could not hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fondalia {

// Covers: a whole number ("12", " +3 ", "-2"); "12.5" and "12,5" are refused.
std::optional<long long> read_form_integer(std::string_view text, std::string* error = nullptr);
// Amounts: a decimal number with a point ("1000", "12.5", "1e3", "-.5"); "12,5" is refused.
std::optional<double> read_form_amount(std::string_view text, std::string* error = nullptr);

}  // namespace fondalia
