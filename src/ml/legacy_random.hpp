// The engine's pseudo-random source: a 32-bit Mersenne Twister with its standard integer
// seeding, 53-bit uniform reals, polar-method normal variates (the second variate of each
// pair is kept for the next call) and bounded integers by masked rejection. These are the
// classic, widely reproduced definitions, so the same seed gives the same stream wherever
// these definitions are used.
//
// Bit-for-bit on purpose: the synthetic history and every model seed come from this stream,
// and tests/ml/golden_test.cpp compares them with tests/data/ml/golden_*.json, written by
//   /usr/bin/python3 tests/data/ml/make_fixtures.py
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace fondalia::ml {

class LegacyRandom {
 public:
  explicit LegacyRandom(std::uint32_t seed = 0) { reseed(seed); }

  void reseed(std::uint32_t seed) {
    mt_.seed(seed);
    has_gauss_ = false;
    gauss_ = 0.0;
  }

  std::uint32_t next_uint32() { return static_cast<std::uint32_t>(mt_()); }

  // Uniform in [0, 1) with 53 random bits.
  double next_double() {
    const std::uint32_t a = next_uint32() >> 5;
    const std::uint32_t b = next_uint32() >> 6;
    return (a * 67108864.0 + b) / 9007199254740992.0;
  }

  // Standard normal variate by the polar method.
  double gauss() {
    if (has_gauss_) {
      has_gauss_ = false;
      const double g = gauss_;
      gauss_ = 0.0;
      return g;
    }
    double x1, x2, r2;
    do {
      x1 = 2.0 * next_double() - 1.0;
      x2 = 2.0 * next_double() - 1.0;
      r2 = x1 * x1 + x2 * x2;
    } while (r2 >= 1.0 || r2 == 0.0);
    const double f = std::sqrt(-2.0 * std::log(r2) / r2);
    gauss_ = f * x1;
    has_gauss_ = true;
    return f * x2;
  }

  double normal(double mean, double sd) { return mean + sd * gauss(); }

  // Uniform integer in [0, high) for 1 <= high <= 2^32: masked rejection sampling.
  std::int64_t below(std::int64_t high) {
    const std::uint32_t range = static_cast<std::uint32_t>(high - 1);
    if (range == 0) return 0;
    std::uint32_t mask = range;
    mask |= mask >> 1;
    mask |= mask >> 2;
    mask |= mask >> 4;
    mask |= mask >> 8;
    mask |= mask >> 16;
    std::uint32_t v;
    while ((v = (next_uint32() & mask)) > range) {
    }
    return v;
  }

 private:
  std::mt19937 mt_;
  bool has_gauss_ = false;
  double gauss_ = 0.0;
};

}  // namespace fondalia::ml
