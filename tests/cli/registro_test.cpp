// fondalia-cli registro: storing days as the register screen does, and reading back.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include <filesystem>
#include <fstream>
#include <regex>

#include "core/io/json.hpp"
#include "core/register/daily_register.hpp"
#include "run_cli.hpp"

namespace fondalia {
namespace {

using fondalia::testing::run_cli;
using fondalia::testing::slurp;
namespace fs = std::filesystem;

// Each test gets its own folder, and the helpers point the command at it. The folder does not
// exist when a test starts, because SetUp only deletes: a test that needs files beforehand creates
// it, and the others show that the command makes it.
class Registro : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id separates test processes that run side by side, the test name the tests
    // within one process.
    dir_ = fs::temp_directory_path() /
           ("fondalia-cli-registro-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // `registro --dir DIR --hoy 2026-05-13 args…`
  fondalia::testing::CliRun registro(const std::vector<std::string>& args) const {
    // Today is pinned, so windows such as --dias 2 cover the same days whatever the clock says.
    // The arguments of the test come after these common options.
    std::vector<std::string> all = {"registro", "--dir", dir_.string(), "--hoy", "2026-05-13"};
    all.insert(all.end(), args.begin(), args.end());
    return run_cli(all);
  }
  void write_register(const std::string& content) const {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "registro.json", std::ios::binary) << content;
  }
  fs::path file() const { return dir_ / "registro.json"; }

  fs::path dir_;
};

// The time of saving differs on each run, so a stamp is swapped for a fixed mark before texts are
// compared. The fraction is optional: 2026-05-13T09:30:00 and 2026-05-13T09:30:00.123456 both
// match. A stamp in another form stays and fails the comparison, so its form is tested too.
std::string without_ts(const std::string& text) {
  static const std::regex ts(R"("ts": "\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{6})?")");
  return std::regex_replace(text, ts, R"("ts": "…")");
}

TEST_F(Registro, AnotarStoresTheScreensEightMembers) {
  const auto r = registro({"anotar", " 2026-05-13 ", "--comida", "30", "--cena", "20", "--ingresos",
                           "1000", "--mp", "300.5", "--personal", "250", "--dia", "miércoles",
                           "--clima", "frío", "--notas", "Cumpleaños \"mesa 4\""});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "✅ Guardado: 2026-05-13 (50 clientes, 1000€)\n");
  EXPECT_TRUE(r.err.empty()) << r.err;
  // clientes_total and beneficio are derived: 30 + 20 = 50, and 1000 - 300.5 - 250 = 449.5. Covers
  // are written as integers, amounts with a decimal point. The whole file is compared, which also
  // fixes member order, indentation and the lack of a final line break.
  EXPECT_EQ(without_ts(slurp(file().string())), R"([
  {
    "fecha": "2026-05-13",
    "ts": "…",
    "clientes_comida": 30,
    "clientes_cena": 20,
    "ingresos": 1000.0,
    "costes_mp": 300.5,
    "costes_personal": 250.0,
    "dia_semana": "miércoles",
    "clima": "frío",
    "notas": "Cumpleaños \"mesa 4\"",
    "clientes_total": 50,
    "beneficio": 449.5
  }
])");

  // Absent options are 0, 0.0 and empty; the same day again replaces the first.
  const auto again = registro({"anotar", "2026-05-13", "--cena", "7"});
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(again.out, "✅ Guardado: 2026-05-13 (7 clientes, 0€)\n");
  EXPECT_EQ(without_ts(slurp(file().string())), R"([
  {
    "fecha": "2026-05-13",
    "ts": "…",
    "clientes_comida": 0,
    "clientes_cena": 7,
    "ingresos": 0.0,
    "costes_mp": 0.0,
    "costes_personal": 0.0,
    "dia_semana": "",
    "clima": "",
    "notas": "",
    "clientes_total": 7,
    "beneficio": 0.0
  }
])");
}

