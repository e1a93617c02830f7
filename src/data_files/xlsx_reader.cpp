/*
 * Turns the bytes of an XLSX file into sheets of cells. read_xlsx checks the size and the ZIP
 * mark, opens the buffer with libzip and hands the handle to an Archive, which inflates one named
 * part at a time under the size limits. The workbook part comes first, then the relationships that
 * locate each sheet and the shared strings that cells point to by index, because the sheet loop
 * needs all three. One cell counter runs over the sheets, gaps included, and any failure ends the
 * read without a partial result.
 */
#include "data_files/xlsx_reader.hpp"

#include <zip.h>

#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "core/text/format.hpp"
#include "data_files/safe_xml.hpp"

namespace fondalia::data_files {

namespace {

// Also returned when the workbook part is missing or when no listed sheet could be read.
const Failure kDamaged{FailureKind::unreadable,
                       "El archivo XLSX está dañado o no es una hoja de cálculo"};
const Failure kTooLarge{FailureKind::too_large,
                        "La hoja de cálculo es demasiado grande o está comprimida de forma "
                        "sospechosa; no se lee por seguridad"};

// zip_discard closes the archive without writing anything back.
struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// Owns the open archive and the running total of inflated bytes. The limits are held by reference,
// so they must outlive it; in read_xlsx both last for the whole call.
class Archive {
 public:
  Archive(zip_t* z, const XlsxLimits& limits) : zip_(z), limits_(limits) {}

