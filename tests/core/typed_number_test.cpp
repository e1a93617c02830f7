// What the owner types into a number field: read whole, or refused with a reason.
#include <gtest/gtest.h>

#include <cmath>

#include "core/text/typed_number.hpp"

namespace fondalia {
namespace {

TEST(TypedNumber, ReadsEitherDecimalMarkAndGroupedThousandsWhole) {
  struct Case {
    const char* typed;
    double value;
  } cases[] = {
      {"12,50", 12.5},
      {"12.50", 12.5},
      {"  1200 ", 1200},
      {"1.234,56", 1234.56},
      {"1,234.56", 1234.56},
      {"1.234.567", 1234567},
      {"1,234,567", 1234567},
      {"12.345.678,9", 12345678.9},
      {"-3,5", -3.5},
      {"+7", 7},
      {",5", 0.5},
      {"5.", 5},
      {"2e3", 2000},
      {"0", 0},
  };
  for (const Case& c : cases) {
    const TypedNumber n = read_typed_number(c.typed);
    ASSERT_TRUE(n && n->has_value()) << c.typed << ": " << n.detail();
    EXPECT_DOUBLE_EQ(**n, c.value) << c.typed;
  }
}

// How owners write amounts and counts in Spain: a point before exactly three digits groups
// thousands, a comma is the decimal mark, and a point before one, two or more than three
// digits (or after a lone 0) is still read as the decimal point it was meant to be.
TEST(TypedNumber, APointBeforeThreeDigitsGroupsThousands) {
  struct Case {
    const char* typed;
    double value;
  } cases[] = {
      {"1.200", 1200},
      {"1.420", 1420},
      {"12.500", 12500},
      {"123.456", 123456},
      {"1.234.567", 1234567},
      {"1.234,56", 1234.56},
      {"1.200,5", 1200.5},
      {"-1.200", -1200},
      {" 2.000 ", 2000},
      {"12.5", 12.5},
      {"7.80", 7.8},
      {"0.5", 0.5},
      {"0.125", 0.125},  // a leading 0 is never a thousands group
      {".500", 0.5},
      {"1234.567", 1234.567},  // four digits before the point: not a
                               // grouping
      {"3.14159", 3.14159},
      {"1,5", 1.5},
      {"1,500", 1.5},  // the comma is the decimal
                       // mark, whatever follows
      {"12,50", 12.5},
      {"1,234.56", 1234.56},
  };
  for (const Case& c : cases) {
    const TypedNumber n = read_typed_number(c.typed);
    ASSERT_TRUE(n && n->has_value()) << c.typed << ": " << n.detail();
    EXPECT_DOUBLE_EQ(**n, c.value) << c.typed;
  }
}

TEST(TypedNumber, TyposAreRefusedWithAReasonNeverZero) {
  struct Case {
    const char* typed;
    const char* reason;
  } cases[] = {
      {"18OO", "No es un número: ¿una letra O en lugar de un cero?"},
      {"cuarenta", "No es un número: escribe solo cifras (ej: 1.234,56)"},
      {"12 €", "No es un número válido (ej: 1234,56 o 1.234,56)"},
      {"1.23,4", "No es un número válido (ej: 1234,56 o 1.234,56)"},     // bad grouping
      {"1.2.3", "No es un número válido (ej: 1234,56 o 1.234,56)"},      // bad grouping
      {"1,234.5,6", "No es un número válido (ej: 1234,56 o 1.234,56)"},  // two decimal marks
      {"-", "No es un número válido (ej: 1234,56 o 1.234,56)"},
      {".", "No es un número válido (ej: 1234,56 o 1.234,56)"},
      {"1 200", "No es un número válido (ej: 1234,56 o 1.234,56)"},
      {"1e999", "Número demasiado grande"},
  };
  for (const Case& c : cases) {
    const TypedNumber n = read_typed_number(c.typed);
    ASSERT_FALSE(n) << c.typed << " read as " << (n->has_value() ? **n : NAN);
    EXPECT_EQ(n.kind(), FailureKind::unreadable);
    EXPECT_EQ(n.detail(), c.reason) << c.typed;
    EXPECT_EQ(n.detail().find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(typed_number_or(c.typed, 26), 26) << c.typed;
  }
}

TEST(TypedNumber, EmptyMeansTheFieldsDefault) {
  for (const char* blank : {"", "   ", "\t"}) {
    const TypedNumber n = read_typed_number(blank);
    ASSERT_TRUE(n);
    EXPECT_FALSE(n->has_value());
    EXPECT_EQ(typed_number_or(blank, 26), 26);
  }
  EXPECT_EQ(typed_number_or("3", 26), 3);
}

}  // namespace
}  // namespace fondalia
