// The window's one clock: the forecasts, the complete report, the exported PDF, the proposed
// file names, the assistant's briefing and the register form all read the date it gives.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "gui/screens/report_export.hpp"
#include "gui/screens/screen_register.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

using namespace std::chrono;

class WindowClock : public GuiTest {
 protected:
  // A date far from the machine's: nothing can pass by reading the real clock.
  void SetUp() override {
    clock = Clock::fixed_day(2031y / November / 20d);
    make_app();
    load_demo();
    run_analysis();
    settle();
  }
};

TEST_F(WindowClock, ForecastsReportAndBriefingFollowTheWindowsDate) {
  const auto revenue = app->engine().predict_revenue(3);
  ASSERT_EQ(revenue.size(), 3U);
  EXPECT_EQ(revenue[0].mes, "Nov 2031");
  EXPECT_EQ(revenue[2].mes, "Ene 2032");
  const auto demand = app->engine().predict_demand(1);
  ASSERT_EQ(demand.size(), 1U);
  EXPECT_EQ(demand[0].mes, "Nov 2031");

  EXPECT_TRUE(
      app->month().analisis()->generar_informe_completo().fecha.starts_with("2031-11-20T12:00:00"));
  EXPECT_TRUE(app->month().assistant().get_soporte_diario().starts_with(
      "📅 BRIEFING DIARIO — 20/11/2031\n"));
}

TEST_F(WindowClock, ExportedPdfIsDatedAndNamedByTheWindowsDate) {
  if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext"))) GTEST_SKIP() << "pdftotext missing";
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("informe.pdf"));
  dialogs->answers.push_back(path);
  ReportExport(app->month().datos(), app->month().analisis(), app->dialogs(), app->clock())
      .to_pdf();
  ASSERT_EQ(dialogs->asks.size(), 1U);
  EXPECT_TRUE(dialogs->asks[0].proposed_name.endsWith(QStringLiteral("_20311120.pdf")))
      << dialogs->asks[0].proposed_name.toStdString();
  QProcess text;
  text.start(QStringLiteral("/usr/bin/pdftotext"),
             {QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished());
  EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput())
                  .contains(QStringLiteral("Fecha: 20/11/2031")));
}

TEST_F(WindowClock, RegisterFormProposesTheWindowsDate) {
  app->show_section(QStringLiteral("registro"));
  settle();
  auto* fecha = named<QLineEdit>(QStringLiteral("daily_fecha"));
  ASSERT_NE(fecha, nullptr);
  EXPECT_EQ(fecha->text(), QStringLiteral("2031-11-20"));
}

}  // namespace
}  // namespace fondalia::gui::testing
