// The number fields of the day form, read the same way by the register screen and by the
// command line: an empty field counts 0; surrounding white space and a leading sign are
// accepted, and amounts may have an exponent. Anything else is refused with a Spanish
// description (the text shown after "⚠️ Valor inválido: "), and so are amounts that are
// not finite, which the register file could not hold. Negative values are read here and
// refused by `negative_value_problem`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/daily_register_records.hpp"

namespace fondalia {

// Covers: a whole number ("12", " +3 ", "-2"); "12.5" and "12,5" are refused.
std::optional<long long> read_form_integer(std::string_view text, std::string* error = nullptr);
// Amounts: a decimal number with a point ("1000", "12.5", "1e3", "-.5"); "12,5" is refused.
std::optional<double> read_form_amount(std::string_view text, std::string* error = nullptr);

// The day of the form, «AAAA-MM-DD» or «DD/MM/AAAA» (surrounding white space ignored), as
// AAAA-MM-DD when it is a real calendar date. Otherwise none, and `error` says why (the
// text shown after "⚠️ Fecha no válida: ").
std::optional<std::string> read_register_date(std::string_view text, std::string* error = nullptr);

// The first cover count or amount of the day that is negative, described in Spanish (the
// text shown after "⚠️ Valor inválido: "); empty when there is none.
std::string negative_value_problem(const DatosDia& datos);

}  // namespace fondalia
