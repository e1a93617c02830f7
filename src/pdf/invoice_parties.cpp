#include "pdf/invoice_parties.hpp"

#include <algorithm>
#include <vector>

#include "pdf/rule_support.hpp"

namespace fondalia::pdf_rules {

using namespace pdf_detail;

namespace {

struct Found {
  QString id;
  qsizetype start, end;  // of the whole match in the text
};

// Labelled identifiers: NIF, CIF, N.I.F., C.I.F., NIF-IVA, CIF/NIF, with an optional
// country prefix ES; the identifier may be written with hyphens, points or one space.
std::vector<Found> labelled_ids(const QString& text) {
  static const QRegularExpression nif_rx =
      make_rx(QStringLiteral(R"((?<!\p{L})(?:n\.?\h?i\.?\h?f|c\.?\h?i\.?\h?f|vat|dni)\.?)"
                             R"((?:\h*[-/]\h*(?:n\.?i\.?f|c\.?i\.?f|iva|vat)\.?)?[\s:.º°]*)"
                             R"((?:es[\h-]?)?([a-z0-9](?:[.\- ]?[a-z0-9]){7,9}))"),
              true);
  static const QRegularExpression spanish_id =
      make_rx(QStringLiteral(R"(^(?:[A-Za-z]\d{7}[A-Za-z0-9]|\d{8}[A-Za-z]))"));
  static const QRegularExpression separators = make_rx(QStringLiteral(R"([.\- ])"));
  std::vector<Found> out;
  auto it = nif_rx.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    QString id = m.captured(1);
    id.remove(separators);
    const auto s = spanish_id.match(id);
    if (s.hasMatch()) {
      out.push_back({s.captured(0), m.capturedStart(0), m.capturedEnd(0)});
    } else if (id.size() >= 8) {
      int digits = 0;
      for (QChar c : id)
        if (c.isDigit()) ++digits;
      if (digits >= 6) out.push_back({id, m.capturedStart(0), m.capturedEnd(0)});
    }
  }
  if (!out.empty()) return out;
  // No label anywhere: identifiers standing alone ("B41234567").
  static const QRegularExpression bare = make_rx(
      QStringLiteral(R"((?<![\p{L}\d])([A-HJ-NP-SUVW]\d{7}[A-J0-9]|\d{8}[A-Z])(?![\p{L}\d]))"));
  auto b = bare.globalMatch(text);
  while (b.hasNext()) {
    const auto m = b.next();
    out.push_back({m.captured(1), m.capturedStart(0), m.capturedEnd(0)});
  }
  return out;
}

// Where the customer's block starts: a "Cliente" / "Facturar a" / "Destinatario" label
// (not "Nº de cliente", which is a reference of the supplier's).
std::vector<qsizetype> customer_labels(const QString& text) {
  static const QRegularExpression rx = make_rx(
      QStringLiteral(
          R"((?<!\p{L})(?<!n[º°]\h)(?<!n[º°]\hde\h)(?<!c[óo]digo\hde\h)(?<!c[óo]d\.\h)(?<!ref\.\h))"
          R"((?:datos\h+(?:fiscales\h+)?del\h+)?(?:cliente|destinatario|facturar\h+a|facturado\h+a)"
          R"(|receptor|comprador|adquiriente|adquirente)(?!\p{L})(?!\h*(?:n[º°]|c[óo]d|n[úu]m)))"),
      true);
  std::vector<qsizetype> out;
  auto it = rx.globalMatch(text);
  while (it.hasNext())
    out.push_back(it.next().capturedStart(0));
  return out;
}

QString line_at(const QString& text, qsizetype pos, qsizetype* line_start = nullptr) {
  const qsizetype a = text.lastIndexOf(QLatin1Char('\n'), pos > 0 ? pos - 1 : 0) + 1;
  qsizetype b = text.indexOf(QLatin1Char('\n'), pos);
  if (b < 0) b = text.size();
  if (line_start) *line_start = a;
  return text.mid(a, b - a);
}

// A company name: ends in a company form (S.L., S.A., S.L.U., S.Coop., C.B.).
bool is_company(const QString& s) {
  static const QRegularExpression rx =
      make_rx(QStringLiteral(
                  R"(\p{L}.*(?:\bS\.?\h?L\.?(?:U\.?|L\.?)?|\bS\.?\h?A\.?(?:U\.?)?|\bS\.?\h?Coop\.?)"
                  R"(|\bC\.?\h?B\.?|\bS\.?\h?C\.?|\bSLU|\bSAU)\h*$)"),
              true);
  return rx.match(s).hasMatch();
}

QString clean_party(QString s) {
  static const QRegularExpression label = make_rx(
      QStringLiteral(R"(^\h*(?:proveedor|emisor|raz[oó]n\h+social|empresa|vendedor)\h*[:.\-]?\h*)"),
      true);
  static const QRegularExpression ends =
      make_rx(QStringLiteral(R"(^[\s·|•,;:\-–]+|[\s·|•,;:\-–]+$)"));
  s.remove(label);
  s.remove(ends);
  return s.simplified();
}

// The pieces of a line: text set far apart on one line belongs to different blocks.
QStringList pieces(const QString& line) {
  static const QRegularExpression gap = make_rx(QStringLiteral(R"(\h{3,}|\h[·|•]\h)"));
  QStringList out;
  for (const QString& p : line.split(gap, Qt::SkipEmptyParts))
    if (!p.trimmed().isEmpty()) out << p.trimmed();
  return out;
}

bool names_a_party(const QString& s) {
  static const QRegularExpression not_a_name = make_rx(
      QStringLiteral(R"(^(?:factura|fecha|cliente|destinatario|c/|calle|avda|avenida|pol[íi]gono)"
                     R"(|tel|tlf|e-?mail|www|cp\b|\d|especificaci|pedido|albar|observaci|datos)"
                     R"(|direcci|domicilio|forma\b|p[áa]gina|n[º°]|ref|concepto|descripci|total))"),
      true);
  int letters = 0;
  for (QChar c : s)
    if (c.isLetter()) ++letters;
  return letters >= 3 && !not_a_name.match(s).hasMatch() && !s.contains(QLatin1Char(':'));
}

// A piece of a line: text set far apart on one line belongs to different blocks (the
// supplier's on the left, the customer's on the right).
struct Piece {
  QString text;
  int line;
  qsizetype column, start, end;  // column within its line; start and end in the text
};

std::vector<Piece> text_pieces(const QString& text) {
  static const QRegularExpression piece = make_rx(QStringLiteral(R"(\S+(?:\h{1,2}\S+)*)"));
  std::vector<Piece> out;
  qsizetype line_start = 0;
  int line = 0;
  for (const QString& l : text.split(QLatin1Char('\n'))) {
    auto it = piece.globalMatch(l);
    while (it.hasNext()) {
      const auto m = it.next();
      out.push_back({m.captured(0), line, m.capturedStart(0), line_start + m.capturedStart(0),
                     line_start + m.capturedEnd(0)});
    }
    line_start += l.size() + 1;
    ++line;
  }
  return out;
}

// The pieces of the customer's block: from its label, the pieces below it in its column,
// down to the first line holding a tax identifier (at most six lines).
std::vector<std::pair<qsizetype, qsizetype>> customer_block(const QString& text,
                                                            const std::vector<Found>& ids) {
  const std::vector<Piece> pieces = text_pieces(text);
  std::vector<std::pair<qsizetype, qsizetype>> out;
  const auto holds_id = [&](const Piece& p) {
    return std::any_of(ids.begin(), ids.end(),
                       [&](const Found& f) { return f.start < p.end && f.end > p.start; });
  };
  for (const qsizetype at : customer_labels(text)) {
    std::size_t k = 0;
    while (k < pieces.size() && pieces[k].end <= at)
      ++k;
    if (k == pieces.size()) continue;
    const Piece& label = pieces[k];
    const qsizetype from = std::min(label.column, at - (label.start - label.column));
    // Where the block's column ends: the next piece on the label's line, if any.
    qsizetype to = 1 << 30;
    if (k + 1 < pieces.size() && pieces[k + 1].line == label.line) to = pieces[k + 1].column;
    bool found_id = false;
    for (std::size_t i = k; i < pieces.size() && !found_id; ++i) {
      const Piece& p = pieces[i];
      if (p.line > label.line + 6) break;
      const bool in_column =
          i == k || (p.column + 2 >= from && p.column < to && (from > 0 || p.column < to));
      if (!in_column) continue;
      out.emplace_back(i == k ? at : p.start, p.end);
      if (holds_id(p)) {
        // The rest of the identifier's line within the column belongs to it too.
        found_id = true;
      }
    }
  }
  return out;
}

}  // namespace

