// Sales exports as other programs wrote them (LibreOffice, libxlsxwriter, openpyxl, tills'
// own CSV files), read through the one document entry into till reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "data_files/document_reader.hpp"
#include "data_files/xlsx_reader.hpp"

namespace fondalia::data_files {
namespace {

std::string fixture(const std::string& name) {
  return std::string(FONDALIA_TEST_DATA) + "/data_files/" + name;
}

// Looks the dish up by the exact name in the report, accents and capitals included, and gives the
// first match or nullptr. The pointer leads into t, so the report must outlive it.
const PlatoExtraido* dish(const ResumenTpv& t, const std::string& nombre) {
  for (const PlatoExtraido& p : t.platos_vendidos)
    if (p.nombre == nombre) return &p;
  return nullptr;
}

// A dish expected in the report. precio is what one unit cost the customer, VAT included, and
// matches the amount divided by the units: 190.8 taken for 106 coffees makes 1.8.
struct Sold {
  const char* nombre;
  long long unidades;
  double precio;
  const char* categoria;
};

// One export and what must come out of it. platos counts the dishes after repeated rows have been
// added up, some holds only a sample of them, and made_by serves just to name the case when a
// check fails.
struct Case {
  const char* file;
  const char* made_by;
  double total_ventas;
  std::size_t platos;
  std::vector<Sold> some;
};

TEST(SalesFiles, EveryExportReadsAsATillReport) {
  // Where a file gives amounts before tax, the expectation adds 10 %: 521.36 × 1.1 / 31 is about
  // 18.50 a portion. CAÑA is a bebida in the first file and a principal in the second, so a
  // category does not follow from the name alone. A dish with units but no takings, such as the
  // chupito at 0.0, still counts.
  const std::vector<Case> cases = {
      {"ventas/articulos_mes_bom.csv",
       "a back office: UTF-8 with BOM, \";\", title lines",
       7763.3,
       13,
       {{"CROQ. CASERAS JAMON", 112, 8.5, "entrante"},
        {"CAÑA", 410, 2.5, "bebida"},
        {"CACHOPO", 58, 22.0, "principal"},
        {"PAN Y ACEITE", 180, 1.2, "principal"}}},
      {"ventas/diario_tab_cp1252.csv",
       "a till: Windows-1252, tabs, one row per day",
       750.8,
       6,
       {{"CAFÉ C/LECHE", 106, 190.8 / 106, "bebida"},
        {"CAÑA", 108, 2.5, "principal"},
        {"CHUPITO \"HIERBAS\"", 6, 0.0, "principal"}}},
      {"ventas/productos_coma_punto.csv",
       "an online till: \",\", decimal point, quoted names",
       1158.5,
       5,
       {{"Salmorejo cordobés", 30, 7.5, "entrante"},
        {"Bacalao al pil-pil, ración", 15, 21.0, "principal"},
        {"Copa de vino, Rioja crianza", 40, 3.8, "bebida"}}},
      {"ventas/libreoffice_puntoycoma_utf8.csv",
       "LibreOffice: \";\", UTF-8, amounts as quoted text, rate as 10%",
       3430.493,
       5,
       {{"Cachopo asturiano", 44, 22.0, "principal"},
        {"Arroz con bogavante (2 pers.)", 6, 1207.27 * 1.1 / 6, "principal"}}},
      {"ventas/libreoffice_coma_cp1252.csv",
       "LibreOffice: \",\", Windows-1252, merged title, daily rows",
       2086.6,
       7,
       {{"Caña de cerveza", 165, 2.5, "bebida"},
        {"Lentejas de la abuela", 58, 10.5, "principal"},
        {"Café con leche", 52, 1.8, "bebida"}}},
      {"ventas/xlsxwriter_mes.xlsx",
       "libxlsxwriter: a summary sheet first, merged title, numbers, formula totals",
       2086.6,
       7,
       {{"Croquetas caseras de jamón", 38, 8.5, "entrante"},
        {"Coulant de chocolate", 8, 6.5, "postre"}}},
      {"ventas/libreoffice_familias.xlsx",
       "LibreOffice: CSV saved as XLSX, Spanish locale",
       1624.2,
       6,
       {{"Salmorejo cordobés", 35, 7.5, "entrante"}, {"Copa de Rioja crianza", 57, 3.8, "bebida"}}},
      {"ventas/openpyxl_texto.xlsx",
       "openpyxl: amounts typed as text, rate as a percentage",
       3430.493,
       5,
       {{"Pulpo a la gallega", 31, 521.36 * 1.1 / 31, "entrante"},
        {"Torrija con helado", 27, 147.27 * 1.1 / 27, "postre"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " — " + c.made_by);
    const ExtractionOutcome o = read_document(fixture(c.file));
    // ASSERT_ leaves the whole test, not just this turn of the loop, so a file that cannot be read
    // also stops the cases after it. Without it the lines below would dereference a failed
    // outcome.
    ASSERT_TRUE(o.ok()) << o.detail();
    EXPECT_EQ(o->tipo_documento, DocumentKind::tpv);
    EXPECT_TRUE(o->available);
    EXPECT_EQ(o->tablas_encontradas, 1);
    EXPECT_FALSE(o->texto_completo.empty());
    ASSERT_TRUE(o->tpv);
    EXPECT_NEAR(o->tpv->total_ventas, c.total_ventas, 1e-6);
    EXPECT_EQ(o->tpv->platos_vendidos.size(), c.platos);
    for (const Sold& s : c.some) {
      SCOPED_TRACE(s.nombre);
      const PlatoExtraido* p = dish(*o->tpv, s.nombre);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->unidades, s.unidades);
      EXPECT_NEAR(p->precio, s.precio, 1e-9);
      EXPECT_EQ(p->categoria, s.categoria);
    }
  }
}

TEST(SalesFiles, DamagedAndUnknownFilesGiveASpanishReason) {
  // Each pair is a file and its full message. A broken file, a readable one that is not an invoice
  // and one that does not exist must be told apart, so a general error text would fail here.
  const std::pair<const char*, const char*> cases[] = {
      {"ventas/danado_comillas.csv",
       "El archivo CSV está dañado o cortado: un campo entre comillas no se cierra"},
      {"ventas/danado_cortado.xlsx", "El archivo XLSX está dañado o no es una hoja de cálculo"},
      {"ventas/cabecera_desconocida.csv", UNKNOWN_COLUMNS},
      {"facturas/danada_cortada.xml", "La factura no es un XML válido (está dañado o cortado)"},
      {"facturas/no_es_factura.xml",
       "El XML no es una factura electrónica reconocida (Facturae o UBL)"},
      {"ventas/no_existe.csv", "Error leyendo el archivo: el archivo no existe"},
  };
  for (const auto& [file, detail] : cases) {
    SCOPED_TRACE(file);
    const ExtractionOutcome o = read_document(fixture(file));
    ASSERT_FALSE(o.ok());
    EXPECT_EQ(o.detail(), detail);
    const Json j = to_json(o);
    EXPECT_EQ(j["error"], detail);
    // available stays true although the read failed: the error key, not this flag, tells the two
    // results apart.
    EXPECT_EQ(j["available"], true);
  }
}

TEST(SalesFiles, AChosenSheetIsReadAndAMissingOneIsNamed) {
  ReadOptions o;
  // The sheet is called «Ventas por artículo»; the changed capitals, Í among them, show that the
  // match ignores case beyond ASCII too.
  o.hoja = "ventas por ARTÍCULO";
  ExtractionOutcome r = read_document(fixture("ventas/xlsxwriter_mes.xlsx"), o);
  ASSERT_TRUE(r.ok()) << r.detail();
  EXPECT_NEAR(r->tpv->total_ventas, 2086.6, 1e-9);
  // Resumen exists but has no sales columns. The error shows that a chosen sheet is binding: the
  // reader does not go on to the sales sheet next to it.
  o.hoja = "Resumen";
  r = read_document(fixture("ventas/xlsxwriter_mes.xlsx"), o);
  EXPECT_EQ(r.detail(), UNKNOWN_COLUMNS);
  o.hoja = "Abril";
  r = read_document(fixture("ventas/xlsxwriter_mes.xlsx"), o);
  EXPECT_EQ(r.detail(), "La hoja de cálculo no tiene ninguna hoja llamada «Abril»");
}

TEST(SalesFiles, XlsxCellsKeepTheirPlacesTypesAndSheets) {
  const std::string bytes = [] {
    // Binary mode matters because an XLSX is a ZIP archive, and newline translation on Windows
    // would alter its bytes.
    std::ifstream in(fixture("ventas/xlsxwriter_mes.xlsx"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  const Outcome<std::vector<Sheet>> sheets = read_xlsx(bytes);
  ASSERT_TRUE(sheets.ok()) << sheets.detail();
  ASSERT_EQ(sheets->size(), 2u);
  EXPECT_EQ((*sheets)[0].name, "Resumen");
  // Rows and cells are counted from zero: row 2 holds the headings, row 3 the first item and row
  // 14 the totals.
  const Sheet& s = (*sheets)[1];
  EXPECT_EQ(s.name, "Ventas por artículo");
  EXPECT_EQ(s.rows[0][0].text, "Ventas por artículo - marzo 2026");  // the merged title
  EXPECT_TRUE(s.rows[1].empty());                                    // an empty row keeps its place
  EXPECT_EQ(s.rows[2][3].text, "Descripción");
  EXPECT_EQ(s.rows[3][4].number, 20.0);
  EXPECT_EQ(s.rows[3][5].number, 170.0);
  EXPECT_EQ(s.rows[14][5].number, 2086.6);  // a formula's saved value
}

TEST(SalesFiles, AnOwnersColumnChoiceReadsAHeaderNoRuleKnows) {
  const std::string dir = ::testing::TempDir() + "/columnas";
  // Clears what an earlier run may have left, since a remembered choice would make the header
  // known and unknown_header would return nothing.
  std::filesystem::remove_all(dir);
  ColumnMappingStore store(dir + "/columnas_ventas.json");
  // The file does not exist yet, so loading must treat its absence as an empty store and not as an
  // error.
  ASSERT_TRUE(store.load().ok());
  const std::string file = fixture("ventas/cabecera_desconocida.csv");

  const std::optional<UnknownHeader> unknown = unknown_header(file, &store);
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->columns, (std::vector<std::string>{"PLU", "Texto", "Vend", "Bruto"}));

  // Positions are counted from zero in the header just returned: Texto is 1, Vend 2 and Bruto 3.
  // PLU, at 0, is left unassigned.
  ColumnMapping m;
  m.item = 1;
  m.units = 2;
  m.amount = 3;
  // The choice is filed under the header's signature, not the file's path, so another export with
  // the same headings finds it too.
  ASSERT_TRUE(store.remember(unknown->signature, m).ok());
  EXPECT_FALSE(unknown_header(file, &store));

  // Another run, another store object: the choice was written down.
  ColumnMappingStore again(store.path());
  ASSERT_TRUE(again.load().ok());
  ReadOptions o;
  // Only the address is handed over, so the store has to live until read_document returns.
  o.columnas = &again;
  const ExtractionOutcome r = read_document(file, o);
  ASSERT_TRUE(r.ok()) << r.detail();
  EXPECT_DOUBLE_EQ(r->tpv->total_ventas, 589.0);
  ASSERT_EQ(r->tpv->platos_vendidos.size(), 3u);
  EXPECT_EQ(r->tpv->platos_vendidos[0].nombre, "CAÑA");
  EXPECT_EQ(r->tpv->platos_vendidos[0].unidades, 120);

  // A file that reads by itself is never asked about.
  EXPECT_FALSE(unknown_header(fixture("ventas/articulos_mes_bom.csv"), &again));
}

TEST(SalesFiles, ADamagedChoicesFileIsReportedAndNothingIsRemembered) {
  const std::string path = ::testing::TempDir() + "/columnas_danadas.json";
  {
    // The inner block closes the stream, which flushes the text to disk before the store reads it.
    std::ofstream out(path);
    out << "{ no es json";
  }
  ColumnMappingStore store(path);
  const Status s = store.load();
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.detail(), "El archivo de columnas elegidas está dañado");
  // After the failed load a lookup finds nothing, even with a well-formed signature.
  EXPECT_FALSE(store.find("plu|texto|vend|bruto"));
}

}  // namespace
}  // namespace fondalia::data_files
