// Session files through the save/load screen, the demo restaurant, and the export actions.
#include <QFile>
#include <QFileInfo>

#include "core/session/data_persistence.hpp"
#include "gui/screens/report_export.hpp"
#include "gui/screens/screen_analysis.hpp"
#include "gui/screens/screen_save_load.hpp"
#include "gui/widgets/widgets.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

// Drives saving, loading and exporting a month through the application window, with fake dialogs
// standing in for the file choosers and message boxes. A test queues a path in `dialogs->answers`,
// triggers the action, then reads what was asked from `dialogs->asks` and what was told from
// `dialogs->messages`; with no answer queued the dialog counts as cancelled. Files go to a
// temporary folder that belongs to the fixture. The failure cases check the month's data or the
// disk as well as the message, because a refused action must leave both as they were.
class SaveLoadTest : public GuiTest {
 protected:
  QTemporaryDir tmp;
  // Only joins names and creates nothing, so `path("no/existe/s.json")` points into a folder that
  // is not there, which the failure cases rely on.
  QString path(const char* name) const {
    return tmp.path() + QLatin1Char('/') + QString::fromUtf8(name);
  }
  // The ASSERT needs a void function and, on failure, leaves only this helper. The QFile closes as
  // it goes out of scope, so the bytes are on disk before the caller loads them.
  void write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Replaces the whole dish list. No analysis is run here, so `analisis()` stays null until a test
  // runs one or loads a session. The second dish leaves its category to the default.
  void fill_two_dishes() {
    app->month().datos().nombre_restaurante = "Casa Lola";
    app->month().datos().alquiler = 1500;
    app->month().datos().clientes_mes = 900;
    app->month().datos().platos = {Plato("Gazpacho", 6.5, 1.2, 120, "entrante"),
                                   Plato("Rabo", 18, 6.4, 80)};
  }
  // The save/load screen, opened first when another screen is shown.
  SaveLoadScreen& save_load() {
    // Tests ask for the screen again at each use instead of keeping the reference, because a
    // successful load moves the window on to the review.
    if (!app->current_screen_as<SaveLoadScreen>()) {
      app->show_section(QStringLiteral("guardar"));
      settle();
    }
    return on_screen<SaveLoadScreen>();
  }
};

// Saves in one window and loads in another, so the values checked at the end can only have come
// through the file.
TEST_F(SaveLoadTest, SaveAndLoadRoundTrip) {
  fill_two_dishes();
  app->show_section(QStringLiteral("guardar"));
  settle();
  auto* status = named<QLabel>(QStringLiteral("SaveStatus"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), QStringLiteral("✅ 2 platos cargados — Casa Lola"));
  EXPECT_EQ(named<StyledButton>(QStringLiteral("save_session"))->style_name(),
            QStringLiteral("gold"));

  const QString file = path("casa.json");
  // The answer must be queued before the click, since the dialog is asked for while the click is
  // handled.
  dialogs->answers.push_back(file);
  click(QStringLiteral("save_session"));
  ASSERT_EQ(dialogs->asks.size(), 1u);
  EXPECT_EQ(dialogs->asks[0].title, QStringLiteral("Guardar sesión"));
  // The proposal joins the restaurant's name and the day given by the fixture's clock, which is
  // what makes the text predictable.
  EXPECT_EQ(dialogs->asks[0].proposed_name, QStringLiteral("Casa Lola_20260315.json"));
  EXPECT_EQ(dialogs->asks[0].default_suffix, QStringLiteral(".json"));
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].kind, MessageKind::information);
  EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Guardado"));
  EXPECT_EQ(dialogs->messages[0].text, QStringLiteral("Sesión guardada en:\n") + file);

  // A fresh window loads it back and is ready to export at once.
  make_app();
  app->show_section(QStringLiteral("guardar"));
  settle();
  EXPECT_EQ(named<QLabel>(QStringLiteral("SaveStatus"))->text(),
            QStringLiteral("⚠️ No hay datos cargados"));
  dialogs->answers.push_back(file);
  click(QStringLiteral("load_session"));
  // One ask again, not two: the records start empty with the new window, so index 0 is the load
  // dialog and not the earlier save.
  ASSERT_EQ(dialogs->asks.size(), 1u);
  EXPECT_EQ(dialogs->asks[0].title, QStringLiteral("Cargar sesión"));
  ASSERT_EQ(dialogs->asks[0].filters.size(), 2);
  EXPECT_EQ(dialogs->asks[0].filters[1].pattern, QStringLiteral("*.*"));
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Cargado"));
  EXPECT_EQ(dialogs->messages[0].text,
            QStringLiteral("Sesión cargada: Casa Lola\n2 platos recuperados."));
  EXPECT_EQ(app->current_nav(), QStringLiteral("revision"));
  ASSERT_NE(app->month().analisis(), nullptr);
  // Compares addresses, not values: the analysis must refer to the month's own data and not to a
  // copy, or later edits to the month would not reach it.
  EXPECT_EQ(&app->month().analisis()->datos(), &app->month().datos());
  EXPECT_EQ(app->month().datos().alquiler, 1500.0);
  ASSERT_EQ(app->month().datos().platos.size(), 2u);
  EXPECT_EQ(app->month().datos().platos[0].categoria, "entrante");
  EXPECT_EQ(screen()->findChildren<QWidget*>(QStringLiteral("ReviewRow")).size(), 2);
}

