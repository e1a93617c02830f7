// The history of analysed months in the window: loading it into the record, "📚 Guardar en el
// historial" on the analysis screen, the evolution screen and the forecasts' history line.
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>

#include "core/history/month_archive.hpp"
#include "core/history/month_calendar.hpp"
#include "gui/screens/month_history_row.hpp"
#include "gui/screens/month_selector.hpp"
#include "gui/screens/screen_analysis.hpp"
#include "gui/screens/screen_evolution.hpp"
#include "gui/screens/screen_predictions.hpp"
#include "gui/shell/theme.hpp"
#include "gui/widgets/widgets.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

// Four dishes, so that every month has its menu engineering; `k` varies the month.
DatosRestaurante month(double k, long long pulpo = 100) {
  // Only the customers, the raw material cost and the tortillas sold scale with `k`; rent, wages
  // and social security stay fixed. `pulpo` is separate so that a test can move one dish alone.
  // The casts drop any fraction.
  DatosRestaurante d;
  d.nombre_restaurante = "Casa Pepa";
  d.clientes_mes = static_cast<long long>(900 * k);
  d.asientos = 40;
  d.alquiler = 1500;
  d.salarios_fijos = 2500;
  d.seguridad_social = 800;
  d.coste_mp_total = 2400 * k;
  d.platos = {Plato("Pulpo a la gallega", 18, 6, pulpo),
              Plato("Tortilla", 9, 2, static_cast<long long>(400 * k)),
              Plato("Croquetas", 8, 2.5, 300), Plato("Sopa", 6, 3, 50)};
  return d;
}

// Writes months straight into the folder the window uses, without going through its buttons, and
// reads them back the same way. That lets a test tell what is on disk from what the window holds
// in `historico_mensual`. A window built earlier needs `make_app()` again when a test is about
// what is read at start.
class MonthHistoryTest : public GuiTest {
 protected:
  MonthArchive archive() const { return MonthArchive({month_dir.path().toStdString(), {}}); }
  // A failed ASSERT here ends only this helper, not the test that called it; the test is still
  // marked as failed.
  void store(const std::string& mes, const DatosRestaurante& d) const {
    ASSERT_TRUE(archive().save(mes, d).ok()) << mes;
  }
  // `n` months ending in February 2026, the month before the tests' today.
  void store_months(int n) const {
    // The oldest month goes first: with `n` = 26, `i` = 0 is 25 months before February 2026, that
    // is January 2024, and `i` = 25 is February itself. `k` climbs by 0.02 a month, from 0.80 to
    // 1.30. With `n` = 0 nothing is stored.
    for (int i = 0; i < n; ++i)
      store(mes_menos("2026-02", n - 1 - i), month(0.8 + 0.02 * i));
  }
  // The record's fields become `d`'s; its history stays the window's.
  void analyse(const DatosRestaurante& d) {
    // The next assignment replaces the whole record, and the history in `d` is empty, so the
    // window's own is moved out first and put back before the analysis runs.
    std::vector<MesHistorico> history = std::move(app->month().datos().historico_mensual);
    app->month().datos() = d;
    app->month().datos().historico_mensual = std::move(history);
    run_analysis();
    settle();
  }
  // Needs the analysis screen to be open, so call it after `analyse()`. It returns a reference and
  // cannot use ASSERT, which needs a void function; the exception makes GoogleTest fail the test
  // instead.
  MonthHistoryRow& history_row() const {
    MonthHistoryRow* row = on_screen<AnalysisScreen>().history_row();
    if (!row) throw std::logic_error("no history row");
    return *row;
  }
  // Loads the archive afresh from disk on each call, so it shows what was really written. The
  // fallback text matches no restaurant name used here, so a missing month fails the comparison.
  std::string stored_name(const std::string& mes) const {
    for (const MesArchivado& m : archive().load().meses)
      if (m.mes == mes) return m.datos.nombre_restaurante;
    return "<ausente>";
  }
};

TEST_F(MonthHistoryTest, TheWindowReadsTheHistoryAtStartInMonthOrder) {
  // Stored out of order on purpose, so that the order checked below cannot come from the order of
  // saving.
  store("2026-01", month(1.0));
  store("2025-11", month(0.9));
  store("2025-12", month(1.1));
  // A new window is needed because the one from SetUp started before these files existed.
  make_app();
  const auto& h = app->month().datos().historico_mensual;
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0].mes, "2025-11");
  EXPECT_EQ(h[2].mes, "2026-01");
  // Compared exactly, without a tolerance: the revenue has to survive being written and read
  // unchanged.
  EXPECT_EQ(h[1].ingresos, month(1.1).ingresos_totales());
  EXPECT_EQ(h[1].clientes, month(1.1).clientes_mes);
  // A session load keeps the history; it is not part of the session.
  load_demo();
  settle();
  EXPECT_EQ(app->month().datos().historico_mensual.size(), 3u);
}

