#include "pdf/price_parsing.hpp"

#include <array>
#include <cstdlib>

#include "core/text/format.hpp"
#include "pdf/rule_support.hpp"

namespace fondalia::pdf_rules {

using namespace pdf_detail;

namespace {

// Round to two decimals on the exact binary value, exact halves to even.
double round2(double v) {
  const std::string text = fmt_fixed(v, 2);
  const double r = std::strtod(text.c_str(), nullptr);
  return r == 0.0 ? 0.0 : r;  // no negative zero
}

bool is_ascii_digit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

double parse_price(std::string_view value) {
  const QString text = qs(value).trimmed();
  QString kept;
  kept.reserve(text.size());
  for (QChar c : text) {
    if (c == QChar(0x20AC) || c.isSpace()) continue;
    if (is_ascii_digit(c) || c == QLatin1Char('.') || c == QLatin1Char(',') ||
        c == QLatin1Char('-'))
      kept.append(c);
  }
  if (kept.isEmpty()) return 0.0;

  const qsizetype last_comma = kept.lastIndexOf(QLatin1Char(','));
  const qsizetype last_point = kept.lastIndexOf(QLatin1Char('.'));
  if (last_comma >= 0 && last_point >= 0) {
    if (last_comma > last_point) {
      kept.remove(QLatin1Char('.'));
      kept.replace(QLatin1Char(','), QLatin1Char('.'));
    } else {
      kept.remove(QLatin1Char(','));
    }
  } else if (last_comma >= 0) {
    const QString last_piece = kept.mid(last_comma + 1);
    if (last_piece.size() <= 2)
      kept.replace(QLatin1Char(','), QLatin1Char('.'));
    else
      kept.remove(QLatin1Char(','));
  }

  // An optional leading minus, digits and at most one point, with a digit somewhere.
  static const QRegularExpression number(QStringLiteral(R"(^-?(?:\d+\.?\d*|\.\d+)$)"));
  if (!number.match(kept).hasMatch()) return 0.0;
  const std::string ascii = kept.toStdString();
  return round2(std::strtod(ascii.c_str(), nullptr));
}

double parse_price(const Cell& value) {
  return value ? parse_price(*value) : 0.0;
}

long long parse_int(std::string_view value) {
  long long n = 0;
  int digits = 0;
  bool any = false;
  for (char c : value) {
    if (c < '0' || c > '9') continue;
    any = true;
    if (n == 0 && c == '0') continue;  // leading zeros do not count towards the length
    if (++digits > 18) return 0;       // too long to be a count: unreadable
    n = n * 10 + (c - '0');
  }
  return any ? n : 0;
}

long long parse_int(const Cell& value) {
  return value ? parse_int(*value) : 0;
}

double find_price_in_text(std::string_view text) {
  // One to four digits (or grouped thousands), a point or comma and exactly two decimals,
  // never starting inside a longer number ("1234,56" is 1234.56, not 234.56).
  static const QRegularExpression rx = make_rx(
      QStringLiteral(R"((?<!\d)(?<!\d[.,])(\d{1,3}(?:\.\d{3})+,\d{2}|\d{1,3}(?:,\d{3})+\.\d{2})"
                     R"(|\d{1,4}[.,]\d{2})(?!\d)\s*€?)"));
  const auto m = rx.match(qs(text));
  return m.hasMatch() ? parse_price(ss(m.captured(1))) : 0.0;
}

bool is_percentage(std::string_view text) {
  return text.find('%') != std::string_view::npos;
}

double find_price_in_row(const TableRow& row) {
  // The rightmost positive amount that is not a percentage is the row's price.
  for (std::size_t i = row.size(); i-- > 0;) {
    const Cell& cell = row[i];
    if (!cell || is_percentage(*cell)) continue;
    const double v = parse_price(cell);
    if (v > 0) return v;
  }
  return 0.0;
}

ResumenPrecios extract_numbers(std::string_view text) {
  static const QRegularExpression rx =
      make_rx(QStringLiteral("(") + amount_pattern() + QStringLiteral(R"()\s*€)"));
  ResumenPrecios r;
  auto it = rx.globalMatch(qs(text));
  while (it.hasNext()) {
    r.precios_encontrados.push_back(parse_price(ss(it.next().captured(1))));
  }
  r.total_precios = static_cast<long long>(r.precios_encontrados.size());
  return r;
}

std::string guess_category(std::string_view nombre) {
  struct Rule {
    const char* categoria;
    std::array<const char*, 10> keywords;  // unused slots are null
  };
  static const Rule rules[] = {
      {"entrante",
       {"ensalada", "entrante", "aperitivo", "croqueta", "tapa", "sopa", "crema", "gazpacho",
        "jamón", nullptr}},
      {"postre",
       {"tarta", "postre", "helado", "flan", "brownie", "tiramisú", "natilla", "fruta", "coulant",
        nullptr}},
      {"bebida",
       {"café", "agua", "vino", "cerveza", "copa", "refresco", "zumo", "infusión", "té", "gin"}},
      {"menu", {"menú", "menu del día", "menu completo", "combinado"}},
  };
  const std::string lower = ss(qs(nombre).toLower());
  for (const Rule& rule : rules) {
    for (const char* k : rule.keywords) {
      if (k != nullptr && lower.find(k) != std::string::npos) return rule.categoria;
    }
  }
  return "principal";
}

}  // namespace fondalia::pdf_rules