// The file keeps the exact value, while the message rounds to whole euros with halves going to the
// even neighbour: 12.5 gives 12, 2.5 gives 2 and 1234.5 gives 1234, but 1234.56 gives 1235. Where
// both separators appear, the last one is the decimal mark, so 1.234,56 and 1,234.56 are the same
// amount. An empty or blank value counts as 0.
TEST_F(Registro, NumberFormsTheScreenAccepts) {
  struct Case {
    std::vector<std::string> options;
    const char* comida;
    const char* ingresos;
    const char* saved;
  } cases[] = {
      {{"--comida", " 12 "}, "12", "0.0", "(12 clientes, 0€)"},
      {{"--comida", "+3", "--ingresos", "1e3"}, "3", "1000.0", "(3 clientes, 1000€)"},
      {{"--comida=2", "--ingresos", "12.5"}, "2", "12.5", "(2 clientes, 12€)"},
      {{"--ingresos", "2.5", "--comida", ""}, "0", "2.5", "(0 clientes, 2€)"},
      {{"--ingresos", "1234.5"}, "0", "1234.5", "(0 clientes, 1234€)"},
      {{"--ingresos", "12,50", "--mp", "3,5"}, "0", "12.5", "(0 clientes, 12€)"},
      {{"--ingresos", "1.234,56"}, "0", "1234.56", "(0 clientes, 1235€)"},
      {{"--ingresos", "1,234.56"}, "0", "1234.56", "(0 clientes, 1235€)"},
      // A point before three digits groups thousands, as the owner writes them.
      {{"--ingresos", "1.420"}, "0", "1420.0", "(0 clientes, 1420€)"},
      {{"--comida", "1.200", "--ingresos", "12.500"}, "1200", "12500.0", "(1200 clientes, 12500€)"},
      {{"--ingresos", "7.80"}, "0", "7.8", "(0 clientes, 8€)"},
      {{"--comida", " 40 ", "--ingresos", " "}, "40", "0.0", "(40 clientes, 0€)"},
      {{"--cena", "", "--comida", "+7", "--personal", ""}, "7", "0.0", "(7 clientes, 0€)"},
  };
  for (const Case& c : cases) {
    // All cases save the same day, so each replaces the one before, and the searches below can
    // find only the current figures.
    std::vector<std::string> args = {"anotar", "2026-05-01"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto r = registro(args);
    ASSERT_EQ(r.code, 0) << c.options[1] << r.err;
    EXPECT_EQ(r.out, std::string("✅ Guardado: 2026-05-01 ") + c.saved + "\n");
    const std::string text = slurp(file().string());
    // The comma closes the number: without it an expected 12 would also be found in 1200.
    EXPECT_NE(text.find(std::string("\"clientes_comida\": ") + c.comida + ","), std::string::npos)
        << text;
    EXPECT_NE(text.find(std::string("\"ingresos\": ") + c.ingresos + ","), std::string::npos)
        << text;
  }
}

TEST_F(Registro, RefusedDaysStoreNothing) {
  // The order of the checks is part of the contract. Numbers are parsed first, so an empty date
  // with --comida abc exits with 2; then come the signs, so an empty date with --ingresos -12.5
  // reports the negative amount; only then the date. Code 2 is an argument that cannot be read or
  // used, 1 a day that was understood but refused. -0.0 counts as zero, while -1e-9 is negative.
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;  // the first line of stderr
  } cases[] = {
      // The screen's own checks, with its messages.
      {{"anotar", "", "--comida", "3"}, 1, "⚠️ Introduce la fecha"},
      {{"anotar", "   ", "--ingresos", "5"}, 1, "⚠️ Introduce la fecha"},
      {{"anotar", "2026-05-13", "--personal", "80", "--mp", "20"},
       1,
       "⚠️ Introduce al menos clientes o ingresos"},
      {{"anotar", "2026-05-13", "--comida", "0", "--ingresos", "-0.0"},
       1,
       "⚠️ Introduce al menos clientes o ingresos"},
      // Dates that are not real calendar dates in one of the two accepted forms.
      {{"anotar", "2025-02-30", "--comida", "3"},
       1,
       "⚠️ Fecha no válida: «2025-02-30» no es un día del calendario"},
      {{"anotar", "31/04/2026", "--comida", "3"},
       1,
       "⚠️ Fecha no válida: «31/04/2026» no es un día del calendario"},
      {{"anotar", "2025-1-5", "--comida", "3"},
       1,
       "⚠️ Fecha no válida: «2025-1-5» no tiene la forma AAAA-MM-DD ni DD/MM/AAAA"},
      {{"anotar", "hola", "--comida", "3"},
       1,
       "⚠️ Fecha no válida: «hola» no tiene la forma AAAA-MM-DD ni DD/MM/AAAA"},
      {{"anotar", "3/5/2026", "--comida", "3"}, 1, nullptr},
      {{"anotar", "2026-05-13T12:00", "--comida", "3"}, 1, nullptr},
      {{"anotar", "0000-01-01", "--comida", "3"}, 1, nullptr},
      // Negative covers or amounts, before the date is looked at.
      {{"anotar", "2026-05-13", "--comida=-2"},
       1,
       "⚠️ Valor inválido: los clientes de comida no pueden ser negativos"},
      {{"anotar", "", "--ingresos", "-12.5"},
       1,
       "⚠️ Valor inválido: los ingresos no pueden ser negativos"},
      {{"anotar", "2026-05-13", "--comida", "3", "--personal", "-1e-9"},
       1,
       "⚠️ Valor inválido: el coste de personal no puede ser negativo"},
      // Amounts no day reaches, which would turn the totals into nonsense.
      {{"anotar", "2026-05-13", "--comida", "3", "--ingresos", "1e308"},
       1,
       "❌ Error: no se guarda el día: «ingresos» debe estar entre 0 y 1.000.000.000 (vale "
       "1e+308)"},
      {{"anotar", "2026-05-13", "--comida", "3", "--mp", "2.000.000.000"},
       1,
       "❌ Error: no se guarda el día: «costes_mp» debe estar entre 0 y 1.000.000.000 (vale "
       "2000000000.0)"},
      // Numbers are read before the date is looked at.
      {{"anotar", "", "--comida", "abc"},
       2,
       "El valor de --comida debe ser un número entero: «abc»."},
      {{"anotar", "2026-05-13", "--cena", "12.5"},
       2,
       "El valor de --cena debe ser un número entero: «12.5»."},
      {{"anotar", "2026-05-13", "--comida", "12,5"},
       2,
       "El valor de --comida debe ser un número entero: «12,5»."},
      {{"anotar", "2026-05-13", "--ingresos", "18OO"},
       2,
       "El valor de --ingresos «18OO» — No es un número: ¿una letra O en lugar de un cero?"},
      {{"anotar", "2026-05-13", "--comida", "4", "--mp", "12,5,0"}, 2, nullptr},
      {{"anotar", "2026-05-13", "--comida", "4", "--mp", "1.23,4"}, 2, nullptr},
      {{"anotar", "2026-05-13", "--comida", "4", "--mp", "-2,5"},
       1,
       "⚠️ Valor inválido: el coste de materia prima no puede ser negativo"},
      {{"anotar", "2026-05-13", "--ingresos", "  "},
       1,
       "⚠️ Introduce al menos clientes o ingresos"},
      {{"anotar", "2026-05-13", "--comida", "4", "--mp", "nan"}, 2, nullptr},
      {{"anotar", "2026-05-13", "--comida", "4", "--personal", "inf"}, 2, nullptr},
      {{"anotar", "2026-05-13", "--comida", "99999999999999999999"}, 2, nullptr},
      // Wrong usage.
      {{"anotar", "--comida", "4"}, 2, nullptr},
      {{"anotar", "2026-05-13", "2026-05-14", "--comida", "4"}, 2, nullptr},
      {{"anotar", "2026-05-13", "--comida"}, 2, "Falta el valor de la opción --comida."},
      {{"anotar", "2026-05-13", "--propina", "4"}, 2, "Opción desconocida: «--propina»."},
      {{"anotar", "2026-05-13", "--comida", "4", "--dias", "3"}, 2, nullptr},
      {{"resumen", "--comida", "4"}, 2, nullptr},
      {{"resumen", "extra"}, 2, nullptr},
      {{"resumen", "--dias", "treinta"}, 2, nullptr},
      {{"borrar"}, 2, "Orden del registro desconocida: «borrar»."},
      {{}, 2, "Falta la orden del registro."},
  };
  for (const Case& c : cases) {
    const auto r = registro(c.args);
    const std::string what = c.args.empty() ? "(nada)" : c.args.back();
    EXPECT_EQ(r.code, c.code) << what << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << what << ": " << r.out;
    ASSERT_FALSE(r.err.empty()) << what;
    if (c.message) {
      EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message);
    }
    // Checked after each case in the same folder, so a day stored by one case makes the following
    // ones fail too.
    EXPECT_FALSE(fs::exists(file())) << what;
  }
  // --hoy refuses the day-first form that anotar accepts for the day to store. The helper cannot
  // be used here because it already passes its own --hoy.
  const auto bad_today =
      run_cli({"registro", "--dir", dir_.string(), "--hoy", "13/05/2026", "resumen"});
  EXPECT_EQ(bad_today.code, 2);
}

