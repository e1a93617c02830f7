// The kitchen as the month reads it: the rises of the session's month with the dishes they
// hit, every alert, recipe costs, newest prices, and a missing database that stays missing.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>

#include "core/io/clock.hpp"
#include "core/model/restaurant_data.hpp"
#include "kitchen/kitchen_facts.hpp"
#include "kitchen/kitchen_store.hpp"

namespace fondalia::kitchen {
namespace {

// Fills a real store in a temporary folder and checks what cocina_del_mes reads from it for one
// month. The fixture imports a costing sheet and three monthly invoices, and the expected figures
// follow from their prices. The tests then change the month asked for, add an undated sheet, or
// name a database that does not exist. The clock stands in April, after the last invoice, so an
// answer of March cannot come from today's date.
const Clock kClock = Clock::fixed_day(std::chrono::year{2026} / 4 / 2);

LineaDocumento line(std::string codigo, std::string texto, std::string cantidad, double precio) {
  LineaDocumento l;
  l.codigo = std::move(codigo);
  l.texto = std::move(texto);
  l.cantidad = std::move(cantidad);
  l.precio_unitario = precio;
  // Built from the fields of l because the parameters have already been moved from. The importe is
  // left unset, so the price has to come from precio_unitario.
  l.linea = l.codigo + "  " + l.texto + "  " + l.cantidad;
  return l;
}

FacturaEntrada factura(std::string proveedor, std::string nif, std::string numero,
                       std::string fecha, std::vector<LineaDocumento> lineas) {
  FacturaEntrada f;
  f.proveedor = std::move(proveedor);
  f.nif = std::move(nif);
  f.numero = std::move(numero);
  f.fecha = std::move(fecha);
  // Uses f.numero, not the parameter, which was emptied by the move above.
  f.documento = f.numero + ".pdf";
  f.lineas = std::move(lineas);
  return f;
}

class Facts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = (dir_.path() + "/cocina.sqlite").toStdString();
    auto s = KitchenStore::open(path_, kClock);
    ASSERT_TRUE(s.ok()) << s.detail();
    store_ = std::move(*s);
    EscandalloEntrada arroz;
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
    // The sheet goes in before the invoices so that both ingredients exist by name; otherwise the
    // invoice lines would wait as new products and bring no price. It sets 10.00 / 1 kg = 10.00
    // and 0.80 / 0.4 kg = 2.00, the same as January's invoice, so January shows no rise.
    ASSERT_TRUE(store_->importar_escandallo(arroz).ok());
    // Sepia: 10.00 in January, 10.20 in February, 11.22 in March (+10 %); rice only moves
    // 2 % in February and is not bought in March.
    const double sepia_kg[] = {10.0, 10.2, 11.22};
    // Zero means not bought that month; the loop then leaves the rice line out of the invoice.
    const double arroz_kg[] = {2.0, 2.04, 0.0};
    for (int m = 0; m < 3; ++m) {
      std::vector<LineaDocumento> lineas = {line("1042", "Sepia", "4,500", sepia_kg[m])};
      if (arroz_kg[m] > 0) lineas.push_back(line("77", "Arroz bomba", "5", arroz_kg[m]));
      ASSERT_TRUE(store_
                      ->importar_factura(
                          factura("Pescados del Sur", "B41234567", "PS-" + std::to_string(m),
                                  "03/0" + std::to_string(m + 1) + "/2026", std::move(lineas)))
                      .ok());
    }
    // Flan is on the month's menu but has no recipe yet, so only the rice dish can appear among
    // the recipes.
    datos_.platos = {Plato("Arroz negro", 16.00, 3.00, 120), Plato("Flan", 4.00, 0.80, 90)};
  }

  QTemporaryDir dir_;
  std::string path_;
  // Declared after dir_ and so destroyed before it: the database is closed by the time its folder
  // is deleted.
  std::unique_ptr<KitchenStore> store_;
  DatosRestaurante datos_;
};

