#include "pdf/document_rules.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <tuple>

#include "core/text/format.hpp"
#include "pdf/figure_pairs.hpp"
#include "pdf/invoice_parties.hpp"
#include "pdf/line_tables.hpp"
#include "pdf/menu_rules.hpp"
#include "pdf/price_parsing.hpp"
#include "pdf/rule_support.hpp"
#include "pdf/table_columns.hpp"

namespace fondalia::pdf_rules {

using namespace pdf_detail;

namespace {

// Between a label and its value: colons, white space (line breaks too), dot leaders, an
// equals sign, a euro sign, and one short remark in brackets ("Total factura (EUR):",
// "Total ventas (IVA incl.):").
const QString kSep = QStringLiteral(R"([:\s.·…_=€]*(?:\([^()\n]{0,24}\)[:\s.·…_=€]*)?)");

QString amount_group() {
  return QStringLiteral("(") + amount_pattern() + QStringLiteral(")");
}

// Compiles "label SEP (amount) tail".
QRegularExpression labelled_amount(const QString& label, const QString& tail = QString()) {
  return make_rx(label + kSep + amount_group() + tail);
}

// The amount of the first pattern that matches anywhere (leftmost match), or nothing.
std::optional<double> first_amount(const std::vector<QRegularExpression>& patterns,
                                   const QString& text, int group = 1) {
  for (const auto& rx : patterns) {
    const auto m = rx.match(text);
    if (m.hasMatch()) return parse_price(ss(m.captured(group)));
  }
  return std::nullopt;
}

std::string lower_trimmed(const Cell& c) {
  return c ? ss(qs(*c).toLower().trimmed()) : std::string();
}

std::string cell_at(const TableRow& row, std::size_t i) {
  return i < row.size() && row[i] ? ss(qs(*row[i]).trimmed()) : std::string();
}

bool has_letters(const std::string& s, int at_least) {
  int n = 0;
  for (QChar c : qs(s))
    if (c.isLetter() && ++n >= at_least) return true;
  return false;
}

bool contains_any(const std::string& text, std::initializer_list<const char*> keywords) {
  for (const char* k : keywords)
    if (text.find(k) != std::string::npos) return true;
  return false;
}

bool is_amount_cell(const std::string& s) {
  static const QRegularExpression rx =
      make_rx(QStringLiteral(R"(^\s*€?\s*\d[\d.,\s]*[.,]\d{1,2}\s*€?\s*$)"));
  return rx.match(qs(s)).hasMatch();
}

// How the lines of an invoice or a costing sheet are laid out in one table: which
// column names the item, which columns never hold its amount (quantities, rates,
// discounts, codes), which column holds the line's amount when the header says so.
struct LineColumns {
  bool header_is_data = false;
  std::optional<std::size_t> nombre;
  std::optional<std::size_t> importe;
  std::vector<bool> excluded;
};

LineColumns line_columns(const TableRow& header_row, std::initializer_list<const char*> name_keys) {
  LineColumns lc;
  std::vector<std::string> header;
  for (const Cell& c : header_row)
    header.push_back(lower_trimmed(c));
  lc.excluded.assign(header.size(), false);
  // A first row holding an amount is a line, not a header: headers name columns.
  bool amount = false;
  for (const auto& h : header)
    if (!h.empty() && is_amount_cell(h)) amount = true;
  if (amount) {
    lc.header_is_data = true;
    return lc;
  }
  std::optional<std::size_t> coste;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string& h = header[i];
    if (h.empty()) continue;
    if (!lc.nombre && contains_any(h, name_keys)) {
      lc.nombre = i;
      continue;
    }
    const bool unit_price = contains_any(
        h, {"unitario", "unit.", "/kg", "/ l", "/l", "/ud", "/u", "€/", "por kg", "p.u", "precio"});
    if (contains_any(h, {"%", "iva", "i.v.a", "dto", "descuento", "dcto", "cant", "uds", "unid",
                         "peso", "kg", "cód", "cod.", "ref", "lote", "merma", "rend"}) &&
        !contains_any(h, {"importe", "total"})) {
      lc.excluded[i] = true;
    } else if (contains_any(h, {"importe", "total", "neto", "subtotal"})) {
      lc.importe = i;
    } else if (contains_any(h, {"coste", "costo"}) && !unit_price) {
      coste = i;
    }
  }
  if (!lc.importe) lc.importe = coste;
  return lc;
}

// The amount of one line: the column the header names, else the rightmost positive
// amount outside the excluded columns, else the rightmost positive amount of the row.
double line_amount(const TableRow& row, const LineColumns& lc) {
  if (lc.importe && *lc.importe < row.size() && row[*lc.importe] &&
      is_plain_amount(*row[*lc.importe])) {
    const double v = parse_price(row[*lc.importe]);
    if (v > 0) return v;
  }
  for (std::size_t i = row.size(); i-- > 0;) {
    if (i < lc.excluded.size() && lc.excluded[i]) continue;
    if (!row[i] || !is_plain_amount(*row[i])) continue;
    const double v = parse_price(row[i]);
    if (v > 0) return v;
  }
  return 0.0;
}

bool looks_like_code(const std::string& s) {
  static const QRegularExpression rx = make_rx(QStringLiteral(R"(^[A-Za-z0-9./-]{2,14}$)"));
  return rx.match(qs(s)).hasMatch() &&
         std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string line_name(const TableRow& row, const LineColumns& lc) {
  if (lc.nombre) return clean_name(cell_at(row, *lc.nombre));
  std::string first = clean_name(cell_at(row, 0));
  if (has_letters(first, 2) && !looks_like_code(first)) return first;
  // The first cell is a code or a number: the item is named by the first cell with words.
  for (std::size_t i = 1; i < row.size(); ++i) {
    std::string c = clean_name(cell_at(row, i));
    if (has_letters(c, 2) && !looks_like_code(c) && !is_amount_cell(c)) return c;
  }
  return first;
}

bool is_takings_label(const std::string& cell);

// Dishes sold listed as text lines on a till roll: "2 x Croquetas 17,00" or
// "Croquetas   2   17,00".
std::vector<PlatoExtraido> sold_dishes_from_text(const QString& text) {
  static const QString name = QStringLiteral(
      R"((\p{L}(?:[\p{L}\p{M}'’&/(),.ºª-]|\h{1,2}(?=[\p{L}\p{M}'’&/(),.ºª-])){1,60}))");
  static const QRegularExpression units_first =
      make_rx(QStringLiteral(R"((?m)^\h*(\d{1,4})\h*[xX×]?\h+)") + name + QStringLiteral(R"(\h+)") +
              QStringLiteral("(") + menu_amount_pattern() + QStringLiteral(R"()\h*€?\h*$)"));
  static const QRegularExpression units_between =
      make_rx(QStringLiteral(R"((?m)^\h*)") + name + QStringLiteral(R"(\h{2,}(\d{1,4})\h{2,})") +
              QStringLiteral("(") + menu_amount_pattern() + QStringLiteral(R"()\h*€?\h*$)"));
  std::vector<PlatoExtraido> out;
  const auto add = [&](const QString& n, const QString& units, const QString& amount) {
    std::string nombre = clean_name(ss(n));
    if (!has_letters(nombre, 2) || is_summary_line(nombre) || is_payment_or_service(nombre) ||
        is_takings_label(nombre))
      return;
    PlatoExtraido p;
    p.categoria = guess_category(nombre);
    p.nombre = std::move(nombre);
    p.unidades = parse_int(ss(units));
    // The line's amount is for all the units sold; the dish's price is one unit's.
    const double line = parse_price(ss(amount));
    p.precio =
        p.unidades > 0 ? std::round(line / static_cast<double>(p.unidades) * 100.0) / 100.0 : line;
    out.push_back(std::move(p));
  };
  auto it = units_first.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    add(m.captured(2), m.captured(1), m.captured(3));
  }
  if (out.empty()) {
    auto it2 = units_between.globalMatch(text);
    while (it2.hasNext()) {
      const auto m = it2.next();
      add(m.captured(1), m.captured(2), m.captured(3));
    }
  }
  return out;
}

bool valid_date(const QString& day, const QString& month) {
  const int d = day.toInt(), m = month.toInt();
  return d >= 1 && d <= 31 && m >= 1 && m <= 12;
}

// Base, VAT and total of an invoice's summary table ("Base imponible | % IVA | Cuota IVA"
// over one row per rate): the sums over its rows, a totals row left out.
struct SummaryFigures {
  double base = 0, iva = 0, total = 0;
};

SummaryFigures summary_tables(const std::vector<Table>& tables) {
  SummaryFigures out;
  static const QRegularExpression total_word = make_rx(QStringLiteral(R"(\btotal)"), true);
  for (const Table& t : tables) {
    for (std::size_t h = 0; h + 1 < t.size(); ++h) {
      std::optional<std::size_t> base, iva, total;
      for (std::size_t c = 0; c < t[h].size(); ++c) {
        const std::string x = lower_trimmed(t[h][c]);
        if (x.empty() || is_amount_cell(x)) continue;
        if (x.find("base") != std::string::npos) {
          base = c;
        } else if (x.find("cuota") != std::string::npos ||
                   ((x.find("iva") != std::string::npos || x.find("i.v.a") != std::string::npos) &&
                    x.find('%') == std::string::npos && x.find("tipo") == std::string::npos &&
                    x.find("total") == std::string::npos)) {
          iva = c;
        } else if (x.rfind("total", 0) == 0 && x.find("iva") == std::string::npos) {
          total = c;
        }
      }
      if (!base || (!iva && !total)) continue;
      SummaryFigures sum;
      int rows = 0;
      for (std::size_t r = h + 1; r < t.size(); ++r) {
        bool totals_row = false;
        for (const Cell& c : t[r])
          if (c && total_word.match(qs(*c)).hasMatch()) totals_row = true;
        const auto amount = [&](std::optional<std::size_t> col) {
          const std::string v = col ? cell_at(t[r], *col) : std::string();
          return !v.empty() && !is_percentage(v) && is_amount_cell(v) ? parse_price(v) : 0.0;
        };
        const double b = amount(base), v = amount(iva), tt = amount(total);
        if (b == 0.0 && v == 0.0) {
          if (rows > 0) break;  // the summary ends where its rows of amounts end
          continue;
        }
        if (totals_row) break;
        sum.base += b;
        sum.iva += v;
        sum.total += tt;
        ++rows;
      }
      if (rows > 0 && out.base == 0.0) out = sum;
      break;
    }
  }
  return out;
}

// One amount per rate: a label without a rate ("Base imponible") gives the figure itself;
// labels with rates ("Base 10 %", "Base 21 %") give the sum of their amounts, each rate
// counted once. 0 when the label is not found.
double amount_over_rates(const QRegularExpression& rx, const QString& lower) {
  std::vector<std::pair<QString, double>> found;
  auto it = rx.globalMatch(lower);
  while (it.hasNext()) {
    const auto m = it.next();
    found.emplace_back(m.captured(1).replace(QLatin1Char(','), QLatin1Char('.')),
                       parse_price(ss(m.captured(2))));
  }
  if (found.empty()) return 0.0;
  if (found.front().first.isEmpty()) return found.front().second;
  double sum = 0;
  std::vector<QString> rates;
  for (const auto& [rate, amount] : found) {
    if (rate.isEmpty() || std::find(rates.begin(), rates.end(), rate) != rates.end()) continue;
    rates.push_back(rate);
    sum += amount;
  }
  return sum;
}

// The document's first line, when it reads as a dish's name: a sheet that puts the dish
// as its title carries no "Plato:" label. Words only, no label, no generic heading.
QString title_line(const QString& text) {
  static const QRegularExpression generic = make_rx(
      QStringLiteral(R"(\b(?:escandallo|ficha|receta|coste|costes|hoja|informe|restaurante|cocina)"
                     R"(|departamento|fecha)\b)"),
      true);
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const QString t = line.simplified();
    if (t.isEmpty()) continue;
    int letters = 0;
    for (QChar c : t)
      if (c.isLetter()) ++letters;
    const bool plain = letters >= 3 && !t.contains(QLatin1Char(':')) &&
                       std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    return plain && !generic.match(t).hasMatch() && t.size() <= 60 ? t : QString();
  }
  return {};
}