// The records are not cleared between the three parts, so the message counts are running totals:
// one after the warning, still one after the cancel, two after the failed write.
TEST_F(SaveLoadTest, SaveGuardsAndCancel) {
  // Without dishes: a warning and no dialog.
  save_load().do_save();
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].kind, MessageKind::warning);
  EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Sin datos"));
  EXPECT_EQ(dialogs->messages[0].text, QStringLiteral("No hay datos para guardar."));
  EXPECT_TRUE(dialogs->asks.empty());

  // No name: "sesion" in the proposal; cancelling writes and says nothing.
  app->month().datos().platos.emplace_back("X", 1, 1, 1);
  save_load().do_save();
  ASSERT_EQ(dialogs->asks.size(), 1u);
  EXPECT_EQ(dialogs->asks[0].proposed_name, QStringLiteral("sesion_20260315.json"));
  EXPECT_EQ(dialogs->messages.size(), 1u);

  // A folder that does not exist: the error and why, and nothing left behind.
  dialogs->answers.push_back(path("no/existe/s.json"));
  save_load().do_save();
  ASSERT_EQ(dialogs->messages.size(), 2u);
  EXPECT_EQ(dialogs->messages[1].kind, MessageKind::error);
  EXPECT_EQ(dialogs->messages[1].title, QStringLiteral("Error"));
  EXPECT_EQ(dialogs->messages[1].text,
            QStringLiteral("No se pudo guardar.\nno existe el archivo o la carpeta: ") +
                path("no/existe/s.json"));
}

// The month must not change until the whole file has been accepted. `bad_dish.json` shows this
// best: it names the restaurant "Otro" before its faulty dish, so a loader that filled the month
// while reading would leave "Otro" where "Casa Lola" is expected.
TEST_F(SaveLoadTest, FailedLoadsLeaveTheDataAsTheyWere) {
  fill_two_dishes();
  // The first line is always the same; the second says why (%1: the file's path).
  struct Case {
    const char* name;
    QByteArray content;  // empty: no file at all
    const char* reason;
  };
  // Positions count from 1. In `{ esto` the brace and the space take columns 1 and 2, so the bad
  // key starts at 3. In the third line of `broken.json`, two spaces, the quoted key (3 to 10), the
  // colon and a space come before the comma at column 13.
  const Case cases[] = {
      {"missing.json", {}, "no existe el archivo o la carpeta: %1"},
      {"not_json.json", "{ esto no es json",
       "el archivo no es un JSON válido: se esperaba el nombre de una clave (línea 1, columna 3)"},
      {"broken.json", "{\n  \"restaurante\": {},\n  \"platos\": ,\n}",
       "el archivo no es un JSON válido: valor JSON no válido (línea 3, columna 13)"},
      {"empty_object.json", "{}", "el archivo está vacío o no contiene datos: %1"},
      {"bad_dish.json",
       R"({"restaurante": {"nombre": "Otro"}, "platos": [{"nombre": "Sin precio"}]})",
       "El archivo de sesión no es válido: al plato 1 le falta «precio_venta»."},
      {"bad_block.json", R"({"restaurante": "texto", "platos": []})",
       "El archivo de sesión no es válido: el bloque «restaurante» no es un objeto."},
  };
  for (const Case& c : cases) {
    dialogs->messages.clear();
    const QString file = path(c.name);
    // Empty content skips the write, which is how `missing.json` stays missing; `{}` is not empty
    // and does get written.
    if (!c.content.isEmpty()) write(file, c.content);
    dialogs->answers.push_back(file);
    dialogs->save_choices.push_back(SaveChoice::discard);  // the month above is in no file
    save_load().do_load();
    ASSERT_EQ(dialogs->messages.size(), 1u) << c.name;
    EXPECT_EQ(dialogs->messages[0].kind, MessageKind::error) << c.name;
    EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Error")) << c.name;
    const QString reason = QString::fromUtf8(c.reason);
    // Two of the reasons end in the path and carry `%1`. The others go through unchanged, because
    // `arg()` on text without a marker makes Qt print a warning.
    EXPECT_EQ(dialogs->messages[0].text,
              QStringLiteral("No se pudo cargar el archivo.\n") +
                  (reason.contains(QStringLiteral("%1")) ? reason.arg(file) : reason))
        << dialogs->messages[0].text.toStdString();
    EXPECT_EQ(app->month().datos().nombre_restaurante, "Casa Lola") << c.name;
    EXPECT_EQ(app->month().datos().platos.size(), 2u) << c.name;
    // No analysis existed before the load, and a failed one must not create it.
    EXPECT_EQ(app->month().analisis(), nullptr) << c.name;
  }
}

