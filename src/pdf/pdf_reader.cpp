#include "pdf/pdf_reader.hpp"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

#include "core/io/file_io.hpp"
#include "pdf/child_process.hpp"
#include "pdf/ocr_reader.hpp"
#include "pdf/pdf_content_wire.hpp"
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

Failure unreadable(std::string why) {
  return {FailureKind::unreadable, std::move(why)};
}

Failure too_complex() {
  return {FailureKind::too_large, TOO_COMPLEX_PDF};
}

// Looks at the first bytes: a PDF starts with "%PDF-" (some writers put a little junk
// before it). A file refused here is `unreadable` whatever the reason (its size included):
// `too_large` means a reading stopped by the limits.
Status check_file(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec))
    return Failure{FailureKind::not_found, "el archivo no existe"};
  if (std::filesystem::is_directory(path, ec)) return unreadable("es una carpeta, no un archivo");
  // A device or a FIFO would never end or never open; a huge file would fill the memory.
  if (const Status regular = check_regular_file(path, MAX_PDF_FILE_BYTES); !regular)
    return unreadable(regular.detail());
  std::ifstream in(path, std::ios::binary);
  if (!in) return unreadable("no se puede abrir el archivo (" + describe_errno(errno) + ")");
  char head[1024] = {};
  in.read(head, sizeof head);
  const std::string start(head, static_cast<std::size_t>(in.gcount()));
  if (start.empty()) return unreadable("el archivo está vacío");
  if (start.find("%PDF-") == std::string::npos && !looks_like_image(start))
    return unreadable("el archivo no es un PDF");
  return {};
}

// A photo or a scan saved as a picture (JPEG, PNG) rather than a PDF.
bool is_image_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[16] = {};
  in.read(head, sizeof head);
  return looks_like_image(std::string(head, static_cast<std::size_t>(in.gcount())));
}

// Resolution at which a page without text is drawn for the recogniser: enough for the
// small print of a menu, little enough to stay within the reading deadline.
constexpr double kOcrDpi = 200.0;
// Pages drawn and recognised per document: a scanned document longer than this is rare in
// a restaurant's papers and would not finish within the deadline anyway.
constexpr int kMaxOcrPages = 6;

// The words of a picture become the page's text and tables, as a PDF page's words do.
void add_recognised_page(PdfContent& c, const std::vector<PageWord>& words) {
  c.text += layout_text(words);
  for (auto& t : build_tables(words))
    c.tables.push_back(std::move(t));
}

// A page with no text layer is drawn in grey and read by the recogniser. A recogniser
// that is not installed leaves the page empty, as before it existed.
Status recognise_page(const poppler::page& page, PdfContent& c) {
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_gray8);
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  const poppler::image img = renderer.render_page(&page, kOcrDpi, kOcrDpi);
  if (!img.is_valid()) return {};
  const Outcome<std::vector<PageWord>> words =
      ocr_gray_pixels(reinterpret_cast<const unsigned char*>(img.const_data()), img.width(),
                      img.height(), img.bytes_per_row(), static_cast<int>(kOcrDpi));
  if (!words) return words.kind() == FailureKind::unavailable ? Status{} : Status(words.failure());
  add_recognised_page(c, *words);
  return {};
}

// Text and tables of an open document, page by page, within the limits. Each page's words
// are counted before its text is laid out a second time for reading order.
Outcome<PdfContent> read_pages(poppler::document& doc, const PdfReadLimits& limits) {
  PdfContent c;
  c.pages = doc.pages();
  if (c.pages > limits.max_pages) return too_complex();
  long long words_so_far = 0;
  int recognised = 0;
  for (int i = 0; i < c.pages; ++i) {
    std::unique_ptr<poppler::page> page(doc.create_page(i));
    if (page) {
      const std::vector<poppler::text_box> boxes = page->text_list();
      words_so_far += static_cast<long long>(boxes.size());
      if (words_so_far > limits.max_words) return too_complex();
      if (boxes.empty() && recognised < kMaxOcrPages) {
        ++recognised;
        if (Status s = recognise_page(*page, c); !s) return s.failure();
        c.text += '\n';
        if (c.text.size() > limits.max_text_bytes) return too_complex();
        continue;
      }
      c.text += unligature(utf8(page->text(poppler::rectf(), poppler::page::physical_layout)));
      std::vector<PageWord> words;
      words.reserve(boxes.size());
      for (const poppler::text_box& box : boxes) {
        const poppler::rectf r = box.bbox();
        words.push_back({unligature(utf8(box.text())), r.left(), r.top(), r.right(), r.bottom()});
      }
      for (auto& t : build_tables(words))
        c.tables.push_back(std::move(t));
    }
    c.text += '\n';
    if (c.text.size() > limits.max_text_bytes) return too_complex();
  }
  return c;
}

