// The kitchen store: invoices bring prices, costing sheets bring recipes, the owner's
// choices about uncertain lines are remembered, alerts say which dishes a price hits, and
// the database survives two writers and damage.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>

#include <sqlite3.h>
#include <cmath>

#include <filesystem>
#include <fstream>

#include "core/io/clock.hpp"
#include "core/model/restaurant_data.hpp"
#include "kitchen/document_input.hpp"
#include "kitchen/kitchen_store.hpp"
#include "kitchen/recosting.hpp"
#include "pdf/pdf_extractor.hpp"

namespace fondalia::kitchen {
namespace {

// Takes a KitchenStore through whole import stories and checks the prices, recipes, waiting lines
// and alerts it ends up with. An invoice line either prices an ingredient the store is sure of or
// waits; a Decision, a costing sheet or a new ingredient can settle it, and histories and recipe
// costs follow from that. Ids come from the store, so tests look up a line or ingredient before
// deciding about it. The later tests work on the file itself: rewritten keys, overwritten bytes
// and two processes importing at once.
const Clock kClock = Clock::fixed_day(std::chrono::year{2026} / 3 / 20);

class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = (dir_.path() + "/cocina.sqlite").toStdString();
    auto s = KitchenStore::open(path_, kClock);
    ASSERT_TRUE(s.ok()) << s.detail();
    store_ = std::move(*s);
  }

  // A failed import is recorded as a test failure and gives back an empty result, so the caller
  // can go on reading counts without touching a missing value.
  ResultadoImportacion import(const FacturaEntrada& f) {
    auto r = store_->importar_factura(f);
    EXPECT_TRUE(r.ok()) << r.detail();
    return r.ok() ? *r : ResultadoImportacion{};
  }

  // Gives nothing both for an unknown name and for a failed query, but only the failed query also
  // fails the test.
  std::optional<Ingrediente> find(const std::string& name) {
    auto r = store_->buscar_ingrediente(name);
    EXPECT_TRUE(r.ok()) << r.detail();
    return r.ok() ? *r : std::nullopt;
  }

  // Minus one stands for an unknown ingredient or one without a price. No test expects it, so a
  // missing price fails the comparison instead of reading an empty optional.
  double last_price(const std::string& name) {
    const auto i = find(name);
    return i && i->ultimo_precio ? *i->ultimo_precio : -1.0;
  }

  QTemporaryDir dir_;
  std::string path_;
  // Last of the three so that it is destroyed first, closing the database before dir_ removes the
  // folder.
  std::unique_ptr<KitchenStore> store_;
};

LineaDocumento line(std::string codigo, std::string texto, std::string cantidad, double precio,
                    double importe) {
  LineaDocumento l;
  l.codigo = std::move(codigo);
  l.texto = std::move(texto);
  l.cantidad = std::move(cantidad);
  l.precio_unitario = precio;
  l.importe = importe;
  // Reads the fields of l because the parameters were moved from above.
  l.linea = l.codigo + "  " + l.texto + "  " + l.cantidad;
  return l;
}

// A fishmonger's invoice as its billing program prints it: codes, capitals, kilos.
FacturaEntrada pescados(std::string numero, std::string fecha, double sepia) {
  FacturaEntrada f;
  f.proveedor = "Pescados del Sur S.L.";
  f.nif = "B41234567";
  f.numero = std::move(numero);
  f.fecha = std::move(fecha);
  f.documento = "pescados-" + f.numero + ".pdf";
  // Only the cuttlefish price changes from call to call; its total follows from 4.5 kg, as 45.00
  // at 10.00. The squid line is the same in each invoice, and the cuttlefish comes first, which
  // tests rely on when they take the first waiting line.
  f.lineas = {line("1042", "SEPIA LIMPIA GDE.", "4,500", sepia, 4.5 * sepia),
              line("2210", "CALAMAR NACIONAL", "2,000", 14.90, 29.80)};
  return f;
}

TEST_F(Store, NewProductsWaitForTheOwnerAndTheChoiceIsRemembered) {
  const auto first = import(pescados("F-101", "03/02/2026", 10.00));
  // The store has no ingredients yet, so there is nothing for either line to match and both wait.
  EXPECT_EQ(first.precios, 0);
  EXPECT_EQ(first.pendientes, 2);
  auto pending = store_->pendientes();
  ASSERT_TRUE(pending.ok());
  ASSERT_EQ(pending->size(), 2u);
  EXPECT_EQ(pending->at(0).texto, "SEPIA LIMPIA GDE.");
  EXPECT_EQ(pending->at(0).motivo, "producto nuevo");

  // The owner creates "Sepia" from the first line and skips the squid.
  Decision create;
  create.accion = Decision::Accion::crear;
  create.nombre = "Sepia";
  create.unidad = Unidad::kg;
  ASSERT_TRUE(store_->resolver_pendiente(pending->at(0).id, create).ok());
  Decision skip;
  skip.accion = Decision::Accion::omitir;
  ASSERT_TRUE(store_->resolver_pendiente(pending->at(1).id, skip).ok());
  EXPECT_TRUE(store_->pendientes()->empty());
  // Answering the line also records the price it carried; the invoice does not have to be imported
  // again.
  EXPECT_DOUBLE_EQ(last_price("sepia"), 10.00);
  EXPECT_FALSE(find("calamar").has_value());
  // A decision about a line already answered is refused, not applied twice.
  EXPECT_EQ(store_->resolver_pendiente(pending->at(0).id, create).kind(), FailureKind::not_found);

  // The next invoice of that supplier goes through on its own, both ways.
  const auto second = import(pescados("F-145", "03/03/2026", 11.20));
  // The cuttlefish is priced by the remembered choice and the squid counts as skipped, so neither
  // line waits.
  EXPECT_EQ(second.precios, 1);
  EXPECT_EQ(second.pendientes, 0);
  EXPECT_EQ(second.omitidas, 1);
  EXPECT_DOUBLE_EQ(last_price("Sepia"), 11.20);
  // The history runs from oldest to newest, so index 1 is the March invoice. Its printed date
  // 03/03/2026 comes back in year-month-day form.
  const auto history = store_->historial(find("sepia")->id);
  ASSERT_EQ(history->size(), 2u);
  EXPECT_EQ(history->at(1).fecha, "2026-03-03");
  EXPECT_EQ(history->at(1).proveedor, "Pescados del Sur S.L.");
  EXPECT_EQ(history->at(1).nif, "B41234567");
  EXPECT_EQ(history->at(1).documento, "pescados-F-145.pdf");
  EXPECT_NE(history->at(1).linea.find("SEPIA LIMPIA GDE."), std::string::npos);
}

