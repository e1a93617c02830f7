/*
 * Reads a till's sales export in two stages: header words are matched to columns, then the rows
 * below are added up. find_header runs classify_header_cell over the early rows and returns the
 * first usable mapping; likely_header_row and row_with_signature find a row by other means and
 * give only its index. sales_from_sheet takes the row and its mapping, settles the file's decimal
 * mark once and passes it to cell_number. Headers, total labels and family names all go through
 * words_of before they are compared.
 */
#include "data_files/sales_table.hpp"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <map>

#include "core/model/config.hpp"
#include "core/text/text.hpp"
#include "data_files/text_decoding.hpp"
#include "pdf/pdf_extractor.hpp"

namespace fondalia::data_files {

namespace {

// Header rows are looked for among the first rows only: titles, the period and the shop's
// name take a few lines at most.
constexpr int kHeaderSearchRows = 40;

// The folded words of a text, separated and surrounded by single spaces (" base
// imponible "), with "%" and "€" as words of their own.
std::string words_of(const std::string& text) {
  // fold has already removed case and accents, so only separators are left to settle: "Importe
  // (€)" gives " importe € " and "I.V.A." gives " i v a ". Text without words gives a single
  // space, which callers test for.
  const std::string f = fold(text);
  std::string out = " ";
  const QString q = QString::fromUtf8(f.data(), static_cast<qsizetype>(f.size()));
  for (QChar c : q) {
    // "Nº" and "1ª" are the number sign, not letters.
    if (c == QChar(0xBA) || c == QChar(0xAA)) continue;
    if (c.isLetterOrNumber()) {
      out += QString(c).toStdString();
    } else if (c == QLatin1Char('%') || c == QChar(0x20AC)) {
      if (out.back() != ' ') out += ' ';
      out += QString(c).toStdString();
      out += ' ';
    } else if (out.back() != ' ') {
      out += ' ';
    }
  }
  if (out.back() != ' ') out += ' ';
  return out;
}

// The spaces around each phrase restrict it to whole words: "cant" does not match "cantidad".
bool has_any(const std::string& words, std::initializer_list<const char*> phrases) {
  for (const char* p : phrases) {
    if (words.find(std::string(" ") + p + " ") != std::string::npos) return true;
  }
  return false;
}

// `stems` start with a space: " entrante" finds "entrantes" but not "preentrante".
bool has_prefix_word(const std::string& words, std::initializer_list<const char*> stems) {
  for (const char* s : stems) {
    if (words.find(s) != std::string::npos) return true;
  }
  return false;
}

// The first column to claim a slot keeps it; a later header with the same meaning is ignored.
void take(int& slot, int column) {
  if (slot < 0) slot = column;
}

std::string cell_text(const SheetRow& row, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return {};
  const SheetCell& c = row[static_cast<std::size_t>(column)];
  if (c.number && c.text.empty()) return {};
  // Names split over lines inside quotes, or padded by the till, read as one line.
  return QString::fromStdString(c.text).simplified().toStdString();
}

const SheetCell* cell_at(const SheetRow& row, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= row.size()) return nullptr;
  return &row[static_cast<std::size_t>(column)];
}

// What is left of a number's text once currency, percent signs and spaces are gone, with
// its sign; empty when it is not a number.
std::string bare_number(std::string_view text, bool* negative) {
  std::string s;
  *negative = false;
  const std::string t = trim(text);
  std::string_view v = t;
  // Accounting brackets mean a negative: "(12,50 €)" leaves "12,50" with `negative` set.
  if (v.size() >= 2 && v.front() == '(' && v.back() == ')') {
    *negative = true;
    v = v.substr(1, v.size() - 2);
  }
  for (std::size_t i = 0; i < v.size(); ++i) {
    const char c = v[i];
    if ((c >= '0' && c <= '9') || c == '.' || c == ',') {
      s += c;
    } else if (c == '-' || c == '+') {
      if (c == '-') *negative = !*negative;
      // A minus may also trail: "12,50-" is negative, while "12-05" is not a number.
      if (!s.empty() && i + 1 != v.size()) return {};  // a sign inside the number
    } else if (c == ' ' || c == '%' || c == '\'' || static_cast<unsigned char>(c) >= 0x80 ||
               c == 'E' || c == 'U' || c == 'R' || c == 'e' || c == 'u' || c == 'r') {
      continue;  // spaces (no-break and thin ones too), "%", "€" and "EUR" around the figure
    } else {
      return {};
    }
  }
  if (s.find_first_of("0123456789") == std::string::npos) return {};
  return s;
}

std::optional<double> read_plain(const std::string& s) {
  double v = 0;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  // from_chars ignores the locale and stops at the first character it cannot use, so the end check
  // rejects leftovers such as the second point of "1.2.3".
  const auto r = std::from_chars(b, e, v);
  if (r.ec != std::errc() || r.ptr != e) return std::nullopt;
  return v;
}

// Which mark the file's text numbers use for decimals: each number that can only be read
// one way votes ("12,50", "1.234,5" for the comma; "12.50", "1,234.5" for the point).
bool comma_is_decimal(const Sheet& sheet, int first_row, const ColumnMapping& m) {
  long comma = 0, point = 0;
  const int cols[] = {m.units, m.amount, m.base, m.price, m.vat, m.free_items};
  for (std::size_t r = static_cast<std::size_t>(first_row); r < sheet.rows.size(); ++r) {
    for (int c : cols) {
      const SheetCell* cell = cell_at(sheet.rows[r], c);
      if (!cell || cell->number) continue;
      bool neg = false;
      const std::string s = bare_number(cell->text, &neg);
      const auto lc = s.rfind(','), lp = s.rfind('.');
      // With both marks present, the later one is the decimal mark. One kind alone followed by
      // exactly three digits, as in "1.234", could be either and casts no vote.
      if (lc != std::string::npos && lp != std::string::npos) {
        (lc > lp ? comma : point) += 1;
      } else if (lc != std::string::npos) {
        if (s.size() - lc - 1 != 3) ++comma;
      } else if (lp != std::string::npos) {
        if (s.size() - lp - 1 != 3) ++point;
      }
    }
  }
  // A tie, or a file without votes, goes to the comma.
  return comma >= point;
}

bool is_total_label(const std::string& text) {
  const std::string w = words_of(text);
  for (const char* p :
       {" total ", " totales ", " subtotal ", " subtotales ", " suma ", " sumas "}) {
    // The label must open the text: "Total bebidas" counts, "Importe total" does not.
    if (w.rfind(p, 0) == 0) return true;
  }
  return false;
}

}  // namespace

