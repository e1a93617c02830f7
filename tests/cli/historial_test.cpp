// The history of analysed months through the command line: storing, listing, evolution,
// and forecasts that learn from the stored months.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/io/json.hpp"
#include "core/session/data_persistence.hpp"
#include "run_cli.hpp"

namespace fondalia {
namespace {

using fondalia::testing::run_cli;
namespace fs = std::filesystem;

// Builds a run of invented months, stores them with `historial guardar` and checks what the other
// commands make of them. `month_name` and `month_data` turn the same index into a month and its
// figures, and `write_session` saves these as a session file for the command to read. The
// evolution is compared with the `informe` of each session, and the forecasts with a run that has
// no history. Each test keeps its history in its own temporary folder, passed with `--dir` or
// `--historial`.
const std::string kDemo = std::string(FONDALIA_SOURCE_ROOT) + "/examples/demo_session.json";

// Removes the folder in its destructor, so it goes away even when an ASSERT leaves the test early.
// It must not be copied: the copy's destructor would delete the folder while the original still
// uses it.
struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/fondalia-historial-XXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
};

// Drops the last character, the newline that ends the output, before parsing.
Json parse_out(const std::string& out) {
  EXPECT_FALSE(out.empty());
  const Outcome<Json> p = parse_json(out.substr(0, out.size() - 1));
  EXPECT_TRUE(p.ok()) << p.detail() << out;
  return p.value();
}

// Counts months from January 2025, starting at 0: index 11 gives 2025-12 and index 13 gives
// 2026-02.
std::string month_name(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d", 2025 + i / 12, i % 12 + 1);
  return buf;
}

// Month i of a restaurant whose trade moves with the season; month 5 sells nothing.
DatosRestaurante month_data(int i) {
  DatosRestaurante d;
  d.nombre_restaurante = "Casa Pepa";
  d.clientes_mes = 1500 + 37 * i;
  d.asientos = 45;
  d.alquiler = 2500;
  d.salarios_fijos = 7000 + 10.5 * i;
  d.seguridad_social = 2100;
  d.amortizaciones = 350;
  d.coste_mp_total = 9000 + 123.25 * (i % 12);
  d.salarios_variables = 800;
  d.suministros_variables = 410.1;
  // `i % 12` is the part that repeats each year and `7 * i` a steady growth: month 0 sells 900
  // units of the first dish and month 12 sells 984. In month 5 no dish is sold while clients and
  // costs remain, which gives the later tests a month with costs and zero revenue.
  const long long units = i == 5 ? 0 : 900 + 45 * (i % 12) + 7 * i;
  d.platos = {Plato("Pulpo a la gallega", 18.5 + 0.1 * i, 6.2, units),
              Plato("Tortilla de patatas", 9.0, 2.1, units / 2),
              Plato("Croquetas", 8.25, 2.4, units / 3)};
  return d;
}

std::string write_session(const fs::path& folder, int i) {
  // The session files carry the same saved date whatever the index, so the month in the history
  // has to come from `--mes`.
  const fs::path p = folder / ("sesion-" + month_name(i) + ".json");
  std::ofstream(p, std::ios::binary) << session_file_text(month_data(i), "2026-12-01T09:00:00");
  return p.string();
}

TEST(Historial, TwoYearsStoredGiveTheEvolutionOfTheirReports) {
  TempDir tmp;
  const std::string dir = (tmp.path / "meses").string();
  std::vector<std::string> sessions;
  // Stored out of order: the history is kept in month order all the same.
  for (int i = 23; i >= 0; --i) {
    const std::string s = write_session(tmp.path, i);
    // The loop runs from the newest month to the oldest, so inserting at the front makes
    // `sessions[i]` the file of month `i`.
    sessions.insert(sessions.begin(), s);
    const auto r = run_cli({"historial", "--dir", dir, "guardar", s, "--mes", month_name(i)});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "✅ Mes " + month_name(i) + " guardado en el historial: " + dir + "/" +
                         month_name(i) + ".json\n");
  }

