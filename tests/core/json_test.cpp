// The JSON writer's layout and the reader's tolerance for NaN/Infinity.
#include <gtest/gtest.h>

#include <cmath>

#include "core/io/json.hpp"

namespace fondalia {
namespace {

// Keys keep the order in which they were added, reals keep their ".0" so they read back as reals,
// and accented text stays as UTF-8. Empty containers stay on one line, and no newline follows the
// last brace.
TEST(JsonWriter, LayoutMatchesOurFiles) {
  Json j = Json::object();
  j["nombre"] = "Mesón «El Ñandú» 10€";
  j["dias"] = 26;
  j["alquiler"] = 1500.0;
  j["vacía"] = Json::array();
  j["obj"] = Json::object();
  j["lista"] = Json::array({1, 2.5, "a\"b\\c\n"});
  EXPECT_EQ(dump_json(j),
            "{\n"
            "  \"nombre\": \"Mesón «El Ñandú» 10€\",\n"
            "  \"dias\": 26,\n"
            "  \"alquiler\": 1500.0,\n"
            "  \"vacía\": [],\n"
            "  \"obj\": {},\n"
            "  \"lista\": [\n"
            "    1,\n"
            "    2.5,\n"
            "    \"a\\\"b\\\\c\\n\"\n"
            "  ]\n"
            "}");
}

TEST(JsonWriter, NonFiniteRealsByMode) {
  // JSON itself has no notation for these three. Written as null they can no longer be told apart;
  // the tokens preserve them for the reader below.
  Json j = Json::array({INFINITY, -INFINITY, NAN});
  EXPECT_EQ(dump_json(j, NonFinite::as_null), "[\n  null,\n  null,\n  null\n]");
  EXPECT_EQ(dump_json(j, NonFinite::as_tokens), "[\n  Infinity,\n  -Infinity,\n  NaN\n]");
}

TEST(JsonReader, AcceptsTokensAndKeepsNumberKinds) {
  // Covers more than the tokens: 26 and 26.0 keep different number kinds, 1e999 overflows to
  // Infinity instead of failing, and the surrogate pair becomes a single character.
  const Outcome<Json> r = parse_json(R"({"a": NaN, "b": Infinity, "c": -Infinity,
    "i": 26, "f": 26.0, "e": 1e999, "s": "\u00f1\ud83d\ude00"})");
  ASSERT_TRUE(r.ok()) << r.detail();
  EXPECT_TRUE(std::isnan(r.value()["a"].get<double>()));
  EXPECT_EQ(r.value()["b"].get<double>(), INFINITY);
  EXPECT_EQ(r.value()["c"].get<double>(), -INFINITY);
  EXPECT_TRUE(r.value()["i"].is_number_integer());
  EXPECT_TRUE(r.value()["f"].is_number_float());
  EXPECT_EQ(r.value()["e"].get<double>(), INFINITY);
  EXPECT_EQ(r.value()["s"], "ñ😀");
}

TEST(JsonReader, RejectsMalformedDocuments) {
  // Tolerance ends at the exact tokens, so lowercase "nan" is refused. So are a byte order mark
  // and a cut UTF-8 sequence.
  const char* bad[] = {
      "",    "{",           "{\"a\": 1,}",  "[1 2]",          "{\"a\" 1}",         "{} x",
      "nan", "01",          "\"sin cerrar", "\xEF\xBB\xBF{}", "{\"a\": \"\xC3\"}", "[1.]",
      "-",   "{\"a\":tru}",
  };
  for (const char* text : bad) {
    const Outcome<Json> r = parse_json(text);
    EXPECT_FALSE(r.ok()) << text;
  }
  std::string deep(100000, '[');
  EXPECT_FALSE(parse_json(deep).ok());  // no stack overflow on hostile nesting
}

}  // namespace
}  // namespace fondalia
