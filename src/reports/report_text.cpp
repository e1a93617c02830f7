/*
 * Formats figures, dates and months as text, and strips or swaps symbols that a font may lack. The
 * number formats rest on fmt_fixed and add a unit or sign; the date functions check the layout
 * first and hand back other input unchanged. printable and label_without_emoji share clean, which
 * decodes the text to code points, optionally substitutes symbols, then drops modifiers and
 * pictographs. No function keeps state between calls.
 */
#include "reports/report_text.hpp"

#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "core/text/format.hpp"

namespace fondalia::report {

std::string amount(double v) {
  return fmt_fixed(v, 2, true) + "€";
}
std::string amount_plain(double v) {
  return fmt_fixed(v, 2, true);
}
std::string dec2(double v) {
  return fmt_fixed(v, 2);
}
std::string pct(double v) {
  return fmt_fixed(v, 1) + "%";
}

std::string signed_pct(double v) {
  const std::string text = pct(v);
  // Testing the finished text catches rises that round away: 0.04 gives "0.0%" without a plus,
  // 0.06 gives "+0.1%".
  return v > 0 && text != "0.0%" ? "+" + text : text;
}

std::string payback(double meses) {
  if (!(meses < 999)) return "N/A";  // also NaN and +inf
  return fmt_fixed(meses, 0) + " meses";
}

std::string first_code_points(std::string_view utf8, std::size_t n) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte & 0xC0) != 0x80) {  // a lead byte starts a new code point
      // Cutting just before the next lead byte keeps the last character whole: "año" with n = 2
      // stops at byte 3 and returns "añ".
      if (count == n) return std::string(utf8.substr(0, i));
      ++count;
    }
  }
  return std::string(utf8);
}

std::string escape_markup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // A single pass over the input means the "&" of an inserted entity is not escaped again.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

namespace {

bool digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string month_in_words(std::string_view aaaa_mm) {
  static constexpr std::array<std::string_view, 12> kMonths = {
      "enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
      "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
  if (aaaa_mm.size() != 7 || aaaa_mm[4] != '-' || !digits(aaaa_mm.substr(0, 4)) ||
      !digits(aaaa_mm.substr(5, 2)))
    return std::string(aaaa_mm);
  const int month = (aaaa_mm[5] - '0') * 10 + (aaaa_mm[6] - '0');
  // Two digits can still give 0 or 13 to 99, which would index outside kMonths.
  if (month < 1 || month > 12) return std::string(aaaa_mm);
  return std::string(kMonths[static_cast<std::size_t>(month - 1)]) + " de " +
         std::string(aaaa_mm.substr(0, 4));
}

std::string date_dmy(std::string_view d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-' || !digits(d.substr(0, 4)) ||
      !digits(d.substr(5, 2)) || !digits(d.substr(8, 2)))
    return std::string(d);
  return std::string(d.substr(8, 2)) + "/" + std::string(d.substr(5, 2)) + "/" +
         std::string(d.substr(0, 4));
}

namespace {

// Resuming after the inserted text keeps a replacement from being matched again. `from` must not
// be empty, since find would then match at every position.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
  for (std::size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos)) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
}

bool is_invisible_modifier(char32_t cp) {
  return cp == 0xFE0F || cp == 0xFE0E || cp == 0x200D || (cp >= 0x1F3FB && cp <= 0x1F3FF);
}

bool is_pictograph(char32_t cp) {
  if (cp >= 0x1F000) return true;
  // Symbol_Other also holds signs such as "°" and "©", which clean keeps when has_glyph accepts
  // them.
  const QChar::Category cat = QChar::category(cp);
  return cat == QChar::Symbol_Other || cat == QChar::Symbol_Modifier ||
         cat == QChar::Other_NotAssigned || cat == QChar::Other_PrivateUse;
}

// clean calls this before its glyph test, so a mapped symbol is judged by its replacement.
char32_t substitute(char32_t cp) {
  switch (cp) {
    case U'✅':
    case U'✔':
      return U'✓';
    case U'❌':
    case U'✘':
      return U'✗';
    case U'🚨':
      return U'‼';
    case U'🔄':
      return U'↻';
    case U'📉':
      return U'↘';
    case U'📈':
      return U'↗';
    case U'⭐':
      return U'*';
    default:
      return cp;
  }
}

}  // namespace

// Unlike clean, this leaves the spaces around a deleted emoji: "🐄 Vaca" becomes " Vaca".
std::string replace_category_emoji(std::string_view text) {
  std::string s(text);
  replace_all(s, "⭐", "*");
  replace_all(s, "🐄", "");
  replace_all(s, "🧩", "");
  replace_all(s, "🐕", "");
  return s;
}

namespace {

std::string clean(std::string_view text, const std::function<bool(char32_t)>& has_glyph,
                  bool substitute_symbols) {
  const QList<uint> in =
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUcs4();
  QList<uint> out;
  out.reserve(in.size());
  bool dropped = false;  // a symbol was just deleted: swallow the space that followed it
  bool dropped_at_start = false;
  for (uint raw : in) {
    const char32_t cp =
        substitute_symbols ? substitute(static_cast<char32_t>(raw)) : static_cast<char32_t>(raw);
    // Skipping here leaves `dropped` as it was, so a selector between a deleted emoji and its
    // space does not save that space.
    if (is_invisible_modifier(cp)) continue;
    if (is_pictograph(cp) && !has_glyph(cp)) {
      dropped = true;
      if (out.isEmpty()) dropped_at_start = true;
      continue;
    }
    // Only a leading or doubled space goes: "a 🐄 b" and "a🐄 b" both become "a b".
    if (dropped && cp == U' ' && (out.isEmpty() || out.back() == U' ')) continue;
    dropped = false;
    out.push_back(static_cast<uint>(cp));
  }
  // A deleted symbol at either end leaves no stray space behind it.
  if (dropped_at_start)
    while (!out.isEmpty() && QChar::isSpace(out.front()))
      out.pop_front();
  // `dropped` still set here means nothing was kept after the last deletion, so "Vaca 🐄" ends as
  // "Vaca".
  if (dropped)
    while (!out.isEmpty() && QChar::isSpace(out.back()))
      out.pop_back();
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(out.constData()), out.size())
      .toStdString();
}

}  // namespace

std::string printable(std::string_view text, const std::function<bool(char32_t)>& has_glyph) {
  return clean(text, has_glyph, true);
}

std::string label_without_emoji(std::string_view label) {
  // Without substitution "⭐" is deleted here rather than turned into "*".
  return clean(
      label, [](char32_t) { return false; }, false);
}

}  // namespace fondalia::report
