// Daily register screen: the form's reading and validation order, the status texts, the
// cards shown for each amount of history and the rebuild after a save.
#include <sys/stat.h>

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <chrono>
#include <functional>

#include "core/io/file_lock.hpp"
#include "gui/screens/screen_register.hpp"
#include "gui/shell/theme.hpp"
#include "gui/widgets/widgets.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

// Drives the daily register screen as its user would: days are stored directly or typed into the
// form, a button is clicked, and the result is read back from the widgets and from
// app->daily_register(). The helpers find fields by key and cards, cells and rows by object name,
// so those names are part of what the tests depend on. Days meant to be on screen from the start
// are stored before show(), which also gives the table-driven tests a fresh form for each case.
// The app, its register folder and the scripted dialogs come from the fixture, so loops that need
// an empty history delete the files and call make_app() again.
class RegisterTest : public GuiTest {
 protected:
  // Days dated before the fixture's today (2026-03-15), `ago` days back.
  void store(int ago, double ingresos, long long comida = 20, long long cena = 30,
             double coste_mp = 300) {
    // The defaults make the sums easy to follow: 20 + 30 = 50 covers and 300 + 200 = 500€ of
    // costs, so a day's profit is its revenue less 500. The weekday is "lunes" whatever the date,
    // so no test can read a real weekday from these days.
    DatosDia d;
    d.clientes_comida = comida;
    d.clientes_cena = cena;
    d.ingresos = ingresos;
    d.costes_mp = coste_mp;
    d.costes_personal = 200.0;
    d.dia_semana = "lunes";
    d.clima = "nublado";
    // Counts back from the fixture's today: `ago` 0 gives 2026-03-15 and 14 gives 2026-03-01.
    const std::string fecha =
        QDate(2026, 3, 15).addDays(-ago).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    ASSERT_TRUE(app->daily_register()->add_entry(fecha, d).ok());
  }
  // Opens the section and lets pending events run before the widgets are looked up.
  void show() {
    app->show_section(QStringLiteral("registro"));
    settle();
  }
  // Types through the widget's own setter, so the screen's change handling runs as it does for a
  // user. An entry that is not a combo box must be a QLineEdit, because the cast is unchecked. A
  // missing key fails the test and leaves this helper, but the calling test carries on.
  void set(const QString& key, const QString& text) {
    const auto& entries = on_screen<RegisterScreen>().entries();
    auto it = entries.find(key);
    ASSERT_NE(it, entries.end()) << key.toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(it->second))
      combo->setEditText(text);
    else
      static_cast<QLineEdit*>(it->second)->setText(text);
  }
  // Reads the shown text from either kind of widget. Unlike set(), an unknown key throws from at()
  // instead of reporting a failed assertion.
  QString field(const QString& key) const {
    QWidget* w = on_screen<RegisterScreen>().entries().at(key);
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    return static_cast<QLineEdit*>(w)->text();
  }
  QString status() const { return on_screen<RegisterScreen>().status()->text(); }
  // The colour is read from the "fg" property that the label carries, as hex text to compare with
  // hex() of a palette name, so no rendering is needed.
  QString status_color() const {
    return on_screen<RegisterScreen>().status()->property("fg").toString();
  }
  bool has_card(const char* name) const {
    return named<QWidget>(QString::fromUtf8(name)) != nullptr;
  }
  // The value shown above a caption in the summary or trend grid.
  QLabel* stat(const QString& caption) const {
    // Matches on the caption, not on the position, so cells can be reordered freely. Null means
    // that no cell has the caption, as when its card is absent; callers that dereference the
    // result at once need the card to be shown.
    for (QFrame* cell : screen()->findChildren<QFrame*>(QStringLiteral("StatCell"))) {
      if (cell->findChild<QLabel*>(QStringLiteral("stat_caption"))->text() == caption)
        return cell->findChild<QLabel*>(QStringLiteral("stat_value"));
    }
    return nullptr;
  }
  QStringList history_dates() const {
    // Takes the first label of a row as its date, so a label placed before it in the row would
    // break the tests that compare this list.
    QStringList out;
    for (QWidget* row : screen()->findChildren<QWidget*>(QStringLiteral("HistoryRow")))
      out << row->findChildren<QLabel*>().first()->text();
    return out;
  }
  static void wait_ms(int ms) {
    // Runs a real event loop for the given time, so timers started by the screen can fire
    // meanwhile; a plain sleep would hold them back.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    settle();
  }
};

TEST_F(RegisterTest, EmptyRegisterShowsFormAndInvitationOnly) {
  show();
  EXPECT_EQ(app->current_nav(), QStringLiteral("registro"));
  EXPECT_NE(label_with_text(QStringLiteral("📅 Registro Diario — Aprende de tu negocio")), nullptr);
  EXPECT_EQ(field(QStringLiteral("fecha")), QStringLiteral("2026-03-15"));
  EXPECT_EQ(field(QStringLiteral("dia_semana")), QStringLiteral("domingo"));
  EXPECT_EQ(field(QStringLiteral("clima")), QStringLiteral("soleado"));
  for (const char* key :
       {"clientes_comida", "clientes_cena", "ingresos", "costes_mp", "costes_personal", "notas"})
    EXPECT_TRUE(field(QString::fromUtf8(key)).isEmpty()) << key;
  // Three fields start filled (date, weekday, weather) and the six in the loop above start blank,
  // which makes nine. A field added to the form has to be counted here.
  EXPECT_EQ(on_screen<RegisterScreen>().entries().size(), 9u);
  EXPECT_TRUE(status().isEmpty());
  EXPECT_TRUE(has_card("RegisterForm"));
  EXPECT_TRUE(has_card("RegisterAdvice"));
  EXPECT_FALSE(has_card("RegisterSummary"));
  EXPECT_FALSE(has_card("RegisterTrends"));
  EXPECT_FALSE(has_card("RegisterHistory"));
  // With no history the advice card holds a single label, the invitation, and no advice drawn from
  // figures.
  const auto advice = screen()->findChildren<QLabel*>(QStringLiteral("register_advice"));
  ASSERT_EQ(advice.size(), 1);
  EXPECT_EQ(advice[0]->text(), QString::fromUtf8(REGISTRO_INVITACION));
  EXPECT_EQ(named<QWidget>(QStringLiteral("register_notice")), nullptr);
}

