/*
 * Turns Json values into indented text and text back into Json, with NaN and the infinities as
 * possible tokens on both sides. The writers share write_value, which recurses and appends to one
 * string; given a stream, it empties the string into it past a threshold, and its caller must
 * write the remainder. Reading starts in parse_json, which checks the encoding before Reader walks
 * the text with a single position. Reader's parsing methods return false once fail has recorded
 * the first error, and run turns that into a Failure.
 */
#include "core/io/json.hpp"

#include <ostream>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/text/format.hpp"
#include "core/text/text.hpp"

namespace fondalia {

namespace {

// Bytes from 0x20 up, other than the quote and the backslash, are copied unchanged, so the output
// is valid UTF-8 only if the input is.
void write_string(std::string& out, const std::string& s) {
  out.push_back('"');
  for (char ch : s) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters without this cast.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        if (c < 0x20) {
          // Six characters and the terminator, as for 0x1f written as u001f after its backslash,
          // fit in eight.
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

// as_null replaces NaN and both infinities with null, which loses which one it was. The three
// words written otherwise are exactly those parse_value accepts.
void write_real(std::string& out, double v, NonFinite nf) {
  if (std::isfinite(v)) {
    out += fmt_real_shortest(v);
  } else if (nf == NonFinite::as_null) {
    out += "null";
  } else if (std::isnan(v)) {
    out += "NaN";
  } else {
    out += v > 0 ? "Infinity" : "-Infinity";
  }
}

// Text written so far goes to `flush_to` (when given) each time it passes this size, so that
// a report of half a million dishes never exists whole in memory as text.
constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

// Called between items, so one very long string can still take out well past the threshold.
// Without a stream the whole text stays in out.
void maybe_flush(std::string& out, std::ostream* flush_to) {
  if (flush_to && out.size() >= kFlushBytes) {
    flush_to->write(out.data(), static_cast<std::streamsize>(out.size()));
    out.clear();
  }
}

// depth is the nesting level of v: at depth 1, items are indented by four spaces and the closing
// bracket by two. The first line gets no indentation, because the caller has already written the
// padding or the key before the value.
void write_value(std::string& out, const Json& v, int depth, NonFinite nf,
                 std::ostream* flush_to = nullptr) {
  switch (v.type()) {
    case Json::value_t::null:
      out += "null";
      break;
    case Json::value_t::boolean:
      out += v.get<bool>() ? "true" : "false";
      break;
    case Json::value_t::number_integer:
      out += std::to_string(v.get<std::int64_t>());
      break;
    // Kept apart from the signed case so that values above the int64 maximum, such as
    // 18446744073709551615, do not come out negative.
    case Json::value_t::number_unsigned:
      out += std::to_string(v.get<std::uint64_t>());
      break;
    case Json::value_t::number_float:
      write_real(out, v.get<double>(), nf);
      break;
    case Json::value_t::string:
      write_string(out, v.get_ref<const std::string&>());
      break;
    case Json::value_t::array: {
      if (v.empty()) {
        out += "[]";
        break;
      }
      const std::string pad(static_cast<std::size_t>(depth + 1) * 2, ' ');
      const std::string close_pad(static_cast<std::size_t>(depth) * 2, ' ');
      out += "[\n";
      bool first = true;
      for (const auto& item : v) {
        if (!first) out += ",\n";
        first = false;
        out += pad;
        write_value(out, item, depth + 1, nf, flush_to);
        // Every level appends to the same string and flushes to the same stream, so emptying it in
        // the middle of a nested value keeps the text in order.
        maybe_flush(out, flush_to);
      }
      out += '\n' + close_pad + ']';
      break;
    }
    case Json::value_t::object: {
      if (v.empty()) {
        out += "{}";
        break;
      }
      const std::string pad(static_cast<std::size_t>(depth + 1) * 2, ' ');
      const std::string close_pad(static_cast<std::size_t>(depth) * 2, ' ');
      out += "{\n";
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += pad;
        write_string(out, it.key());
        out += ": ";
        write_value(out, it.value(), depth + 1, nf, flush_to);
        maybe_flush(out, flush_to);
      }
      out += '\n' + close_pad + '}';
      break;
    }
    // Binary and discarded values have no JSON form; null keeps the text parseable.
    default:
      out += "null";
      break;
  }
}

// A small recursive-descent reader: nlohmann's own parser rejects the NaN and Infinity
// tokens that our session files may legitimately hold.
class Reader {
 public:
  // Holds a view, so the text must outlive the reader. One reader serves one run, as neither the
  // position nor the error is reset.
  explicit Reader(std::string_view text) : s_(text) {}

  Outcome<Json> run() {
    Json value;
    skip_ws();
    if (!parse_value(value, 0)) return Failure{FailureKind::unreadable, error_};
    skip_ws();
    // White space after the document is fine; anything else, as in "{} x", is an error.
    if (pos_ != s_.size())
      return Failure{FailureKind::unreadable, at("contenido sobrante tras el documento JSON")};
    return value;
  }

 private:
  // Each nested container costs several stack frames, so this bounds the recursion. The document
  // itself is at depth 0, and a value inside 513 containers is refused.
  static constexpr int kMaxDepth = 512;

  std::string at(const std::string& what) const {
    // Line and column help the user find the fault in a hand-edited file.
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < pos_ && i < s_.size(); ++i) {
      if (s_[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    return what + " (línea " + std::to_string(line) + ", columna " + std::to_string(col) + ")";
  }

  // Keeps the first message and the position at that moment. Returns false so that callers can
  // report and leave in one statement.
  bool fail(const std::string& what) {
    if (error_.empty()) error_ = at(what);
    return false;
  }

  void skip_ws() {
    while (pos_ < s_.size() &&
           (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) {
      ++pos_;
    }
  }

  // substr shortens itself at the end of the text, so a truncated word simply does not match.
  // Nothing checks what follows: in "truex" the x is left for the caller to reject.
  bool consume(std::string_view word) {
    if (s_.substr(pos_, word.size()) == word) {
      pos_ += word.size();
      return true;
    }
    return false;
  }

  // Expects white space to be skipped already, and leaves the position just after the value.
  bool parse_value(Json& out, int depth) {
    if (depth > kMaxDepth) return fail("anidamiento demasiado profundo");
    if (pos_ >= s_.size()) return fail("fin inesperado del documento");
    const char c = s_[pos_];
    if (c == '{') return parse_object(out, depth);
    if (c == '[') return parse_array(out, depth);
    if (c == '"') {
      std::string str;
      if (!parse_string(str)) return false;
      out = std::move(str);
      return true;
    }
    if (consume("true")) {
      out = true;
      return true;
    }
    if (consume("false")) {
      out = false;
      return true;
    }
    if (consume("null")) {
      out = nullptr;
      return true;
    }
    if (consume("NaN")) {
      out = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    if (consume("Infinity")) {
      out = std::numeric_limits<double>::infinity();
      return true;
    }
    // Has to come before the number test, which would take the minus sign and then fail on the
    // letter.
    if (consume("-Infinity")) {
      out = -std::numeric_limits<double>::infinity();
      return true;
    }
    if (c == '-' || (c >= '0' && c <= '9')) return parse_number(out);
    return fail("valor JSON no válido");
  }

  bool parse_object(Json& out, int depth) {
    ++pos_;  // '{'
    out = Json::object();
    skip_ws();
    // The empty object is settled here, so the loop can demand a key every time. That is also why
    // a comma before the closing brace is an error.
    if (pos_ < s_.size() && s_[pos_] == '}') {
      ++pos_;
      return true;
    }
    while (true) {
      skip_ws();
      if (pos_ >= s_.size() || s_[pos_] != '"') return fail("se esperaba el nombre de una clave");
      std::string key;
      if (!parse_string(key)) return false;
      skip_ws();
      if (pos_ >= s_.size() || s_[pos_] != ':') return fail("se esperaba ':'");
      ++pos_;
      skip_ws();
      Json value;
      if (!parse_value(value, depth + 1)) return false;
      out[key] = std::move(value);  // a repeated key keeps its first place, last value
      skip_ws();
      if (pos_ < s_.size() && s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < s_.size() && s_[pos_] == '}') {
        ++pos_;
        return true;
      }
      return fail("se esperaba ',' o '}'");
    }
  }

  bool parse_array(Json& out, int depth) {
    ++pos_;  // '['
    out = Json::array();
    skip_ws();
    if (pos_ < s_.size() && s_[pos_] == ']') {
      ++pos_;
      return true;
    }
    // After a comma a value is required: in "[1,]" parse_value meets the bracket and fails.
    while (true) {
      skip_ws();
      Json value;
      if (!parse_value(value, depth + 1)) return false;
      out.push_back(std::move(value));
      skip_ws();
      if (pos_ < s_.size() && s_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < s_.size() && s_[pos_] == ']') {
        ++pos_;
        return true;
      }
      return fail("se esperaba ',' o ']'");
    }
  }

  // Picks the shortest form: U+00E9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29). The caller must
  // have replaced surrogates, which have no valid UTF-8 form.
  static void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // Starts just after the u. The length is checked once, so the loop can index freely; "00e9"
  // builds up to 0xE9.
  bool read_hex4(char32_t& cp) {
    if (pos_ + 4 > s_.size()) return fail("secuencia \\u incompleta");
    cp = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = s_[pos_++];
      cp <<= 4;
      if (h >= '0' && h <= '9') {
        cp |= static_cast<char32_t>(h - '0');
      } else if (h >= 'a' && h <= 'f') {
        cp |= static_cast<char32_t>(h - 'a' + 10);
      } else if (h >= 'A' && h <= 'F') {
        cp |= static_cast<char32_t>(h - 'A' + 10);
      } else {
        return fail("secuencia \\u no válida");
      }
    }
    return true;
  }

  bool parse_string(std::string& out) {
    ++pos_;  // opening quote
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == '"') {
        ++pos_;
        return true;
      }
      // Includes a raw line break, which must be written as an escape. The cast keeps bytes of
      // multi-byte characters out of this test.
      if (static_cast<unsigned char>(c) < 0x20) return fail("carácter de control en un texto");
      if (c != '\\') {
        out.push_back(c);
        ++pos_;
        continue;
      }
      ++pos_;
      // A backslash as the very last character ends up as an unclosed text.
      if (pos_ >= s_.size()) break;
      const char e = s_[pos_++];
      switch (e) {
        case '"':
          out.push_back('"');
          break;
        case '\\':
          out.push_back('\\');
          break;
        case '/':
          out.push_back('/');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          char32_t cp = 0;
          if (!read_hex4(cp)) return false;
          // Characters beyond U+FFFF come as two escapes: D83D and DE00 give 0x10000 + (0x3D <<
          // 10) + 0x200 = 0x1F600.
          if (cp >= 0xD800 && cp <= 0xDBFF && s_.substr(pos_, 2) == "\\u") {
            const std::size_t save = pos_;
            pos_ += 2;
            char32_t low = 0;
            if (!read_hex4(low)) return false;
            if (low >= 0xDC00 && low <= 0xDFFF) {
              cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            } else {
              // The second escape was no low half, so it is read again by itself: D83D followed by
              // 0041 yields U+FFFD and then "A".
              pos_ = save;
            }
          }
          if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;  // lone surrogate
          append_utf8(out, cp);
          break;
        }
        default:
          return fail("secuencia de escape no válida");
      }
    }
    return fail("texto sin cerrar");
  }

  bool parse_number(Json& out) {
    const std::size_t start = pos_;
    if (s_[pos_] == '-') ++pos_;
    if (pos_ >= s_.size()) return fail("número no válido");
    // A leading zero stands alone: in "012" the number ends after the 0, and the remaining digits
    // are rejected by whoever called parse_value.
    if (s_[pos_] == '0') {
      ++pos_;
    } else if (s_[pos_] >= '1' && s_[pos_] <= '9') {
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9')
        ++pos_;
    } else {
      return fail("número no válido");
    }
    // A fraction or an exponent makes the value a real even when it is whole, so 1.0 and 1e3 are
    // stored as doubles while 1 stays an integer.
    bool is_real = false;
    if (pos_ < s_.size() && s_[pos_] == '.') {
      is_real = true;
      ++pos_;
      if (pos_ >= s_.size() || s_[pos_] < '0' || s_[pos_] > '9') return fail("número no válido");
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9')
        ++pos_;
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      is_real = true;
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (pos_ >= s_.size() || s_[pos_] < '0' || s_[pos_] > '9') return fail("número no válido");
      while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9')
        ++pos_;
    }
    const std::string_view text = s_.substr(start, pos_ - start);
    if (!is_real) {
      std::int64_t i = 0;
      auto r = std::from_chars(text.data(), text.data() + text.size(), i);
      // 9223372036854775808 is one past the int64 maximum, so it fails here and is read as a
      // double below.
      if (r.ec == std::errc() && r.ptr == text.data() + text.size()) {
        out = i;
        return true;
      }
      // Whole numbers beyond 64 bits are kept as the nearest real.
    }
    // from_chars rounds correctly and, unlike strtod, ignores the process locale.
    double d = 0.0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), d);
    // from_chars leaves d untouched when the value is out of range, so the result has to be chosen
    // here.
    if (r.ec == std::errc::result_out_of_range) {
      // Beyond the range of a double: infinity for huge magnitudes, zero for tiny ones.
      const std::size_t e = text.find_first_of("eE");
      // 1e-400 becomes 0.0 and -1e400 becomes negative infinity.
      const bool tiny = e != std::string_view::npos && text.substr(e + 1, 1) == "-";
      const bool neg = text[0] == '-';
      d = tiny ? (neg ? -0.0 : 0.0)
               : (neg ? -std::numeric_limits<double>::infinity()
                      : std::numeric_limits<double>::infinity());
    }
    out = d;
    return true;
  }

