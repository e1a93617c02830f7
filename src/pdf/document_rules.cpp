#include "pdf/document_rules.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "pdf/menu_rules.hpp"
#include "pdf/price_parsing.hpp"
#include "pdf/rule_support.hpp"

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

// A cell that holds only an amount (never a percentage, a code or a labelled value).
bool is_plain_amount(const std::string& s) {
  static const QRegularExpression rx =
      make_rx(QStringLiteral(R"(^\s*€?\s*-?\d[\d.,\s]*(?:€|eur)?\s*$)"), true);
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

bool is_payment_or_service(const std::string& name) {
  static const QRegularExpression rx = make_rx(
      QStringLiteral(R"(\b(?:efectivo|tarjetas?|bizum|transferencias?|visa|mastercard|datáfono)"
                     R"(|comidas?|cenas?|desayunos?|almuerzos?|caja|propinas?|cambio|cobros?)"
                     R"(|forma\s+de\s+pago|anulad[oa]s?|invitaci[oó]n(?:es)?|tickets?|operaciones)"
                     R"(|comensales|clientes|cubiertos|n[º°])\b)"),
      true);
  return rx.match(qs(name)).hasMatch();
}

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
    if (!has_letters(nombre, 2) || is_summary_line(nombre) || is_payment_or_service(nombre)) return;
    PlatoExtraido p;
    p.categoria = guess_category(nombre);
    p.nombre = std::move(nombre);
    p.precio = parse_price(ss(amount));
    p.unidades = parse_int(ss(units));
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

}  // namespace

