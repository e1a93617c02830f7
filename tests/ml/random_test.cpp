// The engine's random stream must be the classic one: the synthetic history and the
// model seeds are only reproducible if every draw matches it.
#include <gtest/gtest.h>

#include "ml/legacy_random.hpp"

namespace fondalia::ml {
namespace {

TEST(LegacyRandom, NormalVariatesFollowTheClassicSeededStream) {
  LegacyRandom rng(42);
  // Standard normals of the classic seed-42 stream; the fifth comes from a second pair.
  const double expected[] = {0.4967141530112327, -0.13826430117118466, 0.6476885381006925,
                             1.5230298564080254, -0.23415337472333597};
  for (double e : expected)
    EXPECT_DOUBLE_EQ(rng.gauss(), e);
}

TEST(LegacyRandom, ReseedingForgetsTheKeptVariate) {
  LegacyRandom rng(42);
  rng.gauss();  // keeps the second variate of the pair
  rng.reseed(42);
  EXPECT_DOUBLE_EQ(rng.gauss(), 0.4967141530112327);
}

TEST(LegacyRandom, BoundedIntegersAndUniformsMatchTheClassicStream) {
  LegacyRandom rng(42);
  const std::int64_t expected[] = {6, 3, 7, 4, 6, 9, 2, 6};
  for (std::int64_t e : expected)
    EXPECT_EQ(rng.below(10), e);
  EXPECT_DOUBLE_EQ(rng.next_double(), 0.05808361216819946);

  LegacyRandom seeds(7);
  EXPECT_EQ(seeds.below(2147483647), 327741615);
  EXPECT_EQ(seeds.below(2147483647), 976413892);
}

TEST(LegacyRandom, BelowOneIsAlwaysZeroAndDrawsNothing) {
  LegacyRandom a(1), b(1);
  EXPECT_EQ(a.below(1), 0);
  EXPECT_EQ(a.next_uint32(), b.next_uint32());
}

}  // namespace
}  // namespace fondalia::ml
