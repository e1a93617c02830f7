// The fields of the day form, read the same way by the register screen and by the command
// line. Numbers are read as every number field of the window reads them (read_typed_number:
// "12,50", "1.234,56"; an empty field counts 0); covers must be whole numbers. Negative
// values are read here and refused by `check_no_negative_values`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/io/failure.hpp"
#include "core/register/daily_register_records.hpp"

namespace fondalia {

// One number field of the day form (0 when left blank), or why the text cannot be that
// field's number (a one-line Spanish reason to show beside it).
Outcome<double> read_day_number(std::string_view text, bool whole);

// The day of the form, «AAAA-MM-DD» or «DD/MM/AAAA» (surrounding white space ignored), as
// AAAA-MM-DD when it is a real calendar date. Otherwise the failure says why (the text
// shown after "⚠️ Fecha no válida: ").
Outcome<std::string> read_register_date(std::string_view text);

// Fails on the first cover count or amount of the day that is negative, described in
// Spanish (the text shown after "⚠️ Valor inválido: ").
Status check_no_negative_values(const DatosDia& datos);

}  // namespace fondalia
