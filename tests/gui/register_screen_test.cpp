// Daily register screen: the form's reading and validation order, the status texts, the
// cards shown for each amount of history and the rebuild after a save.
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QTimer>

#include "gui/screen_register.hpp"
#include "gui/theme.hpp"
#include "gui/widgets.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

class RegisterTest : public GuiTest {
 protected:
  // Days dated before the fixture's today (2026-03-15), `ago` days back.
  void store(int ago, double ingresos, long long comida = 20, long long cena = 30,
             double coste_mp = 300) {
    DatosDia d;
    d.clientes_comida = comida;
    d.clientes_cena = cena;
    d.ingresos = ingresos;
    d.costes_mp = coste_mp;
    d.costes_personal = 200.0;
    d.dia_semana = "lunes";
    d.clima = "nublado";
    const std::string fecha =
        QDate(2026, 3, 15).addDays(-ago).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    ASSERT_TRUE(app->daily_register->add_entry(fecha, d).ok());
  }
  void show() {
    app->_show_register();
    settle();
  }
  void set(const QString& key, const QString& text) {
    const auto& entries = on_screen<RegisterScreen>().entries();
    auto it = entries.find(key);
    ASSERT_NE(it, entries.end()) << key.toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(it->second))
      combo->setEditText(text);
    else
      static_cast<QLineEdit*>(it->second)->setText(text);
  }
  QString field(const QString& key) const {
    QWidget* w = on_screen<RegisterScreen>().entries().at(key);
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    return static_cast<QLineEdit*>(w)->text();
  }
  QString status() const { return on_screen<RegisterScreen>().status()->text(); }
  QString status_color() const {
    return on_screen<RegisterScreen>().status()->property("fg").toString();
  }
  bool has_card(const char* name) const {
    return named<QWidget>(QString::fromUtf8(name)) != nullptr;
  }
  // The value shown above a caption in the summary or trend grid.
  QLabel* stat(const QString& caption) const {
    for (QFrame* cell : screen()->findChildren<QFrame*>(QStringLiteral("StatCell"))) {
      if (cell->findChild<QLabel*>(QStringLiteral("stat_caption"))->text() == caption)
        return cell->findChild<QLabel*>(QStringLiteral("stat_value"));
    }
    return nullptr;
  }
  QStringList history_dates() const {
    QStringList out;
    for (QWidget* row : screen()->findChildren<QWidget*>(QStringLiteral("HistoryRow")))
      out << row->findChildren<QLabel*>().first()->text();
    return out;
  }
  static void wait_ms(int ms) {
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
  EXPECT_EQ(on_screen<RegisterScreen>().entries().size(), 9u);
  EXPECT_TRUE(status().isEmpty());
  EXPECT_TRUE(has_card("RegisterForm"));
  EXPECT_TRUE(has_card("RegisterAdvice"));
  EXPECT_FALSE(has_card("RegisterSummary"));
  EXPECT_FALSE(has_card("RegisterTrends"));
  EXPECT_FALSE(has_card("RegisterHistory"));
  const auto advice = screen()->findChildren<QLabel*>(QStringLiteral("register_advice"));
  ASSERT_EQ(advice.size(), 1);
  EXPECT_EQ(advice[0]->text(), QString::fromUtf8(REGISTRO_INVITACION));
  EXPECT_EQ(named<QWidget>(QStringLiteral("register_notice")), nullptr);
}

TEST_F(RegisterTest, FormIsReadInOrderNumbersFirst) {
  struct Case {
    std::map<QString, QString> typed;
    const char* status_prefix;
    const char* color;
  };
  const QString invalid = QStringLiteral("⚠️ Valor inválido: ");
  const Case cases[] = {
      {{{"fecha", ""}, {"clientes_comida", "abc"}}, "⚠️ Valor inválido: ", "danger"},
      {{{"clientes_cena", "12.5"}, {"ingresos", "100"}}, "⚠️ Valor inválido: ", "danger"},
      {{{"clientes_comida", "10"}, {"ingresos", "12,5"}}, "⚠️ Valor inválido: ", "danger"},
      {{{"clientes_comida", "10"}, {"costes_mp", "   "}}, "⚠️ Valor inválido: ", "danger"},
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
    show();
    for (const auto& [key, text] : c.typed)
      set(key, text);
    click(QStringLiteral("daily_save"));
    EXPECT_TRUE(status().startsWith(QString::fromUtf8(c.status_prefix))) << status().toStdString();
    EXPECT_EQ(status_color(), hex(c.color)) << status().toStdString();
    EXPECT_TRUE(app->daily_register->registros().empty()) << status().toStdString();
  }
}