// A costing sheet that names none of the costing words twice: a column of ingredients
// and the sheet's own total or portions.
bool reads_like_costing_sheet(const std::string& lower) {
  return contains_any(lower, {"ingrediente", "materia prima"}) &&
         contains_any(lower, {"coste total", "porciones", "raciones", "coste por", "total receta"});
}

bool reads_like_invoice(const std::string& lower) {
  const bool named = contains_any(
      lower, {"factura nº", "factura n.", "nº factura", "n.º factura", "número de factura",
              "num. factura", "total factura", "factura:", "factura\n", "factura "});
  return named && contains_any(lower, {"base imponible", "nif", "cif", "n.i.f", "c.i.f"});
}

bool reads_like_till(const std::string& lower) {
  return contains_any(lower, {"informe z", "z report", "cierre de caja", "cierre diario", "arqueo",
                              "total ventas", "resumen de ventas", "informe diario", "ventas por",
                              "ticket medio", "nº tickets", "nº de tickets"});
}

// Most lines of the text are a name and a price: "Huevos Benedict   9,80",
// "Steak tartar ........ 18 €", or two such pairs side by side.
bool mostly_dish_lines(std::string_view text) {
  static const QRegularExpression dish_line = make_rx(
      QStringLiteral(
          R"(^\h*\p{L}[^\n]{1,90}?(?:\h{2,}|\h*[.·_…]{2,}\h*|\h)(?<![\d.,])\d{1,3}(?:[.,]\d{1,2})?\h*(?:€|eur)?\h*$)"),
      true);
  static const QRegularExpression pair =
      make_rx(QStringLiteral(R"(\p{L}[^\n]{1,60}?\h(?<![\d.,])\d{1,3}[.,]\d{2}\h*€?\h{3,}\p{L})"));
  int lines = 0, dishes = 0;
  for (const QString& line : qs(text).split(QLatin1Char('\n'))) {
    if (line.trimmed().isEmpty()) continue;
    ++lines;
    if (dish_line.match(line).hasMatch() || pair.match(line).hasMatch()) ++dishes;
  }
  return dishes >= 4 && dishes * 2 >= lines;
}

