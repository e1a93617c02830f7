// The PDF report read back with pdftotext, as a person's PDF reader would show it.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis/analysis_engine.hpp"
#include "core/text/text.hpp"
#include "report_fixtures.hpp"
#include "reports/report_exporter.hpp"

namespace fondalia::testing {
namespace {

// Keeps one temporary folder per test, since gtest builds a new fixture for each, and one fixed
// PDF path inside it. A second export in the same test therefore overwrites the first, and direct
// reads of pages 1 or 2 see whatever export_text wrote last, so the export has to come before
// them.
class PdfReport : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp also keeps the test body from running, so no test here reads a PDF
    // without the tool.
    if (!have_program("/usr/bin/pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
    ASSERT_TRUE(dir_.isValid());
  }

  // Exports `d` and returns the text of the body, from the page after the index on (empty
  // when the export failed).
  std::string export_text(const DatosRestaurante& d, const std::string& logo = {},
                          bool layout = false, std::string* warning = nullptr) {
    // The exporter is built from both the data and its analysis, so the analysis comes first. The
    // fixed clock has to be set before the export, because the title page prints its date,
    // 15/03/2026.
    const AnalisisFinanciero a(d);
    ReportExporter exporter(d, a);
    exporter.set_clock(Clock::following(fixed_now));
    const Outcome<PdfExport> exported = exporter.export_pdf(path(), logo);
    if (!exported) {
      // The ASSERT macros return void and can't be used in a function that returns a string, so
      // the failure is recorded here and the caller goes on with empty text.
      ADD_FAILURE() << exported.detail();
      return {};
    }
    if (warning != nullptr) *warning = exported->logo_warning;
    // Page 1 is the title and page 2 the index, so the body starts at 3; a last page of 0 means no
    // upper limit. Leaving the index out matters, because it repeats the section titles and a
    // search for a heading would stop there first.
    return pdftotext(path(), 3, 0, layout);
  }

  std::string path() const { return dir_.filePath("informe.pdf").toStdString(); }

  // The text between two headings (or to the end).
  static std::string between(const std::string& text, const std::string& from,
                             const std::string& to) {
    // The result includes the opening heading and stops just before the closing one. A missing
    // opening heading gives an empty string, while a missing closing heading lets the piece run to
    // the end of the text.
    const auto a = text.find(from);
    if (a == std::string::npos) return {};
    const auto b = to.empty() ? std::string::npos : text.find(to, a + from.size());
    return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
  }

  // The line of `text` that starts with `label` (layout mode), trimmed.
  static std::string line_of(const std::string& text, const std::string& label) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      const std::string t = trim(line);
      // rfind with position 0 can match only at the very start, which makes this a prefix test.
      // The first matching line wins, so callers first narrow the text to one section with
      // between().
      if (t.rfind(label, 0) == 0) return t;
    }
    return {};
  }

  QTemporaryDir dir_;
};

