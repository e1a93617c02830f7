// Number formats and text clean-up shared by the PDF report and the workbook.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace fondalia::report {

// 12,345.50€ — grouped, two decimals, euro sign right after.
std::string amount(double v);
// 12,345.50 — as `amount` without the euro sign.
std::string amount_plain(double v);
// 12345.50 — two decimals, no grouping.
std::string dec2(double v);
// 32.5% — one decimal, percent sign right after.
std::string pct(double v);
// +10.0% — one decimal with its sign, for a change.
std::string signed_pct(double v);
// "{n} meses" with the months rounded to a whole number below 999; "N/A" otherwise
// (infinite or not a number included).
std::string payback(double meses);

// "2026-03" → "marzo de 2026"; a text that is not a month comes back as it is.
std::string month_in_words(std::string_view aaaa_mm);
// "2026-03-03" → "03/03/2026"; a text that is not such a date comes back as it is.
std::string date_dmy(std::string_view aaaa_mm_dd);

// The first `n` code points of UTF-8 text.
std::string first_code_points(std::string_view utf8, std::size_t n);

// Escapes "&", "<" and ">" (and quotes) for rich-text markup.
std::string escape_markup(std::string_view text);

// The category emoji of recommendation texts: "⭐" becomes "*", the cow, puzzle-piece and
// dog emoji are deleted.
std::string replace_category_emoji(std::string_view text);

// Makes a text printable with the report's font: known pictographs become a symbol of that
// font (✅ → ✓, ❌ → ✗, ⚠️ → ⚠, 🚨 → ‼, 🔄 → ↻, 📉 → ↘), emoji
// presentation selectors and joiners go, and any other symbol the font lacks (`has_glyph` false) is
// deleted, so no blank box is ever printed. White space left at the start is trimmed.
std::string printable(std::string_view text, const std::function<bool(char32_t)>& has_glyph);

// A category label without its emoji ("⭐ Estrella" → "Estrella").
std::string label_without_emoji(std::string_view label);

}  // namespace fondalia::report
