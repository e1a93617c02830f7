// The month session: loading is all or nothing, everything derived from the month follows
// each new month and each analysis, "modified" means "differs from the file", and an
// import merges into the one record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/session/month_session.hpp"

namespace fondalia {
namespace {

namespace fs = std::filesystem;

const std::string kDemo = std::string(FONDALIA_TEST_DATA) + "/../../examples/demo_session.json";
const std::string kCasaPepa = std::string(FONDALIA_TEST_DATA) + "/assistant/casa_pepa.json";

// An engine that only remembers what it was asked, with a forecast that names the month it
// was fitted on, so that a forecast from another month shows.
class RecordingEngine : public MonthEngine, public PredictionSource {
 public:
  const DatosRestaurante* datos = nullptr;
  int months_started = 0;
  int trainings = 0;
  std::string fitted_on;  // the restaurant of the last training; empty once forgotten

  const PredictionSource* predictions() const override { return this; }
  void start_month(const DatosRestaurante* d) override {
    datos = d;
    ++months_started;
    fitted_on.clear();
  }
  void train() override {
    ++trainings;
    fitted_on = datos ? datos->nombre_restaurante : "";
  }
  bool is_trained() const override { return !fitted_on.empty(); }
  std::vector<PrediccionIngresosMes> predict_revenue(int) const override {
    if (fitted_on.empty()) return {};
    return {{fitted_on, 1000, 100, 80}};
  }
  ResultadoSimulacion whatif_simulation(const CambiosSimulacion&) const override { return {}; }
};

class MonthSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("fondalia-month-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& content) const {
    std::ofstream((dir_ / name).string(), std::ios::binary) << content;
    return (dir_ / name).string();
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  RecordingEngine engine;
  MonthSession month{Clock::fixed_day(std::chrono::year{2026} / 3 / 15), &engine};
  fs::path dir_;
};

TEST_F(MonthSessionTest, AFailedLoadLeavesTheMonthAndWhatHangsOnItAsTheyWere) {
  ASSERT_TRUE(month.load(kCasaPepa));
  ASSERT_TRUE(month.analyse());
  month.datos().alquiler = 1234.5;  // typed after the load: not in any file
  const AnalisisFinanciero* analysis = month.analisis();
  const RestaurantChatbot* assistant = &month.assistant();
  const int started = engine.months_started;

  struct Case {
    const char* name;
    const char* content;  // null: no file at all
    const char* reason;   // the start of the failure's detail
  };
  const Case cases[] = {
      {"missing.json", nullptr, "no existe el archivo"},
      {"not_json.json", "{ esto no es json", "el archivo no es un JSON válido"},
      {"empty_object.json", "{}", "el archivo está vacío o no contiene datos: "},
      {"bad_dish.json", R"({"restaurante": {"nombre": "Otro"}, "platos": [{"nombre": "X"}]})",
       "El archivo de sesión no es válido"},
  };
  for (const Case& c : cases) {
    const std::string file = c.content ? write(c.name, c.content) : path(c.name);
    const Status loaded = month.load(file);
    ASSERT_FALSE(loaded) << c.name;
    EXPECT_EQ(loaded.detail().rfind(c.reason, 0), 0u) << loaded.detail();
    EXPECT_EQ(month.datos().nombre_restaurante, "Casa Pepa") << c.name;
    EXPECT_EQ(month.datos().alquiler, 1234.5) << c.name;
    EXPECT_TRUE(month.modified()) << c.name;
    EXPECT_EQ(month.analisis(), analysis) << c.name;
    EXPECT_EQ(&month.assistant(), assistant) << c.name;
    EXPECT_EQ(engine.months_started, started) << c.name;
  }
  // The empty file is named, like every other failure.
  EXPECT_EQ(month.load(path("empty_object.json")).detail(),
            "el archivo está vacío o no contiene datos: " + path("empty_object.json"));
}

TEST_F(MonthSessionTest, TheAssistantAndTheForecastsAlwaysSpeakOfTheMonthNowLoaded) {
  EXPECT_EQ(engine.datos, &month.datos());
  // Before any month: an assistant that asks for data.
  EXPECT_EQ(month.assistant().chat("resumen"),
            "Carga los datos de tu restaurante para ver el resumen.");

  ASSERT_TRUE(month.load(kDemo));
  ASSERT_TRUE(month.analyse());
  EXPECT_EQ(engine.fitted_on, "Taberna El Olivo");
  EXPECT_NE(month.assistant().chat("resumen").find("TABERNA EL OLIVO"), std::string::npos);

  // Another month arrives: the analysis, the assistant and the engine's models of the
  // previous one are all gone (asking the assistant reads nothing that was dropped).
  ASSERT_TRUE(month.load(kCasaPepa));
  EXPECT_EQ(engine.datos, &month.datos());
  EXPECT_FALSE(engine.is_trained()) << "a forecast fitted on the previous month";
  const std::string summary = month.assistant().chat("resumen");
  EXPECT_NE(summary.find("CASA PEPA"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("OLIVO"), std::string::npos) << summary;
  EXPECT_EQ(&month.analisis()->datos(), &month.datos());

  // An analysis run fits the engine on this month, and the assistant forecasts from it.
  ASSERT_TRUE(month.analyse());
  EXPECT_EQ(engine.fitted_on, "Casa Pepa");
  EXPECT_EQ(&month.analisis()->datos(), &month.datos());
  EXPECT_NE(month.assistant().chat("resumen").find("CASA PEPA"), std::string::npos);
}

TEST_F(MonthSessionTest, AMonthWithoutDishesIsNotAnalysed) {
  ASSERT_TRUE(month.load(kCasaPepa));
  const AnalisisFinanciero* analysis = month.analisis();
  const int trainings = engine.trainings;
  month.datos().platos.clear();
  EXPECT_FALSE(month.analyse());
  EXPECT_EQ(month.analisis(), analysis);
  EXPECT_EQ(engine.trainings, trainings);
}

TEST_F(MonthSessionTest, ModifiedMeansDifferentFromTheLastFileLoadedOrWritten) {
  EXPECT_FALSE(month.modified());  // nothing of the owner's yet
  ASSERT_TRUE(month.load(kCasaPepa));
  EXPECT_FALSE(month.modified());
  month.datos().platos.emplace_back("Flan", 4.5, 1.2, 60, "postre");
  EXPECT_TRUE(month.modified());
  month.datos().platos.pop_back();
  EXPECT_FALSE(month.modified());  // back as in the file

  month.datos().clientes_mes += 1;
  ASSERT_TRUE(month.save(path("guardado.json")));
  EXPECT_FALSE(month.modified());
  // A failed write leaves the month unsaved.
  month.datos().clientes_mes += 1;
  EXPECT_FALSE(month.save(path("no/existe/aqui.json")));
  EXPECT_TRUE(month.modified());

  // What was written loads back as the same month.
  MonthSession other;
  ASSERT_TRUE(other.load(path("guardado.json")));
  EXPECT_EQ(other.datos().clientes_mes, month.datos().clientes_mes - 1);
  EXPECT_EQ(other.datos().platos.size(), month.datos().platos.size());
}

TEST_F(MonthSessionTest, AnImportMergesIntoTheOneRecordAndKeepsWhatItRead) {
  ASSERT_TRUE(month.load(kCasaPepa));
  ASSERT_TRUE(month.analyse());
  const std::size_t dishes = month.datos().platos.size();
  Json read = Json::object();
  read["platos"] = Json::array({Json{{"nombre", "Pulpo"}}});
  const long long added = month.import_merge(read, [](DatosRestaurante& d) {
    d.platos.emplace_back("Pulpo", 18.0, 6.0, 0, "principal");
    d.compras_periodo += 250.0;
    return 1LL;
  });
  EXPECT_EQ(added, 1);
  EXPECT_EQ(month.extracted(), read);
  EXPECT_EQ(month.datos().platos.size(), dishes + 1);
  EXPECT_TRUE(month.modified());
  // The analysis stands over the same record and sees the merged dish at once.
  EXPECT_NE(
      month.assistant().chat("resumen").find("Platos en carta: " + std::to_string(dishes + 1)),
      std::string::npos);

  // What the import read belongs to this month: a failed load keeps it, another month
  // loaded forgets it.
  EXPECT_FALSE(month.load(write("vacio.json", "{}")));
  EXPECT_EQ(month.extracted(), read);
  ASSERT_TRUE(month.load(kDemo));
  EXPECT_EQ(month.extracted(), Json::object());
}

}  // namespace
}  // namespace fondalia