TEST_F(PdfReport, TitlePageCarriesBrandNameAndDateInOrder) {
  export_text(healthy_month());
  const std::string page1 = pdftotext(path(), 1, 1);
  std::vector<std::string> expected = {"Fondalia", "Informe de Análisis Financiero", "Bar & Grill",
                                       "Fecha: 15/03/2026", report_credits()};
  // The cursor moves past each hit, so a string that is present but printed too early counts as
  // missing. This is what checks the order.
  std::size_t at = 0;
  for (const std::string& e : expected) {
    const auto found = page1.find(e, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << e << "\n" << page1;
    at = found + e.size();
  }
  // The first section's title on page 1 would mean that the page break after the title page is
  // gone.
  EXPECT_EQ(page1.find("Resumen Ejecutivo"), std::string::npos) << "title page runs on";
}

TEST_F(PdfReport, IndexListsEightSectionsAndTheBodyHasThemAllInOrder) {
  const std::string body = export_text(healthy_month());
  const std::string page2 = pdftotext(path(), 2, 2);
  const std::vector<std::string> sections = {"1. Resumen Ejecutivo",
                                             "2. Estructura de Costes",
                                             "3. Punto Muerto / Umbral de Rentabilidad",
                                             "4. Menu Engineering",
                                             "5. Análisis a Corto Plazo",
                                             "6. Análisis a Medio Plazo",
                                             "7. Análisis a Largo Plazo",
                                             "8. Plan de Acción"};
  EXPECT_NE(page2.find("Índice"), std::string::npos);
  // Index and body have their own cursors, so the order is checked in each separately. The
  // assertions stop the test at the first miss, before npos could serve as the next starting
  // point.
  std::size_t in_index = 0, in_body = 0;
  for (const std::string& s : sections) {
    in_index = page2.find(s, in_index);
    ASSERT_NE(in_index, std::string::npos) << "index lacks " << s;
    in_body = body.find(s, in_body);
    ASSERT_NE(in_body, std::string::npos) << "body lacks or misorders " << s;
  }
  EXPECT_NE(body.find("Informe generado por Fondalia — " + report_credits()), std::string::npos);
}

// Each index line ends with the page its section starts on.
TEST_F(PdfReport, IndexGivesThePageOfEverySection) {
  // A long menu pushes the later sections many pages on.
  for (const char* name : {"healthy", "no dishes", "long menu"}) {
    DatosRestaurante d = healthy_month();
    if (std::string(name) == "no dishes") d.platos.clear();
    // Together with the two dishes of the healthy month this makes 402, at prices from 4 to 12,
    // costs from 1 to 3 and 10 to 99 units sold, so the menu table spans many pages.
    if (std::string(name) == "long menu") {
      for (int i = 0; i < 400; ++i)
        d.platos.emplace_back("Tapa del día " + std::to_string(i), 4.0 + i % 9, 1.0 + i % 3,
                              10 + (i * 13) % 90);
    }
    export_text(d);
    // Layout mode keeps a title and its page number on the same line, which the parsing below
    // depends on.
    std::istringstream index(pdftotext(path(), 2, 2, true));
    std::string line;
    int entries = 0, last_page = 0;
    while (std::getline(index, line)) {
      const std::string t = trim(line);
      // Only lines that open with a digit are entries, so the heading "Índice" is passed over. The
      // cast is needed because isdigit is undefined for negative values, and the bytes of accented
      // letters are negative where char is signed.
      if (t.empty() || !std::isdigit(static_cast<unsigned char>(t[0]))) continue;
      // The last space separates the page number from the title. A line such as "4. Menu
      // Engineering    5" gives the title "4. Menu Engineering", once its padding is trimmed, and
      // page 5.
      const auto gap = t.find_last_of(' ');
      ASSERT_NE(gap, std::string::npos) << name << ": " << t;
      const std::string title = trim(t.substr(0, gap));
      const int page = std::stoi(t.substr(gap + 1));
      // Equal pages are allowed, since short sections can share one; only going backwards is an
      // error.
      EXPECT_GE(page, last_page) << name << ": " << t;
      last_page = page;
      const std::string text = pdftotext(path(), page, page);
      EXPECT_NE(text.find(title), std::string::npos)
          << name << ": " << title << " not on page " << page;
      // The title must also be absent from the page before, which shows that the listed page is
      // where the section starts and not just one that mentions it. For page 3 the check is left
      // out, because the index before it holds the titles.
      if (page - 1 > 2) {  // page 2 is the index itself
        EXPECT_EQ(pdftotext(path(), page - 1, page - 1).find(title), std::string::npos)
            << name << ": " << title << " already on page " << page - 1;
      }
      ++entries;
    }
    // The count catches an index whose lines were not recognised, in which case the loop would
    // have checked nothing. The month has no stored history, so there is no ninth entry.
    EXPECT_EQ(entries, 8) << name;
    // The lower bound of 15 shows that the long menu really pushed the last section far back, so
    // that page numbers of two digits are covered too.
    EXPECT_GE(last_page, std::string(name) == "long menu" ? 15 : 4) << name;
  }
}

TEST_F(PdfReport, SummaryTableValuesAndMarks) {
  const std::string text = export_text(healthy_month(), {}, true);
  const std::string s1 = between(text, "1. Resumen Ejecutivo", "2. Estructura de Costes");
  EXPECT_NE(s1.find("El restaurante Bar & Grill (tradicional) presenta los siguientes"),
            std::string::npos)
      << s1;
  struct Row {
    const char* label;
    const char* value;
    const char* mark;
  };
  // The figures follow from healthy_month(): profit is 30000 - 24000 = 6000, or 20 %, and cash
  // flow adds back the 1000 of amortisation. The average ticket is 30000 / 1300 = 23.08, and staff
  // is 6000 + 1500 + 2000 = 9500, or 31.7 % of revenue. Rows without a verdict carry a dash.
  const Row rows[] = {
      {"Ingresos mensuales", "30,000.00€", "—"}, {"Costes totales", "24,000.00€", "—"},
      {"Beneficio neto", "6,000.00€", "✓"},      {"Margen neto", "20.0%", "✓"},
      {"Ticket medio", "23.08€", "—"},           {"Cash flow mensual", "7,000.00€", "✓"},
      {"% Materia prima", "30.0%", "✓"},         {"% Personal", "31.7%", "✓"},
  };
  for (const Row& r : rows) {
    const std::string line = line_of(s1, r.label);
    EXPECT_NE(line.find(r.value), std::string::npos) << line;
    // The mark has to be the last thing on the line. Its length is taken in bytes, as "✓" and "—"
    // are three bytes each in UTF-8 while "!" is one.
    EXPECT_EQ(line.substr(line.size() - std::string(r.mark).size()), r.mark) << line;
  }
  EXPECT_EQ(s1.find("Alertas:"), std::string::npos) << "no alerts, no heading";
}

TEST_F(PdfReport, BoundaryValuesGiveTheWarningMarks) {
  struct Case {
    const char* what;
    double extra_costs;  // added to otros_variables
    const char* label;
    const char* mark;
  };
  // Revenue 30000 and costs 24000: +3000 leaves a 10 % margin, +6000 a profit of 0.
  const Case cases[] = {
      {"margin of exactly 10 %", 3000, "Margen neto", "!"},
      {"profit of exactly 0", 6000, "Beneficio neto", "✗"},
      {"profit of exactly 0", 6000, "Margen neto", "!"},
  };
  for (const Case& c : cases) {
    DatosRestaurante d = healthy_month();
    // The healthy month leaves this field out of its 24000 of costs, so setting it has the effect
    // of adding. With 3000 the profit is 3000 of 30000, exactly 10 %, and that value still gets
    // the warning; with 6000 the profit is 0, which is marked as bad while the margin of 0 % only
    // warns.
    d.otros_variables = c.extra_costs;
    const std::string text = export_text(d, {}, true);
    const std::string line = line_of(between(text, "1. Resumen", "2. Estructura"), c.label);
    EXPECT_EQ(line.substr(line.size() - std::string(c.mark).size()), c.mark)
        << c.what << ": " << line;
  }
}

TEST_F(PdfReport, AlertsAppearOnlyWhenThereAreAlerts) {
  DatosRestaurante d = healthy_month();
  d.otros_variables = 5000;  // costs at 96.7 % of revenue: both cost alerts
  const std::string s1 = between(export_text(d), "1. Resumen Ejecutivo", "2. Estructura");
  const auto heading = s1.find("Alertas:");
  ASSERT_NE(heading, std::string::npos) << s1;
  const auto first = s1.find("• ‼ Costes >85% de ingresos. Margen muy ajustado.");
  const auto second = s1.find("• ‼ CRÍTICO: costes casi igualan ingresos.");
  // npos is the largest size_t, so a missing first alert fails the second comparison. A missing
  // second alert would pass both, which is why it is also compared with npos on its own.
  EXPECT_LT(heading, first);
  EXPECT_LT(first, second);
  EXPECT_NE(second, std::string::npos);
}

// Every cost line has its row, "Otros" included, so the rows add up to their totals.
TEST_F(PdfReport, CostTableRowsCarryAmountsWithoutSignAndShares) {
  DatosRestaurante d = healthy_month();
  // The two extra lines raise fixed costs to 12400 (41.3 % of 30000), variable costs to 12100
  // (40.3 %) and the total to 24500 (81.7 %). The totals would come out lower if either line were
  // left out.
  d.otros_fijos = 400;
  d.otros_variables = 100;
  const std::string text = export_text(d, {}, true);
  const std::string s2 = between(text, "2. Estructura de Costes", "3. Punto Muerto");
  struct Row {
    const char* label;
    const char* rest;
  };
  const Row rows[] = {{"Alquiler", "3,000.00"},           {"Otros fijos", "400.00"},
                      {"Total fijos", "12,400.00 41.3%"}, {"Materia prima", "9,000.00 30.0%"},
                      {"Otros variables", "100.00"},      {"Total variables", "12,100.00 40.3%"},
                      {"TOTAL COSTES", "24,500.00 81.7%"}};
  for (const Row& r : rows) {
    std::string line = line_of(s2, r.label);
    std::string squeezed;  // one space between cells, whatever the layout's gaps
    // The label is cut off first, then runs of spaces shrink to one and leading ones vanish.
    // "Total fijos     12,400.00    41.3%" becomes "12,400.00 41.3%"; the trim below removes a
    // space left at the end.
    for (char ch : line.substr(std::string(r.label).size()))
      if (ch != ' ' || (!squeezed.empty() && squeezed.back() != ' ')) squeezed += ch;
    EXPECT_EQ(trim(squeezed), r.rest) << line;
  }
  const std::string table = between(s2, "Concepto", "Distribución de Costes");
  // The first and last euro sign are at the same position only if there is no second one. The
  // slice ends at the chart's title, so labels inside the chart don't count.
  EXPECT_EQ(table.find("€"), table.rfind("€")) << "only the header carries a euro sign";
  EXPECT_NE(s2.find("Distribución de Costes"), std::string::npos) << "cost chart";
}

TEST_F(PdfReport, MenuTableCutsLongNamesAndPrintsLabelsWithoutEmoji) {
  DatosRestaurante d = healthy_month();
  const std::string long_name = "Solomillo ibérico al Pedro Ximénez";  // 34 characters
  // A margin of 24 - 9 = 15 is above the 14 and 6 of the other two dishes, but 10 units are few
  // next to their 1000 each. High margin with low sales makes it a Puzzle.
  d.platos.push_back(Plato(long_name, 24, 9, 10));
  const std::string text = export_text(d, {}, true);
  const std::string s4 = between(text, "4. Menu Engineering", "5. Análisis a Corto Plazo");
  EXPECT_NE(s4.find("Análisis de 3 platos. Margen medio: "), std::string::npos) << s4;
  const std::string row = line_of(s4, "Solomillo");
  // The name is cut after 25 characters, in the middle of "Pedro". The space that closes the
  // expected text proves that the cell ends there.
  EXPECT_EQ(row.rfind("Solomillo ibérico al Pedr ", 0), 0u) << row;
  EXPECT_NE(row.find("Puzzle"), std::string::npos) << row;
  EXPECT_NE(s4.find("Recomendaciones:"), std::string::npos);
  EXPECT_NE(s4.find("• ✓ ESTRELLAS"), std::string::npos) << s4;
  EXPECT_NE(s4.find("Mapa de Menu Engineering"), std::string::npos) << "menu map";
  // The whole body is searched, not just the menu section, so an emoji that slips through in an
  // alert or in the action plan fails here as well.
  for (const char* emoji : {"⭐", "🐄", "🧩", "🐕", "✅", "📢"})
    EXPECT_EQ(text.find(emoji), std::string::npos) << emoji;
}

TEST_F(PdfReport, NoDishesLeavesTheMenuSectionWithItsTitleOnly) {
  DatosRestaurante d = healthy_month();
  d.platos.clear();
  const std::string text = export_text(d);
  const std::string s4 = between(text, "4. Menu Engineering", "5. Análisis a Corto Plazo");
  // An empty piece would make the substr below throw, so this stops first. A piece that isn't
  // empty starts with the heading, which makes its length a valid offset.
  ASSERT_FALSE(s4.empty()) << text;
  EXPECT_EQ(trim(s4.substr(std::string("4. Menu Engineering").size())), "") << s4;
  EXPECT_EQ(text.find("Recomendaciones:"), std::string::npos);
  // The break-even section shows the record's error text instead of figures.
  const std::string s3 = between(text, "3. Punto Muerto", "4. Menu Engineering");
  EXPECT_NE(s3.find("No hay datos de ventas"), std::string::npos) << s3;
}

TEST_F(PdfReport, LongTermTableAndActionPlan) {
  struct Case {
    const char* what;
    double extra_costs;
    const char* payback;
    const char* salud;
    const char* first_step;
  };
  const Case cases[] = {
      {"healthy", 0, "48 meses", "SALUDABLE", "1. Mantener calidad"},
      {"loss", 9000, "N/A", "CRÍTICO", "1. URGENTE: Revisar costes fijos"},
  };
  for (const Case& c : cases) {
    DatosRestaurante d = healthy_month();
    // With 9000 more, costs reach 33000 against 30000 of revenue. The month loses 3000 and its
    // cash flow is -2000, so there is no payback period to print.
    d.otros_variables = c.extra_costs;
    const std::string text = export_text(d, {}, true);
    const std::string s7 = between(text, "7. Análisis a Largo Plazo", "8. Plan de Acción");
    EXPECT_NE(line_of(s7, "Payback estimado").find(c.payback), std::string::npos) << c.what << "\n"
                                                                                  << s7;
    EXPECT_NE(line_of(s7, "Salud financiera").find(c.salud), std::string::npos) << c.what;
    // The chart's title can be found because it is in the PDF as text and not as part of a
    // picture.
    EXPECT_NE(s7.find("Proyección a 3 años"), std::string::npos) << "projection chart";
    // The closing credit line follows the last section and serves as its end mark.
    const std::string s8 = between(text, "8. Plan de Acción", "Informe generado por");
    EXPECT_NE(s8.find(c.first_step), std::string::npos) << c.what << "\n" << s8;
  }
}

TEST_F(PdfReport, ExtraSectionsCarryTheirRecords) {
  const std::string text = export_text(healthy_month(), {}, true);
  const std::string s3 = between(text, "3. Punto Muerto", "4. Menu Engineering");
  // Break-even: fixed 12000 over a contribution of (30000 - 12000) / 2000 = 9 per dish.
  EXPECT_NE(line_of(s3, "Punto muerto (platos)").find("1,333"), std::string::npos) << s3;
  EXPECT_NE(line_of(s3, "Estado").find("✓ Superado"), std::string::npos) << s3;
  const std::string s5 = between(text, "5. Análisis a Corto Plazo", "6. Análisis a Medio");
  // Daily income is 30000 over 26 opening days, 1153.846, printed with two decimals.
  EXPECT_NE(line_of(s5, "Ingreso diario").find("1,153.85€"), std::string::npos) << s5;
  EXPECT_NE(line_of(s5, "Días de stock").find("N/A"), std::string::npos) << "infinite days";
  EXPECT_EQ(s5.find("Alertas a corto plazo:"), std::string::npos);
  const std::string s6 = between(text, "6. Análisis a Medio Plazo", "7. Análisis a Largo");
  // The medium term covers three months at the current revenue, 3 × 30000.
  EXPECT_NE(line_of(s6, "Ingresos proyectados").find("90,000.00€"), std::string::npos) << s6;
  EXPECT_NE(line_of(s6, "Reducir coste MP 10%").find("Ahorro 1,200.00€"), std::string::npos);
  // Raising prices by 5 % takes revenue to 31500 with costs still at 24000, so the margin is 7500
  // / 31500 = 23.8 %.
  EXPECT_NE(line_of(s6, "Subir precios 5%").find("23.8%"), std::string::npos) << s6;
}

TEST_F(PdfReport, FontsAreEmbeddedAndNoEmojiFontIsUsed) {
  if (!have_program("/usr/bin/pdffonts")) GTEST_SKIP() << "pdffonts missing";
  DatosRestaurante d = healthy_month();
  // The alerts and the name both put emoji into the source text. Without the replacement made
  // before drawing, the PDF would need a second font to show them.
  d.otros_variables = 5000;  // alerts with emoji
  d.nombre_restaurante = "Casa Pepe 🍷";
  export_text(d);
  const std::string fonts = capture("/usr/bin/pdffonts '" + path() + "'");
  EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find("Emoji"), std::string::npos) << fonts;
  std::istringstream lines(fonts);
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);  // header and rule
  while (std::getline(lines, line))
    EXPECT_NE(line.find(" yes "), std::string::npos) << "font not embedded: " << line;
}