// An amount as the owner reads it: "1.234,56 €".
std::string euros(double v) {
  std::string s = fmt_fixed(v, 2, true);
  for (char& c : s)
    c = c == ',' ? '.' : c == '.' ? ',' : c;
  return s + " €";
}

// The failed checks as one sentence for the owner: "Las líneas suman ...; base ...".
std::string doubt_text(const std::vector<std::string>& doubts) {
  std::string out;
  for (const auto& d : doubts)
    out += (out.empty() ? "" : "; ") + d;
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

bool same_cents(double a, double b) {
  return std::abs(a - b) < 0.0105;
}

double sum_of(const ImportesNombrados& v) {
  double s = 0;
  for (const auto& [name, amount] : v)
    s += amount;
  return std::round(s * 100.0) / 100.0;
}

// Labels of a till report's takings, counts and services: a table holding one is a
// summary, never a list of items sold.
bool is_takings_label(const std::string& cell) {
  static const QRegularExpression rx = make_rx(
      QStringLiteral(
          R"(^\s*(?:total\b|ventas?\s+brutas?|facturaci[oó]n|recaudaci[oó]n|importe\s+(?:cobrado|total|facturado))"
          R"(|(?:en\s+)?efectivo\b|met[áa]lico|(?:al\s+)?contado\b|cash\b|(?:con\s+)?tarjetas?\b|dat[áa]fono)"
          R"(|tpv\s+bancario|visa\b|bizum|transferencia|mediod[ií]a|noches?\b|comidas?\b|cenas?\b)"
          R"(|desayunos?\b|almuerzos?\b|turno|servicio\s+de\b|n[º°]|documentos\b|tickets?\b|operaciones)"
          R"(|arqueo|fondo\s+de\s+caja|ticket\s+medio|propinas?\b))"),
      true);
  return rx.match(qs(cell)).hasMatch();
}

// Whether the amount is printed anywhere in the text.
bool printed(const QString& lower, double amount) {
  static const QRegularExpression rx = make_rx(amount_pattern());
  auto it = rx.globalMatch(lower);
  while (it.hasNext())
    if (same_cents(parse_price(ss(it.next().captured(0))), amount)) return true;
  return false;
}

// A closing report agrees with itself when its payment methods and its services each add
// up to the total sales and the average ticket is the total over the tickets. A total
// that disagrees with both sums, when the sums agree with each other and their amount is
// printed, was read from the wrong line.
void check_till(ResumenTpv& r, const QString& lower) {
  const double pay = sum_of(r.formas_pago), serv = sum_of(r.servicios);
  const bool pay_ok = r.formas_pago.empty() || same_cents(pay, r.total_ventas);
  const bool serv_ok = r.servicios.empty() || same_cents(serv, r.total_ventas);
  if (!pay_ok && !serv_ok) {
    const double both = !r.formas_pago.empty() ? pay : serv;
    const bool agree = r.formas_pago.empty() || r.servicios.empty() || same_cents(pay, serv);
    if (agree && both > 0 && printed(lower, both)) r.total_ventas = both;
  }
  if (r.total_ventas > 0 && r.num_operaciones > 0 && r.ticket_medio == 0.0)
    r.ticket_medio = r.total_ventas / static_cast<double>(r.num_operaciones);

  std::vector<std::string> doubts;
  if (r.total_ventas <= 0) {
    doubts.push_back("no se ha encontrado el total de ventas");
  } else {
    if (!r.formas_pago.empty() && !same_cents(pay, r.total_ventas))
      doubts.push_back("las formas de pago suman " + euros(pay) + " y el total de ventas es " +
                       euros(r.total_ventas));
    if (!r.servicios.empty() && !same_cents(serv, r.total_ventas))
      doubts.push_back("los servicios suman " + euros(serv) + " y el total de ventas es " +
                       euros(r.total_ventas));
    if (r.num_operaciones > 0 && r.ticket_medio > 0) {
      const double expected = r.total_ventas / static_cast<double>(r.num_operaciones);
      if (std::abs(expected - r.ticket_medio) > 0.0105 + 1e-9)
        doubts.push_back("el ticket medio (" + euros(r.ticket_medio) +
                         ") no es el total entre las operaciones (" + euros(expected) + ")");
    }
  }
  r.dudoso = doubt_text(doubts);
}

// Sums of the VAT breakdown rows whose quota is their base at their rate: "base rate%
// quota [total]" or "rate% base quota [total]". {0, 0} when no row checks.
std::pair<double, double> vat_breakdown(const QString& lower) {
  static const QString a = QStringLiteral("(") + amount_pattern() + QStringLiteral(")");
  static const QString rate = QStringLiteral(R"((\d{1,2}(?:[.,]\d{1,2})?)\h*%)");
  static const QRegularExpression base_first =
      make_rx(a + QStringLiteral(R"(\h+)") + rate + QStringLiteral(R"(\h+)") + a +
              QStringLiteral(R"((?:\h+)") + a + QStringLiteral(")?"));
  static const QRegularExpression rate_first =
      make_rx(rate + QStringLiteral(R"(\h+)") + a + QStringLiteral(R"(\h+)") + a +
              QStringLiteral(R"((?:\h+)") + a + QStringLiteral(")?"));
  double base = 0, iva = 0;
  for (const QString& line : lower.split(QLatin1Char('\n'))) {
    for (const auto& [rx, b, r, q, t] :
         {std::tuple{&base_first, 1, 2, 3, 4}, std::tuple{&rate_first, 2, 1, 3, 4}}) {
      const auto m = rx->match(line);
      if (!m.hasMatch()) continue;
      const double vb = parse_price(ss(m.captured(b)));
      const double vr =
          QString(m.captured(r)).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
      const double vq = parse_price(ss(m.captured(q)));
      const double vt = m.captured(t).isEmpty() ? 0.0 : parse_price(ss(m.captured(t)));
      if (vb <= 0 || vr <= 0 || std::abs(vb * vr / 100.0 - vq) > 0.0105) continue;
      if (vt > 0 && std::abs(vb + vq - vt) > 0.0105) continue;
      base += vb;
      iva += vq;
      break;
    }
  }
  return {std::round(base * 100.0) / 100.0, std::round(iva * 100.0) / 100.0};
}

// An invoice agrees with itself when its lines add up to the base and the base and the
// VAT add up to the total. A base read without lines, or lines without a base, are not
// checked against each other.
void check_invoice(Factura& f) {
  std::vector<std::string> doubts;
  if (f.total <= 0) doubts.push_back("no se ha encontrado el total de la factura");
  double lines = 0;
  for (const auto& i : f.items)
    lines += i.importe;
  lines = std::round(lines * 100.0) / 100.0;
  if (!f.items.empty() && f.base_imponible > 0 &&
      std::abs(lines - f.base_imponible) > 0.0105 + 0.005 * static_cast<double>(f.items.size()))
    doubts.push_back("las líneas suman " + euros(lines) + " y la base imponible es " +
                     euros(f.base_imponible));
  if (f.total > 0 && f.base_imponible > 0 && f.iva > 0 &&
      std::abs(f.base_imponible + f.iva - f.total) > 0.0105)
    doubts.push_back("base imponible más IVA (" + euros(f.base_imponible + f.iva) +
                     ") no es el total (" + euros(f.total) + ")");
  f.dudoso = doubt_text(doubts);
}

}  // namespace

