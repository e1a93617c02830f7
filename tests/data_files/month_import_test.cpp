// A month's sales export and a supplier's electronic invoice brought into a typed month,
// exactly as PDFs are.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/session/data_persistence.hpp"
#include "data_files/document_reader.hpp"
#include "pdf/month_import.hpp"

namespace fondalia::data_files {
namespace {

std::string fixture(const std::string& name) {
  return std::string(FONDALIA_TEST_DATA) + "/data_files/" + name;
}

DatosRestaurante demo_month() {
  DatosRestaurante d;
  const Outcome<Json> s =
      read_session(std::string(FONDALIA_TEST_DATA) + "/../../examples/demo_session.json");
  EXPECT_TRUE(s.ok()) << s.detail();
  EXPECT_TRUE(apply_session(d, *s).ok());
  return d;
}

const Plato& plato(const DatosRestaurante& d, const std::string& nombre) {
  const auto it = std::find_if(d.platos.begin(), d.platos.end(),
                               [&](const Plato& p) { return p.nombre == nombre; });
  EXPECT_NE(it, d.platos.end()) << nombre;
  return *it;
}

TEST(DataFilesIntoTheMonth, SalesExportAndXmlInvoiceKeepTheTypedGeneralData) {
  DatosRestaurante d = demo_month();
  const DatosRestaurante before = d;
  std::vector<ExtractionResult> read;
  for (const char* f :
       {"ventas/articulos_mes_bom.csv", "facturas/ubl_factura.xml", "facturas/ubl_abono.xml"}) {
    ExtractionOutcome o = read_document(fixture(f));
    ASSERT_TRUE(o.ok()) << f << ": " << o.detail();
    read.push_back(std::move(*o));
  }
  const ResumenImportacion r = aplicar_documentos(d, read);

  // The general data the owner typed stay as they were.
  EXPECT_EQ(d.nombre_restaurante, before.nombre_restaurante);
  EXPECT_EQ(d.alquiler, before.alquiler);
  EXPECT_EQ(d.salarios_fijos, before.salarios_fijos);
  EXPECT_EQ(d.clientes_mes, before.clientes_mes);
  EXPECT_EQ(d.dias_apertura_mes, before.dias_apertura_mes);
  EXPECT_EQ(d.platos.size(), before.platos.size());
  EXPECT_FALSE(r.platos_reemplazados);

  // Units sold go to the dishes the till names its own way.
  const std::pair<const char*, long long> sold[] = {
      {"Croquetas caseras de jamón", 112},
      {"Pimientos de Padrón", 64},
      {"Pulpo a la gallega", 41},
      {"Cachopo asturiano", 58},
      {"Merluza a la vasca", 37},
      {"Tarta de queso", 73},
      {"Torrija con helado", 22},
      {"Copa de Rioja crianza", 96},
      {"Agua mineral", 150},
      {"Café con leche", 205},
  };
  for (const auto& [nombre, units] : sold) {
    SCOPED_TRACE(nombre);
    EXPECT_EQ(plato(d, nombre).unidades_vendidas, plato(before, nombre).unidades_vendidas + units);
  }
  EXPECT_NE(std::find(r.ventas_sin_plato.begin(), r.ventas_sin_plato.end(), "PAN Y ACEITE"),
            r.ventas_sin_plato.end());
  EXPECT_GE(r.ventas_asignadas, 10);

  // The invoice adds its base; the credit note takes its own away.
  EXPECT_EQ(r.facturas_sumadas, 2);
  EXPECT_NEAR(r.compras_sumadas, 466.20 - 38.0, 1e-9);
  EXPECT_NEAR(d.compras_periodo, before.compras_periodo + 466.20 - 38.0, 1e-9);
}

}  // namespace
}  // namespace fondalia::data_files