// Seven days rising by 10 euros a day, with dishes on the last one.
const char* kSevenDays = R"([
  {"fecha": "2026-05-07", "ingresos": 1000.0, "costes_mp": 450.0, "clientes_total": 40, "beneficio": 550.0, "dia_semana": "jueves"},
  {"fecha": "2026-05-08", "ingresos": 1010.0, "costes_mp": 450.0, "clientes_total": 41, "beneficio": 560.0, "dia_semana": "viernes"},
  {"fecha": "2026-05-09", "ingresos": 1020.0, "costes_mp": 450.0, "clientes_total": 42, "beneficio": 570.0, "dia_semana": "sábado"},
  {"fecha": "2026-05-10", "ingresos": 1030.0, "costes_mp": 450.0, "clientes_total": 43, "beneficio": 580.0, "dia_semana": "domingo"},
  {"fecha": "2026-05-11", "ingresos": 1040.0, "costes_mp": 450.0, "clientes_total": 44, "beneficio": 590.0, "dia_semana": "lunes"},
  {"fecha": "2026-05-12", "ingresos": 1050.0, "costes_mp": 450.0, "clientes_total": 45, "beneficio": 600.0, "dia_semana": "martes"},
  {"fecha": "2026-05-13", "ingresos": 1060.0, "costes_mp": 450.0, "clientes_total": 46, "beneficio": 610.0, "dia_semana": "miércoles",
   "platos_vendidos": [{"nombre": "Pulpo á feira", "cantidad": 14, "precio": 18.0, "coste": 6.5}]}
])";

