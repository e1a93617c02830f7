#include "pdf/line_tables.hpp"

#include <algorithm>
#include <cmath>

#include "pdf/menu_rules.hpp"
#include "pdf/price_parsing.hpp"
#include "pdf/rule_support.hpp"
#include "pdf/table_columns.hpp"

namespace fondalia::pdf_rules {

using namespace pdf_detail;

namespace {

// An absent column, a row shorter than the header and a null cell all give an empty string, so
// callers can pass the result of find() without testing it.
std::string cell_at(const TableRow& row, std::optional<std::size_t> i) {
  return i && *i < row.size() && row[*i] ? ss(qs(*row[*i]).simplified()) : std::string();
}

bool has_letters(const std::string& s, int at_least) {
  int n = 0;
  for (QChar c : qs(s))
    if (c.isLetter() && ++n >= at_least) return true;
  return false;
}

double cents(double v) {
  return std::round(v * 100.0) / 100.0;
}

// Up to four letters, then 2 to 14 digits, points, slashes or hyphens: "AB-1234" is a code. A
// figure such as "12.50" fits that pattern too, hence the second test, which leaves out what
// is_plain_amount accepts.
bool is_code(const std::string& s) {
  static const QRegularExpression rx = make_rx(QStringLiteral(R"(^[A-Za-z]{0,4}[\d./-]{2,14}$)"));
  return rx.match(qs(s)).hasMatch() && !is_plain_amount(s);
}

// The amount of a cell when it holds only an amount; 0 otherwise.
double amount_in(const TableRow& row, std::optional<std::size_t> col) {
  const std::string c = cell_at(row, col);
  // A printed zero and a missing or unreadable cell look the same to the caller, which takes 0 as
  // "no figure here".
  return !c.empty() && is_plain_amount(c) ? parse_price(c) : 0.0;
}

bool never_an_amount(ColumnRole r) {
  return r == ColumnRole::cantidad || r == ColumnRole::tipo_iva || r == ColumnRole::descuento ||
         r == ColumnRole::merma || r == ColumnRole::codigo || r == ColumnRole::medida ||
         r == ColumnRole::nombre || r == ColumnRole::rendimiento || r == ColumnRole::cantidad_neta;
}

// The line's amount: the amount column, else the rightmost amount with decimals in a
// column that may hold one (a unit price before nothing at all).
double line_amount(const TableRow& row, const TableColumns& cols) {
  const auto imp = cols.find(ColumnRole::importe);
  if (imp) {
    const std::string c = cell_at(row, imp);
    // A printed zero is returned at once; falling through would charge a free line its quantity ×
    // price.
    if (!c.empty() && is_plain_amount(c)) return parse_price(c);  // 0,00 included
  }
  // No amount written: quantity × unit price, less the discount, when both are there.
  const std::string qty = cell_at(row, cols.find(ColumnRole::cantidad));
  const double price = amount_in(row, cols.find(ColumnRole::precio_unitario));
  if (price > 0 && !qty.empty() && is_plain_amount(qty) && parse_price(qty) > 0) {
    const std::string dto = cell_at(row, cols.find(ColumnRole::descuento));
    // The clamp keeps a misread discount from turning the amount negative or raising it above
    // quantity × price.
    const double off = dto.empty() ? 0.0 : std::clamp(parse_price(dto), 0.0, 100.0);
    // For example, 3 × 2,50 with a discount of 10 gives 7.50 × 0.90 = 6.75.
    return cents(parse_price(qty) * price * (1.0 - off / 100.0));
  }
  for (std::size_t i = row.size(); i-- > 0;) {
    // Cells beyond the last known role have no role to exclude them, so they are still looked at.
    if (i < cols.roles.size() && never_an_amount(cols.roles[i])) continue;
    const std::string c = cell_at(row, i);
    // A separator is required because a bare whole number may well be a count or a reference.
    if (c.empty() || !is_plain_amount(c) ||
        (c.find(',') == std::string::npos && c.find('.') == std::string::npos))
      continue;
    const double v = parse_price(c);
    if (v > 0) return v;
  }
  return 0.0;
}

// The item's name: the name column, else the first cell with words that is no code.
std::string line_name(const TableRow& row, const TableColumns& cols) {
  if (const auto n = cols.find(ColumnRole::nombre)) {
    std::string s = clean_name(cell_at(row, n));
    // A name column that is blank, or blank once cleaned, does not end the search: the other cells
    // are tried next.
    if (!s.empty()) return s;
  }
  for (std::size_t i = 0; i < row.size(); ++i) {
    // Only columns without a role are searched, so a measure or a code under its own header cannot
    // become the name.
    if (i < cols.roles.size() && cols.roles[i] != ColumnRole::ninguno &&
        cols.roles[i] != ColumnRole::nombre)
      continue;
    std::string s = clean_name(cell_at(row, i));
    if (has_letters(s, 2) && !is_code(s)) return s;
  }
  return {};
}

// Null and blank cells are skipped before the separator is added, so the two spaces stand only
// between cells with text.
std::string joined_row(const TableRow& row) {
  std::string out;
  for (const Cell& c : row) {
    if (!c) continue;
    const std::string t = ss(qs(*c).simplified());
    if (t.empty()) continue;
    if (!out.empty()) out += "  ";
    out += t;
  }
  return out;
}

// The unit column's cell; else, for a bare number under a head that names its unit
// ("Cantidad bruta (kg)"), that unit.
std::string measure_of(const TableRow& row, const TableColumns& cols, const std::string& qty) {
  std::string m = cell_at(row, cols.find(ColumnRole::medida));
  if (m.empty() && !qty.empty() && !has_letters(qty, 1)) m = cols.quantity_unit();
  return m;
}

// The columns beyond name and amount that a buyer needs to price one unit.
template <class Line>
void fill_line_details(Line& line, const TableRow& row, const TableColumns& cols) {
  line.codigo = cell_at(row, cols.find(ColumnRole::codigo));
  line.cantidad = cell_at(row, cols.find(ColumnRole::cantidad));
  line.medida = measure_of(row, cols, line.cantidad);
  line.precio_unitario = amount_in(row, cols.find(ColumnRole::precio_unitario));
  line.linea = joined_row(row);
}

// An invoice line keeps what it printed apart from the typed fields an electronic invoice
// states, so that a PDF's record is written as before.
void fill_line_details(LineaFactura& line, const TableRow& row, const TableColumns& cols) {
  line.codigo_impreso = cell_at(row, cols.find(ColumnRole::codigo));
  line.cantidad_impresa = cell_at(row, cols.find(ColumnRole::cantidad));
  line.medida = measure_of(row, cols, line.cantidad_impresa);
  line.precio_impreso = amount_in(row, cols.find(ColumnRole::precio_unitario));
  line.linea = joined_row(row);
}

// What a costing sheet's line says of its quantity beyond the quantity cell: the net
// weight and the yield, the measure a header names ("Cantidad (g)"; a bare weight under
// "Precio kg" is in kilos) or a lone unit set in the unnamed column beside it ("kg").
void fill_sheet_quantity(IngredienteEscandallo& line, const TableRow& row,
                         const TableColumns& cols) {
  static const QRegularExpression unit_word =
      make_rx(QStringLiteral(
                  R"(^(?:kgs?|kilos?|gr?s?|gramos?|l|lts?|litros?|ml|cl|uds?|unidad(?:es)?)\.?$)"),
              true);
  const auto qty = cols.find(ColumnRole::cantidad);
  line.cantidad_neta = cell_at(row, cols.find(ColumnRole::cantidad_neta));
  line.rendimiento = cell_at(row, cols.find(ColumnRole::rendimiento));
  std::optional<std::size_t> qty_col = qty;
  if (!qty && !line.cantidad_neta.empty()) {
    // The only weight printed is the one the cook uses.
    qty_col = cols.find(ColumnRole::cantidad_neta);
    line.cantidad = line.cantidad_neta;
    line.cantidad_neta.clear();
  }
  if (!line.medida.empty() || line.cantidad.empty() || !is_plain_amount(line.cantidad)) return;
  if (!cols.find(ColumnRole::medida) && qty_col && *qty_col + 1 < cols.roles.size() &&
      cols.roles[*qty_col + 1] == ColumnRole::ninguno) {
    const std::string next = cell_at(row, *qty_col + 1);
    if (unit_word.match(qs(next)).hasMatch()) {
      line.medida = next;
      return;
    }
  }
  const auto price = cols.find(ColumnRole::precio_unitario);
  if (qty_col && *qty_col < cols.units.size() && !cols.units[*qty_col].empty())
    line.medida = cols.units[*qty_col];
  else if (price && *price < cols.units.size())
    line.medida = cols.units[*price];
}

// Looks at every cell, whereas is_summary_line is given only the name: a "Total" set under another
// column is caught here.
bool row_mentions_total(const TableRow& row) {
  static const QRegularExpression rx =
      make_rx(QStringLiteral(R"(\b(?:total(?:es)?|suma|subtotal)\b)"), true);
  for (const Cell& c : row)
    if (c && rx.match(qs(*c)).hasMatch()) return true;
  return false;
}

}  // namespace

// One whole word anywhere in the name is enough, so "menú cena" matches just as "cenas" does.
bool is_payment_or_service(const std::string& name) {
  static const QRegularExpression rx = make_rx(
      QStringLiteral(R"(\b(?:efectivo|tarjetas?|bizum|transferencias?|visa|mastercard|datáfono)"
                     R"(|comidas?|cenas?|desayunos?|almuerzos?|caja|propinas?|cambio|cobros?)"
                     R"(|forma\s+de\s+pago|anulad[oa]s?|invitaci[oó]n(?:es)?|tickets?|operaciones)"
                     R"(|comensales|clientes|cubiertos|n[º°])\b)"),
      true);
  return rx.match(qs(name)).hasMatch();
}

void split_leading_units(PlatoExtraido& item, bool price_is_line_amount) {
  // The count must be followed by a multiplication sign or a space, and then a letter:
  // "2xCroquetas" splits, "7Up" stays whole.
  static const QRegularExpression rx =
      make_rx(QStringLiteral(R"(^\s*(\d{1,4})\s*(?:[xX×*]\s*|\s)\s*(\p{L}.*)$)"));
  // Units already read from a column win, and the name is then left as it is.
  if (item.unidades != 0) return;
  const auto m = rx.match(qs(item.nombre));
  if (!m.hasMatch()) return;
  const long long units = m.captured(1).toLongLong();
  // Also keeps the division below from dividing by zero.
  if (units <= 0) return;
  item.nombre = clean_name(ss(m.captured(2)));
  item.unidades = units;
  // "38 Menú del día" at 456,00 becomes 38 units at 12.00.
  if (price_is_line_amount) item.precio = cents(item.precio / static_cast<double>(units));
}

std::optional<std::vector<PlatoExtraido>> sold_items_table(const Table& table) {
  const auto cols = read_columns(table);
  if (!cols) return std::nullopt;
  const auto units_col = cols->find(ColumnRole::cantidad);
  const auto price_col = cols->find(ColumnRole::precio_unitario);
  const auto amount_col = cols->find(ColumnRole::importe);
  // With no column of figures the caller gets nullopt; a readable table whose rows are all dropped
  // gives an empty list instead.
  if (!units_col && !price_col && !amount_col) return std::nullopt;
  std::vector<PlatoExtraido> out;
  for (std::size_t r = cols->first_row; r < table.size(); ++r) {
    const TableRow& row = table[r];
    std::string nombre = line_name(row, *cols);
    if (!has_letters(nombre, 2) || is_summary_line(nombre) || is_payment_or_service(nombre) ||
        nombre.find(':') != std::string::npos)
      continue;
    const std::string units_text = cell_at(row, units_col);
    const long long units = is_count(units_text) ? parse_int(units_text) : 0;
    const double unit_price = amount_in(row, price_col);
    const double amount = amount_in(row, amount_col);
    // A row with words but no figure, such as a section heading, is not a sale.
    if (units == 0 && unit_price == 0.0 && amount == 0.0) continue;
    PlatoExtraido p;
    // The category must be guessed before the next line moves the name away.
    p.categoria = guess_category(nombre);
    p.nombre = std::move(nombre);
    p.unidades = units;
    // A printed unit price wins. Otherwise 12 units for 102,00 give 8.50, and without units the
    // whole amount stands until split_leading_units looks for a count in the name.
    if (unit_price > 0.0)
      p.precio = unit_price;
    else
      p.precio = units > 0 ? cents(amount / static_cast<double>(units)) : amount;
    // The flag is true only when the price came from the line amount; a printed unit price must
    // not be divided again.
    split_leading_units(p, unit_price == 0.0);
    out.push_back(std::move(p));
  }
  return out;
}

std::optional<std::vector<LineaFactura>> invoice_lines_table(const Table& table) {
  const auto cols = read_columns(table);
  if (!cols || !cols->find(ColumnRole::nombre)) return std::nullopt;
  static const QRegularExpression other = make_rx(
      QStringLiteral(R"(\b(?:vencimiento|irpf|retenci[oó]n|cuota|forma\s+de\s+pago)\b)"), true);
  static const QRegularExpression not_continuation = make_rx(
      QStringLiteral(R"(\b(?:albar[aá]n|pedido|p[aá]g(?:ina)?|suma\s+y\s+sigue|lote|total)\b|:)"),
      true);
  std::vector<LineaFactura> out;
  bool after_item = false;  // the previous row was an invoice line
  for (std::size_t r = cols->first_row; r < table.size(); ++r) {
    const TableRow& row = table[r];
    std::string name = line_name(row, *cols);
    if (cols->quantity_in_name) {
      static const QRegularExpression count =
          make_rx(QStringLiteral(R"(^\d{1,5}(?:[.,]\d{1,3})?\s+(?=\p{L}))"));
      // Strips "2,5 " from "2,5 Tomate". This comes before the code because both patterns are
      // anchored at the start: "3 AB12 Tomate" loses its count first, then its code.
      name = ss(qs(name).remove(count));
    }
    if (cols->code_in_name) {
      static const QRegularExpression code = make_rx(
          QStringLiteral(R"(^(?:[A-Za-z]{0,4}[-./]?\d{2,}(?:[-./]\w+)*|\d{3,})\s+(?=\p{L}))"));
      name = ss(qs(name).remove(code));
    }
    // A description that runs over two lines: the second line holds only words, in the
    // name's column, right under its line.
    std::size_t filled = 0;
    for (const Cell& c : row)
      if (c && !qs(*c).trimmed().isEmpty()) ++filled;
    // The last condition matters because line_name may have taken the words from another column,
    // and such words are no continuation.
    if (after_item && filled == 1 && has_letters(name, 2) && !is_summary_line(name) &&
        !not_continuation.match(qs(name)).hasMatch() &&
        cell_at(row, cols->find(ColumnRole::nombre)) != "") {
      // out.back() exists here, since after_item is set only right after a push.
      out.back().item += ' ' + name;
      // Only one further row is joined to a line.
      after_item = false;
      continue;
    }
    // Cleared before the filters, so a skipped or blank row also breaks the link with the line
    // above.
    after_item = false;
    if (!has_letters(name, 2) || is_summary_line(name) || row_mentions_total(row)) continue;
    if (other.match(qs(name)).hasMatch() || name.find(':') != std::string::npos) continue;
    const double amount = line_amount(row, *cols);
    // Rows without a positive amount, a printed 0,00 included, are dropped, and words beneath them
    // are not joined to anything.
    if (amount > 0) {
      LineaFactura line;
      line.item = std::move(name);
      line.importe = amount;
      fill_line_details(line, row, *cols);
      out.push_back(std::move(line));
      after_item = true;
    }
  }
  return out;
}

std::optional<std::vector<IngredienteEscandallo>> ingredients_table(const Table& table,
                                                                    double& printed_total,
                                                                    double expected_total) {
  printed_total = 0.0;
  const auto cols = read_columns(table, true);
  if (!cols || !cols->find(ColumnRole::nombre)) return std::nullopt;
  static const QRegularExpression not_ingredient = make_rx(
      QStringLiteral(R"(\b(?:raci[oó]n(?:es)?|rendimiento|margen|pvp|precio\s+(?:de\s+)?venta)"
                     R"(|food\s*cost|beneficio|coste\s+por|coste\s+unitario\s+por)\b)"),
      true);
  std::vector<IngredienteEscandallo> out;
  std::vector<std::size_t> rows;  // the table row of each ingredient
  std::optional<std::size_t> total_row;
  for (std::size_t r = cols->first_row; r < table.size(); ++r) {
    const TableRow& row = table[r];
    if (row_mentions_total(row)) {
      if (printed_total == 0.0) {
        printed_total = line_amount(row, *cols);
        total_row = r;
      }
      continue;
    }
    const std::string name = line_name(row, *cols);
    if (qs(name).size() <= 1 || !has_letters(name, 1)) continue;
    if (is_summary_line(name) || not_ingredient.match(qs(name)).hasMatch()) continue;
    IngredienteEscandallo line;
    line.ingrediente = name;
    line.coste = line_amount(row, *cols);
    fill_line_details(line, row, *cols);
    line.merma = cell_at(row, cols->find(ColumnRole::merma));
    fill_sheet_quantity(line, row, *cols);
    out.push_back(std::move(line));
    rows.push_back(r);
  }
  // The sheet's own total chooses the cost column: a header that names the weights after
  // cleaning "P. neto" or sets the cost before the price per kilo misleads the roles, the
  // sum does not. The total row's figure is tried first, then the total printed elsewhere.
  const auto sum_of = [&](const std::vector<IngredienteEscandallo>& v) {
    double sum = 0;
    for (const auto& i : v)
      sum += i.coste;
    return sum;
  };
  const double target = printed_total > 0 ? printed_total : expected_total;
  if (target > 0 && !out.empty() && std::abs(sum_of(out) - target) > 0.015) {
    for (std::size_t c = 0; c < cols->roles.size(); ++c) {
      const ColumnRole role = cols->roles[c];
      if (role == ColumnRole::nombre || role == ColumnRole::merma || role == ColumnRole::codigo ||
          role == ColumnRole::tipo_iva || role == ColumnRole::descuento ||
          role == ColumnRole::rendimiento)
        continue;
      std::vector<IngredienteEscandallo> trial = out;
      bool readable = true;
      for (std::size_t i = 0; i < trial.size() && readable; ++i) {
        const std::string cell = cell_at(table[rows[i]], c);
        if (cell.empty()) {
          trial[i].coste = 0.0;
        } else if (is_plain_amount(cell)) {
          trial[i].coste = parse_price(cell);
        } else {
          readable = false;
        }
      }
      if (!readable || std::abs(sum_of(trial) - target) > 0.015) continue;
      out = std::move(trial);
      if (printed_total == 0.0 && total_row) printed_total = amount_in(table[*total_row], c);
      break;
    }
  }
  return out;
}

}  // namespace fondalia::pdf_rules