TEST_F(MonthHistoryTest, SavesTheMonthChosenAndAsksBeforeReplacingIt) {
  analyse(month(1.0));
  // Today is 15 March 2026: the previous month is offered.
  EXPECT_EQ(history_row().selector()->mes(), "2026-02");
  EXPECT_EQ(history_row().selector()->currentText(), QStringLiteral("febrero 2026"));
  click(QStringLiteral("history_save"));
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].kind, MessageKind::information);
  EXPECT_EQ(dialogs->messages[0].text,
            QStringLiteral("Febrero 2026 se ha guardado en el historial."));
  EXPECT_TRUE(dialogs->questions.empty());
  EXPECT_EQ(app->month().datos().historico_mensual.size(), 1u);
  EXPECT_EQ(app->month().datos().historico_mensual[0].mes, "2026-02");

  // The same month again: cancelled, nothing written; accepted, replaced.
  app->month().datos().nombre_restaurante = "Casa Pepa II";
  // The new name exists only in the record, so the stored name tells whether the file was
  // replaced. No answer is queued for this question, which counts as a cancel: no second message
  // appears and the old name stays on disk.
  click(QStringLiteral("history_save"));
  ASSERT_EQ(dialogs->questions.size(), 1u);
  EXPECT_EQ(dialogs->questions[0].accept_label, QStringLiteral("Reemplazar"));
  EXPECT_TRUE(dialogs->questions[0].text.contains(QStringLiteral("febrero 2026")));
  EXPECT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(stored_name("2026-02"), "Casa Pepa");
  dialogs->confirmations = {true};
  click(QStringLiteral("history_save"));
  ASSERT_EQ(dialogs->messages.size(), 2u);
  EXPECT_EQ(dialogs->messages[1].text,
            QStringLiteral("Febrero 2026 se ha reemplazado en el historial."));
  EXPECT_EQ(stored_name("2026-02"), "Casa Pepa II");

  // Another month needs no question.
  ASSERT_TRUE(history_row().selector()->set_mes("2025-04"));
  click(QStringLiteral("history_save"));
  // Still the two questions asked for February; saving April adds none.
  EXPECT_EQ(dialogs->questions.size(), 2u);
  EXPECT_EQ(app->month().datos().historico_mensual.size(), 2u);
  // April 2025 was saved last yet comes first, because the history is kept in month order and not
  // in order of saving.
  EXPECT_EQ(app->month().datos().historico_mensual[0].mes, "2025-04");
}

TEST_F(MonthHistoryTest, AFolderThatCannotBeUsedIsAnErrorMessage) {
  // The history's folder is taken by a file.
  const QString taken = month_dir.path() + QStringLiteral("/ocupado");
  QFile file(taken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  dialogs = std::make_shared<FakeDialogs>();
  // The window is built by hand here so that `month_dir` can point at the file. The clock keeps
  // the tests' usual day, which is why February 2026 is the month offered.
  AppOptions options;
  options.dialogs = dialogs;
  options.clock = Clock::fixed_day(std::chrono::year{2026} / 3 / 15);
  options.check_updates = false;
  options.register_dir = register_dir.path();
  options.month_dir = taken;
  app.reset();
  app = std::make_unique<KitchoraApp>(options);
  analyse(month(1.0));
  click(QStringLiteral("history_save"));
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].kind, MessageKind::error);
  // Only the start of the message is compared; the reason that follows the colon is left open.
  EXPECT_TRUE(dialogs->messages[0].text.startsWith(
      QStringLiteral("No se pudo guardar febrero 2026 en el historial: ")));
  // A month that could not be written must not appear in the window's history either.
  EXPECT_TRUE(app->month().datos().historico_mensual.empty());
}

