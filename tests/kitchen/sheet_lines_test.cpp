// A costing sheet's line as owners print it, through the sheet reader and the kitchen store,
// to the recipe line: gross quantity per portion in a unit of use, the price of that unit
// and the ingredient's waste. The cost per portion can come out right while every one of
// those is wrong (a line cost taken as the price of one piece), so each is checked.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>
#include <string>
#include <vector>

#include "core/io/clock.hpp"
#include "kitchen/document_input.hpp"
#include "kitchen/kitchen_store.hpp"
#include "pdf/document_rules.hpp"

namespace fondalia::kitchen {
namespace {

// A fixed day gives every store opened here the same date, whatever day the tests run.
const Clock kClock = Clock::fixed_day(std::chrono::year{2026} / 10 / 20);

// One case of the table-driven test: a printed header row with its single ingredient row, then the
// values expected once the import has divided by portions and converted units.
struct SheetLine {
  // Goes into the trace of a failing assertion, since all cases share one test body.
  const char* what;
  std::vector<const char*> header;
  // Matched to the header by position. The first cell must be the ingredient's name, because the
  // test looks the ingredient up by it.
  std::vector<const char*> cells;
  // With 0 the portions line is left out of the text and the quantity is expected undivided: 2 ud
  // of Huevo stays 2.
  int raciones;  // 0: the sheet does not say
  // The recipe line the store should hold.
  double cantidad;
  // The unit that both the quantity and the price refer to, so grams on the sheet are expected
  // here as kilos.
  Unidad unidad;
  // Euros per one unidad, not per line: 10 eggs costing 2,20 give 0.22.
  double precio;
  // Percentage of the gross quantity that is lost, from 0 to 100. A yield is turned round, so 40%
  // or 0,40 kept means 60 lost; with two weights, 0,540 net of 0,600 gross means 10.
  double merma;
};

// Within each row the cost has to agree with quantity times price, up to rounding, as it settles
// what the price refers to. Azafrán and Ajo share the same headers: 0,5 g at 6,00 costs 3,00, so
// the price is per gram and becomes 6000 per kilo, while 15 g at 6,00 costs 0,09, so it is already
// per kilo.
const SheetLine kLines[] = {
    {"yield beside gross and net weights, the cost before the price per kilo",
     {"Género", "P. bruto", "Rend. %", "P. neto", "Coste bruto", "Precio kg"},
     {"Alcachofa", "2,00", "40%", "0,80", "6,40", "3,20"},
     4,
     0.5,
     Unidad::kg,
     3.20,
     60},
    {"grams under a price per kilo",
     {"Ingrediente", "Cantidad (g)", "Precio/kg", "Coste (€)"},
     {"Boletus", "250", "24,00", "6,00"},
     10,
     0.025,
     Unidad::kg,
     24.00,
     0},
    {"a unit column in grams, the price of one gram",
     {"Ingrediente", "Cantidad", "Ud.", "Precio ud.", "Importe"},
     {"Azafrán", "0,5", "g", "6,00", "3,00"},
     4,
     0.000125,
     Unidad::kg,
     6000.0,
     0},
    {"a unit column in grams, the purchase price per kilo",
     {"Ingrediente", "Cantidad", "Ud.", "Precio ud.", "Importe"},
     {"Ajo", "15", "g", "6,00", "0,09"},
     8,
     0.001875,
     Unidad::kg,
     6.00,
     0},
    {"waste column, the unit in the quantity cell",
     {"Ingrediente", "Cantidad", "Merma %", "Precio €/kg", "Coste"},
     {"Lubina", "2,000 kg", "45 %", "12,50", "25,00"},
     4,
     0.5,
     Unidad::kg,
     12.50,
     45},
    {"litres in the quantity cell, a bare euro header",
     {"Producto", "Cant.", "€", "Total"},
     {"Nata para cocinar", "0,5 l", "3,10", "1,55"},
     5,
     0.1,
     Unidad::l,
     3.10,
     0},
    {"a yield written as a share",
     {"Ingrediente", "Cantidad", "Rendimiento", "Precio", "Coste"},
     {"Merluza", "1,600 kg", "0,60", "13,80", "22,08"},
     4,
     0.4,
     Unidad::kg,
     13.80,
     40},
    {"gross and net weights without a waste column",
     {"Ingrediente", "P. bruto", "P. neto", "Precio kg", "Coste"},
     {"Bacalao desalado", "0,600", "0,540", "18,00", "10,80"},
     6,
     0.1,
     Unidad::kg,
     18.00,
     10},
    {"the whole batch's quantity in pieces",
     {"Ingrediente", "Cantidad total", "Unidad", "Precio unitario", "Coste total"},
     {"Huevo", "10", "ud", "0,22 €", "2,20 €"},
     8,
     1.25,
     Unidad::ud,
     0.22,
     0},
    {"the only weight printed is headed net",
     {"Producto", "Peso neto", "Precio (€/kg)", "Importe (€)"},
     {"Cebolla", "0,300 kg", "1,00", "0,30"},
     5,
     0.06,
     Unidad::kg,
     1.00,
     0},
    {"pieces in the quantity cell, no portions told",
     {"Ingrediente", "Cantidad", "Precio", "Coste"},
     {"Huevo", "2 ud", "0,22", "0,44"},
     0,
     2,
     Unidad::ud,
     0.22,
     0},
    {"a quantity rounded to the gram: the printed price still holds",
     {"Ingrediente", "Cantidad", "Ud.", "Precio/kg", "Coste"},
     {"Rape", "0,333", "kg", "30,00", "10,00"},
     1,
     0.333,
     Unidad::kg,
     30.00,
     0},
    {"no price column: the cost over the quantity",
     {"Ingrediente", "Cantidad", "Coste"},
     {"Queso curado", "250 g", "3,00"},
     4,
     0.0625,
     Unidad::kg,
     12.00,
     0},
    {"a yield headed in full, kilos named in the header",
     {"Género", "P. bruto (kg)", "Aprovechamiento", "€ kg", "Coste"},
     {"Paletilla de cordero", "2,400", "65%", "16,50", "39,60"},
     6,
     0.4,
     Unidad::kg,
     16.50,
     35},
};

TableRow row_of(const std::vector<const char*>& cells) {
  TableRow r;
  for (const char* c : cells)
    r.push_back(std::string(c));
  return r;
}

TEST(SheetLines, GiveTheRecipeItsQuantityUnitPriceAndWaste) {
  for (const SheetLine& c : kLines) {
    SCOPED_TRACE(c.what);
    // Each case gets its own database, since the dish name is the same in all of them and Huevo
    // appears twice. Declared before the store, the directory outlives it and is removed only
    // after the store is destroyed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto store = KitchenStore::open((dir.path() + "/cocina.sqlite").toStdString(), kClock);
    ASSERT_TRUE(store.ok()) << store.detail();
    // The header goes in as the first row of the table, and must not come back as an ingredient.
    Table table = {row_of(c.header), row_of(c.cells)};
    std::string text = "Ficha técnica: Plato de prueba\n";
    if (c.raciones > 0) text += "Raciones: " + std::to_string(c.raciones) + "\n";
    const Escandallo sheet = pdf_rules::extract_escandallo(text, {table});
    ASSERT_EQ(sheet.ingredientes.size(), 1u);
    auto r = (*store)->importar_escandallo(escandallo_entrada(sheet, text, "ficha.pdf"));
    ASSERT_TRUE(r.ok()) << r.detail();
    // One price is expected even where the sheet has no price column: Queso curado costs 3,00 for
    // 250 g, which gives 12.00 per kilo.
    EXPECT_EQ(r->precios, 1);
    const auto recipe = (*store)->receta("Plato de prueba");
    ASSERT_TRUE(recipe.ok() && recipe->has_value());
    ASSERT_EQ((*recipe)->lineas.size(), 1u);
    const LineaReceta& line = (*recipe)->lineas[0];
    EXPECT_EQ(line.ingrediente, c.cells[0]);
    // The tolerance is this tight because quantities can be tiny: 0,5 g over 4 portions is
    // 0.000125 kg.
    EXPECT_NEAR(line.cantidad_bruta, c.cantidad, 1e-9);
    EXPECT_EQ(unidad_nombre(line.unidad), unidad_nombre(c.unidad));
    ASSERT_TRUE(line.precio.has_value());
    // A cent of tolerance still tells the printed price from a recomputed one: for Rape, 10,00 /
    // 0,333 is 30.03, which would fail against 30.00.
    EXPECT_NEAR(*line.precio, c.precio, 0.01);
    const auto ingredient = (*store)->buscar_ingrediente(c.cells[0]);
    ASSERT_TRUE(ingredient.ok() && ingredient->has_value());
    EXPECT_NEAR((*ingredient)->merma, c.merma, 0.01);
    // The net quantity has to follow from gross and waste: for Alcachofa 0.5 * (1 - 0.60) = 0.2,
    // the sheet's 0,80 net over 4 portions.
    EXPECT_NEAR(line.cantidad_neta, c.cantidad * (1 - c.merma / 100), 1e-9);
  }
}

// A sheet that tells no waste leaves the waste an ingredient already has; one that tells a
// yield replaces it.
TEST(SheetLines, WasteIsKeptUnlessTheSheetTellsIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  auto store = KitchenStore::open((dir.path() + "/cocina.sqlite").toStdString(), kClock);
  ASSERT_TRUE(store.ok()) << store.detail();
  // Both imports go into the same store, so the second meets the ingredient left by the first. A
  // failed ASSERT in here returns from the lambda only, not from the test.
  const auto import = [&](const char* dish, std::vector<const char*> header,
                          std::vector<const char*> cells) {
    const std::string text = std::string("Escandallo\nPlato: ") + dish + "\nRaciones: 4\n";
    const Escandallo sheet = pdf_rules::extract_escandallo(text, {{row_of(header), row_of(cells)}});
    ASSERT_TRUE((*store)->importar_escandallo(escandallo_entrada(sheet, text, dish)).ok());
  };
  import("Alcachofas con jamón", {"Género", "P. bruto", "Rend. %", "Coste", "Precio kg"},
         {"Alcachofa", "2,00", "40 %", "6,40", "3,20"});
  import("Menestra", {"Producto", "Peso neto", "Precio (€/kg)", "Importe (€)"},
         {"Alcachofa", "1,000 kg", "3,40", "3,40"});
  auto a = (*store)->buscar_ingrediente("Alcachofa");
  ASSERT_TRUE(a.ok() && a->has_value());
  // Set by the first sheet's 40 % yield; the second sheet has a net weight alone, which says
  // nothing about waste.
  EXPECT_DOUBLE_EQ((*a)->merma, 60.0);
  // The newer price shows that the second sheet did reach this ingredient, so its waste was kept
  // and not merely left untouched by a skipped import. A missing price becomes 0 and fails the
  // comparison.
  EXPECT_DOUBLE_EQ((*a)->ultimo_precio.value_or(0), 3.40);
}

// Only a costing sheet weighs under "P. bruto" and "P. neto": on an invoice they are the
// prices before and after the discount, and the quantity stays the count invoiced.
TEST(SheetLines, OnAnInvoiceGrossAndNetArePrices) {
  // The figures only add up as prices: 40,00 less 10 % is 36,00, and 4 of those make 144,00.
  const Table t = {
      row_of({"Descripción", "Cant.", "P. bruto", "Dto.", "P. neto", "Importe"}),
      row_of({"Aceite de oliva virgen extra 5 L", "4", "40,00", "10 %", "36,00", "144,00"})};
  const Factura f = pdf_rules::extract_invoice(
      "FACTURA\nAceites del Sur S.L.  CIF B41234567\nFecha: 02/10/2026\n", {t});
  ASSERT_EQ(f.items.size(), 1u);
  EXPECT_DOUBLE_EQ(f.items[0].importe, 144.00);
  const FacturaEntrada e = factura_entrada(f, "", "aceites.pdf");
  ASSERT_EQ(e.lineas.size(), 1u);
  // Reading "P. bruto" as a weight would put 40,00 here in place of the count.
  EXPECT_EQ(e.lineas[0].cantidad, "4");
}

}  // namespace
}  // namespace fondalia::kitchen
