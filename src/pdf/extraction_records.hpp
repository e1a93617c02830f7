// The records that document import produces: one result per PDF document (its kind, a
// preview of its text and what was extracted from it) or a failure with a Spanish text.
// Field names and their order are the keys of the JSON that leaves the process.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/io/failure.hpp"
#include "core/io/json.hpp"

namespace fondalia {

// A table cell as read from a document: a text, or nothing for an empty cell.
using Cell = std::optional<std::string>;
using TableRow = std::vector<Cell>;
// Rows of cells; the first row is the header.
using Table = std::vector<TableRow>;

// What a document is. Its Spanish name is written only in the JSON (`tipo_documento`).
enum class DocumentKind { menu, factura, tpv, escandallo, generico };

// "menu", "factura", "tpv", "escandallo" or "generico".
std::string_view document_kind_name(DocumentKind kind);

struct PlatoExtraido {
  std::string nombre;
  double precio = 0.0;
  double coste_mp = 0.0;
  long long unidades = 0;
  std::string categoria = "principal";
};

// One line of an invoice. Every invoice gives `item` and `importe`; the other fields are
// set only when the document states them (electronic invoices do), and are written to
// JSON only when set, after the two above.
struct LineaFactura {
  std::string item;      // the line's wording as printed
  double importe = 0.0;  // the line's amount without VAT, discounts taken off; negative on a
                         // credit note
  std::optional<std::string> codigo{};      // the supplier's article code
  std::optional<double> cantidad{};         // how many `unidad`; negative on a credit note
  std::optional<std::string> unidad{};      // "kg", "g", "l", "ml" or "ud"; "" for another unit
  std::optional<double> precio_unitario{};  // euros per `unidad`, without VAT, before discounts
  std::optional<double> descuento{};        // euros taken off the line
  std::optional<double> tipo_iva{};         // the line's VAT rate, in percent (10 for 10 %)
  // What else a PDF line's table tells, when it has the column; empty or 0 when it does not.
  // Kept out of the JSON: the kitchen store reads them to turn a line into a unit price.
  std::string codigo_impreso;    // the supplier's product code, as printed
  std::string cantidad_impresa;  // as printed ("5", "1,500", "2 kg")
  std::string medida;            // a unit column apart from the quantity ("kg", "caja")
  double precio_impreso = 0.0;   // the printed price of one unit of `cantidad_impresa`
  std::string linea;             // the row as printed, cells joined by two spaces
};

// The tax of one VAT rate on an invoice.
struct IvaPorTipo {
  double tipo = 0.0;   // percent
  double base = 0.0;   // taxable base at that rate
  double cuota = 0.0;  // VAT at that rate
};

struct Factura {
  std::string proveedor;  // the issuer's name, when the document tells it apart from the customer's
  std::string nif;        // the issuer's tax number
  std::string fecha;      // as written; electronic invoices give DD/MM/AAAA
  double base_imponible = 0.0;
  double iva = 0.0;
  double total = 0.0;
  std::vector<LineaFactura> items;
  // Why the figures read do not agree with each other (lines against the base, base and
  // VAT against the total), in Spanish for the owner; empty when they agree.
  std::string dudoso;
  // Set only when the document states them (electronic invoices), and then written to
  // JSON after `items`.
  std::optional<std::string> numero;       // the invoice number, series included
  std::optional<std::string> nif_cliente;  // the customer's tax number
  std::optional<std::vector<IvaPorTipo>> iva_por_tipo;
  std::optional<bool> rectificativa;  // a credit note: its amounts carry a minus sign
};

// Named amounts in the order they were found (payment methods, services).
using ImportesNombrados = std::vector<std::pair<std::string, double>>;

struct ResumenTpv {
  double total_ventas = 0.0;
  long long num_operaciones = 0;
  double ticket_medio = 0.0;
  ImportesNombrados formas_pago;
  std::vector<PlatoExtraido> platos_vendidos;
  ImportesNombrados servicios;
  // Why the figures read do not agree (payment methods or services against the total
  // sales), in Spanish for the owner; empty when they agree.
  std::string dudoso;
};

struct IngredienteEscandallo {
  std::string ingrediente;
  double coste = 0.0;
  // As for invoice lines: read when the sheet has the column, kept out of the JSON.
  std::string codigo;
  std::string cantidad;  // gross quantity as printed ("0,150 kg", "2 ud")
  std::string medida;
  double precio_unitario = 0.0;  // price per unit of the quantity ("€/kg")
  std::string merma;             // waste as printed ("10 %"); empty when not told
  std::string rendimiento;       // the yield as printed ("60 %"): what is kept of the gross
  std::string cantidad_neta;     // net quantity as printed, beside a gross one
  std::string linea;
};

struct Escandallo {
  std::string plato;
  long long raciones = 0;
  double coste_total = 0.0;
  double coste_racion = 0.0;
  std::vector<IngredienteEscandallo> ingredientes;
  // The total the sheet prints, only when it differs from the sum of its ingredients by
  // more than a cent (`coste_total` is always the sum).
  std::optional<double> coste_total_impreso;
  // Why the reading is doubtful (the ingredients do not add up to the printed total), in
  // Spanish for the owner; empty when the sheet agrees with itself.
  std::string dudoso;
};

struct ResumenPrecios {
  std::vector<double> precios_encontrados;
  long long total_precios = 0;
};

// A document read successfully. Only the part that belongs to its kind is present:
// `platos` for menus and generic documents, `factura`, `tpv` or `escandallo` for those
// kinds, `datos_generales` for generic documents.
struct ExtractionResult {
  DocumentKind tipo_documento = DocumentKind::generico;
  std::string texto_completo;  // the first 5000 characters of the joined text
  long long tablas_encontradas = 0;
  bool available = true;
  std::optional<std::vector<PlatoExtraido>> platos;
  std::optional<Factura> factura;
  std::optional<ResumenTpv> tpv;
  std::optional<Escandallo> escandallo;
  std::optional<ResumenPrecios> datos_generales;
};

// A document read, or why it could not be: the detail is the Spanish text shown to the
// user, and the kind is `unavailable` only when the PDF reader itself is missing.
using ExtractionOutcome = Outcome<ExtractionResult>;

Json to_json(const PlatoExtraido& p);
Json to_json(const Factura& f);
Json to_json(const ResumenTpv& t);
Json to_json(const Escandallo& e);
Json to_json(const ResumenPrecios& r);
Json to_json(const ExtractionResult& r);
// A result's record, or {"error": detail, "available": false only when the reader is missing}.
Json to_json(const ExtractionOutcome& o);

}  // namespace fondalia
