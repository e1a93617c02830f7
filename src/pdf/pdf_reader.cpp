#include "pdf/pdf_reader.hpp"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "core/file_io.hpp"
#include "pdf/table_builder.hpp"

namespace fondalia {

namespace {

void quiet(const std::string&, void*) {}

std::string utf8(const poppler::ustring& s) {
  const poppler::byte_array bytes = s.to_utf8();
  return std::string(bytes.begin(), bytes.end());
}

// Typographic ligatures some producers leave in the text ("ﬁ" for "fi").
std::string unligature(std::string s) {
  static const std::pair<const char*, const char*> table[] = {
      {"\xEF\xAC\x80", "ff"},  {"\xEF\xAC\x81", "fi"},  {"\xEF\xAC\x82", "fl"},
      {"\xEF\xAC\x83", "ffi"}, {"\xEF\xAC\x84", "ffl"},
  };
  for (const auto& [from, to] : table) {
    std::size_t pos = 0;
    const std::string f = from;
    while ((pos = s.find(f, pos)) != std::string::npos) {
      s.replace(pos, f.size(), to);
      pos += std::char_traits<char>::length(to);
    }
  }
  return s;
}

// Looks at the first bytes: a PDF starts with "%PDF-" (some writers put a little junk
// before it).
std::string check_file(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return "el archivo no existe";
  if (std::filesystem::is_directory(path, ec)) return "es una carpeta, no un archivo";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "no se puede abrir el archivo (" + describe_errno(errno) + ")";
  char head[1024] = {};
  in.read(head, sizeof head);
  const std::string start(head, static_cast<std::size_t>(in.gcount()));
  if (start.empty()) return "el archivo está vacío";
  if (start.find("%PDF-") == std::string::npos) return "el archivo no es un PDF";
  return {};
}

}  // namespace

bool pdf_reader_available() {
  return true;  // linked in; the check exists so a build without it can say so
}

PdfContent read_pdf(const std::string& path) {
  PdfContent c;
  try {
    c.error = check_file(path);
    if (!c.error.empty()) return c;
    poppler::set_debug_error_function(quiet, nullptr);
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
    if (!doc) {
      c.error = "el archivo está dañado o no se puede interpretar";
      return c;
    }
    if (doc->is_locked()) {
      c.error = "el PDF está protegido con contraseña";
      return c;
    }
    c.pages = doc->pages();
    for (int i = 0; i < c.pages; ++i) {
      std::unique_ptr<poppler::page> page(doc->create_page(i));
      if (page) {
        c.text += unligature(utf8(page->text(poppler::rectf(), poppler::page::physical_layout)));
        std::vector<PageWord> words;
        for (const poppler::text_box& box : page->text_list()) {
          const poppler::rectf r = box.bbox();
          words.push_back({unligature(utf8(box.text())), r.left(), r.top(), r.right(), r.bottom()});
        }
        for (auto& t : build_tables(words))
          c.tables.push_back(std::move(t));
      }
      c.text += '\n';
    }
  } catch (const std::exception& e) {
    c.error = e.what();
  } catch (...) {
    c.error = "error desconocido del lector de PDF";
  }
  return c;
}

}  // namespace fondalia
