// The kitchen through the command line: importing costing sheets and invoices, listing,
// price history, recosting a month, and the usual exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/io/json.hpp"
#include "core/session/data_persistence.hpp"
#include "run_cli.hpp"

namespace fondalia {
namespace {

using fondalia::testing::run_cli;
namespace fs = std::filesystem;

// Drives the `cocina` command against a real database file and checks its JSON, messages and exit
// codes. Every test gets its own temporary folder from the fixture, and the fixture's `cocina`
// method points each run at the database in it. Each run is separate, so what one import stores
// reaches the next command only through that file. The order of calls within a test therefore
// matters: prices, recipes and pending lines exist only after an import.
const std::string kCorpus = std::string(FONDALIA_TEST_DATA) + "/pdf/corpus/";

// Owns a new folder for as long as the object lives; the destructor removes it with everything the
// commands wrote there.
struct TempDir {
  fs::path path;
  TempDir() {
    // `mkdtemp` writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/fondalia-cocina-XXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
};

// Requires the closing line break and cuts it before parsing. Text that is not JSON records a
// failure and gives a null value.
Json parse_out(const std::string& out) {
  EXPECT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\n');
  const Outcome<Json> p = parse_json(out.substr(0, out.size() - 1));
  EXPECT_TRUE(p.ok()) << p.detail() << out;
  return p.ok() ? p.value() : Json();
}

class Cocina : public ::testing::Test {
 protected:
  std::string db() const { return (dir_.path / "cocina.sqlite").string(); }
  // Puts the command and the database in front of the test's own words: `{"recetas"}` runs as
  // `cocina --db <path> recetas`. The arguments are taken by value, so the caller's list stays as
  // it was.
  testing::CliRun cocina(std::vector<std::string> args) {
    args.insert(args.begin(), {"cocina", "--db", db()});
    return run_cli(args, 60);
  }
  // GoogleTest builds a new fixture for each test, so no test sees another's database.
  TempDir dir_;
};

TEST_F(Cocina, SheetsAndInvoicesBecomeRecipesAndPrices) {
  const auto first =
      cocina({"importar", kCorpus + "escandallo_merma_lo.pdf", kCorpus + "escandallo_codigo_ch.pdf",
              kCorpus + "factura_cliente_primero_rl.pdf"});
  ASSERT_EQ(first.code, 0) << first.err;
  const Json imported = parse_out(first.out);
  ASSERT_EQ(imported.size(), 3u);
  EXPECT_EQ(imported[0]["tipo"], "escandallo");
  EXPECT_EQ(imported[0]["plato"], "Gazpacho andaluz");
  EXPECT_EQ(imported[0]["precios"], 6);
  EXPECT_EQ(imported[2]["tipo"], "factura");
  EXPECT_EQ(imported[2]["ya_importado"], false);
  EXPECT_EQ(imported[2]["precios"], 1);  // the cod of the sheet; the rest is new

  // Importing the same invoice twice succeeds and is only marked as already known. The price
  // history of two points below shows that the repeat added none.
  const auto again = cocina({"importar", kCorpus + "factura_cliente_primero_rl.pdf"});
  ASSERT_EQ(again.code, 0);
  EXPECT_EQ(parse_out(again.out)[0]["ya_importado"], true);

  // Asked in capitals, answered with the name as stored: case does not matter in the search.
  const auto prices = cocina({"precios", "BACALAO DESALADO"});
  ASSERT_EQ(prices.code, 0) << prices.err;
  const Json p = parse_out(prices.out);
  EXPECT_EQ(p["nombre"], "Bacalao desalado");
  EXPECT_EQ(p["unidad"], "kg");
  // The sheet has no date of its own (it takes the day it was imported); the invoice's is
  // printed on it.
  ASSERT_EQ(p["historial"].size(), 2u);
  // Found by its document and not by position, because the sheet's date depends on the day the
  // test runs.
  const Json* invoice = nullptr;
  for (const Json& point : p["historial"])
    if (point["documento"] == "factura_cliente_primero_rl.pdf") invoice = &point;
  ASSERT_NE(invoice, nullptr);
  EXPECT_EQ((*invoice)["fecha"], "2026-06-01");
  EXPECT_EQ((*invoice)["nif"], "A39876543");
  EXPECT_EQ((*invoice)["proveedor"], "Pescados Cantábrico S.A.");
  // 17 kg at 34,10 less 5 %: what was paid per kilo.
  EXPECT_NEAR((*invoice)["precio"].get<double>(), 550.72 / 17, 1e-9);
  // The printed line is kept as it stands beside the price taken from it. 34.10 less 5 % would be
  // 32.395 a kilo, while 550.72 / 17 is 32.3953; the tolerance above accepts only the second.
  EXPECT_EQ((*invoice)["linea"], "5544  Bacalao desalado  17  34,10  5  550,72");

  const Json recipes = parse_out(cocina({"recetas"}).out);
  ASSERT_EQ(recipes.size(), 2u);
  // The gazpacho was imported first but is listed second, so the list does not follow the order of
  // import.
  EXPECT_EQ(recipes[0]["plato"], "Bacalao al pil pil");
  EXPECT_EQ(recipes[1]["ingredientes"].size(), 6u);

  const Json pending = parse_out(cocina({"pendientes"}).out);
  EXPECT_EQ(pending.size(), 4u);
  // The id comes from the listing itself; once skipped, that line leaves the list, from four to
  // three.
  const auto skipped =
      cocina({"resolver", std::to_string(pending[0]["id"].get<long long>()), "omitir"});
  EXPECT_EQ(skipped.code, 0) << skipped.err;
  EXPECT_EQ(parse_out(cocina({"pendientes"}).out).size(), 3u);

  const Json ingredients = parse_out(cocina({"ingredientes"}).out);
  EXPECT_EQ(ingredients.size(), 10u);
}

TEST_F(Cocina, RecostingWritesANewSessionWithTheRecipeCosts) {
  ASSERT_EQ(cocina({"importar", kCorpus + "escandallo_merma_lo.pdf"}).code, 0);
  DatosRestaurante datos;
  datos.nombre_restaurante = "Taberna La Parra";
  // Only the gazpacho has a sheet in the database. The flan shows that a dish without a recipe is
  // reported and keeps its cost of 0.9.
  datos.platos = {Plato("Gazpacho andaluz", 6.5, 2.0, 300, "entrante"),
                  Plato("Flan de huevo", 4.0, 0.9, 120, "postre")};
  const std::string base = (dir_.path / "mes.json").string();
  const std::string out = (dir_.path / "mes_recosteado.json").string();
  ASSERT_TRUE(save_session(datos, base).ok());
  const auto r = cocina({"recostear", base, "--salida", out});
  ASSERT_EQ(r.code, 0) << r.err;
  const Json j = parse_out(r.out);
  EXPECT_EQ(j["platos"][0]["estado"], "recosteado");
  EXPECT_EQ(j["platos"][1]["estado"], "sin receta");
  DatosRestaurante after;
  // Read back with the program's own session code, so the new file must also be one that it can
  // load.
  const auto session = read_session(out);
  ASSERT_TRUE(session.ok());
  ASSERT_TRUE(apply_session(after, *session).ok());
  // 4.49 / 4 is 1.1225. The tolerance lets a cost rounded to cents, 1.12, pass, but not 1.13 nor
  // the old 2.0.
  EXPECT_NEAR(after.platos[0].coste_mp, 4.49 / 4, 0.006);
  EXPECT_DOUBLE_EQ(after.platos[1].coste_mp, 0.9);
  EXPECT_EQ(after.platos[0].categoria, "entrante");
}

TEST_F(Cocina, ExitCodesAndMessages) {
  // Code 2 stands for a command written wrongly, code 1 for a well-formed one that could not be
  // carried out; `in_err` is a piece of text that stderr must contain.
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* in_err;
  } const cases[] = {
      {{}, 2, "Uso: fondalia-cli cocina"},
      {{"cocinar"}, 2, "desconocida"},
      {{"ingredientes", "de más"}, 2, "no lleva más argumentos"},
      {{"ingredientes", "--salida", "x.json"}, 2, "no se usa con"},
      {{"recostear", "mes.json"}, 2, "--salida"},
      {{"precios", "caviar"}, 1, "No hay ningún ingrediente llamado «caviar»."},
      {{"importar", kCorpus + "menu_bistro_ch.pdf"}, 1, "No se ha podido importar"},
      {{"importar", "/no/existe.pdf"}, 1, "No se ha podido importar"},
      {{"resolver", "99", "omitir"}, 1, "ya no está pendiente"},
  };
  for (const Case& c : cases) {
    // `front()` needs at least one element, so the case without arguments gets a label of its own.
    SCOPED_TRACE(c.args.empty() ? std::string("(nada)") : c.args.front());
    const auto r = cocina(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.in_err), std::string::npos) << r.err;
    if (c.code == 1) {
      EXPECT_TRUE(r.out.empty());
    }
  }
  // Goes straight to `run_cli`: help is asked for without naming a database.
  const auto help = run_cli({"cocina", "--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("recostear SESION.json --salida NUEVA.json"), std::string::npos);
}

TEST_F(Cocina, ADamagedDatabaseIsReportedAndSetAside) {
  {
    // The enclosing block closes the stream, so the bytes are in the file before the command opens
    // it.
    std::ofstream f(db(), std::ios::binary);
    f << "no es una base de datos";
  }
  const auto r = cocina({"ingredientes"});
  EXPECT_EQ(r.code, 0);
  // The command carries on with an empty kitchen: a valid, empty list on stdout and the notice on
  // stderr.
  EXPECT_EQ(r.out, "[]\n");
  EXPECT_NE(r.err.find("dañada"), std::string::npos);
  // The damaged file must still be there under another name, and just once, in the same folder as
  // the database.
  int aside = 0;
  for (const auto& e : fs::directory_iterator(dir_.path))
    if (e.path().filename().string().find("corrupto") != std::string::npos) ++aside;
  EXPECT_EQ(aside, 1);
}

}  // namespace
}  // namespace fondalia
