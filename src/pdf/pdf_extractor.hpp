// Document import: reads one PDF, tells its kind (menu, till report, invoice, costing
// sheet, or none of these) and extracts its dishes, totals and lines.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/extraction_records.hpp"
#include "pdf/pdf_reader.hpp"

namespace fondalia {

class PDFExtractor {
 public:
  explicit PDFExtractor(const PdfReadLimits& limits = {});

  // True when the PDF reader can be used. Fixed at construction.
  bool available;
  // How much one document may cost to read; a document beyond them fails with
  // TOO_COMPLEX_PDF.
  PdfReadLimits limits;

  // Never throws: every failure comes back as a Failure with a Spanish detail.
  // Raising `cancel` stops the reading of the document (the failure is CANCELLED_PDF).
  ExtractionOutcome extract(const std::string& filepath,
                            const std::atomic<bool>* cancel = nullptr) const;

  // The same steps on text and tables already read (what `extract` does after reading).
  static ExtractionOutcome extract_from_content(const std::string& text,
                                                const std::vector<Table>& tables);

  // The rules `extract` is made of, open for tests and for the import screen.
  static DocumentKind _detect_type(std::string_view text);
  static std::vector<PlatoExtraido> _extract_menu(std::string_view text,
                                                  const std::vector<Table>& tables);
  static ResumenTpv _extract_tpv(std::string_view text, const std::vector<Table>& tables);
  static Factura _extract_invoice(std::string_view text, const std::vector<Table>& tables);
  static Escandallo _extract_escandallo(std::string_view text, const std::vector<Table>& tables);
  static double _parse_price(const Cell& value);
  static long long _parse_int(const Cell& value);
  static ResumenPrecios _extract_numbers(std::string_view text);
  static std::string _guess_category(std::string_view nombre);
};

// The first `n` characters (code points) of UTF-8 text.
std::string first_characters(const std::string& utf8, std::size_t n);

}  // namespace fondalia