TEST_F(Registro, ReadingBack) {
  write_register(kSevenDays);

  const auto t = registro({"tendencias"});
  ASSERT_EQ(t.code, 0) << t.err;
  // Income rises by 10 euros and customers by 1 a day. Carried on for seven days, that gives 1070
  // to 1130 euros, 7700 in total and 1100 on average, and 47 to 53 customers, 350 in total.
  EXPECT_EQ(t.out, R"({
  "tendencia_ingresos": "↑ Subiendo",
  "cambio_diario_ingresos": 10.0,
  "tendencia_clientes": "↑ Subiendo",
  "cambio_diario_clientes": 1.0,
  "prediccion_7_dias": {
    "ingresos_total": 7700.0,
    "ingresos_medio": 1100.0,
    "clientes_total": 350
  },
  "dia_mas_rentable": "miércoles",
  "datos_analizados": 7
}
)");

  const auto rec = registro({"recomendaciones"});
  ASSERT_EQ(rec.code, 0) << rec.err;
  // Raw material is 7 × 450 = 3150 against an income of 7210, hence 43.7%. These lines are plain
  // text, not JSON, and group thousands with a comma.
  EXPECT_EQ(rec.out,
            "📈 Más clientes cada día (+1.0/día). ¡Sigue así!\n"
            "⚠️ Tu % de materia prima es 43.7%. Objetivo: <38%.\n"
            "📊 Mejor día: miércoles (1,060€). Peor: jueves (1,000€). Lanza ofertas el jueves.\n"
            "⭐ Plato estrella: Pulpo á feira (14 uds). Mantén stock.\n");

  // --dias counts back from today and includes both ends: with today on the 13th, 2 reaches the
  // 11th and gives three days, and 1 gives two.
  const auto s = registro({"resumen", "--dias", "2"});
  ASSERT_EQ(s.code, 0) << s.err;
  const Outcome<Json> summary = parse_json(s.out);
  ASSERT_TRUE(summary.ok()) << summary.detail();
  EXPECT_EQ(summary.value()["dias_registrados"], 3);
  EXPECT_EQ(summary.value()["top_platos"][0][0], "Pulpo á feira");
  EXPECT_EQ(dump_json(summary.value()) + "\n", s.out);

  const auto l = registro({"lista", "--dias", "1"});
  ASSERT_EQ(l.code, 0) << l.err;
  const Outcome<Json> list = parse_json(l.out);
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list.value().size(), 2u);
  EXPECT_EQ(list.value()[1]["platos_vendidos"][0]["cantidad"], 14);
  // 0 lifts the limit, so even the oldest day is listed.
  EXPECT_NE(registro({"lista", "--dias", "0"}).out.find("2026-05-07"), std::string::npos);

  // Six days in a short window: the trends say so, and the advice leaves them out.
  const auto short_window = registro({"tendencias", "--dias", "5"});
  // Too few days is an answer and not a failure, so it goes to stdout as JSON with exit code 0.
  EXPECT_EQ(short_window.code, 0);
  EXPECT_EQ(short_window.out, "{\n  \"error\": \"Se necesitan al menos 7 días de datos\"\n}\n");
}

