// Session files: exact layout, round trips, and all-or-nothing loading.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/io/file_io.hpp"
#include "core/session/data_persistence.hpp"

namespace fondalia {
namespace {

namespace fs = std::filesystem;

// Checks session files from both ends: a month record is turned into JSON text, saved, read back
// and applied to another record. The tested figures must be finite and lie between 0 and
// 1,000,000,000 on loading as well as on saving. A refused document leaves the record as it was,
// and a refused save leaves the earlier file. Each test works in a folder of its own, created
// before it and removed afterwards, and the helpers build their paths inside it. Failures are
// mostly compared by their Spanish detail, so a change of wording there breaks tests.
class SessionFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time in separate processes
    // out of each other's files.
    dir_ = fs::temp_directory_path() /
           ("fondalia-session-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed may have left a folder under the same name, and its files would upset
    // tests that count or compare what is there.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Write permission must come back before the removal, because entries cannot be deleted from a
    // folder that is read-only to its owner. The add option leaves the other permission bits
    // alone.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string write(const std::string& name, const std::string& content) const {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the caller reads it. Binary mode keeps the bytes as given, which the encoding cases
    // rely on.
    std::ofstream(path(name), std::ios::binary) << content;
    return path(name);
  }
  fs::path dir_;
};

// A record with values that are easy to damage: accents, a euro sign and an ampersand in the name,
// and 0.1, which has no exact binary form. It has two dishes so that a test can spoil the second
// and leave the first valid. Fields not set here keep their defaults.
DatosRestaurante sample() {
  DatosRestaurante d;
  d.nombre_restaurante = "Mesón Peñalara € & Co";
  d.tipo_restaurante = "gastronómico";
  d.clientes_mes = 1300;
  d.asientos = 50;
  d.alquiler = 1500;
  d.seguros = 0.1;
  d.coste_mp_total = 9000.25;
  d.stock_final = 1234.5;
  d.platos = {Plato("Cochinillo", 24.5, 8, 120, "principal"),
              Plato("Flan de huevo", 5, 1.2, 80, "postre")};
  return d;
}

// Compares the whole text, so key order, two-space indentation, unescaped UTF-8 and number format
// are all fixed. Amounts keep a decimal part (1500.0) while counts have none (40). The time is
// passed in as text, which keeps the expected result constant.
TEST_F(SessionFiles, ExactLayout) {
  DatosRestaurante d;
  d.nombre_restaurante = "Ñam";
  d.alquiler = 1500;
  d.platos = {Plato("Tortilla", 12.5, 3, 40, "entrante")};
  const std::string expected =
      "{\n"
      "  \"version\": \"1.1.0\",\n"
      "  \"saved_at\": \"2026-03-03T14:05:09.250000\",\n"
      "  \"restaurante\": {\n"
      "    \"nombre\": \"Ñam\",\n"
      "    \"tipo\": \"tradicional\",\n"
      "    \"clientes_mes\": 0,\n"
      "    \"dias_apertura_mes\": 26,\n"
      "    \"servicios_por_dia\": 2,\n"
      "    \"personal_total\": 0,\n"
      "    \"asientos\": 0\n"
      "  },\n"
      "  \"costes_fijos\": {\n"
      "    \"alquiler\": 1500.0,\n"
      "    \"salarios_fijos\": 0.0,\n"
      "    \"seguridad_social\": 0.0,\n"
      "    \"seguros\": 0.0,\n"
      "    \"suministros_fijos\": 0.0,\n"
      "    \"amortizaciones\": 0.0,\n"
      "    \"otros_fijos\": 0.0\n"
      "  },\n"
      "  \"costes_variables\": {\n"
      "    \"coste_mp_total\": 0.0,\n"
      "    \"salarios_variables\": 0.0,\n"
      "    \"suministros_variables\": 0.0,\n"
      "    \"otros_variables\": 0.0\n"
      "  },\n"
      "  \"stock\": {\n"
      "    \"stock_inicial\": 0.0,\n"
      "    \"stock_final\": 0.0,\n"
      "    \"compras_periodo\": 0.0\n"
      "  },\n"
      "  \"platos\": [\n"
      "    {\n"
      "      \"nombre\": \"Tortilla\",\n"
      "      \"precio_venta\": 12.5,\n"
      "      \"coste_mp\": 3.0,\n"
      "      \"unidades_vendidas\": 40,\n"
      "      \"categoria\": \"entrante\"\n"
      "    }\n"
      "  ]\n"
      "}";
  EXPECT_EQ(session_file_text(d, "2026-03-03T14:05:09.250000"), expected);

  // Without dishes the key stays, with an empty list on one line, and the text ends at the closing
  // brace with no newline after it.
  d.platos.clear();
  const std::string empty = session_file_text(d, "x");
  EXPECT_NE(empty.find("\"platos\": []\n}"), std::string::npos);
  EXPECT_NE(empty.back(), '\n');
}

TEST_F(SessionFiles, RoundTripKeepsEveryFieldAndKind) {
  const DatosRestaurante d = sample();
  ASSERT_TRUE(save_session(d, path("s.json")).ok());
  const auto doc = read_session(path("s.json"));
  ASSERT_TRUE(doc.ok());
  // The kind of number has to survive as well as its value: 1300 customers stay an integer and a
  // rent of 1500 stays a real, though both are whole.
  EXPECT_TRUE((*doc)["restaurante"]["clientes_mes"].is_number_integer());
  EXPECT_TRUE((*doc)["costes_fijos"]["alquiler"].is_number_float());

  DatosRestaurante back;
  // The receiving record starts out dirty on purpose. The old dish must be replaced, not joined by
  // the two loaded ones, while the history entry must survive.
  back.historico_mensual = {{"ene", 1, 2}};
  back.platos = {Plato("old", 1, 1, 1, "x", 3, 4)};
  // An empty detail means success; comparing it, instead of asking for ok, prints the reason when
  // the load fails.
  ASSERT_EQ(apply_session(back, *doc).detail(), "");
  EXPECT_EQ(back.nombre_restaurante, d.nombre_restaurante);
  EXPECT_EQ(back.tipo_restaurante, d.tipo_restaurante);
  EXPECT_EQ(back.clientes_mes, 1300);
  // Exact equality is intended: the written text must carry enough digits to give back the same
  // double.
  EXPECT_EQ(back.seguros, 0.1);
  EXPECT_EQ(back.coste_mp_total, 9000.25);
  EXPECT_EQ(back.stock_final, 1234.5);
  ASSERT_EQ(back.platos.size(), 2u);
  EXPECT_EQ(back.platos[1].nombre, "Flan de huevo");
  EXPECT_EQ(back.platos[1].categoria, "postre");
  // The file has no key for this field, so a loaded dish has zero here.
  EXPECT_EQ(back.platos[1].coste_mo_unitario, 0);
  EXPECT_EQ(back.historico_mensual.size(), 1u);  // never stored, never touched

  // A non-finite real could be written as a token, but the loader refuses it: saving refuses
  // it first and leaves an earlier file as it was.
  ASSERT_TRUE(save_session(d, path("inf.json")).ok());
  const std::string earlier = *read_whole_file(path("inf.json"));
  DatosRestaurante inf = d;
  inf.otros_fijos = INFINITY;
  EXPECT_EQ(save_session(inf, path("inf.json")).detail(),
            "no se guarda la sesión: «otros_fijos» del bloque «costes_fijos» debe ser un número "
            "finito; el archivo no se podría volver a abrir");
  EXPECT_EQ(*read_whole_file(path("inf.json")), earlier);
}

TEST_F(SessionFiles, AbsurdValuesAreRefusedNamingTheField) {
  // Builds two dishes, the first valid and the second with the given figures, so the message must
  // say "plato 2", counting from one. The arguments go in as raw JSON text, which lets a case use
  // NaN or an integer too large for a signed type.
  const auto dish = [](const std::string& precio, const std::string& unidades) {
    return R"({"platos": [{"nombre": "A", "precio_venta": 10, "coste_mp": 3,
        "unidades_vendidas": 5}, {"nombre": "B", "precio_venta": )" +
           precio + R"(, "coste_mp": 2, "unidades_vendidas": )" + unidades + "}]}";
  };
  struct Case {
    std::string json;
    const char* problem;  // after "El archivo de sesión no es válido: "
  };
  // For counts the range is checked before wholeness: 2e9 and -0.5 get the range message, not the
  // one about whole numbers. 18446744073709551615 is the largest unsigned 64-bit value and would
  // become -1 if it were narrowed to a signed one.
  const Case cases[] = {
      {dish("NaN", "1"), "«precio_venta» del plato 2 debe ser un número finito."},
      {dish("Infinity", "1"), "«precio_venta» del plato 2 debe ser un número finito."},
      {dish("-Infinity", "1"), "«precio_venta» del plato 2 debe ser un número finito."},
      {dish("1e308", "1"), "«precio_venta» del plato 2 debe estar entre 0 y 1.000.000.000."},
      {dish("-8.5", "1"), "«precio_venta» del plato 2 debe estar entre 0 y 1.000.000.000."},
      {dish("10", "-1"), "«unidades_vendidas» del plato 2 debe estar entre 0 y 1.000.000.000."},
      {dish("10", "2000000000"),
       "«unidades_vendidas» del plato 2 debe estar entre 0 y 1.000.000.000."},
      {dish("10", "2e9"), "«unidades_vendidas» del plato 2 debe estar entre 0 y 1.000.000.000."},
      {dish("10", "18446744073709551615"),
       "«unidades_vendidas» del plato 2 debe estar entre 0 y 1.000.000.000."},
      {dish("10", "NaN"), "«unidades_vendidas» del plato 2 debe ser un número finito."},
      {R"({"restaurante": {"clientes_mes": -40}})",
       "«clientes_mes» del bloque «restaurante» debe estar entre 0 y 1.000.000.000."},
      {R"({"restaurante": {"asientos": -0.5}})",
       "«asientos» del bloque «restaurante» debe estar entre 0 y 1.000.000.000."},
      {R"({"costes_variables": {"coste_mp_total": NaN}})",
       "«coste_mp_total» del bloque «costes_variables» debe ser un número finito."},
      {R"({"stock": {"stock_final": -2e9}})",
       "«stock_final» del bloque «stock» debe estar entre 0 y 1.000.000.000."},
  };
  for (const Case& c : cases) {
    const Outcome<Json> parsed = parse_json(c.json);  // the reader takes the tokens
    ASSERT_TRUE(parsed.ok()) << c.json << parsed.detail();
    DatosRestaurante d = sample();
    // Rendering the record with a fixed time gives a snapshot of every stored field, so any
    // partial change shows as a difference in the text.
    const std::string before = session_file_text(d, "t");
    EXPECT_EQ(apply_session(d, parsed.value()).detail(),
              "El archivo de sesión no es válido: " + std::string(c.problem))
        << c.json;
    EXPECT_EQ(session_file_text(d, "t"), before) << c.json;
  }

