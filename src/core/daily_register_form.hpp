// The fields of the day form, read the same way by the register screen and by the command
// line. Numbers are read as every number field of the window reads them (read_typed_number:
// "12,50", "1.234,56"; an empty field counts 0); covers must be whole numbers. Negative
// values are read here and refused by `negative_value_problem`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/daily_register_records.hpp"

namespace fondalia {

// One number field of the day form: its value, or why the text cannot be that field's
// number (a one-line Spanish reason to show beside it).
struct DayNumber {
  double value = 0;
  std::string reason;

  bool ok() const { return reason.empty(); }
};
DayNumber read_day_number(std::string_view text, bool whole);

// The day of the form, «AAAA-MM-DD» or «DD/MM/AAAA» (surrounding white space ignored), as
// AAAA-MM-DD when it is a real calendar date. Otherwise none, and `error` says why (the
// text shown after "⚠️ Fecha no válida: ").
std::optional<std::string> read_register_date(std::string_view text, std::string* error = nullptr);

// The first cover count or amount of the day that is negative, described in Spanish (the
// text shown after "⚠️ Valor inválido: "); empty when there is none.
std::string negative_value_problem(const DatosDia& datos);

}  // namespace fondalia
