// Shared plumbing of the document rules: UTF-8 <-> QString, compiled patterns with
// Unicode white space, and the amount sub-patterns every label search uses.
#pragma once

#include <QRegularExpression>
#include <QString>

#include <string>
#include <string_view>

namespace fondalia::pdf_detail {

inline QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string ss(const QString& s) {
  return s.toStdString();
}

// Patterns are compiled once by their callers (function-local statics); `\s`, `\d`, `\b`
// and `\p{L}` follow Unicode rules.
inline QRegularExpression make_rx(const QString& pattern, bool ignore_case = false) {
  QRegularExpression::PatternOptions o = QRegularExpression::UseUnicodePropertiesOption;
  if (ignore_case) o |= QRegularExpression::CaseInsensitiveOption;
  return QRegularExpression(pattern, o);
}

// An amount with two decimals that never starts or ends inside another number. Thousands
// may be grouped with points (1.234,56), commas (1,234.56) or a single space of any kind
// (1 234,56); ungrouped, up to seven digits before the decimals.
inline const QString& amount_pattern() {
  static const QString p = QStringLiteral(
      R"((?<!\d)(?<!\d[.,])(?:\d{1,3}(?:\.\d{3})+,\d{2}|\d{1,3}(?:,\d{3})+\.\d{2})"
      R"(|\d{1,3}(?:[ \x{a0}\x{202f}\x{2009}]\d{3})+[.,]\d{2}|\d{1,7}[.,]\d{2})(?!\d))");
  return p;
}

// A menu price: grouped thousands only with points, commas or a no-break space (a plain
// space between two numbers on a menu line is more often a column gap), otherwise one to
// three digits before the decimals.
inline const QString& menu_amount_pattern() {
  static const QString p = QStringLiteral(
      R"((?<!\d)(?<!\d[.,])(?:\d{1,3}(?:\.\d{3})+,\d{2}|\d{1,3}(?:,\d{3})+\.\d{2})"
      R"(|\d{1,3}(?:[\x{a0}\x{202f}\x{2009}]\d{3})+[.,]\d{2}|\d{1,3}[.,]\d{2})(?!\d))");
  return p;
}

// Collapses runs of white space (line breaks included) into one space and trims.
inline QString simplified(const QString& s) {
  return s.simplified();
}

}  // namespace fondalia::pdf_detail