TEST_F(Facts, TheMonthsRisesNameTheDishesTheyHitAtTheMonthsPrices) {
  auto c = cocina_del_mes(*store_, datos_, "2026-03");
  ASSERT_TRUE(c.ok()) << c.detail();
  EXPECT_EQ(c->mes, "2026-03");
  ASSERT_EQ(c->subidas_mes.size(), 1u);  // rice was not invoiced in March
  const MovimientoPrecio& s = c->subidas_mes[0];
  EXPECT_EQ(s.ingrediente, "Sepia");
  EXPECT_EQ(s.unidad, "kg");
  EXPECT_NEAR(s.cambio_pct, 10.0, 1e-9);
  EXPECT_EQ(s.fecha, "2026-03-03");
  EXPECT_EQ(s.proveedor, "Pescados del Sur");
  ASSERT_EQ(s.platos.size(), 1u);
  // Per portion: 0.25 kg of sepia and 0.1 kg of rice at 2.04: 2.55 + 0.204 before, 2.805 +
  // 0.204 after, against the month's 16.00.
  EXPECT_NEAR(s.platos[0].coste_pct_antes, (2.55 + 0.204) / 16.0 * 100.0, 1e-9);
  EXPECT_NEAR(s.platos[0].coste_pct_despues, (2.805 + 0.204) / 16.0 * 100.0, 1e-9);
  // The price grows in step with the cost, which keeps the percentage: 2.754 / 16.00 is 17.2 %,
  // and so is 3.009 / 17.48.
  EXPECT_NEAR(s.platos[0].pvp_para_mantener, 16.0 * 3.009 / 2.754, 1e-9);
  EXPECT_NE(s.texto.find("ha subido un 10%"), std::string::npos) << s.texto;

  ASSERT_EQ(c->alertas.size(), 1u);  // the rice's 2 % is below the alert's 5 %
  EXPECT_EQ(c->alertas[0].ingrediente, "Sepia");
  ASSERT_EQ(c->recetas.size(), 1u);
  // The recipe costs the rice at 2.04, its February price, because that is still its newest one.
  EXPECT_NEAR(c->recetas[0].coste_racion, 3.009, 1e-9);
  EXPECT_NEAR(c->recetas[0].precio_venta, 16.0, 1e-12);
  EXPECT_EQ(c->recetas[0].lineas.size(), 2u);
  EXPECT_EQ(c->ingredientes.size(), 2u);
}

TEST_F(Facts, WithoutAMonthAskedForTheNewestPricesMonthCounts) {
  // February counts both rises of 2 %, since the month's list does not apply the 5 % limit of the
  // alerts. January has none because its prices equal the sheet's. A text that is not a year and
  // month, such as "marzo", is treated like no month at all.
  struct Case {
    const char* mes;
    const char* contado;
    std::size_t subidas;
  } cases[] = {{"", "2026-03", 1},
               {"2026-02", "2026-02", 2},
               {"2026-01", "2026-01", 0},
               {"marzo", "2026-03", 1}};
  for (const Case& k : cases) {
    auto c = cocina_del_mes(*store_, datos_, k.mes);
    ASSERT_TRUE(c.ok()) << c.detail();
    EXPECT_EQ(c->mes, k.contado) << k.mes;
    EXPECT_EQ(c->subidas_mes.size(), k.subidas) << k.mes;
  }
}

TEST_F(Facts, AnUndatedCostingSheetDoesNotMoveTheMonthOffTheInvoices) {
  // Dated the day it came in (April), the sheet's prices are not April's invoices.
  EscandalloEntrada flan;
  // No fecha is set on this sheet, which is the case under test.
  flan.plato = "Flan";
  flan.raciones = 10;
  LineaDocumento huevos;
  huevos.texto = "Huevos";
  huevos.cantidad = "12 ud";
  huevos.importe = 3.0;
  flan.lineas = {huevos};
  ASSERT_TRUE(store_->importar_escandallo(flan).ok());
  auto c = cocina_del_mes(*store_, datos_);
  ASSERT_TRUE(c.ok()) << c.detail();
  EXPECT_EQ(c->mes, "2026-03");
  ASSERT_EQ(c->subidas_mes.size(), 1u);
  EXPECT_EQ(c->subidas_mes[0].ingrediente, "Sepia");
}

TEST(FactsFile, AMissingDatabaseIsNeitherCreatedNorAnError) {
  QTemporaryDir dir;
  const std::string path = (dir.path() + "/no-hay/cocina.sqlite").toStdString();
  auto leida = leer_cocina_del_mes(path, DatosRestaurante{}, {}, kClock);
  ASSERT_TRUE(leida.ok()) << leida.detail();
  // The folder "no-hay" is missing as well as the file, and the result is still ok, with an empty
  // kitchen.
  EXPECT_TRUE(leida->cocina.vacia());
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace fondalia::kitchen
