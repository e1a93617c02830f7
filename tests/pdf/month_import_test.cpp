// Bringing read documents into the month's record.
#include <gtest/gtest.h>

#include "pdf/month_import.hpp"

#include "core/model/config.hpp"

namespace fondalia {
namespace {

// Builds extraction results by hand and checks how a batch of them changes a DatosRestaurante. The
// small builders below each fill one kind of document, and the tests pass them to
// aplicar_documentos as a list. Both ends are then checked: the record that was changed in place,
// and the returned summary of what was replaced, added up or left without a dish. The last two
// tests take buscar_plato, which finds a dish by a loosely written name, and acumular, which
// gathers results without a record.
PlatoExtraido dish(const char* nombre, double precio, double coste = 0, long long unidades = 0,
                   const char* categoria = "principal") {
  return {nombre, precio, coste, unidades, categoria};
}

// The kind can be overridden because a generic document may carry dishes too, and
// aplicar_documentos takes them in the same way.
ExtractionResult menu(std::vector<PlatoExtraido> platos, DocumentKind tipo = DocumentKind::menu) {
  ExtractionResult r;
  r.tipo_documento = tipo;
  r.platos = std::move(platos);
  return r;
}

ExtractionResult till(std::vector<PlatoExtraido> vendidos) {
  ExtractionResult r;
  r.tipo_documento = DocumentKind::tpv;
  // The summary has to exist before its dish list can be reached through the arrow.
  r.tpv = ResumenTpv{};
  r.tpv->platos_vendidos = std::move(vendidos);
  return r;
}

// A coste_racion of 0 stands for a sheet on which no cost per portion was found.
ExtractionResult sheet(const char* plato, double coste_racion) {
  ExtractionResult r;
  r.tipo_documento = DocumentKind::escandallo;
  r.escandallo = Escandallo{};
  r.escandallo->plato = plato;
  r.escandallo->coste_racion = coste_racion;
  return r;
}

// A base of 0 makes an invoice that has just its total, and 0 for both makes one that has nothing
// to add.
ExtractionResult invoice(double base, double total) {
  ExtractionResult r;
  r.tipo_documento = DocumentKind::factura;
  r.factura = Factura{};
  r.factura->base_imponible = base;
  r.factura->total = total;
  return r;
}

// The dish held before gives way to the dishes of both documents, in the order they were read. "
// PAELLA " is the same dish as "Paella", as outer spaces and capitals do not count.
TEST(AplicarDocumentos, MenusReplaceTheDishList) {
  DatosRestaurante d;
  d.platos.emplace_back("Viejo", 1.0, 0.5, 3);
  const auto r = aplicar_documentos(
      d, {menu({dish("Paella", 14.5, 4.2, 10), dish("Flan", 4.0, 0, 0, "postre")}),
          menu({dish(" PAELLA ", 15.0), dish("Gazpacho", 6.0)}, DocumentKind::generico)});
  ASSERT_EQ(d.platos.size(), 3u);
  EXPECT_EQ(d.platos[0].nombre, "Paella");
  // The first price is kept; menus print prices with VAT, the record keeps them without.
  EXPECT_DOUBLE_EQ(d.platos[0].precio_venta, 14.5 / (1 + IVA_HOSTELERIA));
  EXPECT_DOUBLE_EQ(d.platos[0].pvp_con_iva(), 14.5);
  EXPECT_EQ(d.platos[0].coste_mp, 4.2);
  EXPECT_EQ(d.platos[0].unidades_vendidas, 10);
  EXPECT_EQ(d.platos[1].categoria, "postre");
  EXPECT_EQ(d.platos[2].nombre, "Gazpacho");
  // Four dishes are read and one is a repeat, so three are imported.
  EXPECT_EQ(r.platos_importados, 3);
  EXPECT_TRUE(r.platos_reemplazados);
  EXPECT_EQ(r.platos_repetidos, 1);
  EXPECT_EQ(r.platos_anteriores, 1);

  // A batch without dishes leaves the list alone.
  DatosRestaurante e;
  // A menu that lists no dishes must not empty the record: replacing depends on a dish being
  // there, not on a menu being there.
  e.platos.emplace_back("Viejo", 1.0, 0.5, 3);
  const auto none = aplicar_documentos(e, {menu({}), invoice(0, 0)});
  ASSERT_EQ(e.platos.size(), 1u);
  EXPECT_EQ(none.platos_importados, 0);
  EXPECT_FALSE(none.platos_reemplazados);
}

// Replacing the list carries over the figures of dishes whose names match, ignoring capitals and
// accents, so "Pulpo á feira" is found by "PULPO A FEIRA".
TEST(AplicarDocumentos, MenuKeepsWhatTheOwnerKnewOfEachDish) {
  DatosRestaurante d;
  d.nombre_restaurante = "Casa Lucía";
  d.alquiler = 1800.0;
  d.platos.emplace_back("Croquetas Caseras", 8.0, 2.1, 340);
  // The labour cost is set apart from the constructor, to show below that a figure the menu entry
  // does not give survives as well.
  d.platos.emplace_back("Pulpo á feira", 17.0, 6.4, 95);
  d.platos.back().coste_mo_unitario = 1.5;
  d.platos.emplace_back("Lubina", 19.0, 7.0, 60);
  const std::vector<ExtractionResult> batch = {
      menu({dish("croquetas caseras", 8.8), dish("PULPO A FEIRA", 18.7, 5.9), dish("Flan", 4.4)})};
  // Asked before applying, while the old list is still there. The answer counts the three dishes
  // held, including the two that will keep their figures.
  EXPECT_EQ(platos_a_reemplazar(d, batch), 3);
  EXPECT_EQ(platos_a_reemplazar(d, {menu({}), invoice(1, 1)}), 0);
  const auto r = aplicar_documentos(d, batch);
  ASSERT_EQ(d.platos.size(), 3u);
  EXPECT_DOUBLE_EQ(d.platos[0].precio_venta, 8.0);  // the menu's price, without VAT
  // The menu entry has a cost of 0, which means none was printed, so it does not overwrite the 2.1
  // already known.
  EXPECT_EQ(d.platos[0].coste_mp, 2.1);
  EXPECT_EQ(d.platos[0].unidades_vendidas, 340);
  EXPECT_EQ(d.platos[1].coste_mp, 5.9);  // a cost printed on the menu wins
  EXPECT_EQ(d.platos[1].unidades_vendidas, 95);
  EXPECT_EQ(d.platos[1].coste_mo_unitario, 1.5);
  // "Flan" is new and starts without sales. It must not inherit the 60 units of "Lubina", which
  // held this position before.
  EXPECT_EQ(d.platos[2].unidades_vendidas, 0);
  // Croquettes and octopus are matched; "Lubina" is on the old list but not on the menu, so it
  // goes.
  EXPECT_EQ(r.platos_conservados, 2);
  EXPECT_EQ(r.platos_anteriores, 3);
  EXPECT_EQ(d.nombre_restaurante, "Casa Lucía");
  EXPECT_EQ(d.alquiler, 1800.0);
}

TEST(AplicarDocumentos, TillUnitsMatchByNameOrAbbreviation) {
  DatosRestaurante d;
  // The till comes first in the batch; menus are applied before it all the same.
  const auto r = aplicar_documentos(
      d, {till({dish("croquetas caseras ", 102, 0, 12), dish("Pulpo", 92.5, 0, 5),
                dish("Merluza a la vasca con almejas", 78, 0, 4), dish("Tarta", 58.5, 0, 9),
                dish("Langosta", 90, 0, 2)}),
          till({dish("Croquetas caseras", 17, 0, 2)}),
          menu({dish("Croquetas caseras", 8.5), dish("Pulpo a la gallega", 18.5),
                dish("Merluza a la vasca", 19.5), dish("Tarta de queso", 6.5),
                dish("Tarta de chocolate", 6.5)})});
  ASSERT_EQ(d.platos.size(), 5u);
  EXPECT_EQ(d.platos[0].unidades_vendidas, 14);  // both reports add up
  EXPECT_EQ(d.platos[1].unidades_vendidas, 5);   // the till's shorter name
  EXPECT_EQ(d.platos[2].unidades_vendidas, 4);   // the menu's shorter name
  EXPECT_EQ(d.platos[3].unidades_vendidas, 0);   // "Tarta" fits two dishes: no guess
  EXPECT_EQ(d.platos[4].unidades_vendidas, 0);
  // Counts till lines, not dishes: the croquettes are assigned twice, once from each report, plus
  // octopus and hake.
  EXPECT_EQ(r.ventas_asignadas, 4);
  // 12 + 2 + 5 + 4 = 23. The 9 of "Tarta" and the 2 of "Langosta" are left out because they found
  // no single dish.
  EXPECT_EQ(r.unidades_sumadas, 23);
  EXPECT_EQ(r.ventas_sin_plato, (std::vector<std::string>{"Tarta", "Langosta"}));
  // Nothing was added with a made-up price.
  for (const Plato& p : d.platos)
    EXPECT_NE(p.nombre, "Langosta");

  // A dish without a price takes the till's, which includes VAT.
  DatosRestaurante e;
  // A price of 0 counts as unknown, which is what lets the till fill it in.
  e.platos.emplace_back("Croquetas caseras", 0.0, 0.0, 0);
  aplicar_documentos(e, {till({dish("CROQ. CASERAS", 8.8, 0, 12)})});
  EXPECT_EQ(e.platos[0].unidades_vendidas, 12);
  // 8.8 with 10 % VAT is 8.8 / 1.1 = 8.0 without it.
  EXPECT_DOUBLE_EQ(e.platos[0].precio_venta, 8.0);
}

TEST(AplicarDocumentos, CostingSheetsAndInvoices) {
  DatosRestaurante d;
  d.platos.emplace_back("Merluza a la vasca", 19.5, 7.9, 120);
  d.platos.emplace_back("Flan de huevo", 5.0, 0.9, 150);
  d.compras_periodo = 1000.0;
  const auto r = aplicar_documentos(
      d, {sheet("MERLUZA A LA VASCA", 4.605), sheet("Flan de huevo", 0.0),
          sheet("Arroz negro", 3.1), invoice(275.4, 311.19), invoice(0, 121.0), invoice(0, 0)});
  // The sheet's cost replaces the earlier 7.9, although the sheet writes the name in capitals.
  EXPECT_EQ(d.platos[0].coste_mp, 4.605);
  EXPECT_EQ(d.platos[1].coste_mp, 0.9);  // a sheet without a cost per portion changes nothing
  // Three sheets, one update: the flan has no cost and the rice has no dish.
  EXPECT_EQ(r.costes_actualizados, 1);
  EXPECT_EQ(r.escandallos_sin_plato, (std::vector<std::string>{"Arroz negro"}));  // listed
  // The first invoice adds its base. The second has no base, so its total of 121.0 is used
  // instead. The third adds nothing and is not counted.
  EXPECT_DOUBLE_EQ(d.compras_periodo, 1000.0 + 275.4 + 121.0);
  EXPECT_EQ(r.facturas_sumadas, 2);
  // The sum of this batch alone, 275.4 + 121.0, without the 1000 that was there before.
  EXPECT_DOUBLE_EQ(r.compras_sumadas, 396.4);
  EXPECT_EQ(d.platos.size(), 2u);  // no menu in the batch: the dish list stays
}

// The result is the position in the list, or -1 when no dish fits or more than one does.
TEST(BuscarPlato, Matching) {
  // The order matters, since the cases below name positions. Two dishes begin with "Croquetas" so
  // that the bare word is ambiguous, while "CROQ. BACALAO" still has enough to pick one.
  const std::vector<Plato> platos = {
      Plato("Croquetas caseras", 8.5, 0, 0),     Plato("Croquetas de bacalao", 9.0, 0, 0),
      Plato("Pulpo a la gallega", 18.5, 0, 0),   Plato("Café con leche", 1.5, 0, 0),
      Plato("Copa de vino tinto", 3.2, 0, 0),    Plato("Patatas bravas", 5.5, 0, 0),
      Plato("Tarta de queso", 5.0, 0, 0),        Plato("Agua mineral", 1.8, 0, 0),
      Plato("Calamares a la romana", 9.0, 0, 0), Plato("Menú del día", 12.0, 0, 0)};
  struct Case {
    const char* nombre;
    int index;
  } cases[] = {{"croquetas caseras", 0},
               {"  PULPO A LA GALLEGA ", 2},
               {"Pulpo", 2},
               {"Croquetas", -1},
               {"Pulpo a la gallega XL", 2},
               {"", -1},
               {"Lubina", -1},
               // Tills and kitchen sheets: capitals, no accents, shortened words.
               {"CROQ. CASERAS", 0},
               {"CROQ. BACALAO", 1},
               {"PULPO GALLEGA", 2},
               {"CAFE C/LECHE", 3},
               {"COPA VINO TTO", 4},
               {"BRAVAS", 5},
               {"TARTA QUESO", 6},
               {"AGUA 50CL", 7},
               {"CALAMARES ROMANA", 8},
               {"MENU DEL DIA", 9},
               {"menú del día", 9},
               {"CROQ.", -1},  // two croquettes: no guess
               {"Vino blanco", -1},
               {"Tarta de manzana", -1}};
  for (const Case& c : cases)
    EXPECT_EQ(buscar_plato(platos, c.nombre), c.index) << c.nombre;
}

TEST(Acumular, GathersLikeTheImportScreen) {
  DatosExtraidos x;
  acumular(x, menu({dish("Paella", 14.5)}));
  acumular(x, menu({dish("Paella", 14.5)}));  // two menus listing the same dish: two entries
  acumular(x, menu({dish("Gazpacho", 6.0)}, DocumentKind::generico));
  acumular(x, invoice(10, 12));
  acumular(x, till({}));
  acumular(x, sheet("Flan", 1.0));
  // The generic document's "Gazpacho" is not gathered here, unlike in aplicar_documentos, and the
  // repeated "Paella" is not merged.
  EXPECT_EQ(x.platos.size(), 2u);
  EXPECT_EQ(x.facturas.size(), 1u);
  // A till report counts even when it lists no dishes.
  EXPECT_EQ(x.tpv.size(), 1u);
}

}  // namespace
}  // namespace fondalia
