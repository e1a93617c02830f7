// Whole documents: the fixture PDFs end to end, failures, and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/text/text.hpp"
#include "pdf/pdf_extractor.hpp"

namespace fondalia {
namespace {

namespace fs = std::filesystem;

// Runs PDFExtractor over fixture files and compares what it reads with the figures expected of
// each document. The result states a kind and fills the optional part that belongs to it, so the
// tests check the kind, then that the part is there, and then its contents. Later tests cover
// files that cannot be read, damaged copies, and extract_from_content, which takes text directly
// and needs no file. A failure comes back as an outcome with a message, which ok() turns into a
// test failure.
std::string fixture(const std::string& name) {
  return std::string(FONDALIA_TEST_DATA) + "/pdf/" + name;
}

// ADD_FAILURE records the error but does not stop the test. The empty result returned has none of
// the optional parts, so the ASSERT_TRUE checks in the callers end the test before a missing part
// is read. Returning a copy lets callers pass a temporary outcome.
ExtractionResult ok(const ExtractionOutcome& o) {
  if (!o) {
    ADD_FAILURE() << o.detail();
    return {};
  }
  return *o;
}

// Keeps name and price in reading order, so a comparison also fails when dishes are swapped,
// missing or extra.
std::vector<std::pair<std::string, double>> dishes(const std::vector<PlatoExtraido>& v) {
  std::vector<std::pair<std::string, double>> out;
  for (const auto& p : v)
    out.emplace_back(p.nombre, p.precio);
  return out;
}

TEST(PDFExtractor, MenuAsRuledTable) {
  const PDFExtractor x;
  ASSERT_TRUE(x.available);
  const ExtractionResult r = ok(x.extract(fixture("menu_tabla.pdf")));
  EXPECT_EQ(r.tipo_documento, DocumentKind::menu);
  EXPECT_EQ(r.tablas_encontradas, 1);
  EXPECT_TRUE(r.available);
  ASSERT_TRUE(r.platos);
  // A menu fills platos and leaves the other parts unset; code that tests for a part can rely on
  // that.
  EXPECT_FALSE(r.factura || r.tpv || r.escandallo || r.datos_generales);
  EXPECT_EQ(dishes(*r.platos),
            (std::vector<std::pair<std::string, double>>{{"Croquetas caseras", 8.5},
                                                         {"Pulpo a la gallega", 18.5},
                                                         {"Merluza a la Vasca", 19.5},
                                                         {"Cachopo asturiano", 22.0},
                                                         {"Paletilla de cordero", 24.5},
                                                         {"Tarta de Queso", 6.5},
                                                         {"Flan de huevo", 5.0},
                                                         {"Agua mineral", 2.2}}));
  // Position 5 is "Tarta de Queso" in the list above.
  EXPECT_EQ((*r.platos)[5].categoria, "postre");
}

TEST(PDFExtractor, MenuAsTextWithLeaders) {
  const ExtractionResult r = ok(PDFExtractor().extract(fixture("menu_texto.pdf")));
  EXPECT_EQ(r.tipo_documento, DocumentKind::menu);
  ASSERT_TRUE(r.platos);
  // The leaders must not remain at the end of a name, and a dish printed in capitals keeps them
  // instead of being taken for a heading.
  EXPECT_EQ(dishes(*r.platos),
            (std::vector<std::pair<std::string, double>>{{"Ensalada de tomate y ventresca", 11.0},
                                                         {"Pimientos de Padrón", 7.0},
                                                         {"Salmorejo cordobés", 7.5},
                                                         {"Merluza a la Vasca", 19.5},
                                                         {"Bacalao al pil-pil", 21.0},
                                                         {"ARROZ NEGRO CON ALIOLI", 16.0},
                                                         {"Solomillo al Pedro Ximénez", 24.0},
                                                         {"Tarta de Queso", 6.5},
                                                         {"Torrija con helado", 6.0}}));
}

TEST(PDFExtractor, MenuWithDescriptionsAndWholeEuros) {
  const ExtractionResult r = ok(PDFExtractor().extract(fixture("menu_descripciones.pdf")));
  EXPECT_EQ(r.tipo_documento, DocumentKind::menu);
  ASSERT_TRUE(r.platos);
  // Description lines must neither become dishes nor be joined to a name. The "1" of "(1 kg)"
  // stays in the name and is not read as the price, which is 48.
  EXPECT_EQ(dishes(*r.platos),
            (std::vector<std::pair<std::string, double>>{{"Croquetas de jamón ibérico", 9.0},
                                                         {"Ensalada de burrata", 12.0},
                                                         {"Chuletón de vaca (1 kg)", 48.0},
                                                         {"Lubina a la sal", 21.5},
                                                         {"Tarta de Queso al horno", 6.5},
                                                         {"Coulant de chocolate", 6.0},
                                                         {"Menú del día", 14.5}}));
  EXPECT_EQ(r.platos->back().categoria, "menu");     // a set menu is not one of the desserts
  EXPECT_EQ((*r.platos)[2].categoria, "principal");  // under "PRINCIPALES"
}

TEST(PDFExtractor, TwoPagesInTwoColumns) {
  const ExtractionResult r = ok(PDFExtractor().extract(fixture("menu_dos_columnas.pdf")));
  EXPECT_EQ(r.tipo_documento, DocumentKind::menu);
  ASSERT_TRUE(r.platos);
  // The count covers both pages and guards against dishes lost or doubled where the columns meet.
  // The checks below then pick out single dishes, without fixing the order in which columns are
  // read.
  EXPECT_EQ(r.platos->size(), 14u);
  const auto d = dishes(*r.platos);
  // Name and price must match as a pair, so a dish that took its price from the other column is
  // not found.
  const auto has = [&](const std::string& n, double p) {
    return std::find(d.begin(), d.end(), std::make_pair(n, p)) != d.end();
  };
  EXPECT_TRUE(has("Patatas bravas", 5.5));
  EXPECT_TRUE(has("Chopitos fritos", 8.5));  // right-hand column keeps its own prices
  EXPECT_TRUE(has("Morcilla de Burgos", 7.5));
  EXPECT_TRUE(has("Café con leche", 1.8));  // second page
  // Joined text: each page followed by one line break.
  EXPECT_NE(r.texto_completo.find("Tapas"), std::string::npos);
  EXPECT_NE(r.texto_completo.find("Postres"), std::string::npos);
  // The last page gets its line break too, not just those between pages.
  EXPECT_EQ(r.texto_completo.back(), '\n');
  // The page headed "Tapas y raciones" holds starters, whatever their names say; the page of
  // desserts and drinks leaves each dish to its name.
  const auto category_of = [&](const std::string& n) {
    // Returns the category of the first dish with that name. The marker at the end makes a missing
    // dish show up as a plain mismatch in the test output.
    for (const PlatoExtraido& p : *r.platos)
      if (p.nombre == n) return p.categoria;
    return std::string("<ausente>");
  };
  EXPECT_EQ(category_of("Patatas bravas"), "entrante");
  EXPECT_EQ(category_of("Morcilla de Burgos"), "entrante");
  EXPECT_EQ(category_of("Tiramisú"), "postre");
  EXPECT_EQ(category_of("Caña de cerveza"), "bebida");
}

TEST(PDFExtractor, TillReportOnARoll) {
  const ExtractionResult r = ok(PDFExtractor().extract(fixture("informe_z.pdf")));
  EXPECT_EQ(r.tipo_documento, DocumentKind::tpv);
  ASSERT_TRUE(r.tpv);
  const ResumenTpv& t = *r.tpv;
  EXPECT_EQ(t.total_ventas, 1234.56);
  // The three figures agree: 1234.56 / 34 is 36.31 when rounded to cents.
  EXPECT_EQ(t.num_operaciones, 34);
  EXPECT_EQ(t.ticket_medio, 36.31);
  // 334.56 + 850.00 + 50.00 = 1234.56, the total sales. The two services below, 612.40 + 622.16,
  // give the same sum.
  EXPECT_EQ(t.formas_pago,
            (ImportesNombrados{{"efectivo", 334.56}, {"tarjeta", 850.0}, {"bizum", 50.0}}));
  EXPECT_EQ(t.servicios, (ImportesNombrados{{"comida", 612.4}, {"cena", 622.16}}));
  // This must be an ASSERT, because the lines below index up to position 4.
  ASSERT_EQ(t.platos_vendidos.size(), 5u);
  EXPECT_EQ(t.platos_vendidos[0].nombre, "Croquetas caseras");
  EXPECT_EQ(t.platos_vendidos[0].unidades, 12);
  EXPECT_EQ(t.platos_vendidos[4].nombre, "Caña de cerveza");
  EXPECT_EQ(t.platos_vendidos[4].unidades, 41);
}

TEST(PDFExtractor, SupplierInvoice) {
  const ExtractionResult r = ok(PDFExtractor().extract(fixture("factura.pdf")));
  EXPECT_EQ(r.tipo_documento, DocumentKind::factura);
  ASSERT_TRUE(r.factura);
  const Factura& f = *r.factura;
  EXPECT_EQ(f.nif, "B39123456");
  EXPECT_EQ(f.fecha, "03/11/2025");
  EXPECT_EQ(f.base_imponible, 275.4);
  // The sum of two rates may differ in the last binary digit, hence the tolerant comparison. It
  // fits the other amounts: 275.40 + 35.79 = 311.19.
  EXPECT_DOUBLE_EQ(f.iva, 35.79);  // two VAT rates, 20,04 and 15,75, that add up to the total
  EXPECT_EQ(f.total, 311.19);
  ASSERT_EQ(f.items.size(), 4u);
  // The pack size belongs to the name: "5 l" here and "75 cl" below must not be read as quantities
  // or amounts.
  EXPECT_EQ(f.items[0].item, "Aceite de oliva virgen extra 5 l");
  EXPECT_EQ(f.items[0].importe, 65.0);
  EXPECT_EQ(f.items[3].item, "Vino Rioja crianza 75 cl");
  EXPECT_EQ(f.items[3].importe, 75.0);
}

TEST(PDFExtractor, CostingSheet) {
  const ExtractionResult r = ok(PDFExtractor().extract(fixture("escandallo.pdf")));
  EXPECT_EQ(r.tipo_documento, DocumentKind::escandallo);
  ASSERT_TRUE(r.escandallo);
  const Escandallo& e = *r.escandallo;
  EXPECT_EQ(e.plato, "Merluza a la vasca");
  EXPECT_EQ(e.raciones, 6);
  ASSERT_EQ(e.ingredientes.size(), 5u);
  EXPECT_DOUBLE_EQ(e.coste_total, 27.63);  // "COSTE TOTAL" is not counted twice
  // 27.63 / 6 = 4.605 per portion.
  EXPECT_DOUBLE_EQ(e.coste_racion, 27.63 / 6);
}

TEST(PDFExtractor, DemoMenuOfTheExamples) {
  // This menu comes from the examples in the source tree, not from the test data, so changing that
  // example can break this test.
  const ExtractionResult r =
      ok(PDFExtractor().extract(std::string(FONDALIA_SOURCE_ROOT) + "/examples/carta_demo.pdf"));
  ASSERT_TRUE(r.platos);
  EXPECT_EQ(r.platos->size(), 18u);
  // The "2" of "(2 pers.)" is part of the name and not a price.
  EXPECT_EQ(dishes(*r.platos)[7],
            (std::pair<std::string, double>{"Arroz con bogavante (2 pers.)", 38.0}));
}

TEST(PDFExtractor, Failures) {
  // The path is a std::string because fixture() returns a temporary; a pointer into it would
  // dangle once the table is built.
  struct Case {
    std::string path;
    const char* error;
  } cases[] = {
      {fixture("no_existe.pdf"), "Error leyendo PDF: el archivo no existe"},
      {fixture("no_es_pdf.pdf"), "Error leyendo PDF: el archivo no es un PDF"},
      {fixture("cifrado.pdf"), "Error leyendo PDF: el PDF está protegido con contraseña"},
      {fixture("escaneado.pdf"), "PDF vacío o escaneado (sin texto)"},
      {fixture(""), "Error leyendo PDF: es una carpeta, no un archivo"},
  };
  for (const Case& c : cases) {
    const ExtractionOutcome o = PDFExtractor().extract(c.path);
    ASSERT_FALSE(o) << c.path;
    // The whole message is compared, so a change of wording in the extractor has to be made here
    // as well.
    EXPECT_EQ(o.detail(), c.error);
    // A problem with the document must stay distinguishable from the unavailable kind, whichever
    // of the five cases it is.
    EXPECT_NE(o.kind(), FailureKind::unavailable);
    // A failure record has exactly two keys.
    const Json j = to_json(o);
    EXPECT_EQ(j.size(), 2u);
    EXPECT_EQ(j.begin().key(), "error");
  }
}

// Binary mode keeps the bytes as they are on platforms that translate line ends. A file that
// cannot be opened gives an empty string, which the caller checks for.
std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Damaged copies of real documents: cut at many lengths, or with bits flipped. None may
// crash or throw; each gives a failure record or a result.
TEST(PDFExtractor, DamagedFilesNeverCrash) {
  const fs::path dir = fs::temp_directory_path() / "fondalia-pdf-damaged";
  fs::create_directories(dir);
  // The fixed seed repeats the same damage on each run with the same standard library, so a
  // failing variant can be produced again.
  std::mt19937 rng(20251114);
  const PDFExtractor x;
  int failures = 0, runs = 0;
  for (const char* name : {"menu_tabla.pdf", "factura.pdf", "informe_z.pdf", "cifrado.pdf"}) {
    const std::string original = bytes_of(fixture(name));
    // Needed before the flips below: with an empty string, v.size() - 1 would wrap round to a huge
    // number.
    ASSERT_FALSE(original.empty());
    std::vector<std::string> variants;
    // Eleven cuts, from 1/12 to 11/12 of the length. A file of 1200 bytes is cut at 100, 200 and
    // so on up to 1100; the empty and the whole file are left out.
    for (int k = 1; k < 12; ++k)
      variants.push_back(original.substr(0, original.size() * k / 12));
    for (int k = 0; k < 24; ++k) {
      std::string v = original;
      // Runs from 1 to 8 flips and then starts again, so the 24 copies contain each number three
      // times.
      const int flips = 1 + k % 8;
      for (int f = 0; f < flips; ++f) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng);
        // XOR with a single set bit changes exactly that bit. Two flips can land on the same bit
        // and cancel out, which does no harm here.
        v[at] = static_cast<char>(v[at] ^ (1 << std::uniform_int_distribution<int>(0, 7)(rng)));
      }
      variants.push_back(v);
    }
    for (const std::string& v : variants) {
      const fs::path p = dir / "doc.pdf";
      // The stream is a temporary, so it is flushed and closed at the end of this statement,
      // before extract opens the file. Truncating keeps the tail of a longer earlier variant out
      // of a shorter one.
      std::ofstream(p, std::ios::binary | std::ios::trunc) << v;
      // Starts as a failure because the real value is assigned inside the macro. If extract
      // throws, o still holds this value and the loop goes on to the next variant.
      ExtractionOutcome o = Failure{};
      EXPECT_NO_THROW(o = x.extract(p.string()));
      ++runs;
      if (!o) {
        ++failures;
        EXPECT_FALSE(o.detail().empty());
        // Messages are checked as well as text, since damaged bytes could otherwise find their way
        // into either.
        EXPECT_TRUE(is_valid_utf8(o.detail()));
      } else {
        EXPECT_TRUE(is_valid_utf8(o->texto_completo));
      }
    }
  }
  fs::remove_all(dir);
  EXPECT_GT(failures, 0);  // the cuts at the start of each file cannot be read
  // Each of the four files gives 11 cuts and 24 flipped copies, 35 in all. The count shows that no
  // variant was skipped.
  EXPECT_EQ(runs, 4 * 35);
}

