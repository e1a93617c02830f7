#include "pdf/menu_rules.hpp"

#include <algorithm>
#include <set>
#include <utility>

#include "pdf/menu_sections.hpp"
#include "pdf/price_parsing.hpp"
#include "pdf/rule_support.hpp"

namespace fondalia::pdf_rules {

using namespace pdf_detail;

namespace {

using Keys = std::initializer_list<const char*>;

bool contains_any(const std::string& text, Keys keywords) {
  for (const char* k : keywords) {
    if (text.find(k) != std::string::npos) return true;
  }
  return false;
}

const Keys kNameKeys = {"plato", "nombre", "descripci", "artículo", "producto", "concepto"};
const Keys kPriceKeys = {"pvp", "precio", "venta", "p.v", "importe", "€"};
const Keys kCostKeys = {"coste", "costo", "mp", "compra"};
const Keys kUnitKeys = {"ud", "cant", "unidad", "vendid", "qty", "cantidad", "unid"};

bool has_digit(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string trimmed(const std::string& s) {
  return ss(qs(s).trimmed());
}

std::string cell_text(const TableRow& row, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= row.size() || !row[index]) return {};
  return *row[index];
}

// A cell holding nothing but an amount ("8,50", "12.00 €", "7 €").
bool is_amount_cell(const std::string& s) {
  static const QRegularExpression rx = make_rx(QStringLiteral(R"(^\s*€?\s*\d[\d.,\s]*€?\s*$)"));
  return !s.empty() && rx.match(qs(s)).hasMatch();
}

// A cell holding an amount with decimals.
bool is_decimal_amount_cell(const std::string& s) {
  static const QRegularExpression rx =
      make_rx(QStringLiteral(R"(^\s*€?\s*\d[\d.,\s]*[.,]\d{1,2}\s*€?\s*$)"));
  return !s.empty() && rx.match(qs(s)).hasMatch();
}

bool is_count_cell(const std::string& s) {
  static const QRegularExpression rx = make_rx(QStringLiteral(R"(^\s*\d{1,5}\s*$)"));
  return rx.match(qs(s)).hasMatch();
}

bool has_letters(const std::string& s, int at_least) {
  int n = 0;
  for (QChar c : qs(s))
    if (c.isLetter() && ++n >= at_least) return true;
  return false;
}

// A first row that is itself a line of the document rather than a header: it holds an
// amount and names no column. Tables rebuilt from a page's layout often start this way.
bool header_is_data(const std::vector<std::string>& header) {
  bool amount = false, number = false, keyword = false;
  for (const auto& h : header) {
    if (h.empty()) continue;
    if (is_decimal_amount_cell(h)) {
      amount = true;
    } else if (is_amount_cell(h)) {
      number = true;
    } else if (contains_any(h, kNameKeys) || contains_any(h, kCostKeys) ||
               contains_any(h, kUnitKeys) || contains_any(h, kPriceKeys)) {
      keyword = true;
    }
  }
  return amount || (number && !keyword);
}

// Columns of a table without a header, from what its cells hold: the name is the first
// column mostly made of words, the price the first later column mostly made of amounts
// with decimals, the units a column of small whole numbers after the name.
ColumnMap infer_columns(const Table& table) {
  std::size_t width = 0;
  for (const auto& r : table)
    width = std::max(width, r.size());
  enum class Kind { none, words, amounts, counts };
  std::vector<Kind> kinds(width, Kind::none);
  for (std::size_t c = 0; c < width; ++c) {
    int filled = 0, words = 0, amounts = 0, counts = 0;
    for (const auto& r : table) {
      const std::string s = trimmed(cell_text(r, static_cast<int>(c)));
      if (s.empty()) continue;
      ++filled;
      if (is_decimal_amount_cell(s) || (is_amount_cell(s) && s.find("€") != std::string::npos))
        ++amounts;
      else if (is_count_cell(s))
        ++counts;
      else if (has_letters(s, 2))
        ++words;
    }
    if (filled == 0) continue;
    if (words * 2 >= filled)
      kinds[c] = Kind::words;
    else if (amounts * 2 >= filled)
      kinds[c] = Kind::amounts;
    else if (counts * 2 >= filled)
      kinds[c] = Kind::counts;
  }
  const auto first = [&](Kind k, std::size_t from) -> std::optional<int> {
    for (std::size_t c = from; c < width; ++c)
      if (kinds[c] == k) return static_cast<int>(c);
    return std::nullopt;
  };
  ColumnMap map;
  map.nombre = first(Kind::words, 0).value_or(0);
  // The price after the name when there is one there ("Croquetas | 8,50"), else anywhere.
  map.precio = first(Kind::amounts, static_cast<std::size_t>(map.nombre) + 1);
  if (!map.precio) map.precio = first(Kind::amounts, 0);
  // Units may stand before the name too ("12 | Croquetas | 102,00").
  map.unidades = first(Kind::counts, 0);
  return map;
}

// How many cells of a row name a column ("Plato", "PVP", "Uds"...). Column words must
// start a word here, so "temporada" does not name a cost column.
int header_cells(const TableRow& row) {
  static const QRegularExpression column_word = make_rx(
      QStringLiteral(
          R"(^\s*€|\(€\)|\b(?:plato|nombre|descripci|artículo|producto|concepto|pvp|precio|venta)"
          R"(|p\.v|importe|coste|costo|mp|compra|uds?\b|cant|unid|vendid|qty))"),
      true);
  int n = 0;
  for (const Cell& c : row) {
    if (c && !is_amount_cell(*c) && column_word.match(qs(*c)).hasMatch()) ++n;
  }
  return n;
}

// Name patterns of menu lines. A name starts with a capital letter and goes on with
// letters of any case, a few punctuation marks and single or double spaces, never across
// a line break and never across a wide gap (a gap separates columns, not words).
QString name_group(const QString& first, int min_units, int max_units) {
  return QStringLiteral("(") + first +
         QStringLiteral(R"((?:[\p{L}\p{M}'’&/(),ºª-]|\h{1,2}(?=[\p{L}\p{M}'’&/(),ºª-])){)") +
         QString::number(min_units) + QStringLiteral(",") + QString::number(max_units) +
         QStringLiteral("}") + QStringLiteral(")");
}

struct TextPattern {
  QRegularExpression rx;
  bool has_cost_and_units;
};

const std::vector<TextPattern>& text_patterns() {
  static const std::vector<TextPattern> patterns = [] {
    const QString cap = QStringLiteral("[A-ZÀ-Ú]");
    const QString name = name_group(cap, 2, 80);
    const QString price = QStringLiteral("(") + menu_amount_pattern() + QStringLiteral(")");
    const QString leader = QStringLiteral(R"(\h*(?:(?:[.·_…]\h?){2,}|…)\s*)");
    const QString bullet = QStringLiteral(R"((?m)(?:^|(?<=\h\h))\h*[-•·–—*▪►]\h*)");
    std::vector<TextPattern> v;
    // 1: name, price, "€".
    v.push_back(
        {make_rx(name + QStringLiteral(R"(\s+)") + price + QStringLiteral(R"(\s*€)")), false});
    // 2: name, a leader of points, price.
    v.push_back({make_rx(name + leader + price), false});
    // 3: name, a gap of three or more spaces, price (prices set far to the right).
    v.push_back({make_rx(name + QStringLiteral(R"(\s{3,})") + price), false});
    // 4: a bullet, then a name that may start in lower case, price, optional "€".
    v.push_back({make_rx(bullet + name_group(QStringLiteral(R"(\p{L})"), 2, 80) +
                         QStringLiteral(R"(\s+)") + price + QStringLiteral(R"(\s*€?)")),
                 false});
    // 5: name, price, cost, units.
    v.push_back(
        {make_rx(name_group(cap, 2, 60) + QStringLiteral(R"(\s+)") + price +
                 QStringLiteral(R"(\s+)") + price + QStringLiteral(R"(\s+(\d{1,5})(?!\d))")),
         true});
    // 6: name and a price without decimals or with one ("18 €", "3,5 €"), "€" required.
    v.push_back(
        {make_rx(name + QStringLiteral(R"(\h+((?<![\d.,])\d{1,3}(?:[.,]\d{1,2})?)\h*€)")), false});
    // 7: a line that is only a name and a price with two decimals ("Croquetas 8,50").
    v.push_back({make_rx(QStringLiteral("(?m)") + name + QStringLiteral(R"(\h+)") + price +
                         QStringLiteral(R"(\h*$)")),
                 false});
    return v;
  }();
  return patterns;
}

PlatoExtraido make_dish(std::string nombre, double precio, double coste, long long unidades) {
  PlatoExtraido p;
  p.categoria = guess_category(nombre);
  p.nombre = std::move(nombre);
  p.precio = precio;
  p.coste_mp = coste;
  p.unidades = unidades;
  return p;
}

}  // namespace

std::string clean_name(std::string_view name) {
  static const QRegularExpression ends =
      make_rx(QStringLiteral(R"(^[\s.·_…,;:(/&'’*•▪►–—-]+|[\s.·_…,;:(/&'’*•▪►–—-]+$)"));
  // Allergens printed after a dish's name, in brackets or after a label: "(gluten, huevo)",
  // "(1, 3, 7)", "Alérgenos: 4, 14". They are no part of the name.
  static const QString allergen = QStringLiteral(
      R"((?:gluten|trigo|crust[áa]ceos?|huevos?|pescados?|cacahuetes?|man[íi]|soja|l[áa]cteos)"
      R"(|leche|lactosa|frutos\s+(?:de\s+c[áa]scara|secos)|frutos|apio|mostaza|s[ée]samo)"
      R"(|sulfitos|di[óo]xido\s+de\s+azufre|altramuces|moluscos|[1-9]|1[0-4]))");
  static const QRegularExpression allergens =
      make_rx(QStringLiteral(R"(\s*(?:[(\[]\s*(?:al[ée]rgenos?\s*:?\s*)?)") + allergen +
                  QStringLiteral(R"((?:\s*(?:[,;/·]|\sy\s)\s*)") + allergen +
                  QStringLiteral(R"()*\s*[)\]]|\s+al[ée]rgenos?\s*:?\s*[\d,\s]+)\s*$)"),
              true);
  // A list of two or more small words in brackets at the end is an allergen list too, even
  // when a scan has misread a word or lost the opening bracket ("huevo, soja, lácteos)").
  static const QString item =
      QStringLiteral(R"(\p{Ll}[\p{Ll}\p{M}]*(?:\s\p{Ll}[\p{Ll}\p{M}]*){0,3})");
  static const QRegularExpression word_list =
      make_rx(QStringLiteral(R"((?:\s*\(\s*)") + item +
              QStringLiteral(R"(|\s+\p{Ll}[\p{Ll}\p{M}]*)(?:\s*,\s*)") + item +
              QStringLiteral(R"()+\s*\)\s*$)"));
  QString s = qs(name).simplified();
  s.remove(allergens);
  s.remove(word_list);
  s.remove(ends);
  // A closing parenthesis stays only when it closes something.
  if (s.endsWith(QLatin1Char(')')) && !s.contains(QLatin1Char('('))) s.chop(1);
  return ss(s.trimmed());
}

bool is_summary_line(std::string_view name) {
  static const QRegularExpression rx = make_rx(
      QStringLiteral(R"(\b(?:total(?:es)?|subtotal|suma|iva|i\.v\.a|base|bases|descuentos?|dto)"
                     R"(|página|pág|impuestos?|recargo)\b)"),
      true);
  return rx.match(qs(name)).hasMatch();
}

ColumnMap detect_columns(const std::vector<std::string>& header) {
  ColumnMap map;
  std::optional<int> nombre;
  // Price columns, with whether the cell also names a cost ("Coste (€)", "Precio coste").
  std::vector<std::pair<int, bool>> price_cells;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string& h = header[i];
    const int col = static_cast<int>(i);
    if (contains_any(h, kNameKeys)) {
      if (!nombre) nombre = col;  // the first name-like column wins over a description
    } else if (contains_any(h, kPriceKeys)) {
      map.precio = col;
      price_cells.emplace_back(col, contains_any(h, kCostKeys));
    } else if (contains_any(h, kCostKeys)) {
      map.coste = col;
    } else if (contains_any(h, kUnitKeys)) {
      map.unidades = col;
    }
  }
  // A column that names both a price and a cost is the cost when another column is
  // plainly the price: "PVP | Coste (€)" keeps the price in "PVP".
  std::optional<int> plain_price;
  for (const auto& [col, also_cost] : price_cells)
    if (!also_cost) plain_price = col;
  if (plain_price && map.precio && *map.precio != *plain_price) {
    if (!map.coste) map.coste = map.precio;
    map.precio = plain_price;
  }
  if (!nombre) {
    for (std::size_t i = 0; i < header.size(); ++i) {
      if (!has_digit(header[i]) && qs(header[i]).size() > 1) {
        nombre = static_cast<int>(i);
        break;
      }
    }
  }
  map.nombre = nombre.value_or(0);
  return map;
}

