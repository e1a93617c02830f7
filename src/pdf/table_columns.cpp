#include "pdf/table_columns.hpp"

#include <algorithm>

#include "pdf/rule_support.hpp"

namespace fondalia::pdf_rules {

using namespace pdf_detail;

namespace {

bool has(const QString& h, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(),
                     [&](const char* w) { return h.contains(QString::fromUtf8(w)); });
}

bool names_item(const QString& h) {
  return has(h, {"descripci", "artículo", "articulo", "concepto", "producto", "denominaci"});
}

bool names_code(const QString& h) {
  return has(h, {"código", "codigo", "cód.", "cod.", "ref", "referencia", "ean"});
}

// A costing sheet's weights: "P. bruto", "Peso neto (kg)", "Cantidad total" (the batch's),
// never "Coste bruto" or "Importe neto".
std::optional<ColumnRole> sheet_role_of(const QString& h) {
  if (has(h, {"coste", "costo", "importe", "precio", "valor", "margen", "€"})) return std::nullopt;
  if (has(h, {"cant", "peso"}) && has(h, {"total"})) return ColumnRole::cantidad;
  if (has(h, {"total"})) return std::nullopt;
  if (has(h, {"bruto", "bruta"})) return ColumnRole::cantidad;
  if (has(h, {"neto", "neta"})) return ColumnRole::cantidad_neta;
  return std::nullopt;
}

// One header cell, lower-cased. The order of the tests matters: "Precio total" is a line
// amount, "Coste unitario" a unit price, "Descripción" a name and not a discount.
ColumnRole role_of(const QString& h, bool costing_sheet = false) {
  static const QRegularExpression word_ud =
      make_rx(QStringLiteral(R"((?:^|[\s.(/])(?:uds?|ud|u|n[º°]|qty|pax)\.?(?:$|[\s.)/]))"));
  static const QRegularExpression lone_unit = make_rx(
      QStringLiteral(R"(^(?:unidad|ud\.?|u\.?\s*m\.?|medida)(?:\s+de\s+(?:compra|medida))?$)"));
  static const QRegularExpression net_weight =
      make_rx(QStringLiteral(R"((?:^|\s)(?:peso|cant\.?|cantidad)\s+net[oa])"));
  static const QRegularExpression gross_weight =
      make_rx(QStringLiteral(R"((?:^|\s)(?:peso|cant\.?|cantidad)\s+brut[oa])"));
  if (h.isEmpty()) return ColumnRole::ninguno;
  // What was bought by weight; the weight after cleaning is told apart in read_columns.
  if (gross_weight.match(h).hasMatch()) return ColumnRole::cantidad;
  if (net_weight.match(h).hasMatch()) return ColumnRole::cantidad_neta;
  if (has(h, {"código", "codigo", "cód.", "cod.", "ref", "referencia", "lote", "ean"}) &&
      !names_item(h))
    return ColumnRole::codigo;
  if (has(h, {"descripci", "artículo", "articulo", "concepto", "producto", "ingrediente",
              "denominaci", "detalle", "plato", "nombre", "género", "genero", "materia"}))
    return ColumnRole::nombre;
  if (costing_sheet)
    if (const auto r = sheet_role_of(h)) return *r;
  // Two headers run together ("Dto. % Importe") name the amount column: the other one
  // is usually empty.
  if (has(h, {"importe", "total", "subtotal", "neto"}) && !has(h, {"unit", "iva", "i.v.a"}))
    return ColumnRole::importe;
  if (has(h, {"merma"})) return ColumnRole::merma;
  if (has(h, {"rendim", "rend.", "aprovech", "aprov."})) return ColumnRole::rendimiento;
  if (has(h, {"dto", "dcto", "desc", "bonif"})) return ColumnRole::descuento;
  if (has(h, {"iva", "i.v.a", "impuesto"}) && !has(h, {"total", "importe", "cuota", "base", "con"}))
    return ColumnRole::tipo_iva;
  if (lone_unit.match(h).hasMatch()) return ColumnRole::medida;
  if (has(h, {"unit", "/kg", "/ l", "/l", "/ud", "/u", "€/", "por kg", "p.u", "p. u", "pvp",
              "tarifa"}))
    return ColumnRole::precio_unitario;
  if (has(h, {"importe", "total", "subtotal", "neto", "valor", "coste", "costo", "ventas"}))
    return ColumnRole::importe;
  if (has(h, {"precio", "€"})) return ColumnRole::precio_unitario;
  if (has(h, {"cant", "unidades", "unid", "peso", "vendid", "qty"}) || word_ud.match(h).hasMatch())
    return ColumnRole::cantidad;
  if (h == QStringLiteral("%")) return ColumnRole::tipo_iva;
  return ColumnRole::ninguno;
}

// The measure a header names: "Cantidad (g)", "Peso bruto (kg)", "Precio/kg", "€ kg",
// "Precio/L", "por kg". A unit ("€/ud.") is the row's own and not told.
std::string unit_named(const QString& h) {
  static const QRegularExpression rx = make_rx(QStringLiteral(
      R"((?:[(/]|€\s*/?|\bprecio\s*/?|\bpor|\ben)\s*(kgs?|kilos?|kilogramos?|gr?s?|gramos?|l|lts?|litros?|ml|cl)\.?(?!\p{L}))"));
  const auto m = rx.match(h);
  return m.hasMatch() ? ss(m.captured(1)) : std::string();
}

bool is_decimal_amount(const QString& s) {
  static const QRegularExpression rx =
      make_rx(QStringLiteral(R"(^\s*€?\s*-?\d[\d.,\s]*[.,]\d{1,2}\s*€?\s*$)"));
  return rx.match(s).hasMatch();
}

struct HeaderRow {
  std::vector<QString> cells;
  int named = 0;
  bool amounts = false;
};

HeaderRow header_row(const TableRow& row) {
  HeaderRow h;
  for (const Cell& c : row) {
    const QString t = c ? qs(*c).toLower().simplified() : QString();
    h.cells.push_back(t);
    if (t.isEmpty()) continue;
    if (is_decimal_amount(t)) h.amounts = true;
    if (role_of(t) != ColumnRole::ninguno) ++h.named;
  }
  return h;
}

// A column of units of measure ("kg", "L") is told from a column of counts by what its
// cells hold.
bool mostly_numbers(const Table& table, std::size_t from, std::size_t col) {
  int filled = 0, numbers = 0;
  for (std::size_t r = from; r < table.size(); ++r) {
    if (col >= table[r].size() || !table[r][col] || qs(*table[r][col]).trimmed().isEmpty())
      continue;
    ++filled;
    if (qs(*table[r][col]).trimmed().front().isDigit()) ++numbers;
  }
  return filled > 0 && numbers * 2 > filled;
}

std::size_t filled_rows(const Table& table, std::size_t from, std::size_t col) {
  std::size_t n = 0;
  for (std::size_t r = from; r < table.size(); ++r)
    if (col < table[r].size() && table[r][col] && !qs(*table[r][col]).trimmed().isEmpty()) ++n;
  return n;
}

// A header word and the cells under it need not start at the same x: a centred or
// right-aligned column of numbers under a left-aligned header lands in the band beside
// the header's. A named column that stays empty hands its role to the unnamed neighbour
// that holds the column's cells.
void shift_to_filled_neighbours(const Table& table, TableColumns& cols) {
  const std::size_t from = cols.first_row;
  const std::size_t rows = table.size() > from ? table.size() - from : 0;
  if (rows == 0) return;
  for (std::size_t c = 0; c < cols.roles.size(); ++c) {
    if (cols.roles[c] == ColumnRole::ninguno || cols.roles[c] == ColumnRole::nombre) continue;
    if (filled_rows(table, from, c) * 4 > rows) continue;
    for (const std::size_t n : {c + 1, c - 1}) {
      if (n >= cols.roles.size() || cols.roles[n] != ColumnRole::ninguno) continue;
      if (filled_rows(table, from, n) * 2 < rows) continue;
      cols.roles[n] = cols.roles[c];
      cols.roles[c] = ColumnRole::ninguno;
      std::swap(cols.units[n], cols.units[c]);
      break;
    }
  }
}

}  // namespace

