// The ingredient costs in the reports: the section of the PDF and the sheet of the workbook
// read back with pdftotext and openpyxl, and reports without a kitchen left as they were.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis/analysis_engine.hpp"
#include "core/io/json.hpp"
#include "core/text/text.hpp"
#include "report_fixtures.hpp"
#include "reports/report_exporter.hpp"

namespace fondalia::testing {
namespace {

class IngredientCosts : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  std::string pdf_path() const { return dir_.filePath("informe.pdf").toStdString(); }
  std::string xlsx_path() const { return dir_.filePath("informe.xlsx").toStdString(); }

  ReportExporter exporter(const DatosRestaurante& d, const AnalisisFinanciero& a,
                          const CocinaDelMes* cocina) {
    ReportExporter e(d, a);
    e.set_clock(Clock::following(fixed_now));
    if (cocina != nullptr) e.set_cocina(cocina);
    return e;
  }

  // The report's text from `first_page` on (layout mode keeps a table row on one line);
  // empty on failure.
  std::string pdf_text(const DatosRestaurante& d, const CocinaDelMes* cocina, bool layout = true,
                       int first_page = 3) {
    const AnalisisFinanciero a(d);
    const Outcome<PdfExport> written = exporter(d, a, cocina).export_pdf(pdf_path());
    if (!written) {
      ADD_FAILURE() << written.detail();
      return {};
    }
    return pdftotext(pdf_path(), first_page, 0, layout);
  }

  int pages() const {
    const std::string info = capture("/usr/bin/pdfinfo '" + pdf_path() + "' 2>/dev/null");
    const auto at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
  }

  Json workbook(const DatosRestaurante& d, const CocinaDelMes* cocina) {
    const AnalisisFinanciero a(d);
    const Status written = exporter(d, a, cocina).export_excel(xlsx_path());
    EXPECT_TRUE(written) << written.detail();
    const std::string dump =
        capture(std::string("/usr/bin/python3 ") + FONDALIA_REPORTS_TEST_DIR "/dump_xlsx.py '" +
                xlsx_path() + "'");
    const Outcome<Json> parsed = parse_json(dump);
    EXPECT_TRUE(parsed.ok()) << parsed.detail() << "\n" << dump;
    return parsed.ok() ? parsed.value() : Json();
  }

  static std::string between(const std::string& text, const std::string& from,
                             const std::string& to) {
    const auto a = text.find(from);
    if (a == std::string::npos) return {};
    const auto b = to.empty() ? std::string::npos : text.find(to, a + from.size());
    return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
  }

  static std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    return {std::istream_iterator<std::string>(in), {}};
  }

  // The words of the first line of `text` whose words begin with those of `label`.
  static std::vector<std::string> row_of(const std::string& text, const std::string& label) {
    const std::vector<std::string> want = words(label);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      const std::vector<std::string> got = words(line);
      if (got.size() >= want.size() && std::equal(want.begin(), want.end(), got.begin()))
        return got;
    }
    return {};
  }

  static const Json& sheet(const Json& wb, const std::string& name) {
    for (const Json& s : wb["sheets"])
      if (s["name"] == name) return s;
    static const Json none = Json::object();
    ADD_FAILURE() << "no sheet " << name;
    return none;
  }

  static Json cell(const Json& sheet, const std::string& ref) {
    if (!sheet.contains("cells") || !sheet["cells"].contains(ref)) return Json();
    return sheet["cells"][ref];
  }

  bool have_pdf_tools() const {
    return have_program("/usr/bin/pdftotext") && have_program("/usr/bin/pdfinfo");
  }

  QTemporaryDir dir_;
};

