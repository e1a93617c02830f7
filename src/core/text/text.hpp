// Unicode-aware text helpers shared by the core (casing, trimming, code-point counts).
#pragma once

#include <string>
#include <string_view>

namespace fondalia {

// Full Unicode lower-casing of UTF-8 text (É → é, İ → i̇, ẞ → ß).
std::string to_lower(std::string_view utf8);
// Full Unicode upper-casing of UTF-8 text (ß → SS).
std::string to_upper(std::string_view utf8);
// Removes leading and trailing Unicode white space.
std::string trim(std::string_view utf8);
// Text for matching what a person typed: lower case, accents and other combining marks
// dropped (á → a, ñ → n, ç → c), the Catalan middle dot and the Spanish opening and closing
// marks ¿?¡! turned into spaces. «¿Cuánto GANÉ?» becomes «cuanto gane ».
std::string fold_for_matching(std::string_view utf8);
// Number of Unicode code points in UTF-8 text.
std::size_t code_points(std::string_view utf8);
// True when the bytes are well-formed UTF-8.
bool is_valid_utf8(std::string_view bytes);

}  // namespace fondalia
