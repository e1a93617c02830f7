// From what the document readers extract (PDF today, e-invoices and spreadsheets through
// the same records) to what the kitchen store takes.
#pragma once

#include <optional>
#include <string>

#include "kitchen/kitchen_store.hpp"
#include "pdf/extraction_records.hpp"

namespace fondalia::kitchen {

// The invoice number printed in the document's text ("Factura nº: A-2026/1924",
// "Nº factura: 2026-517", "Número de factura 118"); empty when none is found.
std::string numero_factura(std::string_view texto);
// The date printed beside a "Fecha" label of a costing sheet; empty when none.
std::string fecha_documento(std::string_view texto);

FacturaEntrada factura_entrada(const Factura& factura, std::string_view texto,
                               const std::string& documento);
EscandalloEntrada escandallo_entrada(const Escandallo& escandallo, std::string_view texto,
                                     const std::string& documento);

// Imports one extraction result: an invoice brings prices, a costing sheet a recipe.
// Documents of other kinds are refused with a Spanish reason.
Outcome<ResultadoImportacion> importar_documento(KitchenStore& store, const ExtractionResult& r,
                                                 const std::string& documento);

}  // namespace fondalia::kitchen