std::string TableColumns::quantity_unit() const {
  const auto q = find(ColumnRole::cantidad);
  return q && *q < units.size() ? units[*q] : std::string();
}

std::optional<std::size_t> TableColumns::find(ColumnRole role) const {
  // The last column with the role: "Precio | Dto. | Importe neto" over "Importe" keeps the
  // rightmost amount, which is the one after discounts.
  for (std::size_t i = roles.size(); i-- > 0;)
    if (roles[i] == role) return i;
  return std::nullopt;
}

std::optional<TableColumns> read_columns(const Table& table, bool costing_sheet) {
  const std::size_t look = std::min<std::size_t>(table.size(), 40);
  for (std::size_t r = 0; r + 1 < table.size() && r < look; ++r) {
    HeaderRow h = header_row(table[r]);
    if (h.amounts || h.named < 2) continue;
    std::size_t next = r + 1;
    // Further header lines: words only, naming at least one column. A head set over two
    // lines beside heads of one line centred between them gives three rows ("Cantidad" /
    // "Ingrediente" / "bruta (kg)"); each column's words are read top to bottom.
    // A line that names nothing may still end the heads above it: units in brackets under
    // heads ("Peso neto" over "(kg)").
    for (int extra = 0; extra < 2 && next < table.size(); ++extra) {
      const HeaderRow below = header_row(table[next]);
      if (below.amounts || below.cells.size() != h.cells.size()) break;
      bool numbers = false, units_under_heads = true;
      for (std::size_t c = 0; c < table[next].size(); ++c) {
        const Cell& cell = table[next][c];
        if (!cell || qs(*cell).trimmed().isEmpty()) continue;
        const QString t = qs(*cell).trimmed();
        if (t.front().isDigit()) numbers = true;
        if (c >= h.cells.size() || h.cells[c].isEmpty() || !t.startsWith(QLatin1Char('(')))
          units_under_heads = false;
      }
      if (numbers || (below.named < 1 && !units_under_heads)) break;
      for (std::size_t c = 0; c < h.cells.size(); ++c)
        h.cells[c] = (h.cells[c] + QLatin1Char(' ') + below.cells[c]).trimmed();
      ++next;
    }
    TableColumns cols;
    cols.first_row = next;
    static const QRegularExpression quantity_word =
        make_rx(QStringLiteral(R"((?:^|\s)(?:cant|uds?\b|ud\.|unid|n[º°]))"));
    // "Cantidad bruta (kg)", "Peso (kg)": the quantity's cells then hold bare numbers.
    static const QRegularExpression unit_in_head =
        make_rx(QStringLiteral(R"(\(\s*(kg|g|l|cl|ml|ud|uds|unid)\.?\s*\)|\ben\s+(kg|g|l|ml)\b)"));
    for (const QString& c : h.cells) {
      cols.roles.push_back(role_of(c, costing_sheet));
      cols.units.push_back(unit_named(c));
      if (cols.roles.back() == ColumnRole::cantidad && cols.units.back().empty()) {
        const auto m = unit_in_head.match(c);
        if (m.hasMatch())
          cols.units.back() = ss(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
      }
      if (cols.roles.back() == ColumnRole::nombre && quantity_word.match(c).hasMatch())
        cols.quantity_in_name = true;
      if (cols.roles.back() == ColumnRole::nombre && names_code(c)) cols.code_in_name = true;
    }
    // A net weight beside a gross one is what is left after cleaning (a costing sheet's
    // waste comes from the two): the gross weight is the quantity bought. Alone, a net
    // weight is the quantity invoiced.
    const bool gross = std::any_of(h.cells.begin(), h.cells.end(), [](const QString& c) {
      return c.contains(QStringLiteral("brut"));
    });
    for (ColumnRole& role : cols.roles)
      if (role == ColumnRole::cantidad_neta && !gross) role = ColumnRole::cantidad;
    shift_to_filled_neighbours(table, cols);
    for (std::size_t c = 0; c < cols.roles.size(); ++c) {
      if (cols.roles[c] == ColumnRole::cantidad && !mostly_numbers(table, next, c))
        cols.roles[c] = ColumnRole::medida;
      else if (cols.roles[c] == ColumnRole::medida && mostly_numbers(table, next, c))
        cols.roles[c] = ColumnRole::cantidad;
    }
    return cols;
  }
  return std::nullopt;
}

bool is_plain_amount(const std::string& cell) {
  static const QRegularExpression rx =
      make_rx(QStringLiteral(R"(^\s*€?\s*-?\d[\d.,\s]*(?:€|eur)?\s*$)"), true);
  return rx.match(qs(cell)).hasMatch();
}

bool is_count(const std::string& cell) {
  static const QRegularExpression rx = make_rx(QStringLiteral(R"(^\s*\d{1,5}\s*$)"));
  return rx.match(qs(cell)).hasMatch();
}

}  // namespace fondalia::pdf_rules
