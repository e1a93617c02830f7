// Replacing the month (the demo, a session file, a document import) while the window has an
// analysis and an assistant from the previous month: every screen and the assistant then
// speak of the month now loaded, and nothing refers to what was dropped. Driven through the
// sidebar and the screens' own buttons, as the owner does it.
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>

#include "gui/screens/pdf_import_panel.hpp"
#include "gui/screens/screen_assistant.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

// A small month of its own, written as a session file.
constexpr const char* kCasaPepa = R"({
  "version": "1.1.0",
  "restaurante": {"nombre": "Casa Pepa", "clientes_mes": 900, "asientos": 40},
  "costes_fijos": {"alquiler": 1500.0, "salarios_fijos": 6000.0},
  "costes_variables": {"coste_mp_total": 3100.0},
  "platos": [
    {"nombre": "Croquetas", "precio_venta": 9.5, "coste_mp": 2.5, "unidades_vendidas": 300},
    {"nombre": "Bacalao", "precio_venta": 19.0, "coste_mp": 7.0, "unidades_vendidas": 150}
  ]
})";

class MonthReloadTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    session_path = register_dir.filePath(QStringLiteral("casa_pepa.json"));
    QFile file(session_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kCasaPepa);
  }

  void go(const char* key) {
    QPushButton* button = app->nav_button(QString::fromUtf8(key));
    button->click();
    settle();
  }
  // Whatever the month holds, a replacement discards it.
  void discard_changes() { dialogs->save_choices.assign(4, SaveChoice::discard); }

  void load_demo() {
    discard_changes();
    go("inicio");
    click(QStringLiteral("welcome_demo"));
  }
  void load_session_file() {
    discard_changes();
    go("guardar");
    dialogs->answers.push_back(session_path);
    click(QStringLiteral("load_session"));
  }
  void import_documents(const QString& name) {
    discard_changes();
    go("datos");
    auto* data = app->current_screen_as<DataInputScreen>();
    ASSERT_NE(data, nullptr);
    if (!data->pdf_import()) {
      auto* tab = named<QPushButton>(QStringLiteral("mode_pdf"));
      ASSERT_NE(tab, nullptr);
      tab->click();
      settle();
    }
    PdfImportPanel* panel = on_screen<DataInputScreen>().pdf_import();
    ASSERT_NE(panel, nullptr);
    panel->extra_entries().at(QStringLiteral("nombre"))->setText(name);
    dialogs->answers.push_back(QString::fromUtf8(FONDALIA_TEST_DATA) +
                               QStringLiteral("/pdf/menu_texto.pdf"));
    click(QStringLiteral("pdf_add"));
    dialogs->confirmations.assign(2, true);  // the menu replaces the dishes
    QPointer<PdfImportPanel> reading = panel;
    click(QStringLiteral("pdf_extract"));
    QElapsedTimer waited;
    waited.start();
    while (reading && reading->reading() && waited.elapsed() < 120000)
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    settle();
    ASSERT_EQ(app->current_nav(), QStringLiteral("revision"));
  }
  void launch_analysis() {
    go("revision");
    click(QStringLiteral("review_launch"));
    ASSERT_EQ(app->current_nav(), QStringLiteral("analisis"));
  }

  // The assistant's last answer to "resumen", asked on the assistant screen.
  QString summary() {
    go("chatbot");
    auto* chat = app->current_screen_as<AssistantScreen>();
    if (!chat) return QStringLiteral("<sin asistente>");
    chat->input()->setText(QStringLiteral("resumen"));
    chat->send();
    settle();
    const QString view = chat->display()->toPlainText();
    return view.mid(view.lastIndexOf(QStringLiteral("🤖 Asistente:")));
  }

  QString session_path;
};

TEST_F(MonthReloadTest, EveryScreenAndTheAssistantFollowTheMonthNowLoaded) {
  struct Arrival {
    const char* how;
    std::function<void()> load;
    const char* heading;  // what the summary is headed with
  };
  const std::vector<Arrival> arrivals = {
      {"demo", [this] { load_demo(); }, "RESUMEN DE TABERNA EL OLIVO"},
      {"sesión", [this] { load_session_file(); }, "RESUMEN DE CASA PEPA"},
      {"importación", [this] { import_documents(QStringLiteral("Bar del Puerto")); },
       "RESUMEN DE BAR DEL PUERTO"},
  };
  // A month analysed and talked about, then another month arrives while the owner is on
  // some screen: the screen, and the assistant asked right after, are about the new month,
  // before and after it is analysed in turn. The arrivals rotate so that each follows each.
  load_demo();
  launch_analysis();
  std::size_t step = 1;
  for (const NavItem& item : NAV_ITEMS) {
    const Arrival& arrival = arrivals[step++ % arrivals.size()];
    SCOPED_TRACE(std::string(item.key) + " tras " + arrival.how);
    EXPECT_FALSE(summary().isEmpty());
    go(item.key);
    arrival.load();
    go(item.key);
    EXPECT_TRUE(summary().contains(QString::fromUtf8(arrival.heading))) << summary().toStdString();
    launch_analysis();
    go(item.key);
    EXPECT_TRUE(summary().contains(QString::fromUtf8(arrival.heading))) << summary().toStdString();
  }
}

TEST_F(MonthReloadTest, TheConversationSaysWhereTheNewMonthStarts) {
  load_demo();
  launch_analysis();
  ASSERT_TRUE(summary().contains(QStringLiteral("TABERNA EL OLIVO")));
  load_session_file();
  go("chatbot");
  auto* chat = app->current_screen_as<AssistantScreen>();
  ASSERT_NE(chat, nullptr);
  const QString view = chat->display()->toPlainText();
  const auto old_answer = view.indexOf(QStringLiteral("TABERNA EL OLIVO"));
  const auto divider = view.indexOf(QStringLiteral("📂 Mes cargado: Casa Pepa."));
  ASSERT_GE(old_answer, 0);
  EXPECT_GT(divider, old_answer) << view.toStdString();
  EXPECT_TRUE(summary().contains(QStringLiteral("RESUMEN DE CASA PEPA")));
}

}  // namespace
}  // namespace fondalia::gui::testing
