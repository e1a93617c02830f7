// The kitchen screen over three months of two suppliers' invoices and the costing sheets of
// the menu: ingredients with their prices, pending lines, the recipe editor's live cost, the
// month's costs updated from the recipes, and the price alerts on the analysis screen.
#include <QComboBox>
#include <QTableWidget>

#include "gui/screens/screen_analysis.hpp"
#include "gui/screens/screen_kitchen.hpp"
#include "gui_fixture.hpp"
#include "kitchen/kitchen_store.hpp"

namespace fondalia::gui::testing {
namespace {

using namespace fondalia::kitchen;

// The quantity stays as printed text with a decimal comma and the price is a number. `linea`
// rebuilds the printed line from the three texts, so "1042", "Sepia" and "4,500" give "1042  Sepia
// 4,500"; an empty code leaves two leading spaces. `importe` is not set here, unlike in the
// costing sheets below.
LineaDocumento invoice_line(const char* codigo, const char* texto, const char* cantidad,
                            double precio) {
  LineaDocumento l;
  l.codigo = codigo;
  l.texto = texto;
  l.cantidad = cantidad;
  l.precio_unitario = precio;
  l.linea = std::string(codigo) + "  " + texto + "  " + cantidad;
  return l;
}

// Fills the database behind the window with two recipes and six invoices before each test, so the
// expected figures in the tests all derive from the prices set here. Changing a price, a quantity
// or a number of portions moves the costs, percentages and alerts they compare.
class KitchenGui : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    // The path comes from the window, so the base SetUp has to run first. The store's clock is
    // fixed on 15 March 2026, after the latest invoice, which is dated 10 March.
    auto opened = KitchenStore::open(app->kitchen_db_path().toStdString(),
                                     Clock::fixed_day(std::chrono::year{2026} / 3 / 15));
    ASSERT_TRUE(opened.ok()) << opened.detail();
    KitchenStore& store = **opened;
    // The costing sheets of two dishes, as the chef writes them (quantities per batch).
    EscandalloEntrada arroz;
    arroz.plato = "Arroz negro";
    arroz.raciones = 4;
    arroz.fecha = "02/01/2026";
    // One kilo for 10.00 € sets the first price at 10.00 €/kg. The 20 % waste does not raise the
    // cost the tests expect: the kilo is charged as bought.
    LineaDocumento sepia;
    sepia.texto = "Sepia";
    sepia.cantidad = "1,000 kg";
    sepia.importe = 10.0;
    sepia.merma = "20 %";
    // 0.80 € for 0.400 kg is 2.00 €/kg. No invoice lists this rice, so its share of the batch
    // stays at 0.80 €.
    LineaDocumento bomba;
    bomba.texto = "Arroz bomba";
    bomba.cantidad = "0,400 kg";
    bomba.importe = 0.80;
    arroz.lineas = {sepia, bomba};
    ASSERT_TRUE(store.importar_escandallo(arroz).ok());
    EscandalloEntrada tortilla;
    tortilla.plato = "Tortilla de patatas";
    tortilla.raciones = 8;
    tortilla.fecha = "02/01/2026";
    LineaDocumento patata;
    patata.texto = "Patata";
    patata.cantidad = "1,5 kg";
    patata.importe = 1.20;
    // Ten eggs for 2.50 € are 0.25 € each, and no later invoice changes that.
    LineaDocumento huevos;
    huevos.texto = "Huevos camperos";
    huevos.cantidad = "10 ud";
    huevos.importe = 2.50;
    tortilla.lineas = {patata, huevos};
    ASSERT_TRUE(store.importar_escandallo(tortilla).ok());