TEST_F(Registro, EmptyRegister) {
  // The folder does not exist yet at this point. Each reading order has its own answer for no
  // data: an object with an error, a plain sentence or an empty array.
  const auto s = registro({"resumen"});
  EXPECT_EQ(s.code, 0) << s.err;
  EXPECT_EQ(s.out, "{\n  \"error\": \"No hay datos registrados\"\n}\n");
  const auto rec = registro({"recomendaciones"});
  EXPECT_EQ(rec.out, "Registra datos diarios para recibir recomendaciones personalizadas.\n");
  EXPECT_EQ(registro({"lista"}).out, "[]\n");
  EXPECT_TRUE(fs::is_directory(dir_));  // the folder is made on first use
}

TEST_F(Registro, DamagedFileIsSetAsideAndReported) {
  // The text is cut off inside the first entry, so there is no whole day to recover and the
  // register reads as empty.
  write_register("[{\"fecha\": \"2026-05-12\", ");
  const auto s = registro({"resumen"});
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(s.out, "{\n  \"error\": \"No hay datos registrados\"\n}\n");
  EXPECT_NE(s.err.find("El archivo del registro diario estaba dañado"), std::string::npos) << s.err;
  int aside = 0;
  for (const auto& e : fs::directory_iterator(dir_)) {
    if (e.path().filename().string().rfind("registro.json.corrupto-", 0) == 0) {
      ++aside;
      // The copy must hold the damaged bytes unchanged, so that the owner's data can still be
      // rescued by hand.
      EXPECT_EQ(slurp(e.path().string()), "[{\"fecha\": \"2026-05-12\", ");
    }
  }
  EXPECT_EQ(aside, 1);
}

TEST_F(Registro, BothDateFormsAreStoredAsYearMonthDayAndASecondSaveCorrects) {
  // 13 cannot be a month, so this date is read day first. Both spellings lead to the same stored
  // date, and the second save therefore replaces the entry instead of adding one.
  const auto first = registro({"anotar", "13/05/2026", "--comida", "3", "--ingresos", "90"});
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.out, "✅ Guardado: 2026-05-13 (3 clientes, 90€)\n");
  const auto again = registro({"anotar", "2026-05-13", "--comida", "5"});
  ASSERT_EQ(again.code, 0) << again.err;
  const Outcome<Json> list = parse_json(registro({"lista", "--dias", "0"}).out);
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list.value().size(), 1u);
  EXPECT_EQ(list.value()[0]["fecha"], "2026-05-13");
  EXPECT_EQ(list.value()[0]["clientes_comida"], 5);
  EXPECT_EQ(list.value()[0]["ingresos"], 0.0);  // the correction replaces the whole day
}

