// The one place that talks to the PDF library: opens a file, and gives each page's text
// in reading order and its tables.
#pragma once

#include <string>
#include <vector>

#include "pdf/extraction_records.hpp"

namespace fondalia {

struct PdfContent {
  std::string error;  // Spanish detail of why the file could not be read; empty on success
  std::string text;   // every page's text followed by one line break
  std::vector<Table> tables;
  int pages = 0;
  bool ok() const { return error.empty(); }
};

// Name of the reading component, for messages.
inline constexpr const char* PDF_READER_NAME = "poppler-cpp";

bool pdf_reader_available();

// Never throws.
PdfContent read_pdf(const std::string& path);

}  // namespace fondalia