TEST_F(MonthHistoryTest, WithFewerThanTwoMonthsTheEvolutionSaysHowToStart) {
  // Both cases share one window and one folder, so their order matters: the empty history has to
  // be checked before January is stored. The second click also shows that opening the section
  // again picks up a month saved meanwhile.
  for (const auto& [stored, first_line] :
       {std::pair{0, "Todavía no hay ningún mes guardado en el historial."},
        std::pair{1, "Tienes 1 mes guardado; falta al menos otro para comparar."}}) {
    if (stored == 1) store("2026-01", month(1.0));
    app->nav_button(QStringLiteral("evolucion"))->click();
    settle();
    EXPECT_EQ(app->current_nav(), QStringLiteral("evolucion"));
    auto* text = named<QLabel>(QStringLiteral("EvolutionStartText"));
    ASSERT_NE(text, nullptr) << stored;
    EXPECT_TRUE(text->text().startsWith(QString::fromUtf8(first_line))) << stored;
    EXPECT_EQ(named<QWidget>(QStringLiteral("EvolutionTable")), nullptr);
  }
  EXPECT_TRUE(dialogs->messages.empty());
}

// Callers use the positions as column numbers, so this relies on the labels being found in the
// order of the columns. A label added inside a row shifts every index after it.
QStringList row_texts(QWidget* row) {
  QStringList out;
  for (QLabel* l : row->findChildren<QLabel*>())
    out << l->text();
  return out;
}

TEST_F(MonthHistoryTest, EvolutionShowsTheLastTwentyFourMonthsNewestFirst) {
  store_months(26);  // January 2024 … February 2026
  // A loss in the last month, which the table marks in the danger red.
  DatosRestaurante loss = month(0.5);
  // At half activity the dishes sell 1,800 + 1,800 + 2,400 + 300 = 6,300 €, less than this rent
  // alone, so the month is a loss whatever the other costs.
  loss.alquiler = 9000;
  // Replaces the February that `store_months` has just written, so it must come after it; the
  // total stays at 26 months.
  store("2026-02", loss);
  app->show_section(QStringLiteral("evolucion"));
  settle();
  const auto rows = screen()->findChildren<QWidget*>(QStringLiteral("EvolutionRow"));
  // Of the 26 months stored, January and February 2024 fall outside the table. They still serve
  // for comparison, which is how March 2024 has a previous month.
  ASSERT_EQ(rows.size(), 24);
  const QStringList newest = row_texts(rows[0]);
  const QStringList oldest = row_texts(rows[23]);
  EXPECT_EQ(newest[0], QStringLiteral("febrero 2026"));
  EXPECT_EQ(oldest[0], QStringLiteral("marzo 2024"));
  // Columns: month, revenue, vs previous, vs a year before, profit, vs previous, vs a year
  // before, margin, break-even. March 2024 has a previous month but no year before.
  EXPECT_NE(oldest[2], QStringLiteral("—"));
  EXPECT_EQ(oldest[3], QStringLiteral("—"));
  EXPECT_EQ(oldest[6], QStringLiteral("—"));
  EXPECT_NE(newest[3], QStringLiteral("—"));
  EXPECT_TRUE(newest[4].startsWith(QLatin1Char('-'))) << newest[4].toStdString();
  for (QLabel* l : rows[0]->findChildren<QLabel*>()) {
    // Cells are picked by their text: 4 is the profit and 5 its change against the previous month.
    // Both must be red, and so must any other label in the row that shows the same text.
    if (l->text() == newest[4] || l->text() == newest[5]) {
      EXPECT_EQ(l->property("fg").toString(), hex("danger")) << l->text().toStdString();
    }
  }
  auto* months = screen()->findChild<MetricCard*>(QStringLiteral("evo_meses"));
  ASSERT_NE(months, nullptr);
  // The card counts every stored month, while the table stops at 24.
  EXPECT_EQ(months->value_label()->text(), QStringLiteral("26"));
  EXPECT_EQ(screen()
                ->findChild<MetricCard*>(QStringLiteral("evo_beneficio"))
                ->value_label()
                ->property("fg")
                .toString(),
            hex("danger"));
  EXPECT_NE(named<QWidget>(QStringLiteral("EvolutionCharts")), nullptr);
  EXPECT_NE(label_with_text(QStringLiteral("📊 Últimos 24 meses")), nullptr);
}

