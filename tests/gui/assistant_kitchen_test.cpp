// The assistant screen sees the kitchen: a recipe question answered from the store the
// window keeps, and the supplier's rise in the daily briefing after an analysis.
#include <QPlainTextEdit>

#include "gui/screens/screen_assistant.hpp"
#include "gui/widgets/widgets.hpp"
#include "gui_fixture.hpp"
#include "kitchen/kitchen_store.hpp"

namespace fondalia::gui::testing {
namespace {

using namespace fondalia::kitchen;

// Prepares the kitchen database and the month before each test. The data goes in through a store
// opened on the window's own database path, so the assistant has to find it there by itself
// instead of being handed it.
class AssistantKitchenGui : public GuiTest {
 protected:
  void SetUp() override {
    // The base goes first because everything below works on app, beginning with the database path.
    GuiTest::SetUp();
    // The day is fixed at 15 March 2026, shortly after the second invoice, so what counts as a
    // recent price does not depend on when the test runs.
    auto opened = KitchenStore::open(app->kitchen_db_path().toStdString(),
                                     Clock::fixed_day(std::chrono::year{2026} / 3 / 15));
    ASSERT_TRUE(opened.ok()) << opened.detail();
    KitchenStore& store = **opened;
    // The chef's sheet for four portions, then the fishmonger's February and March invoices.
    EscandalloEntrada arroz;
    // Quantities are text with a decimal comma, and importe is the amount for the whole line: 0.80
    // for 0.400 kg makes 2.00 per kg. Four portions share 1.000 kg of sepia, 0.25 kg each.
    arroz.plato = "Arroz negro";
    arroz.raciones = 4;
    arroz.fecha = "02/01/2026";
    LineaDocumento sepia;
    sepia.texto = "Sepia";
    sepia.cantidad = "1,000 kg";
    sepia.importe = 10.0;
    LineaDocumento bomba;
    bomba.texto = "Arroz bomba";
    bomba.cantidad = "0,400 kg";
    bomba.importe = 0.80;
    arroz.lineas = {sepia, bomba};
    ASSERT_TRUE(store.importar_escandallo(arroz).ok());
    // From 10.0 to 11.2 is the rise of 12% that the briefing has to report.
    const double precio[] = {10.0, 11.2};
    for (int m = 0; m < 2; ++m) {
      FacturaEntrada f;
      f.proveedor = "Pescados del Sur";
      f.nif = "B41234567";
      f.numero = "PS-" + std::to_string(200 + m);
      f.fecha = "03/0" + std::to_string(m + 2) + "/2026";
      // Both invoices repeat the supplier, code and text, and only number, date and price differ,
      // so the two prices are read as one product's history.
      LineaDocumento l;
      l.codigo = "1042";
      l.texto = "Sepia";
      l.cantidad = "4,500";
      l.precio_unitario = precio[m];
      l.linea = "1042  Sepia  4,500";
      f.lineas = {l};
      ASSERT_TRUE(store.importar_factura(f).ok());
    }
    app->month().datos().nombre_restaurante = "Casa Pepa";
    // The menu's own cost of 2.60 differs on purpose from the 3.00 of the recipe, so an answer
    // taken from the menu would not pass.
    app->month().datos().platos = {Plato("Arroz negro", 15.50, 2.60, 120),
                                   Plato("Flan", 4.00, 0.80, 90, "postre")};
    app->month().datos().clientes_mes = 900;
  }
  QString view_text() const { return on_screen<AssistantScreen>().display()->toPlainText(); }
  void ask(const QString& text) {
    on_screen<AssistantScreen>().input()->setText(text);
    click(QStringLiteral("chat_send"));
    settle();
  }
};

TEST_F(AssistantKitchenGui, ARecipeQuestionAndTheBriefingSeeTheKitchen) {
  app->show_section(QStringLiteral("chatbot"));
  settle();
  // Asked before any analysis has been run: the recipe answer needs only the store and the menu
  // price.
  ask(QStringLiteral("¿cuánto me cuesta hacer el arroz negro?"));
  const QString answer = view_text();
  // 0.25 kg of sepia at March's 11.20 and 0.1 kg of rice at 2.00: 3.00 € against 15.50 €.
  EXPECT_TRUE(answer.contains(QStringLiteral("🧺 ESCANDALLO — Arroz negro (por ración):")))
      << qPrintable(answer);
  EXPECT_TRUE(answer.contains(QStringLiteral("× 11.20€/kg = 2.80€"))) << qPrintable(answer);
  // 2.80 of sepia plus 0.20 of rice makes 3.00, and 3.00 ÷ 15.50 is 19.4%.
  EXPECT_TRUE(answer.contains(QStringLiteral("Coste por ración: 3.00€"))) << qPrintable(answer);
  EXPECT_TRUE(answer.contains(QStringLiteral("Food cost: 19.4% de su PVP de 15.50€")))
      << qPrintable(answer);

  run_analysis();
  // The run ends on the analysis screen, so the assistant has to be opened again before its button
  // can be clicked.
  app->show_section(QStringLiteral("chatbot"));
  settle();
  click(QStringLiteral("chat_diario"));
  const QString briefing = view_text();
  EXPECT_TRUE(briefing.contains(
      QStringLiteral("🧺 Precios de proveedores:\n  La sepia ha subido un 12%")))
      << qPrintable(briefing);
}

}  // namespace
}  // namespace fondalia::gui::testing
