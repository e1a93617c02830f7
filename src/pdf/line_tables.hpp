// The line tables of till reports, invoices and costing sheets, read column by column
// from their headers (see table_columns.hpp). Each reader returns nothing for a table
// whose header it cannot read, so the caller can fall back on a rule without columns.
#pragma once

#include <optional>
#include <vector>

#include "pdf/extraction_records.hpp"

namespace fondalia::pdf_rules {

// Items sold on a till report: name, units, and the unit price (the price column when
// there is one, else the line amount ÷ units).
std::optional<std::vector<PlatoExtraido>> sold_items_table(const Table& table);

// Invoice lines: the description and the line amount (after discounts), never a
// quantity, a rate, a discount or a code.
std::optional<std::vector<LineaFactura>> invoice_lines_table(const Table& table);

// Ingredients of a costing sheet; the total row is no ingredient, its amount is given in
// `printed_total` (0 when the table has none). When the costs read by the header's roles
// do not add up to the sheet's total (the total row's, else `expected_total` when not 0),
// the column whose figures do is read instead.
std::optional<std::vector<IngredienteEscandallo>> ingredients_table(const Table& table,
                                                                    double& printed_total,
                                                                    double expected_total = 0.0);

// A till line whose name begins with its count ("38 Menú del día", "2 x Croquetas"):
// the count goes to `unidades`; a price that was the line's amount becomes the price of
// one unit.
void split_leading_units(PlatoExtraido& item, bool price_is_line_amount = true);

// Words that name takings, payments or counts on a till report, never an item sold.
bool is_payment_or_service(const std::string& name);

}  // namespace fondalia::pdf_rules
