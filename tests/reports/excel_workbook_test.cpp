// The workbook read back with openpyxl, the reader a Python user would script against.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>

#include "core/analysis/analysis_engine.hpp"
#include "core/io/json.hpp"
#include "report_fixtures.hpp"
#include "reports/report_exporter.hpp"

namespace fondalia::testing {
namespace {

// Exports a month of figures to a real xlsx file, lets openpyxl read it in a Python process and
// checks the JSON dump that comes back. export_and_read covers the whole path, from the analysis
// through the exporter and the file to the parsed dump; sheet and cell then look things up by
// sheet name and cell reference. Expected values are literals or come from a second
// AnalisisFinanciero over the same data, so the checks aim at what the workbook stores. GoogleTest
// builds a new fixture object for each test, which gives each one its own temporary folder.
class ExcelWorkbook : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here, or failing the ASSERT on the next line, keeps the test body from running.
    if (!have_openpyxl()) GTEST_SKIP() << "/usr/bin/python3 with openpyxl missing";
    ASSERT_TRUE(dir_.isValid());
  }

  // The name is always the same, so a test that exports twice replaces its earlier workbook.
  std::string path() const { return dir_.filePath("informe.xlsx").toStdString(); }

  // Exports `d` and returns the workbook as openpyxl sees it.
  Json export_and_read(const DatosRestaurante& d) {
    const AnalisisFinanciero a(d);
    ReportExporter exporter(d, a);
    // The summary prints the date, so the clock is fixed to make that cell predictable.
    exporter.set_clock(Clock::following(fixed_now));
    const Status written = exporter.export_excel(path());
    EXPECT_TRUE(written) << written.detail();
    // The macro is joined to the script name as adjacent string literals, so it has to expand to a
    // literal. The quotes keep a path with spaces together as one argument.
    const std::string dump = capture(std::string("/usr/bin/python3 ") +
                                     FONDALIA_REPORTS_TEST_DIR "/dump_xlsx.py '" + path() + "'");
    const Outcome<Json> parsed = parse_json(dump);
    // Prints the raw dump when it is not JSON, to show what came back instead.
    EXPECT_TRUE(parsed.ok()) << parsed.detail() << "\n" << dump;
    return parsed.value();
  }

  // Returns a reference into wb, so the caller has to keep the workbook in a local for as long as
  // it uses the sheet.
  static const Json& sheet(const Json& wb, const std::string& name) {
    for (const Json& s : wb["sheets"])
      if (s["name"] == name) return s;
    // Static, so there is an object to refer to after the failure is recorded. Being empty, it
    // makes cell return null for any reference.
    static const Json none = Json::object();
    ADD_FAILURE() << "no sheet " << name;
    return none;
  }

  // A cell missing from the dump gives null. That differs from a cell that is there with a style
  // but no content, where only "value" is null.
  static Json cell(const Json& sheet, const std::string& ref) {
    if (!sheet.contains("cells") || !sheet["cells"].contains(ref)) return Json();
    return sheet["cells"][ref];
  }

  QTemporaryDir dir_;
};

// Checks the look shared by the header cells of the sheets. The ASSERT leaves only this helper, so
// the calling test goes on; where tells which cell was meant.
void expect_header_style(const Json& c, const std::string& where) {
  ASSERT_FALSE(c.is_null()) << where;
  EXPECT_EQ(c["font"]["name"], "Calibri") << where;
  EXPECT_EQ(c["font"]["bold"], true) << where;
  EXPECT_EQ(c["font"]["size"], 12.0) << where;
  // Colours are alpha, red, green, blue in hex: opaque white text on the dark fill checked below.
  EXPECT_EQ(c["font"]["color"], "FFFFFFFF") << where;
  EXPECT_EQ(c["fill"]["type"], "solid") << where;
  EXPECT_EQ(c["fill"]["color"], "FF1A1A2E") << where;
  EXPECT_EQ(c["align"]["h"], "center") << where;
  EXPECT_EQ(c["align"]["v"], "center") << where;
  for (const char* side : {"left", "right", "top", "bottom"}) {
    EXPECT_EQ(c["border"][side]["style"], "thin") << where << " " << side;
    EXPECT_EQ(c["border"][side]["color"], "FFCCCCCC") << where << " " << side;
  }
}