TEST_F(RegisterTest, SavedDayIsReportedAndStoredAsTyped) {
  struct Case {
    std::map<QString, QString> typed;
    const char* status;
    double ingresos;
    long long comida, cena;
  };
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
      {{{"clientes_cena", "-3"}, {"fecha", "ayer"}},
       "✅ Guardado: ayer (-3 clientes, 0€)",
       0,
       0,
       -3},
  };
  for (const Case& c : cases) {
    show();
    set(QStringLiteral("dia_semana"), QStringLiteral("festivo"));
    set(QStringLiteral("notas"), QStringLiteral("Boda en el salón"));
    for (const auto& [key, text] : c.typed)
      set(key, text);
    click(QStringLiteral("daily_save"));
    EXPECT_EQ(status(), QString::fromUtf8(c.status));
    EXPECT_EQ(status_color(), hex("success"));
    const std::string fecha = status().section(QLatin1Char(' '), 2, 2).toStdString();
    const auto e = app->daily_register->get_entry(fecha);
    ASSERT_TRUE(e.has_value()) << fecha;
    EXPECT_EQ(e->ingresos->valor(), c.ingresos);
    EXPECT_EQ(e->clientes_comida->valor(), c.comida);
    EXPECT_EQ(e->clientes_cena->valor(), c.cena);
    EXPECT_EQ(e->dia_semana, "festivo");
    EXPECT_EQ(e->clima, "soleado");
    EXPECT_EQ(e->notas, "Boda en el salón");
  }
}

TEST_F(RegisterTest, SavingTheSameDateTwiceKeepsOneRowWithTheLaterFigures) {
  for (const char* ingresos : {"700", "910"}) {
    show();
    set(QStringLiteral("fecha"), QStringLiteral("2026-03-10"));
    set(QStringLiteral("ingresos"), QString::fromUtf8(ingresos));
    click(QStringLiteral("daily_save"));
  }
  show();
  EXPECT_EQ(history_dates(), QStringList{QStringLiteral("2026-03-10")});
  EXPECT_NE(label_with_text(QStringLiteral("910€")), nullptr);
  EXPECT_EQ(label_with_text(QStringLiteral("700€")), nullptr);
}

