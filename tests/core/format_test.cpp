// Number-to-text conversions: half-even on the exact double, grouping, infinities.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/text/format.hpp"

namespace fondalia {
namespace {

TEST(Format, FixedDecimalsRoundOnTheExactBinaryValue) {
  struct Case {
    double value;
    int decimals;
    bool grouped;
    const char* expected;
  } cases[] = {
      {43.7, 1, false, "43.7"},
      {2.5, 0, false, "2"},  // exact half: to even
      {3.5, 0, false, "4"},
      {0.125, 2, false, "0.12"},  // exact half in binary: to even
      {2.675, 2, false, "2.67"},  // 2.67499999... in binary
      {1.005, 2, false, "1.00"},
      {12345.678, 0, true, "12,346"},
      {-1234567.891, 2, true, "-1,234,567.89"},
      {999.5, 0, true, "1,000"},
      {38.00000000000001, 0, false, "38"},
      {INFINITY, 1, false, "inf"},
      {-INFINITY, 0, true, "-inf"},
      {0.0, 2, true, "0.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fmt_fixed(c.value, c.decimals, c.grouped), c.expected) << c.value;
  }
}

TEST(Format, ShortestRealsLookLikeReals) {
  struct Case {
    double value;
    const char* expected;
  } cases[] = {
      {1500.0, "1500.0"},
      {12.5, "12.5"},
      {0.1, "0.1"},
      {-0.0, "-0.0"},
      {1e16, "1e+16"},
      {1e15, "1000000000000000.0"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {13.999999999999998, "13.999999999999998"},
      {123456789.125, "123456789.125"},
      {2.5e-300, "2.5e-300"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fmt_real_shortest(c.value), c.expected);
}

TEST(Format, Integers) {
  EXPECT_EQ(fmt_int(1234567, true), "1,234,567");
  EXPECT_EQ(fmt_int(-1000, true), "-1,000");
  EXPECT_EQ(fmt_int(999, true), "999");
}

TEST(Format, RoundToUsesTheExactDoubleWithHalvesToEven) {
  EXPECT_EQ(round_to(0.125, 2), 0.12);  // an exact tie goes to the even digit
  EXPECT_EQ(round_to(2.675, 2), 2.67);  // 2.675 is stored just below the half
  EXPECT_EQ(round_to(33.33333, 1), 33.3);
  EXPECT_EQ(round_to(-1.25, 1), -1.2);
  EXPECT_TRUE(std::isinf(round_to(std::numeric_limits<double>::infinity(), 1)));
}

// A change against nothing (or next to nothing) is not a percentage anyone can read: a dish
// that earns 0.20€ and could earn 30€ is told "+29.80€", not "+14900.0%".
TEST(Format, ChangeInPercentOnlyAgainstABaseOfOneOrMore) {
  struct Case {
    double base, nuevo;
    const char* expected;
  } cases[] = {
      {100, 115, "+15.0%"},
      {200, 150, "-25.0%"},
      {1, 2, "+100.0%"},  // a base of exactly 1 still reads as a percentage
      {500, 500, "0.0%"},
      {0.2, 30, "— (+29.80€)"},
      {0, 1583.5, "— (+1,583.50€)"},
      {-40, 120, "— (+160.00€)"},
      {-40, -60, "— (-20.00€)"},
      {0.99, 0.5, "— (-0.49€)"},
      {0, 0, "— (0.00€)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fmt_cambio_pct(c.base, c.nuevo), c.expected) << c.base << " → " << c.nuevo;
}

}  // namespace
}  // namespace fondalia