// The body look: thin borders, no bold, the first column to the left and the others centred.
void expect_body_style(const Json& c, bool first_column, const std::string& where) {
  // A blank cell inside a table has to pass too, so the writer must create it with its style and
  // not leave it out.
  ASSERT_FALSE(c.is_null()) << where << " has no style";
  EXPECT_EQ(c["font"]["bold"], false) << where;
  // No fill comes back as JSON null, which compares equal to nullptr.
  EXPECT_EQ(c["fill"]["type"], nullptr) << where;
  EXPECT_EQ(c["align"]["h"], first_column ? "left" : "center") << where;
  for (const char* side : {"left", "right", "top", "bottom"}) {
    EXPECT_EQ(c["border"][side]["style"], "thin") << where << " " << side;
    EXPECT_EQ(c["border"][side]["color"], "FFCCCCCC") << where << " " << side;
  }
}

// Turns a zero-based index into a column letter: 0 is A, 8 is I. One letter only, so it holds up
// to 25.
std::string col(int i) {
  return std::string(1, static_cast<char>('A' + i));
}

TEST_F(ExcelWorkbook, SheetsTitlesMergesAndWidths) {
  const Json wb = export_and_read(healthy_month());
  // What is expected of one sheet. The merged title can be narrower than the table: "Menu
  // Engineering" merges A to G above nine columns.
  struct Sheet {
    const char* name;
    const char* merged;
    const char* title;
    double title_size;
    int columns;
    double width;
  };
  const Sheet sheets[] = {
      {"Resumen", "A1:D1", "Fondalia — Informe Financiero", 16, 4, 25},
      {"Menu Engineering", "A1:G1", "Menu Engineering — Bar & Grill", 14, 9, 16},
      {"Costes Detallados", "A1:C1", "Estructura de Costes — Bar & Grill", 14, 3, 25},
      {"Proyección", "A1:D1", "Proyección a Largo Plazo — Bar & Grill", 14, 5, 18},
  };
  // Fatal, because the loop indexes four sheets. It also fixes that this month gets no fifth
  // sheet.
  ASSERT_EQ(wb["sheets"].size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    const Sheet& e = sheets[i];
    const Json& s = wb["sheets"][i];
    EXPECT_EQ(s["name"], e.name);
    // The title must be the only merged range of the sheet.
    EXPECT_EQ(s["merged"], Json::array({e.merged})) << e.name;
    const Json a1 = cell(s, "A1");
    EXPECT_EQ(a1["value"], e.title);
    EXPECT_EQ(a1["font"]["name"], "Calibri");
    EXPECT_EQ(a1["font"]["bold"], true);
    EXPECT_EQ(a1["font"]["size"], e.title_size) << e.name;
    EXPECT_EQ(a1["font"]["color"], "FF1A1A2E");
    EXPECT_EQ(a1["border"]["left"]["style"], nullptr);
    for (int c = 0; c < e.columns; ++c) {
      // The writer stores a width plus the cell padding Excel adds (under one character).
      const double w = s["widths"].value(col(c), 0.0);
      // A width of 25 is accepted from 25 up to, but not including, 26. A column without a stored
      // width reads as 0 and fails here.
      EXPECT_GE(w, e.width) << e.name << " " << col(c);
      EXPECT_LT(w, e.width + 1) << e.name << " " << col(c);
      // The summary has its header in row 5, below the restaurant name and the date; the other
      // sheets have it in row 3.
      expect_header_style(cell(s, col(c) + (i == 0 ? "5" : "3")),
                          std::string(e.name) + " header " + col(c));
    }
  }
}

