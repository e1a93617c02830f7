// The data form's offer to take a month's covers from the daily register.
#include "gui/screens/month_selector.hpp"
#include "gui/screens/register_month_offer.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

// Fills a daily register with dated entries, opens the "datos" section and drives the offer found
// through form(), to see which month's figures it proposes and when they reach app->month().
// Entries go in before show_section(), because the offer is null for an empty register. Accepting
// the offer fills the form fields and stops there; the stored month changes on the later click on
// "save_manual".
class RegisterOfferTest : public GuiTest {
 protected:
  void add_day(const char* fecha, long long comida, long long cena, double ingresos) {
    DatosDia d;
    d.clientes_comida = comida;
    d.clientes_cena = cena;
    d.ingresos = ingresos;
    app->daily_register()->add_entry(fecha, d);
  }
  RegisterMonthOffer* offer() const { return form().register_offer(); }
};

TEST_F(RegisterOfferTest, AnEmptyRegisterOffersNothing) {
  ASSERT_NE(app->daily_register(), nullptr);
  app->show_section(QStringLiteral("datos"));
  settle();
  EXPECT_EQ(offer(), nullptr);
  EXPECT_EQ(named<QWidget>(QStringLiteral("RegisterOffer")), nullptr);
}

TEST_F(RegisterOfferTest, TheChosenMonthsCoversFillTheFormUntilItIsSaved) {
  // The January and March days sit right beside February, so a wrong month limit would show in the
  // totals: 700 + 500 + 600 + 512 = 2312 covers and 30000.5 + 31378.5 = 61379€.
  add_day("2026-01-31", 50, 60, 900);
  add_day("2026-02-01", 700, 500, 30000.5);
  add_day("2026-02-28", 600, 512, 31378.5);
  add_day("2026-03-01", 40, 40, 800);
  // A value that no sum of the entries gives, so it can be told apart from the offer's 2312 until
  // the save.
  app->month().datos().clientes_mes = 999;
  app->show_section(QStringLiteral("datos"));
  settle();
  ASSERT_NE(offer(), nullptr);
  // Today is 15 March 2026: February is offered first.
  EXPECT_EQ(offer()->selector()->mes(), "2026-02");
  EXPECT_FALSE(offer()->button()->isHidden());
  EXPECT_EQ(offer()->button()->text(),
            QStringLiteral("Usar el registro diario de febrero: 2,312 clientes, 61,379€"));
  click(QStringLiteral("use_register"));
  EXPECT_EQ(form().entries().at(QStringLiteral("clientes_mes"))->text(), QStringLiteral("2312"));
  EXPECT_TRUE(named<QLabel>(QStringLiteral("register_note"))->text().contains("61,379€"));
  EXPECT_EQ(app->month().datos().clientes_mes, 999);  // nothing is written before saving

  // A month without days hides the offer and says so.
  ASSERT_TRUE(offer()->selector()->set_mes("2025-12"));
  EXPECT_TRUE(offer()->button()->isHidden());
  EXPECT_EQ(named<QLabel>(QStringLiteral("register_note"))->text(),
            QStringLiteral("El registro diario no tiene días de diciembre."));
  // Going back to a month with days must bring the figures back as well: 40 + 40 = 80 covers and
  // 800€.
  ASSERT_TRUE(offer()->selector()->set_mes("2026-03"));
  EXPECT_EQ(offer()->button()->text(),
            QStringLiteral("Usar el registro diario de marzo: 80 clientes, 800€"));

  type_row(0, QStringLiteral("Pulpo"), QStringLiteral("18"), QStringLiteral("6"),
           QStringLiteral("100"));
  click(QStringLiteral("save_manual"));
  EXPECT_EQ(app->month().datos().clientes_mes, 2312);
}

}  // namespace
}  // namespace fondalia::gui::testing