// The library and the table builder set themselves up on first use: the library's global
// settings, the character-set converters and time zone it loads, the compiled patterns.
// Done once in this process, every reading process starts from that state instead of
// paying for it again on each document.
void warm_up_reading() {
  static std::once_flag once;
  std::call_once(once, [] {
    static constexpr char kTinyPdf[] =
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
        "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
        "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 100]/Contents 4 0 R"
        "/Resources<</Font<</F1 5 0 R>>>>>>endobj\n"
        "4 0 obj<</Length 44>>stream\nBT /F1 12 Tf 10 50 Td (Paella   12,50) Tj ET\n"
        "endstream endobj\n"
        "5 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\n"
        "trailer<</Root 1 0 R>>\n%%EOF\n";
    try {
      poppler::set_debug_error_function(quiet, nullptr);
      std::unique_ptr<poppler::document> doc(
          poppler::document::load_from_raw_data(kTinyPdf, sizeof kTinyPdf - 1));
      std::unique_ptr<poppler::page> page(doc ? doc->create_page(0) : nullptr);
      if (!page) return;
      std::vector<PageWord> words;
      for (const poppler::text_box& box : page->text_list()) {
        const poppler::rectf r = box.bbox();
        words.push_back({utf8(box.text()), r.left(), r.top(), r.right(), r.bottom()});
      }
      (void)utf8(page->text(poppler::rectf(), poppler::page::physical_layout));
      (void)build_tables(words);
    } catch (...) {
      // Only a head start: the reading itself reports any real failure.
    }
  });
}

}  // namespace

bool pdf_reader_available() {
  return true;  // linked in; the check exists so a build without it can say so
}

Outcome<PdfContent> read_pdf_here(const std::string& path, const PdfReadLimits& limits) {
  try {
    if (Status checked = check_file(path); !checked) return checked.failure();
    if (is_image_file(path)) {
      const Outcome<std::vector<PageWord>> words = ocr_image_file(path);
      if (!words) return words.failure();
      if (static_cast<long long>(words->size()) > limits.max_words) return too_complex();
      PdfContent c;
      c.pages = 1;
      add_recognised_page(c, *words);
      c.text += '\n';
      return c;
    }
    poppler::set_debug_error_function(quiet, nullptr);
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
    if (!doc) return unreadable("el archivo está dañado o no se puede interpretar");
    if (doc->is_locked()) return unreadable("el PDF está protegido con contraseña");
    return read_pages(*doc, limits);
  } catch (const std::bad_alloc&) {
    return too_complex();
  } catch (const std::exception& e) {
    return unreadable(e.what());
  } catch (...) {
    return unreadable("error desconocido del lector de PDF");
  }
}

Outcome<PdfContent> read_pdf(const std::string& path, const PdfReadLimits& limits,
                             const std::atomic<bool>* cancel) {
  // What can be told without the library is told here, without starting a process.
  if (Status checked = check_file(path); !checked) return checked.failure();
  warm_up_reading();
  ChildLimits child;
  child.deadline = limits.deadline;
  child.memory_bytes = limits.memory_bytes;
  // The tables repeat the words of the text; anything beyond that is not a reading.
  child.max_output_bytes = 3 * limits.max_text_bytes + std::size_t{1024} * 1024;
  const ChildOutcome run =
      run_in_child([&] { return encode_pdf_content(read_pdf_here(path, limits)); }, child, cancel);
  switch (run.end) {
    case ChildEnd::finished:
      if (std::optional<Outcome<PdfContent>> c = decode_pdf_content(run.output))
        return std::move(*c);
      return unreadable("error desconocido del lector de PDF");
    case ChildEnd::not_started:
      return unreadable(run.detail);
    case ChildEnd::cancelled:
      return Failure{FailureKind::cancelled, CANCELLED_PDF};
    case ChildEnd::deadline:
    case ChildEnd::too_much_output:
    case ChildEnd::crashed:
      break;
  }
  // Out of time or memory, or brought down by the document: in every case more than
  // this document can be allowed to cost.
  return too_complex();
}

}  // namespace fondalia