TEST_F(ExcelWorkbook, SummaryHoldsPlainNumbersInItsOwnOrder) {
  const DatosRestaurante d = healthy_month();
  // A separate analysis of the same data supplies the expected figures, unrounded.
  const AnalisisFinanciero a(d);
  const EstructuraCostes c = a.analisis_costes();
  const CortoPlazo s = a.analisis_corto_plazo();
  const Json wb = export_and_read(d);
  const Json& r = sheet(wb, "Resumen");
  EXPECT_EQ(cell(r, "A2")["value"], "Bar & Grill");
  EXPECT_EQ(cell(r, "A3")["value"], "Fecha: 15/03/2026");
  // Row 4 separates the heading block from the table and has no cells at all.
  EXPECT_EQ(cell(r, "A4"), Json());
  struct Row {
    const char* label;
    double value;
    const char* ref;
    const char* estado;
  };
  const Row rows[] = {
      {"Ingresos mensuales", c.ingresos, "—", "—"},
      {"Costes totales", c.costes_totales, "—", "—"},
      {"Beneficio neto", c.beneficio_neto, "—", "OK"},
      {"Margen neto %", c.margen_neto_pct, ">10%", "OK"},
      {"% Materia prima", c.pct_materia_prima, "38%", "OK"},
      {"% Personal", c.pct_personal, "30%", "OK"},
      {"Ticket medio", s.ticket_medio, "—", "—"},  // 23.076923..., not rounded
      {"Cash flow mensual", s.cash_flow_mensual, ">0", "OK"},
  };
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::to_string(6 + i);
    EXPECT_EQ(cell(r, "A" + n)["value"], rows[i].label);
    // The amounts have to be numeric cells, not text that looks like a number, so that formulas
    // can use them.
    EXPECT_TRUE(cell(r, "B" + n)["value"].is_number()) << rows[i].label;
    EXPECT_DOUBLE_EQ(cell(r, "B" + n)["value"].get<double>(), rows[i].value) << rows[i].label;
    EXPECT_EQ(cell(r, "C" + n)["value"], rows[i].ref);
    EXPECT_EQ(cell(r, "D" + n)["value"], rows[i].estado) << rows[i].label;
    // The index is called col_i because a variable named col would hide the col function used
    // inside the loop.
    for (int col_i = 0; col_i < 4; ++col_i)
      expect_body_style(cell(r, col(col_i) + n), col_i == 0, "Resumen " + col(col_i) + n);
  }
  expect_header_style(cell(r, "D5"), "Resumen D5");
  // Eight rows from row 6 end at row 13, so nothing may follow them.
  EXPECT_EQ(r["max_row"], 13);
}

TEST_F(ExcelWorkbook, StatusWordsAtTheBoundaries) {
  // Each limit is hit exactly. With 3000 extra the profit is 3000, 10% of revenue, and that is
  // still "BAJO". With 6000 the profit is 0 while the cash flow is 1000. With 7000 the profit is
  // -1000 and adding back 1000 leaves a cash flow of 0, already "NEGATIVO".
  struct Case {
    const char* what;
    double extra_costs;  // otros_variables
    const char* beneficio;
    const char* margen;
    const char* cash_flow;
  };
  // Revenue 30000, costs 24000, amortisation 1000 (added back into the cash flow).
  const Case cases[] = {
      {"margin exactly 10", 3000, "OK", "BAJO", "OK"},
      {"profit exactly 0", 6000, "ALERTA", "BAJO", "OK"},
      {"cash flow exactly 0", 7000, "ALERTA", "BAJO", "NEGATIVO"},
  };
  for (const Case& c : cases) {
    DatosRestaurante d = healthy_month();
    d.otros_variables = c.extra_costs;
    const Json wb = export_and_read(d);
    const Json& r = sheet(wb, "Resumen");
    // D8, D9 and D13 are the status cells of net profit, net margin and cash flow.
    EXPECT_EQ(cell(r, "D8")["value"], c.beneficio) << c.what;
    EXPECT_EQ(cell(r, "D9")["value"], c.margen) << c.what;
    EXPECT_EQ(cell(r, "D13")["value"], c.cash_flow) << c.what;
  }
}