TEST_F(Store, SupplierCodeWinsOverAChangedWordingAndNamesMatchAcrossSuppliers) {
  const auto sepia = store_->crear_ingrediente("Sepia", Unidad::kg, 20);
  ASSERT_TRUE(sepia.ok());
  ASSERT_TRUE(store_->crear_ingrediente("Aceite de oliva virgen extra", Unidad::l, 0).ok());
  import(pescados("F-1", "01/02/2026", 10.0));  // name match: "SEPIA LIMPIA GDE." ≠ "Sepia"
  auto pending = store_->pendientes();
  ASSERT_FALSE(pending->empty());
  // An uncertain match is offered, never taken on its own.
  EXPECT_EQ(pending->at(0).sugerido, "Sepia");
  Decision assign;
  assign.accion = Decision::Accion::asignar;
  assign.ingrediente_id = *sepia;
  ASSERT_TRUE(store_->resolver_pendiente(pending->at(0).id, assign).ok());

  // Same code, new wording: the code decides.
  FacturaEntrada f = pescados("F-2", "08/02/2026", 10.5);
  f.lineas[0].texto = "SEPIA BLANCA LIMPIA T2";
  // Only the cuttlefish is priced here; the squid has had no decision and waits again.
  EXPECT_EQ(import(f).precios, 1);
  EXPECT_DOUBLE_EQ(last_price("sepia"), 10.5);

  // Another supplier writes the oil its own way; the normalised name finds it.
  FacturaEntrada g;
  g.proveedor = "Aceites Sierra Sur S.L.";
  g.nif = "B23456781";
  g.numero = "FV-2026/6743";
  g.fecha = "05/02/2026";
  g.lineas = {line("", "Ac. oliva virg. extra garrafa 5 L", "4", 22.50, 90.00)};
  EXPECT_EQ(import(g).precios, 1);
  EXPECT_DOUBLE_EQ(last_price("aceite oliva virgen extra"), 4.50);  // 22,50 € / 5 l
}

TEST_F(Store, PackLinesArePricedPerUnitOfUse) {
  struct Case {
    const char* ingrediente;
    Unidad unidad;
    LineaDocumento linea;
    double precio;
  };
  // The price is brought to the ingredient's own unit by dividing by what one pack holds: 5.40 / 6
  // l = 0.90, 3.00 / 12 eggs = 0.25, 0.50 / 0.2 l = 2.50. With no pack in the wording the unit
  // price stands, as for the hake at 5.01. The pork line prints no unit price, so its total is
  // divided by the quantity: 22.50 / 2.5 kg = 9.00.
  const Case cases[] = {
      {"Leche entera", Unidad::l, line("", "Leche entera caja 6 × 1 l", "3", 5.40, 16.20), 0.90},
      {"Cebolla", Unidad::kg, line("", "Cebolla malla 5 kg", "2", 4.00, 8.00), 0.80},
      {"Huevos camperos", Unidad::ud, line("", "Huevos camperos docena", "10", 3.00, 30.00), 0.25},
      {"Nata para cocinar", Unidad::l, line("", "Nata para cocinar brick 200 ml", "12", 0.50, 6.00),
       2.50},
      {"Merluza de pincho", Unidad::kg, line("", "Merluza de pincho", "29", 5.01, 145.29), 5.01},
      {"Harina de trigo", Unidad::kg, line("", "Harina de trigo 25 kg", "5", 26.45, 132.25), 1.058},
      {"Lomo de cerdo", Unidad::kg, line("", "Lomo de cerdo", "2,5 kg", 0, 22.50), 9.00},
  };
  FacturaEntrada f;
  f.proveedor = "Makro";
  f.nif = "A28647451";
  f.numero = "0099-1";
  f.fecha = "12/02/2026";
  for (const Case& c : cases) {
    // The ingredients must exist before the import. Their names lack the pack wording, yet the
    // lines still match them, which is why none waits.
    ASSERT_TRUE(store_->crear_ingrediente(c.ingrediente, c.unidad, 0).ok());
    f.lineas.push_back(c.linea);
  }
  const auto r = import(f);
  EXPECT_EQ(r.pendientes, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ingrediente);
    EXPECT_NEAR(last_price(c.ingrediente), c.precio, 1e-9);
  }
}

TEST_F(Store, LinesThatCannotBePricedSafelyWait) {
  ASSERT_TRUE(store_->crear_ingrediente("Agua mineral", Unidad::l, 0).ok());
  ASSERT_TRUE(store_->crear_ingrediente("Tomate pera", Unidad::kg, 0).ok());
  FacturaEntrada f;
  f.proveedor = "Distribuciones Hermanos García S.L.";
  f.nif = "B41234567";
  f.numero = "FV-2026/3615";
  f.fecha = "10/04/2026";
  f.lineas = {line("", "Agua mineral 1,5 L caja", "19", 25.34, 481.46),  // bottles per box?
              line("", "Tomate pera", "6 ud", 0.0, 3.00)};               // kilos, not pieces
  // The water matches by name, but the line does not say how many bottles a box holds. The
  // tomatoes are counted in pieces while the ingredient is kept in kilos, and the line gives no
  // weight to convert with.
  EXPECT_EQ(import(f).pendientes, 2);
  const auto pending = store_->pendientes();
  ASSERT_EQ(pending->size(), 2u);
  EXPECT_EQ(pending->at(0).sugerido, "Agua mineral");
  // The owner says a box holds 6 bottles of 1.5 l: 9 l, and that stays for next time.
  Decision d;
  d.accion = Decision::Accion::asignar;
  d.ingrediente_id = find("agua mineral")->id;
  // How much one invoiced unit holds, in the ingredient's own unit: 6 × 1.5 l = 9 l, which turns
  // 25.34 a box into about 2.82 a litre.
  d.contenido = 9;
  ASSERT_TRUE(store_->resolver_pendiente(pending->at(0).id, d).ok());
  EXPECT_NEAR(last_price("agua mineral"), 25.34 / 9, 1e-9);
  f.numero = "FV-2026/3700";
  f.fecha = "24/04/2026";
  f.lineas = {line("", "Agua mineral 1,5 L caja", "10", 27.00, 270.00)};
  // No decision is given this time: the remembered 9 l prices the line at 27.00 / 9 = 3.00.
  EXPECT_EQ(import(f).precios, 1);
  EXPECT_NEAR(last_price("agua mineral"), 3.0, 1e-9);
}