DocumentKind detect_type(std::string_view text) {
  struct Kind {
    DocumentKind tipo;
    int threshold;
    std::vector<const char*> keywords;
  };
  static const std::array<Kind, 4> kinds = {{
      {DocumentKind::tpv,
       3,
       {"cierre",
        "resumen de ventas",
        "z report",
        "caja",
        "turno",
        "ticket",
        "mesa",
        "camarero",
        "servicio comida",
        "servicio cena",
        "total ventas",
        "operaciones",
        "forma de pago",
        "efectivo",
        "tarjeta",
        "agora",
        "revo",
        "glop",
        "icg",
        TPV_DOMAIN_KEYWORD,
        "informe diario",
        "informe z",
        "arqueo"}},
      {DocumentKind::factura,
       3,
       {"factura", "nif", "cif", "base imponible", "iva", "proveedor", "albarán", "nº factura",
        "total factura", "forma de pago", "vencimiento", "irpf"}},
      {DocumentKind::escandallo,
       2,
       {"escandallo", "ficha técnica", "ingrediente", "rendimiento", "merma", "coste unitario",
        "gramaje", "ración", "mise en place"}},
      {DocumentKind::menu,
       2,
       {"menú", "carta", "entrante", "principal", "postre", "precio", "plato", "pvp", "€",
        "primero", "segundo", "aperitivo", "bebida", "ensalada", "carne", "pescado", "marisco"}},
  }};
  const std::string lower = ss(qs(text).toLower());
  for (const Kind& k : kinds) {
    int score = 0;
    for (const char* kw : k.keywords) {
      if (lower.find(kw) == std::string::npos || ++score < k.threshold) continue;
      // An invoice that says how it is paid ("forma de pago: tarjeta") reaches the till's
      // threshold; it stays an invoice unless it reads like a closing report.
      if (k.tipo == DocumentKind::tpv && reads_like_invoice(lower) && !reads_like_till(lower))
        return DocumentKind::factura;
      if (k.tipo == DocumentKind::menu && reads_like_costing_sheet(lower))
        return DocumentKind::escandallo;
      return k.tipo;
    }
  }
  // A card of dishes and prices that names neither "carta" nor "menú" (a brunch, a bistro).
  if (mostly_dish_lines(text)) return DocumentKind::menu;
  return DocumentKind::generico;
}

