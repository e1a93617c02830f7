/*
 * Turns what is typed in the day form into values: two readers take one text each and return a
 * value or a failure, and a separate check goes over a filled `DatosDia` for negative figures. The
 * number reader lets a minus sign through, so refusing it rests on that check.
 */
#include "core/register/daily_register_form.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include "core/text/text.hpp"
#include "core/text/typed_number.hpp"

namespace fondalia {

namespace {

std::string quoted(std::string_view text) {
  return "«" + std::string(text) + "»";
}

Failure typing_error(std::string reason) {
  return {FailureKind::unreadable, std::move(reason)};
}

}  // namespace

// A blank field arrives as a success holding no number, which `value_or` turns into 0. With
// `whole`, 12.5 is refused but 12.0 and -3 pass.
Outcome<double> read_day_number(std::string_view text, bool whole) {
  const TypedNumber n = read_typed_number(text);
  if (!n) return n.failure();
  const double v = n->value_or(0.0);
  // Covers are counted, never split; far beyond any dining room is a slip of the keyboard.
  if (whole && (v != std::trunc(v) || std::fabs(v) > 1e9))
    return typing_error("No es un número entero de clientes");
  return v;
}

Outcome<std::string> read_register_date(std::string_view text) {
  const std::string t = trim(text);
  // Gives -1 at the first character that is not a digit, so "2024-1a-05" ends with m = -1. It
  // indexes `t` unchecked: call it only once the length is known to be 10.
  const auto digits = [&](std::size_t from, std::size_t count) {
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (t[i] < '0' || t[i] > '9') return -1;
      v = v * 10 + (t[i] - '0');
    }
    return v;
  };
  int y = -1, m = -1, d = -1;
  // The separators settle the order: 03/04/2025 is 3 April. Any other shape leaves all three at
  // -1.
  if (t.size() == 10 && t[4] == '-' && t[7] == '-') {
    y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
  } else if (t.size() == 10 && t[2] == '/' && t[5] == '/') {
    d = digits(0, 2), m = digits(3, 2), y = digits(6, 4);
  }
  if (y < 0 || m < 0 || d < 0)
    return typing_error(quoted(std::string_view(t)) +
                        " no tiene la forma AAAA-MM-DD ni DD/MM/AAAA");
  const std::chrono::year_month_day date{std::chrono::year{y},
                                         std::chrono::month{static_cast<unsigned>(m)},
                                         std::chrono::day{static_cast<unsigned>(d)}};
  // `ok()` refuses 31/04 and 29/02/2023 but accepts year 0, hence the separate test.
  if (y < 1 || !date.ok())
    return typing_error(quoted(std::string_view(t)) + " no es un día del calendario");
  char buf[32];  // room for any int, so the compiler sees no truncation
  // Zero padding matters: `mes_del_registro` compares the first seven characters as text.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return std::string(buf);
}

Status check_no_negative_values(const DatosDia& datos) {
  const std::pair<const std::optional<long long>*, const char*> covers[] = {
      {&datos.clientes_comida, "los clientes de comida"},
      {&datos.clientes_cena, "los clientes de cena"},
  };
  // Unset figures are skipped and zero passes.
  for (const auto& [value, name] : covers)
    if (*value && **value < 0) return typing_error(std::string(name) + " no pueden ser negativos");
  const std::pair<const std::optional<double>*, const char*> amounts[] = {
      {&datos.ingresos, "los ingresos"},
      {&datos.costes_mp, "el coste de materia prima"},
      {&datos.costes_personal, "el coste de personal"},
  };
  for (const auto& [value, name] : amounts) {
    if (*value && **value < 0) {
      const std::string n = name;
      return typing_error(
          n + (n.starts_with("los") ? " no pueden ser negativos" : " no puede ser negativo"));
    }
  }
  return {};
}

}  // namespace fondalia