TEST_F(RegisterTest, CardsFollowTheAmountOfHistory) {
  struct Case {
    int days;
    bool trends;
  };
  for (const Case c : {Case{1, false}, Case{6, false}, Case{7, true}}) {
    for (const QString& f : QDir(register_dir.path()).entryList(QDir::Files))
      QFile::remove(register_dir.path() + QLatin1Char('/') + f);
    make_app(QString::fromUtf8(FONDALIA_SOURCE_ROOT));
    for (int i = 0; i < c.days; ++i)
      store(i, 1000 + 10 * i);
    show();
    EXPECT_TRUE(has_card("RegisterSummary")) << c.days;
    EXPECT_NE(label_with_text(
                  QStringLiteral("📊 Resumen últimos 30 días (%1 días registrados)").arg(c.days)),
              nullptr);
    EXPECT_EQ(has_card("RegisterTrends"), c.trends) << c.days;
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
  EXPECT_EQ(stat(QStringLiteral("Clientes totales"))->text(), QStringLiteral("750"));
  EXPECT_EQ(stat(QStringLiteral("Media clientes/día"))->text(), QStringLiteral("50"));
  EXPECT_EQ(stat(QStringLiteral("Ingresos totales"))->text(), QStringLiteral("16,050€"));
  EXPECT_EQ(stat(QStringLiteral("Media ingresos/día"))->text(), QStringLiteral("1,070€"));
  EXPECT_EQ(stat(QStringLiteral("Ticket medio"))->text(), QStringLiteral("21.40€"));
  EXPECT_EQ(stat(QStringLiteral("% Materia prima"))->text(), QStringLiteral("28.0%"));
  EXPECT_EQ(stat(QStringLiteral("Clientes totales"))->property("fg").toString(), hex("gold"));
  EXPECT_NE(label_with_text(QStringLiteral(
                "📈 Mejor día: 2026-03-01 (1,140€)   |  📉 Peor día: 2026-03-15 (1,000€)")),
            nullptr);
  // Revenue falls by 10€ a day towards today.
  EXPECT_EQ(stat(QStringLiteral("Cambio diario"))->text(), QStringLiteral("-10€/día"));
  EXPECT_EQ(stat(QStringLiteral("Cambio diario"))->property("fg").toString(), hex("danger"));

  EXPECT_NE(label_with_text(QStringLiteral("📋 Últimos 14 registros")), nullptr);
  const QStringList dates = history_dates();
  ASSERT_EQ(dates.size(), 14);
  EXPECT_EQ(dates.front(), QStringLiteral("2026-03-15"));
  EXPECT_EQ(dates.back(), QStringLiteral("2026-03-02"));
  // Profit 1,000 - 300 - 200 = 500€ on the newest row, in green.
  QLabel* profit = label_with_text(QStringLiteral("500€"));
  ASSERT_NE(profit, nullptr);
  EXPECT_EQ(profit->property("fg").toString(), hex("success"));
}

TEST_F(RegisterTest, DailyChangeKeepsItsSignAndIsRedUnlessItRises) {
  struct Case {
    double step;  // revenue change from one day to the next
    const char* shown;
    const char* color;
  };
  for (const Case c : {Case{-0.4, "-0€/día", "danger"}, Case{0, "+0€/día", "danger"},
                       Case{12, "+12€/día", "success"}}) {
    for (const QString& f : QDir(register_dir.path()).entryList(QDir::Files))
      QFile::remove(register_dir.path() + QLatin1Char('/') + f);
    make_app(QString::fromUtf8(FONDALIA_SOURCE_ROOT));
    for (int i = 0; i < 8; ++i)
      store(7 - i, 1000 + c.step * i);
    show();
    QLabel* change = stat(QStringLiteral("Cambio diario"));
    ASSERT_NE(change, nullptr) << c.shown;
    EXPECT_EQ(change->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(change->property("fg").toString(), hex(c.color)) << c.shown;
  }
}

TEST_F(RegisterTest, ScreenIsRebuiltAfterASaveUnlessTheUserLeft) {
  show();
  set(QStringLiteral("clientes_comida"), QStringLiteral("40"));
  set(QStringLiteral("notas"), QStringLiteral("x"));
  click(QStringLiteral("daily_save"));
  EXPECT_TRUE(history_dates().isEmpty());  // not yet
  wait_ms(1700);
  EXPECT_EQ(history_dates(), QStringList{QStringLiteral("2026-03-15")});
  EXPECT_TRUE(field(QStringLiteral("clientes_comida")).isEmpty());
  EXPECT_TRUE(status().isEmpty());

  set(QStringLiteral("fecha"), QStringLiteral("2026-03-14"));
  set(QStringLiteral("ingresos"), QStringLiteral("300"));
  click(QStringLiteral("daily_save"));
  app->_show_about();
  settle();
  wait_ms(1700);
  EXPECT_EQ(app->current_nav(), QStringLiteral("acerca"));
}

TEST_F(RegisterTest, WithoutRegisterOnlyTheNoticeIsShown) {
  app->daily_register.reset();
  show();
  EXPECT_EQ(app->current_nav(), QStringLiteral("registro"));
  const QStringList texts = label_texts();
  ASSERT_EQ(texts.size(), 1);
  EXPECT_EQ(texts[0], QStringLiteral("Módulo de registro no disponible."));
  EXPECT_EQ(label_with_text(texts[0])->property("fg").toString(), hex("warning"));
}

TEST_F(RegisterTest, AnUnreadableRegisterFileIsMentionedOnTheScreen) {
  QFile broken(register_dir.path() + QStringLiteral("/registro.json"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("{ esto no es json");
  broken.close();
  make_app(QString::fromUtf8(FONDALIA_SOURCE_ROOT));
  ASSERT_NE(app->daily_register, nullptr);
  ASSERT_TRUE(app->daily_register->load_issue().has_value());
  show();
  auto* notice = named<QLabel>(QStringLiteral("register_notice"));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(), QString::fromStdString(app->daily_register->load_issue()->aviso()));
  EXPECT_TRUE(notice->text().contains(
      QString::fromStdString(app->daily_register->load_issue()->apartado_en)));
}

}  // namespace
}  // namespace fondalia::gui::testing