// `n` rises of 30 %, 29 %, … each hitting a dish of its own, and `n` recipes.
CocinaDelMes many_rises(int n) {
  CocinaDelMes k;
  k.mes = "2026-03";
  for (int i = 0; i < n; ++i) {
    const std::string id = std::to_string(i);
    MovimientoPrecio m{"Ingrediente " + id,
                       "kg",
                       10.0,
                       10.0 * (1.3 - i / 100.0),
                       30.0 - i,
                       "Proveedor " + id,
                       "2026-03-05",
                       {{"Plato " + id, 30.0, 33.0, 12.0}},
                       ""};
    k.subidas_mes.push_back(m);
    k.recetas.push_back({"Plato " + id, 10.0, 3.0 + i / 100.0, 30.0 + i / 10.0, true, {}});
  }
  return k;
}

TEST_F(IngredientCosts, SectionComesLastWithItsLineInTheIndex) {
  if (!have_pdf_tools()) GTEST_SKIP() << "poppler-utils missing";
  const CocinaDelMes k = kitchen_month();
  for (const bool evolution : {false, true}) {
    DatosRestaurante d = healthy_month();
    if (evolution) {
      d.historico_mensual = {{"2026-02", 30000, 24000, 1300, 9000, 50},
                             {"2026-03", 33000, 25000, 1400, 9600, 54}};
    }
    const std::string title =
        evolution ? "10. Costes de ingredientes" : "9. Costes de ingredientes";
    const std::string body = pdf_text(d, &k);
    const auto at = body.find(title);
    ASSERT_NE(at, std::string::npos) << title;
    EXPECT_LT(body.find("8. Plan de Acción"), at);
    if (evolution) EXPECT_LT(body.find("9. Evolución"), at);
    EXPECT_GT(body.find("Informe generado por"), at);

    // The index line ends with the page the section starts on.
    const std::vector<std::string> line = row_of(pdftotext(pdf_path(), 2, 2, true), title);
    ASSERT_FALSE(line.empty()) << "index lacks " << title;
    const int page = std::stoi(line.back());
    EXPECT_NE(pdftotext(pdf_path(), page, page).find(title), std::string::npos) << page;
    EXPECT_EQ(pdftotext(pdf_path(), page - 1, page - 1).find(title), std::string::npos) << page;
  }
}

TEST_F(IngredientCosts, RisesLargestFirstWithSupplierDateAndPricePerUnit) {
  if (!have_pdf_tools()) GTEST_SKIP() << "poppler-utils missing";
  CocinaDelMes k = kitchen_month();
  k.subidas_mes[1].ingrediente = "Lechuga 🥬 romana";  // no emoji reaches the page
  const std::string s =
      between(pdf_text(healthy_month(), &k), "9. Costes de ingredientes", "Platos afectados:");
  EXPECT_NE(s.find("Ingredientes cuyo precio ha subido en marzo de 2026, de la mayor subida a la "
                   "menor."),
            std::string::npos)
      << s;
  EXPECT_EQ(row_of(s, "Ingrediente Proveedor"),
            words("Ingrediente Proveedor Fecha Precio anterior → nuevo Cambio"));
  EXPECT_EQ(row_of(s, "Lomo de vaca"),
            words("Lomo de vaca Carnes Ruiz 04/03/2026 18.00€/kg → 21.60€/kg +20.0%"));
  EXPECT_EQ(row_of(s, "Lechuga romana"),
            words("Lechuga romana Huerta del Sur 10/03/2026 0.80€/ud → 0.90€/ud +12.5%"));
  // 8.7975 prints to two decimals, halves to even on the exact value.
  EXPECT_EQ(row_of(s, "Aceite de oliva"),
            words("Aceite de oliva Almazara Sur 12/03/2026 8.50€/l → 8.80€/l +3.5%"));
  EXPECT_LT(s.find("Lomo de vaca"), s.find("Lechuga romana"));
  EXPECT_LT(s.find("Lechuga romana"), s.find("Aceite de oliva"));
}