TEST_F(MonthHistoryTest, EvolutionListsHowTheDishesMoved) {
  // The octopus goes from 100 of 850 portions to 500 of 1,320, and its margin from 12.00 to 13.50
  // €. It was already the dish with the highest margin, so popularity is what moves it to another
  // group.
  DatosRestaurante antes = month(1.0), despues = month(1.0, 500);
  despues.platos[0].precio_venta = 19.5;
  despues.platos.back() = Plato("Flan", 4.5, 1, 120);  // Sopa leaves, Flan arrives
  store("2026-01", antes);
  store("2026-02", despues);
  app->show_section(QStringLiteral("evolucion"));
  settle();
  auto* groups = named<QLabel>(QStringLiteral("EvolutionGroupChanges"));
  ASSERT_NE(groups, nullptr);
  EXPECT_TRUE(groups->text().contains(QStringLiteral("Pulpo a la gallega: Puzzle → Estrella")))
      << groups->text().toStdString();
  EXPECT_TRUE(named<QLabel>(QStringLiteral("EvolutionNewDishes"))->text().contains("Flan"));
  EXPECT_TRUE(named<QLabel>(QStringLiteral("EvolutionRemovedDishes"))->text().contains("Sopa"));
  const auto rows = screen()->findChildren<QWidget*>(QStringLiteral("EvolutionDishRow"));
  // Tortilla and Croquetas are identical in both months and get no row; Sopa and Flan exist in
  // only one month and are listed apart. The cost of the octopus did not change, so it is shown
  // once, without an arrow.
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(row_texts(rows[0]),
            (QStringList{"Pulpo a la gallega", "18.00 → 19.50", "6.00", "100 → 500"}));
}

TEST_F(MonthHistoryTest, ADamagedMonthIsReportedOnTheEvolutionScreen) {
  store("2026-01", month(1.0));
  QFile broken(month_dir.path() + QStringLiteral("/2025-12.json"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // The name is a valid month but the content is not valid JSON, so the file is found and then
  // fails to be read.
  broken.write("{ roto");
  broken.close();
  // Cleared just before the new window starts, so that the single line expected below can only
  // come from this start.
  console_lines.clear();
  ::testing::internal::CaptureStderr();
  make_app();
  // The terminal line goes through the sink main() gives; the window itself prints nothing.
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("2025-12.json"), std::string::npos);
  ASSERT_EQ(console_lines.size(), 1u);
  EXPECT_NE(console_lines[0].find("2025-12.json"), std::string::npos) << console_lines[0];
  // The damaged file does not stop the rest: January is still loaded.
  EXPECT_EQ(app->month().datos().historico_mensual.size(), 1u);
  app->show_section(QStringLiteral("evolucion"));
  settle();
  auto* warning = named<QLabel>(QStringLiteral("EvolutionWarning"));
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(warning->text().contains(QStringLiteral("2025-12.json")));
  EXPECT_EQ(warning->property("fg").toString(), hex("warning"));
}

TEST_F(MonthHistoryTest, ForecastsSayWhichHistoryTheyLearntFrom) {
  struct Case {
    int stored;
    const char* line;  // null: no line at all
  };
  // Eleven stored months are still too few and the forecast uses a simulated history; fourteen are
  // enough to be used as real ones. With none stored, the label must not exist at all.
  for (const Case c :
       {Case{0, nullptr}, Case{11, "Basado en una historia simulada a partir de este mes"},
        Case{14, "Basado en 14 meses reales"}}) {
    // Empties the folder before each case, so the months on disk are exactly those of the case.
    for (const QString& f : QDir(month_dir.path()).entryList(QDir::Files))
      QFile::remove(month_dir.path() + QLatin1Char('/') + f);
    store_months(c.stored);
    // The stored months reach the record when a window starts, so it is rebuilt after they change;
    // `analyse()` then keeps that history while it replaces the other fields.
    make_app();
    analyse(month(1.0));
    app->show_section(QStringLiteral("ia"));
    settle();
    auto* line = named<QLabel>(QStringLiteral("ia_history"));
    if (!c.line) {
      EXPECT_EQ(line, nullptr);
      continue;
    }
    ASSERT_NE(line, nullptr) << c.stored;
    EXPECT_EQ(line->text(), QString::fromUtf8(c.line));
  }
}

TEST_F(MonthHistoryTest, EvolutionFitsTheSmallestWindowWithoutSidewaysScrolling) {
  // Enough months to fill the table to its 24 rows, with year-on-year figures in the newer ones,
  // so the columns are measured with real contents.
  store_months(26);
  app->resize(1100, 700);
  app->show();
  app->show_section(QStringLiteral("evolucion"));
  ASSERT_NE(app->current_scroll(), nullptr);
  expect_no_sideways_scroll();
}

}  // namespace
}  // namespace fondalia::gui::testing
