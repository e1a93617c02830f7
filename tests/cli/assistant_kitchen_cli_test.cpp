// fondalia-cli preguntar and soporte with the kitchen: two invoices of one supplier (the
// second raising the sirloin) and a costing sheet imported with «cocina importar», then the
// owner asks; without a kitchen database nothing changes and nothing is created.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_cli.hpp"

namespace fondalia {
namespace {

using fondalia::testing::run_cli;
using fondalia::testing::slurp;
namespace fs = std::filesystem;

const std::string kDemo = std::string(FONDALIA_SOURCE_ROOT) + "/examples/demo_session.json";
const std::string kFactura =
    std::string(FONDALIA_TEST_DATA) + "/data_files/facturas/ubl_factura.xml";
const std::string kEscandallo =
    std::string(FONDALIA_TEST_DATA) + "/pdf/corpus/escandallo_merma_lo.pdf";

struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/fondalia-asistente-cocina-XXXXXX";
    path = ::mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
};

void replace(std::string& s, const std::string& from, const std::string& to) {
  const std::size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  s.replace(at, from.size(), to);
}

class AssistantKitchenCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The March invoice as the supplier sent it, and April's: another number, a later date,
    // the sirloin at 42.00 €/kg instead of 38.00.
    const std::string marzo = slurp(kFactura);
    ASSERT_FALSE(marzo.empty());
    std::string abril = marzo;
    replace(abril, "<cbc:ID>CF-2026/00871</cbc:ID>", "<cbc:ID>CF-2026/01204</cbc:ID>");
    replace(abril, "<cbc:IssueDate>2026-03-09</cbc:IssueDate>",
            "<cbc:IssueDate>2026-04-06</cbc:IssueDate>");
    replace(abril, "<cbc:PriceAmount currencyID=\"EUR\">38.00</cbc:PriceAmount>",
            "<cbc:PriceAmount currencyID=\"EUR\">42.00</cbc:PriceAmount>");
    replace(abril, "<cbc:LineExtensionAmount currencyID=\"EUR\">349.60</cbc:LineExtensionAmount>",
            "<cbc:LineExtensionAmount currencyID=\"EUR\">386.40</cbc:LineExtensionAmount>");
    std::ofstream(dir_.path / "factura_marzo.xml") << marzo;
    std::ofstream(dir_.path / "factura_abril.xml") << abril;
  }
  std::string db() const { return (dir_.path / "cocina.sqlite").string(); }
  void importar() {
    const auto r = run_cli(
        {"cocina", "--db", db(), "importar", kEscandallo,
         (dir_.path / "factura_marzo.xml").string(), (dir_.path / "factura_abril.xml").string()},
        60);
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    // The sirloin is a new product: the owner creates it once, and the choice answers the
    // April line too.
    const auto pendientes = run_cli({"cocina", "--db", db(), "pendientes"}, 60);
    ASSERT_EQ(pendientes.code, 0) << pendientes.err;
    const std::size_t at = pendientes.out.find("\"codigo\": \"TER-SOL-01\"");
    ASSERT_NE(at, std::string::npos) << pendientes.out;
    const std::size_t id = pendientes.out.rfind("\"id\": ", at);
    ASSERT_NE(id, std::string::npos);
    const std::string numero = pendientes.out.substr(id + 6, pendientes.out.find(',', id) - id - 6);
    const auto resuelta = run_cli({"cocina", "--db", db(), "resolver", numero, "crear"}, 60);
    ASSERT_EQ(resuelta.code, 0) << resuelta.err << resuelta.out;
  }
  TempDir dir_;
};

TEST_F(AssistantKitchenCli, TheOwnerAsksAboutTheKitchenItImported) {
  importar();
  const auto precio = run_cli(
      {"preguntar", kDemo, "¿a cuánto está el kilo de solomillo de ternera?", "--db", db()}, 60);
  ASSERT_EQ(precio.code, 0) << precio.err;
  EXPECT_NE(precio.out.find("42.00€/kg"), std::string::npos) << precio.out;
  EXPECT_NE(precio.out.find("+10.5%"), std::string::npos) << precio.out;
  EXPECT_NE(precio.out.find("Cárnicas Valle del Pas"), std::string::npos) << precio.out;

  const auto receta =
      run_cli({"preguntar", kDemo, "cuanto me cuesta hacer el gazpacho", "--db", db()}, 60);
  ASSERT_EQ(receta.code, 0) << receta.err;
  EXPECT_TRUE(receta.out.starts_with("🧺 ESCANDALLO — Gazpacho andaluz")) << receta.out;
  EXPECT_NE(receta.out.find("Coste por ración: "), std::string::npos) << receta.out;

  // The daily briefing carries the sirloin's alert; the weekly note is as it was.
  const auto diario = run_cli({"soporte", kDemo, "diario", "--db", db()}, 60);
  ASSERT_EQ(diario.code, 0) << diario.err;
  EXPECT_NE(diario.out.find("🧺 Precios de proveedores:\n  "), std::string::npos) << diario.out;
  EXPECT_NE(diario.out.find("ha subido un 11%"), std::string::npos) << diario.out;
  EXPECT_NE(diario.out.find("\n\n✅ Objetivo: superar "), std::string::npos) << diario.out;
  const auto semanal = run_cli({"soporte", kDemo, "semanal", "--db", db()}, 60);
  const auto semanal_sin =
      run_cli({"soporte", kDemo, "semanal", "--db", (dir_.path / "no.sqlite").string()}, 60);
  ASSERT_EQ(semanal.code, 0) << semanal.err;
  EXPECT_EQ(semanal.out, semanal_sin.out);
}

// No kitchen database: the default one is looked for in the home folder and never created;
// a named one that does not exist is no kitchen either. The kitchen questions get the line
// that says where the kitchen comes from, and the briefing is unchanged.
TEST_F(AssistantKitchenCli, WithoutADatabaseNothingIsCreated) {
  const fs::path home = dir_.path / "casa";
  fs::create_directories(home);
  const char* antes = std::getenv("HOME");
  const std::string home_antes = antes ? antes : "";
  ::setenv("HOME", home.c_str(), 1);
  const auto r = run_cli({"preguntar", kDemo, "¿qué ha subido este mes?"}, 60);
  const auto d = run_cli({"soporte", kDemo, "diario"}, 60);
  const auto nombrada =
      run_cli({"soporte", kDemo, "diario", "--db", (dir_.path / "no.sqlite").string()}, 60);
  if (antes) ::setenv("HOME", home_antes.c_str(), 1);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("🧺 Todavía no tengo datos de tu cocina")) << r.out;
  EXPECT_NE(r.out.find("«🧺 Cocina»"), std::string::npos);
  ASSERT_EQ(d.code, 0) << d.err;
  EXPECT_EQ(d.out.find("🧺"), std::string::npos) << d.out;
  EXPECT_EQ(nombrada.out, d.out);
  EXPECT_FALSE(fs::exists(home / ".fondalia"));
  EXPECT_FALSE(fs::exists(dir_.path / "no.sqlite"));
}

// A damaged database is set aside by the kitchen and said on stderr; the answer goes on
// without the kitchen.
TEST_F(AssistantKitchenCli, ADamagedDatabaseIsSetAsideAndSaid) {
  std::ofstream(db()) << "esto no es una base de datos";
  const auto r = run_cli({"preguntar", kDemo, "¿qué ha subido?", "--db", db()}, 60);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("🧺 Todavía no tengo datos de tu cocina")) << r.out;
  EXPECT_NE(r.err.find("dañada"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace fondalia
