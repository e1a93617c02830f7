// Telling a document's kind from its words, and reading till closing reports, supplier
// invoices and costing sheets out of their text and tables.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdf/extraction_records.hpp"

namespace fondalia::pdf_rules {

// The web-domain keyword of the till-report list.
inline constexpr const char* TPV_DOMAIN_KEYWORD = "cajatpv.es";

// The kind by keyword counts: till report, invoice, costing sheet, menu, else generic.
DocumentKind detect_type(std::string_view text);

ResumenTpv extract_tpv(std::string_view text, const std::vector<Table>& tables);
Factura extract_invoice(std::string_view text, const std::vector<Table>& tables);
Escandallo extract_escandallo(std::string_view text, const std::vector<Table>& tables);

}  // namespace fondalia::pdf_rules