InvoiceIssuer read_issuer(std::string_view utf8) {
  const QString text = qs(utf8);
  const std::vector<Found> ids = labelled_ids(text);
  const std::vector<std::pair<qsizetype, qsizetype>> customer = customer_block(text, ids);
  const auto in_customer = [&](qsizetype pos) {
    for (const auto& [a, b] : customer)
      if (pos >= a && pos < b) return true;
    return false;
  };
  InvoiceIssuer out;
  const Found* issuer = nullptr;
  for (const Found& f : ids) {
    if (!in_customer(f.start)) {
      issuer = &f;
      break;
    }
  }
  if (!issuer && !ids.empty()) issuer = &ids.front();
  if (issuer) out.nif = ss(issuer->id);

  // The issuer's name: a labelled one; else the first company name outside the
  // customer's block; else what stands before the identifier on its line or on the line
  // above it.
  static const QRegularExpression labelled = make_rx(
      QStringLiteral(R"((?m)^\h*(?:proveedor|emisor|raz[oó]n\h+social|vendedor)\h*:\h*([^\n]+))"),
      true);
  if (const auto m = labelled.match(text); m.hasMatch() && !in_customer(m.capturedStart(0))) {
    const QStringList p = pieces(m.captured(1));
    if (!p.isEmpty() && names_a_party(clean_party(p.front())))
      out.proveedor = ss(clean_party(p.front()));
  }
  if (out.proveedor.empty()) {
    for (const Piece& p : text_pieces(text)) {
      if (in_customer(p.start)) continue;
      for (const QString& part : pieces(p.text)) {
        const QString name = clean_party(part);
        if (is_company(name) && names_a_party(name)) {
          out.proveedor = ss(name);
          break;
        }
      }
      if (!out.proveedor.empty()) break;
    }
  }
  if (out.proveedor.empty() && issuer) {
    qsizetype start = 0;
    const QString line = line_at(text, issuer->start, &start);
    const QString before = clean_party(line.left(issuer->start - start));
    const QStringList p = pieces(before);
    if (!p.isEmpty() && names_a_party(clean_party(p.back()))) {
      out.proveedor = ss(clean_party(p.back()));
    } else if (start > 0) {
      const QString above = line_at(text, start - 1);
      const QStringList q = pieces(above);
      if (!q.isEmpty() && names_a_party(clean_party(q.front())) && !in_customer(start - 1))
        out.proveedor = ss(clean_party(q.front()));
    }
  }
  return out;
}

}  // namespace fondalia::pdf_rules