TEST_F(IngredientCosts, DishesHitCarryTheirFoodCostAndThePriceThatKeepsTheMargin) {
  if (!have_pdf_tools()) GTEST_SKIP() << "poppler-utils missing";
  const CocinaDelMes k = kitchen_month();
  const std::string s =
      between(pdf_text(healthy_month(), &k), "Platos afectados:", "Coste de las recetas");
  ASSERT_FALSE(s.empty());
  // Header cells wrap; their words come in the order of the columns.
  const std::vector<std::string> header = row_of(s, "Ingrediente");
  ASSERT_GE(header.size(), 2u);
  EXPECT_EQ(header[1], "Plato");
  EXPECT_NE(s.find("PVP para mantener"), std::string::npos) << s;
  EXPECT_EQ(row_of(s, "Lomo de vaca"),
            words("Lomo de vaca Entrecot a la brasa 30.0% → 34.5% 23.00€"));
  EXPECT_EQ(row_of(s, "Lechuga romana"),
            words("Lechuga romana Ensalada César 40.0% → 41.0% 10.25€"));
  EXPECT_EQ(s.find("Aceite"), std::string::npos) << "the oil is in no recipe";
}

TEST_F(IngredientCosts, RecipeCostsMostExpensiveFoodCostFirstBesideTheMonthsCost) {
  if (!have_pdf_tools()) GTEST_SKIP() << "poppler-utils missing";
  const CocinaDelMes k = kitchen_month();
  const std::string s =
      between(pdf_text(healthy_month(), &k), "Coste de las recetas:", "Informe generado por");
  ASSERT_FALSE(s.empty());
  // Header cells wrap; their first words come in the order of the columns.
  EXPECT_EQ(row_of(s, "Plato"), words("Plato Coste por ración Coste del mes Food cost"));
  // The month's own costs are 6 and 4; the cheesecake is not on the month's menu.
  EXPECT_EQ(row_of(s, "Ensalada César"), words("Ensalada César 4.10€ 4.00€ 41.0%"));
  EXPECT_EQ(row_of(s, "Entrecot a la brasa"), words("Entrecot a la brasa 6.90€ 6.00€ 34.5%"));
  EXPECT_EQ(row_of(s, "Tarta de queso"), words("Tarta de queso 1.20€ * — —"));
  EXPECT_LT(s.find("Ensalada César"), s.find("Entrecot a la brasa"));
  EXPECT_LT(s.find("Entrecot a la brasa"), s.find("Tarta de queso"));
  EXPECT_NE(s.find("* Receta con algún ingrediente sin precio"), std::string::npos) << s;
}

TEST_F(IngredientCosts, AtMostFifteenRisesAndTheDishesOfTheTopFive) {
  if (!have_pdf_tools()) GTEST_SKIP() << "poppler-utils missing";
  const CocinaDelMes k = many_rises(20);
  const std::string text = pdf_text(healthy_month(), &k);
  const std::string rises = between(text, "9. Costes de ingredientes", "Platos afectados:");
  EXPECT_NE(rises.find("(las 15 mayores de 20)"), std::string::npos) << rises;
  EXPECT_FALSE(row_of(rises, "Ingrediente 14").empty());
  EXPECT_TRUE(row_of(rises, "Ingrediente 15").empty());
  const std::string hit = between(text, "Platos afectados:", "Coste de las recetas");
  EXPECT_FALSE(row_of(hit, "Ingrediente 4").empty()) << hit;
  EXPECT_EQ(hit.find("Plato 5"), std::string::npos) << hit;
  const std::string recipes = between(text, "Coste de las recetas", "Informe generado por");
  EXPECT_NE(recipes.find("(las 15 de mayor food cost, de 20)"), std::string::npos) << recipes;
  EXPECT_FALSE(row_of(recipes, "Plato 19").empty()) << "the highest food cost comes first";
  EXPECT_TRUE(row_of(recipes, "Plato 4").empty());
}

