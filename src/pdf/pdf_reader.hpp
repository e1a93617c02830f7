// The one place that talks to the PDF library: opens a file, and gives each page's text
// in reading order and its tables.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "core/io/failure.hpp"
#include "core/model/config.hpp"
#include "pdf/extraction_records.hpp"

namespace fondalia {

// A reading fails as `not_found` or `unreadable` (missing, damaged, encrypted, not a PDF:
// the detail says which), `too_large` (beyond one of the reading limits; the detail is
// TOO_COMPLEX_PDF) or `cancelled` (CANCELLED_PDF).
inline constexpr const char* TOO_COMPLEX_PDF = "El PDF es demasiado complejo para leerlo";
inline constexpr const char* CANCELLED_PDF = "Lectura cancelada";
struct PdfContent {
  std::string text;  // every page's text followed by one line break
  std::vector<Table> tables;
  int pages = 0;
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
Outcome<PdfContent> read_pdf(const std::string& path, const PdfReadLimits& limits = {},
                             const std::atomic<bool>* cancel = nullptr);

// The same reading in this process, with the page, word and text limits but no deadline
// or memory limit. For the child process itself and for the fuzzer.
Outcome<PdfContent> read_pdf_here(const std::string& path, const PdfReadLimits& limits = {});

}  // namespace fondalia
