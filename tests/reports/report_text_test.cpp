/*
 * Checks the functions that turn raw strings and numbers into what the report prints, without
 * making a PDF. Text passes through a filter that asks a font predicate about characters, while
 * figures, months and paybacks are formatted by plain functions that return strings. The tests
 * share no state and can run in any order. Most use a table of inputs and expected outputs and
 * print the input when a row fails.
 */
#include "reports/report_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/model/config.hpp"

namespace fondalia::report {
namespace {

// A font like the report's: Latin text and a handful of symbols, no pictographs.
bool latin_font(char32_t cp) {
  // Accented letters and "·" lie below U+2000, but the bullet, the dash and the euro sign are
  // above it and have to be named. A symbol that printable() puts in place of an emoji must be
  // listed here too.
  return cp < 0x2000 || cp == U'✓' || cp == U'✗' || cp == U'⚠' || cp == U'‼' || cp == U'↻' ||
         cp == U'↘' || cp == U'•' || cp == U'—' || cp == U'€';
}

TEST(ReportText, PrintableKeepsTextAndReplacesWhatTheFontLacks) {
  struct Case {
    const char* in;
    const char* out;
  };
  // An emoji with a plain counterpart is swapped for it, and others vanish along with one
  // adjoining space, so "Tapa 🍤 del día" keeps a single gap.
  const Case cases[] = {
      {"Bar & Grill <Centro>", "Bar & Grill <Centro>"},
      {" (tradicional) presenta", " (tradicional) presenta"},  // a run's leading space stays
      {"Jamón ibérico · Año", "Jamón ibérico · Año"},
      {"✅ ESTRELLAS (2): A, B.", "✓ ESTRELLAS (2): A, B."},
      {"❌ PERROS (1): D.", "✗ PERROS (1): D."},
      {"⚠️ Materia prima (44.0%) por encima del 38%.",
       "⚠ Materia prima (44.0%) por encima del 38%."},
      {"🚨 CRÍTICO: costes casi igualan ingresos.", "‼ CRÍTICO: costes casi igualan ingresos."},
      {"🔄 VACA 'B': Margen bajo", "↻ VACA 'B': Margen bajo"},
      {"📉 Negociar con proveedores", "↘ Negociar con proveedores"},
      {"📢 PUZZLE 'C': Buen margen", "PUZZLE 'C': Buen margen"},
      {"• 📢 PUZZLE 'C'", "• PUZZLE 'C'"},
      {"📊 Margen bajo.", "Margen bajo."},
      {"Pizza 🍕", "Pizza"},
      {"Tapa 🍤 del día", "Tapa del día"},
      {"👍🏽 Bien", "Bien"},  // with a skin-tone modifier
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(printable(c.in, latin_font), c.out) << c.in;
}

TEST(ReportText, CategoryEmojiOfRecommendations) {
  // Only the star gets a substitute. The other three are removed without touching the spaces
  // around them, hence the double gaps.
  EXPECT_EQ(replace_category_emoji("⭐ Estrella y 🐄 Vaca, 🧩 Puzzle, 🐕 Perro"),
            "* Estrella y  Vaca,  Puzzle,  Perro");
  EXPECT_EQ(replace_category_emoji("✅ ESTRELLAS (1): A."), "✅ ESTRELLAS (1): A.");
}

TEST(ReportText, CategoryLabelsLoseTheirEmoji) {
  const char* expected[] = {"Estrella", "Vaca", "Puzzle", "Perro"};
  // The expected names follow the order of MENU_CATEGORIES, so reordering that table breaks this
  // test.
  for (std::size_t i = 0; i < MENU_CATEGORIES.size(); ++i)
    EXPECT_EQ(label_without_emoji(MENU_CATEGORIES[i].label), expected[i]);
}

TEST(ReportText, FirstCodePointsCountsCharactersNotBytes) {
  const std::string name = "Solomillo ibérico al Pedro Ximénez";  // accents are 2 bytes
  // The "é" takes two bytes, so these 25 characters are 26 bytes; a cut by bytes would already
  // stop at "Ped".
  EXPECT_EQ(first_code_points(name, 25), "Solomillo ibérico al Pedr");
  EXPECT_EQ(first_code_points("Ñoño", 25), "Ñoño");
  EXPECT_EQ(first_code_points("€€€", 2), "€€");
  EXPECT_EQ(first_code_points("abc", 0), "");
}

TEST(ReportText, NumberFormats) {
  EXPECT_EQ(amount(12345.5), "12,345.50€");
  EXPECT_EQ(amount(-1234.5), "-1,234.50€");
  EXPECT_EQ(amount(0), "0.00€");
  EXPECT_EQ(amount_plain(1234567.891), "1,234,567.89");
  EXPECT_EQ(dec2(12345.5), "12345.50");
  EXPECT_EQ(pct(10), "10.0%");
  EXPECT_EQ(pct(33.349999), "33.3%");
}

TEST(ReportText, ChangesCarryTheirSign) {
  EXPECT_EQ(signed_pct(20), "+20.0%");
  // The sign depends on the rounded value: 0.04 prints as 0.0 and so gets no plus.
  EXPECT_EQ(signed_pct(0.04), "0.0%");  // no sign on what prints as nothing
  EXPECT_EQ(signed_pct(-3.5), "-3.5%");
}

// Months and dates as the kitchen stores them (AAAA-MM, AAAA-MM-DD), in the report's words.
TEST(ReportText, MonthsInWordsAndDatesDayFirst) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Whatever isn't a valid AAAA-MM comes back unchanged, including months 00 and 13 and a month of
  // one digit.
  const Case months[] = {{"2026-03", "marzo de 2026"}, {"2025-12", "diciembre de 2025"},
                         {"2026-01", "enero de 2026"}, {"2026-13", "2026-13"},
                         {"2026-00", "2026-00"},       {"marzo", "marzo"},
                         {"2026-3", "2026-3"},         {"", ""}};
  for (const Case& c : months)
    EXPECT_EQ(month_in_words(c.in), c.out) << c.in;
  const Case dates[] = {{"2026-03-04", "04/03/2026"},
                        {"2025-12-31", "31/12/2025"},
                        {"04/03/2026", "04/03/2026"},
                        {"2026-03", "2026-03"},
                        {"", ""}};
  for (const Case& c : dates)
    EXPECT_EQ(date_dmy(c.in), c.out) << c.in;
}

TEST(ReportText, PaybackRoundsBelow999AndOtherwiseIsNotApplicable) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double meses;
    const char* text;
  };
  // The limit applies before rounding: 998.6 is below 999 and prints as "999 meses", while 999
  // itself does not.
  const Case cases[] = {
      {48, "48 meses"},   {36.4, "36 meses"}, {36.5, "36 meses"},  // half to even
      {37.5, "38 meses"}, {0, "0 meses"},     {998.6, "999 meses"},  {999, "N/A"},
      {1500, "N/A"},      {inf, "N/A"},       {std::nan(""), "N/A"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(payback(c.meses), c.text) << c.meses;
}

}  // namespace
}  // namespace fondalia::report