    // Three months of invoices from a fishmonger and a greengrocer.
    const double sepia_price[] = {10.0, 10.2, 11.2};
    const double patata_price[] = {0.80, 0.78, 0.81};
    // The number and the date change with `m`, so each pass is a separate invoice: PS-100 on
    // 03/01/2026 up to PS-102 on 03/03/2026. The "0" before the month only suits months of one
    // digit.
    for (int m = 0; m < 3; ++m) {
      FacturaEntrada fish;
      fish.proveedor = "Pescados del Sur";
      fish.nif = "B41234567";
      fish.numero = "PS-" + std::to_string(100 + m);
      fish.fecha = "03/0" + std::to_string(m + 1) + "/2026";
      // "Sepia" is spelt as in the costing sheet and raises no question, while the prawns match no
      // ingredient and leave one pending line per invoice.
      fish.lineas = {invoice_line("1042", "Sepia", "4,500", sepia_price[m]),
                     invoice_line("3301", "GAMBA ROJA CONG. 1 KG", "2", 24.50)};
      ASSERT_TRUE(store.importar_factura(fish).ok());
      FacturaEntrada veg;
      veg.proveedor = "Frutas La Vega";
      veg.nif = "B30111222";
      veg.numero = "V-" + std::to_string(m);
      veg.fecha = "10/0" + std::to_string(m + 1) + "/2026";
      // The sack is priced whole: in March 10 × 0.81 = 8.10 €, which has to come back as 0.81 €/kg
      // in the recipe's cost.
      veg.lineas = {invoice_line("", "Patata saco 10 kg", "3", 10 * patata_price[m])};
      ASSERT_TRUE(store.importar_factura(veg).ok());
    }
  }

  // The first two names match the recipes and their costs differ from what the recipes give, so an
  // update is visible. Flan has no recipe and covers the dish that must keep its cost.
  void month_with_dishes() {
    app->month().datos().nombre_restaurante = "Casa Pepa";
    app->month().datos().platos = {Plato("Arroz negro", 15.50, 4.00, 120),
                                   Plato("Tortilla de patatas", 7.00, 1.00, 200),
                                   Plato("Flan", 4.00, 0.80, 90, "postre")};
  }
};

TEST_F(KitchenGui, IngredientsPendingLinesAndTheRecipeEditor) {
  month_with_dishes();
  app->nav_button(QStringLiteral("cocina"))->click();
  settle();
  ASSERT_EQ(app->current_nav(), QStringLiteral("cocina"));
  KitchenScreen& k = on_screen<KitchenScreen>();

  // Sepia: 11.20 €/kg from the fishmonger in March, 9.8 % up.
  QTableWidget* ing = k.ingredients();
  int sepia_row = -1;
  for (int r = 0; r < ing->rowCount(); ++r)
    if (ing->item(r, 0)->text() == QStringLiteral("Sepia")) sepia_row = r;
  ASSERT_GE(sepia_row, 0);
  EXPECT_EQ(ing->item(sepia_row, 3)->text(), QStringLiteral("11.20€/kg"));
  // The rise is measured against the invoice before, not the first price: 11.20 / 10.20 = 1.098.
  EXPECT_EQ(ing->item(sepia_row, 4)->text(), QStringLiteral("▲ +9.8%"));
  EXPECT_EQ(ing->item(sepia_row, 5)->text(), QStringLiteral("Pescados del Sur"));
  k.show_history(sepia_row);
  EXPECT_EQ(k.history_title()->text(), QStringLiteral("Historial de precios: Sepia (€/kg)"));

  // The frozen prawns are new: three lines wait, one per invoice; creating answers all three.
  EXPECT_EQ(k.pending()->rowCount(), 3);
  k.resolve_pending(0, QStringLiteral("crear"));
  EXPECT_EQ(k.pending()->rowCount(), 0);

  // The recipe editor: cost per portion at today's prices, against the month's price.
  k.show_recipe(QStringLiteral("Arroz negro"));
  EXPECT_EQ(k.recipe()->rowCount(), 2);
  // The batch costs 1 × 11.20 + 0.4 × 2.00 = 12.00 €, so a portion of the four costs 3.00 €, and
  // 3.00 / 15.50 is 19.4%.
  EXPECT_EQ(k.cost_line()->text(),
            QStringLiteral("Coste por ración: 3.00€ · Food cost: 19.4% (PVP 15.50€)"));
  // This ingredient exists only because the pending line was answered with "crear" above. The
  // quantity typed is per portion, not per batch: 0.04 kg × 24.50 € adds 0.98 € to the 3.00 €.
  EXPECT_TRUE(k.add_recipe_line(QStringLiteral("gamba roja"), QStringLiteral("0,04"), Unidad::kg));
  EXPECT_EQ(k.recipe()->rowCount(), 3);
  EXPECT_EQ(k.cost_line()->text(),
            QStringLiteral("Coste por ración: 3.98€ · Food cost: 25.7% (PVP 15.50€)"));
  // A quantity that is not a number makes the call return false and tell the owner why.
  EXPECT_FALSE(k.add_recipe_line(QStringLiteral("Sepia"), QStringLiteral("mucha"), Unidad::kg));
  ASSERT_FALSE(dialogs->messages.empty());
  EXPECT_EQ(dialogs->messages.back().title, QStringLiteral("Cantidad no válida"));
  const bool shot = std::getenv("FONDALIA_SHOTS") != nullptr;
  if (shot) app->grab().save(QStringLiteral("/tmp/cocina_pantalla.png"));
}

