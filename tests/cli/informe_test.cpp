// The command-line contract: outputs, exit codes and messages.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/io/json.hpp"
#include "run_cli.hpp"

namespace fondalia {
namespace {

using fondalia::testing::run_cli;
namespace fs = std::filesystem;

const std::string kDemo = std::string(FONDALIA_SOURCE_ROOT) + "/examples/demo_session.json";

// Overwrites what an earlier run left under the same name. The stream is a temporary that closes
// at the end of its statement, so the file is complete on disk before the command gets its path.
// Each file needs its own name, or one session replaces another.
std::string temp_file(const std::string& name, const std::string& content) {
  const fs::path p = fs::temp_directory_path() / ("fondalia-cli-" + name);
  std::ofstream(p, std::ios::binary) << content;
  return p.string();
}

TEST(Cli, InformeOnTheDemoSession) {
  const auto r = run_cli({"informe", kDemo});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.err.empty());
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), '\n');
  // On empty output size() - 1 would wrap round, so the ASSERT above has to come first.
  const Outcome<Json> parsed = parse_json(r.out.substr(0, r.out.size() - 1));
  ASSERT_TRUE(parsed.ok()) << parsed.detail();
  // "corto_plazo" and "menu_engineering" sort before "restaurante", so this holds only while the
  // report keeps its own member order instead of an alphabetical one.
  EXPECT_EQ(parsed.value().begin().key(), "restaurante");
  EXPECT_TRUE(parsed.value()["menu_engineering"].contains("clasificacion"));
  EXPECT_EQ(r.out, dump_json(parsed.value()) + "\n");  // our own layout, round-tripped
}

// The demo is one month: its stock turns about sixteen times a year and lasts some three
// weeks (not the nine months a monthly turn read as yearly would give), and the cheesecake
// is told a price visibly above the one it has.
TEST(Cli, InformeSpeaksOfTheYearAndOfRealRises) {
  const auto r = run_cli({"informe", kDemo});
  ASSERT_EQ(r.code, 0) << r.err;
  const Outcome<Json> parsed = parse_json(r.out.substr(0, r.out.size() - 1));
  ASSERT_TRUE(parsed.ok()) << parsed.detail();
  const Json& stock = parsed.value()["corto_plazo"]["stock"];
  const double consumo = stock["consumo_periodo"].get<double>();
  const double medio = stock["stock_medio"].get<double>();
  // One month of consumption times 12 gives the yearly turn. The days of stock shrink by the same
  // factor: 22.6 here, against about 271 (22.6 × 12) for a monthly turn.
  EXPECT_DOUBLE_EQ(stock["rotacion"].get<double>(), consumo * 12 / medio);
  EXPECT_NEAR(stock["dias_stock"].get<double>(), 22.6, 0.05);
  EXPECT_EQ(stock["eficiencia"], "Baja");
  // Without this flag the test would pass when no line names the dish, since nothing would be
  // compared.
  bool cheesecake = false;
  for (const Json& line : parsed.value()["menu_engineering"]["recomendaciones"]) {
    if (line.get<std::string>().find("'Tarta de queso'") == std::string::npos) continue;
    cheesecake = true;
    EXPECT_EQ(line, "🔄 VACA 'Tarta de queso': Margen bajo (5.00€). Considerar subir a ~6.60€.");
  }
  EXPECT_TRUE(cheesecake);
}

TEST(Cli, InfinityIsNull) {
  // A session with only a version loads, while the bare "{}" of the next test is refused. JSON has
  // no number for infinity, hence null.
  const auto r = run_cli({"informe", temp_file("empty-menu.json", R"({"version": "1.1.0"})")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"dias_stock\": null"), std::string::npos);
  EXPECT_NE(r.out.find("\"payback_meses\": null"), std::string::npos);
}

TEST(Cli, BadInputAndWrongUsage) {
  // Code 1 is a session that could not be loaded, 2 a wrong command line.
  struct Case {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"informe", "/nonexistent/s.json"}, 1},
      {{"informe", temp_file("bad.json", "{ not json")}, 1},
      {{"informe", temp_file("empty.json", "{}")}, 1},
      {{"informe", temp_file("kinds.json", R"({"costes_fijos": {"alquiler": "x"}})")}, 1},
      {{"informe"}, 2},
      {{"informe", "a", "b"}, 2},
      {{"desconocida"}, 2},
      {{}, 2},
  };
  for (const Case& c : cases) {
    const auto r = run_cli(c.args);
    EXPECT_EQ(r.code, c.code) << (c.args.empty() ? "" : c.args.back()) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_FALSE(r.err.empty());
  }
  const auto bad = run_cli({"informe", "/nonexistent/s.json"});
  EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
}

