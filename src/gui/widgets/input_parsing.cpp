/*
 * Reads typed text in three steps: trim it, match the whole of it against a pattern, then convert
 * it with std::from_chars, which ignores the locale. Failure is an empty optional, never an
 * exception from the conversion.
 */
#include "gui/widgets/input_parsing.hpp"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <string>

#include "core/text/text.hpp"

namespace fondalia::gui {

std::optional<double> parse_decimal(const QString& text) {
  static const QRegularExpression number(
      QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
  const std::string trimmed = fondalia::trim(text.toStdString());
  if (trimmed.empty()) return 0.0;
  // The pattern keeps out "inf" and "nan", which from_chars would accept.
  if (!number.match(QString::fromStdString(trimmed)).hasMatch()) return std::nullopt;
  std::string digits = trimmed;
  // from_chars takes a leading minus but no plus.
  if (digits.front() == '+') digits.erase(0, 1);
  double value = 0.0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<double> parse_decimal_comma(const QString& text) {
  // "1,234.5" becomes "1.234.5" and is refused.
  QString replaced = text;
  replaced.replace(QLatin1Char(','), QLatin1Char('.'));
  return parse_decimal(replaced);
}

std::optional<long long> parse_whole_number(const QString& text) {
  static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
  std::string t = fondalia::trim(text.toStdString());
  if (!whole.match(QString::fromStdString(t)).hasMatch()) return std::nullopt;
  if (t.front() == '+') t.erase(0, 1);
  long long v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return v;
}

std::optional<long long> truncate_to_integer(double value) {
  const double t = std::trunc(value);
  // The limits lie just inside the long long range, so the cast is defined; NaN fails both
  // comparisons and gives nothing.
  if (!(t > -9.2e18 && t < 9.2e18)) return std::nullopt;
  return static_cast<long long>(t);
}

}  // namespace fondalia::gui