// The start of a PNG of the given size: its signature, its IHDR chunk and the header of
// an empty IDAT chunk (where a reader stops reading the header), and no pixels.
std::string png_header(std::uint32_t width, std::uint32_t height) {
  // PNG stores its integers with the highest byte first, whatever the machine's own order: 20000,
  // or 0x4E20, becomes the bytes 00 00 4E 20.
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  // A chunk is length, type, data and checksum. The argument must begin with the four letters of
  // the type, because the length counts the data alone (hence the - 4) while the CRC covers type
  // and data together.
  auto chunk = [&](const std::string& type_and_data) {
    // This is the bitwise CRC-32 that PNG prescribes: it starts from all ones and is inverted at
    // the end. 0u - (crc & 1u) is a mask of all ones when the low bit is set and zero otherwise,
    // so the polynomial is applied only in the first case. A wrong checksum could get the header
    // refused as damaged before its size is looked at.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char ch : type_and_data) {
      crc ^= ch;
      for (int k = 0; k < 8; ++k)
        crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return be32(static_cast<std::uint32_t>(type_and_data.size() - 4)) + type_and_data + be32(~crc);
  };
  // The explicit lengths matter for the IHDR tail, whose zero bytes would otherwise end the string
  // early and leave the chunk shorter than its 13 bytes of data.
  return std::string("\x89PNG\r\n\x1a\n", 8) +
         chunk("IHDR" + be32(width) + be32(height) + std::string("\x08\x02\0\0\0", 5)) +
         chunk("IDAT");
}