// Several cases hold two faults at once, and the one reported shows which check runs first.
TEST_F(RegisterTest, FormIsReadInOrderNumbersFirst) {
  struct Case {
    std::map<QString, QString> typed;
    const char* status_prefix;
    PaletteColor color;
  };
  const QString invalid = QStringLiteral("⚠️ Valor inválido: ");
  // An empty date together with "abc" or "-2" is reported as an invalid number, so numbers are
  // read, and their sign checked, before the date is looked at. A date of spaces counts as empty.
  // Costs alone do not make a day, and neither do covers and revenue typed as zero: "0" and "0.0"
  // get the same warning as blank fields.
  const Case cases[] = {
      {{{"fecha", ""}, {"clientes_comida", "abc"}}, "⚠️ Valor inválido: ", "danger"},
      {{{"clientes_cena", "12.5"}, {"ingresos", "100"}}, "⚠️ Valor inválido: ", "danger"},
      {{{"clientes_comida", "10"}, {"ingresos", "12,5,0"}}, "⚠️ Valor inválido: ", "danger"},
      {{{"clientes_comida", "10"}, {"costes_mp", "cuarenta"}},
       "⚠️ Valor inválido: ",
       "danger"},
      {{{"clientes_comida", "-2"}, {"fecha", ""}}, "⚠️ Valor inválido: ", "danger"},
      {{{"clientes_comida", "10"}, {"fecha", "ayer"}}, "⚠️ Fecha no válida: ", "danger"},
      {{{"clientes_comida", "10"}, {"costes_personal", "inf"}},
       "⚠️ Valor inválido: ",
       "danger"},
      {{{"ingresos", "nan"}}, "⚠️ Valor inválido: ", "danger"},
      {{{"fecha", ""}, {"clientes_comida", "10"}}, "⚠️ Introduce la fecha", "warning"},
      {{{"fecha", "   "}, {"ingresos", "500"}}, "⚠️ Introduce la fecha", "warning"},
      {{{"costes_personal", "300"}, {"costes_mp", "120"}},
       "⚠️ Introduce al menos clientes o ingresos",
       "warning"},
      {{{"clientes_comida", "0"}, {"ingresos", "0.0"}},
       "⚠️ Introduce al menos clientes o ingresos",
       "warning"},
  };
  for (const Case& c : cases) {
    // The fresh form matters: with "nan" left in the revenue field by one case, the next one would
    // report that number and not its missing date.
    show();
    for (const auto& [key, text] : c.typed)
      set(key, text);
    click(QStringLiteral("daily_save"));
    EXPECT_TRUE(status().startsWith(QString::fromUtf8(c.status_prefix))) << status().toStdString();
    EXPECT_EQ(status_color(), hex(c.color)) << status().toStdString();
    // No case is saved, so the register must stay empty over the whole loop; a day stored by
    // mistake would fail the later cases too.
    EXPECT_TRUE(app->daily_register()->registros().empty()) << status().toStdString();
  }
}

TEST_F(RegisterTest, SavedDayIsReportedAndStoredAsTyped) {
  struct Case {
    std::map<QString, QString> typed;
    const char* status;
    double ingresos;
    long long comida, cena;
  };
  // The status rounds to whole euros while the register keeps the exact figure: 850.5 shows as
  // 850, since a tie goes to the even number, and 1234.56 shows as 1235. Surrounding spaces, a
  // leading plus and an exponent are accepted, and a blank cost does not stop the save.
  // "01/02/2026" is read day first, as 2026-02-01.
  const Case cases[] = {
      {{{"clientes_comida", "20"}, {"clientes_cena", " +15 "}, {"ingresos", "850.5"}},
       "✅ Guardado: 2026-03-15 (35 clientes, 850€)",
       850.5,
       20,
       15},
      {{{"ingresos", " 1.2e3 "}, {"fecha", "  2026-03-01 "}},
       "✅ Guardado: 2026-03-01 (0 clientes, 1200€)",
       1200,
       0,
       0},
      {{{"clientes_cena", "3"},
        {"ingresos", "1.234,56"},
        {"costes_mp", "   "},
        {"fecha", "01/02/2026"}},
       "✅ Guardado: 2026-02-01 (3 clientes, 1235€)",
       1234.56,
       0,
       3},
  };
  for (const Case& c : cases) {
    show();
    for (const auto& [key, text] : c.typed)
      set(key, text);
    // After the date, which moves the weekday: the owner's own choice stands.
    set(QStringLiteral("dia_semana"), QStringLiteral("festivo"));
    set(QStringLiteral("notas"), QStringLiteral("Boda en el salón"));
    click(QStringLiteral("daily_save"));
    EXPECT_EQ(status(), QString::fromUtf8(c.status));
    EXPECT_EQ(status_color(), hex("success"));
    // Split at spaces, the status has the tick as section 0, "Guardado:" as 1 and the date as 2.
    // Looking the day up by that date proves that the message names the key really used for
    // storing.
    const std::string fecha = status().section(QLatin1Char(' '), 2, 2).toStdString();
    const auto e = app->daily_register()->get_entry(fecha);
    ASSERT_TRUE(e.has_value()) << fecha;
    EXPECT_EQ(e->ingresos->valor(), c.ingresos);
    EXPECT_EQ(e->clientes_comida->valor(), c.comida);
    EXPECT_EQ(e->clientes_cena->valor(), c.cena);
    EXPECT_EQ(e->dia_semana, "festivo");
    // The weather was not touched, so the preselected value has to be stored with the day.
    EXPECT_EQ(e->clima, "soleado");
    EXPECT_EQ(e->notas, "Boda en el salón");
  }
}