TEST_F(KitchenGui, TheMonthTakesItsCostsFromTheRecipesAfterShowingThem) {
  month_with_dishes();
  app->nav_button(QStringLiteral("cocina"))->click();
  settle();
  KitchenScreen& k = on_screen<KitchenScreen>();
  // The same update runs twice, first refused and then accepted; the refusal must leave the
  // month's costs as they were.
  dialogs->confirmations = {false};
  k.update_costs_from_recipes();
  ASSERT_EQ(dialogs->questions.size(), 1u);
  const QString shown = dialogs->questions[0].text;
  EXPECT_TRUE(shown.contains(QStringLiteral("• Arroz negro: 4.00€ → 3.00€")))
      << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("• Tortilla de patatas: 1.00€ → 0.46€")))
      << shown.toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("• Flan: sin receta (se queda en 0.80€)")));
  EXPECT_DOUBLE_EQ(app->month().datos().platos[0].coste_mp, 4.00);  // declined: nothing changes
  dialogs->confirmations = {true};
  k.update_costs_from_recipes();
  EXPECT_DOUBLE_EQ(app->month().datos().platos[0].coste_mp, 3.00);
  // Potatoes at March's 0.81 €/kg and eggs at the sheet's 0.25 €, over eight portions: 0.1519 +
  // 0.3125 = 0.4644 €, shown as 0.46€ in the question.
  EXPECT_NEAR(app->month().datos().platos[1].coste_mp, 0.81 * 1.5 / 8 + 2.5 / 8, 1e-9);
  EXPECT_DOUBLE_EQ(app->month().datos().platos[2].coste_mp, 0.80);
  EXPECT_EQ(dialogs->messages.back().title, QStringLiteral("Costes actualizados"));
}

TEST_F(KitchenGui, PriceAlertsReachTheAnalysisScreen) {
  month_with_dishes();
  run_analysis();
  settle();
  ASSERT_EQ(app->current_nav(), QStringLiteral("analisis"));
  auto* card = named<QWidget>(QStringLiteral("KitchenAlerts"));
  ASSERT_NE(card, nullptr);
  // The alert's figures come from the recipe, not from the 4.00 € in the month. February's portion
  // cost (10.20 + 0.80) / 4 = 2.75 €, 17.7% of 15.50 €, and March's costs 3.00 €, 19.4%. Keeping
  // the old percentage needs 3.00 / (2.75 / 15.50) = 16.91 €. The 9.8% rise is rounded to 10%.
  bool found = false;
  for (QLabel* l : card->findChildren<QLabel*>())
    if (l->text().contains(QStringLiteral(
            "La sepia ha subido un 10% (Pescados del Sur, 03/03/2026): el Arroz negro pasa del "
            "18% al 19% de coste; para mantener su margen, PVP 16.91€.")))
      found = true;
  EXPECT_TRUE(found) << label_texts().join(QStringLiteral("\n")).toStdString();
}

}  // namespace
}  // namespace fondalia::gui::testing