TEST_F(ExcelWorkbook, MenuSheetRoundsOnlyTheIndices) {
  DatosRestaurante d = healthy_month();
  // Long and accented, to show that the sheet does not shorten names.
  const std::string long_name = "Solomillo ibérico al Pedro Ximénez";
  d.platos.push_back(Plato(long_name, 24.5, 9.25, 10));
  const AnalisisFinanciero a(d);
  // menu_engineering returns a variant. If it held the other alternative, std::get would throw and
  // the test would fail here.
  const MenuEngineering me = std::get<MenuEngineering>(a.menu_engineering());
  const Json wb = export_and_read(d);
  const Json& m = sheet(wb, "Menu Engineering");
  // Three rows of title and header plus three dishes, the added one included.
  EXPECT_EQ(m["max_row"], 6);
  // Dishes are written from row 4 down in the order of clasificacion. Columns G and H are left out
  // of the loop because they are rounded; they are checked against literals below.
  for (std::size_t i = 0; i < me.clasificacion.size(); ++i) {
    const PlatoClasificado& p = me.clasificacion[i];
    const std::string n = std::to_string(4 + i);
    EXPECT_EQ(cell(m, "A" + n)["value"], p.plato);  // the whole name
    EXPECT_EQ(cell(m, "B" + n)["value"], std::string(p.categoria_info().label));
    EXPECT_DOUBLE_EQ(cell(m, "C" + n)["value"].get<double>(), p.precio);
    EXPECT_DOUBLE_EQ(cell(m, "D" + n)["value"].get<double>(), p.coste_mp);
    EXPECT_DOUBLE_EQ(cell(m, "E" + n)["value"].get<double>(), p.margen_bruto);
    EXPECT_EQ(cell(m, "F" + n)["value"], p.unidades);
    // The value alone would not show whether units were stored as 1000 or 1000.0, so the type is
    // checked as well.
    EXPECT_EQ(cell(m, "F" + n)["type"], "int");
    EXPECT_DOUBLE_EQ(cell(m, "I" + n)["value"].get<double>(), p.beneficio_total);
    for (int c = 0; c < 9; ++c)
      expect_body_style(cell(m, col(c) + n), c == 0, "Menu " + col(c) + n);
  }
  // 1000 of 2010 units: 49.75124...% → 49.8; 10 of 2010: 0.4975...% → 0.5.
  EXPECT_EQ(cell(m, "G4")["value"], 49.8);
  EXPECT_EQ(cell(m, "G6")["value"], 0.5);
  // Margin 14 over an average of 20115/2010 = 10.00746...: 1.39895... → 1.4.
  EXPECT_EQ(cell(m, "H4")["value"], 1.4);
  EXPECT_EQ(cell(m, "A6")["value"], long_name);
  EXPECT_EQ(cell(m, "B4")["value"], "⭐ Estrella");
}

TEST_F(ExcelWorkbook, NoDishesLeavesTheMenuSheetWithTitleAndHeaderOnly) {
  DatosRestaurante d = healthy_month();
  d.platos.clear();
  const Json wb = export_and_read(d);
  const Json& m = sheet(wb, "Menu Engineering");
  // Row 3 is the header, so no dish row may follow.
  EXPECT_EQ(m["max_row"], 3);
  expect_header_style(cell(m, "I3"), "Menu I3");
  EXPECT_EQ(cell(m, "A4"), Json());
  // The other sheets keep their usual length when there are no dishes.
  EXPECT_EQ(sheet(wb, "Costes Detallados")["max_row"], 23);
  EXPECT_EQ(sheet(wb, "Proyección")["max_row"], 6);
  EXPECT_EQ(sheet(wb, "Resumen")["max_row"], 13);
}