  // The edges of the range are figures a month may hold.
  for (const char* edge : {"0", "-0.0", "1000000000"}) {
    DatosRestaurante d;
    // Both ends of the range are included. The price takes each edge in turn while the units stay
    // at the upper one.
    ASSERT_EQ(apply_session(d, Json::parse(dish(edge, "1000000000"))).detail(), "") << edge;
    EXPECT_EQ(d.platos[1].unidades_vendidas, 1000000000);
    // Doubles compare -0.0 and 0 as equal, so the sign of a zero is not fixed here.
    EXPECT_EQ(d.platos[1].precio_venta, std::stod(edge));
  }
}

// Whatever stands where a session is saved: a device, a pipe or a folder is refused and left
// as it is; a link is followed and stays a link.
TEST_F(SessionFiles, SavingThroughLinksAndOntoSpecialFiles) {
  const DatosRestaurante d = sample();
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;  // empty: saved
  };
  // Nobody reads from the FIFO, so a save that simply opened it for writing would block the test
  // instead of failing it. The last link points to a file that does not exist until the save
  // creates it.
  const Case cases[] = {
      {"link to /dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
       "no es un archivo normal"},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "no es un archivo normal"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "es una carpeta"},
      {"link to a file elsewhere",
       [this](const fs::path& p) {
         // The real file sits in another folder, so the save has to work where the link leads, not
         // just beside the link.
         fs::create_directories(dir_ / "otra");
         std::ofstream(dir_ / "otra" / "real.json") << "{}";
         fs::create_symlink(dir_ / "otra" / "real.json", p);
       },
       ""},
      {"link to a new file in an existing folder",
       [this](const fs::path& p) { fs::create_symlink(dir_ / "nueva.json", p); }, ""},
  };
  for (const Case& c : cases) {
    const fs::path target = dir_ / "destino.json";
    // On a link this removes the link itself and not what it points to, so clearing the place
    // between cases does not touch /dev/null or the linked file.
    fs::remove_all(target);
    c.make(target);
    // symlink_status does not follow links. Comparing the type before and after the save therefore
    // shows whether a link was replaced by an ordinary file, as a rename over it would do.
    const auto kind = fs::symlink_status(target).type();
    const Status saved = save_session(d, target.string());
    EXPECT_EQ(fs::symlink_status(target).type(), kind) << c.what;
    if (*c.reason == '\0') {
      ASSERT_TRUE(saved.ok()) << c.what << ": " << saved.detail();
      // Reading through the same path proves that the content reached the file behind the link.
      const Outcome<Json> back = read_session(target.string());
      ASSERT_TRUE(back.ok()) << c.what;
      EXPECT_EQ((*back)["restaurante"]["nombre"], d.nombre_restaurante) << c.what;
    } else {
      EXPECT_NE(saved.detail().find(c.reason), std::string::npos)
          << c.what << ": " << saved.detail();
    }
  }
}