ResumenTpv extract_tpv(std::string_view text, const std::vector<Table>& tables) {
  ResumenTpv r;
  // Figures printed as cards are read first: on such a page the text puts a row of labels
  // before a row of amounts, and a label would otherwise take the next card's figure.
  std::vector<Table> rest;
  const std::string cards = card_figure_lines(text, tables, &rest);
  const QString lower =
      qs(cards.empty() ? std::string(text) : cards + "\n" + std::string(text)).toLower();

  static const std::vector<QRegularExpression> total_rx = {
      labelled_amount(QStringLiteral(R"(total\s*(?:de\s+)?(?:ventas|neto|bruto))")),
      labelled_amount(QStringLiteral(R"((?<!\p{L})total)"), QStringLiteral(R"(\s*€)")),
      labelled_amount(QStringLiteral(R"(ventas\s*totales?)")),
      labelled_amount(QStringLiteral(R"(importe\s*total)")),
      labelled_amount(QStringLiteral(
          R"(total\s+(?:(?:de\s+|del\s+)?caja|(?:del\s+)?d[ií]a|general|facturado|cobrado|recaudado))")),
      labelled_amount(QStringLiteral(
          R"((?<!\p{L})(?:ventas?\s+brutas?|facturaci[oó]n(?:\s+total)?|recaudaci[oó]n(?:\s+total)?)"
          R"(|importe\s+(?:cobrado|facturado|recaudado)|total\s+facturaci[oó]n)(?!\p{L}))")),
      labelled_amount(QStringLiteral(R"((?<!\p{L})total)")),
      labelled_amount(QStringLiteral(R"((?<!\p{L})ventas(?!\s*(?:por|de|en)\b))")),
  };
  if (auto v = first_amount(total_rx, lower)) r.total_ventas = *v;

  static const QString count_words = QStringLiteral(
      R"((?:operaciones?|tickets?|comandas?|transacciones|cobros|ventas|documentos|recibos))");
  static const std::vector<QRegularExpression> ops_rx = {
      make_rx(QStringLiteral(R"((?:n\.?\s?[º°]\.?|núm\.?|num\.?|número)\s*(?:de\s*)?)") +
              count_words + QStringLiteral(R"([:\s.]*(\d+)(?![.,]\d))")),
      make_rx(QStringLiteral(R"(\b(?:operaciones|tickets|comandas|transacciones|documentos))"
                             R"((?:\h+(?:emitid[oa]s|realizad[oa]s|totales|cobrad[oa]s))?)"
                             R"([:\s.=]*(\d+)(?![\d.,]*\d))")),
      make_rx(QStringLiteral(R"((?<![\d.,])(\d+)\h*(?:operaciones?|tickets?|comandas?)\b)")),
  };
  for (const auto& rx : ops_rx) {
    const auto m = rx.match(lower);
    if (m.hasMatch()) {
      r.num_operaciones = parse_int(ss(m.captured(1)));
      break;
    }
  }

  static const std::vector<QRegularExpression> ticket_rx = {
      labelled_amount(QStringLiteral(R"((?:ticket|importe)\s*(?:medio|promedio))")),
      labelled_amount(QStringLiteral(R"(media\s*(?:por\s*)?(?:ticket|mesa|comensal))")),
  };
  if (auto v = first_amount(ticket_rx, lower)) r.ticket_medio = *v;

  static const QString count_note = QStringLiteral(R"((?:\h*\(\d{1,4}\))?)");
  static const std::array<std::pair<const char*, QRegularExpression>, 4> pay_rx = {{
      {"efectivo",
       labelled_amount(QStringLiteral(R"((?:\b(?:en\h+)?efectivo|\bmet[áa]lico)"
                                      R"(|\bal\h+contado|(?<!\p{L})contado|\bcash\b))") +
                       count_note)},
      {"tarjeta",
       labelled_amount(
           QStringLiteral(
               R"((?:\b(?:con\h+|pago\h+con\h+)?tarjetas?(?:\h+(?:de\h+)?(?:cr[ée]dito|d[ée]bito|bancarias?|visa|mastercard))?)"
               R"(|\bvisa\b(?:\h*/\h*master\h*card|\h*/\h*mastercard)?|\bdat[áa]fono\b|\btpv\h+bancario\b))") +
           count_note)},
      {"bizum", labelled_amount(QStringLiteral(R"(\bbizum)") + count_note)},
      {"transferencia",
       labelled_amount(QStringLiteral(R"(\btransferencias?(?:\h+bancarias?)?)") + count_note)},
  }};
  for (const auto& [name, rx] : pay_rx) {
    const auto m = rx.match(lower);
    if (m.hasMatch()) r.formas_pago.emplace_back(name, parse_price(ss(m.captured(1))));
  }

  for (const Table& t : rest) {
    // Takings ("Venta bruta", "Metálico", "Mediodía"...) share tables with the items
    // sold; they are never one.
    if (auto items = sold_items_table(t)) {
      for (auto& p : *items)
        if (!is_takings_label(p.nombre)) r.platos_vendidos.push_back(std::move(p));
      continue;
    }
    for (auto& p : parse_menu_table(t)) {
      // Labelled figures ("Nº de tickets: 34") and takings are not dishes.
      if (is_payment_or_service(p.nombre) || is_takings_label(p.nombre) ||
          p.nombre.find(':') != std::string::npos)
        continue;
      if (has_letters(p.nombre, 2) == false || is_amount_cell(p.nombre)) continue;
      split_leading_units(p);
      r.platos_vendidos.push_back(std::move(p));
    }
  }
  if (r.platos_vendidos.empty()) r.platos_vendidos = sold_dishes_from_text(qs(text));

  static const QString service_note = QStringLiteral(R"((?:\h*\(\d+[^)\n]*\))?)");
  static const QString service_lead =
      QStringLiteral(R"((?:\b(?:servicios?|turnos?)\h+(?:de\h+(?:la\h+|las\h+)?)?)?)");
  static const std::array<std::pair<const char*, QRegularExpression>, 4> service_rx = {{
      {"comida",
       labelled_amount(service_lead + QStringLiteral(R"((?:\bcomidas?\b|\bmediod[ií]a\b))") +
                       service_note)},
      {"cena", labelled_amount(service_lead + QStringLiteral(R"((?:\bcenas?\b|\bnoches?\b))") +
                               service_note)},
      {"desayuno",
       labelled_amount(service_lead + QStringLiteral(R"(\bdesayunos?\b)") + service_note)},
      {"almuerzo",
       labelled_amount(service_lead + QStringLiteral(R"(\balmuerzos?\b)") + service_note)},
  }};
  for (const auto& [name, rx] : service_rx) {
    const auto m = rx.match(lower);
    if (m.hasMatch()) r.servicios.emplace_back(name, parse_price(ss(m.captured(1))));
  }
  check_till(r, lower);
  return r;
}