namespace {

// A centred header ("Plato" over names set from the left edge) falls into a band of its
// own: the names' column then has no header and the header's column no names. The name
// goes to the neighbour that holds the rows' texts.
void shift_name_to_filled_neighbour(const Table& table, ColumnMap& map) {
  const auto filled = [&](int col) {
    std::size_t n = 0;
    for (std::size_t r = 1; r < table.size(); ++r)
      if (col >= 0 && static_cast<std::size_t>(col) < table[r].size() && table[r][col] &&
          !qs(*table[r][col]).trimmed().isEmpty())
        ++n;
    return n;
  };
  const std::size_t rows = table.size() - 1;
  if (rows == 0 || filled(map.nombre) * 4 > rows) return;
  for (const int n : {map.nombre - 1, map.nombre + 1}) {
    if (n < 0 || (map.precio && *map.precio == n) || (map.coste && *map.coste == n) ||
        (map.unidades && *map.unidades == n))
      continue;
    const Cell& head =
        static_cast<std::size_t>(n) < table.front().size() ? table.front()[n] : Cell();
    if (head && !qs(*head).trimmed().isEmpty()) continue;
    if (filled(n) * 2 < rows) continue;
    map.nombre = n;
    return;
  }
}

}  // namespace

std::vector<PlatoExtraido> parse_menu_table(const Table& whole) {
  std::vector<PlatoExtraido> out;
  if (whole.size() < 2) return out;
  // A table rebuilt from a page may begin with lines above the real header (a till
  // roll's totals above "Artículo | Uds | Importe"): the table starts at the first row
  // that names two columns or more.
  const Table* source = &whole;
  Table from_header;
  for (std::size_t r = 1; r + 1 < whole.size(); ++r) {
    if (header_cells(whole[r]) >= 2 && header_cells(whole.front()) < 2) {
      from_header.assign(whole.begin() + static_cast<long>(r), whole.end());
      source = &from_header;
      break;
    }
  }
  const Table& table = *source;
  std::vector<std::string> header;
  for (const Cell& c : table.front())
    header.push_back(c ? ss(qs(*c).toLower().trimmed()) : std::string());
  // A first row that names no column (a title, a section heading, or a first line of
  // dishes) leaves the columns to be told by what the rows hold.
  const bool first_is_data = header_is_data(header);
  const bool names_columns = header_cells(table.front()) > 0;
  ColumnMap map;
  if (first_is_data) {
    map = infer_columns(table);
  } else if (!names_columns) {
    map = infer_columns(Table(table.begin() + 1, table.end()));
  } else {
    map = detect_columns(header);
    shift_name_to_filled_neighbour(table, map);
  }
  static const QRegularExpression price_at_end = make_rx(QStringLiteral(R"(\s*[\d,.]+\s*€?\s*$)"));

  // A name too long for its cell wraps: its first line comes as a row of its own without
  // a price, the rest starts in lower case on the row that holds the price.
  std::string pending_name;
  for (std::size_t r = first_is_data ? 0 : 1; r < table.size(); ++r) {
    const TableRow& row = table[r];
    std::string carried;
    carried.swap(pending_name);
    if (std::none_of(row.begin(), row.end(), [](const Cell& c) { return c && !c->empty(); }))
      continue;
    const int width = static_cast<int>(row.size());
    if (map.nombre >= width) continue;
    const auto beyond = [&](const std::optional<int>& c) { return c && *c >= width; };
    if (beyond(map.precio) || beyond(map.coste) || beyond(map.unidades)) continue;
    std::string nombre = trimmed(cell_text(row, map.nombre));
    if (qs(nombre).size() < 2) continue;
    double precio = map.precio ? parse_price(cell_text(row, *map.precio)) : 0.0;
    const double coste = map.coste ? parse_price(cell_text(row, *map.coste)) : 0.0;
    const long long unidades = map.unidades ? parse_int(cell_text(row, *map.unidades)) : 0;
    const QString q_nombre = qs(nombre);
    if (precio == 0.0 && coste == 0.0 && unidades == 0) {
      // Kept for the next row unless it reads as a heading (all capitals).
      if (q_nombre != q_nombre.toUpper()) pending_name = nombre;
    } else if (!carried.empty() && q_nombre.front().isLower()) {
      nombre = carried + " " + nombre;
    }
    if (precio == 0.0) {
      const double in_name = find_price_in_text(nombre);
      if (in_name != 0.0) {
        precio = in_name;
        QString n = qs(nombre);
        n.remove(price_at_end);
        nombre = ss(n.trimmed());
      }
    }
    nombre = clean_name(nombre);
    if (nombre.empty() || is_summary_line(nombre)) continue;
    if (precio == 0.0 && coste == 0.0 && unidades == 0) continue;
    out.push_back(make_dish(std::move(nombre), precio, coste, unidades));
  }
  return out;
}

