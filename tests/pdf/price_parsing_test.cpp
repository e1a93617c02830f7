// Amounts, counts and categories read out of document text.
#include <gtest/gtest.h>

#include "pdf/price_parsing.hpp"

namespace fondalia::pdf_rules {
namespace {

// Pins the rules that turn document text into amounts, counts and dish categories. Each test runs
// a table of inputs against one rule, from single cells through running text to whole table rows.
// Unreadable input gives 0 rather than an error, so callers cannot tell it from a real zero.
// Amounts are compared exactly, which makes the rounding rows binding. The tests share no state.
TEST(ParsePrice, WrittenAmounts) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"12,50 €", 12.5},
      {"1.234,56", 1234.56},
      {"1,234.56", 1234.56},
      {"1,234", 1234},
      {"1.500", 1.5},
      {"0,125", 125},
      {"-3,20", -3.2},
      {"1.2.3", 0},
      {"sin precio", 0},
      {"", 0},
      {"  8,50\u00a0€ ", 8.5},
      {"1 234,56 €", 1234.56},
      {"12,5", 12.5},
      {"0.125", 0.12},
      {"2.675", 2.67},
      {"3-", 0},
      {".", 0},
      {"-", 0},
      {"14", 14},
      {"EUR 9,99", 9.99},
      {"-0,00", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parse_price(c.text), c.expected) << c.text;
  // A cell without a value counts as 0, like empty text.
  EXPECT_EQ(parse_price(Cell{}), 0.0);
  // -0.0 == 0.0 holds, so the table above cannot see the sign; signbit can.
  EXPECT_FALSE(std::signbit(parse_price("-0,00")));
}

TEST(ParseInt, KeepsOnlyDigits) {
  // The digits are joined and the rest is dropped: "12.5" gives 125 and "-3" gives 3. A number too
  // long for long long gives 0.
  struct Case {
    const char* text;
    long long expected;
  } cases[] = {{"12.5", 125}, {"007", 7},       {"", 0},        {"-3", 3},
               {"x2", 2},     {"120 uds", 120}, {"ninguno", 0}, {"99999999999999999999999", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(parse_int(c.text), c.expected) << c.text;
  EXPECT_EQ(parse_int(Cell{}), 0);
}

TEST(FindPriceInText, FirstAmountWithTwoDecimals) {
  // Exactly two decimals are needed, so "3,5" gives 0, and the "2" of "2 personas" is passed over
  // in favour of 35,00.
  struct Case {
    const char* text;
    double expected;
  } cases[] = {
      {"Paella valenciana 14,50 €", 14.5},
      {"Paella valenciana", 0},
      {"Vino 3,5", 0},
      {"Tarta de queso 5,50 €", 5.5},
      // A longer number is read whole, never from its middle.
      {"Mariscada 1234,56", 1234.56},
      {"Mariscada 1.234,56 €", 1234.56},
      {"Menú 2 personas 35,00 €", 35.0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(find_price_in_text(c.text), c.expected) << c.text;
}

TEST(FindPriceInRow, RightmostPositiveAmount) {
  // Cells are tried from the right. An empty cell is skipped, so "2 kg" gives 2.0; zero and
  // negative amounts do not qualify.
  struct Case {
    TableRow row;
    double expected;
  } cases[] = {
      {{"Tomate", "2 kg", "3,40"}, 3.4},
      {{"Tomate", "2 kg", std::nullopt}, 2.0},
      {{"Tomate", "0,00"}, 0.0},
      {{"Aceite de oliva", "5", "4,20", "21,00"}, 21.0},
      // A VAT rate is never the line's amount.
      {{"Vino", "12", "75,00", "21 %"}, 75.0},
      {{"Vino", "-3,00"}, 0.0},
      {{}, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(find_price_in_row(c.row), c.expected);
}

TEST(ExtractNumbers, AmountsFollowedByEuro) {
  // The 15,00 has no euro sign after it and is left out, hence two amounts.
  const ResumenPrecios r = extract_numbers("Entrantes 12,50 € y postres 8.00€; sin signo 15,00");
  ASSERT_EQ(r.total_precios, 2);
  EXPECT_EQ(r.precios_encontrados, (std::vector<double>{12.5, 8.0}));
  // Grouped thousands are read whole.
  const ResumenPrecios big = extract_numbers("Mariscada 1.234,56 € y 2 345,00 €");
  EXPECT_EQ(big.precios_encontrados, (std::vector<double>{1234.56, 2345.0}));
  EXPECT_EQ(extract_numbers("").total_precios, 0);
}

TEST(GuessCategory, FirstKeywordListWins) {
  // The order of the lists decides, not the dish: "Crema catalana" comes out as a starter and
  // "Aguacate relleno" as a drink. Capitals, accented ones included, make no difference.
  struct Case {
    const char* nombre;
    const char* categoria;
  } cases[] = {
      {"Crema catalana", "entrante"},
      {"Copa de helado", "postre"},
      {"Aguacate relleno", "bebida"},
      {"Paté de campaña", "bebida"},
      {"Carrillada al vino", "bebida"},
      {"Menú del día", "menu"},
      {"Entrecot a la brasa", "principal"},
      {"CROQUETAS DE JAMÓN", "entrante"},
      {"TIRAMISÚ", "postre"},
      {"Combinado nº 3", "menu"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(guess_category(c.nombre), c.categoria) << c.nombre;
}

}  // namespace
}  // namespace fondalia::pdf_rules