TEST_F(PdfReport, LogoIsPlacedWhenItLoadsAndSkippedOtherwise) {
  if (!have_program("/usr/bin/pdfimages")) GTEST_SKIP() << "pdfimages missing";
  const std::string logo = dir_.filePath("logo.png").toStdString();
  // The image is opaque, so there is no alpha channel that pdfimages could list as a mask on a row
  // of its own.
  QImage img(300, 100, QImage::Format_RGB32);
  img.fill(Qt::darkCyan);
  ASSERT_TRUE(img.save(QString::fromStdString(logo)));
  const std::string not_an_image = dir_.filePath("roto.png").toStdString();
  // The unnamed stream is closed at the end of the statement, so the content is on disk before the
  // exporter opens the file. The two writes below rely on the same.
  std::ofstream(not_an_image) << "esto no es un PNG";
  // A PNG whose header announces 20,000 × 20,000 pixels (1.6 GB once decoded).
  const std::string huge = dir_.filePath("enorme.png").toStdString();
  std::ofstream(huge, std::ios::binary) << png_header(20000, 20000);
  // A photo-sized logo of 5800 × 5800 pixels, just past the limit.
  const std::string photo = dir_.filePath("foto.png").toStdString();
  // 5800 × 5800 is 33.64 million pixels, over the limit of 25 million.
  std::ofstream(photo, std::ios::binary) << png_header(5800, 5800);
  const std::string dropped = "El logotipo no se ha incluido en el informe: ";
  struct Case {
    std::string logo;
    int images;
    std::string warning;
  };
  // Only the first logo ends up in the PDF. A path that doesn't exist is skipped without a
  // warning, just like an empty one, while something that exists but can't be used gives a reason.
  // None of them makes the export fail.
  const Case cases[] = {{logo, 1, ""},
                        {dir_.filePath("no-existe.png").toStdString(), 0, ""},
                        {not_an_image, 0, dropped + "no es una imagen válida o está dañada."},
                        {huge, 0,
                         dropped + "la imagen es demasiado grande (20000 × 20000 píxeles; el "
                                   "máximo es 25 millones de píxeles, por ejemplo 5000 × 5000)."},
                        {photo, 0,
                         dropped + "la imagen es demasiado grande (5800 × 5800 píxeles; el "
                                   "máximo es 25 millones de píxeles, por ejemplo 5000 × 5000)."},
                        {dir_.path().toStdString(), 0, dropped + "no es un archivo de imagen."},
                        {"", 0, ""}};
  for (const Case& c : cases) {
    std::string warning;
    const std::string text = export_text(healthy_month(), c.logo, false, &warning);
    EXPECT_EQ(warning, c.warning) << c.logo;
    EXPECT_NE(text.find("Fondalia"), std::string::npos) << c.logo;
    const std::string list = capture("/usr/bin/pdfimages -list '" + path() + "'");
    // Starting at -2 cancels the two lines that pdfimages prints before its rows, so the newlines
    // counted below come to 0 for a PDF without images.
    int rows = -2;  // header and rule
    for (char ch : list)
      rows += ch == '\n';
    EXPECT_EQ(rows, c.images) << c.logo << "\n" << list;
  }
}