// An empty dish list is valid as long as the file holds data: this one loads and counts zero,
// while the bare `{}` of the previous test is refused. The review then shows its placeholder text
// instead of rows.
TEST_F(SaveLoadTest, LoadingAnEmptyMenuCountsZero) {
  const QString file = path("vacio.json");
  write(file, R"({"restaurante": {"nombre": "Vacío"}, "platos": []})");
  dialogs->answers.push_back(file);
  save_load().do_load();
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].text,
            QStringLiteral("Sesión cargada: Vacío\n0 platos recuperados."));
  EXPECT_NE(
      label_with_text(QStringLiteral("No hay platos cargados. Vuelve a la sección de datos.")),
      nullptr);
}

// The demo takes the same end as a loaded session, with the analysis ready and the review open,
// but without a message. The 18 dishes must give 18 rows.
TEST_F(SaveLoadTest, DemoRestaurantOpensTheReview) {
  click(QStringLiteral("welcome_demo"));
  EXPECT_TRUE(dialogs->messages.empty());
  EXPECT_EQ(app->current_nav(), QStringLiteral("revision"));
  EXPECT_EQ(app->month().datos().nombre_restaurante, "Taberna El Olivo");
  EXPECT_EQ(app->month().datos().platos.size(), 18u);
  EXPECT_NE(app->month().analisis(), nullptr);
  EXPECT_EQ(screen()->findChildren<QWidget*>(QStringLiteral("ReviewRow")).size(), 18);
}

TEST_F(SaveLoadTest, ExportNeedsAnAnalysisFirst) {
  // Built directly, not through the analysis screen, so that the exporter can be given a null
  // analysis: nothing has been run in this window.
  const ReportExport exporter(app->month().datos(), app->month().analisis(), *dialogs,
                              app->clock());
  for (auto action : {&ReportExport::to_pdf, &ReportExport::to_excel}) {
    dialogs->messages.clear();
    (exporter.*action)();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0].kind, MessageKind::warning);
    EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Sin datos"));
    EXPECT_EQ(dialogs->messages[0].text, QStringLiteral("Ejecuta el análisis primero."));
    // The guard comes before the file dialog. `asks` is not cleared in the loop, so this holds for
    // both exports together.
    EXPECT_TRUE(dialogs->asks.empty());
  }
}

