// fondalia-cli extraer / importar: reading PDF documents and bringing them into a session.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/json.hpp"
#include "run_cli.hpp"

namespace fondalia {
namespace {

using fondalia::testing::run_cli;
using fondalia::testing::slurp;
namespace fs = std::filesystem;

std::string doc(const std::string& name) {
  return std::string(FONDALIA_TEST_DATA) + "/pdf/" + name;
}

Json parse_out(const std::string& out) {
  EXPECT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\n');
  const Outcome<Json> p = parse_json(out.substr(0, out.size() - 1));
  EXPECT_TRUE(p.ok()) << p.detail();
  return p.value();
}

TEST(CliExtraer, OneResultPerFileInOrder) {
  const auto r =
      run_cli({"extraer", doc("menu_tabla.pdf"), doc("no_existe.pdf"), doc("factura.pdf")});
  ASSERT_EQ(r.code, 0) << r.err;
  const Json j = parse_out(r.out);
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 3u);
  EXPECT_EQ(j[0]["tipo_documento"], "menu");
  EXPECT_EQ(j[0]["platos"].size(), 8u);
  EXPECT_EQ(j[1]["error"], "Error leyendo PDF: el archivo no existe");
  EXPECT_EQ(j[1]["available"], true);
  EXPECT_EQ(j[2]["factura"]["total"], 311.19);
  EXPECT_EQ(r.out, dump_json(j) + "\n");
}

TEST(CliDocumentos, AHostileDocumentIsRefusedAndTheOthersRead) {
  const auto r = run_cli({"extraer", doc("menu_tabla.pdf"), doc("hostile/demasiadas_paginas.pdf"),
                          doc("factura.pdf")});
  ASSERT_EQ(r.code, 0) << r.err;
  const Json j = parse_out(r.out);
  ASSERT_EQ(j.size(), 3u);
  EXPECT_EQ(j[0]["tipo_documento"], "menu");
  EXPECT_EQ(j[1], Json::parse(R"({"error": "El PDF es demasiado complejo para leerlo",
                                  "available": true})"));
  EXPECT_EQ(j[2]["tipo_documento"], "factura");
  EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(CliDocumentos, WrongUsage) {
  const std::vector<std::vector<std::string>> cases = {
      {"extraer"},
      {"extraer", "--rapido", doc("menu_tabla.pdf")},
      {"importar", doc("menu_tabla.pdf")},
      {"importar", "--salida"},
      {"importar", "--salida", "/tmp/x.json"},
      {"importar", doc("menu_tabla.pdf"), "--salida", "/tmp/x.json", "--otra"},
  };
  for (const auto& args : cases) {
    const auto r = run_cli(args);
    EXPECT_EQ(r.code, 2) << args.back();
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(CliImportar, BringsDocumentsIntoTheSession) {
  const fs::path out = fs::temp_directory_path() / "fondalia-importar-out.json";
  fs::remove(out);
  const std::string demo = std::string(FONDALIA_SOURCE_ROOT) + "/examples/demo_session.json";
  const auto r =
      run_cli({"importar", doc("informe_z.pdf"), doc("menu_tabla.pdf"), doc("escandallo.pdf"),
               doc("factura.pdf"), doc("cifrado.pdf"), "--sesion", demo, "--salida", out.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err,
            "Error en cifrado.pdf: Error leyendo PDF: el PDF está protegido con contraseña\n");
  const Json summary = parse_out(r.out);
  EXPECT_EQ(summary["documentos"].size(), 5u);
  EXPECT_EQ(summary["documentos"][0]["tipo_documento"], "tpv");
  EXPECT_TRUE(summary["documentos"][4].contains("error"));
  const Json& imp = summary["importacion"];
  EXPECT_EQ(imp["platos_importados"], 8);
  EXPECT_EQ(imp["platos_reemplazados"], true);
  EXPECT_EQ(imp["ventas_asignadas"], 4);
  EXPECT_EQ(imp["ventas_sin_plato"], Json::array({"Caña de cerveza"}));
  EXPECT_EQ(imp["costes_actualizados"], 1);
  EXPECT_EQ(imp["facturas_sumadas"], 1);

  const Outcome<Json> saved = parse_json(slurp(out.string()));
  ASSERT_TRUE(saved.ok()) << saved.detail();
  const Json& platos = saved.value()["platos"];
  ASSERT_EQ(platos.size(), 8u);
  EXPECT_EQ(platos[0]["nombre"], "Croquetas caseras");
  EXPECT_EQ(platos[0]["unidades_vendidas"], 12);
  EXPECT_EQ(platos[2]["nombre"], "Merluza a la Vasca");
  // The base session's 120 units of the dish stay (its name did not change) and the till
  // adds its 4; the menu's price includes VAT, the session keeps it without.
  EXPECT_EQ(platos[2]["unidades_vendidas"], 124);
  EXPECT_DOUBLE_EQ(platos[2]["precio_venta"].get<double>(), 19.5 / 1.1);
  EXPECT_EQ(imp["platos_anteriores"], 18);
  EXPECT_EQ(imp["platos_conservados"], 6);
  EXPECT_DOUBLE_EQ(platos[2]["coste_mp"].get<double>(), 27.63 / 6);
  // The rest of the base session is kept; the invoice adds its taxable base.
  const Outcome<Json> base = parse_json(slurp(demo));
  ASSERT_TRUE(base.ok());
  EXPECT_EQ(saved.value()["restaurante"], base.value()["restaurante"]);
  EXPECT_DOUBLE_EQ(saved.value()["stock"]["compras_periodo"].get<double>(),
                   base.value()["stock"]["compras_periodo"].get<double>() + 275.4);
  fs::remove(out);
}

TEST(CliImportar, NothingReadableWritesNothing) {
  const fs::path out = fs::temp_directory_path() / "fondalia-importar-none.json";
  fs::remove(out);
  const auto r =
      run_cli({"importar", doc("escaneado.pdf"), doc("no_es_pdf.pdf"), "--salida", out.string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.out.empty());
  EXPECT_NE(r.err.find("Error en escaneado.pdf: PDF vacío o escaneado (sin texto)"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(out));

  const auto bad_base = run_cli({"importar", doc("menu_tabla.pdf"), "--sesion",
                                 "/nonexistent/base.json", "--salida", out.string()});
  EXPECT_EQ(bad_base.code, 1);
  EXPECT_FALSE(fs::exists(out));

  const auto bad_out =
      run_cli({"importar", doc("menu_tabla.pdf"), "--salida", "/nonexistent/dir/nueva.json"});
  EXPECT_EQ(bad_out.code, 1);
  EXPECT_TRUE(bad_out.out.empty());
  EXPECT_NE(bad_out.err.find("Error guardando sesión"), std::string::npos);
}

TEST(CliImportar, WithoutABaseSession) {
  const fs::path out = fs::temp_directory_path() / "fondalia-importar-new.json";
  const auto r =
      run_cli({"importar", std::string(FONDALIA_SOURCE_ROOT) + "/examples/carta_demo.pdf",
               "--salida", out.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  const Outcome<Json> saved = parse_json(slurp(out.string()));
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.value()["platos"].size(), 18u);
  EXPECT_EQ(saved.value()["restaurante"]["nombre"], "Mi Restaurante");
  fs::remove(out);
}

}  // namespace
}  // namespace fondalia