TEST_F(Store, AnInvoiceIsCountedOnce) {
  const auto first = import(pescados("F-2026/88", "03/03/2026", 11.2));
  EXPECT_FALSE(first.ya_importado);
  // The same file again, and the same invoice scanned into another file with a lower-case
  // NIF: both are recognised by issuer and number.
  EXPECT_TRUE(import(pescados("F-2026/88", "03/03/2026", 11.2)).ya_importado);
  // This copy differs in the way the date is written, the file name and the number of lines.
  // Issuer and invoice number are the same, and they alone decide.
  FacturaEntrada rescanned = pescados("F-2026/88", "3-3-26", 11.2);
  rescanned.documento = "escaneo.jpg";
  rescanned.lineas.pop_back();
  EXPECT_TRUE(import(rescanned).ya_importado);
  // Without a number, the same content is still the same document.
  FacturaEntrada no_number = pescados("", "04/03/2026", 11.0);
  EXPECT_FALSE(import(no_number).ya_importado);
  EXPECT_TRUE(import(no_number).ya_importado);
  // Another supplier may use the same number.
  FacturaEntrada other = pescados("F-2026/88", "03/03/2026", 11.2);
  other.nif = "A39876543";
  EXPECT_FALSE(import(other).ya_importado);
  // Three imports counted, with two unknown lines each; the recognised repeats added none.
  EXPECT_EQ(store_->pendientes()->size(), 6u);
}

// A greengrocer's invoice imported before any costing sheet: every line is new then.
FacturaEntrada verduras(std::string nif, std::string numero, std::vector<LineaDocumento> lineas) {
  FacturaEntrada f;
  // Must come before nif is moved from on the next line.
  f.proveedor = "Verduras " + nif;
  f.nif = std::move(nif);
  f.numero = std::move(numero);
  f.fecha = "12/01/2026";
  f.documento = "verduras-" + f.numero + ".pdf";
  f.lineas = std::move(lineas);
  return f;
}

LineaDocumento by_kilo(std::string texto, std::string kilos, double precio) {
  LineaDocumento l = line("", std::move(texto), kilos, precio, 0);
  // The quantity is a bare number such as "10", so the unit has to be given here.
  l.medida = "kg";
  // Rounded to cents as a printed total would be: "3" at 2.10 gives 6.30. The quantity must be one
  // that leer_cantidad can read, because its result is used without a check.
  l.importe = std::round(leer_cantidad(l.cantidad)->cantidad * precio * 100) / 100;
  return l;
}

std::optional<LineaPendiente> waiting(KitchenStore& store, const std::string& texto) {
  // Kept in a variable so that the list lives through the loop. The text must equal the printed
  // wording exactly; if two suppliers use the same wording, the first waiting line is returned.
  const auto all = store.pendientes();
  for (const LineaPendiente& p : *all)
    if (p.texto == texto) return p;
  return std::nullopt;
}