Factura extract_invoice(std::string_view text, const std::vector<Table>& tables) {
  Factura f;
  const QString original = qs(text);
  const QString lower = original.toLower();

  const InvoiceIssuer issuer = read_issuer(text);
  f.nif = issuer.nif;
  f.proveedor = issuer.proveedor;

  static const QRegularExpression fecha_rx = make_rx(QStringLiteral(
      R"(fecha(?:\h+(?:de\h+(?:la\h+)?)?(?:factura|emisi[oó]n|expedici[oó]n|documento))?[\s:.]*)"
      R"((\d{1,2}[/.-]\d{1,2}[/.-](?:\d{4}|\d{2}))(?!\d))"));
  static const QRegularExpression any_date_rx = make_rx(QStringLiteral(
      R"((?<![\d/.,-])((\d{1,2})[/.-](\d{1,2})[/.-](?:\d{4}|\d{2}))(?![\d/.,-]?\d))"));
  if (const auto m = fecha_rx.match(lower); m.hasMatch()) {
    f.fecha = ss(m.captured(1));
  } else {
    auto it = any_date_rx.globalMatch(lower);
    while (it.hasNext()) {
      const auto d = it.next();
      if (valid_date(d.captured(2), d.captured(3))) {
        f.fecha = ss(d.captured(1));
        break;
      }
    }
  }

  // Base and VAT, one pair per rate: "Base imponible 100,00", "Base 10 % 100,00",
  // "IVA 10 % 10,00", "Cuota IVA (21%): 21,00". The rate, when written, is group 1 and is
  // never read as an amount.
  static const QString rate =
      QStringLiteral(R"((?:\s*\(?\s*(\d{1,2}(?:[.,]\d{1,2})?)\s*%?\s*\)?)?)");
  static const QRegularExpression base_rx =
      make_rx(QStringLiteral(R"((?<!\p{L})(?:base|b\.)\s*(?:imp(?:onible|\.)?)?)") + rate + kSep +
              amount_group());
  static const QRegularExpression iva_rx = make_rx(
      QStringLiteral(R"((?<!\p{L})(?<!total\h)(?<!total)(?:cuota\s*(?:de\s*)?)?i\.?v\.?a\b\.?)") +
      rate + kSep + amount_group());
  const SummaryFigures table_figures = summary_tables(tables);
  f.base_imponible =
      table_figures.base > 0 ? table_figures.base : amount_over_rates(base_rx, lower);
  f.iva = table_figures.iva > 0 ? table_figures.iva : amount_over_rates(iva_rx, lower);
  // Kept for the check against the total below, as before.
  static const std::vector<QRegularExpression> base_single = {
      labelled_amount(QStringLiteral(R"((?:base|b\.)\s*imp(?:onible|\.)?)") +
                      QStringLiteral(R"((?:\s*\(?\s*\d{1,2}(?:[.,]\d{1,2})?\s*%?\s*\)?)?)"))};
  static const std::vector<QRegularExpression> iva_single = {
      labelled_amount(QStringLiteral(R"((?<!\p{L})(?:cuota\s*(?:de\s*)?)?i\.?v\.?a\b\.?)") +
                      QStringLiteral(R"((?:\s*\(?\s*\d{1,2}(?:[.,]\d{1,2})?\s*%?\s*\)?)?)"))};

  static const std::vector<QRegularExpression> total_rx = {
      labelled_amount(QStringLiteral(R"(total\s*(?:de\s*(?:la\s*)?)?factura)")),
      labelled_amount(
          QStringLiteral(R"((?<!\p{L})total\s*(?:a\s*pagar|eur(?:os)?\b|\(€\)|importe)?)"),
          QStringLiteral(R"(\s*€)")),
      labelled_amount(QStringLiteral(
          R"((?:(?<!\p{L})total\s*(?:a\s*pagar|eur(?:os)?\b|\(€\))|importe\s*total))")),
      labelled_amount(QStringLiteral(R"((?<!\p{L})total)"), QStringLiteral(R"((?!\s*%))")),
  };
  if (auto v = first_amount(total_rx, lower)) f.total = *v;
  if (f.total == 0.0 && table_figures.total > 0) f.total = table_figures.total;

  static const std::initializer_list<const char*> item_keys = {
      "descripci", "concepto", "artículo", "articulo", "producto", "denominaci", "detalle"};
  for (const Table& t : tables) {
    if (t.size() < 2) continue;
    if (auto lines = invoice_lines_table(t)) {
      f.items.insert(f.items.end(), lines->begin(), lines->end());
      continue;
    }
    const LineColumns lc = line_columns(t.front(), item_keys);
    for (std::size_t r = lc.header_is_data ? 0 : 1; r < t.size(); ++r) {
      const TableRow& row = t[r];
      if (row.size() < 2) continue;
      const std::string name = line_name(row, lc);
      if (!has_letters(name, 2) || is_summary_line(name)) continue;
      static const QRegularExpression other = make_rx(
          QStringLiteral(R"(\b(?:vencimiento|irpf|retenci[oó]n|cuota|forma\s+de\s+pago)\b)"), true);
      if (other.match(qs(name)).hasMatch() || name.find(':') != std::string::npos) continue;
      const double amount = line_amount(row, lc);
      if (amount <= 0) continue;
      LineaFactura line;
      line.item = name;
      line.importe = amount;
      f.items.push_back(std::move(line));
    }
  }
  // Several VAT rates: the first base and VAT lines belong to one rate. When the sums of
  // all the base lines and all the VAT lines are what makes the total add up, the sums
  // are the invoice's figures.
  if (f.total > 0) {
    const auto sum_all = [&](const QRegularExpression& rx) {
      double sum = 0;
      int n = 0;
      auto it = rx.globalMatch(lower);
      while (it.hasNext()) {
        sum += parse_price(ss(it.next().captured(1)));
        ++n;
      }
      return std::pair<double, int>(sum, n);
    };
    const auto adds_up = [&](double base, double iva) {
      return std::abs(base + iva - f.total) < 0.015;
    };
    const auto [bases, n_bases] = sum_all(base_single.front());
    const auto [ivas, n_ivas] = sum_all(iva_single.front());
    static const QRegularExpression iva_total_rx = labelled_amount(
        QStringLiteral(R"((?:total\s*(?:de\s*)?(?:i\.?v\.?a\b\.?|cuotas?)|cuota\s*total))"));
    const auto printed = iva_total_rx.match(lower);
    const double iva_total = printed.hasMatch() ? parse_price(ss(printed.captured(1))) : 0.0;
    if (!adds_up(f.base_imponible, f.iva) && iva_total > 0 &&
        adds_up(f.base_imponible, iva_total)) {
      f.iva = iva_total;
    } else if (!adds_up(f.base_imponible, f.iva) && n_ivas > 1) {
      if (adds_up(f.base_imponible, ivas)) {
        f.iva = ivas;
      } else if (n_bases > 1 && adds_up(bases, ivas)) {
        f.base_imponible = bases;
        f.iva = ivas;
      }
    }
  }
  // A VAT breakdown printed as rows of figures ("323,40   10 %   32,34   355,74"): each row
  // checks itself (the quota is the base at its rate), so rows that pass give the base and
  // the VAT when the labels did not, or gave figures that do not make the total.
  const bool figures_agree = f.base_imponible > 0 && f.iva > 0 &&
                             (f.total == 0 || std::abs(f.base_imponible + f.iva - f.total) < 0.015);
  if (!figures_agree) {
    const auto [base, iva] = vat_breakdown(lower);
    if (base > 0 && (f.total == 0 || std::abs(base + iva - f.total) < 0.015)) {
      f.base_imponible = base;
      f.iva = iva;
    }
  }
  check_invoice(f);
  return f;
}