TEST_F(RegisterTest, SavingTheSameDateTwiceKeepsOneRowWithTheLaterFigures) {
  // The date is typed in both rounds because show() brings the form back to today, 2026-03-15. The
  // second save must replace the first figures, not add to them.
  for (const char* ingresos : {"700", "910"}) {
    show();
    set(QStringLiteral("fecha"), QStringLiteral("2026-03-10"));
    set(QStringLiteral("ingresos"), QString::fromUtf8(ingresos));
    click(QStringLiteral("daily_save"));
  }
  show();
  // History rows show the date as day/month/year, although it was typed and stored year first.
  EXPECT_EQ(history_dates(), QStringList{QStringLiteral("10/03/2026")});
  EXPECT_NE(label_with_text(QStringLiteral("910€")), nullptr);
  EXPECT_EQ(label_with_text(QStringLiteral("700€")), nullptr);
}

TEST_F(RegisterTest, CardsFollowTheAmountOfHistory) {
  struct Case {
    int days;
    bool trends;
  };
  // 6 and 7 sit on either side of the limit for the trends card, and 1 checks the singular wording
  // of both titles.
  for (const Case c : {Case{1, false}, Case{6, false}, Case{7, true}}) {
    // The register is loaded from this folder when the app is made, so the files must go before
    // make_app(); otherwise the days of the previous case would be counted again.
    for (const QString& f : QDir(register_dir.path()).entryList(QDir::Files))
      QFile::remove(register_dir.path() + QLatin1Char('/') + f);
    make_app();
    for (int i = 0; i < c.days; ++i)
      store(i, 1000 + 10 * i);
    show();
    EXPECT_TRUE(has_card("RegisterSummary")) << c.days;
    EXPECT_NE(
        label_with_text(
            c.days == 1
                ? QStringLiteral("📊 Resumen últimos 30 días (1 día registrado)")
                : QStringLiteral("📊 Resumen últimos 30 días (%1 días registrados)").arg(c.days)),
        nullptr);
    EXPECT_NE(label_with_text(c.days == 1 ? QStringLiteral("📋 Último registro")
                                          : QStringLiteral("📋 Últimos %1 registros").arg(c.days)),
              nullptr);
    EXPECT_EQ(has_card("RegisterTrends"), c.trends) << c.days;
    // The outlook label comes and goes with the trends card, so it is tested against the same
    // flag.
    EXPECT_EQ(named<QLabel>(QStringLiteral("register_outlook")) != nullptr, c.trends);
    EXPECT_TRUE(has_card("RegisterHistory"));
    EXPECT_EQ(history_dates().size(), c.days);
  }
}

TEST_F(RegisterTest, SummaryAndHistoryFigures) {
  // 15 days: 1,000€ down to 1,140€ going back, so the newest day is the worst.
  for (int i = 0; i < 15; ++i)
    store(i, 1000 + 10 * i);
  show();
  // 15 days of 50 covers give 750. Revenue is 15 × 1000 + 10 × (0 + 1 + … + 14) = 16050€, which is
  // 1070€ a day and 16050 / 750 = 21.40€ a cover. Raw materials are 15 × 300 = 4500€, or 28.04% of
  // revenue, shown as 28.0%.
  EXPECT_EQ(stat(QStringLiteral("Clientes totales"))->text(), QStringLiteral("750"));
  EXPECT_EQ(stat(QStringLiteral("Media clientes/día"))->text(), QStringLiteral("50"));
  EXPECT_EQ(stat(QStringLiteral("Ingresos totales"))->text(), QStringLiteral("16,050€"));
  EXPECT_EQ(stat(QStringLiteral("Media ingresos/día"))->text(), QStringLiteral("1,070€"));
  EXPECT_EQ(stat(QStringLiteral("Ticket medio"))->text(), QStringLiteral("21.40€"));
  EXPECT_EQ(stat(QStringLiteral("% Materia prima"))->text(), QStringLiteral("28.0%"));
  EXPECT_EQ(stat(QStringLiteral("Clientes totales"))->property("fg").toString(), hex("gold"));
  // The best day was stored with `ago` 14, which is 1 March, at 1000 + 140 = 1140€. It counts here
  // although the history list below no longer reaches it.
  EXPECT_NE(label_with_text(QStringLiteral(
                "📈 Mejor día: 01/03/2026 (1,140€)   |  📉 Peor día: 15/03/2026 (1,000€)")),
            nullptr);
  // Revenue falls by 10€ a day towards today.
  EXPECT_EQ(stat(QStringLiteral("Cambio diario"))->text(), QStringLiteral("-10€/día"));
  EXPECT_EQ(stat(QStringLiteral("Cambio diario"))->property("fg").toString(), hex("danger"));

  // The list stops at 14 rows, newest first: of the 15 days, 1 March drops out and 2 March becomes
  // the last row. The title gives the number of rows, not of stored days.
  EXPECT_NE(label_with_text(QStringLiteral("📋 Últimos 14 registros")), nullptr);
  const QStringList dates = history_dates();
  ASSERT_EQ(dates.size(), 14);
  EXPECT_EQ(dates.front(), QStringLiteral("15/03/2026"));
  EXPECT_EQ(dates.back(), QStringLiteral("02/03/2026"));
  // Profit 1,000 - 300 - 200 = 500€ on the newest row, in green.
  QLabel* profit = label_with_text(QStringLiteral("500€"));
  ASSERT_NE(profit, nullptr);
  EXPECT_EQ(profit->property("fg").toString(), hex("success"));
}