// Starts every command at once and waits for all of them; the exit codes in order.
std::vector<int> run_together(const std::vector<std::vector<std::string>>& commands) {
  std::vector<pid_t> children;
  for (const auto& args : commands) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      // execv wants pointers to writable characters, so they point into these copies, which have
      // to stay alive until the call. By convention the first one is the program itself, and a
      // null pointer ends the list.
      std::vector<std::string> copy = args;
      std::string exe = FONDALIA_CLI;
      std::vector<char*> argv = {exe.data()};
      for (auto& a : copy)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(exe.c_str(), argv.data());
      ::_exit(127);
    }
    // Only the parent gets here. The child either becomes the command or leaves through
    // _exit(127), which skips exit handlers and stream flushing, so it neither runs on through the
    // tests nor prints the parent's buffered output again.
    children.push_back(pid);
  }
  std::vector<int> codes;
  // Waiting in starting order, whatever order they finish in, keeps codes[i] matched to
  // commands[i].
  for (const pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code, so it gets 128 plus the signal number, as in
    // shells: signal 9 gives 137. That is never 0, so a crash cannot count as a success.
    codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  return codes;
}

TEST_F(Registro, TwentyWritersAtOnceKeepEveryDay) {
  for (int round = 0; round < 3; ++round) {
    // Each round starts without the folder, so the writers compete to create it as well as to save
    // in it.
    fs::remove_all(dir_);
    std::vector<std::vector<std::string>> commands;
    for (int day = 1; day <= 20; ++day) {
      char fecha[16];
      std::snprintf(fecha, sizeof fecha, "2026-04-%02d", day);
      commands.push_back(
          {"registro", "--dir", dir_.string(), "anotar", fecha, "--comida", std::to_string(day)});
    }
    const std::vector<int> codes = run_together(commands);
    // A writer that finds another one saving must still succeed; giving up is as much a failure
    // here as losing a day.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0), 20) << "round " << round;
    const Outcome<Json> list = parse_json(registro({"lista", "--dias", "0"}).out);
    ASSERT_TRUE(list.ok()) << "round " << round;
    // Has to stop the test on a wrong size, since the loop below indexes up to 19. Index day - 1
    // holds that day because the list is in date order, not in the order the writers finished.
    ASSERT_EQ(list.value().size(), 20u) << "round " << round;
    for (int day = 1; day <= 20; ++day)
      EXPECT_EQ(list.value()[static_cast<std::size_t>(day - 1)]["clientes_comida"], day);
  }
}

TEST_F(Registro, ADayStoredFromTheCommandLineSurvivesTheWindowsNextSave) {
  // The window keeps its register open for hours; the command line stores a day meanwhile.
  DailyRegisterOptions options;
  options.data_dir = dir_.string();
  Outcome<std::unique_ptr<DailyRegister>> window = DailyRegister::open(options);
  ASSERT_TRUE(window.value()) << window.detail();
  DatosDia four;
  four.clientes_comida = 4;
  ASSERT_TRUE(window.value()->add_entry("2026-05-11", four).ok());
  ASSERT_EQ(registro({"anotar", "2026-05-12", "--comida", "7"}).code, 0);
  DatosDia nine;
  nine.clientes_comida = 9;
  // This save must take in what is on disk. Writing out just the days this object was given, the
  // 11th and the 13th, would drop the 12th that another process stored in between.
  ASSERT_TRUE(window.value()->add_entry("2026-05-13", nine).ok());
  const Outcome<Json> list = parse_json(registro({"lista", "--dias", "0"}).out);
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list.value().size(), 3u);
  EXPECT_EQ(list.value()[1]["fecha"], "2026-05-12");
  EXPECT_EQ(list.value()[1]["clientes_comida"], 7);
}