TEST_F(Store, WaitingLinesArePricedOnceTheirIngredientIsKnownForSure) {
  const FacturaEntrada early = verduras(
      "B18765432", "V-7",
      {by_kilo("TOMATE PERA KG", "10", 1.50), line("", "HUEVO CAMPERO M DOC", "5", 3.00, 15.00),
       line("", "Patata gallega malla 5 kg", "4", 4.50, 18.00),
       line("", "CALAMAR NACIONAL", "2", 14.90, 29.80),
       line("", "Aceite de girasol 1,5 L caja", "2", 12.00, 24.00)});
  // No ingredient exists yet, so even the lines that could be priced wait as new products.
  EXPECT_EQ(import(early).pendientes, 5);
  const auto before = store_->pendientes();
  for (const LineaPendiente& p : *before)
    EXPECT_EQ(p.motivo, "producto nuevo") << p.texto;
  // The owner skips the squid before any sheet exists.
  Decision skip;
  skip.accion = Decision::Accion::omitir;
  ASSERT_TRUE(store_->resolver_pendiente(waiting(*store_, "CALAMAR NACIONAL")->id, skip).ok());

  // The sheet names its ingredients without prices: what they cost comes from invoices.
  EscandalloEntrada sheet;
  sheet.plato = "Menú de la huerta";
  sheet.raciones = 4;
  sheet.fecha = "20/01/2026";
  sheet.documento = "huerta.pdf";
  sheet.lineas = {line("", "Tomate pera", "0,800 kg", 0, 0),
                  line("", "Huevos camperos", "4 ud", 0, 0), line("", "Patata", "0,600 kg", 0, 0),
                  line("", "Calamar nacional", "0,400 kg", 0, 0),
                  line("", "Aceite de girasol", "0,100 l", 0, 0)};
  const auto r = store_->importar_escandallo(sheet);
  ASSERT_TRUE(r.ok()) << r.detail();
  // The tomatoes and the eggs: their wording matches a sheet ingredient for certain and their
  // price can be worked out. The eggs come by the dozen, 3.00 / 12 = 0.25 each.
  EXPECT_EQ(r->resueltas, 2);
  EXPECT_DOUBLE_EQ(last_price("tomate pera"), 1.50);
  EXPECT_DOUBLE_EQ(last_price("huevos camperos"), 0.25);
  EXPECT_EQ(store_->historial(find("tomate pera")->id)->front().documento, "verduras-V-7.pdf");
  // Skipped stays skipped, even now that an ingredient has the line's very name.
  EXPECT_TRUE(store_->historial(find("calamar nacional")->id)->empty());
  // A near name only suggests; a doubt about the pack still waits, now with its ingredient.
  ASSERT_EQ(store_->pendientes()->size(), 2u);
  const auto patata = waiting(*store_, "Patata gallega malla 5 kg");
  ASSERT_TRUE(patata.has_value());
  // "Gallega" is not part of the sheet's name, so the match is offered and no price is stored.
  EXPECT_EQ(patata->sugerido, "Patata");
  EXPECT_EQ(patata->motivo, "se parece a un ingrediente, pero no es seguro");
  EXPECT_TRUE(store_->historial(find("patata")->id)->empty());
  const auto aceite = waiting(*store_, "Aceite de girasol 1,5 L caja");
  ASSERT_TRUE(aceite.has_value());
  // The ingredient is now certain, but "caja" leaves the number of bottles open. The reason for
  // waiting has therefore changed from an unknown product to an unknown pack.
  EXPECT_EQ(aceite->sugerido, "Aceite de girasol");
  EXPECT_EQ(aceite->motivo, "la línea no dice cuánto trae cada envase");

  // Neither document counts twice.
  EXPECT_TRUE(import(early).ya_importado);
  EXPECT_TRUE(store_->importar_escandallo(sheet)->ya_importado);
  // Importing both documents again has not added a second price.
  EXPECT_EQ(store_->historial(find("tomate pera")->id)->size(), 1u);

  // The owner creates the Galician potato: the waiting line has that name exactly.
  ASSERT_TRUE(store_->crear_ingrediente("Patata gallega", Unidad::kg, 0).ok());
  // Creating an ingredient goes through the waiting lines as well: 4.50 for a 5 kg bag gives 0.90
  // a kilo.
  EXPECT_DOUBLE_EQ(last_price("patata gallega"), 0.90);
  EXPECT_FALSE(waiting(*store_, "Patata gallega malla 5 kg").has_value());
  // The plain potato, earlier only a suggestion, must not receive the price too.
  EXPECT_TRUE(store_->historial(find("patata")->id)->empty());
}

TEST_F(Store, AnOwnersAssignmentPricesTheSameWordingFromAnotherSupplier) {
  ASSERT_TRUE(store_->crear_ingrediente("Sal gruesa", Unidad::kg, 0).ok());
  import(verduras("B18765432", "V-8", {line("", "Sal gorda saco 25 kg", "1", 15.00, 15.00)}));
  import(verduras("A11887766", "C-9",
                  {line("", "SAL GORDA SACO 25KG", "2", 14.00, 28.00),
                   line("", "Sal fina 1 kg", "3", 0.80, 2.40)}));
  // None of the three is priced: "gorda" and "fina" only resemble the ingredient's name "gruesa".
  ASSERT_EQ(store_->pendientes()->size(), 3u);
  Decision d;
  d.accion = Decision::Accion::asignar;
  d.ingrediente_id = find("sal gruesa")->id;
  ASSERT_TRUE(store_->resolver_pendiente(waiting(*store_, "Sal gorda saco 25 kg")->id, d).ok());
  // The first supplier's wording is now a name of the coarse salt: the other supplier's
  // line with that wording is priced too; the fine salt is only alike and waits.
  const auto h = store_->historial(find("sal gruesa")->id);
  ASSERT_EQ(h->size(), 2u);
  // 15.00 / 25 kg = 0.60 from the first supplier and 14.00 / 25 kg = 0.56 from the second.
  EXPECT_DOUBLE_EQ(h->at(0).precio, 0.60);
  EXPECT_DOUBLE_EQ(h->at(1).precio, 0.56);
  ASSERT_EQ(store_->pendientes()->size(), 1u);
  EXPECT_EQ(store_->pendientes()->front().texto, "Sal fina 1 kg");
}

TEST_F(Store, AnOldInvoiceImportedLateNeverReplacesANewerPrice) {
  const auto sepia = store_->crear_ingrediente("Sepia limpia", Unidad::kg, 0);
  import(pescados("F-300", "10/03/2026", 12.00));
  Decision d;
  d.accion = Decision::Accion::asignar;
  d.ingrediente_id = *sepia;
  // The first waiting line is the cuttlefish. The choice is remembered, so the January invoice
  // below prices it with no further decision.
  ASSERT_TRUE(store_->resolver_pendiente(store_->pendientes()->at(0).id, d).ok());
  import(pescados("F-200", "10/01/2026", 9.00));  // January, imported in March
  // The last price is chosen by the invoice's date, not by the order of import.
  EXPECT_DOUBLE_EQ(last_price("sepia limpia"), 12.00);
  const auto i = find("sepia limpia");
  ASSERT_TRUE(i->precio_anterior.has_value());
  // The late invoice takes its place by date, just before the March one, and so becomes the
  // previous price.
  EXPECT_DOUBLE_EQ(*i->precio_anterior, 9.00);
  const auto h = store_->historial(i->id);
  ASSERT_EQ(h->size(), 2u);
  EXPECT_EQ(h->front().fecha, "2026-01-10");
}

// A rice dish and its sheet, with its fish bought by the kilo.
void arroz_negro(KitchenStore& store) {
  EscandalloEntrada e;
  // Several tests build on this dish. For 4 portions it costs 10.00 + 0.80 + 2.20 = 13.00, which
  // is 3.25 a portion. The sheet also creates its three ingredients with a first price, dated 1
  // February.
  e.plato = "Arroz negro";
  e.raciones = 4;
  e.documento = "arroz_negro.pdf";
  e.fecha = "01/02/2026";
  LineaDocumento sepia = line("", "Sepia limpia", "1,000 kg", 10.00, 10.00);
  sepia.merma = "20 %";
  e.lineas = {sepia, line("", "Arroz bomba", "0,400 kg", 2.00, 0.80),
              line("", "Tinta de calamar", "4 ud", 0.55, 2.20)};
  auto r = store.importar_escandallo(e);
  ASSERT_TRUE(r.ok()) << r.detail();
}