// The first matching test decides, so the order of the tests carries meaning. "Importe sin IVA"
// must meet the base test before "iva" or "importe" can claim it, and "Total unidades" is units
// because units are tested before amounts. Moving a group changes how headers with words from two
// groups are read.
void classify_header_cell(const std::string& text, int column, ColumnMapping& m) {
  const std::string w = words_of(text);
  if (w == " ") return;
  // Codes and references are neither names nor amounts.
  if (has_any(w, {"cod", "codigo", "ref", "referencia", "plu", "ean", "id"})) return;
  if (has_prefix_word(w, {" invitac", " invitad", " gratis", " regalad"}))
    return take(m.free_items, column);
  // "Ticket medio" is dropped here, before the operations test could take it for a count of
  // tickets; "Precio medio" goes on to the price test.
  if (has_any(w, {"ticket medio", "media", "promedio", "medio"}) &&
      !has_any(w, {"precio medio", "pvp medio"}))
    return;
  if (has_any(w, {"base imponible", "sin iva", "neto", "neta", "netas", "netos", "base",
                  "iva excluido", "sin impuestos"}))
    return take(m.base, column);
  if (has_any(w, {"con iva", "iva incluido", "iva incl", "iva inc", "ivi"}))
    return take(m.amount, column);
  if (has_any(w, {"iva", "i v a", "impuesto", "impuestos"})) {
    // A VAT amount in euros is neither the rate nor the takings.
    if (has_any(w, {"cuota", "importe", "total", "€", "eur"})) return;
    return take(m.vat, column);
  }
  if (has_any(w, {"pvp", "p v p", "precio", "precio medio", "unitario", "p unit", "pu"}))
    return take(m.price, column);
  if (has_prefix_word(w, {" ticket", " operacion", " comanda", " transacc"}) ||
      has_any(w, {"n tickets", "num tickets"}))
    return take(m.operations, column);
  // "Nº platos" arrives as "n platos" and means units, so this must come before the item test,
  // which would take "platos".
  if (has_any(w, {"unidades", "unidad", "uds", "ud", "und", "unid", "cantidad", "cant",
                  "cantidades", "vendidos", "vendidas", "raciones", "qty", "n platos"}))
    return take(m.units, column);
  if (has_any(w, {"importe", "importes", "total", "totales", "facturacion", "facturado", "ventas",
                  "venta", "vendido", "bruto", "euros", "eur", "€", "recaudacion", "caja"}))
    return take(m.amount, column);
  if (has_any(w, {"familia", "subfamilia", "categoria", "seccion", "grupo", "departamento",
                  "tipo de plato", "tipo producto"}))
    return take(m.family, column);
  if (has_any(w, {"fecha", "dia", "periodo", "mes", "semana", "jornada", "desde", "hasta"}))
    return take(m.date, column);
  if (has_any(w, {"articulo", "articulos", "producto", "productos", "plato", "platos",
                  "descripcion", "nombre", "concepto", "item", "denominacion", "detalle"}))
    return take(m.item, column);
}