std::vector<PlatoExtraido> parse_menu_text(std::string_view text) {
  std::vector<PlatoExtraido> out;
  const QString q = qs(text);
  for (const TextPattern& p : text_patterns()) {
    auto it = p.rx.globalMatch(q);
    while (it.hasNext()) {
      const auto m = it.next();
      std::string nombre = clean_name(ss(m.captured(1)));
      if (nombre.empty() || is_summary_line(nombre)) continue;
      const double precio = parse_price(ss(m.captured(2)));
      const double coste = p.has_cost_and_units ? parse_price(ss(m.captured(3))) : 0.0;
      const long long unidades = p.has_cost_and_units ? parse_int(ss(m.captured(4))) : 0;
      out.push_back(make_dish(std::move(nombre), precio, coste, unidades));
    }
  }
  return out;
}

std::vector<PlatoExtraido> extract_menu(std::string_view text, const std::vector<Table>& tables) {
  std::vector<PlatoExtraido> all;
  for (const Table& t : tables) {
    auto dishes = parse_menu_table(t);
    all.insert(all.end(), std::make_move_iterator(dishes.begin()),
               std::make_move_iterator(dishes.end()));
  }
  if (all.size() < 3) {
    auto dishes = parse_menu_text(text);
    all.insert(all.end(), std::make_move_iterator(dishes.begin()),
               std::make_move_iterator(dishes.end()));
  }
  std::vector<PlatoExtraido> out;
  std::set<std::pair<std::string, double>> seen;
  for (auto& p : all) {
    const std::string key = ss(qs(p.nombre).toLower().trimmed());
    if (key.empty()) continue;
    if (!seen.emplace(key, p.precio).second) continue;
    out.push_back(std::move(p));
  }
  apply_section_categories(text, out);
  return out;
}

}  // namespace fondalia::pdf_rules