TEST_F(Store, ACostingSheetWritesTheRecipeAndItsPrices) {
  arroz_negro(*store_);
  // No selling price has been stored for the dish, so the 15.50 passed here is what the food cost
  // is measured against: 3.25 / 15.50 is about 21 %.
  const auto r = store_->receta("arroz negro", {{"Arroz negro", 15.50}});
  ASSERT_TRUE(r.ok());
  // There are two layers: the result says whether the query worked, the optional inside it whether
  // the dish has a recipe.
  ASSERT_TRUE(r->has_value());
  const Receta& receta = **r;
  ASSERT_EQ(receta.lineas.size(), 3u);
  EXPECT_EQ(receta.lineas[0].ingrediente, "Sepia limpia");
  EXPECT_DOUBLE_EQ(receta.lineas[0].cantidad_bruta, 0.25);
  EXPECT_DOUBLE_EQ(receta.lineas[0].cantidad_neta, 0.2);  // 20 % waste
  EXPECT_EQ(receta.lineas[2].unidad, Unidad::ud);
  EXPECT_NEAR(receta.coste_racion, (10.0 + 0.8 + 2.2) / 4, 1e-12);
  EXPECT_NEAR(receta.food_cost_pct, 3.25 / 15.5 * 100, 1e-9);
  EXPECT_TRUE(receta.completa);

  // A new version of the sheet replaces the recipe, it does not add to it.
  EscandalloEntrada again;
  // Capitals do not make it another dish. With 2 portions, 0.600 kg becomes 0.3 kg each.
  again.plato = "ARROZ NEGRO";
  again.raciones = 2;
  again.lineas = {line("", "Sepia limpia", "0,600 kg", 10.0, 6.0)};
  ASSERT_TRUE(store_->importar_escandallo(again).ok());
  const auto changed = store_->receta("Arroz negro");
  ASSERT_EQ((*changed)->lineas.size(), 1u);
  EXPECT_DOUBLE_EQ((*changed)->lineas[0].cantidad_bruta, 0.3);
}

TEST_F(Store, TheRecipeEditorCostsWithCurrentPrices) {
  arroz_negro(*store_);
  const long long sepia = find("sepia limpia")->id;
  // Grams in the recipe cannot be kilos without the editor saying so: one unit per line.
  ASSERT_TRUE(store_->poner_linea_receta("Arroz negro", sepia, 0.3, Unidad::kg).ok());
  const auto oil = store_->crear_ingrediente("Aceite de oliva", Unidad::l, 0);
  ASSERT_TRUE(store_->poner_linea_receta("Arroz negro", *oil, 0.02, Unidad::l).ok());
  auto r = store_->receta("Arroz negro");
  // The oil has no price, so it adds nothing to the cost and the flag is what tells that the
  // figure is too low.
  EXPECT_FALSE((*r)->completa);  // the oil has no price yet
  // The cuttlefish quantity was replaced, from 0.25 to 0.3 kg, not added as a second line: 3.00 +
  // 0.20 + 0.55 = 3.75.
  EXPECT_NEAR((*r)->coste_racion, 0.3 * 10 + 0.1 * 2 + 0.55, 1e-12);
  ASSERT_TRUE(store_->quitar_linea_receta("Arroz negro", *oil).ok());
  r = store_->receta("Arroz negro");
  EXPECT_TRUE((*r)->completa);
  EXPECT_EQ((*r)->lineas.size(), 3u);
  // A quantity of zero is refused; a line is taken out with quitar_linea_receta.
  EXPECT_FALSE(store_->poner_linea_receta("Arroz negro", sepia, 0, Unidad::kg).ok());
}

TEST_F(Store, DishesAreKeptApartByTheirOwnWording) {
  const auto rice = store_->crear_ingrediente("Arroz bomba", Unidad::kg, 0);
  ASSERT_TRUE(store_->poner_linea_receta("Menú 1", *rice, 0.1, Unidad::kg).ok());
  ASSERT_TRUE(store_->poner_linea_receta("Menú 2", *rice, 0.2, Unidad::kg).ok());
  ASSERT_TRUE(store_->poner_linea_receta("MENU 2", *rice, 0.3, Unidad::kg).ok());  // the same dish
  const auto all = store_->recetas();
  // "MENU 2" is found as "Menú 2" despite case and accent, so its 0.3 replaces the 0.2. The digit
  // does keep dishes apart.
  ASSERT_EQ(all->size(), 2u);
  EXPECT_DOUBLE_EQ((*store_->receta("menu 1"))->lineas[0].cantidad_bruta, 0.1);
  EXPECT_DOUBLE_EQ((*store_->receta("Menú 2"))->lineas[0].cantidad_bruta, 0.3);
  // Asking for an unknown dish is not an error: the query succeeds with nothing in it.
  EXPECT_FALSE(store_->receta("Menú 3")->has_value());
}

