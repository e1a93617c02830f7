// Whole documents: any bytes given as a PDF file to the extractor.
#include <fstream>

#include "fuzz_support.hpp"
#include "pdf/pdf_extractor.hpp"

using namespace fondalia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = (fuzz::scratch_dir() / "documento.pdf").string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  static const PDFExtractor extractor;
  (void)dump_json(to_json(extractor.extract(path)));
  return 0;
}