// Every cost line has its row, "Otros" included, so each group adds up to its total.
TEST_F(ExcelWorkbook, CostSheetRowsWithStyledEmptyCells) {
  DatosRestaurante d = healthy_month();
  // Both "Otros" amounts are set, so a total that includes them cannot match its lines unless they
  // have rows of their own.
  d.otros_fijos = 400;
  d.otros_variables = 100;
  const AnalisisFinanciero a(d);
  const EstructuraCostes c = a.analisis_costes();
  const Json wb = export_and_read(d);
  const Json& s = sheet(wb, "Costes Detallados");
  // Null stands for "no value here" in the table of expected rows.
  const Json empty;
  // One expected row. A null concepto is a spacer row, and a null importe or pct means that cell
  // is blank.
  struct Row {
    int row;
    const char* concepto;
    Json importe;
    Json pct;
  };
  const Row rows[] = {
      {4, "COSTES FIJOS", empty, empty},
      {5, "Alquiler", 3000, empty},
      {10, "Amortizaciones", 1000, empty},
      {11, "Otros fijos", 400, empty},
      {12, "Total fijos", d.costes_fijos_total(), c.pct_costes_fijos},
      {13, nullptr, empty, empty},
      {14, "COSTES VARIABLES", empty, empty},
      {15, "Materia prima", 9000, c.pct_materia_prima},
      {18, "Otros variables", 100, empty},
      {19, "Total variables", d.costes_variables_total(), c.pct_costes_variables},
      {20, nullptr, empty, empty},
      {21, "TOTAL COSTES", c.costes_totales, c.pct_costes_totales},
      {22, "INGRESOS", c.ingresos, 100},
      {23, "BENEFICIO NETO", c.beneficio_neto, c.margen_neto_pct},
  };
  for (const Row& r : rows) {
    const std::string n = std::to_string(r.row);
    // The null pointer has to be caught first: a JSON string cannot be built from one.
    EXPECT_EQ(cell(s, "A" + n)["value"], r.concepto ? Json(r.concepto) : empty) << n;
    if (r.importe.is_null())
      EXPECT_EQ(cell(s, "B" + n)["value"], empty) << n;
    else
      EXPECT_DOUBLE_EQ(cell(s, "B" + n)["value"].get<double>(), r.importe.get<double>()) << n;
    if (r.pct.is_null())
      EXPECT_EQ(cell(s, "C" + n)["value"], empty) << n;
    else
      EXPECT_DOUBLE_EQ(cell(s, "C" + n)["value"].get<double>(), r.pct.get<double>()) << n;
    // Runs for spacer rows and blank cells too, so the grid has no holes between row 4 and row 23.
    for (int col_i = 0; col_i < 3; ++col_i)
      expect_body_style(cell(s, col(col_i) + n), col_i == 0, "Costes " + col(col_i) + n);
  }
  // Revenue as a share of itself is the whole number 100, not a computed 100.0.
  EXPECT_EQ(cell(s, "C22")["type"], "int");
  EXPECT_EQ(cell(s, "A24"), Json());

  // Adds up column B over a range of rows, both ends included.
  auto sum = [&](int first, int last) {
    double total = 0;
    for (int r = first; r <= last; ++r)
      total += cell(s, "B" + std::to_string(r))["value"].get<double>();
    return total;
  };
  // Rows 5 to 11 are the fixed lines and row 12 their total. Both sides are read from the
  // workbook, so this tests that the sheet agrees with itself.
  EXPECT_DOUBLE_EQ(sum(5, 11), cell(s, "B12")["value"].get<double>()) << "fixed lines";
  EXPECT_DOUBLE_EQ(sum(15, 18), cell(s, "B19")["value"].get<double>()) << "variable lines";
}

