/*
 * Turns UTF-8 into QString for casing, trimming and folding, and back into UTF-8 for the result;
 * counting and validation stay on the raw bytes. Each function depends on its argument alone.
 * Malformed bytes become U+FFFD in the conversions, so a caller that must detect them has to ask
 * is_valid_utf8 first.
 */
#include "core/text/text.hpp"

#include <QString>

namespace fondalia {

namespace {
QString q(std::string_view s) {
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

std::string fold_for_matching(std::string_view utf8) {
  // Decomposition splits "ñ" into "n" and a combining tilde, which the loop then drops. The
  // compatibility form also unfolds signs such as "º" into "o" and "²" into "2".
  const QString decomposed = q(utf8).toLower().normalized(QString::NormalizationForm_KD);
  QString out;
  out.reserve(decomposed.size());
  // Goes by UTF-16 unit, so an emoji outside the basic plane becomes two spaces, one per
  // surrogate. Runs of spaces are neither collapsed nor trimmed.
  for (const QChar c : decomposed) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    const char16_t u = c.unicode();
    if (c.isDigit() && (u < u'0' || u > u'9')) {  // any script's digits read as 0–9
      out.append(QChar(static_cast<char16_t>(u'0' + c.digitValue())));
      continue;
    }
    if (u == u'\u2212' || u == u'\u2013')  // minus and en dash: a plain minus sign
      out.append(QChar(u'-'));
    else if (c.isLetterOrNumber() || u == u'%' || u == u'€' || u == u'-' || u == u'.' ||
             u == u',' || u == u'\'' || u == u'/' || u == u'+' || u == u'×')
      out.append(c);
    else
      out.append(QChar(u' '));
  }
  return out.toStdString();
}

std::size_t code_points(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) {
    // Counts lead bytes only and does not validate; a stray continuation byte adds nothing.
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
      // Reached by a continuation byte with no lead, or by F8 and above.
      return false;
    }
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(bytes[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // C0 80 would decode to 0, which the overlong test below then refuses.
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