  const auto ev = run_cli({"historial", "--dir", dir, "evolucion"});
  ASSERT_EQ(ev.code, 0) << ev.err;
  EXPECT_TRUE(ev.err.empty());
  const Json list = parse_out(ev.out);
  EXPECT_EQ(ev.out, dump_json(list) + "\n");
  ASSERT_EQ(list.size(), 24u);
  Json prev;
  for (int i = 0; i < 24; ++i) {
    // The expected figures come from the report of the same session and are compared exactly, so
    // the evolution has to reach them by the same arithmetic, not by something merely close to it.
    const Json informe = parse_out(run_cli({"informe", sessions[i]}).out);
    const Json& c = informe["estructura_costes"];
    const Json& e = list[i];
    SCOPED_TRACE(month_name(i));
    EXPECT_EQ(e["mes"], month_name(i));
    for (const char* key : {"ingresos", "costes_totales", "beneficio_neto", "margen_neto_pct",
                            "pct_materia_prima", "pct_personal"})
      EXPECT_EQ(e[key], c[key]) << key;
    // Without sales there is no break-even point to give, and the field is null rather than zero.
    if (i == 5) {
      EXPECT_TRUE(e["punto_muerto_euros"].is_null());
    } else {
      EXPECT_EQ(e["punto_muerto_euros"], informe["punto_muerto"]["punto_muerto_euros"]);
    }
    EXPECT_EQ(e["ticket_medio"], informe["corto_plazo"]["ticket_medio"]);
    EXPECT_EQ(e["cash_flow_mensual"], informe["corto_plazo"]["cash_flow_mensual"]);
    // The first stored month has nothing before it to be compared with, so both changes are null.
    if (i == 0) {
      EXPECT_TRUE(e["cambio_ingresos_pct"].is_null());
      EXPECT_TRUE(e["cambio_beneficio"].is_null());
    } else {
      const double ing = c["ingresos"].get<double>(), prev_ing = prev["ingresos"].get<double>();
      // A percentage over zero revenue has no meaning. This happens for month 6, which follows the
      // month without sales; its change in profit is still a plain difference and is given.
      if (prev_ing == 0) {
        EXPECT_TRUE(e["cambio_ingresos_pct"].is_null());
      } else {
        // Exact equality of doubles holds only if the program does the same steps in the same
        // order; dividing and multiplying in another order may differ in the last digit.
        EXPECT_EQ(e["cambio_ingresos_pct"].get<double>(), (ing - prev_ing) / prev_ing * 100);
      }
      EXPECT_EQ(e["cambio_beneficio"].get<double>(),
                c["beneficio_neto"].get<double>() - prev["beneficio_neto"].get<double>());
    }
    prev = c;
  }
  EXPECT_EQ(list[5]["ingresos"], 0.0);
  EXPECT_TRUE(list[6]["cambio_ingresos_pct"].is_null());  // after a month without revenue

  // The last N months keep their change against the month stored before them.
  const Json last =
      parse_out(run_cli({"historial", "--dir", dir, "evolucion", "--meses", "3"}).out);
  ASSERT_EQ(last.size(), 3u);
  // Three months out of 24 are indexes 21 to 23. The first of them equals its entry in the full
  // list, so its change is still measured against month 20, which is not shown.
  EXPECT_EQ(last[0], list[21]);
  EXPECT_EQ(last[2], list[23]);
  EXPECT_EQ(parse_out(run_cli({"historial", "--dir", dir, "evolucion", "--meses", "99"}).out),
            list);

  const auto lista = run_cli({"historial", "--dir", dir, "lista"});
  ASSERT_EQ(lista.code, 0);
  // Compared as raw text to pin the indentation and the order of the keys, which parsing would
  // hide.
  const std::string start =
      "[\n  {\n    \"mes\": \"2025-01\",\n    \"restaurante\": \"Casa Pepa\"\n  },\n  {\n"
      "    \"mes\": \"2025-02\",";
  EXPECT_EQ(lista.out.substr(0, start.size()), start);
  EXPECT_EQ(parse_out(lista.out).size(), 24u);

  const auto again =
      run_cli({"historial", "--dir", dir, "guardar", sessions[3], "--mes", "2026-12"});
  // 2026-12 is index 23 and already stored, so the message says `sustituido` where the first save
  // said `guardado`.
  EXPECT_EQ(again.out, "✅ Mes 2026-12 sustituido en el historial: " + dir + "/2026-12.json\n");
}

TEST(Historial, EmptyOrMissingHistory) {
  TempDir tmp;
  for (const char* order : {"lista", "evolucion"}) {
    const auto r = run_cli({"historial", "--dir", (tmp.path / "nada").string(), order});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "[]\n");
    EXPECT_FALSE(fs::exists(tmp.path / "nada"));  // reading creates nothing
  }
}

TEST(Historial, DamagedMonthIsReportedAndSetAside) {
  TempDir tmp;
  ASSERT_EQ(
      run_cli({"historial", "--dir", tmp.path.string(), "guardar", kDemo, "--mes", "2026-10"}).code,
      0);
  // Written straight into the folder under a month's file name, so the listing takes it for a
  // stored month and tries to read it.
  std::ofstream(tmp.path / "2026-11.json") << "{ roto";
  const auto r = run_cli({"historial", "--dir", tmp.path.string(), "lista"});
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(parse_out(r.out).size(), 1u);
  EXPECT_NE(r.err.find("2026-11.json» estaba dañado"), std::string::npos) << r.err;
  // The damaged file no longer stands under its month's name, yet the command succeeds and still
  // lists the good month.
  EXPECT_FALSE(fs::exists(tmp.path / "2026-11.json"));
}