  std::string_view s_;
  // Byte offset of the next character to read. It never passes s_.size(), which the substr calls
  // need, as they throw beyond the end.
  std::size_t pos_ = 0;
  // Empty until the first failure; fail relies on that to keep the earliest message.
  std::string error_;
};

}  // namespace

// No stream is passed, so the full text is held in memory.
std::string dump_json(const Json& value, NonFinite non_finite) {
  std::string out;
  write_value(out, value, 0, non_finite);
  return out;
}

void write_json(std::ostream& os, const Json& value, NonFinite non_finite) {
  std::string out;
  write_value(out, value, 0, non_finite, &os);
  // write_value never flushes the tail; without this line a document below the threshold would
  // write nothing. Stream errors are not reported here, so the caller has to look at os.
  os.write(out.data(), static_cast<std::streamsize>(out.size()));
}

// Runs every maker and holds all the results at once, unlike write_json_object, which needs only
// one at a time.
Json json_object(const JsonMembers& members) {
  Json j = Json::object();
  for (const auto& [key, make] : members)
    j[key] = make();
  return j;
}

// Repeats by hand the layout write_value gives an object at depth 0, so a change of indentation or
// separators must be made in both. A repeated key is written twice here, whereas json_object keeps
// the last value.
void write_json_object(std::ostream& os, const JsonMembers& members, NonFinite non_finite) {
  if (members.empty()) {
    os << "{}";
    return;
  }
  std::string out = "{\n";
  bool first = true;
  for (const auto& [key, make] : members) {
    if (!first) out += ",\n";
    first = false;
    out += "  ";
    write_string(out, key);
    out += ": ";
    // Built, written and dropped one member at a time.
    write_value(out, make(), 1, non_finite, &os);
  }
  out += "\n}";
  os.write(out.data(), static_cast<std::streamsize>(out.size()));
}

Outcome<Json> parse_json(std::string_view text) {
  // Checked up front because Reader copies the bytes of texts without looking at their encoding.
  if (!is_valid_utf8(text))
    return Failure{FailureKind::unreadable, "el contenido no es texto UTF-8 válido"};
  // The mark is itself valid UTF-8 and passes the test above. Reader would reject it too, but only
  // as an invalid value at column 1.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    return Failure{FailureKind::unreadable,
                   "el archivo empieza con una marca de orden de bytes (BOM) UTF-8"};
  }
  return Reader(text).run();
}

}  // namespace fondalia