// Amounts show as euros with two decimals and percentages (0-100) with one; the stored
// values stay exact.
TEST_F(ExcelWorkbook, NumberCellsCarryEuroAndPercentFormats) {
  const Json wb = export_and_read(healthy_month());
  // The quotes around % make it plain text. A bare % in an Excel format multiplies by 100, and a
  // stored 38 would show as 3800%.
  const std::string euros = "#,##0.00 \"€\"", percent = "0.0 \"%\"";
  struct Case {
    const char* sheet;
    const char* cells;  // space-separated references
    std::string format;
  } cases[] = {
      {"Resumen", "B6 B7 B8 B12 B13", euros},
      {"Resumen", "B9 B10 B11", percent},
      {"Menu Engineering", "C4 D4 E4 I4 C5", euros},
      {"Menu Engineering", "G4 G5", percent},
      {"Menu Engineering", "F4 H4 A4", "General"},
      {"Costes Detallados", "B5 B11 B12 B18 B21 B22 B23", euros},
      {"Costes Detallados", "C12 C15 C19 C21 C22 C23", percent},
      {"Proyección", "B4 C4 D4 D6", euros},
      {"Proyección", "E4 E6", percent},
  };
  for (const Case& c : cases) {
    // Splits the list at the spaces, so one case can cover many cells.
    std::istringstream refs(c.cells);
    std::string ref;
    while (refs >> ref)
      EXPECT_EQ(cell(sheet(wb, c.sheet), ref)["number_format"], c.format) << c.sheet << " " << ref;
  }
  // 23.0769...: exact in the cell, two decimals only on screen.
  EXPECT_NEAR(cell(sheet(wb, "Resumen"), "B12")["value"].get<double>(), 30000.0 / 1300, 1e-12);
}

TEST_F(ExcelWorkbook, ProjectionRowsByYear) {
  const DatosRestaurante d = healthy_month();
  const AnalisisFinanciero a(d);
  const LargoPlazo l = a.analisis_largo_plazo();
  const Json wb = export_and_read(d);
  const Json& p = sheet(wb, "Proyección");
  // Margins 20.776..., 21.509..., 22.201...: one decimal in the sheet.
  const double margen[] = {20.8, 21.5, 22.2};
  for (int y = 0; y < 3; ++y) {
    const std::string n = std::to_string(4 + y);
    // The year labels count from 1, while rows start at 4 and the projection array at 0.
    EXPECT_EQ(cell(p, "A" + n)["value"], "Año " + std::to_string(y + 1));
    EXPECT_DOUBLE_EQ(cell(p, "B" + n)["value"].get<double>(), l.proyeccion_3_años[y].ingresos);
    EXPECT_DOUBLE_EQ(cell(p, "C" + n)["value"].get<double>(), l.proyeccion_3_años[y].costes);
    EXPECT_DOUBLE_EQ(cell(p, "D" + n)["value"].get<double>(), l.proyeccion_3_años[y].beneficio);
    // Compared with the literal exactly: the margin is stored rounded to one decimal, unlike the
    // three amounts before it.
    EXPECT_EQ(cell(p, "E" + n)["value"], margen[y]) << n;
  }
}

TEST_F(ExcelWorkbook, EmptyNameLeavesTitlesEndingAtTheDash) {
  DatosRestaurante d = healthy_month();
  d.nombre_restaurante.clear();
  const Json wb = export_and_read(d);
  // The separator stays, trailing space included.
  EXPECT_EQ(cell(sheet(wb, "Menu Engineering"), "A1")["value"], "Menu Engineering — ");
  EXPECT_EQ(cell(sheet(wb, "Costes Detallados"), "A1")["value"], "Estructura de Costes — ");
  // With no name the cell is not written at all, not even as empty text.
  EXPECT_EQ(cell(sheet(wb, "Resumen"), "A2"), Json());
}

