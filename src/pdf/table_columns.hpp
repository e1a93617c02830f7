// What each column of a line table holds, told by the words of its header: invoices,
// till reports and costing sheets name their columns ("Descripción", "Cant.", "P. unit.",
// "Dto. %", "Importe", "% IVA"), and the position of a column says little (the rightmost
// cell is as often a VAT rate as a line amount).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pdf/extraction_records.hpp"

namespace fondalia::pdf_rules {

enum class ColumnRole {
  ninguno,
  codigo,           // "Código", "Ref."
  nombre,           // "Descripción", "Artículo", "Concepto", "Producto", "Ingrediente"
  cantidad,         // "Cant.", "Uds.", "Unidades", "Cantidad", "Peso"
  medida,           // "Unidad" holding "kg", "L", "ud"
  precio_unitario,  // "Precio", "P. unit.", "PVP", "€/kg"
  descuento,        // "Dto.", "Desc. %"
  importe,          // "Importe", "Total", "Subtotal", "Coste"
  tipo_iva,         // "IVA", "% IVA"
  merma,            // "Merma %"
  rendimiento,      // "Rend. %", "Aprovechamiento": the share kept, 100 − merma
  cantidad_neta,    // "Peso neto", on costing sheets "P. neto": the weight after cleaning
                    // beside a gross one; alone, the quantity
};

struct TableColumns {
  std::size_t first_row = 0;  // first row after the header
  std::vector<ColumnRole> roles;
  // The header of the name column also names the quantity ("Cant. Descripción"): the
  // quantity, set close to the name, was read into the name's cell.
  bool quantity_in_name = false;
  // Likewise a code column set close to the name ("Ref. Descripción"): each name starts
  // with the line's code.
  bool code_in_name = false;
  // The measure each header names, "g" for "Cantidad (g)", "kg" for "Precio €/kg"; empty
  // when none. "€/ud." names none: it is the price of the row's own unit.
  std::vector<std::string> units;
  std::optional<std::size_t> find(ColumnRole role) const;
  // The unit the quantity column's head names; empty when none.
  std::string quantity_unit() const;
};

// The header of a line table: the first of its first rows that names two columns or more
// and holds no amount; a header written over two lines ("Precio" above "€/kg") is read as
// one, as is one over three rows (one-line heads centred between the two lines of the
// others). Nothing when no such row is found. A costing sheet's header reads "P. bruto" and
// "Cantidad total" as quantities and "P. neto" as the net weight; elsewhere "P. neto" is
// as often a net price.
std::optional<TableColumns> read_columns(const Table& table, bool costing_sheet = false);

// A cell that holds only an amount: never a percentage, a code, a date or a quantity
// with a unit ("2 kg").
bool is_plain_amount(const std::string& cell);

// A cell that holds only a whole number (a count of units).
bool is_count(const std::string& cell);

}  // namespace fondalia::pdf_rules