TEST_F(RegisterTest, DailyChangeKeepsItsSignAndIsRedUnlessItRises) {
  struct Case {
    double step;  // revenue change from one day to the next
    const char* shown;
    PaletteColor color;
  };
  // A change of -0.4 rounds to zero but keeps its minus sign, so a slight fall can still be told
  // from no change, which is shown as "+0". Both are red: green needs a real rise.
  for (const Case c : {Case{-0.4, "-0€/día", "danger"}, Case{0, "+0€/día", "danger"},
                       Case{12, "+12€/día", "success"}}) {
    for (const QString& f : QDir(register_dir.path()).entryList(QDir::Files))
      QFile::remove(register_dir.path() + QLatin1Char('/') + f);
    make_app();
    // Here i runs from the oldest day to the newest, so a positive step means rising revenue.
    // Eight days, from 8 to 15 March, are enough for the trends card, which needs seven.
    for (int i = 0; i < 8; ++i)
      store(7 - i, 1000 + c.step * i);
    show();
    QLabel* change = stat(QStringLiteral("Cambio diario"));
    // Stops the test when the trends card is absent, because the next lines dereference the cell.
    ASSERT_NE(change, nullptr) << c.shown;
    EXPECT_EQ(change->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(change->property("fg").toString(), hex(c.color)) << c.shown;
  }
}

// The owner saves a day and goes straight on with the next: the form is ready at once, and
// nothing arriving later may wipe what is being typed.
TEST_F(RegisterTest, SavingResetsTheFormAtOnceAndNothingLaterWipesTheNextDay) {
  show();
  set(QStringLiteral("clientes_comida"), QStringLiteral("40"));
  set(QStringLiteral("ingresos"), QStringLiteral("1.420"));
  set(QStringLiteral("clima"), QStringLiteral("lluvioso"));
  set(QStringLiteral("notas"), QStringLiteral("x"));
  click(QStringLiteral("daily_save"));
  // The revenue "1.420" is read with the point as a thousands separator, so the day is worth 1420€
  // and not 1.42€.
  EXPECT_EQ(status(), QStringLiteral("✅ Guardado: 2026-03-15 (40 clientes, 1420€)"));
  EXPECT_EQ(history_dates(), QStringList{QStringLiteral("15/03/2026")});
  // The date moves on to the day after the saved one and the weekday follows it: 15 March 2026 is
  // a Sunday, so the form now shows Monday.
  EXPECT_EQ(field(QStringLiteral("fecha")), QStringLiteral("2026-03-16"));
  EXPECT_EQ(field(QStringLiteral("dia_semana")), QStringLiteral("lunes"));
  for (const char* key : {"clientes_comida", "ingresos", "notas"})
    EXPECT_TRUE(field(QString::fromUtf8(key)).isEmpty()) << key;
  // "lluvioso" must not carry over: the weather goes back to its preselected value instead of
  // being blanked like the figures.
  EXPECT_EQ(field(QStringLiteral("clima")), QStringLiteral("soleado"));

  set(QStringLiteral("clientes_cena"), QStringLiteral("33"));
  set(QStringLiteral("notas"), QStringLiteral("a medio escribir"));
  // Lets real time pass with events running, so a reset or rebuild that the save put off by up to
  // 1.7 seconds would happen now and wipe the half-typed fields checked next.
  wait_ms(1700);
  EXPECT_EQ(field(QStringLiteral("clientes_cena")), QStringLiteral("33"));
  EXPECT_EQ(field(QStringLiteral("notas")), QStringLiteral("a medio escribir"));
  EXPECT_EQ(field(QStringLiteral("fecha")), QStringLiteral("2026-03-16"));
  // Saved without typing a date, so the new row proves that the advanced date in the field is the
  // one used.
  click(QStringLiteral("daily_save"));
  EXPECT_EQ(history_dates(),
            (QStringList{QStringLiteral("16/03/2026"), QStringLiteral("15/03/2026")}));
  EXPECT_EQ(field(QStringLiteral("fecha")), QStringLiteral("2026-03-17"));
}

// Today is 2026-03-15: tomorrow is fine (a late-night entry), further ahead is asked first.
TEST_F(RegisterTest, ADateBeyondTomorrowIsSavedOnlyWhenTheOwnerConfirms) {
  struct Case {
    const char* typed;
    std::optional<bool> answer;  // none: no question expected
    const char* stored;          // empty: nothing stored
  };
  // 16 March is tomorrow and passes without a question, while 17 March is the first date that
  // raises one. A past date such as 10 March is not questioned either.
  const Case cases[] = {
      {"2026-03-16", std::nullopt, "2026-03-16"},
      {"2026-03-10", std::nullopt, "2026-03-10"},
      {"17/03/2026", false, ""},
      {"2062-03-15", false, ""},
      {"2026-04-01", true, "2026-04-01"},
  };
  for (const Case& c : cases) {
    show();
    set(QStringLiteral("fecha"), QString::fromUtf8(c.typed));
    set(QStringLiteral("ingresos"), QStringLiteral("500"));
    // The recorded questions pile up in a dialogs object shared by the cases, so they are cleared
    // to let the count below belong to this case alone.
    dialogs->questions.clear();
    // The answer has to be in place before the click, since the question is raised and answered
    // while the save runs.
    if (c.answer) dialogs->confirmations = {*c.answer};
    click(QStringLiteral("daily_save"));
    EXPECT_EQ(dialogs->questions.size(), c.answer ? 1u : 0u) << c.typed;
    if (c.answer) {
      EXPECT_EQ(dialogs->questions[0].title, QStringLiteral("Fecha futura"));
      EXPECT_EQ(dialogs->questions[0].accept_label, QStringLiteral("Guardar"));
      EXPECT_TRUE(dialogs->questions[0].text.contains(QStringLiteral("(hoy es 15/03/2026)")));
    }
    // An empty string stands for nothing stored, so testing its first character is enough.
    if (*c.stored) {
      EXPECT_TRUE(app->daily_register()->get_entry(c.stored).has_value()) << c.typed;
      // Removed again because the refused cases expect a completely empty register.
      ASSERT_TRUE(app->daily_register()->remove_entry(c.stored).ok());
    } else {
      EXPECT_TRUE(app->daily_register()->registros().empty()) << c.typed;
      EXPECT_EQ(field(QStringLiteral("fecha")), QString::fromUtf8(c.typed));  // kept to correct
      EXPECT_EQ(field(QStringLiteral("ingresos")), QStringLiteral("500"));
    }
  }
}

TEST_F(RegisterTest, NumberFieldsReadLikeEveryNumberOfTheWindow) {
  struct Case {
    const char* key;
    const char* typed;
    std::optional<double> stored;  // none: refused, the field outlined and focused
    const char* reason = "";       // part of the status when refused
  };
  // When point and comma both appear, the last one marks the decimals: "1.234,56" and "1,234.56"
  // are both 1234.56. A lone point before three digits groups thousands, so "1.420" is 1420 and
  // "1.200" is 1200 covers, while "1.5" stays a fraction and is refused for covers. A blank cost
  // is stored as 0. Refusals quote the field's label and the typed text, or give the reason.
  const Case cases[] = {
      {"ingresos", "12,50", 12.5},
      {"ingresos", "1.234,56", 1234.56},
      {"ingresos", "1,234.56", 1234.56},
      {"ingresos", " 850 ", 850},
      {"costes_mp", "", 0},
      {"costes_personal", "200,5", 200.5},
      {"clientes_comida", "35", 35},
      {"clientes_cena", "1.200", 1200},
      {"ingresos", "1.420", 1420},
      {"clientes_cena", "1.5", std::nullopt, "No es un número entero de clientes"},
      {"ingresos", "cuarenta", std::nullopt, "Ingresos del día «cuarenta»"},
      {"ingresos", "18OO", std::nullopt, "¿una letra O en lugar de un cero?"},
      {"costes_mp", "12 €", std::nullopt, "Coste MP «12 €»"},
      {"clientes_comida", "12,5", std::nullopt, "No es un número entero de clientes"},
      {"clientes_cena", "tres", std::nullopt, "Clientes cena «tres»"},
      {"costes_personal", "-40", std::nullopt, "no puede ser negativo"},
  };
  for (const Case& c : cases) {
    show();
    const QString key = QString::fromUtf8(c.key);
    // Covers or revenue so that the day is worth storing whatever field is tried.
    set(QString::fromUtf8(key.startsWith(QStringLiteral("clientes")) ? "ingresos"
                                                                     : "clientes_comida"),
        QStringLiteral("10"));
    set(key, QString::fromUtf8(c.typed));
    click(QStringLiteral("daily_save"));
    auto* entry = static_cast<QLineEdit*>(on_screen<RegisterScreen>().entries().at(key));
    const auto e = app->daily_register()->get_entry("2026-03-15");
    if (c.stored) {
      ASSERT_TRUE(e.has_value()) << c.typed << ": " << status().toStdString();
      // Reads all five figures whichever field is under test, so it depends on a saved form giving
      // a value to the fields left blank too. The keys are the form's own, which lets c.key pick
      // the figure.
      const std::map<std::string, double> got = {
          {"ingresos", e->ingresos->valor()},
          {"costes_mp", e->costes_mp->valor()},
          {"costes_personal", e->costes_personal->valor()},
          {"clientes_comida", e->clientes_comida->valor()},
          {"clientes_cena", e->clientes_cena->valor()},
      };
      EXPECT_DOUBLE_EQ(got.at(c.key), *c.stored) << c.typed;
      EXPECT_FALSE(entry->property("invalido").toBool()) << c.typed;
      // The cases share one date, so the day is removed: otherwise a refused case would find the
      // day of an earlier one and look as if it had been saved.
      ASSERT_TRUE(app->daily_register()->remove_entry("2026-03-15").ok());
    } else {
      EXPECT_FALSE(e.has_value()) << c.typed;
      EXPECT_TRUE(status().startsWith(QStringLiteral("⚠️ Valor inválido: "))) << c.typed;
      EXPECT_TRUE(status().contains(QString::fromUtf8(c.reason))) << status().toStdString();
      EXPECT_EQ(status_color(), hex("danger"));
      EXPECT_TRUE(entry->property("invalido").toBool()) << c.typed;
      // The field to correct gets the focus, so the user can retype it without searching for it.
      EXPECT_EQ(app->focusWidget(), entry) << c.typed;
    }
  }
}

TEST_F(RegisterTest, EveryWrongFieldIsOutlinedAndTheOutlineGoesOnceFixed) {
  show();
  set(QStringLiteral("clientes_comida"), QStringLiteral("veinte"));
  set(QStringLiteral("ingresos"), QStringLiteral("1.2.3,4"));
  set(QStringLiteral("costes_personal"), QStringLiteral("-40"));
  set(QStringLiteral("fecha"), QStringLiteral("31/04/2026"));
  click(QStringLiteral("daily_save"));
  // Kept by reference and used after both saves, so this test depends on the screen keeping the
  // same entries object when it saves.
  const auto& entries = on_screen<RegisterScreen>().entries();
  // Reads the property afresh at each call, so the same check works before and after a field is
  // corrected.
  auto outlined = [&](const char* key) {
    return entries.at(QString::fromUtf8(key))->property("invalido").toBool();
  };
  // All four at once: the unreadable numbers, the negative one and the date.
  EXPECT_TRUE(outlined("clientes_comida"));
  EXPECT_TRUE(outlined("ingresos"));
  EXPECT_TRUE(outlined("costes_personal"));
  EXPECT_TRUE(outlined("fecha"));
  // A field left blank is not a wrong one, so an optional cost gets no outline.
  EXPECT_FALSE(outlined("costes_mp"));
  EXPECT_TRUE(status().contains(QStringLiteral("Clientes comida «veinte»")));
  // The status explains one field and counts the rest: four are wrong, covers at lunch is spelled
  // out, and three remain.
  EXPECT_TRUE(status().endsWith(QStringLiteral("(revisa también 3 otros campos marcados en rojo)")))
      << status().toStdString();
  EXPECT_EQ(app->focusWidget(), entries.at(QStringLiteral("clientes_comida")));

  // Each outline goes as soon as its field reads right, before saving again; a field still
  // wrong keeps it.
  set(QStringLiteral("costes_personal"), QStringLiteral("40"));
  set(QStringLiteral("fecha"), QStringLiteral("30/04/2026"));
  set(QStringLiteral("clientes_comida"), QStringLiteral("veinte y"));
  // No save has happened since the corrections, so the outlines must have been cleared by the text
  // changes themselves.
  EXPECT_FALSE(outlined("costes_personal"));
  EXPECT_FALSE(outlined("fecha"));
  EXPECT_TRUE(outlined("clientes_comida"));
  set(QStringLiteral("fecha"), QStringLiteral("2026-03-15"));

  set(QStringLiteral("clientes_comida"), QStringLiteral("20"));
  set(QStringLiteral("ingresos"), QStringLiteral("1.234,5"));
  // The date was set back to today beforehand: 30/04/2026 is a real day but lies beyond tomorrow,
  // so saving it would raise the future-date question.
  click(QStringLiteral("daily_save"));
  EXPECT_FALSE(outlined("clientes_comida"));
  EXPECT_FALSE(outlined("ingresos"));
  // 1234.5 is a tie and rounds to the even 1234, as 850.5 does to 850 in the test of saved days.
  EXPECT_EQ(status(), QStringLiteral("✅ Guardado: 2026-03-15 (20 clientes, 1234€)"));
}

TEST_F(RegisterTest, DateFormsAreStoredAsYearMonthDayAndOthersRefused) {
  struct Case {
    const char* typed;
    const char* stored;  // empty: refused with the core's reason
    const char* reason = "";
  };
  // Two kinds of refusal are told apart: text in neither accepted form, and text in the right form
  // that names no real day. 29 February is accepted for 2024, a leap year, and refused for 2026.
  // Other separators, as in "14-03-2026" or "2026/03/14", count as the wrong form.
  const Case cases[] = {
      {"2026-03-14", "2026-03-14"},
      {" 14/03/2026 ", "2026-03-14"},
      {"29/02/2024", "2024-02-29"},
      {"ayer", "", "«ayer» no tiene la forma AAAA-MM-DD ni DD/MM/AAAA"},
      {"14-03-2026", "", "no tiene la forma AAAA-MM-DD ni DD/MM/AAAA"},
      {"2026/03/14", "", "no tiene la forma AAAA-MM-DD ni DD/MM/AAAA"},
      {"31/04/2026", "", "«31/04/2026» no es un día del calendario"},
      {"2026-02-29", "", "no es un día del calendario"},
  };
  for (const Case& c : cases) {
    show();
    set(QStringLiteral("fecha"), QString::fromUtf8(c.typed));
    set(QStringLiteral("clientes_cena"), QStringLiteral("12"));
    click(QStringLiteral("daily_save"));
    auto* fecha =
        static_cast<QLineEdit*>(on_screen<RegisterScreen>().entries().at(QStringLiteral("fecha")));
    if (*c.stored) {
      EXPECT_EQ(status(),
                QStringLiteral("✅ Guardado: %1 (12 clientes, 0€)").arg(QString::fromUtf8(c.stored)))
          << c.typed;
      EXPECT_TRUE(app->daily_register()->get_entry(c.stored).has_value()) << c.typed;
      // Leaves the register empty again, which the refused cases check, and lets two cases store
      // the same 2026-03-14 without the second being reported as an update.
      ASSERT_TRUE(app->daily_register()->remove_entry(c.stored).ok());
    } else {
      EXPECT_TRUE(status().startsWith(QStringLiteral("⚠️ Fecha no válida: «"))) << c.typed;
      // The reason must close the message, so nothing may be added after it when the date is the
      // one wrong field.
      EXPECT_TRUE(status().endsWith(QString::fromUtf8(c.reason))) << status().toStdString();
      EXPECT_EQ(status_color(), hex("danger"));
      EXPECT_TRUE(fecha->property("invalido").toBool()) << c.typed;
      EXPECT_EQ(app->focusWidget(), fecha) << c.typed;
      EXPECT_TRUE(app->daily_register()->registros().empty()) << c.typed;
    }
  }
}

TEST_F(RegisterTest, WeekdayFollowsTheDateTypedAndStaysTheOwnersChoiceAfter) {
  struct Case {
    const char* typed;
    const char* weekday;  // what the list shows after typing
  };
  // The order matters: a text that gives no date must leave the weekday of the case before it, so
  // "2026-03-1" still shows "miércoles" from 18 March and "31/02/2026" still shows "jueves" from
  // 19 March.
  const Case cases[] = {
      {"2026-03-14", "sábado"},    {"16/03/2026", "lunes"},
      {"2026-03-18", "miércoles"}, {"2026-03-1", "miércoles"},  // half typed: the list stays
      {"2026-03-19", "jueves"},    {"31/02/2026", "jueves"},    // no such day: the list stays
  };
  // Opened once, outside the loop, because a fresh form in each case would lose the weekday that
  // the next case expects to find.
  show();
  EXPECT_EQ(field(QStringLiteral("dia_semana")), QStringLiteral("domingo"));
  for (const Case& c : cases) {
    set(QStringLiteral("fecha"), QString::fromUtf8(c.typed));
    EXPECT_EQ(field(QStringLiteral("dia_semana")), QString::fromUtf8(c.weekday)) << c.typed;
  }
  set(QStringLiteral("fecha"), QStringLiteral("2026-03-14"));
  set(QStringLiteral("dia_semana"), QStringLiteral("festivo"));
  set(QStringLiteral("ingresos"), QStringLiteral("500"));
  click(QStringLiteral("daily_save"));
  // 14 March 2026 is a Saturday, so "festivo" in the register shows that saving does not work the
  // weekday out again from the date. It was set after the date, since a date typed later would
  // have replaced it.
  EXPECT_EQ(app->daily_register()->get_entry("2026-03-14")->dia_semana, "festivo");
}

TEST_F(RegisterTest, SavingADayAgainSaysItWasUpdated) {
  store(1, 700);  // 2026-03-14
  show();
  set(QStringLiteral("fecha"), QStringLiteral("14/03/2026"));
  set(QStringLiteral("clientes_comida"), QStringLiteral("41"));
  set(QStringLiteral("ingresos"), QStringLiteral("910,40"));
  click(QStringLiteral("daily_save"));
  // The typed "14/03/2026" has to match the stored 2026-03-14 for the save to count as an update,
  // so the date is brought to one form before the lookup.
  EXPECT_EQ(status(), QStringLiteral("✅ Día 2026-03-14 actualizado (41 clientes, 910€)"));
  EXPECT_EQ(status_color(), hex("success"));
  ASSERT_EQ(app->daily_register()->registros().size(), 1u);
  // The register keeps 910.4 while the status shows 910: rounding belongs to the message.
  EXPECT_EQ(app->daily_register()->registros()[0].ingresos->valor(), 910.4);
}

TEST_F(RegisterTest, DeletingADayAsksFirst) {
  struct Case {
    bool confirmed;
    QStringList rows_after;
  };
  const Case cases[] = {
      {false,
       {QStringLiteral("15/03/2026"), QStringLiteral("14/03/2026"), QStringLiteral("13/03/2026")}},
      {true, {QStringLiteral("15/03/2026"), QStringLiteral("13/03/2026")}},
  };
  for (const Case& c : cases) {
    // Both rounds need the same three days, and the confirmed one removes a day, so each starts
    // from an empty folder and a new app.
    for (const QString& f : QDir(register_dir.path()).entryList(QDir::Files))
      QFile::remove(register_dir.path() + QLatin1Char('/') + f);
    make_app();
    for (int i = 0; i < 3; ++i)
      store(i, 1000 + 100 * i);
    show();
    set(QStringLiteral("notas"), QStringLiteral("a medio escribir"));
    // The buttons follow the rows, newest first, so index 1 belongs to 14 March. A middle row
    // shows that the button acts on its own day and not on the first or last one.
    const auto buttons = screen()->findChildren<QPushButton*>(QStringLiteral("delete_day"));
    ASSERT_EQ(buttons.size(), 3);
    QPushButton* second = buttons[1];
    EXPECT_EQ(second->property("fecha").toString(), QStringLiteral("2026-03-14"));
    // Queued before the click, because the dialog takes its answer while the click is being
    // handled.
    dialogs->confirmations.push_back(c.confirmed);
    second->click();
    settle();

    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0].title, QStringLiteral("Eliminar día"));
    EXPECT_TRUE(dialogs->questions[0].text.startsWith(
        QStringLiteral("¿Eliminar el día 2026-03-14 del registro? ")));
    EXPECT_EQ(dialogs->questions[0].accept_label, QStringLiteral("Eliminar"));
    EXPECT_EQ(history_dates(), c.rows_after) << c.confirmed;
    EXPECT_EQ(app->daily_register()->get_entry("2026-03-14").has_value(), !c.confirmed);
    // The file agrees, and what was being typed in the form is still there.
    DailyRegisterOptions again;
    // A second register opened on the same folder reads what is on disk, so a deletion made only
    // in the app's memory would show up as a wrong count.
    again.data_dir = register_dir.path().toStdString();
    EXPECT_EQ(DailyRegister::open(again).value()->registros().size(), c.rows_after.size());
    EXPECT_EQ(field(QStringLiteral("notas")), QStringLiteral("a medio escribir"));
    // A declined question leaves the status blank: nothing happened, so nothing is reported.
    EXPECT_EQ(status(),
              c.confirmed ? QStringLiteral("🗑️ Día 2026-03-14 eliminado") : QString());
    if (c.confirmed) {
      // The summary has to be worked out again after the deletion, from three days to two, while
      // the form's text survives.
      EXPECT_NE(label_with_text(QStringLiteral("📊 Resumen últimos 30 días (2 días registrados)")),
                nullptr);
    }
  }
}