bool usable(const ColumnMapping& m) {
  const bool money = m.amount >= 0 || m.base >= 0;
  return (m.item >= 0 && (m.units >= 0 || money)) || (m.date >= 0 && money);
}

std::optional<HeaderMatch> find_header(const Sheet& sheet) {
  const int n = std::min<int>(kHeaderSearchRows, static_cast<int>(sheet.rows.size()));
  for (int r = 0; r < n; ++r) {
    // A new mapping for each row keeps the words of a title line from combining with those of the
    // real header.
    ColumnMapping m;
    int text_cells = 0;
    const SheetRow& row = sheet.rows[static_cast<std::size_t>(r)];
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (row[c].number || row[c].text.empty()) continue;
      ++text_cells;
      classify_header_cell(row[c].text, static_cast<int>(c), m);
    }
    if (text_cells >= 2 && usable(m)) return HeaderMatch{r, m};
  }
  return std::nullopt;
}

int likely_header_row(const Sheet& sheet) {
  const int n = std::min<int>(kHeaderSearchRows, static_cast<int>(sheet.rows.size()));
  int best = -1, best_count = 0;
  for (int r = 0; r < n; ++r) {
    int text = 0;
    bool number = false;
    for (const SheetCell& c : sheet.rows[static_cast<std::size_t>(r)]) {
      bool neg = false;
      // Text that reads as a number, such as "12,50", rules the row out just as a stored number
      // does.
      if (c.number || (!c.text.empty() && !bare_number(c.text, &neg).empty()))
        number = true;
      else if (!trim(c.text).empty())
        ++text;
    }
    if (!number && text > best_count) {
      best = r;
      best_count = text;
    }
  }
  // At least two text cells are needed, so a lone title is not offered as a header.
  return best_count >= 2 ? best : -1;
}

std::string header_signature(const SheetRow& row) {
  std::string s;
  for (const SheetCell& c : row) {
    if (!s.empty()) s += '|';
    s += fold(c.text);
  }
  // Trailing separators go so that empty cells at the right edge do not change the key:
  // "Artículo", "Uds." and two blanks give "articulo|uds.".
  while (!s.empty() && s.back() == '|')
    s.pop_back();
  return s;
}

int row_with_signature(const Sheet& sheet, const std::string& signature) {
  const int n = std::min<int>(kHeaderSearchRows, static_cast<int>(sheet.rows.size()));
  for (int r = 0; r < n; ++r) {
    if (header_signature(sheet.rows[static_cast<std::size_t>(r)]) == signature) return r;
  }
  return -1;
}

