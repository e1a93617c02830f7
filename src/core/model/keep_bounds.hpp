// max/min that keep the first argument unless the second is strictly beyond it, so a NaN
// in the first place survives as it would in a plain comparison chain.
#pragma once

namespace fondalia {

inline double keep_max(double a, double b) {
  return b > a ? b : a;
}
inline double keep_min(double a, double b) {
  return b < a ? b : a;
}

}  // namespace fondalia
