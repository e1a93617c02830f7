/*
 * Reads number fields with `std::from_chars`, which ignores the locale and takes a dot for
 * decimals. An empty field is zero; otherwise the trimmed text must be consumed to its end, or the
 * result is empty and `error`, when given, receives the reason.
 */
#include "core/daily_register_form.hpp"

#include <charconv>
#include <cmath>

#include "core/text.hpp"

namespace fondalia {

namespace {

std::string quoted(std::string_view text) {
  return "«" + std::string(text) + "»";
}

// The number part without a leading plus sign (from_chars accepts only a minus).
std::string_view unsigned_plus(std::string_view t) {
  // The plus in "+-5" is kept so that the parser refuses it instead of reading -5.
  if (!t.empty() && t.front() == '+' && (t.size() < 2 || t[1] != '-')) t.remove_prefix(1);
  return t;
}

}  // namespace

std::optional<long long> read_form_integer(std::string_view text, std::string* error) {
  if (text.empty()) return 0;
  const std::string trimmed = trim(text);
  const std::string_view t = unsigned_plus(trimmed);
  long long v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // "12.5" stops at the dot, before the end, and is refused.
  if (!t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size()) return v;
  if (error) {
    *error = r.ec == std::errc::result_out_of_range
                 ? quoted(text) + " es un número demasiado grande"
                 : quoted(text) + " no es un número entero";
  }
  return std::nullopt;
}

std::optional<double> read_form_amount(std::string_view text, std::string* error) {
  if (text.empty()) return 0.0;
  const std::string trimmed = trim(text);
  const std::string_view t = unsigned_plus(trimmed);
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // Separates the two reasons: "inf" is consumed whole but is not finite, while "12x" is not a
  // number.
  const bool whole_text = !t.empty() && r.ptr == t.data() + t.size();
  if (whole_text && r.ec == std::errc() && std::isfinite(v)) return v;
  if (error) {
    *error = whole_text ? quoted(text) + " no es un importe finito"
                        : quoted(text) + " no es un número (use el punto para los decimales)";
  }
  return std::nullopt;
}

}  // namespace fondalia