TEST_F(Registro, RecoveredDaysAreWrittenBackByAReadOnlyCommand) {
  std::string days = "[";
  for (int day = 1; day <= 28; ++day) {
    char entry[96];
    std::snprintf(entry, sizeof entry, "{\"fecha\": \"2026-04-%02d\", \"ingresos\": %d.0}, ", day,
                  day * 10);
    days += entry;
  }
  // The text parses as JSON, but its last element is a string and not a day. One bad entry must
  // not cost the 28 good ones.
  const std::string damaged = days + "\"no soy un día\"]";
  write_register(damaged);

  // resumen only reads, yet it has to write the recovered days back. Otherwise each later command
  // would meet the same damage, warn again and set aside another copy, and the count at the end
  // would not be 1.
  const auto first = registro({"resumen", "--dias", "0"});
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_NE(first.err.find("se han recuperado 28 días."), std::string::npos) << first.err;
  for (int run = 0; run < 2; ++run) {  // later commands find the 28 days, and no warning
    const auto later = registro({"lista", "--dias", "0"});
    EXPECT_TRUE(later.err.empty()) << later.err;
    const Outcome<Json> list = parse_json(later.out);
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(list.value().size(), 28u);
  }
  int aside = 0;
  for (const auto& e : fs::directory_iterator(dir_)) {
    if (e.path().filename().string().starts_with("registro.json.corrupto-")) {
      ++aside;
      EXPECT_EQ(slurp(e.path().string()), damaged);
    }
  }
  EXPECT_EQ(aside, 1);
}

TEST_F(Registro, SymlinkedRegisterStaysALinkAndLeftoversOfAnInterruptedSaveGo) {
  const fs::path real_dir = dir_ / "copia";
  fs::create_directories(real_dir);
  std::ofstream(real_dir / "real.json") << "[]";
  fs::create_symlink("copia/real.json", file());
  std::ofstream(real_dir / "real.json.tmp-Ab12Cd") << "[{\"fecha\": ";  // a save cut short
  // Both names start with real.json.tmp-, but just the one with six letters and digits after it is
  // taken for an unfinished save. A file of the owner with a similar name has to survive.
  std::ofstream(real_dir / "real.json.tmp-notes.txt") << "not ours";

  ASSERT_EQ(registro({"anotar", "2026-05-13", "--comida", "4"}).code, 0);
  // Renaming a new file over registro.json would turn the link into a plain file and leave the
  // real one stale, so the save has to go to the link's target.
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_NE(slurp((real_dir / "real.json").string()).find("2026-05-13"), std::string::npos);
  EXPECT_FALSE(fs::exists(real_dir / "real.json.tmp-Ab12Cd"));
  EXPECT_TRUE(fs::exists(real_dir / "real.json.tmp-notes.txt"));

  // A damaged target is set aside beside the target, and the link still leads to the days.
  std::ofstream(real_dir / "real.json", std::ios::trunc)
      << "[{\"fecha\": \"2026-05-12\", \"ingresos\": 7.0}, 3]";
  // The lone 3 is no day, so one entry is recovered and the message uses the singular.
  const auto read = registro({"lista", "--dias", "0"});
  EXPECT_NE(read.err.find("se ha recuperado 1 día."), std::string::npos) << read.err;
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_NE(slurp(file().string()).find("2026-05-12"), std::string::npos);
}

TEST_F(Registro, FolderThatCannotBeUsed) {
  fs::create_directories(dir_);
  // A plain file stands where the folder should be, so creating the folder fails whatever the
  // user's permissions are.
  std::ofstream(dir_ / "archivo") << "x";
  const auto r = run_cli(
      {"registro", "--dir", (dir_ / "archivo").string(), "anotar", "2026-05-13", "--comida", "3"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.empty());
  // rfind with position 0 tests for a prefix only, so the rest of the line may vary.
  EXPECT_EQ(r.err.rfind("❌ Error: no se puede crear la carpeta del registro", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

}  // namespace
}  // namespace fondalia