TEST_F(Store, AlertsNameTheDishesAPriceHits) {
  arroz_negro(*store_);
  // Stored with the dish, and used for alerts when the caller passes no price of its own.
  ASSERT_TRUE(store_->poner_precio_venta("Arroz negro", 15.50).ok());
  FacturaEntrada f = pescados("F-145", "03/03/2026", 11.20);
  // Without the squid, only one line is left to decide.
  f.lineas.pop_back();
  f.proveedor = "Pescados del Sur";
  import(f);
  auto pending = store_->pendientes();
  ASSERT_EQ(pending->size(), 1u);
  Decision d;
  d.accion = Decision::Accion::asignar;
  d.ingrediente_id = find("sepia limpia")->id;
  ASSERT_TRUE(store_->resolver_pendiente(pending->at(0).id, d).ok());

  const auto alerts = store_->alertas();
  ASSERT_TRUE(alerts.ok());
  ASSERT_EQ(alerts->size(), 1u);
  const AlertaPrecio& a = alerts->front();
  // The sheet's 10.00 of 1 February is the earlier price and the invoice's 11.20 the newer: a rise
  // of 12 %.
  EXPECT_NEAR(a.cambio_pct, 12.0, 1e-9);
  ASSERT_EQ(a.platos.size(), 1u);
  // A portion takes 0.25 kg, so 1.20 more a kilo adds 0.30: the cost goes from 3.25 to 3.55.
  EXPECT_NEAR(a.platos[0].coste_pct_antes, 3.25 / 15.5 * 100, 1e-9);
  EXPECT_NEAR(a.platos[0].coste_pct_despues, 3.55 / 15.5 * 100, 1e-9);
  // The text rounds the percentages to whole numbers. The price that keeps the margin is 15.50 ×
  // 3.55 / 3.25 = 16.93.
  EXPECT_EQ(a.texto,
            "La sepia limpia ha subido un 12% (Pescados del Sur, 03/03/2026): el Arroz negro "
            "pasa del 21% al 23% de coste; para mantener su margen, PVP 16.93€.");

  // The month's own price, when given, is the one the food cost is measured against.
  const auto with_month = store_->alertas({{"Arroz negro", 17.75}});
  // The 17.75 passed in takes the place of the stored 15.50, giving about 19.39.
  EXPECT_NEAR(with_month->front().platos[0].pvp_para_mantener, 17.75 * 3.55 / 3.25, 1e-9);
}

TEST_F(Store, AlertThresholdIsFivePercentEitherWay) {
  // The limit itself counts: 10 to 10.5 is exactly +5 % and 20 to 19 exactly -5 %. Just inside it,
  // +4.9 % and -4 % raise no alert.
  struct Case {
    double antes, despues;
    bool alerta;
  } const cases[] = {{10.0, 10.5, true},
                     {10.0, 10.49, false},
                     {20.0, 19.0, true},
                     {20.0, 19.2, false},
                     {4.0, 6.0, true}};
  const char* const names[] = {"Sepia", "Tomate", "Cebolla", "Patata", "Limón"};
  // Pairs each case with a name by position; both loops have to go through the cases in the same
  // order.
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = names[n];
    ASSERT_TRUE(store_->crear_ingrediente(name, Unidad::kg, 0).ok());
    for (int k = 0; k < 2; ++k) {
      FacturaEntrada f;
      f.proveedor = "Proveedor";
      f.nif = "B00000000";
      // Each invoice needs its own number, such as "2-0" and "2-1", because a repeated one from
      // the same supplier would be taken as already imported.
      f.numero = std::to_string(n) + "-" + std::to_string(k);
      f.fecha = k == 0 ? "01/01/2026" : "01/02/2026";
      // Only a total is given, and for 1 kg the total is the price per kilo.
      f.lineas = {line("", name, "1 kg", 0, k == 0 ? c.antes : c.despues)};
      import(f);
    }
    ++n;
  }
  const auto alerts = store_->alertas();
  ASSERT_TRUE(alerts.ok());
  std::set<std::string> alerted;
  for (const AlertaPrecio& a : *alerts)
    alerted.insert(a.ingrediente);
  // Starts again at the first name so that the results line up with the cases.
  n = 0;
  for (const Case& c : cases) {
    const std::string name = names[n++];
    EXPECT_EQ(alerted.count(name) == 1, c.alerta) << name;
  }
  // Largest move first; a fall is worded as one.
  EXPECT_EQ(alerts->front().ingrediente, "Limón");
  for (const AlertaPrecio& a : *alerts)
    if (a.cambio_pct < 0) {
      // Cebolla is the one fall that reaches the limit, from 20.0 to 19.0.
      EXPECT_NE(a.texto.find("ha bajado un 5%"), std::string::npos) << a.texto;
    }
}

TEST_F(Store, RecostingSetsEachDishFromItsRecipe) {
  arroz_negro(*store_);
  DatosRestaurante datos;
  // One dish for each outcome: a complete recipe, no recipe, and a recipe with an unpriced
  // ingredient.
  datos.platos = {Plato("Arroz negro", 15.50, 4.00, 120), Plato("Flan casero", 5.00, 1.10, 80),
                  Plato("Paella", 14.00, 3.50, 200)};
  EscandalloEntrada paella;
  paella.plato = "Paella";
  paella.raciones = 1;
  paella.lineas = {line("", "Garrofó", "0,05 kg", 0, 0)};  // no price yet
  ASSERT_TRUE(store_->importar_escandallo(paella).ok());
  const auto cambios = proponer_costes(*store_, datos);
  ASSERT_TRUE(cambios.ok());
  // Each dish gets an entry, changed or not, in the order of the month's list.
  ASSERT_EQ(cambios->size(), 3u);
  EXPECT_EQ(cambios->at(0).estado, "recosteado");
  EXPECT_DOUBLE_EQ(cambios->at(0).coste_anterior, 4.00);
  EXPECT_NEAR(cambios->at(0).coste_nuevo, 3.25, 1e-12);
  EXPECT_EQ(cambios->at(1).estado, "sin receta");
  EXPECT_EQ(cambios->at(2).estado, "receta incompleta");
  EXPECT_DOUBLE_EQ(datos.platos[0].coste_mp, 4.00);  // proposing changes nothing
  // Writes only the costs marked as recalculated. A dish without a full recipe keeps the cost the
  // owner had, so a partial sum never replaces it.
  aplicar_costes(datos, *cambios);
  EXPECT_NEAR(datos.platos[0].coste_mp, 3.25, 1e-12);
  EXPECT_DOUBLE_EQ(datos.platos[1].coste_mp, 1.10);
  EXPECT_DOUBLE_EQ(datos.platos[2].coste_mp, 3.50);
}

