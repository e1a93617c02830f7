/*
 * Changes case and trims by passing UTF-8 through QString and back, while counting and validation
 * work directly on the bytes. The functions share no state. Only is_valid_utf8 reports malformed
 * input; the conversions replace bad bytes with U+FFFD, so such text does not come back unchanged.
 */
#include "core/text.hpp"

#include <QString>

namespace fondalia {

namespace {
QString q(std::string_view s) {
  // The explicit size matters: a string_view need not end in a null byte.
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
}  // namespace

std::string to_lower(std::string_view utf8) {
  return q(utf8).toLower().toStdString();
}

std::string to_upper(std::string_view utf8) {
  return q(utf8).toUpper().toStdString();
}

std::string trim(std::string_view utf8) {
  return q(utf8).trimmed().toStdString();
}

std::size_t code_points(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) {
    // Continuation bytes look like 10xxxxxx and are skipped: "é" is C3 A9, two bytes, and counts
    // once.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

bool is_valid_utf8(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t len = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // Checked before the continuation bytes are read, so a sequence cut off at the end never reads
    // past the view.
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(bytes[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: for "€" (E2 82 AC) cp goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
      return false;
    }
    i += len;
  }
  return true;
}

}  // namespace fondalia
