// Sales exports and electronic invoices through the import screen: the column step for a
// header the reader does not know (asked once, remembered), and the month brought up to
// date with a CSV export and an XML invoice like it is with PDFs.
#include <QComboBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>

#include "gui/screens/column_choice_dialog.hpp"
#include "gui/screens/pdf_import_panel.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

QString data_file(const char* name) {
  return QString::fromUtf8(FONDALIA_TEST_DATA) + QStringLiteral("/data_files/") +
         QString::fromUtf8(name);
}

class SalesFileImportTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    ASSERT_TRUE(home.isValid());
    choices = (home.path() + QStringLiteral("/columnas_ventas.json")).toStdString();
    show();
  }
  // The data screen afresh, its choices kept in the test's own folder.
  void show() {
    app->show_section(QStringLiteral("datos"), QStringLiteral("pdf"));
    settle();
    panel().use_column_choices(choices);
  }
  PdfImportPanel& panel() const { return *on_screen<DataInputScreen>().pdf_import(); }
  void add(const char* name) {
    dialogs->answers.push_back(data_file(name));
    click(QStringLiteral("pdf_add"));
  }
  void run_import() {
    QPointer<PdfImportPanel> p = &panel();
    click(QStringLiteral("pdf_extract"));
    QElapsedTimer clock;
    clock.start();
    while (p && p->reading() && clock.elapsed() < 60000)
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    settle();
  }
  const Plato* dish(const std::string& nombre) const {
    for (const Plato& p : app->month().datos().platos)
      if (p.nombre == nombre) return &p;
    return nullptr;
  }

  QTemporaryDir home;
  std::string choices;
};

TEST(ColumnChoiceDialogTest, TheOwnerPicksTheColumnsAndOnlyAUsableChoiceIsAccepted) {
  ColumnChoiceDialog d(QStringLiteral("ventas.csv"),
                       {QStringLiteral("PLU"), QStringLiteral("Texto"), QStringLiteral("Vend"),
                        QStringLiteral("Bruto")});
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Columnas de ventas"));
  // Every column is offered by its header text, after "(ninguna)".
  ASSERT_EQ(d.item_box()->count(), 5);
  EXPECT_EQ(d.item_box()->itemText(0), QStringLiteral("(ninguna)"));
  EXPECT_EQ(d.item_box()->itemText(2), QStringLiteral("Texto (columna 2)"));
  // The first guess: the first column for the name, the last two for units and amount.
  EXPECT_EQ(d.choice(), (ColumnChoice{0, 2, 3}));

  struct Case {
    int item, units, amount;  // combo rows (0 is "(ninguna)")
    bool accepted;
  };
  const Case cases[] = {
      {2, 3, 4, true},   // name, units and amount
      {2, 3, 0, true},   // units only
      {2, 0, 4, true},   // amount only
      {0, 3, 4, false},  // no name
      {2, 0, 0, false},  // nothing sold
      {2, 2, 4, false},  // one column twice
      {2, 4, 4, false},
  };
  for (const Case& c : cases) {
    d.item_box()->setCurrentIndex(c.item);
    d.units_box()->setCurrentIndex(c.units);
    d.amount_box()->setCurrentIndex(c.amount);
    EXPECT_EQ(d.accept_button()->isEnabled(), c.accepted) << c.item << c.units << c.amount;
  }
  d.item_box()->setCurrentIndex(2);
  d.units_box()->setCurrentIndex(3);
  d.amount_box()->setCurrentIndex(4);
  EXPECT_EQ(d.choice(), (ColumnChoice{1, 2, 3}));
}

TEST_F(SalesFileImportTest, AnUnknownHeaderIsAskedOnceAndTheChoiceIsRemembered) {
  app->month().datos().platos.emplace_back("Caña de cerveza", 2.27, 0.6, 100, "bebida");
  app->month().datos().platos.emplace_back("Tarta de queso", 5.91, 1.8, 40, "postre");
  app->month().datos().platos.emplace_back("Cachopo asturiano", 20.0, 7.5, 30, "principal");
  show();
  dialogs->column_answers.push_back(ColumnChoice{1, 2, 3});
  add("ventas/cabecera_desconocida.csv");
  ASSERT_EQ(dialogs->column_asks.size(), 1u);
  EXPECT_EQ(dialogs->column_asks[0].first, QStringLiteral("cabecera_desconocida.csv"));
  EXPECT_EQ(dialogs->column_asks[0].second,
            (QStringList{QStringLiteral("PLU"), QStringLiteral("Texto"), QStringLiteral("Vend"),
                         QStringLiteral("Bruto")}));
  // A file whose header reads by itself is not asked about.
  add("ventas/articulos_mes_bom.csv");
  EXPECT_EQ(dialogs->column_asks.size(), 1u);
  EXPECT_EQ(panel().files().size(), 2);

  run_import();
  ASSERT_EQ(dialogs->messages.size(), 1u) << dialogs->messages[0].text.toStdString();
  EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Extracción completada"));
  EXPECT_TRUE(dialogs->messages[0].text.contains(QStringLiteral("• 2 resúmenes TPV")))
      << dialogs->messages[0].text.toStdString();
  EXPECT_FALSE(dialogs->messages[0].text.contains(QStringLiteral("No se han podido leer")));
  // Both exports added their units: 120 + 410 cañas, 14 + 73 tartas, 9 + 58 cachopos.
  ASSERT_NE(dish("Caña de cerveza"), nullptr);
  EXPECT_EQ(dish("Caña de cerveza")->unidades_vendidas, 100 + 120 + 410);
  EXPECT_EQ(dish("Tarta de queso")->unidades_vendidas, 40 + 14 + 73);
  EXPECT_EQ(dish("Cachopo asturiano")->unidades_vendidas, 30 + 9 + 58);
  EXPECT_TRUE(dialogs->messages[0].text.contains(QStringLiteral("PAN Y ACEITE")));

  // Next month, the same till's file: nothing is asked again.
  make_app();
  show();
  add("ventas/cabecera_desconocida.csv");
  EXPECT_TRUE(dialogs->column_asks.empty());
}

TEST_F(SalesFileImportTest, WithoutAChoiceTheFileIsReportedAndTheOthersImported) {
  add("ventas/cabecera_desconocida.csv");  // the owner cancels the column step
  ASSERT_EQ(dialogs->column_asks.size(), 1u);
  add("facturas/facturae_322_distribuciones.xml");
  EXPECT_EQ(panel().files().size(), 2);
  run_import();
  ASSERT_EQ(dialogs->messages.size(), 1u);
  const QString& text = dialogs->messages[0].text;
  EXPECT_TRUE(text.contains(QStringLiteral("• 1 factura\n")));
  EXPECT_TRUE(
      text.contains(QStringLiteral("No se han podido leer:\n• cabecera_desconocida.csv: "
                                   "No se reconocen las columnas de ventas")))
      << text.toStdString();
  EXPECT_DOUBLE_EQ(app->month().datos().compras_periodo, 104.75);
  ASSERT_EQ(app->month().extracted().at("facturas").size(), 1u);
  EXPECT_EQ(app->month().extracted().at("facturas")[0].at("factura").at("numero"), "A2026-0318");
}

}  // namespace
}  // namespace fondalia::gui::testing