TEST(Historial, BadInputAndWrongUsage) {
  TempDir tmp;
  const std::string d = tmp.path.string();
  const std::string bad_session = (tmp.path / "mala.json").string();
  std::ofstream(bad_session) << "{ no";
  // Code 1 is for values or files that are refused, such as 2026-13, which has the right shape but
  // is no month. Code 2 is for a wrong command line, and that includes a `--meses` that is zero or
  // not a number.
  const struct {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"historial", "--dir", d, "guardar", kDemo, "--mes", "2026-13"}, 1},
      {{"historial", "--dir", d, "guardar", kDemo, "--mes", "noviembre"}, 1},
      {{"historial", "--dir", d, "guardar", bad_session, "--mes", "2026-11"}, 1},
      {{"historial", "--dir", d, "guardar", "/no/existe.json", "--mes", "2026-11"}, 1},
      {{"historial", "--dir", d, "guardar", kDemo}, 2},
      {{"historial", "--dir", d, "guardar", "--mes", "2026-11"}, 2},
      {{"historial", "--dir", d, "lista", "--mes", "2026-11"}, 2},
      {{"historial", "--dir", d, "evolucion", "--meses", "0"}, 2},
      {{"historial", "--dir", d, "evolucion", "--meses", "tres"}, 2},
      {{"historial", "--dir", d, "lista", "extra"}, 2},
      {{"historial", "--dir", d, "borrar"}, 2},
      {{"historial", "--dir"}, 2},
      {{"historial"}, 2},
      {{"predecir", kDemo, "--historial"}, 2},
  };
  for (const auto& c : cases) {
    const auto r = run_cli(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.back() << " " << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    // Only refused input is held to a single line; usage errors may print more.
    if (c.code == 1) {
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
  // Two of the cases tried to store this month from sessions that could not be loaded, and neither
  // may leave a file.
  EXPECT_FALSE(fs::exists(tmp.path / "2026-11.json"));
}

TEST(Historial, ForecastsSayWhichHistoryTheyLearntFrom) {
  TempDir tmp;
  const std::string dir = (tmp.path / "meses").string();
  const auto plain = run_cli({"predecir", kDemo});
  ASSERT_EQ(plain.code, 0) << plain.err;

  // An empty history changes nothing but the added key.
  const auto empty = run_cli({"predecir", kDemo, "--historial", dir});
  ASSERT_EQ(empty.code, 0) << empty.err;
  Json expected = parse_out(plain.out);
  // The new key goes last in its block, and since the raw text is compared below, its position
  // matters.
  expected["entrenamiento"]["historia"] = "simulada";
  EXPECT_EQ(empty.out, dump_json(expected) + "\n");

  for (int i = 0; i < 11; ++i)
    ASSERT_EQ(run_cli({"historial", "--dir", dir, "guardar", write_session(tmp.path, i), "--mes",
                       month_name(i)})
                  .code,
              0);
  EXPECT_EQ(run_cli({"predecir", kDemo, "--historial", dir}).out, empty.out);  // 11: simulated

  // The twelfth month completes a year, and that is where the forecasts change from simulated to
  // real history.
  ASSERT_EQ(run_cli({"historial", "--dir", dir, "guardar", write_session(tmp.path, 11), "--mes",
                     month_name(11)})
                .code,
            0);
  const Json real = parse_out(run_cli({"predecir", kDemo, "--historial", dir}).out);
  EXPECT_EQ(real["entrenamiento"]["historia"], "real");
  EXPECT_NE(real["prediccion_ingresos"], expected["prediccion_ingresos"]);
  EXPECT_NE(real["prediccion_demanda"], expected["prediccion_demanda"]);
  // The next months' client estimates are last year's real months, in calendar order.
  ASSERT_EQ(real["prediccion_ingresos"].size(), 6u);
  // The stored months run from January to December 2025, so the forecast starts in January 2026
  // and takes the clients of months 0 to 5: 1500 for the first and 1500 + 37 * 5 = 1685 for the
  // sixth.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(real["prediccion_ingresos"][i]["clientes_estimados"], month_data(i).clientes_mes);
  EXPECT_EQ(real["prediccion_ingresos"][0]["confianza"], 90);
  EXPECT_EQ(real["precios"], expected["precios"]);  // the menu models still learn from the menu
}

TEST(Historial, HelpListsTheNewCommands) {
  const auto r = run_cli({"--help"});
  ASSERT_EQ(r.code, 0);
  // The indentation and the newline are part of each text, so an option added to or dropped from a
  // help line makes the test fail.
  for (const char* line :
       {"  historial [--dir D] guardar SESION.json --mes AAAA-MM\n",
        "  historial [--dir D] lista\n", "  historial [--dir D] evolucion [--meses N]\n",
        "  predecir SESION.json --historial D\n",
        "  preguntar SESION.json \"texto\" --historial D\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace fondalia
