// fondalia-cli predecir, salud and simular: outputs, exit codes and messages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/io/json.hpp"
#include "run_cli.hpp"

namespace fondalia {
namespace {

using fondalia::testing::run_cli;

// Drives the `predecir`, `salud` and `simular` commands through `run_cli` and judges them by exit
// code, stdout and stderr. On success stdout holds one JSON document and a final newline;
// `parse_output` strips the newline and parses the rest, and the tests then compare fields, key
// order or the raw text. On failure stdout must be empty and stderr must contain a given Spanish
// message. Exit code 2 stands for a badly formed command line, 1 for a well-formed one whose value
// or file is refused.
const std::string kDemo = std::string(FONDALIA_SOURCE_ROOT) + "/examples/demo_session.json";
const std::string kThree = std::string(FONDALIA_TEST_DATA) + "/ml/tres_platos.json";

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only compile in functions that
// return void.
Json parse_output(const fondalia::testing::CliRun& r) {
  EXPECT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back(), '\n');
  const Outcome<Json> parsed = parse_json(r.out.substr(0, r.out.size() - 1));
  EXPECT_TRUE(parsed.ok()) << parsed.detail();
  return parsed.value();
}

// Returns the keys in iteration order, so comparing the result with a list checks the order of the
// output as well as its content.
std::vector<std::string> keys(const Json& j) {
  std::vector<std::string> out;
  for (const auto& [k, v] : j.items())
    out.push_back(k);
  return out;
}

TEST(CliEngine, PredecirOnTheDemoSession) {
  const auto r = run_cli({"predecir", kDemo});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.err.empty());
  const Json j = parse_output(r);
  // The expected list is not alphabetical: the test fails if the JSON type sorts its keys instead
  // of keeping the order they were written in.
  EXPECT_EQ(keys(j), (std::vector<std::string>{"entrenamiento", "salud", "prediccion_ingresos",
                                               "prediccion_demanda", "precios", "grupos"}));
  EXPECT_EQ(j["entrenamiento"]["success"], true);
  EXPECT_EQ(j["entrenamiento"]["models_trained"],
            (Json{"revenue", "demand", "clustering", "price_opt"}));
  EXPECT_EQ(j["prediccion_ingresos"].size(), 6u);
  EXPECT_EQ(j["prediccion_demanda"].size(), 6u);
  EXPECT_EQ(j["precios"].size(), 18u);
  EXPECT_EQ(j["grupos"].size(), 18u);
  EXPECT_EQ(j["prediccion_ingresos"][0]["confianza"], 90);
  // Dumping the parsed value must give back the same bytes, which pins indentation, key order and
  // number formatting, not just the values.
  EXPECT_EQ(r.out, dump_json(j) + "\n");
  // Deterministic from one run to the next.
  EXPECT_EQ(run_cli({"predecir", kDemo}).out, r.out);
}

TEST(CliEngine, PredecirWithThreeDishesHasNoGroups) {
  const auto r = run_cli({"predecir", kThree});
  ASSERT_EQ(r.code, 0) << r.err;
  const Json j = parse_output(r);
  EXPECT_EQ(j["entrenamiento"]["models_trained"], (Json{"revenue", "demand", "price_opt"}));
  // The key must be absent, not false, when no clustering ran; `grupos` on the other hand stays in
  // the output as an empty array.
  EXPECT_FALSE(j["entrenamiento"].contains("clustering_ok"));
  EXPECT_EQ(j["grupos"], Json::array());
}

TEST(CliEngine, SaludIsTheHealthScoreWithoutTraining) {
  const auto r = run_cli({"salud", kDemo});
  ASSERT_EQ(r.code, 0) << r.err;
  const Json j = parse_output(r);
  EXPECT_EQ(keys(j), (std::vector<std::string>{"score", "nivel", "details", "recomendaciones"}));
  // The two commands must agree on the whole block, so a change to the score in one path only is
  // caught here.
  EXPECT_EQ(j, parse_output(run_cli({"predecir", kDemo}))["salud"]);
}