std::string detect_type(std::string_view text) {
  struct Kind {
    const char* tipo;
    int threshold;
    std::vector<const char*> keywords;
  };
  static const std::array<Kind, 4> kinds = {{
      {"tpv",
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
      {"factura",
       3,
       {"factura", "nif", "cif", "base imponible", "iva", "proveedor", "albarán", "nº factura",
        "total factura", "forma de pago", "vencimiento", "irpf"}},
      {"escandallo",
       2,
       {"escandallo", "ficha técnica", "ingrediente", "rendimiento", "merma", "coste unitario",
        "gramaje", "ración", "mise en place"}},
      {"menu",
       2,
       {"menú", "carta", "entrante", "principal", "postre", "precio", "plato", "pvp", "€",
        "primero", "segundo", "aperitivo", "bebida", "ensalada", "carne", "pescado", "marisco"}},
  }};
  const std::string lower = ss(qs(text).toLower());
  for (const Kind& k : kinds) {
    int score = 0;
    for (const char* kw : k.keywords) {
      if (lower.find(kw) != std::string::npos && ++score >= k.threshold) return k.tipo;
    }
  }
  return TIPO_GENERICO;
}

ResumenTpv extract_tpv(std::string_view text, const std::vector<Table>& tables) {
  ResumenTpv r;
  const QString lower = qs(text).toLower();

  static const std::vector<QRegularExpression> total_rx = {
      labelled_amount(QStringLiteral(R"(total\s*(?:de\s+)?(?:ventas|neto|bruto))")),
      labelled_amount(QStringLiteral(R"((?<!\p{L})total)"), QStringLiteral(R"(\s*€)")),
      labelled_amount(QStringLiteral(R"(ventas\s*totales?)")),
      labelled_amount(QStringLiteral(R"(importe\s*total)")),
      labelled_amount(QStringLiteral(R"(total\s+(?:caja|d[ií]a|general|facturado|cobrado))")),
      labelled_amount(QStringLiteral(R"((?<!\p{L})total)")),
  };
  if (auto v = first_amount(total_rx, lower)) r.total_ventas = *v;

  static const std::vector<QRegularExpression> ops_rx = {
      make_rx(QStringLiteral(
          R"((?:n\.?\s?[º°]\.?|núm\.?|num\.?|número)\s*(?:de\s*)?)"
          R"((?:operaciones?|tickets?|comandas?|transacciones)[:\s.]*(\d+)(?![.,]\d))")),
      make_rx(QStringLiteral(R"(\b(?:operaciones|tickets|comandas|transacciones))"
                             R"((?:\h+(?:emitidos|realizad[oa]s|totales|cobrad[oa]s))?)"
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
      labelled_amount(QStringLiteral(R"(ticket\s*(?:medio|promedio))")),
      labelled_amount(QStringLiteral(R"(media\s*(?:por\s*)?(?:ticket|mesa|comensal))")),
  };
  if (auto v = first_amount(ticket_rx, lower)) r.ticket_medio = *v;
  if (r.total_ventas > 0 && r.num_operaciones > 0 && r.ticket_medio == 0.0)
    r.ticket_medio = r.total_ventas / static_cast<double>(r.num_operaciones);

  static const std::array<std::pair<const char*, QRegularExpression>, 4> pay_rx = {{
      {"efectivo", labelled_amount(QStringLiteral(R"(\befectivo(?:\h*\(\d{1,4}\))?)"))},
      {"tarjeta",
       labelled_amount(QStringLiteral(
           R"(\btarjetas?(?:\h+(?:de\h+)?(?:cr[ée]dito|d[ée]bito|bancarias?|visa|mastercard))?)"
           R"((?:\h*\(\d{1,4}\))?)"))},
      {"bizum", labelled_amount(QStringLiteral(R"(\bbizum(?:\h*\(\d{1,4}\))?)"))},
      {"transferencia", labelled_amount(QStringLiteral(
                            R"(\btransferencias?(?:\h+bancarias?)?(?:\h*\(\d{1,4}\))?)"))},
  }};
  for (const auto& [name, rx] : pay_rx) {
    const auto m = rx.match(lower);
    if (m.hasMatch()) r.formas_pago.emplace_back(name, parse_price(ss(m.captured(1))));
  }

  for (const Table& t : tables) {
    for (auto& p : parse_menu_table(t)) {
      // Labelled figures ("Nº de tickets: 34") and takings are not dishes.
      if (!is_payment_or_service(p.nombre) && p.nombre.find(':') == std::string::npos)
        r.platos_vendidos.push_back(std::move(p));
    }
  }
  if (r.platos_vendidos.empty()) r.platos_vendidos = sold_dishes_from_text(qs(text));

  static const std::array<std::pair<const char*, QRegularExpression>, 4> service_rx = {{
      {"comida", labelled_amount(QStringLiteral(
                     R"(\b(?:servicio\h+(?:de\h+)?)?comidas?\b(?:\h*\(\d+[^)\n]*\))?)"))},
      {"cena", labelled_amount(QStringLiteral(
                   R"(\b(?:servicio\h+(?:de\h+)?)?cenas?\b(?:\h*\(\d+[^)\n]*\))?)"))},
      {"desayuno", labelled_amount(QStringLiteral(
                       R"(\b(?:servicio\h+(?:de\h+)?)?desayunos?\b(?:\h*\(\d+[^)\n]*\))?)"))},
      {"almuerzo", labelled_amount(QStringLiteral(
                       R"(\b(?:servicio\h+(?:de\h+)?)?almuerzos?\b(?:\h*\(\d+[^)\n]*\))?)"))},
  }};
  for (const auto& [name, rx] : service_rx) {
    const auto m = rx.match(lower);
    if (m.hasMatch()) r.servicios.emplace_back(name, parse_price(ss(m.captured(1))));
  }
  return r;
}

Factura extract_invoice(std::string_view text, const std::vector<Table>& tables) {
  Factura f;
  const QString original = qs(text);
  const QString lower = original.toLower();

  // Tax identifier: NIF, CIF, N.I.F., C.I.F., NIF-IVA, CIF/NIF, with an optional country
  // prefix ES; the identifier may be written with hyphens, points or one space inside.
  static const QRegularExpression nif_rx =
      make_rx(QStringLiteral(R"((?<!\p{L})(?:n\.?\h?i\.?\h?f|c\.?\h?i\.?\h?f)\.?)"
                             R"((?:\h*[-/]\h*(?:n\.?i\.?f|c\.?i\.?f|iva|vat)\.?)?[\s:.º°]*)"
                             R"((?:es[\h-]?)?([a-z0-9](?:[.\- ]?[a-z0-9]){7,9}))"),
              true);
  static const QRegularExpression spanish_id =
      make_rx(QStringLiteral(R"(^(?:[A-Za-z]\d{7}[A-Za-z0-9]|\d{8}[A-Za-z]))"));
  auto nit = nif_rx.globalMatch(original);
  while (nit.hasNext() && f.nif.empty()) {
    QString id = nit.next().captured(1);
    id.remove(QRegularExpression(QStringLiteral(R"([.\- ])")));
    const auto m = spanish_id.match(id);
    if (m.hasMatch()) {
      f.nif = ss(m.captured(0));
    } else if (id.size() >= 8) {
      int digits = 0;
      for (QChar c : id)
        if (c.isDigit()) ++digits;
      if (digits >= 6) f.nif = ss(id);
    }
  }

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

  static const QString rate = QStringLiteral(R"((?:\s*\(?\s*\d{1,2}(?:[.,]\d{1,2})?\s*%?\s*\)?)?)");
  static const std::vector<QRegularExpression> base_rx = {
      labelled_amount(QStringLiteral(R"((?:base|b\.)\s*imp(?:onible|\.)?)") + rate)};
  if (auto v = first_amount(base_rx, lower)) f.base_imponible = *v;

  static const std::vector<QRegularExpression> iva_rx = {
      labelled_amount(QStringLiteral(R"((?<!\p{L})(?:cuota\s*(?:de\s*)?)?i\.?v\.?a\b\.?)") + rate)};
  if (auto v = first_amount(iva_rx, lower)) f.iva = *v;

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

  static const std::initializer_list<const char*> item_keys = {
      "descripci", "concepto", "artículo", "articulo", "producto", "denominaci", "detalle"};
  for (const Table& t : tables) {
    if (t.size() < 2) continue;
    const LineColumns lc = line_columns(t.front(), item_keys);
    // A summary table: "Base imponible | IVA | Total" over one row of amounts.
    if (!lc.header_is_data) {
      for (std::size_t r = 1; r < t.size(); ++r) {
        for (std::size_t c = 0; c < t.front().size() && c < t[r].size(); ++c) {
          const std::string h = lower_trimmed(t.front()[c]);
          const std::string v = cell_at(t[r], c);
          if (v.empty() || is_percentage(v) || !is_amount_cell(v)) continue;
          const double amount = parse_price(v);
          if (h.find("base") != std::string::npos) {
            if (f.base_imponible == 0.0) f.base_imponible = amount;
          } else if (h.find("cuota") != std::string::npos || h == "iva" ||
                     h.find("importe iva") != std::string::npos ||
                     h.find("total iva") != std::string::npos) {
            if (f.iva == 0.0) f.iva = amount;
          } else if (h.rfind("total", 0) == 0 && h.find("iva") == std::string::npos) {
            if (f.total == 0.0) f.total = amount;
          }
        }
      }
    }
    for (std::size_t r = lc.header_is_data ? 0 : 1; r < t.size(); ++r) {
      const TableRow& row = t[r];
      if (row.size() < 2) continue;
      const std::string name = line_name(row, lc);
      if (!has_letters(name, 2) || is_summary_line(name)) continue;
      static const QRegularExpression other = make_rx(
          QStringLiteral(R"(\b(?:vencimiento|irpf|retenci[oó]n|cuota|forma\s+de\s+pago)\b)"), true);
      if (other.match(qs(name)).hasMatch() || name.find(':') != std::string::npos) continue;
      const double amount = line_amount(row, lc);
      if (amount > 0) f.items.push_back({name, amount});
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
    const auto [bases, n_bases] = sum_all(base_rx.front());
    const auto [ivas, n_ivas] = sum_all(iva_rx.front());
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
  return f;
}

Escandallo extract_escandallo(std::string_view text, const std::vector<Table>& tables) {
  Escandallo e;
  const QString original = qs(text);

  // The dish: a "Plato:" / "Receta:" label first; then a "Ficha técnica" or
  // "Escandallo" heading followed by the name on its line or on the next one; the
  // heading itself is never the name.
  static const QRegularExpression label_rx =
      make_rx(QStringLiteral(
                  R"((?m)^\h*(?:nombre\h+del\h+plato|plato|receta|elaboraci[oó]n|denominaci[oó]n))"
                  R"(\h*[:\-–]\h*(\S[^\n]*))"),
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
  for (const Table& t : tables) {
    if (t.size() < 2) continue;
    const LineColumns lc = line_columns(t.front(), ingredient_keys);
    for (std::size_t r = lc.header_is_data ? 0 : 1; r < t.size(); ++r) {
      const TableRow& row = t[r];
      if (row.size() < 2) continue;
      const std::string name = line_name(row, lc);
      if (qs(name).size() <= 1 || !has_letters(name, 1)) continue;
      if (is_summary_line(name) || not_ingredient.match(qs(name)).hasMatch()) continue;
      e.ingredientes.push_back({name, line_amount(row, lc)});
    }
  }
  for (const auto& i : e.ingredientes)
    e.coste_total += i.coste;
  if (e.raciones > 0) e.coste_racion = e.coste_total / static_cast<double>(e.raciones);
  return e;
}

}  // namespace fondalia::pdf_rules