// Money of a month is never below nothing: every amount field, not only the counts, refuses
// a negative value with the same words.
TEST_F(SessionFiles, NegativeAmountsAreRefusedInEveryBlock) {
  // The lower limit has no tolerance: even -1e-300, which would print as zero with ordinary
  // rounding, is refused.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"costes_fijos": {"alquiler": -5000}})", "«alquiler» del bloque «costes_fijos»"},
      {R"({"costes_fijos": {"seguros": -0.01}})", "«seguros» del bloque «costes_fijos»"},
      {R"({"costes_variables": {"coste_mp_total": -9000}})",
       "«coste_mp_total» del bloque «costes_variables»"},
      {R"({"costes_variables": {"otros_variables": -1e-300}})",
       "«otros_variables» del bloque «costes_variables»"},
      {R"({"stock": {"stock_inicial": -1}})", "«stock_inicial» del bloque «stock»"},
      {R"({"stock": {"stock_final": -7400}})", "«stock_final» del bloque «stock»"},
      {R"({"stock": {"compras_periodo": -250.5}})", "«compras_periodo» del bloque «stock»"},
      {R"({"platos": [{"nombre": "A", "precio_venta": 10, "coste_mp": -3,
          "unidades_vendidas": 5}]})",
       "«coste_mp» del plato 1"},
  };
  for (const auto& [json, place] : cases) {
    DatosRestaurante d;
    EXPECT_EQ(apply_session(d, Json::parse(json)).detail(),
              "El archivo de sesión no es válido: " + std::string(place) +
                  " debe estar entre 0 y 1.000.000.000.")
        << json;
  }
}

