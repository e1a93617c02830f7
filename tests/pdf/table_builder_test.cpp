// Tables rebuilt from words and their boxes.
#include <gtest/gtest.h>

#include "pdf/table_builder.hpp"

namespace fondalia {
namespace {

// Words of one line at height y; each entry is (text, x0). Words are 6 points per letter.
void line(std::vector<PageWord>& out, double y,
          std::initializer_list<std::pair<const char*, double>> words) {
  for (const auto& [text, x0] : words) {
    // size() counts bytes, so an accented letter counts twice: "Descripción" has 11 letters but 12
    // bytes and becomes 72 points wide.
    const double width = 6.0 * static_cast<double>(std::string(text).size());
    // The box is left, top, right, bottom, with y growing down the page and each word 10 points
    // high.
    out.push_back({text, x0, y, x0 + width, y + 10});
  }
}

// Turns cells into plain strings for comparison. A cell without a value becomes "·", which keeps
// it distinct from one that holds an empty string.
std::vector<std::vector<std::string>> cells(const Table& t) {
  std::vector<std::vector<std::string>> out;
  for (const auto& r : t) {
    std::vector<std::string> row;
    for (const auto& c : r)
      row.push_back(c ? *c : "·");
    out.push_back(row);
  }
  return out;
}

TEST(BuildTables, AlignedColumnsWithEmptyCells) {
  std::vector<PageWord> w;
  line(w, 100, {{"Plato", 50}, {"Descripción", 200}, {"PVP", 400}});
  // "Croquetas" ends at 104 and "caseras" starts at 110: a gap of 6 keeps them in one cell. The 48
  // points between "caseras" and "De" start a new one.
  line(w, 115, {{"Croquetas", 50}, {"caseras", 110}, {"De", 200}, {"jamón", 218}, {"8,50", 400}});
  // The price sits 2 points right of the column and still belongs to it. Nothing stands under
  // "Descripción", so that cell has no value.
  line(w, 130, {{"Flan", 50}, {"5,00", 402}});
  line(w, 300, {{"Pie", 50}, {"de", 74}, {"página", 92}});  // far below, one segment
  const auto tables = build_tables(w);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(cells(tables[0]),
            (std::vector<std::vector<std::string>>{{"Plato", "Descripción", "PVP"},
                                                   {"Croquetas caseras", "De jamón", "8,50"},
                                                   {"Flan", "·", "5,00"}}));
}

TEST(BuildTables, DotLeadersCutAndDisappear) {
  std::vector<PageWord> w;
  // The dots run from 92 to 152, leaving gaps of only 6 and 8 points. The leader itself has to
  // separate name and price.
  line(w, 100, {{"Paella", 50}, {"..........", 92}, {"14,50", 160}});
  // Here the dots are part of the word and must be cut off its end.
  line(w, 115, {{"Fideuá........", 50}, {"13,00", 160}});
  const auto tables = build_tables(w);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(cells(tables[0]),
            (std::vector<std::vector<std::string>>{{"Paella", "14,50"}, {"Fideuá", "13,00"}}));
}

TEST(BuildTables, SpacedLeadersAndDescriptionLines) {
  std::vector<PageWord> w;
  // Leaders may also come as single dots, each a word of its own.
  line(w, 100, {{"Paella", 50}, {".", 100}, {".", 108}, {".", 116}, {"14,50", 200}});
  line(w, 112, {{"Arroz", 50}, {"de", 86}, {"la", 104}, {"huerta", 122}});  // description
  line(w, 124, {{"con", 50}, {"verduras", 74}});                            // description
  line(w, 136, {{"Fideuá", 50}, {".", 100}, {".", 108}, {"13,00", 200}});
  const auto tables = build_tables(w);
  ASSERT_EQ(tables.size(), 1u);
  // Lines without a price that start in the first column stay as rows of their own, with the price
  // cell empty, and do not split the table.
  EXPECT_EQ(cells(tables[0]), (std::vector<std::vector<std::string>>{{"Paella", "14,50"},
                                                                     {"Arroz de la huerta", "·"},
                                                                     {"con verduras", "·"},
                                                                     {"Fideuá", "13,00"}}));
}

TEST(BuildTables, SideBySideColumnsBecomeTwoTables) {
  std::vector<PageWord> w;
  // Text, price, text, price across the page: the second pair is a separate list, not columns
  // three and four.
  line(w, 100, {{"Bravas", 50}, {"5,50", 200}, {"Chopitos", 300}, {"8,50", 450}});
  line(w, 115, {{"Calamares", 50}, {"9,00", 200}, {"Boquerones", 300}, {"6,50", 450}});
  const auto tables = build_tables(w);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(cells(tables[0]),
            (std::vector<std::vector<std::string>>{{"Bravas", "5,50"}, {"Calamares", "9,00"}}));
  EXPECT_EQ(cells(tables[1]),
            (std::vector<std::vector<std::string>>{{"Chopitos", "8,50"}, {"Boquerones", "6,50"}}));
}

TEST(BuildTables, HeadingsInsideAndWrappedCells) {
  std::vector<PageWord> w;
  line(w, 100, {{"Código", 50}, {"Descripción", 120}, {"Importe", 400}});
  line(w, 115, {{"A-10", 50}, {"Aceite", 120}, {"de", 160}, {"oliva", 176}, {"65,00", 400}});
  // The line starts at 120, under "Descripción", with nothing in the first column, so it continues
  // the cell above instead of opening a row.
  line(w, 130, {{"virgen", 120}, {"extra", 160}});  // wraps inside its cell
  line(w, 145, {{"C-04", 50}, {"Merluza", 120}, {"119,20", 400}});
  const auto tables = build_tables(w);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(cells(tables[0]), (std::vector<std::vector<std::string>>{
                                  {"Código", "Descripción", "Importe"},
                                  {"A-10", "Aceite de oliva virgen extra", "65,00"},
                                  {"C-04", "Merluza", "119,20"}}));
}

TEST(BuildTables, NothingTabular) {
  // The words pile up in w over the three checks: no words, then two lines of prose, then one line
  // with two columns added.
  std::vector<PageWord> w;
  EXPECT_TRUE(build_tables(w).empty());
  line(w, 100, {{"Una", 50}, {"frase", 74}, {"normal", 110}});
  line(w, 115, {{"y", 50}, {"otra", 62}});
  EXPECT_TRUE(build_tables(w).empty());
  // A single line with two columns is not a table.
  line(w, 130, {{"Total", 50}, {"8,50", 300}});
  EXPECT_TRUE(build_tables(w).empty());
}

}  // namespace
}  // namespace fondalia
