// fondalia-cli registro: storing days as the register screen does, and reading back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "core/json.hpp"
#include "run_cli.hpp"

namespace fondalia {
namespace {

using fondalia::testing::run_cli;
using fondalia::testing::slurp;
namespace fs = std::filesystem;

class Registro : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("fondalia-cli-registro-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // `registro --dir DIR --hoy 2026-05-13 args…`
  fondalia::testing::CliRun registro(const std::vector<std::string>& args) const {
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

TEST_F(Registro, NumberFormsTheScreenAccepts) {
  struct Case {
    std::vector<std::string> options;
    const char* comida;
    const char* ingresos;
    const char* saved;
  } cases[] = {
      {{"--comida", " 12 "}, "12", "0.0", "(12 clientes, 0€)"},
      {{"--comida", "+3", "--ingresos", "1e3"}, "3", "1000.0", "(3 clientes, 1000€)"},
      {{"--comida=-2", "--ingresos", "-12.5"}, "-2", "-12.5", "(-2 clientes, -12€)"},
      {{"--ingresos", "2.5", "--comida", ""}, "0", "2.5", "(0 clientes, 2€)"},
      {{"--ingresos", "1234.5"}, "0", "1234.5", "(0 clientes, 1234€)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"anotar", "2026-05-01"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto r = registro(args);
    ASSERT_EQ(r.code, 0) << c.options[1] << r.err;
    EXPECT_EQ(r.out, std::string("✅ Guardado: 2026-05-01 ") + c.saved + "\n");
    const std::string text = slurp(file().string());
    EXPECT_NE(text.find(std::string("\"clientes_comida\": ") + c.comida + ","), std::string::npos)
        << text;
    EXPECT_NE(text.find(std::string("\"ingresos\": ") + c.ingresos + ","), std::string::npos)
        << text;
  }
}

TEST_F(Registro, RefusedDaysStoreNothing) {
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
      // Numbers are read before the date is looked at.
      {{"anotar", "", "--comida", "abc"},
       2,
       "El valor de --comida debe ser un número entero: «abc»."},
      {{"anotar", "2026-05-13", "--cena", "12.5"},
       2,
       "El valor de --cena debe ser un número entero: «12.5»."},
      {{"anotar", "2026-05-13", "--ingresos", "12,5"}, 2, nullptr},
      {{"anotar", "2026-05-13", "--ingresos", "  "}, 2, nullptr},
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
    EXPECT_FALSE(fs::exists(file())) << what;
  }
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
  EXPECT_EQ(rec.out,
            "📈 Más clientes cada día (+1.0/día). ¡Sigue así!\n"
            "⚠️ Tu % de materia prima es 43.7%. Objetivo: <38%.\n"
            "📊 Mejor día: miércoles (1,060€). Peor: jueves (1,000€). Lanza ofertas el jueves.\n"
            "⭐ Plato estrella: Pulpo á feira (14 uds). Mantén stock.\n");

  const auto s = registro({"resumen", "--dias", "2"});
  ASSERT_EQ(s.code, 0) << s.err;
  const JsonParseResult summary = parse_json(s.out);
  ASSERT_TRUE(summary.ok()) << summary.error;
  EXPECT_EQ(summary.value["dias_registrados"], 3);
  EXPECT_EQ(summary.value["top_platos"][0][0], "Pulpo á feira");
  EXPECT_EQ(dump_json(summary.value) + "\n", s.out);

  const auto l = registro({"lista", "--dias", "1"});
  ASSERT_EQ(l.code, 0) << l.err;
  const JsonParseResult list = parse_json(l.out);
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list.value.size(), 2u);
  EXPECT_EQ(list.value[1]["platos_vendidos"][0]["cantidad"], 14);
  EXPECT_NE(registro({"lista", "--dias", "0"}).out.find("2026-05-07"), std::string::npos);

  // Six days in a short window: the trends say so, and the advice leaves them out.
  const auto short_window = registro({"tendencias", "--dias", "5"});
  EXPECT_EQ(short_window.code, 0);
  EXPECT_EQ(short_window.out, "{\n  \"error\": \"Se necesitan al menos 7 días de datos\"\n}\n");
}

TEST_F(Registro, EmptyRegister) {
  const auto s = registro({"resumen"});
  EXPECT_EQ(s.code, 0) << s.err;
  EXPECT_EQ(s.out, "{\n  \"error\": \"No hay datos registrados\"\n}\n");
  const auto rec = registro({"recomendaciones"});
  EXPECT_EQ(rec.out, "Registra datos diarios para recibir recomendaciones personalizadas.\n");
  EXPECT_EQ(registro({"lista"}).out, "[]\n");
  EXPECT_TRUE(fs::is_directory(dir_));  // the folder is made on first use
}

TEST_F(Registro, DamagedFileIsSetAsideAndReported) {
  write_register("[{\"fecha\": \"2026-05-12\", ");
  const auto s = registro({"resumen"});
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(s.out, "{\n  \"error\": \"No hay datos registrados\"\n}\n");
  EXPECT_NE(s.err.find("El archivo del registro diario estaba dañado"), std::string::npos) << s.err;
  int aside = 0;
  for (const auto& e : fs::directory_iterator(dir_)) {
    if (e.path().filename().string().rfind("registro.json.corrupto-", 0) == 0) {
      ++aside;
      EXPECT_EQ(slurp(e.path().string()), "[{\"fecha\": \"2026-05-12\", ");
    }
  }
  EXPECT_EQ(aside, 1);
}

TEST_F(Registro, FolderThatCannotBeUsed) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "archivo") << "x";
  const auto r = run_cli(
      {"registro", "--dir", (dir_ / "archivo").string(), "anotar", "2026-05-13", "--comida", "3"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.empty());
  EXPECT_EQ(r.err.rfind("❌ Error: no se puede crear la carpeta del registro", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

}  // namespace
}  // namespace fondalia