// The first group with a matching stem wins. "Primeros platos" is "entrante" because " primer" is
// tested before " plato", and "Copa de helado" is "postre" because desserts come before drinks.
std::optional<std::string> category_of_family(const std::string& family) {
  const std::string w = words_of(family);
  if (w == " ") return std::nullopt;
  if (has_prefix_word(w, {" menu", " combinad"})) return "menu";
  if (has_prefix_word(w, {" postre", " dulce", " helado", " reposter", " tarta"})) return "postre";
  if (has_prefix_word(
          w, {" bebida", " vino", " cerveza", " refresco", " cafe", " licor", " copa", " agua",
              " bodega", " infusion", " zumo", " cocktail", " coctel", " combinados"}))
    return "bebida";
  if (has_prefix_word(w, {" entrante", " aperitiv", " tapa", " racion", " ensalada", " primer",
                          " sopa", " entremes", " para compartir", " picoteo"}))
    return "entrante";
  if (has_prefix_word(
          w, {" principal", " segundo", " carne", " pescado", " arroc", " arroz", " pasta",
              " marisco", " plato", " hamburgues", " pizza", " asado", " brasa", " parrilla"}))
    return "principal";
  return std::nullopt;
}

std::optional<double> cell_number(const SheetCell& cell, bool comma_decimal) {
  if (cell.number) return *cell.number;
  bool negative = false;
  std::string s = bare_number(cell.text, &negative);
  if (s.empty()) return std::nullopt;
  const auto commas = std::count(s.begin(), s.end(), ',');
  const auto points = std::count(s.begin(), s.end(), '.');
  // The file's choice settles the ambiguous cases: "1.234" is 1234 where the comma is decimal and
  // 1.234 where the point is. "12.50" is 12.5 in both, since two digits cannot be a thousands
  // group.
  bool comma_here = comma_decimal;
  // A lone mark that cannot be a thousands separator is the decimal mark whatever the file.
  if (commas == 0 && points == 1 && s.size() - s.rfind('.') - 1 != 3) comma_here = false;
  if (points == 0 && commas == 1 && s.size() - s.rfind(',') - 1 != 3) comma_here = true;
  std::string plain;
  for (char c : s) {
    // Grouping marks are dropped and a decimal comma becomes the point that read_plain expects:
    // "1.234,50" turns into "1234.50".
    if (c == (comma_here ? '.' : ',')) continue;
    plain += (c == ',') ? '.' : c;
  }
  const std::optional<double> v = read_plain(plain);
  if (!v) return std::nullopt;
  return negative ? -*v : *v;
}