TEST_F(Store, CorpusDocumentsFlowIntoIngredientsAndRecipes) {
  const PDFExtractor extractor;
  if (!extractor.available) GTEST_SKIP() << "PDF reader not available";
  const std::string corpus = std::string(FONDALIA_TEST_DATA) + "/pdf/corpus/";
  // Imports a file twice and expects the second time to be recognised. A failed ASSERT leaves only
  // this lambda, so the test goes on with the next file.
  const auto import_file = [&](const char* name) {
    SCOPED_TRACE(name);
    auto read = extractor.extract(corpus + name);
    ASSERT_TRUE(read.ok()) << read.detail();
    auto r = importar_documento(*store_, *read, name);
    ASSERT_TRUE(r.ok()) << r.detail();
    EXPECT_FALSE(r->ya_importado);
    auto again = importar_documento(*store_, *read, name);
    EXPECT_TRUE(again->ya_importado);
  };
  for (const char* name :
       {"escandallo_merma_lo.pdf", "escandallo_codigo_ch.pdf", "escandallo_ch.pdf"})
    import_file(name);
  const auto gazpacho = store_->receta("Gazpacho andaluz");
  ASSERT_TRUE(gazpacho->has_value());
  EXPECT_EQ((*gazpacho)->lineas.size(), 6u);
  EXPECT_NEAR((*gazpacho)->coste_racion, 4.49 / 4, 0.006);
  EXPECT_DOUBLE_EQ(find("pepino")->merma, 5.0);
  EXPECT_DOUBLE_EQ(find("pepino")->ultimo_precio.value_or(0), 1.30);
  EXPECT_NEAR(last_price("tomate pera"), 1.60, 1e-9);
  const auto bacalao = store_->receta("Bacalao al pil pil");
  ASSERT_TRUE(bacalao->has_value());
  EXPECT_NEAR((*bacalao)->coste_racion, 16.67 / 8, 0.006);

  // The fishmonger's June invoice sells the same cod: its price is newer than the sheet's.
  for (const char* name : {"factura_cliente_primero_rl.pdf", "factura_pie_lo.pdf"})
    import_file(name);
  const auto bacalao_desalado = find("bacalao desalado");
  ASSERT_TRUE(bacalao_desalado.has_value());
  // One price from the costing sheet and one from the invoice.
  EXPECT_EQ(store_->historial(bacalao_desalado->id)->size(), 2u);
  // 17 kg at 34,10 less 5 %: the kitchen pays 550,72, and that is the cod's price.
  EXPECT_DOUBLE_EQ(last_price("bacalao desalado"), 550.72 / 17);
  // The cod is costed at its new price, 0.8 kg × 32.40, and the other three lines keep the sheet's
  // amounts: about 28.19 for 8 portions, or 3.52 each, up from 2.08.
  EXPECT_NEAR((*store_->receta("Bacalao al pil pil"))->coste_racion,
              (0.8 * 550.72 / 17 + 1.92 + 0.15 + 0.2) / 8, 1e-9);
  EXPECT_FALSE(store_->pendientes()->empty());
}

TEST(FacturaTexto, InvoiceNumbersAndDatesAsPrinted) {
  // The label is written in several ways, and the number ends where the next word or line begins.
  // The last text has the heading but no number, and gives an empty string, not the customer's
  // name.
  const std::pair<const char*, const char*> numbers[] = {
      {"Factura nº: A-2026/1924\nFecha: 13.08.26", "A-2026/1924"},
      {"Nº factura: 2026-517 Fecha: 07/11/2026", "2026-517"},
      {"FACTURA N.º FV-2026/5821", "FV-2026/5821"},
      {"Número de factura: 118", "118"},
      {"Fra. nº 00345", "00345"},
      {"FACTURA\nCliente: Casa Lucía", ""},
  };
  for (const auto& [text, want] : numbers) {
    SCOPED_TRACE(text);
    EXPECT_EQ(numero_factura(text), want);
  }
  // Dates are read day first, two-digit years fall in the 2000s, and single digits are padded. A
  // day the calendar lacks, such as 31 February, gives an empty string, as does a text that is no
  // date.
  EXPECT_EQ(fecha_iso("13.08.26"), "2026-08-13");
  EXPECT_EQ(fecha_iso("1-6-2026"), "2026-06-01");
  EXPECT_EQ(fecha_iso("2026-03-03"), "2026-03-03");
  EXPECT_EQ(fecha_iso("31/02/2026"), "");
  EXPECT_EQ(fecha_iso("marzo"), "");
  EXPECT_EQ(fecha_texto("2026-03-03"), "03/03/2026");
}

// A database whose names were keyed by an earlier matching rule (as one from an older
// version of the program): on opening, the keys are made again, so an invoice read today
// still finds the ingredient, its remembered supplier wording and the lines still waiting.
TEST_F(Store, NamesKeyedByAnEarlierRuleAreKeyedAgainOnOpening) {
  ASSERT_TRUE(store_->crear_ingrediente("Pimiento verde", Unidad::kg, 10).ok());
  import(verduras("B11111111", "V-1", {by_kilo("PIMIENTO VERDE ITALIANO", "3", 2.10)}));
  import(verduras("B11111111", "V-2", {by_kilo("Cebolleta tierna", "1", 1.90)}));
  const auto italiano = waiting(*store_, "PIMIENTO VERDE ITALIANO");
  ASSERT_TRUE(italiano.has_value());
  Decision assign;
  assign.accion = Decision::Accion::asignar;
  assign.ingrediente_id = find("Pimiento verde")->id;
  ASSERT_TRUE(store_->resolver_pendiente(italiano->id, assign).ok());
  // The store has to be closed before the file is changed behind its back through a second
  // connection.
  store_.reset();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // The prefix makes each stored key one that no name read today could produce, so the matches
    // below can only work if the keys were made anew. Emptying ajustes also removes whatever the
    // store had noted there.
    for (const char* sql :
         {"UPDATE ingredientes SET clave = 'viejo ' || clave",
          "UPDATE nombres SET clave = 'viejo ' || clave",
          "UPDATE reglas SET clave = 'viejo ' || clave",
          "UPDATE pendientes SET clave = 'viejo ' || clave", "DELETE FROM ajustes"})
      ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
  }
  auto reopened = KitchenStore::open(path_, kClock);
  ASSERT_TRUE(reopened.ok()) << reopened.detail();
  store_ = std::move(*reopened);
  // The ingredient's own name, the supplier's remembered wording and a line still waiting.
  EXPECT_EQ(import(verduras("B22222222", "W-1", {by_kilo("Pimiento verde", "2", 2.40)})).precios,
            1);
  // The same supplier as the decision above, so this goes through the remembered wording rather
  // than the ingredient's own name.
  EXPECT_EQ(
      import(verduras("B11111111", "V-3", {by_kilo("PIMIENTO VERDE ITALIANO", "3", 2.20)})).precios,
      1);
  ASSERT_TRUE(store_->crear_ingrediente("Cebolleta tierna", Unidad::kg, 0).ok());
  EXPECT_FALSE(waiting(*store_, "Cebolleta tierna").has_value());
  // The line that waited through the reopening is priced as soon as its ingredient exists, which
  // shows that the keys of waiting lines were remade too.
  EXPECT_DOUBLE_EQ(last_price("Cebolleta tierna"), 1.90);
}

