// Layout: the outcome (one byte: 0 for a reading, else 1 + the failure kind), the page
// count, the failure's detail, the joined text,
// then the tables: their count and, for each, its rows; for each row its cells; each cell
// a presence byte and, when present, its text. Numbers are 8-byte little-endian; a text
// is its length followed by its bytes.
#include "pdf/pdf_content_wire.hpp"

#include <cstdint>
#include <limits>
#include <utility>

namespace fondalia {
namespace {

void put_number(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void put_text(std::string& out, const std::string& s) {
  put_number(out, s.size());
  out += s;
}

class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}

  bool number(std::uint64_t& v) {
    if (bytes_.size() - pos_ < 8) return false;
    v = 0;
    for (int i = 0; i < 8; ++i)
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 8;
    return true;
  }
  bool byte(unsigned char& b) {
    if (pos_ >= bytes_.size()) return false;
    b = static_cast<unsigned char>(bytes_[pos_++]);
    return true;
  }
  bool text(std::string& s) {
    std::uint64_t n = 0;
    if (!number(n) || n > bytes_.size() - pos_) return false;
    s.assign(bytes_, pos_, n);
    pos_ += n;
    return true;
  }
  // A count of items that each take at least one byte cannot exceed what is left.
  bool count(std::uint64_t& n) { return number(n) && n <= bytes_.size() - pos_; }
  bool at_end() const { return pos_ == bytes_.size(); }

 private:
  const std::string& bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

std::string encode_pdf_content(const Outcome<PdfContent>& read) {
  static const PdfContent kNothing;
  const PdfContent& c = read ? *read : kNothing;
  std::string out;
  out.reserve(c.text.size() + 64);
  out.push_back(static_cast<char>(read ? 0 : 1 + static_cast<int>(read.kind())));
  put_number(out, static_cast<std::uint64_t>(c.pages));
  put_text(out, read.detail());
  put_text(out, c.text);
  put_number(out, c.tables.size());
  for (const Table& t : c.tables) {
    put_number(out, t.size());
    for (const TableRow& row : t) {
      put_number(out, row.size());
      for (const Cell& cell : row) {
        out.push_back(cell ? '\1' : '\0');
        if (cell) put_text(out, *cell);
      }
    }
  }
  return out;
}

std::optional<Outcome<PdfContent>> decode_pdf_content(const std::string& bytes) {
  Reader in(bytes);
  PdfContent c;
  unsigned char outcome = 0;
  std::uint64_t pages = 0;
  std::uint64_t tables = 0;
  std::string detail;
  if (!in.byte(outcome) || outcome > 1 + static_cast<unsigned char>(FailureKind::failed) ||
      !in.number(pages) || pages > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ||
      !in.text(detail) || !in.text(c.text) || !in.count(tables)) {
    return std::nullopt;
  }
  c.pages = static_cast<int>(pages);
  c.tables.reserve(tables);
  for (std::uint64_t t = 0; t < tables; ++t) {
    std::uint64_t rows = 0;
    if (!in.count(rows)) return std::nullopt;
    Table table;
    table.reserve(rows);
    for (std::uint64_t r = 0; r < rows; ++r) {
      std::uint64_t cells = 0;
      if (!in.count(cells)) return std::nullopt;
      TableRow row;
      row.reserve(cells);
      for (std::uint64_t k = 0; k < cells; ++k) {
        unsigned char present = 0;
        if (!in.byte(present) || present > 1) return std::nullopt;
        if (present == 0) {
          row.emplace_back(std::nullopt);
          continue;
        }
        std::string s;
        if (!in.text(s)) return std::nullopt;
        row.emplace_back(std::move(s));
      }
      table.push_back(std::move(row));
    }
    c.tables.push_back(std::move(table));
  }
  if (!in.at_end()) return std::nullopt;
  if (outcome != 0) return Failure{static_cast<FailureKind>(outcome - 1), std::move(detail)};
  return c;
}

}  // namespace fondalia