// Whatever the program may hold in memory, it writes only what it can read back: a refused
// value names its place and the value, and the earlier file stays as it was.
TEST_F(SessionFiles, SavingRefusesWhatTheLoaderWouldRefuse) {
  struct Case {
    std::function<void(DatosRestaurante&)> change;
    const char* problem;
  };
  // The message adds the offending value, written as a real even for a count: -40 customers appear
  // as "vale -40.0". A value that is not a number is refused without that part.
  const Case cases[] = {
      {[](DatosRestaurante& d) { d.alquiler = -5000; },
       "«alquiler» del bloque «costes_fijos» debe estar entre 0 y 1.000.000.000 (vale -5000.0)"},
      {[](DatosRestaurante& d) { d.platos[1].precio_venta = 909090909090.91; },
       "«precio_venta» del plato 2 debe estar entre 0 y 1.000.000.000 (vale 909090909090.91)"},
      {[](DatosRestaurante& d) { d.compras_periodo = 10000000010142.08; },
       "«compras_periodo» del bloque «stock» debe estar entre 0 y 1.000.000.000 (vale "
       "10000000010142.08)"},
      {[](DatosRestaurante& d) { d.clientes_mes = -40; },
       "«clientes_mes» del bloque «restaurante» debe estar entre 0 y 1.000.000.000 (vale -40.0)"},
      {[](DatosRestaurante& d) { d.platos[0].coste_mp = NAN; },
       "«coste_mp» del plato 1 debe ser un número finito"},
  };
  const std::string target = path("mes.json");
  DatosRestaurante good = sample();
  ASSERT_TRUE(save_session(good, target).ok());
  // Read once, before the loop, so each refused save is compared with the first good file and not
  // with what the previous case left.
  const std::string earlier = *read_whole_file(target);
  for (const Case& c : cases) {
    DatosRestaurante d = sample();
    c.change(d);
    EXPECT_EQ(save_session(d, target).detail(),
              "no se guarda la sesión: " + std::string(c.problem) +
                  "; el archivo no se podría volver a abrir")
        << c.problem;
    EXPECT_EQ(*read_whole_file(target), earlier) << c.problem;
  }

  // A session larger than a data file may be read is refused the same way, before writing.
  DatosRestaurante big = sample();
  big.platos.assign(1, big.platos[0]);
  // The name alone is as long as the limit, so the keys and punctuation around it push the text
  // over, whatever value the constant has.
  big.platos[0].nombre.assign(MAX_DATA_FILE_BYTES, 'x');
  const Status w = save_session(big, target);
  // The kind is checked apart from the text, so callers can tell an oversized session from other
  // failures without reading the message.
  EXPECT_EQ(w.kind(), FailureKind::too_large);
  EXPECT_NE(w.detail().find("más que el máximo de 64 MB que se puede volver a abrir"),
            std::string::npos)
      << w.detail();
  EXPECT_EQ(*read_whole_file(target), earlier);
}