Escandallo extract_escandallo(std::string_view text, const std::vector<Table>& tables) {
  Escandallo e;
  const QString original = qs(text);

  // The dish: a "Plato:" / "Receta:" label first; then a "Ficha técnica" or
  // "Escandallo" heading followed by the name on its line or on the next one; the
  // heading itself is never the name.
  static const QRegularExpression label_rx = make_rx(
      QStringLiteral(
          R"((?m)(?:^|(?<=\h\h))\h*(?:nombre\h+del\h+plato|plato|receta|elaboraci[oó]n|denominaci[oó]n))"
          R"(\h*[:\-–]\h*(\S(?:[^\n](?!\h{3}))*\S?))"),
      true);
  static const QRegularExpression heading_rx = make_rx(
      QStringLiteral(
          R"((?:ficha\h+t[ée]cnica|ficha\h+de\h+escandallo|escandallo)(?:\h+(?:de(?:l\h+plato)?|del?))?)"
          R"(\h*[:\-–]?\h*([^\n]*)(?:\n\s*([^\n]*))?)"),
      true);
  static const QRegularExpression spec_rx =
      make_rx(QStringLiteral(R"((?:plato|receta|ficha)[:\h]*([^\n]+))"), true);
  static const QRegularExpression labelish = make_rx(
      QStringLiteral(R"(:|\d|\b(?:raci[oó]n|raciones|rendimiento|fecha|ingrediente|coste)\b)"),
      true);
  QString plato;
  if (const auto m = label_rx.match(original); m.hasMatch()) {
    plato = m.captured(1).trimmed();
  } else if (const auto h = heading_rx.match(original); h.hasMatch()) {
    const QString same_line = h.captured(1).trimmed();
    const QString next_line = h.captured(2).trimmed();
    if (!same_line.isEmpty() && !labelish.match(same_line).hasMatch())
      plato = same_line;
    else if (!next_line.isEmpty() && !labelish.match(next_line).hasMatch())
      plato = next_line;
  }
  if (plato.isEmpty()) plato = title_line(original);
  if (plato.isEmpty()) {
    auto it = spec_rx.globalMatch(original);
    while (it.hasNext() && plato.isEmpty()) {
      const QString v = it.next().captured(1).trimmed();
      if (!v.startsWith(QStringLiteral("técnica"), Qt::CaseInsensitive) &&
          !v.startsWith(QStringLiteral("tecnica"), Qt::CaseInsensitive))
        plato = v;
    }
  }
  plato = plato.simplified();
  // At most 60 characters (code points).
  const auto ucs = plato.toUcs4();
  if (ucs.size() > 60)
    plato = QString::fromUcs4(reinterpret_cast<const char32_t*>(ucs.constData()), 60).trimmed();
  e.plato = ss(plato);

  // Portions: "Raciones: 4", "Rendimiento: 6 raciones", "6 raciones", "Para 4 personas";
  // never the "por ración" of a cost line.
  static const QRegularExpression raciones_rx = make_rx(
      QStringLiteral(
          R"((?<!por\h)(?<!coste\h)(?:raci[oó]n(?:es)?|porci[oó]n(?:es)?|rendimiento|comensales|pax|n[º°]\h*(?:de\h*)?raciones))"
          R"(\h*[:.=-]?\h*(\d+)(?![.,]\d)|(?<![\d.,])(\d+)\h*(?:raciones|porciones|pax|personas|comensales)\b)"),
      true);
  if (const auto m = raciones_rx.match(original); m.hasMatch()) {
    e.raciones = parse_int(ss(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)));
  }

  static const std::initializer_list<const char*> ingredient_keys = {
      "ingrediente", "producto", "género",   "genero", "materia",
      "descripci",   "artículo", "concepto", "nombre"};
  static const QRegularExpression not_ingredient = make_rx(
      QStringLiteral(R"(\b(?:raci[oó]n(?:es)?|rendimiento|margen|pvp|precio\s+(?:de\s+)?venta)"
                     R"(|food\s*cost|beneficio|coste\s+por|coste\s+unitario\s+por)\b)"),
      true);
  // The sheet's own total, in its table or as a labelled line, is checked against the sum.
  static const QRegularExpression printed_rx = labelled_amount(QStringLiteral(
      R"((?<!\p{L})(?:(?:coste|costo|importe)\s+total(?!\s*(?:por|/)\s*(?:raci|porci|pax|persona)))"
      R"((?:\s+de\s+(?:la\s+)?(?:receta|ficha|elaboraci[oó]n|escandallo))?)"
      R"(|total\s+(?:de\s+(?:la\s+)?)?(?:receta|ficha|escandallo|materia\s+prima)))"));
  const auto text_total_match = printed_rx.match(original.toLower());
  const double text_total =
      text_total_match.hasMatch() ? parse_price(ss(text_total_match.captured(1))) : 0.0;
  double printed_total = 0.0;
  for (const Table& t : tables) {
    if (t.size() < 2) continue;
    double table_total = 0.0;
    if (auto lines = ingredients_table(t, table_total, text_total)) {
      e.ingredientes.insert(e.ingredientes.end(), lines->begin(), lines->end());
      if (printed_total == 0.0) printed_total = table_total;
      continue;
    }
    const LineColumns lc = line_columns(t.front(), ingredient_keys);
    for (std::size_t r = lc.header_is_data ? 0 : 1; r < t.size(); ++r) {
      const TableRow& row = t[r];
      if (row.size() < 2) continue;
      const std::string name = line_name(row, lc);
      if (qs(name).size() <= 1 || !has_letters(name, 1)) continue;
      if (is_summary_line(name) || not_ingredient.match(qs(name)).hasMatch()) continue;
      IngredienteEscandallo line;
      line.ingrediente = name;
      line.coste = line_amount(row, lc);
      e.ingredientes.push_back(std::move(line));
    }
  }
  for (const auto& i : e.ingredientes)
    e.coste_total += i.coste;
  if (printed_total == 0.0) printed_total = text_total;
  if (printed_total > 0.0 && !e.ingredientes.empty() &&
      std::abs(printed_total - e.coste_total) > 0.01 + 1e-9)
    e.coste_total_impreso = printed_total;
  if (e.raciones > 0) e.coste_racion = e.coste_total / static_cast<double>(e.raciones);

  // What the sheet says of itself: its total and its cost per portion.
  std::vector<std::string> doubts;
  if (e.ingredientes.empty()) {
    doubts.push_back("no se han encontrado ingredientes con su coste");
  } else if (e.coste_total_impreso) {
    doubts.push_back("los ingredientes suman " + euros(e.coste_total) +
                     " y el coste total de la ficha es " + euros(*e.coste_total_impreso));
  }
  static const QRegularExpression portion_rx = labelled_amount(QStringLiteral(
      R"((?<!\p{L})(?:coste|costo|precio\s+de\s+coste)\s*(?:por|/)\s*(?:raci[oó]n|porci[oó]n|pax|persona|comensal))"));
  if (const auto m = portion_rx.match(original.toLower()); m.hasMatch() && e.raciones > 0) {
    const double per = parse_price(ss(m.captured(1)));
    const double total = e.coste_total_impreso.value_or(e.coste_total);
    if (per > 0 && std::abs(per - total / static_cast<double>(e.raciones)) > 0.0105 + 1e-9)
      doubts.push_back("el coste por ración impreso (" + euros(per) +
                       ") no es el coste total entre las " + std::to_string(e.raciones) +
                       " raciones");
  }
  e.dudoso = doubt_text(doubts);
  return e;
}

}  // namespace fondalia::pdf_rules
