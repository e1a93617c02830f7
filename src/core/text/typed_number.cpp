#include "core/text/typed_number.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "core/text/text.hpp"

namespace fondalia {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// "1.234.567" with `sep` '.': digit groups of three after a first group of one to three.
bool valid_grouping(std::string_view digits, char sep) {
  std::size_t start = 0;
  bool first = true;
  while (true) {
    const std::size_t at = digits.find(sep, start);
    const std::string_view group =
        digits.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (first ? (group.empty() || group.size() > 3) : group.size() != 3) return false;
    for (char c : group)
      if (!is_digit(c)) return false;
    if (at == std::string_view::npos) return true;
    start = at + 1;
    first = false;
  }
}

std::string strip(std::string_view digits, char sep) {
  std::string out;
  for (char c : digits)
    if (c != sep) out += c;
  return out;
}

// A plain decimal: digits with at most one point, at least one digit, an optional exponent.
bool plain_decimal(std::string_view s) {
  std::size_t i = 0, digits = 0;
  bool point = false;
  for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (is_digit(s[i])) {
      ++digits;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  if (i == s.size()) return true;
  ++i;  // the exponent
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (!is_digit(s[i])) return false;
  return true;
}

// The unsigned part as a plain decimal with a point, or nothing when it cannot be read.
std::optional<std::string> normalise(std::string_view body) {
  const std::size_t last_point = body.rfind('.');
  const std::size_t last_comma = body.rfind(',');
  const bool points = last_point != std::string_view::npos;
  const bool commas = last_comma != std::string_view::npos;
  if (points && commas) {
    // Both marks: the last one is the decimal mark, the other groups thousands.
    const char decimal = last_point > last_comma ? '.' : ',';
    const char group = decimal == '.' ? ',' : '.';
    const std::size_t at = decimal == '.' ? last_point : last_comma;
    const std::string_view whole = body.substr(0, at);
    const std::string_view fraction = body.substr(at + 1);
    if (!valid_grouping(whole, group) || fraction.find_first_of(".,") != std::string_view::npos)
      return std::nullopt;
    return strip(whole, group) + "." + std::string(fraction);
  }
  if (!points && !commas) return std::string(body);
  const char mark = points ? '.' : ',';
  if (body.find(mark) != body.rfind(mark)) {
    // The same mark more than once: thousands groups of a whole number ("1.234.567").
    if (!valid_grouping(body, mark)) return std::nullopt;
    return strip(body, mark);
  }
  // One point followed by exactly three digits groups thousands, as every Spanish till
  // receipt and bank statement writes them ("1.200" is one thousand two hundred); a leading
  // "0." stays a fraction ("0.125"). A lone comma is always the decimal mark ("1,5").
  if (mark == '.') {
    const std::size_t at = body.find('.');
    const std::string_view whole = body.substr(0, at);
    if (body.size() - at - 1 == 3 && whole != "0" && valid_grouping(body, '.'))
      return strip(body, '.');
  }
  std::string out(body);
  out[body.find(mark)] = '.';
  return out;
}

std::string reason_for(const std::string& typed) {
  bool letter_o = false, letters = false;
  for (char c : typed) {
    if (c == 'O' || c == 'o') letter_o = true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) letters = true;
  }
  bool digits = false;
  for (char c : typed)
    digits = digits || is_digit(c);
  if (letter_o && digits) return "No es un número: ¿una letra O en lugar de un cero?";
  if (letters) return "No es un número: escribe solo cifras (ej: 1.234,56)";
  return "No es un número válido (ej: 1234,56 o 1.234,56)";
}

}  // namespace

TypedNumber read_typed_number(std::string_view text) {
  const std::string t = trim(text);
  if (t.empty()) return std::optional<double>();
  std::string_view body = t;
  const bool negative = body.front() == '-';
  if (body.front() == '+' || body.front() == '-') body.remove_prefix(1);
  const std::optional<std::string> plain = normalise(body);
  double value = 0;
  if (plain && plain_decimal(*plain)) {
    const char* first = plain->data();
    const char* last = first + plain->size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && end == last && std::isfinite(value))
      return std::optional<double>(negative ? -value : value);
    if (ec == std::errc::result_out_of_range || !std::isfinite(value))
      return Failure{FailureKind::unreadable, "Número demasiado grande"};
  }
  return Failure{FailureKind::unreadable, reason_for(t)};
}

double typed_number_or(std::string_view text, double fallback) {
  const TypedNumber n = read_typed_number(text);
  return n && n->has_value() ? **n : fallback;
}

}  // namespace fondalia
