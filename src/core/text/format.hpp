// The one place where numbers become text. Rounding is to nearest with exact halves to
// even, applied to the exact binary value of the double (as printf does).
#pragma once

#include <string>

namespace fondalia {

// Fixed decimals, optional "," between groups of three digits of the integer part.
// Infinity prints as "inf" / "-inf", NaN as "nan".
std::string fmt_fixed(double value, int decimals, bool grouped = false);

// A ratio or count for people to read (a percentage, a rotation, dishes to sell): as
// fmt_fixed up to a million in magnitude; beyond, "más de 1,000,000" / "menos de
// -1,000,000". A ratio over a tiny figure (prices of 1e-300) would otherwise print hundreds
// of digits.
std::string fmt_ratio(double value, int decimals, bool grouped = false);

// Shortest text that reads back to the same double, always with a point or an exponent
// (1500.0, 0.1, 1e+16), the way JSON reals are written. Not for non-finite values.
std::string fmt_real_shortest(double value);

// The value as fmt_fixed would print it, read back: to nearest, exact halves of the binary
// value to even. Non-finite values come back unchanged.
double round_to(double value, int decimals);

// Integer with optional "," grouping.
std::string fmt_int(long long value, bool grouped = false);

// How much `nuevo` changes on `base`, in percent with one decimal and its sign ("+15.8%",
// "-3.0%", "0.0%"). A percentage of a base of zero or less, or under 1 in absolute value,
// means nothing (0.20€ of profit growing to 30€ would read "+14900.0%"): the text is then "—"
// with the change itself in euros beside it, "— (+29.80€)".
std::string fmt_cambio_pct(double base, double nuevo);

}  // namespace fondalia
