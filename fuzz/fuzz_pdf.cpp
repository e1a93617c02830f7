// Whole documents: any bytes given as a PDF file to the reader and the extraction. The
// reading runs in this process (not in the child the program uses) so that the fuzzer
// sees the library's paths.
#include <fstream>

#include "fuzz_support.hpp"
#include "pdf/pdf_extractor.hpp"
#include "pdf/pdf_reader.hpp"

using namespace fondalia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = (fuzz::scratch_dir() / "documento.pdf").string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const Outcome<PdfContent> content = read_pdf_here(path);
  if (content) {
    (void)dump_json(to_json(PDFExtractor::extract_from_content(content->text, content->tables)));
  }
  return 0;
}