TEST(Cli, AbsurdSessionValuesStopEveryCommand) {
  // The tokens are read, so the owner is told which figure is wrong instead of "not JSON".
  const std::string nan = temp_file("nan.json", R"({"platos": [{"nombre": "A",
      "precio_venta": NaN, "coste_mp": 1, "unidades_vendidas": 3}]})");
  // 2,000,000,000 still fits a signed 32-bit integer, so it is the limit of 1,000,000,000 that
  // refuses it, not a failed conversion.
  const std::string units = temp_file("units.json", R"({"platos": [{"nombre": "A",
      "precio_venta": 10, "coste_mp": 1, "unidades_vendidas": 2000000000}]})");
  // Amounts below nothing, as a slip of the keyboard or a bad import leaves them.
  const std::string negative = temp_file("negative.json", R"({
      "costes_fijos": {"alquiler": -5000.0},
      "costes_variables": {"coste_mp_total": -9000.0},
      "stock": {"stock_final": -7400.0},
      "platos": [{"nombre": "A", "precio_venta": -8.5, "coste_mp": 1, "unidades_vendidas": 3}]})");
  const std::string dish_price = temp_file("dish_price.json", R"({"platos": [{"nombre": "A",
      "precio_venta": 10, "coste_mp": 1, "unidades_vendidas": 3}, {"nombre": "B",
      "precio_venta": -8.5, "coste_mp": 1, "unidades_vendidas": 3}]})");
  const std::string xlsx = (fs::temp_directory_path() / "fondalia-cli-absurd.xlsx").string();
  const std::vector<std::vector<std::string>> calls = {
      {"informe"},
      {"salud"},
      {"simular", "--precio", "5"},
      {"predecir"},
      {"diagnostico"},
      {"preguntar", "¿cómo voy?"},
      {"soporte", "diario"},
      {"exportar", "--xlsx", xlsx},
  };
  // Each session meets each command, 4 × 8 = 32 runs. The negative session holds several bad
  // figures, yet the message names just the rent. std::pair deduction turns the literals into
  // pointers, which gives the braced elements the common type the loop needs.
  for (const auto& [session, message] :
       {std::pair{nan, "«precio_venta» del plato 1 debe ser un número finito."},
        std::pair{units, "«unidades_vendidas» del plato 1 debe estar entre 0 y 1.000.000.000."},
        std::pair{negative,
                  "«alquiler» del bloque «costes_fijos» debe estar entre 0 y "
                  "1.000.000.000."},
        std::pair{dish_price, "«precio_venta» del plato 2 debe estar entre 0 y 1.000.000.000."}}) {
    for (const auto& call : calls) {
      std::vector<std::string> args = call;
      // Works on a copy, so calls stays intact for the next session: "simular --precio 5" becomes
      // "simular SESSION --precio 5".
      args.insert(args.begin() + 1, session);
      const auto r = run_cli(args);
      EXPECT_EQ(r.code, 1) << call[0] << r.err;
      EXPECT_TRUE(r.out.empty()) << call[0] << r.out;
      EXPECT_EQ(r.err, std::string("Error cargando sesión: El archivo de sesión no es válido: ") +
                           message + "\n")
          << call[0];
    }
  }
  // exportar was given this path with each bad session, so no workbook may be written before the
  // session passes.
  EXPECT_FALSE(fs::exists(xlsx));
}

// Figures a hair above nothing make ratios astronomically large: the readable summary
// says "más de 1,000,000" instead of printing hundreds of digits.
TEST(Cli, TinyPricesNeverPrintHundredsOfDigits) {
  // 1e-300 is above 0, so it passes the range check. The dishes bring in 30 × 1e-300 + 3 × 2e-300
  // = 3.6e-299, and 900 of raw material over that is about 2.5e303 per cent: still finite, so a
  // test for infinity would miss it, and over 300 digits long.
  const std::string tiny = temp_file("tiny.json", R"({
      "restaurante": {"clientes_mes": 100, "asientos": 40},
      "costes_fijos": {"alquiler": 1500.0, "salarios_fijos": 3000.0},
      "costes_variables": {"coste_mp_total": 900.0},
      "stock": {"stock_inicial": 1e-300, "stock_final": 1e-300, "compras_periodo": 500.0},
      "platos": [{"nombre": "A", "precio_venta": 1e-300, "coste_mp": 1e-300,
                  "unidades_vendidas": 30},
                 {"nombre": "B", "precio_venta": 2e-300, "coste_mp": 0.0,
                  "unidades_vendidas": 3}]})");
  const auto r = run_cli({"diagnostico", tiny});
  ASSERT_EQ(r.code, 0) << r.err;
  // Finds the longest line in bytes, so accents and emoji count more than once. The limit of 200
  // is still too short for a ratio of 300 digits.
  std::size_t longest = 0, start = 0;
  for (std::size_t end = r.out.find('\n'); end != std::string::npos;
       start = end + 1, end = r.out.find('\n', start))
    longest = std::max(longest, end - start);
  EXPECT_LT(longest, 200u) << r.out;
  EXPECT_NE(r.out.find("Materia prima:       más de 1,000,000%"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("⚠️ Materia prima (más de 1,000,000%)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Rotación de stock más de 1,000,000"), std::string::npos) << r.out;
}

TEST(Cli, FailureLineCarriesThePreciseReason) {
  // The libraries only describe the failure; the command prints it, once, as one line.
  const std::string broken = temp_file("broken.json", "{\n \"a\": 1,\n  \"b\": ,\n}");
  const std::string folder = "/nonexistent/fondalia/";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // In the last two cases only the destination folder is missing, so they cover failures while
  // writing; stdout must be empty even then.
  const Case cases[] = {
      {{"informe", broken},
       "Error cargando sesión: el archivo no es un JSON válido: valor JSON no válido (línea 3, "
       "columna 8)\n"},
      {{"exportar", kDemo, "--xlsx", folder + "x.xlsx"},
       "No se pudo exportar el Excel: no existe el archivo o la carpeta: " + folder + "x.xlsx\n"},
      {{"importar", std::string(FONDALIA_TEST_DATA) + "/pdf/menu_tabla.pdf", "--salida",
        folder + "s.json"},
       "Error guardando sesión: no existe el archivo o la carpeta: " + folder + "s.json\n"},
  };
  for (const Case& c : cases) {
    const auto r = run_cli(c.args);
    EXPECT_EQ(r.code, 1) << c.args[0];
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(Cli, SpanishHelp) {
  const auto r = run_cli({"--help"});
  // Help that was asked for is a success on stdout, whereas a call without arguments exits with 2.
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("Uso: fondalia-cli"), std::string::npos);
}

}  // namespace
}  // namespace fondalia