TEST_F(RegisterTest, FocusIsOnTheFirstFieldWhenShownAndAfterEachSave) {
  show();
  QWidget* fecha = on_screen<RegisterScreen>().entries().at(QStringLiteral("fecha"));
  EXPECT_EQ(app->focusWidget(), fecha);
  set(QStringLiteral("ingresos"), QStringLiteral("640"));
  // The focus is moved away first, so finding it on the date afterwards is the work of the save
  // and not a leftover from opening the screen.
  on_screen<RegisterScreen>().entries().at(QStringLiteral("notas"))->setFocus();
  click(QStringLiteral("daily_save"));
  // Compared with the pointer taken before the save, so the date field must be the same widget and
  // not a rebuilt one.
  EXPECT_EQ(app->focusWidget(), fecha);
  // The next day, selected: typed over when the owner means another.
  EXPECT_EQ(static_cast<QLineEdit*>(fecha)->selectedText(), QStringLiteral("2026-03-16"));
}

TEST_F(RegisterTest, AtTheSmallestWindowNothingNeedsAHorizontalScrollBar) {
  // Fifteen days bring up the summary, trends and a full history, so the wide cards are all there
  // when the width is measured.
  for (int i = 0; i < 15; ++i)
    store(i, 1000 + 10 * i);
  app->resize(1100, 700);
  // The window itself has to be shown: a scroll bar inside a hidden window reports that it is not
  // visible, and the check below would pass whatever the layout.
  app->show();
  show();
  // A long status: the date as the owner might say it.
  set(QStringLiteral("ingresos"), QStringLiteral("800"));
  set(QStringLiteral("fecha"),
      QStringLiteral("el sábado catorce de marzo de dos mil veintiséis por la noche"));
  click(QStringLiteral("daily_save"));
  settle();
  QScrollArea* scroll = app->current_scroll();
  ASSERT_NE(scroll, nullptr);
  EXPECT_TRUE(status().startsWith(QStringLiteral("⚠️ Fecha no válida: ")));
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  // Compares widths directly as well, because a scroll area with its horizontal bar switched off
  // would hide content that is too wide without showing a bar.
  EXPECT_LE(on_screen<RegisterScreen>().minimumSizeHint().width(), scroll->viewport()->width());
}

