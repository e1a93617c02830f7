// Sales exports of tills and back offices as a till report: which column is what (from the
// header's words, or from the owner's choice), and the rows added up by item for the
// month. Exports differ in everything but their words, so nothing depends on a column's
// place: "Artículo", "Descripción" or "Plato" is the item, "Uds." or "Cantidad" the units,
// "Importe", "Total" or "Ventas" the amount with VAT, "Base imponible" or "Neto" the amount
// without it, and so on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/io/failure.hpp"
#include "data_files/sheet.hpp"
#include "pdf/extraction_records.hpp"

namespace fondalia::data_files {

// Column numbers from 0; -1 when the file has no such column.
struct ColumnMapping {
  int item = -1;        // dish or product name
  int family = -1;      // family, category or section of the item
  int units = -1;       // units sold
  int amount = -1;      // takings, VAT included
  int base = -1;        // takings without VAT
  int vat = -1;         // VAT rate ("10", "10 %", 0.1)
  int price = -1;       // price of one unit, VAT included
  int free_items = -1;  // units given away (not sold)
  int date = -1;        // day or period of the row
  int operations = -1;  // tickets or operations
  bool operator==(const ColumnMapping&) const = default;
};

// The header row and what its columns are.
struct HeaderMatch {
  int row = -1;
  ColumnMapping columns;
};

// What a header cell names, from its words; an unknown header changes nothing.
void classify_header_cell(const std::string& text, int column, ColumnMapping& mapping);

// True when the columns are enough to read sales: an item with units or an amount, or a
// date or period with an amount.
bool usable(const ColumnMapping& m);

// The first of the sheet's first rows whose words make a usable header.
std::optional<HeaderMatch> find_header(const Sheet& sheet);

// The row most likely to be the header when its words are not recognised: the first of the
// first rows with the most cells of text and no number. -1 for a sheet without text.
int likely_header_row(const Sheet& sheet);

// The words of a header row, folded, as the key a remembered choice is kept under.
std::string header_signature(const SheetRow& row);

// The row whose signature is `signature`, among the first rows; -1 when none.
int row_with_signature(const Sheet& sheet, const std::string& signature);

// The sales as a till report: units and amounts added up by item over every day or period
// of the file, totals and subtotal rows left out, the family giving the dish category when
// it names one. Fails (unreadable) when no row holds sales.
Outcome<ResumenTpv> sales_from_sheet(const Sheet& sheet, const HeaderMatch& header);

// "entrante", "postre", "bebida", "menu" or "principal" for a family name that names one,
// nothing otherwise ("BEBIDAS" → bebida, "Segundos" → principal, "Varios" → nothing).
std::optional<std::string> category_of_family(const std::string& family);

// The amount in a cell: a stored number as it is; text read with `comma_decimal` telling
// whether a comma is the decimal mark ("1.234,50" or "1,234.50"). "€", "%", spaces and
// brackets for negatives are allowed. Nothing for a cell without a number.
std::optional<double> cell_number(const SheetCell& cell, bool comma_decimal);

}  // namespace fondalia::data_files