TEST_F(ExcelWorkbook, FailureKeepsTheOldFileAndLeavesNoTemporary) {
  const DatosRestaurante d = healthy_month();
  const AnalisisFinanciero a(d);
  ReportExporter exporter(d, a);
  const std::string missing = dir_.filePath("no/existe/libro.xlsx").toStdString();
  const Status not_written = exporter.export_excel(missing);
  EXPECT_EQ(not_written.kind(), FailureKind::not_found);
  // The message has to name the path that could not be written.
  EXPECT_NE(not_written.detail().find(missing), std::string::npos) << not_written.detail();

  // A folder where the file should go: the rename fails and the temporary goes away.
  const std::string folder = dir_.filePath("carpeta.xlsx").toStdString();
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
  EXPECT_FALSE(exporter.export_excel(folder).detail().empty());
  // The folder counts as one entry. A second would be a temporary left behind by either failed
  // export.
  EXPECT_EQ(files_in(dir_.path().toStdString()), 1u) << "only the folder itself";

  // A successful export replaces an existing file completely.
  std::ofstream(path()) << "versión anterior";
  EXPECT_TRUE(exporter.export_excel(path()));
  std::ifstream in(path(), std::ios::binary);
  // Filled with zero bytes first, so a file shorter than two bytes cannot pass.
  std::string head(2, '\0');
  in.read(head.data(), 2);
  // An xlsx file is a ZIP archive, and those begin with the letters PK; the old text would give
  // "ve".
  EXPECT_EQ(head, "PK");
  // The folder from before and the finished workbook, with no temporary beside them.
  EXPECT_EQ(files_in(dir_.path().toStdString()), 2u);
}

// The evolution sheet appears with two stored months or more, one row per month.
TEST_F(ExcelWorkbook, EvolutionSheetOnlyWithTwoStoredMonths) {
  DatosRestaurante d = healthy_month();
  // A single month is not enough for the extra sheet. Its revenue of 0 also sets up the division
  // cases checked below.
  d.historico_mensual = {{"2026-01", 0, 12000, 900, 3000, 30}};
  EXPECT_EQ(export_and_read(d)["sheets"].size(), 4u);

  d.historico_mensual.push_back({"2026-02", 30000, 24000, 1300, 9000, 50});
  d.historico_mensual.push_back({"2026-03", 33000, 25000, 1400, 9600, 54});
  const Json wb = export_and_read(d);
  // Fatal, because the fifth sheet is indexed next.
  ASSERT_EQ(wb["sheets"].size(), 5u);
  EXPECT_EQ(wb["sheets"][4]["name"], "Evolución");
  const Json& e = sheet(wb, "Evolución");
  EXPECT_EQ(cell(e, "A1")["value"], "Evolución mes a mes — Bar & Grill");
  EXPECT_EQ(cell(e, "G3")["value"], "Cambio ingresos (%)");
  EXPECT_EQ(cell(e, "A4")["value"], "2026-01");
  // Revenue 0 minus costs 12000.
  EXPECT_EQ(cell(e, "D4")["value"], -12000.0);
  EXPECT_EQ(cell(e, "E4")["value"], 0.0);     // no revenue: margin 0
  EXPECT_EQ(cell(e, "G4")["value"], Json());  // nothing before the first month
  EXPECT_EQ(cell(e, "G5")["value"], Json());  // nothing to compare with a month without revenue
  // (30000 - 24000) / 30000 is 20%.
  EXPECT_EQ(cell(e, "E5")["value"], 20.0);
  EXPECT_EQ(cell(e, "F6")["value"], 1400.0);
  // From 30000 to 33000 is a rise of 10%, measured against the month before.
  EXPECT_DOUBLE_EQ(cell(e, "G6")["value"].get<double>(), 10.0);
}

}  // namespace
}  // namespace fondalia::testing
