// Suppliers' electronic invoices: Facturae (3.2, 3.2.1, 3.2.2, Spain's public format) and
// UBL 2.1 invoices and credit notes (the European one), read into the same invoice record
// as a PDF invoice. Elements are found by their local name, so every version's namespace
// (and none) reads the same; the signature is not needed for reading and is not checked.
#pragma once

#include <string>
#include <string_view>

#include "core/io/failure.hpp"
#include "pdf/extraction_records.hpp"

namespace fondalia::data_files {

// Facturae and UBL files are small; a bigger file is not an invoice.
inline constexpr std::size_t kMaxInvoiceBytes = std::size_t{32} << 20;

struct FacturaElectronica {
  Factura factura;
  std::string texto;  // the invoice as readable lines, for the result's text preview
};

// The invoice of an XML file's bytes. Fails as unreadable for a damaged file or an XML that
// is neither format, too_large beyond the caps.
Outcome<FacturaElectronica> read_einvoice(std::string_view bytes);

// A unit of measure as the record keeps it: "kg", "g", "l", "ml" or "ud", with the factor
// that turns a quantity in the written unit into one in the kept unit (a dozen is 12 ud,
// a centilitre 10 ml). Facturae's numeric codes ("03") and UN/ECE Rec. 20 codes ("KGM")
// are both understood; an unknown or unrelated unit (hours, metres) gives "" and 1.
struct UnidadMedida {
  std::string unidad;
  double factor = 1.0;
};
UnidadMedida unit_of_measure(std::string_view code);

}  // namespace fondalia::data_files