TEST_F(PdfReport, UnwritableTargetFailsWithOneLineReasonAndLeavesNothing) {
  const DatosRestaurante d = healthy_month();
  const AnalisisFinanciero a(d);
  ReportExporter exporter(d, a);
  const std::string missing = dir_.filePath("no/existe/informe.pdf").toStdString();
  const Outcome<PdfExport> not_written = exporter.export_pdf(missing);
  // The folder "no/existe" is not created on the way: the failure keeps its own kind, and the
  // message names the full target path.
  EXPECT_EQ(not_written.kind(), FailureKind::not_found);
  EXPECT_EQ(not_written.detail(), "no existe el archivo o la carpeta: " + missing);
  const std::string line = exporter.export_pdf(dir_.path().toStdString()).detail();  // a folder
  EXPECT_FALSE(line.empty());
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  // Both failed exports aimed at this folder or below it, and it held nothing before, so an entry
  // of any sort would be a leftover.
  EXPECT_EQ(files_in(dir_.path().toStdString()), 0u) << "no temporary file left behind";
}

TEST_F(PdfReport, ReplacesAnExistingFile) {
  // The old content is not a PDF, so text appended to it or left at the start would show up in the
  // signature check below.
  std::ofstream(path()) << "versión anterior";
  const std::string text = export_text(healthy_month());
  EXPECT_NE(text.find("1. Resumen Ejecutivo"), std::string::npos);
  std::ifstream in(path(), std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  // One entry means that the report took the old file's place and no second file stayed beside it.
  EXPECT_EQ(files_in(dir_.path().toStdString()), 1u);
}

// With two stored months or more the report ends with their evolution, listed in the index.
TEST_F(PdfReport, EvolutionSectionOnlyWithTwoStoredMonths) {
  DatosRestaurante d = healthy_month();
  // A single month has nothing to be compared with, so neither the body nor the index may mention
  // the section.
  d.historico_mensual = {{"2026-02", 30000, 24000, 1300, 9000, 50}};
  EXPECT_EQ(export_text(d).find("Evolución"), std::string::npos);
  EXPECT_EQ(pdftotext(path(), 2, 2).find("9. Evolución"), std::string::npos);

  d.historico_mensual.push_back({"2026-03", 33000, 25000, 1400, 9600, 54});
  const std::string body = export_text(d, {}, true);
  EXPECT_NE(pdftotext(path(), 2, 2).find("9. Evolución"), std::string::npos);
  const std::string e = between(body, "9. Evolución", "Informe generado por");
  EXPECT_NE(e.find("Meses guardados en el historial: 2, de 2026-02 a 2026-03."), std::string::npos)
      << e;
  // Splitting on white space makes the cells independent of the column widths. The profit is 33000
  // - 25000 = 8000, its margin 8000 / 33000 = 24.2 %, and the last cell is the growth in revenue
  // over February, 3000 / 30000 = +10.0 %.
  std::istringstream row(line_of(e, "2026-03"));
  const std::vector<std::string> cells{std::istream_iterator<std::string>(row), {}};
  EXPECT_EQ(cells, (std::vector<std::string>{"2026-03", "33,000.00€", "25,000.00€", "8,000.00€",
                                             "24.2%", "1,400", "+10.0%"}))
      << e;
  // The credit line has to stay last even when the ninth section is added.
  EXPECT_GT(body.find("Informe generado por"), body.find("9. Evolución"));
}

}  // namespace
}  // namespace fondalia::testing
