// fondalia-cli extraer / importar with sales exports (.csv, .xlsx) and electronic invoices
// (.xml) next to PDFs: the same records, the same error records.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/io/json.hpp"
#include "run_cli.hpp"

namespace fondalia {
namespace {

using fondalia::testing::run_cli;
using fondalia::testing::slurp;
namespace fs = std::filesystem;

// Runs `extraer` and `importar` on small sales and invoice files and checks what they print and
// save. `data` builds the input paths, `run_cli` hands back exit code, stdout and stderr, and
// `parse_out` turns stdout into JSON. `extraer` answers with an array holding one record per
// document, in argument order. `importar` answers with an object holding the documents and a count
// of what was brought in, and writes a session file that the second test reads back.
std::string data(const std::string& name) {
  return std::string(FONDALIA_TEST_DATA) + "/data_files/" + name;
}

// Cuts the final line break before parsing; the test for empty output keeps `size() - 1` from
// wrapping round. Text that does not parse records a failure and gives a null value, whose size is
// 0.
Json parse_out(const std::string& out) {
  const Outcome<Json> p = parse_json(out.substr(0, out.empty() ? 0 : out.size() - 1));
  EXPECT_TRUE(p.ok()) << p.detail();
  return p.ok() ? p.value() : Json();
}

TEST(CliArchivosDatos, ExtraerGivesTillAndInvoiceRecordsNextToPdfs) {
  const auto r = run_cli({"extraer", data("ventas/xlsxwriter_mes.xlsx"),
                          std::string(FONDALIA_TEST_DATA) + "/pdf/factura.pdf",
                          data("facturas/ubl_factura.xml"), data("ventas/danado_comillas.csv"),
                          data("hostiles/billion_laughs.xml")});
  // The damaged CSV and the refused XML do not change the exit code: their errors stand in the
  // array at their own places, 3 and 4.
  ASSERT_EQ(r.code, 0) << r.err;
  const Json j = parse_out(r.out);
  // Fatal on purpose, since the checks below index up to `j[4]`.
  ASSERT_EQ(j.size(), 5u);
  // The keys, in order, of a PDF till report's record.
  std::vector<std::string> keys;
  for (const auto& [k, v] : j[0].items())
    keys.push_back(k);
  // Comparing vectors makes order count too: a key added, missing or moved fails here.
  EXPECT_EQ(keys, (std::vector<std::string>{"tipo_documento", "texto_completo",
                                            "tablas_encontradas", "available", "tpv"}));
  EXPECT_EQ(j[0]["tpv"]["platos_vendidos"].size(), 7u);
  EXPECT_EQ(j[0]["tpv"]["total_ventas"], 2086.6);
  EXPECT_EQ(j[1]["tipo_documento"], "factura");
  EXPECT_EQ(j[2]["tipo_documento"], "factura");
  EXPECT_EQ(j[2]["factura"]["nif"], "B39887766");
  EXPECT_EQ(j[2]["factura"]["base_imponible"], 466.2);
  EXPECT_EQ(
      j[3],
      Json::parse(
          R"({"error": "El archivo CSV está dañado o cortado: un campo entre comillas no se cierra", "available": true})"));
  EXPECT_EQ(j[4]["error"],
            "La factura contiene una declaración DTD o de entidades, que no se admite por "
            "seguridad");
}

TEST(CliArchivosDatos, ImportarBringsSalesAndInvoicesIntoTheSession) {
  const std::string out = ::testing::TempDir() + "/sesion_archivos_datos.json";
  // A session left by an earlier run would otherwise be read below as if this run had written it.
  fs::remove(out);
  const auto r = run_cli({"importar", data("ventas/articulos_mes_bom.csv"),
                          data("facturas/facturae_322_distribuciones.xml"),
                          data("ventas/cabecera_desconocida.csv"), "--sesion",
                          std::string(FONDALIA_TEST_DATA) + "/../../examples/demo_session.json",
                          "--salida", out});
  ASSERT_EQ(r.code, 0) << r.err;
  const Json j = parse_out(r.out);
  EXPECT_EQ(j["documentos"][0]["tipo_documento"], "tpv");
  EXPECT_EQ(j["documentos"][1]["tipo_documento"], "factura");
  EXPECT_EQ(j["documentos"][2]["error"],
            "No se reconocen las columnas de ventas (artículo, unidades, importe) del archivo");
  // The message carries the file's name without its folder.
  EXPECT_NE(r.err.find("Error en cabecera_desconocida.csv: No se reconocen"), std::string::npos);
  EXPECT_EQ(j["importacion"]["facturas_sumadas"], 1);
  EXPECT_EQ(j["importacion"]["compras_sumadas"], 104.75);
  // None of the three documents is a menu, so the session keeps its dishes and the sales are
  // assigned to those.
  EXPECT_EQ(j["importacion"]["platos_reemplazados"], false);
  EXPECT_GE(j["importacion"]["ventas_asignadas"].get<long long>(), 10);
  const Json saved = Json::parse(slurp(out));
  // The expected name is read from the base session, so editing the demo does not break this
  // check.
  EXPECT_EQ(saved["restaurante"]["nombre"],
            Json::parse(slurp(std::string(FONDALIA_TEST_DATA) +
                              "/../../examples/demo_session.json"))["restaurante"]["nombre"]);
}

}  // namespace
}  // namespace fondalia