TEST_F(SessionFiles, EveryFieldLandsUnderItsOwnKeyAndComesBack) {
  // Distinct values everywhere, so a field written under another's key shows.
  DatosRestaurante d;
  // Counts are whole numbers and amounts end in .5, so an amount cut to an integer shows as well
  // as a swapped key.
  d.nombre_restaurante = "N";
  d.tipo_restaurante = "T";
  d.clientes_mes = 1;
  d.dias_apertura_mes = 2;
  d.servicios_por_dia = 3;
  d.personal_total = 4;
  d.asientos = 5;
  d.alquiler = 6.5;
  d.salarios_fijos = 7.5;
  d.seguridad_social = 8.5;
  d.seguros = 9.5;
  d.suministros_fijos = 10.5;
  d.amortizaciones = 11.5;
  d.otros_fijos = 12.5;
  d.coste_mp_total = 13.5;
  d.salarios_variables = 14.5;
  d.suministros_variables = 15.5;
  d.otros_variables = 16.5;
  d.stock_inicial = 17.5;
  d.stock_final = 18.5;
  d.compras_periodo = 19.5;
  d.platos = {Plato("P", 20.5, 21.5, 22, "C")};
  const Json doc = session_to_json(d, "t");
  const Json expected = Json::parse(R"({"version": "1.1.0", "saved_at": "t",
      "restaurante": {"nombre": "N", "tipo": "T", "clientes_mes": 1, "dias_apertura_mes": 2,
        "servicios_por_dia": 3, "personal_total": 4, "asientos": 5},
      "costes_fijos": {"alquiler": 6.5, "salarios_fijos": 7.5, "seguridad_social": 8.5,
        "seguros": 9.5, "suministros_fijos": 10.5, "amortizaciones": 11.5, "otros_fijos": 12.5},
      "costes_variables": {"coste_mp_total": 13.5, "salarios_variables": 14.5,
        "suministros_variables": 15.5, "otros_variables": 16.5},
      "stock": {"stock_inicial": 17.5, "stock_final": 18.5, "compras_periodo": 19.5},
      "platos": [{"nombre": "P", "precio_venta": 20.5, "coste_mp": 21.5,
        "unidades_vendidas": 22, "categoria": "C"}]})");
  // Comparing with a document written by hand catches a swap made alike in writing and reading,
  // which a plain round trip would hide.
  EXPECT_EQ(doc, expected);

  DatosRestaurante back;
  ASSERT_EQ(apply_session(back, doc).detail(), "");
  // Writing the loaded record again compares all its stored fields in one step.
  EXPECT_EQ(session_to_json(back, "t"), expected);
}

TEST_F(SessionFiles, MinimalDocumentsApplyAsAFreshRecord) {
  DatosRestaurante d = sample();
  // Starts from a filled record: blocks missing from the document reset their fields to the
  // defaults instead of keeping the old month's figures. A version other than the one written by
  // the program is accepted.
  ASSERT_EQ(apply_session(d, Json::parse(R"({"version": "9.9"})")).detail(), "");
  EXPECT_EQ(d.nombre_restaurante, "");
  EXPECT_EQ(d.tipo_restaurante, "tradicional");
  EXPECT_EQ(d.dias_apertura_mes, 26);
  EXPECT_EQ(d.servicios_por_dia, 2);
  EXPECT_EQ(d.alquiler, 0);
  EXPECT_TRUE(d.platos.empty());

  // Leniency on loading: 22.0 counts as a whole number, a null is taken as the default, unknown
  // keys are ignored, and a dish without a category becomes "principal".
  ASSERT_EQ(apply_session(d, Json::parse(R"({"restaurante": {"dias_apertura_mes": 22.0,
      "asientos": null, "extra": 1}, "platos": [{"nombre": "A", "precio_venta": 10,
      "coste_mp": 3, "unidades_vendidas": 5, "otra": true}]})"))
                .detail(),
            "");
  EXPECT_EQ(d.dias_apertura_mes, 22);
  EXPECT_EQ(d.asientos, 0);
  ASSERT_EQ(d.platos.size(), 1u);
  EXPECT_EQ(d.platos[0].categoria, "principal");
  EXPECT_EQ(d.platos[0].precio_venta, 10.0);
}

