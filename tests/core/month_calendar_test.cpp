// Month texts of the history: stepping back across years, runs of months and their names.
#include <gtest/gtest.h>

#include "core/history/month_calendar.hpp"

namespace fondalia {
namespace {

// Pins the arithmetic on "YYYY-MM" month texts: stepping by a count, building a text from numbers,
// listing runs and naming a month. Stepping and building answer an unusable month with an empty
// text, while the two naming functions hand the input back unchanged.
TEST(MonthCalendar, StepsBackAcrossYearsAndRefusesWhatIsNoMonth) {
  struct Case {
    const char* mes;
    int n;
    const char* esperado;
  };
  // Counts may pass several years: 27 months before 2026-03 is 2024-03 less three more, so
  // 2023-12. A negative count steps forward.
  for (const Case c :
       {Case{"2026-11", 1, "2026-10"}, Case{"2026-01", 1, "2025-12"},
        Case{"2026-03", 12, "2025-03"}, Case{"2026-03", 27, "2023-12"},
        Case{"2026-12", 0, "2026-12"}, Case{"2025-12", -1, "2026-01"}, Case{"0001-01", 1, ""},
        Case{"9999-12", -1, ""}, Case{"2026-13", 1, ""}, Case{"2026-1", 1, ""}, Case{"", 1, ""}}) {
    EXPECT_EQ(mes_menos(c.mes, c.n), c.esperado) << c.mes << " − " << c.n;
  }
  EXPECT_EQ(texto_mes(2026, 5), "2026-05");
  EXPECT_EQ(texto_mes(2026, 0), "");
  EXPECT_EQ(texto_mes(10000, 1), "");
}

TEST(MonthCalendar, RunsOfMonthsNewestFirst) {
  EXPECT_EQ(meses_hacia_atras("2026-02", 4),
            (std::vector<std::string>{"2026-02", "2026-01", "2025-12", "2025-11"}));
  EXPECT_TRUE(meses_hacia_atras("2026-02", 0).empty());
  // Five months are asked for, but the run stops at 0001-01 and returns two.
  EXPECT_EQ(meses_hacia_atras("0001-02", 5), (std::vector<std::string>{"0001-02", "0001-01"}));
  EXPECT_TRUE(meses_hacia_atras("febrero", 3).empty());
}

TEST(MonthCalendar, NamesTheOwnerReads) {
  EXPECT_EQ(nombre_mes_y_año("2026-11"), "noviembre 2026");
  EXPECT_EQ(nombre_mes_y_año("2027-01"), "enero 2027");
  EXPECT_EQ(etiqueta_mes_corta("2026-11"), "11/26");
  EXPECT_EQ(etiqueta_mes_corta("2030-04"), "04/30");
  EXPECT_EQ(nombre_mes_y_año("2026-00"), "2026-00");
  EXPECT_EQ(etiqueta_mes_corta("x"), "x");
}

}  // namespace
}  // namespace fondalia
