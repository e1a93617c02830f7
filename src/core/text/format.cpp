#include "core/text/format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fondalia {

namespace {

// Inserts "," every three digits into the integer part of an already formatted number.
std::string group_digits(const std::string& text) {
  std::size_t start = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
  std::size_t end = text.find('.');
  if (end == std::string::npos) end = text.size();
  std::string out = text.substr(0, start);
  const std::size_t digits = end - start;
  for (std::size_t i = 0; i < digits; ++i) {
    if (i > 0 && (digits - i) % 3 == 0) out.push_back(',');
    out.push_back(text[start + i]);
  }
  out.append(text, end, std::string::npos);
  return out;
}

}  // namespace

std::string fmt_fixed(double value, int decimals, bool grouped) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  if (decimals < 0) decimals = 0;
  // to_chars rounds the exact binary value (half to even on exact ties) and, unlike
  // printf, never picks up a decimal comma from the process locale.
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  std::string text(buf, static_cast<std::size_t>(res.ptr - buf));
  return grouped ? group_digits(text) : text;
}

std::string fmt_int(long long value, bool grouped) {
  std::string text = std::to_string(value);
  return grouped ? group_digits(text) : text;
}

std::string fmt_ratio(double value, int decimals, bool grouped) {
  constexpr double kCap = 1e6;
  if (value > kCap) return "más de " + fmt_fixed(kCap, 0, true);
  if (value < -kCap) return "menos de -" + fmt_fixed(kCap, 0, true);
  return fmt_fixed(value, decimals, grouped);
}

std::string fmt_real_shortest(double value) {
  // Shortest round-trip digits, then laid out like a JSON writer that keeps reals visibly
  // real: positional notation for exponents from -4 to 15, scientific beyond.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t e_pos = sci.find('e');
  std::string_view mantissa = sci.substr(0, e_pos);
  const int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());
  bool negative = false;
  if (!mantissa.empty() && mantissa[0] == '-') {
    negative = true;
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (char c : mantissa) {
    if (c != '.') digits.push_back(c);
  }
  std::string out = negative ? "-" : "";
  if (exponent >= -4 && exponent < 16) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else {
      const auto int_len = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= int_len) {
        out += digits;
        out.append(int_len - digits.size(), '0');
        out += ".0";
      } else {
        out += digits.substr(0, int_len);
        out += '.';
        out += digits.substr(int_len);
      }
    }
  } else {
    out += digits.substr(0, 1);
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    char exp_buf[16];
    std::snprintf(exp_buf, sizeof exp_buf, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += exp_buf;
  }
  return out;
}

// Read back with from_chars, which ignores the C locale: the window runs under the
// owner's locale, where strtod would stop at the decimal point.
double round_to(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  const std::string text = fmt_fixed(value, decimals);
  double out = value;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out;
}

std::string fmt_cambio_pct(double base, double nuevo) {
  const double cambio = nuevo - base;
  const auto signed_text = [](double v, const std::string& text) {
    return (v > 0 && text.find_first_not_of("0.,") != std::string::npos ? "+" : "") + text;
  };
  if (!(base >= 1)) return "— (" + signed_text(cambio, fmt_fixed(cambio, 2, true)) + "€)";
  const double pct = cambio / base * 100;
  return signed_text(pct, fmt_fixed(pct, 1)) + "%";
}

}  // namespace fondalia
