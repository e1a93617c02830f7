// The command-line contract: outputs, exit codes and messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/json.hpp"
#include "run_cli.hpp"

namespace fondalia {
namespace {

using fondalia::testing::run_cli;
namespace fs = std::filesystem;

const std::string kDemo = std::string(FONDALIA_SOURCE_ROOT) + "/examples/demo_session.json";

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
  const Outcome<Json> parsed = parse_json(r.out.substr(0, r.out.size() - 1));
  ASSERT_TRUE(parsed.ok()) << parsed.detail();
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
  EXPECT_DOUBLE_EQ(stock["rotacion"].get<double>(), consumo * 12 / medio);
  EXPECT_NEAR(stock["dias_stock"].get<double>(), 22.6, 0.05);
  EXPECT_EQ(stock["eficiencia"], "Baja");
  bool cheesecake = false;
  for (const Json& line : parsed.value()["menu_engineering"]["recomendaciones"]) {
    if (line.get<std::string>().find("'Tarta de queso'") == std::string::npos) continue;
    cheesecake = true;
    EXPECT_EQ(line, "🔄 VACA 'Tarta de queso': Margen bajo (5.00€). Considerar subir a ~6.60€.");
  }
  EXPECT_TRUE(cheesecake);
}

TEST(Cli, InfinityIsNull) {
  const auto r = run_cli({"informe", temp_file("empty-menu.json", R"({"version": "1.1.0"})")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("\"dias_stock\": null"), std::string::npos);
  EXPECT_NE(r.out.find("\"payback_meses\": null"), std::string::npos);
}

TEST(Cli, BadInputAndWrongUsage) {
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
  const std::string units = temp_file("units.json", R"({"platos": [{"nombre": "A",
      "precio_venta": 10, "coste_mp": 1, "unidades_vendidas": 2000000000}]})");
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
  for (const auto& [session, message] :
       {std::pair{nan, "«precio_venta» del plato 1 debe ser un número finito."},
        std::pair{units, "«unidades_vendidas» del plato 1 debe estar entre 0 y 1.000.000.000."}}) {
    for (const auto& call : calls) {
      std::vector<std::string> args = call;
      args.insert(args.begin() + 1, session);
      const auto r = run_cli(args);
      EXPECT_EQ(r.code, 1) << call[0] << r.err;
      EXPECT_TRUE(r.out.empty()) << call[0] << r.out;
      EXPECT_EQ(r.err, std::string("Error cargando sesión: El archivo de sesión no es válido: ") +
                           message + "\n")
          << call[0];
    }
  }
  EXPECT_FALSE(fs::exists(xlsx));
}

TEST(Cli, FailureLineCarriesThePreciseReason) {
  // The libraries only describe the failure; the command prints it, once, as one line.
  const std::string broken = temp_file("broken.json", "{\n \"a\": 1,\n  \"b\": ,\n}");
  const std::string folder = "/nonexistent/fondalia/";
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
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
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("Uso: fondalia-cli"), std::string::npos);
}

}  // namespace
}  // namespace fondalia
