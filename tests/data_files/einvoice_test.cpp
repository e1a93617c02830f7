// Suppliers' electronic invoices (Facturae 3.2, 3.2.1, 3.2.2 and UBL 2.1) as invoice
// records, and the hostile XML and XLSX files that must be refused.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <tuple>

#include "data_files/document_reader.hpp"
#include "data_files/einvoice.hpp"
#include "data_files/xlsx_reader.hpp"

namespace fondalia::data_files {
namespace {

// Reads stored and inline invoices and checks the record that comes out, then feeds in files that
// must be refused. Stored files go through read_document, which takes a path and returns a record
// of the kind factura; inline XML goes straight to read_einvoice, and spreadsheet bytes to
// read_xlsx, so that the limits can be set. These calls return an outcome that holds a value or a
// failure kind with a Spanish message, so the tests check ok() before they look inside. The helper
// here turns a name into a path under the test data directory, which is fixed at compile time.
std::string fixture(const std::string& name) {
  return std::string(FONDALIA_TEST_DATA) + "/data_files/" + name;
}

// One row of the table below, filled by position, so the field order must match the initialisers.
// Amounts are signed: a credit note has a negative base, tax and total, and rectificativa set. In
// each row base plus iva gives total, for example 104.75 + 5.90 = 110.65.
struct Expected {
  const char* file;
  const char* proveedor;
  const char* nif;
  const char* nif_cliente;
  const char* numero;
  const char* fecha;
  double base, iva, total;
  std::size_t lines;
  bool rectificativa;
};

TEST(EInvoice, EveryFormatGivesTheSameInvoiceRecord) {
  const Expected cases[] = {
      {"facturas/facturae_322_distribuciones.xml", "Distribuciones Hortofrutícolas del Nalón, S.L.",
       "B33445566", "B74112233", "A2026-0318", "14/03/2026", 104.75, 5.90, 110.65, 3, false},
      {"facturas/facturae_321_autonomo.xml", "Manuel Fernández Iglesias", "10876543Z", "B74112233",
       "17", "02/03/2026", 210.50, 22.43, 232.93, 3, false},
      {"facturas/facturae_32_rectificativa.xml", "Bebidas del Norte, S.A.", "A28123456",
       "B74112233", "R2026-004", "20/03/2026", -24.0, -2.4, -26.4, 1, true},
      {"facturas/ubl_factura.xml", "Cárnicas Valle del Pas, S.L.", "B39887766", "B74112233",
       "CF-2026/00871", "09/03/2026", 466.20, 46.62, 512.82, 3, false},
      {"facturas/ubl_factura_latin1.xml", "Cárnicas Valle del Pas, S.L.", "B39887766", "B74112233",
       "CF-2026/00905", "23/03/2026", 466.20, 46.62, 512.82, 3, false},
      {"facturas/ubl_abono.xml", "Cárnicas Valle del Pas", "B39887766", "B74112233", "AB-2026-0012",
       "27/03/2026", -38.0, -3.8, -41.8, 1, true},
  };
  for (const Expected& e : cases) {
    SCOPED_TRACE(e.file);
    const ExtractionOutcome o = read_document(fixture(e.file));
    // This stops the test at the first unreadable file, because the lines below look inside the
    // outcome.
    ASSERT_TRUE(o.ok()) << o.detail();
    EXPECT_EQ(o->tipo_documento, DocumentKind::factura);
    ASSERT_TRUE(o->factura);
    const Factura& f = *o->factura;
    EXPECT_EQ(f.proveedor, e.proveedor);
    EXPECT_EQ(f.nif, e.nif);
    EXPECT_EQ(f.nif_cliente, e.nif_cliente);
    EXPECT_EQ(f.numero, e.numero);
    EXPECT_EQ(f.fecha, e.fecha);
    // Amounts are compared with a tolerance, since sums of decimal cents are rarely exact in
    // binary.
    EXPECT_NEAR(f.base_imponible, e.base, 1e-9);
    EXPECT_NEAR(f.iva, e.iva, 1e-9);
    EXPECT_NEAR(f.total, e.total, 1e-9);
    EXPECT_EQ(f.items.size(), e.lines);
    EXPECT_EQ(f.rectificativa, e.rectificativa);
    // The full text must name the supplier too, so that it is filled for XML as well and not only
    // the typed fields.
    EXPECT_NE(o->texto_completo.find(e.proveedor), std::string::npos);
  }
}

TEST(EInvoice, LinesCarryCodeQuantityUnitPriceDiscountAndRate) {
  ExtractionOutcome o = read_document(fixture("facturas/facturae_322_distribuciones.xml"));
  ASSERT_TRUE(o.ok());
  // This refers to a line inside o, so it must not be used once o is assigned again for the next
  // file.
  const LineaFactura& tomate = o->factura->items[0];
  EXPECT_EQ(tomate.item, "Tomate pera de Candamo");
  // 12.5 kg at 2.50 is 31.25, and less the discount of 1.25 it leaves 30.00.
  EXPECT_EQ(tomate.importe, 30.0);  // after the discount
  EXPECT_EQ(tomate.codigo, "HT-0042");
  EXPECT_EQ(tomate.cantidad, 12.5);
  EXPECT_EQ(tomate.unidad, "kg");
  EXPECT_EQ(tomate.precio_unitario, 2.5);
  EXPECT_EQ(tomate.descuento, 1.25);
  EXPECT_EQ(tomate.tipo_iva, 4.0);
  EXPECT_EQ(o->factura->items[2].unidad, "l");
  ASSERT_TRUE(o->factura->iva_por_tipo);
  ASSERT_EQ(o->factura->iva_por_tipo->size(), 2u);
  EXPECT_EQ((*o->factura->iva_por_tipo)[0].tipo, 4.0);
  EXPECT_EQ((*o->factura->iva_por_tipo)[0].base, 76.25);
  // The two rates account for the whole invoice: 4 % of 76.25 is 3.05, and with 2.85 that makes
  // the 5.90 of iva in the table above.
  EXPECT_EQ((*o->factura->iva_por_tipo)[1].cuota, 2.85);

  // UBL: a price per 1000 g becomes a price per gram; a line without code has none.
  o = read_document(fixture("facturas/ubl_factura.xml"));
  ASSERT_TRUE(o.ok());
  const LineaFactura& picada = o->factura->items[1];
  EXPECT_EQ(picada.unidad, "g");
  EXPECT_EQ(picada.cantidad, 4000.0);
  // The price must follow the unit of the quantity: 4000 g at 0.024 is 96.00, and less 9.60 it
  // gives the amount of 86.40. The tolerance covers the division by 1000.
  EXPECT_NEAR(*picada.precio_unitario, 0.024, 1e-12);
  EXPECT_EQ(picada.descuento, 9.6);
  EXPECT_EQ(picada.importe, 86.4);
  EXPECT_FALSE(o->factura->items[2].codigo);
  EXPECT_EQ(o->factura->items[2].unidad, "ud");

  // A credit note's lines take away.
  o = read_document(fixture("facturas/ubl_abono.xml"));
  ASSERT_TRUE(o.ok());
  EXPECT_EQ(o->factura->items[0].importe, -38.0);
  // Quantity and amount both turn negative, so the two still agree with a positive unit price.
  EXPECT_EQ(o->factura->items[0].cantidad, -1.0);
}

TEST(EInvoice, TheRecordsJsonAddsTheNewKeysAfterThePdfOnes) {
  const ExtractionOutcome o = read_document(fixture("facturas/facturae_321_autonomo.xml"));
  ASSERT_TRUE(o.ok());
  const Json j = to_json(o);
  std::vector<std::string> keys;
  for (const auto& [k, v] : j["factura"].items())
    keys.push_back(k);
  // The comparison covers order as well as names, so new keys have to go at the end and the JSON
  // type has to keep insertion order.
  EXPECT_EQ(keys, (std::vector<std::string>{"proveedor", "nif", "fecha", "base_imponible", "iva",
                                            "total", "items", "numero", "nif_cliente",
                                            "iva_por_tipo", "rectificativa"}));
  const Json& line = j["factura"]["items"][1];
  EXPECT_EQ(line["item"], "Bacalao desalado, lomos");
  EXPECT_EQ(line["unidad"], "g");
  EXPECT_EQ(line["cantidad"], 1500.0);
  // A PDF invoice's line keeps its two keys only.
  Factura pdf;
  LineaFactura aceite;
  aceite.item = "Aceite";
  aceite.importe = 21.0;
  pdf.items.push_back(aceite);
  // Fields that were not set must leave no key at all, not a null. The size check catches a new
  // line field that is written without a condition.
  EXPECT_EQ(to_json(pdf)["items"][0].size(), 2u);
  EXPECT_FALSE(to_json(pdf).contains("numero"));
}

TEST(EInvoice, UnitsOfMeasureBecomeKgGLMlOrUd) {
  // The factor says how many of the short unit one coded unit holds: one DZN is 12 ud, one TNE is
  // 1000 kg, one CLT is 10 ml. Letter codes match in either case, as KGM and kgm show. A code that
  // fits none of the five units gives an empty unit and a factor of 1, which leaves a quantity
  // unchanged.
  const std::tuple<const char*, const char*, double> cases[] = {
      {"01", "ud", 1},  {"03", "kg", 1}, {"04", "l", 1},    {"21", "g", 1},      {"15", "ml", 10},
      {"18", "ud", 12}, {"06", "ud", 1}, {"12", "ud", 1},   {"KGM", "kg", 1},    {"kgm", "kg", 1},
      {"GRM", "g", 1},  {"LTR", "l", 1}, {"MLT", "ml", 1},  {"CLT", "ml", 10},   {"H87", "ud", 1},
      {"C62", "ud", 1}, {"EA", "ud", 1}, {"DZN", "ud", 12}, {"TNE", "kg", 1000}, {"XBX", "ud", 1},
      {"HUR", "", 1},   {"02", "", 1},   {"MTR", "", 1},    {"", "", 1},
  };
  for (const auto& [code, unit, factor] : cases) {
    SCOPED_TRACE(code);
    const UnidadMedida u = unit_of_measure(code);
    EXPECT_EQ(u.unidad, unit);
    EXPECT_EQ(u.factor, factor);
  }
}

TEST(EInvoice, NamespacesAndPrefixesDoNotMatter) {
  // The same invoice with no namespace at all, and with unusual prefixes.
  const char* plain =
      "<Invoice><ID>7</ID><IssueDate>2026-03-01</IssueDate><AccountingSupplierParty><Party>"
      "<PartyName><Name>Quesos Peñamellera</Name></PartyName><PartyTaxScheme><CompanyID>"
      "B33999888</CompanyID></PartyTaxScheme></Party></AccountingSupplierParty>"
      "<LegalMonetaryTotal><TaxExclusiveAmount>50.00</TaxExclusiveAmount>"
      "<TaxInclusiveAmount>55.00</TaxInclusiveAmount></LegalMonetaryTotal></Invoice>";
  const char* prefixed =
      "<x:Invoice xmlns:x='urn:oasis:names:&#115;pecification:ubl:schema:xsd:Invoice-2' "
      "xmlns:b='urn:oasis:names:&#115;pecification:ubl:schema:xsd:CommonBasicComponents-2' "
      "xmlns:a='urn:oasis:names:&#115;pecification:ubl:schema:xsd:CommonAggregateComponents-2'>"
      "<b:ID>7</b:ID><b:IssueDate>2026-03-01</b:IssueDate><a:AccountingSupplierParty><a:Party>"
      "<a:PartyName><b:Name>Quesos Peñamellera</b:Name></a:PartyName><a:PartyTaxScheme>"
      "<b:CompanyID>B33999888</b:CompanyID></a:PartyTaxScheme></a:Party>"
      "</a:AccountingSupplierParty><a:LegalMonetaryTotal><b:TaxExclusiveAmount>50.00"
      "</b:TaxExclusiveAmount><b:TaxInclusiveAmount>55.00</b:TaxInclusiveAmount>"
      "</a:LegalMonetaryTotal></x:Invoice>";
  // Both texts must give the same record, so elements have to be matched by local name, without
  // prefix or namespace.
  for (const char* xml : {plain, prefixed}) {
    const Outcome<FacturaElectronica> f = read_einvoice(xml);
    ASSERT_TRUE(f.ok()) << f.detail();
    EXPECT_EQ(f->factura.proveedor, "Quesos Peñamellera");
    EXPECT_EQ(f->factura.nif, "B33999888");
    EXPECT_EQ(f->factura.base_imponible, 50.0);
    EXPECT_EQ(f->factura.total, 55.0);
    // Neither text has a tax element, and iva stays 0: it is not worked out from the 5.00 between
    // the two totals.
    EXPECT_EQ(f->factura.iva, 0.0);
  }
}

TEST(EInvoice, FacturaeWithoutTotalsTakesThemFromItsTaxes) {
  const char* xml =
      "<fe:Facturae xmlns:fe='http://www.facturae.es/Facturae/2014/v3.2.1/Facturae'><Parties>"
      "<SellerParty><TaxIdentification><TaxIdentificationNumber>B33111222</TaxIdentificationNumber>"
      "</TaxIdentification><LegalEntity><CorporateName>Pan de Cea</CorporateName></LegalEntity>"
      "</SellerParty></Parties><Invoices><Invoice><InvoiceHeader><InvoiceNumber>9</InvoiceNumber>"
      "</InvoiceHeader><InvoiceIssueData><IssueDate>2026-03-31</IssueDate></InvoiceIssueData>"
      "<TaxesOutputs><Tax><TaxRate>4.00</TaxRate><TaxableBase><TotalAmount>80.00</TotalAmount>"
      "</TaxableBase><TaxAmount><TotalAmount>3.20</TotalAmount></TaxAmount></Tax></TaxesOutputs>"
      "</Invoice></Invoices></fe:Facturae>";
  const Outcome<FacturaElectronica> f = read_einvoice(xml);
  ASSERT_TRUE(f.ok()) << f.detail();
  // There is no totals block here, so the base comes from the tax entry's taxable base, the iva
  // from its tax amount, and the total is their sum, 80.00 + 3.20.
  EXPECT_EQ(f->factura.base_imponible, 80.0);
  EXPECT_EQ(f->factura.iva, 3.2);
  EXPECT_EQ(f->factura.total, 83.2);
  EXPECT_EQ(f->factura.fecha, "31/03/2026");

  // An invoice file with no invoice in it is not an invoice.
  const Outcome<FacturaElectronica> empty =
      read_einvoice("<Facturae><Parties/><Invoices/></Facturae>");
  // This XML is well formed and has a known root, so the refusal comes from the empty list of
  // invoices and not from the parser.
  EXPECT_EQ(empty.detail(), "La factura electrónica no contiene ninguna factura");
}

TEST(HostileFiles, AreRefusedWithTheirReason) {
  // The kind separates content that is not accepted from content that exceeds a limit; deep
  // nesting counts as the latter. An XLSX file is a ZIP of XML parts, so the ban on DTDs applies
  // inside it as well, with a message that names the spreadsheet instead of the invoice.
  const std::tuple<const char*, FailureKind, const char*> cases[] = {
      {"hostiles/billion_laughs.xml", FailureKind::unreadable,
       "La factura contiene una declaración DTD o de entidades, que no se admite por seguridad"},
      {"hostiles/entidad_externa.xml", FailureKind::unreadable,
       "La factura contiene una declaración DTD o de entidades, que no se admite por seguridad"},
      {"hostiles/anidado_profundo.xml", FailureKind::too_large,
       "La factura tiene un anidamiento excesivo"},
      {"hostiles/entidades.xlsx", FailureKind::unreadable,
       "La hoja de cálculo contiene una declaración DTD o de entidades, que no se admite por "
       "seguridad"},
      {"hostiles/bomba_zip.xlsx", FailureKind::too_large,
       "La hoja de cálculo es demasiado grande o está comprimida de forma sospechosa; no se lee "
       "por seguridad"},
      {"hostiles/celdas_sin_fin.xlsx", FailureKind::too_large,
       "La hoja de cálculo es demasiado grande o está comprimida de forma sospechosa; no se lee "
       "por seguridad"},
  };
  for (const auto& [file, kind, detail] : cases) {
    SCOPED_TRACE(file);
    const ExtractionOutcome o = read_document(fixture(file));
    ASSERT_FALSE(o.ok());
    EXPECT_EQ(o.kind(), kind);
    EXPECT_EQ(o.detail(), detail);
  }
}

TEST(HostileFiles, XlsxCapsHoldForWhatReallyComesOut) {
  // Sizes in a ZIP can lie; the caps count the bytes and cells actually read.
  const std::string bytes = [] {
    // Binary mode keeps the ZIP bytes as they are on platforms that translate line ends in text
    // mode.
    std::ifstream in(fixture("ventas/xlsxwriter_mes.xlsx"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  XlsxLimits few_cells;
  // Each limits object changes one cap and leaves the others at their defaults, so a refusal can
  // be traced to that cap. Headings and sales rows alone make 72 cells, well over 20.
  few_cells.max_cells = 20;
  EXPECT_EQ(read_xlsx(bytes, few_cells).kind(), FailureKind::too_large);
  XlsxLimits small_parts;
  small_parts.max_part_bytes = 512;
  EXPECT_EQ(read_xlsx(bytes, small_parts).kind(), FailureKind::too_large);
  XlsxLimits small_file;
  small_file.max_file_bytes = 1024;
  EXPECT_EQ(read_xlsx(bytes, small_file).kind(), FailureKind::too_large);
  // The same bytes pass with the default limits, which shows that the refusals above came from the
  // lowered caps.
  EXPECT_TRUE(read_xlsx(bytes).ok());
  // The text starts with the ZIP signature but has no archive behind it, so a check of the first
  // bytes alone would let it through.
  EXPECT_EQ(read_xlsx("PK\x03\x04 not a zip at all").kind(), FailureKind::unreadable);
}

}  // namespace
}  // namespace fondalia::data_files
