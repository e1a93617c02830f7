// The one place that talks to the PDF library: opens a file, and gives each page's text
// in reading order and its tables.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "core/config.hpp"
#include "pdf/extraction_records.hpp"

namespace fondalia {

enum class PdfFailure : unsigned char {
  none,
  unreadable,   // missing, damaged, encrypted or not a PDF: `error` says which
  too_complex,  // beyond one of the reading limits
  cancelled,    // the caller asked to stop
};

struct PdfContent {
  PdfFailure failure = PdfFailure::none;
  std::string error;  // Spanish detail of why the file could not be read
  std::string text;   // every page's text followed by one line break
  std::vector<Table> tables;
  int pages = 0;
  bool ok() const { return failure == PdfFailure::none; }
};

// How much one document may cost to read; the defaults are the program's settings.
struct PdfReadLimits {
  std::chrono::milliseconds deadline{std::chrono::seconds(PDF_READ_DEADLINE_SECONDS)};
  int max_pages = PDF_MAX_PAGES;
  long long max_words = PDF_MAX_WORDS;
  std::size_t max_text_bytes = PDF_MAX_TEXT_BYTES;
  std::size_t memory_bytes = PDF_READER_MEMORY_BYTES;
};

// Name of the reading component, for messages.
inline constexpr const char* PDF_READER_NAME = "poppler-cpp";

bool pdf_reader_available();

// Reads the document in a separate process, so that one whose layout would take minutes
// or gigabytes is stopped at the deadline or the memory limit. Raising `cancel` stops the
// reading within a moment. Never throws.
PdfContent read_pdf(const std::string& path, const PdfReadLimits& limits = {},
                    const std::atomic<bool>* cancel = nullptr);

// The same reading in this process, with the page, word and text limits but no deadline
// or memory limit. For the child process itself and for the fuzzer.
PdfContent read_pdf_here(const std::string& path, const PdfReadLimits& limits = {});

}  // namespace fondalia