TEST(ExtractFromContent, PreviewKindsAndEmptyText) {
  // The preview keeps 5000 characters, not bytes.
  std::string text = "Carta con precio\n";
  // "ñ" takes two bytes in UTF-8. The text has 17 + 6000 = 6017 characters but 12017 bytes, so a
  // cut at 5000 bytes would keep about half the characters wanted and split one of them.
  for (int i = 0; i < 6000; ++i)
    text += "ñ";
  const ExtractionResult r = ok(PDFExtractor::extract_from_content(text, {}));
  EXPECT_EQ(code_points(r.texto_completo), 5000u);
  EXPECT_EQ(r.tipo_documento, DocumentKind::menu);
  // The part is set because the kind is menu, although this text has no amounts and so no priced
  // dishes.
  EXPECT_TRUE(r.platos);

  const ExtractionResult g =
      ok(PDFExtractor::extract_from_content("Un papel con 12,50 € y 8.00€", {}));
  EXPECT_EQ(g.tipo_documento, DocumentKind::generico);
  ASSERT_TRUE(g.platos && g.datos_generales);
  // Both ways of writing an amount are counted: decimal comma with a space before the sign, and
  // decimal point without one.
  EXPECT_EQ(g.datos_generales->total_precios, 2);
  const Json j = to_json(ExtractionOutcome(g));
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it)
    keys.push_back(it.key());
  // The keys are compared as a list, so their order is fixed too. Parts that are unset, such as
  // factura and tpv here, are left out rather than written as null.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"tipo_documento", "texto_completo", "tablas_encontradas",
                                      "available", "platos", "datos_generales"}));
  // The kind leaves the process under its Spanish name.
  const std::pair<DocumentKind, const char*> names[] = {{DocumentKind::menu, "menu"},
                                                        {DocumentKind::factura, "factura"},
                                                        {DocumentKind::tpv, "tpv"},
                                                        {DocumentKind::escandallo, "escandallo"},
                                                        {DocumentKind::generico, "generico"}};
  for (const auto& [kind, name] : names) {
    ExtractionResult k;
    k.tipo_documento = kind;
    // A bare result with just its kind set must also convert, without any of the optional parts.
    EXPECT_EQ(to_json(k).at("tipo_documento"), name);
  }

  // The last case is a no-break space, which must count as blank although it is not an ASCII
  // space.
  for (const char* blank : {"", " \n\n\t\n", "\u00a0\n"}) {
    const ExtractionOutcome o = PDFExtractor::extract_from_content(blank, {});
    ASSERT_FALSE(o);
    EXPECT_EQ(o.detail(), "PDF vacío o escaneado (sin texto)");
  }
  // Text that is not valid UTF-8 is made valid, not passed on.
  const ExtractionResult bad = ok(PDFExtractor::extract_from_content("Carta \xff\xfe precio", {}));
  // The bytes 0xFF and 0xFE never occur in valid UTF-8. The extraction must still succeed, as ok()
  // would report a failure.
  EXPECT_TRUE(is_valid_utf8(bad.texto_completo));
}

}  // namespace
}  // namespace fondalia