  // The inflated part, nothing when the archive has no such entry.
  Outcome<std::optional<std::string>> part(const std::string& name) {
    zip_stat_t st;
    zip_stat_init(&st);
    const zip_int64_t index = zip_name_locate(zip_.get(), name.c_str(), ZIP_FL_NOCASE);
    // An absent entry is no failure here: the caller decides whether it can do without the part.
    if (index < 0) return std::optional<std::string>{};
    if (zip_stat_index(zip_.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0) return kDamaged;
    if ((st.valid & ZIP_STAT_SIZE) && st.size > limits_.max_part_bytes) return kTooLarge;
    // The ratio counts just above 1 MiB, since small parts may compress very well. With the
    // default 200, 2 MiB (2,097,152 bytes) packed into 10,000 bytes is refused, as 200 × 10,001 is
    // 2,000,200; packed into 20,000 it passes. The + 1 keeps the bound above zero for an empty
    // compressed size.
    if ((st.valid & ZIP_STAT_SIZE) && (st.valid & ZIP_STAT_COMP_SIZE) && st.size > (1u << 20) &&
        static_cast<double>(st.size) > limits_.max_ratio * static_cast<double>(st.comp_size + 1))
      return kTooLarge;
    zip_file_t* f = zip_fopen_index(zip_.get(), static_cast<zip_uint64_t>(index), 0);
    if (!f) return kDamaged;
    std::string out;
    char buf[65536];
    // The sizes in the archive may lie: the limit holds for what really comes out.
    for (;;) {
      const zip_int64_t n = zip_fread(f, buf, sizeof buf);
      if (n < 0) {
        zip_fclose(f);
        return kDamaged;
      }
      if (n == 0) break;
      out.append(buf, static_cast<std::size_t>(n));
      // total_ is not reset between parts, so max_total_bytes bounds the whole workbook and a part
      // read twice counts twice.
      total_ += static_cast<std::size_t>(n);
      // Checked after each block, so at most one buffer of 64 KiB is held beyond a limit. The
      // handle is raw: every exit from the loop has to close it.
      if (out.size() > limits_.max_part_bytes || total_ > limits_.max_total_bytes) {
        zip_fclose(f);
        return kTooLarge;
      }
    }
    zip_fclose(f);
    return std::optional<std::string>(std::move(out));
  }

 private:
  ZipPtr zip_;
  const XlsxLimits& limits_;
  std::size_t total_ = 0;
};

// "BC12" → 54 (columns from 0); -1 without letters.
int column_of(std::string_view ref) {
  // Base 26 with A as 1: B gives 2, then C gives 2 × 26 + 3 = 55, less one is 54. Past 16384, the
  // format's last column (XFD), the answer is -1 as well, which also keeps col from overflowing.
  int col = 0;
  std::size_t i = 0;
  for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z'; ++i) {
    col = col * 26 + (ref[i] - 'A' + 1);
    if (col > 16384) return -1;
  }
  return i == 0 ? -1 : col - 1;
}

// The text of a string item: plain (<t>) or rich text runs (<r><t>), without phonetic
// guides.
std::string string_item(const pugi::xml_node& si) {
  std::string s;
  for (pugi::xml_node c = si.first_child(); c; c = c.next_sibling()) {
    const std::string_view n = local_name(c);
    if (n == "t") {
      s += c.text().get();
    } else if (n == "r") {
      s += child(c, "t").text().get();
    }
  }
  return s;
}

std::string number_text(double v) {
  // Whole numbers below 1e15 are written without decimals. Others get six, then lose the closing
  // zeros: 2.500000 becomes 2.5. The loop stops at the point, so zeros of the whole part stay.
  if (std::floor(v) == v && std::fabs(v) < 1e15) return fmt_fixed(v, 0);
  std::string s = fmt_fixed(v, 6);
  while (!s.empty() && s.back() == '0')
    s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

std::string resolve_target(const std::string& target) {
  // Relationship targets are either absolute in the archive or relative to xl/:
  // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" both give "xl/worksheets/sheet1.xml",
  // the form that entry names have.
  if (!target.empty() && target[0] == '/') return target.substr(1);
  if (target.rfind("xl/", 0) == 0) return target;
  return "xl/" + target;
}

}  // namespace

Outcome<std::vector<Sheet>> read_xlsx(std::string_view bytes, const XlsxLimits& limits) {
  if (bytes.size() > limits.max_file_bytes) return kTooLarge;
  if (bytes.size() < 4 || bytes.substr(0, 2) != "PK") return kDamaged;
  zip_error_t err;
  zip_error_init(&err);
  // The 0 leaves the buffer with the caller: libzip reads straight from bytes, which must stay
  // valid until the archive is closed.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  if (!src) return kDamaged;
  zip_t* z = zip_open_from_source(src, ZIP_RDONLY, &err);
  zip_error_fini(&err);
  if (!z) {
    // A successful open takes over the source; after a failed one it still has to be freed here.
    zip_source_free(src);
    return kDamaged;
  }
  if (zip_get_num_entries(z, 0) > limits.max_entries) {
    zip_discard(z);
    return kTooLarge;
  }
  // From here the archive closes itself on every return; the checks above had to do it by hand.
  Archive archive(z, limits);

  // The workbook lists the sheets in order, each pointing to its part through the
  // relationships.
  auto workbook = archive.part("xl/workbook.xml");
  if (!workbook) return workbook.failure();
  if (!*workbook) return kDamaged;
  auto wb = parse_safe_xml(**workbook, limits.max_part_bytes, "La hoja de cálculo");
  if (!wb) return wb.failure();
  std::map<std::string, std::string> targets;
  auto rels = archive.part("xl/_rels/workbook.xml.rels");
  if (!rels) return rels.failure();
  // Without relationships the map stays empty and each sheet is looked for under its numbered
  // default name.
  if (*rels) {
    auto rd = parse_safe_xml(**rels, limits.max_part_bytes, "La hoja de cálculo");
    if (!rd) return rd.failure();
    for (const pugi::xml_node& r : descendants((*rd)->document_element(), "Relationship"))
      targets[r.attribute("Id").value()] = resolve_target(r.attribute("Target").value());
  }

  std::vector<std::string> shared;
  auto strings = archive.part("xl/sharedStrings.xml");
  if (!strings) return strings.failure();
  if (*strings) {
    auto sd = parse_safe_xml(**strings, limits.max_part_bytes, "La hoja de cálculo");
    if (!sd) return sd.failure();
    for (pugi::xml_node si = (*sd)->document_element().first_child(); si; si = si.next_sibling()) {
      // Cells refer to strings by their position among the si items, so an empty item still takes
      // its place.
      if (local_name(si) != "si") continue;
      if (static_cast<long long>(shared.size()) >= limits.max_cells) return kTooLarge;
      shared.push_back(string_item(si));
    }
  }

  std::vector<Sheet> sheets;
  long long cells = 0;
  const std::vector<pugi::xml_node> listed = descendants((*wb)->document_element(), "sheet");
  int position = 0;
  for (const pugi::xml_node& s : listed) {
    // Counts skipped sheets too, so the default name of the third listed sheet stays sheet3.xml
    // when the second has no part.
    ++position;
    if (static_cast<int>(sheets.size()) >= limits.max_sheets) break;
    std::string target;
    for (pugi::xml_attribute a = s.first_attribute(); a; a = a.next_attribute()) {
      const std::string_view n = a.name();
      // The namespace prefix is up to the writer of the file, so any prefix before ":id" is
      // accepted; sheetId has no colon and does not match.
      if (n == "r:id" || (n.size() > 3 && n.substr(n.size() - 3) == ":id")) {
        const auto it = targets.find(a.value());
        if (it != targets.end()) target = it->second;
      }
    }
    if (target.empty()) target = "xl/worksheets/sheet" + std::to_string(position) + ".xml";
    auto part = archive.part(target);
    if (!part) return part.failure();
    if (!*part) continue;  // a chart sheet or a missing part
    auto sd = parse_safe_xml(**part, limits.max_part_bytes, "La hoja de cálculo");
    if (!sd) return sd.failure();
    Sheet sheet;
    sheet.name = s.attribute("name").value();
    const pugi::xml_node data = child((*sd)->document_element(), "sheetData");
    int next_row = 0;
    for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
      if (local_name(row) != "row") continue;
      int r = next_row;
      if (const auto ra = row.attribute("r")) r = ra.as_int() - 1;
      // Row numbers in the file start at 1. One that is repeated, goes backwards or is beyond the
      // limit is ignored and the row follows the last one. After row 1, a row marked 5 gets r = 4,
      // and three empty rows are added before it.
      if (r < next_row || r > 1'048'576) r = next_row;
      // Empty rows in between keep their place, up to a point.
      while (static_cast<int>(sheet.rows.size()) < r && sheet.rows.size() < 1'048'576) {
        sheet.rows.emplace_back();
        if (++cells > limits.max_cells) return kTooLarge;
      }
      next_row = r + 1;
      SheetRow cells_of_row;
      int next_col = 0;
      for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
        if (local_name(c) != "c") continue;
        int col = next_col;
        if (const auto ref = c.attribute("r")) {
          const int parsed = column_of(ref.value());
          if (parsed >= 0) col = parsed;
        }
        // Columns move forward too: a reference to a place already filled puts the cell in the
        // next free column.
        if (col < next_col) col = next_col;
        next_col = col + 1;
        if (++cells > limits.max_cells) return kTooLarge;
        const std::string_view type = c.attribute("t").value();
        const std::string v = text_of(child(c, "v"));
        SheetCell cell;
        if (type == "s") {
          // A failed parse leaves i at -1, so a bad or out-of-range index gives an empty cell and
          // not a failure.
          int i = -1;
          std::from_chars(v.data(), v.data() + v.size(), i);
          if (i >= 0 && static_cast<std::size_t>(i) < shared.size())
            cell.text = shared[static_cast<std::size_t>(i)];
        } else if (type == "inlineStr") {
          cell.text = string_item(child(c, "is"));
        } else if (type == "str" || type == "e") {
          cell.text = v;
        } else if (type == "b") {
          cell.text = v == "1" ? "VERDADERO" : "FALSO";
        } else if (!v.empty()) {
          // No t attribute usually means a number. from_chars ignores the locale, so the point is
          // the decimal mark. Cell styles are not read: a date stored as a serial number arrives
          // as that plain number.
          double d = 0;
          const auto res = std::from_chars(v.data(), v.data() + v.size(), d);
          if (res.ec == std::errc() && std::isfinite(d)) {
            cell.number = d;
            cell.text = number_text(d);
          } else {
            cell.text = v;
          }
        }
        if (cells_of_row.size() < static_cast<std::size_t>(col)) {
          // Skipped columns count as cells before they are allocated: A followed by D has col = 3
          // and size 1, so two are added.
          cells += col - static_cast<long long>(cells_of_row.size());
          if (cells > limits.max_cells) return kTooLarge;
          cells_of_row.resize(static_cast<std::size_t>(col));
        }
        cells_of_row.push_back(std::move(cell));
      }
      sheet.rows.push_back(std::move(cells_of_row));
    }
    sheets.push_back(std::move(sheet));
  }
  if (sheets.empty()) return kDamaged;
  return sheets;
}

}  // namespace fondalia::data_files