TEST(CliEngine, SimularAppliesTheOptions) {
  struct Case {
    std::vector<std::string> options;
    // What `ingresos_antes` is multiplied by. A price rise also loses clients, 0.3 % for each 1 %:
    // +10 % gives 1.1 * 0.97 = 1.067. With +30 % price and +50 % clients, the clients become 1.5 *
    // 0.91 = 1.365. Cost options leave revenue alone, hence 1.0.
    double revenue_factor;
  };
  const Case cases[] = {
      {{}, 1.0},
      {{"--precio", "10"}, 1.1 * 0.97},
      {{"--clientes", "-12.5"}, 0.875},
      {{"--precio", "+30", "--clientes", "50"}, 1.3 * 1.365},
      {{"--mp", "-10", "--personal", "5"}, 1.0},
      {{"--clientes", "-100"}, 0.0},  // the ends of the range are simulated
      {{"--clientes", "1000"}, 11.0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"simular", kDemo};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto r = run_cli(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const Json j = parse_output(r);
    const double antes = j["ingresos_antes"].get<double>();
    EXPECT_NEAR(j["ingresos_despues"].get<double>(), antes * c.revenue_factor, 1e-6)
        << ::testing::PrintToString(c.options);
  }
  // Options may come before the session file.
  const auto r = run_cli({"simular", "--mp", "-10", kDemo});
  ASSERT_EQ(r.code, 0) << r.err;
  // A cut in costs gives a positive `impacto`: the sign follows the profit, not the cost.
  EXPECT_NEAR(parse_output(r)["impacto"].get<double>(), 954.308, 1e-6);  // 10 % of 9543.08
  const Json none = parse_output(run_cli({"simular", kDemo}));
  EXPECT_EQ(none["impacto"].get<double>(), 0.0);
  EXPECT_EQ(none["costes_despues"], none["costes_antes"]);
}

TEST(CliEngine, UsageAndInputErrors) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;  // part of stderr
  };
  // The limits -100 and 1000 are themselves accepted by the simulation test above, so -100.5 and
  // 1000.01 probe just outside them. `-1e4` and `1e300` are read as numbers and fail on range with
  // code 1, while `nan` and `5%` are not accepted as numbers and give code 2.
  const Case cases[] = {
      {{"predecir"}, 2, "Uso: fondalia-cli predecir SESION.json"},
      {{"salud", kDemo, kDemo}, 2, "Uso: fondalia-cli salud SESION.json"},
      {{"simular"}, 2, "Uso: fondalia-cli simular SESION.json"},
      {{"simular", kDemo, "--precio", "diez"}, 2, "El valor de --precio no es un número: «diez»."},
      {{"simular", kDemo, "--mp", "5%"}, 2, "El valor de --mp no es un número: «5%»."},
      {{"simular", kDemo, "--clientes", "nan"}, 2, "El valor de --clientes no es un número"},
      {{"simular", kDemo, "--personal"}, 2, "Falta el valor de la opción --personal."},
      {{"simular", kDemo, "--precio", "1", "--precio", "2"}, 2, "aparece más de una vez"},
      {{"simular", kDemo, "--iva", "3"}, 2, "Opción desconocida: «--iva»."},
      // Changes that would make prices, costs or clients negative, or are plainly typos.
      {{"simular", kDemo, "--precio", "-100.5"},
       1,
       "El cambio de --precio debe estar entre -100 y 1000 %: «-100.5»."},
      {{"simular", kDemo, "--clientes", "1000.01"}, 1, "El cambio de --clientes debe estar entre"},
      {{"simular", kDemo, "--mp", "1e300"}, 1, "El cambio de --mp debe estar entre"},
      {{"simular", kDemo, "--personal", "-1e4"}, 1, "El cambio de --personal debe estar entre"},
      {{"predecir", "/no/existe.json"}, 1, "Error cargando sesión"},
      {{"simular", "/no/existe.json", "--precio", "5"}, 1, "Error cargando sesión"},
  };
  for (const Case& c : cases) {
    const auto r = run_cli(c.args);
    EXPECT_EQ(r.code, c.code) << ::testing::PrintToString(c.args);
    EXPECT_TRUE(r.out.empty()) << ::testing::PrintToString(c.args);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << ::testing::PrintToString(c.args) << "\n"
                                                        << r.err;
  }
}

}  // namespace
}  // namespace fondalia