// A heading never stays at the foot of a page with its table on the next: however long the
// rises' table above it, "Platos afectados:" shares its page with the first dish.
TEST_F(IngredientCosts, TheDishesHeadingGoesWithItsTable) {
  if (!have_pdf_tools()) GTEST_SKIP() << "poppler-utils missing";
  int checked = 0;
  for (int n = 5; n <= 15; ++n) {
    CocinaDelMes k = many_rises(n);
    for (MovimientoPrecio& m : k.subidas_mes)  // three lines to a row
      m.proveedor = "Distribuciones Alimentarias del Norte S.L.";
    pdf_text(healthy_month(), &k);
    for (int page = 3; page <= pages(); ++page) {
      const std::string text = pdftotext(pdf_path(), page, page);
      if (text.find("Platos afectados:") == std::string::npos) continue;
      EXPECT_NE(text.find("30.0% → 33.0%"), std::string::npos)
          << n << " rises: the heading ends page " << page;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 11);
}

TEST_F(IngredientCosts, AMonthWithoutRisesSaysSo) {
  if (!have_pdf_tools()) GTEST_SKIP() << "poppler-utils missing";
  struct Case {
    const char* mes;
    const char* line;
  } const cases[] = {
      {"2026-03", "En marzo de 2026 no ha subido el precio de ningún ingrediente."},
      {"2025-12", "En diciembre de 2025 no ha subido el precio de ningún ingrediente."},
      {"", "La cocina aún no tiene precios de ingredientes."},
  };
  for (const Case& c : cases) {
    CocinaDelMes k = kitchen_month();
    k.mes = c.mes;
    k.subidas_mes.clear();
    const std::string s = between(pdf_text(healthy_month(), &k, false), "9. Costes de ingredientes",
                                  "Informe generado por");
    EXPECT_NE(s.find(c.line), std::string::npos) << s;
    EXPECT_EQ(s.find("Platos afectados"), std::string::npos) << s;
    EXPECT_NE(s.find("Coste de las recetas"), std::string::npos) << s;
  }
}

// Without a kitchen, or with one that holds nothing, the report is the one of before.
TEST_F(IngredientCosts, WithoutKitchenDataThePdfIsUnchanged) {
  if (!have_pdf_tools()) GTEST_SKIP() << "poppler-utils missing";
  const DatosRestaurante d = healthy_month();
  const std::string plain = pdf_text(d, nullptr, true, 1);
  const int plain_pages = pages();
  ASSERT_FALSE(plain.empty());
  CocinaDelMes empty;
  CocinaDelMes only_a_month;  // no ingredient and no recipe: nothing to tell
  only_a_month.mes = "2026-03";
  for (const CocinaDelMes* k : {&empty, &only_a_month}) {
    EXPECT_EQ(pdf_text(d, k, true, 1), plain);
    EXPECT_EQ(pages(), plain_pages);
  }
  EXPECT_EQ(plain.find("Costes de ingredientes"), std::string::npos);
  const CocinaDelMes with = kitchen_month();
  pdf_text(d, &with);
  EXPECT_EQ(pages(), plain_pages + 1);
}

TEST_F(IngredientCosts, SheetHoldsTheSameTablesAsNumbers) {
  if (!have_openpyxl()) GTEST_SKIP() << "/usr/bin/python3 with openpyxl missing";
  const CocinaDelMes k = kitchen_month();
  const Json wb = workbook(healthy_month(), &k);
  ASSERT_EQ(wb["sheets"].size(), 5u);
  const Json& s = wb["sheets"][4];
  EXPECT_EQ(s["name"], "Costes de ingredientes");
  EXPECT_EQ(s["merged"], Json::array({"A1:G1"}));
  EXPECT_EQ(cell(s, "A1")["value"], "Costes de ingredientes — Bar & Grill");
  EXPECT_EQ(cell(s, "A1")["font"]["size"], 14.0);
  EXPECT_EQ(cell(s, "A2")["value"],
            "Ingredientes cuyo precio ha subido en marzo de 2026, de la mayor subida a la menor.");

  const std::string euros = "#,##0.00 \"€\"", percent = "0.0 \"%\"";
  struct Expected {
    const char* ref;
    Json value;
    std::string format;  // empty: text
  };
  const Expected cells[] = {
      {"A4", "Ingrediente", ""},
      {"G4", "Cambio (%)", ""},
      {"A5", "Lomo de vaca", ""},
      {"B5", "Carnes Ruiz", ""},
      {"C5", "04/03/2026", ""},
      {"D5", "kg", ""},
      {"E5", 18.0, euros},
      {"F5", 21.6, euros},
      {"G5", 20.0, percent},
      {"A6", "Lechuga romana", ""},
      {"G6", 12.5, percent},
      {"F7", 8.7975, euros},  // exact in the cell
      {"A9", "Platos afectados", ""},
      {"E10", "PVP para mantener margen (€)", ""},
      {"A11", "Lomo de vaca", ""},
      {"B11", "Entrecot a la brasa", ""},
      {"C11", 30.0, percent},
      {"D11", 34.5, percent},
      {"E11", 23.0, euros},
      {"B12", "Ensalada César", ""},
      {"E12", 10.25, euros},
      {"A14", "Coste de las recetas", ""},
      {"A15", "Plato", ""},
      {"A16", "Ensalada César", ""},
      {"B16", 4.1, euros},
      {"C16", 4.0, euros},
      {"D16", 41.0, percent},
      {"E16", "Sí", ""},
      {"A17", "Entrecot a la brasa", ""},
      {"C17", 6.0, euros},
      {"A18", "Tarta de queso", ""},
      {"B18", 1.2, euros},
      {"C18", Json(), ""},  // not on the month's menu: an empty cell
      {"D18", Json(), ""},
      {"E18", "No", ""},
  };
  for (const Expected& e : cells) {
    const Json c = cell(s, e.ref);
    EXPECT_EQ(c["value"], e.value) << e.ref;
    if (e.value.is_number()) EXPECT_TRUE(c["value"].is_number()) << e.ref << " is not a number";
    if (!e.format.empty()) EXPECT_EQ(c["number_format"], e.format) << e.ref;
  }
  for (const char* header : {"A4", "A10", "A15"})
    EXPECT_EQ(cell(s, header)["fill"]["color"], "FF1A1A2E") << header;
  EXPECT_EQ(cell(s, "A8"), Json());
  EXPECT_EQ(s["max_row"], 18);
  EXPECT_GE(s["widths"].value("A", 0.0), 32.0);
  EXPECT_GE(s["widths"].value("G", 0.0), 26.0);
}

TEST_F(IngredientCosts, SheetComesAfterTheEvolutionAndSaysWhenNothingRose) {
  if (!have_openpyxl()) GTEST_SKIP() << "/usr/bin/python3 with openpyxl missing";
  DatosRestaurante d = healthy_month();
  d.historico_mensual = {{"2026-02", 30000, 24000, 1300, 9000, 50},
                         {"2026-03", 33000, 25000, 1400, 9600, 54}};
  CocinaDelMes k = kitchen_month();
  k.subidas_mes.clear();
  const Json wb = workbook(d, &k);
  ASSERT_EQ(wb["sheets"].size(), 6u);
  EXPECT_EQ(wb["sheets"][4]["name"], "Evolución");
  const Json& s = wb["sheets"][5];
  EXPECT_EQ(s["name"], "Costes de ingredientes");
  EXPECT_EQ(cell(s, "A2")["value"],
            "En marzo de 2026 no ha subido el precio de ningún ingrediente.");
  EXPECT_EQ(cell(s, "A4")["value"], "Coste de las recetas");
  EXPECT_EQ(cell(s, "A6")["value"], "Ensalada César");
}

// Without a kitchen, or with one that holds nothing, the workbook is the one of before, cell
// by cell.
TEST_F(IngredientCosts, WithoutKitchenDataTheWorkbookIsUnchanged) {
  if (!have_openpyxl()) GTEST_SKIP() << "/usr/bin/python3 with openpyxl missing";
  const DatosRestaurante d = healthy_month();
  const Json plain = workbook(d, nullptr);
  ASSERT_EQ(plain["sheets"].size(), 4u);
  CocinaDelMes empty;
  CocinaDelMes only_a_month;
  only_a_month.mes = "2026-03";
  EXPECT_EQ(workbook(d, &empty), plain);
  EXPECT_EQ(workbook(d, &only_a_month), plain);
}

}  // namespace
}  // namespace fondalia::testing