TEST(DamagedDatabase, IsSetAsideNeverOverwritten) {
  QTemporaryDir dir;
  const std::string path = (dir.path() + "/cocina.sqlite").toStdString();
  {
    // Closed at the end of this block, so that the file is complete when its bytes are read below.
    auto s = KitchenStore::open(path, kClock);
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE((*s)->crear_ingrediente("Sepia", Unidad::kg, 0).ok());
  }
  // A database whose pages were overwritten in the middle, and a file that never was one.
  std::string original;
  {
    std::ifstream in(path, std::ios::binary);
    original.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Makes sure there is more than the first page to damage. The first case keeps the 100 bytes of
  // SQLite's file header, so the file still looks like a database at its start; the second has no
  // such header.
  ASSERT_GT(original.size(), 4096u);
  for (const std::string& damaged :
       {original.substr(0, 100) + std::string(original.size() - 100, '\x5a'),
        std::string("esto no es una base de datos, es una lista de la compra\n")}) {
    // SQLite would try to use a log left from the previous database together with the bytes
    // planted here, so both side files go first.
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << damaged;
    }
    auto s = KitchenStore::open(path, kClock);
    ASSERT_TRUE(s.ok()) << s.detail();
    EXPECT_NE((*s)->aviso().find("dañada"), std::string::npos);
    // The new database starts empty: nothing is carried over from the damaged one. It must also
    // accept writes, as the next line shows.
    EXPECT_TRUE((*s)->ingredientes()->empty());
    ASSERT_TRUE((*s)->crear_ingrediente("Sepia", Unidad::kg, 0).ok());
    // The damaged bytes are kept as they were, beside the new database.
    bool kept = false;
    // The second round finds the first round's file here as well, so the content is compared byte
    // for byte and not just the name.
    for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString())) {
      if (e.path().filename().string().find("corrupto") == std::string::npos) continue;
      std::ifstream in(e.path(), std::ios::binary);
      const std::string bytes(std::istreambuf_iterator<char>(in), {});
      if (bytes == damaged) kept = true;
    }
    EXPECT_TRUE(kept);
  }
}

TEST(TwoWriters, TwoProcessesImportingAtOnceLoseNothingAndCountNothingTwice) {
  QTemporaryDir dir;
  const std::string path = (dir.path() + "/cocina.sqlite").toStdString();
  {
    // This block closes its connection before the fork, because an SQLite connection must not be
    // carried into a child process.
    auto s = KitchenStore::open(path, kClock);
    ASSERT_TRUE(s.ok());
    const auto sepia = (*s)->crear_ingrediente("Sepia limpia", Unidad::kg, 0);
    // The owner placed the fishmonger's cuttlefish once; the squid stays pending.
    ASSERT_TRUE((*s)->importar_factura(pescados("PRIMERA", "01/01/2026", 9.0)).ok());
    Decision d;
    d.accion = Decision::Accion::asignar;
    d.ingrediente_id = *sepia;
    // From here on the cuttlefish line is priced without a question, so each counted invoice adds
    // one price and one waiting squid line.
    ASSERT_TRUE((*s)->resolver_pendiente((*s)->pendientes()->at(0).id, d).ok());
  }
  constexpr int kEach = 25;
  // Opens a connection of its own in the process that calls it. The return value serves as the
  // child's exit code: 10 if the store did not open, 20 if an import failed, 0 if all went
  // through.
  const auto writer = [&](int who) {
    auto s = KitchenStore::open(path, kClock);
    if (!s.ok()) return 10;
    // At i = 12 both writers import "COMPARTIDA", with the same date and price; the other numbers
    // carry the writer's own digit and never meet.
    for (int i = 0; i < kEach; ++i) {
      // Each writer has its own invoices, and both import the shared one.
      FacturaEntrada f = pescados(
          i == kEach / 2 ? "COMPARTIDA" : "W" + std::to_string(who) + "-" + std::to_string(i),
          "0" + std::to_string(1 + i % 9) + "/02/2026", 10.0 + i);
      if (!(*s)->importar_factura(f).ok()) return 20;
    }
    return 0;
  };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // Leaves at once with _exit, so the child neither runs the remaining tests nor destroys its copy
  // of dir, which would delete the folder under the parent.
  if (child == 0) ::_exit(writer(2));
  // Runs while the child is writing; waiting for the child first would remove the overlap that is
  // being tested.
  const int mine = writer(1);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(mine, 0);
  // The exit code means something only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  auto s = KitchenStore::open(path, kClock);
  ASSERT_TRUE(s.ok());
  const auto sepia = (*s)->buscar_ingrediente("sepia limpia");
  // One price per invoice: the first one, 2 × 25 invoices with the shared one once.
  EXPECT_EQ((*s)->historial((*sepia)->id)->size(), static_cast<std::size_t>(2 * kEach));
  // Counted like the prices: 1 from the first invoice, 24 from each writer and 1 from the shared
  // invoice make 50.
  EXPECT_EQ((*s)->pendientes()->size(), static_cast<std::size_t>(2 * kEach));  // the squid
}

}  // namespace
}  // namespace fondalia::kitchen
