// Costing sheets of the corpus whose column heads run over two lines ("Cantidad" above
// "bruta (kg)", "Precio" above "€/kg", "Coste" above "total"), beside one-line heads that
// each producer sets at the top, the middle or the foot of the header: every line's
// quantity, unit and waste land in their own fields, as the sheet printed them. The
// extraction's JSON leaves these fields out, so the corpus test does not see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <QString>

#include "core/io/json.hpp"
#include "pdf/pdf_extractor.hpp"

namespace fondalia {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> two_line_sheets() {
  std::vector<std::string> names;
  const fs::path dir = fs::path(FONDALIA_TEST_DATA) / "pdf" / "corpus";
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string stem = e.path().stem().string();
    if (e.path().extension() == ".pdf" && stem.rfind("escandallo_dos_lineas_", 0) == 0)
      names.push_back(stem);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string folded(const std::string& s) {
  return QString::fromStdString(s).simplified().toCaseFolded().toStdString();
}

class TwoLineHeads : public testing::TestWithParam<std::string> {};

TEST_P(TwoLineHeads, QuantityUnitAndWasteInTheirFields) {
  const fs::path base = fs::path(FONDALIA_TEST_DATA) / "pdf" / "corpus" / GetParam();
  std::ifstream in(base.string() + ".json");
  std::stringstream buffer;
  buffer << in.rdbuf();
  const Outcome<Json> truth = parse_json(buffer.str());
  ASSERT_TRUE(truth.ok()) << truth.detail();
  const ExtractionOutcome read = PDFExtractor().extract(base.string() + ".pdf");
  ASSERT_TRUE(read.ok()) << read.detail();
  const ExtractionResult& got = *read;
  ASSERT_TRUE(got.escandallo.has_value()) << to_json(read).dump();
  const Json& want = truth.value()["escandallo"]["ingredientes"];
  ASSERT_EQ(got.escandallo->ingredientes.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const IngredienteEscandallo& line = got.escandallo->ingredientes[i];
    SCOPED_TRACE(line.linea);
    EXPECT_EQ(folded(line.ingrediente), folded(want[i]["ingrediente"].get<std::string>()));
    EXPECT_EQ(line.cantidad, want[i]["cantidad"].get<std::string>());
    EXPECT_EQ(folded(line.medida), folded(want[i]["medida"].get<std::string>()));
    EXPECT_EQ(line.merma, want[i]["merma"].get<std::string>());
    EXPECT_GT(line.precio_unitario, 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, TwoLineHeads, testing::ValuesIn(two_line_sheets()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

TEST(TwoLineHeadsSet, MadeByMoreThanOneProducer) {
  std::set<std::string> producers;
  for (const std::string& n : two_line_sheets())
    producers.insert(n.substr(n.size() - 2));
  EXPECT_GE(producers.size(), 3u);
}

}  // namespace
}  // namespace fondalia
