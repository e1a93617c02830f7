// Every document of the corpus (tests/data/pdf/corpus: menus, till reports, invoices and
// costing sheets written by four different PDF producers, and photos of some of them) is read and
// compared with the record beside it. Names compare without regard to case or surrounding
// punctuation, amounts to the cent; list entries may come in any order but none may be missing or
// extra.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QRegularExpression>
#include <QString>

#include "core/io/json.hpp"
#include "pdf/pdf_extractor.hpp"

namespace fondalia {
namespace {

namespace fs = std::filesystem;

fs::path corpus_dir() {
  return fs::path(FONDALIA_TEST_DATA) / "pdf" / "corpus";
}

std::vector<std::string> corpus_documents() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(corpus_dir()))
    if (e.path().extension() == ".pdf") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string norm(const Json& v) {
  if (!v.is_string()) return {};
  QString s = QString::fromStdString(v.get<std::string>()).toCaseFolded().simplified();
  while (!s.isEmpty() && QStringLiteral(" .,:;-").contains(s.back()))
    s.chop(1);
  return s.toStdString();
}

bool same_amount(const Json& a, const Json& b) {
  return a.is_number() && b.is_number() && std::abs(a.get<double>() - b.get<double>()) < 0.011;
}

// Compares one list of entries by name and amounts; returns the differences.
void compare_list(const std::string& field, const Json& want, const Json& got,
                  const std::string& name_key, const std::vector<std::string>& amount_keys,
                  std::vector<std::string>& diffs) {
  std::vector<bool> used(got.is_array() ? got.size() : 0, false);
  for (const Json& w : want) {
    bool found = false;
    for (std::size_t i = 0; i < used.size() && !found; ++i) {
      if (used[i] || norm(got[i][name_key]) != norm(w[name_key])) continue;
      bool amounts = true;
      for (const auto& k : amount_keys)
        amounts = amounts && same_amount(got[i][k], w[k]);
      if (amounts) used[i] = found = true;
    }
    if (!found) diffs.push_back(field + " falta " + w.dump());
  }
  for (std::size_t i = 0; i < used.size(); ++i)
    if (!used[i]) diffs.push_back(field + " sobra " + got[i].dump());
}

void compare_record(const Json& want, const Json& got, std::vector<std::string>& diffs) {
  for (const auto& [key, value] : want.items()) {
    const Json have = got.contains(key) ? got[key] : Json();
    if (key == "platos" || key == "platos_vendidos") {
      const std::vector<std::string> amounts = key == "platos"
                                                   ? std::vector<std::string>{"precio"}
                                                   : std::vector<std::string>{"unidades", "precio"};
      compare_list(key, value, have, "nombre", amounts, diffs);
    } else if (key == "items") {
      compare_list(key, value, have, "item", {"importe"}, diffs);
    } else if (key == "ingredientes") {
      compare_list(key, value, have, "ingrediente", {"coste"}, diffs);
    } else if (value.is_object()) {
      if (value.size() != (have.is_object() ? have.size() : 0))
        diffs.push_back(key + " = " + have.dump() + ", esperado " + value.dump());
      for (const auto& [k, v] : value.items())
        if (!have.is_object() || !have.contains(k) || !same_amount(have[k], v))
          diffs.push_back(key + "." + k + " = " +
                          (have.is_object() ? have.value(k, Json()).dump() : "") + ", esperado " +
                          v.dump());
    } else if (value.is_string()) {
      if (norm(have) != norm(value))
        diffs.push_back(key + " = " + have.dump() + ", esperado " + value.dump());
    } else if (!same_amount(have, value)) {
      diffs.push_back(key + " = " + have.dump() + ", esperado " + value.dump());
    }
  }
}

class Corpus : public testing::TestWithParam<std::string> {};

TEST_P(Corpus, ReadsTheRecordItHolds) {
  const fs::path pdf = corpus_dir() / (GetParam() + ".pdf");
  std::ifstream in(corpus_dir() / (GetParam() + ".json"));
  ASSERT_TRUE(in) << "sin registro esperado para " << GetParam();
  std::stringstream buffer;
  buffer << in.rdbuf();
  const Outcome<Json> truth = parse_json(buffer.str());
  ASSERT_TRUE(truth.ok()) << truth.detail();
  const Json got = to_json(PDFExtractor().extract(pdf.string()));
  ASSERT_FALSE(got.contains("error")) << got.dump();
  const std::string kind = truth.value()["tipo_documento"];
  ASSERT_EQ(got.value("tipo_documento", ""), kind);
  std::vector<std::string> diffs;
  if (kind == "menu") {
    compare_record(Json{{"platos", truth.value()["platos"]}}, got, diffs);
  } else {
    compare_record(truth.value()[kind], got[kind], diffs);
  }
  for (const auto& d : diffs)
    ADD_FAILURE() << d;
}

INSTANTIATE_TEST_SUITE_P(Documentos, Corpus, testing::ValuesIn(corpus_documents()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

TEST(CorpusSet, HoldsEveryKindFromEveryProducer) {
  // The measurement means little on a thin corpus: at least 120 documents, every kind
  // written by each of the four producers (suffixes _rl, _lo, _ch, _gr).
  const auto names = corpus_documents();
  EXPECT_GE(names.size(), 120u);
  for (const char* kind : {"menu", "tpv", "factura", "escandallo|ficha"}) {
    for (const char* producer : {"_rl", "_lo", "_ch", "_gr"}) {
      bool found = false;
      for (const auto& n : names) {
        const bool of_kind = QString::fromStdString(n).contains(
            QRegularExpression(QStringLiteral("^(%1)").arg(QString::fromLatin1(kind))));
        if (of_kind && n.size() > 3 && n.compare(n.size() - 3, 3, producer) == 0) found = true;
      }
      EXPECT_TRUE(found) << kind << producer;
    }
  }
}

// Photos of printed menus (turned a little, noisy, JPEG): most dishes come out with their
// price. Character recognition misreads a word now and then, so the measure is the share
// of dish-price pairs found over all the photos, not each one exactly.
TEST(CorpusPhotos, MenusReadWithMostOfTheirPrices) {
  std::size_t expected = 0, found = 0;
  for (const auto& e : fs::directory_iterator(corpus_dir())) {
    const std::string stem = e.path().stem().string();
    if (e.path().extension() != ".jpg" || stem.rfind("menu", 0) != 0) continue;
    std::ifstream in(corpus_dir() / (stem + ".json"));
    std::stringstream buffer;
    buffer << in.rdbuf();
    const Outcome<Json> truth = parse_json(buffer.str());
    ASSERT_TRUE(truth.ok()) << stem;
    const Json got = to_json(PDFExtractor().extract(e.path().string()));
    ASSERT_EQ(got.value("tipo_documento", ""), "menu") << stem << got.dump();
    for (const Json& want : truth.value()["platos"]) {
      ++expected;
      for (const Json& p : got["platos"])
        if (norm(p["nombre"]) == norm(want["nombre"]) && same_amount(p["precio"], want["precio"])) {
          ++found;
          break;
        }
    }
  }
  ASSERT_GE(expected, 30u);
  EXPECT_GE(static_cast<double>(found), 0.85 * static_cast<double>(expected))
      << found << " de " << expected;
}

}  // namespace
}  // namespace fondalia