TEST_F(RegisterTest, WithoutRegisterOnlyTheNoticeIsShown) {
  // A register folder that cannot be made: a file stands where its parent should be.
  QFile blocker(register_dir.filePath(QStringLiteral("archivo")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The fixture's app goes first, so the new one is not built while the old one still has the
  // register folder open.
  app.reset();
  AppOptions options;
  options.dialogs = dialogs;
  options.clock = clock;
  options.check_updates = false;
  // Set by hand because the path must run through the blocking file: "archivo/daily" cannot be
  // created while "archivo" is a plain file. The month folder stays usable, so the register is the
  // one part that fails.
  options.register_dir = register_dir.filePath(QStringLiteral("archivo/daily"));
  options.month_dir = month_dir.path();
  app = std::make_unique<KitchoraApp>(options);
  settle();
  // A register that cannot be opened is a null pointer and not an empty register, and the app must
  // still start with it.
  ASSERT_EQ(app->daily_register(), nullptr);
  show();
  EXPECT_EQ(app->current_nav(), QStringLiteral("registro"));
  const QStringList texts = label_texts();
  // One label in all means that no form or card was built beside the notice.
  ASSERT_EQ(texts.size(), 1);
  EXPECT_EQ(texts[0], QStringLiteral("Módulo de registro no disponible."));
  EXPECT_EQ(label_with_text(texts[0])->property("fg").toString(), hex("warning"));
}

TEST_F(RegisterTest, AnUnreadableRegisterFileIsMentionedOnTheScreen) {
  // Written before make_app(), since the file is read when the app opens its register.
  QFile broken(register_dir.path() + QStringLiteral("/registro.json"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("{ esto no es json");
  broken.close();
  make_app();
  // Unlike a folder that cannot be made, an unreadable file still gives a usable register, with
  // the problem kept in load_issue() for the screen to show.
  ASSERT_NE(app->daily_register(), nullptr);
  ASSERT_TRUE(app->daily_register()->load_issue().has_value());
  show();
  auto* notice = named<QLabel>(QStringLiteral("register_notice"));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(), QString::fromStdString(app->daily_register()->load_issue()->aviso()));
  EXPECT_TRUE(notice->text().contains(
      QString::fromStdString(app->daily_register()->load_issue()->apartado_en)));
}

TEST_F(RegisterTest, ARegisterHeldByAnotherProgramDoesNotDelayTheWindow) {
  const QString lock = register_dir.path() + QStringLiteral("/registro.json.lock");
  // Held in a named variable for the whole test, so the lock is still taken when the app starts
  // and when the screen is opened.
  const Outcome<FileLock> held = FileLock::acquire(lock.toStdString(), {});
  ASSERT_TRUE(held.ok());
  const auto start = std::chrono::steady_clock::now();
  make_app();
  // Bounds the start-up time, so waiting at length for the lock would fail here. The steady clock
  // is used because changes to the system time do not move it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  ASSERT_NE(app->daily_register(), nullptr);
  show();
  auto* busy = named<QLabel>(QStringLiteral("register_busy"));
  ASSERT_NE(busy, nullptr);
  EXPECT_TRUE(busy->text().contains(QStringLiteral("Otro programa está usando el registro")))
      << busy->text().toStdString();
}

TEST_F(RegisterTest, TheWindowStartsWhateverSpecialFileTheRegisterIs) {
  // A device, a FIFO or a folder where the register file should be: the window starts at
  // once (nothing is read from it) and the register screen still opens.
  const QString file = register_dir.path() + QStringLiteral("/registro.json");
  // Each maker puts a different obstacle at the same path and reports whether it worked, so a
  // failed setup is not mistaken for a passing case. Reading /dev/zero would not reach an end, and
  // opening a FIFO to read normally blocks until something opens it to write, so a start that read
  // the file would hang.
  const std::function<bool()> makers[] = {
      [&] { return QFile::link(QStringLiteral("/dev/zero"), file); },
      [&] { return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0; },
      [&] { return QDir().mkpath(file); },
  };
  for (const auto& make : makers) {
    // Both calls are needed: the first removes a link or a FIFO but not a folder, and the second
    // removes a folder. Removing the link leaves /dev/zero itself alone.
    QFile::remove(file);
    QDir(file).removeRecursively();
    ASSERT_TRUE(make());
    make_app();
    show();
    EXPECT_EQ(app->current_nav(), QStringLiteral("registro"));
  }
  // The last maker leaves a folder behind, so the path is cleared once more after the loop.
  QFile::remove(file);
  QDir(file).removeRecursively();
}

}  // namespace
}  // namespace fondalia::gui::testing