Outcome<ResumenTpv> sales_from_sheet(const Sheet& sheet, const HeaderMatch& header) {
  const ColumnMapping& m = header.columns;
  const int first = header.row + 1;
  // Decided over all the rows before any is added up, so an ambiguous cell is read by the evidence
  // of the others.
  const bool comma = comma_is_decimal(sheet, first, m);
  const auto number = [&](const SheetRow& row, int column) -> std::optional<double> {
    const SheetCell* c = cell_at(row, column);
    if (!c) return std::nullopt;
    return cell_number(*c, comma);
  };

  struct Item {
    std::string nombre;
    std::string familia;
    double unidades = 0;
    double importe = 0;
    double precio = 0;
  };
  std::vector<Item> items;
  // Maps the lower-cased name to a position in `items`, not a pointer, because the vector may move
  // its elements as it grows.
  std::map<std::string, std::size_t> index;
  ResumenTpv tpv;
  double operations = 0;
  bool any_sale = false;
  std::string current_family;  // from a heading row when there is no family column

  for (std::size_t r = static_cast<std::size_t>(first); r < sheet.rows.size(); ++r) {
    const SheetRow& row = sheet.rows[r];
    const std::string name = cell_text(row, m.item);
    const std::optional<double> units = number(row, m.units);
    std::optional<double> amount = number(row, m.amount);
    const std::optional<double> base = number(row, m.base);
    const std::optional<double> price = number(row, m.price);
    const bool has_numbers = units || amount || base || price;

    // Totals and subtotals repeat what the rows above them hold.
    bool total_row = false;
    // The label may stand in any column, so the whole row is searched. This runs before the
    // heading check, or a "Total bebidas" line without figures would become the current family.
    for (std::size_t c = 0; c < row.size() && !total_row; ++c) {
      if (!row[c].number && is_total_label(row[c].text)) total_row = true;
    }
    if (total_row) continue;
    if (m.item >= 0 && name.empty()) {
      // A row without an item but with figures is a subtotal of the rows above it.
      continue;
    }
    if (m.item >= 0 && !has_numbers) {
      // A heading between groups of items names their family.
      if (m.family < 0) current_family = name;
      continue;
    }
    // Only a sheet without an item column gets here with no figures; such a row is not counted as
    // a sale.
    if (!has_numbers) continue;

    // The amount comes from its own column if filled, then from the base plus VAT, and last from
    // price times units.
    if (!amount && base) {
      double rate = IVA_HOSTELERIA * 100.0;
      if (const auto v = number(row, m.vat); v && *v >= 0) {
        // A rate may be written as 10 or 0.1; the fraction is scaled, so 0.1 becomes 10 and a base
        // of 20 gives 22. Above 30 the figure is ignored and the IVA_HOSTELERIA default stays,
        // while 0 is kept and adds nothing.
        const double pct = *v <= 1.0 && *v > 0 ? *v * 100.0 : *v;
        if (pct <= 30.0) rate = pct;
      }
      amount = *base * (1.0 + rate / 100.0);
    }
    if (!amount && price && units) amount = *price * *units;
    if (const auto ops = number(row, m.operations)) operations += *ops;
    if (amount) tpv.total_ventas += *amount;
    any_sale = true;

    if (m.item < 0) continue;  // daily totals only: no dishes
    const std::string key = to_lower(name);
    auto it = index.find(key);
    if (it == index.end()) {
      it = index.emplace(key, items.size()).first;
      Item fresh;
      fresh.nombre = name;
      items.push_back(fresh);
    }
    // Taken after the push_back, which may move the elements and leave an earlier reference
    // dangling.
    Item& item = items[it->second];
    const std::string family = m.family >= 0 ? cell_text(row, m.family) : current_family;
    // A dish may recur over several days: units and amounts add up, with negative figures
    // subtracting, while the family keeps its first non-empty value and the price its first
    // positive one.
    if (item.familia.empty()) item.familia = family;
    if (units) item.unidades += *units;
    if (amount) item.importe += *amount;
    if (price && *price > 0 && item.precio == 0) item.precio = *price;
  }
  if (!any_sale)
    return Failure{FailureKind::unreadable,
                   "El archivo no tiene filas de ventas debajo de la cabecera"};

  for (const Item& item : items) {
    // Dishes with no sales, or whose sales cancel out to zero, are left out.
    if (item.unidades == 0 && item.importe == 0) continue;
    PlatoExtraido p;
    p.nombre = item.nombre;
    // Units are rounded only for the record; the price divides by the unrounded sum. 2.5 units for
    // 30 give 3 units at 12, not at 10.
    p.unidades = std::llround(item.unidades);
    // What one unit cost the customer, VAT included, as on a till report.
    p.precio = (item.unidades > 0 && item.importe > 0) ? item.importe / item.unidades : item.precio;
    p.categoria =
        category_of_family(item.familia).value_or(PDFExtractor::_guess_category(item.nombre));
    tpv.platos_vendidos.push_back(std::move(p));
  }
  tpv.num_operaciones = std::llround(operations);
  // Both must be positive, which also rules out a division by zero.
  if (tpv.num_operaciones > 0 && tpv.total_ventas > 0)
    tpv.ticket_medio = tpv.total_ventas / static_cast<double>(tpv.num_operaciones);
  return tpv;
}

}  // namespace fondalia::data_files
