/*
 * Brings bytes of unknown encoding to UTF-8 and reduces text to a form fit for comparison. to_utf8
 * looks for byte-order marks, then tests for valid UTF-8, and leaves Windows-1252 for last because
 * that reading accepts any byte and so could not rule itself out.
 */
#include "data_files/text_decoding.hpp"

#include <QString>

#include <array>

#include "core/text/text.hpp"

namespace fondalia::data_files {

namespace {

// Windows-1252 bytes 0x80–0x9F; the rest of the upper half is Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

std::string from_cp1252(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    // Outside 0x80–0x9F a byte equals its code point: 0xE9 becomes U+00E9 directly, while 0x80 is
    // looked up at index 0 and gives "€".
    if (b >= 0x80 && b < 0xA0)
      out += QChar(kCp1252High[b - 0x80]);
    else
      out += QChar(static_cast<char16_t>(b));
  }
  return out.toStdString();
}

std::string from_utf16(std::string_view bytes, bool little_endian) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size() / 2));
  // An odd byte at the end, as in a cut file, is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    out += QChar(static_cast<char16_t>(little_endian ? (b << 8) | a : (a << 8) | b));
  }
  return out.toStdString();
}

}  // namespace

std::string to_utf8(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
    if (is_valid_utf8(bytes)) return std::string(bytes);
    // The mark has settled the encoding, so broken sequences become replacement characters instead
    // of being read as Windows-1252.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
  }
  if (bytes.substr(0, 2) == "\xFF\xFE") return from_utf16(bytes.substr(2), true);
  if (bytes.substr(0, 2) == "\xFE\xFF") return from_utf16(bytes.substr(2), false);
  if (is_valid_utf8(bytes)) return std::string(bytes);
  return from_cp1252(bytes);
}

std::string fold(std::string_view utf8) {
  // Form D splits "é" into "e" and a combining accent, which the loop drops; "ñ" likewise becomes
  // "n".
  const QString nfd = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
                          .toLower()
                          .normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(nfd.size());
  for (QChar c : nfd) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    out += c;
  }
  return out.simplified().toStdString();
}

}  // namespace fondalia::data_files