TEST_F(SessionFiles, MalformedDocumentsLeaveTheRecordUntouched) {
  struct Case {
    const char* json;
    // A fragment that the message must contain; the full wording is not compared here.
    const char* mentions;
  } cases[] = {
      {R"([1, 2])", "no es un objeto"},
      {R"({"restaurante": "Casa"})", "«restaurante»"},
      {R"({"costes_fijos": {"alquiler": "mil"}})", "«alquiler»"},
      {R"({"restaurante": {"clientes_mes": 10.5}})", "número entero"},
      {R"({"restaurante": {"nombre": 7}})", "«nombre»"},
      {R"({"platos": {"nombre": "A"}})", "«platos»"},
      {R"({"platos": [{"nombre": "A", "precio_venta": 1, "coste_mp": 1,
           "unidades_vendidas": 1}, {"nombre": "B", "precio_venta": 1, "coste_mp": 1}]})",
       "plato 2"},
      {R"({"platos": [{"nombre": "A", "precio_venta": true, "coste_mp": 1,
           "unidades_vendidas": 1}]})",
       "«precio_venta»"},
      {R"({"stock": {"stock_final": 5}, "platos": [3]})", "plato 1"},
  };
  // Some documents are sound up to the fault: a valid first dish before an incomplete second, or a
  // good stock block before a dish that is only a number. Applying values while still checking
  // would leave the record half changed, which the snapshot would show.
  for (const Case& c : cases) {
    DatosRestaurante d = sample();
    const std::string before = session_file_text(d, "t");
    const std::string problem = apply_session(d, Json::parse(c.json)).detail();
    EXPECT_NE(problem.find(c.mentions), std::string::npos) << c.json << " → " << problem;
    EXPECT_EQ(session_file_text(d, "t"), before) << c.json;
  }
}

TEST_F(SessionFiles, LoadFailuresReturnNothing) {
  EXPECT_FALSE(read_session(path("missing.json")).ok());
  // A byte order mark before the JSON is refused, as is text after its end.
  EXPECT_FALSE(read_session(write("bom.json", "\xEF\xBB\xBF{}")).ok());
  EXPECT_FALSE(read_session(write("garbage.json", "{} trailing")).ok());
  // The letter a is written as \x61 because a hex escape swallows every hex digit that follows, so
  // \xF1a would be read as one escape. The byte F1 followed by a letter is not valid UTF-8.
  EXPECT_FALSE(read_session(write("latin1.json", "{\"a\": \"Pe\xF1\x61\"}")).ok());
  // An empty object is readable at this level; it is the month session that refuses it as holding
  // no data.
  const auto empty = read_session(write("empty.json", "{}"));
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->is_object() && empty->empty());
}

TEST_F(SessionFiles, FailedSaveKeepsThePreviousFile) {
  const std::string target = write("keep.json", "previous");
  // Saving does not create missing folders, and the failure names the whole path.
  const Status no_folder = save_session(sample(), path("no/such/folder/x.json"));
  EXPECT_EQ(no_folder.detail(),
            "no existe el archivo o la carpeta: " + path("no/such/folder/x.json"));
  if (::geteuid() != 0) {  // root ignores directory permissions
    // The folder loses write permission but keep.json itself stays writable. A save that overwrote
    // it in place would succeed, so the expected failure ties saving to creating an entry in the
    // folder.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(save_session(sample(), target).ok());
    fs::permissions(dir_, fs::perms::owner_all);
  }
  EXPECT_EQ(read_whole_file(target).value(), "previous");
  // One entry means that keep.json is alone: the failed saves left no partial or temporary file
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace fondalia
