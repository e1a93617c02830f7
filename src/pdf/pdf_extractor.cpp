/*
 * Turns the text and tables of a document into one typed extraction result, or a failure.
 * `extract` reads the file through `read_pdf` within the object's limits and hands the content to
 * `extract_from_content`, which is static and can also be run on content already read. There the
 * text is made valid UTF-8, then classified, and the detected kind decides which rules run and
 * which fields of the result are filled. The rules live in `pdf_rules`; the underscore methods
 * only forward to them.
 */
#include "pdf/pdf_extractor.hpp"

#include <QString>

#include <exception>

#include "core/text/text.hpp"
#include "pdf/document_rules.hpp"
#include "pdf/menu_rules.hpp"
#include "pdf/pdf_reader.hpp"
#include "pdf/price_parsing.hpp"

namespace fondalia {

namespace {

// Counted in code points, not bytes, and applied only to the stored preview: detection and
// extraction work on the whole text.
constexpr std::size_t kPreviewCharacters = 5000;

bool only_white_space(const std::string& s) {
  return trim(s).empty();
}

}  // namespace

// Cuts only where a new character begins, so a multi-byte character is never split; text of `n`
// characters or fewer comes back whole.
std::string first_characters(const std::string& utf8, std::size_t n) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. With "añb" (bytes 61 C3
    // B1 62) and n = 2, B1 is skipped and the cut falls at index 3, giving "añ".
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      if (count == n) return utf8.substr(0, i);
      ++count;
    }
  }
  return utf8;
}

PDFExtractor::PDFExtractor(const PdfReadLimits& read_limits)
    : available(pdf_reader_available()), limits(read_limits) {}

ExtractionOutcome PDFExtractor::extract(const std::string& filepath,
                                        const std::atomic<bool>* cancel) const {
  if (!available)
    return Failure{FailureKind::unavailable, std::string(PDF_READER_NAME) + " no instalado"};
  const Outcome<PdfContent> content = read_pdf(filepath, limits, cancel);
  if (!content) {
    const Failure& f = content.failure();
    // A stopped reading says so in its own words; any other failure gives its reason.
    if (f.kind == FailureKind::too_large || f.kind == FailureKind::cancelled) return f;
    // The kind of `f` matters to callers as well as its text, so the prefix is added to the
    // failure instead of building a new one here.
    return led_by("Error leyendo PDF: ", f);
  }
  return extract_from_content(content->text, content->tables);
}

ExtractionOutcome PDFExtractor::extract_from_content(const std::string& raw_text,
                                                     const std::vector<Table>& tables) {
  try {
    // Invalid bytes would make every later step guess; keep the text well-formed.
    const std::string text =
        is_valid_utf8(raw_text)
            ? raw_text
            : QString::fromUtf8(raw_text.data(), static_cast<qsizetype>(raw_text.size()))
                  .toStdString();
    // Tested before detection, so a blank document is a failure rather than a result of no
    // recognised kind.
    if (only_white_space(text))
      return Failure{FailureKind::unreadable, "PDF vacío o escaneado (sin texto)"};
    ExtractionResult r;
    r.tipo_documento = _detect_type(text);
    r.texto_completo = first_characters(text, kPreviewCharacters);
    r.tablas_encontradas = static_cast<long long>(tables.size());
    r.available = true;
    if (r.tipo_documento == DocumentKind::menu) {
      r.platos = _extract_menu(text, tables);
    } else if (r.tipo_documento == DocumentKind::factura) {
      r.factura = _extract_invoice(text, tables);
    } else if (r.tipo_documento == DocumentKind::tpv) {
      r.tpv = _extract_tpv(text, tables);
    } else if (r.tipo_documento == DocumentKind::escandallo) {
      r.escandallo = _extract_escandallo(text, tables);
    } else {
      // With no recognised kind the text is still tried as a menu, so dishes may be present
      // without `tipo_documento` being menu; the general figures are filled only here.
      r.platos = _extract_menu(text, tables);
      r.datos_generales = _extract_numbers(text);
    }
    return r;
  } catch (const std::exception& e) {
    // Exceptions thrown by the rules become a `failed` outcome, apart from the `unreadable` one
    // used for blank text.
    return Failure{FailureKind::failed, std::string("Error leyendo PDF: ") + e.what()};
  } catch (...) {
    return Failure{FailureKind::failed, "Error leyendo PDF: error desconocido"};
  }
}

DocumentKind PDFExtractor::_detect_type(std::string_view text) {
  return pdf_rules::detect_type(text);
}
std::vector<PlatoExtraido> PDFExtractor::_extract_menu(std::string_view text,
                                                       const std::vector<Table>& tables) {
  return pdf_rules::extract_menu(text, tables);
}
ResumenTpv PDFExtractor::_extract_tpv(std::string_view text, const std::vector<Table>& tables) {
  return pdf_rules::extract_tpv(text, tables);
}
Factura PDFExtractor::_extract_invoice(std::string_view text, const std::vector<Table>& tables) {
  return pdf_rules::extract_invoice(text, tables);
}
Escandallo PDFExtractor::_extract_escandallo(std::string_view text,
                                             const std::vector<Table>& tables) {
  return pdf_rules::extract_escandallo(text, tables);
}
double PDFExtractor::_parse_price(const Cell& value) {
  return pdf_rules::parse_price(value);
}
long long PDFExtractor::_parse_int(const Cell& value) {
  return pdf_rules::parse_int(value);
}
ResumenPrecios PDFExtractor::_extract_numbers(std::string_view text) {
  return pdf_rules::extract_numbers(text);
}
std::string PDFExtractor::_guess_category(std::string_view nombre) {
  return pdf_rules::guess_category(nombre);
}

}  // namespace fondalia