TEST_F(SaveLoadTest, ExportButtonsOfBothRowsRunTheSameAction) {
  fill_two_dishes();
  run_analysis();
  settle();
  const auto pdf_buttons = screen()->findChildren<QPushButton*>(QStringLiteral("export_pdf"));
  const auto xlsx_buttons = screen()->findChildren<QPushButton*>(QStringLiteral("export_excel"));
  ASSERT_EQ(pdf_buttons.size(), 2);
  ASSERT_EQ(xlsx_buttons.size(), 2);
  // No answer is queued, so each of the four buttons should ask exactly once and then stop without
  // a message.
  for (QPushButton* b : pdf_buttons + xlsx_buttons) {
    dialogs->messages.clear();
    dialogs->asks.clear();
    b->click();  // the dialog is cancelled
    settle();
    ASSERT_EQ(dialogs->asks.size(), 1u);
    EXPECT_TRUE(dialogs->messages.empty());
  }
  // Four cancelled exports must not leave even an empty file. This has to be checked before the
  // real exports below write into the same folder.
  EXPECT_TRUE(QDir(tmp.path()).isEmpty());

  const AnalysisScreen& analysis = on_screen<AnalysisScreen>();
  struct Case {
    void (AnalysisScreen::*action)() const;
    const char* file;
    const char* proposed;
    const char* done;
  };
  const Case cases[] = {
      {&AnalysisScreen::export_pdf, "informe.pdf", "Informe_Casa Lola_20260315.pdf",
       "Informe PDF guardado en:\n"},
      {&AnalysisScreen::export_excel, "informe.xlsx", "Informe_Casa Lola_20260315.xlsx",
       "Informe Excel guardado en:\n"},
  };
  for (const Case& c : cases) {
    // Clearing matters for the wait below: it ends as soon as `messages` is not empty, so a
    // message left from the previous case would end it before this export has finished.
    dialogs->messages.clear();
    dialogs->asks.clear();
    dialogs->answers.push_back(path(c.file));
    (analysis.*c.action)();
    // Written in the background: the window answers meanwhile, the message comes after.
    ASSERT_TRUE(settle_until([&] { return !dialogs->messages.empty(); })) << c.file;
    // By the time the message is out the screen must be free again, since the next case starts
    // another export on it.
    EXPECT_FALSE(analysis.exporting());
    ASSERT_EQ(dialogs->asks.size(), 1u) << c.file;
    EXPECT_EQ(dialogs->asks[0].proposed_name, QString::fromUtf8(c.proposed));
    ASSERT_EQ(dialogs->messages.size(), 1u) << c.file;
    EXPECT_EQ(dialogs->messages[0].kind, MessageKind::information);
    EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Exportado"));
    EXPECT_EQ(dialogs->messages[0].text, QString::fromUtf8(c.done) + path(c.file));
    // Only checks that something was written; the content of the reports is not looked at here.
    EXPECT_GT(QFileInfo(path(c.file)).size(), 0) << c.file;
  }
  // A folder that does not exist: the fixed first line, the reason, the writer's name; no
  // file appears.
  for (const char* name : {"no/existe/informe.xlsx", "no/existe/informe.pdf"}) {
    dialogs->messages.clear();
    dialogs->answers.push_back(path(name));
    // Taken from the file name once, then used to choose both the action and the expected texts,
    // so the two cannot drift apart.
    const bool pdf = QString::fromUtf8(name).endsWith(QStringLiteral(".pdf"));
    pdf ? analysis.export_pdf() : analysis.export_excel();
    ASSERT_TRUE(settle_until([&] { return !dialogs->messages.empty(); })) << name;
    ASSERT_EQ(dialogs->messages.size(), 1u) << name;
    EXPECT_EQ(dialogs->messages[0].kind, MessageKind::error);
    const QStringList lines = dialogs->messages[0].text.split(QLatin1Char('\n'));
    // Stops the test if the message has another shape, because the lines are read by index below.
    ASSERT_EQ(lines.size(), 3) << name;
    EXPECT_EQ(lines[0], pdf ? QStringLiteral("No se pudo exportar el PDF.")
                            : QStringLiteral("No se pudo exportar el Excel."));
    EXPECT_EQ(lines[1], QStringLiteral("no existe el archivo o la carpeta: ") + path(name));
    EXPECT_EQ(lines[2], pdf ? QStringLiteral("Verifica que Qt 6 (QPdfWriter) está instalado.")
                            : QStringLiteral("Verifica que libxlsxwriter está instalado."));
    EXPECT_FALSE(QFileInfo::exists(path(name)));
  }
}

}  // namespace
}  // namespace fondalia::gui::testing
