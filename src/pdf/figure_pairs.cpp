#include "pdf/figure_pairs.hpp"

#include <optional>

#include "pdf/rule_support.hpp"

namespace fondalia::pdf_rules {

using namespace pdf_detail;

namespace {

enum class RowKind { other, labels, figures };

bool is_figure(const QString& cell) {
  // An amount (with or without a euro sign) or a plain count; never a date or a time.
  static const QRegularExpression rx =
      make_rx(QStringLiteral(R"(^(?:€\s*)?-?\d[\d.,\x{a0} ]*(?:\s*(?:€|eur|%))?$)"), true);
  static const QRegularExpression date = make_rx(QStringLiteral(R"(\d[/:-]\d)"));
  return rx.match(cell).hasMatch() && !date.match(cell).hasMatch();
}

bool is_label(const QString& cell) {
  int letters = 0;
  for (QChar c : cell) {
    if (c.isDigit()) return false;
    if (c.isLetter()) ++letters;
  }
  return letters >= 3 && cell.size() <= 40 && !cell.contains(QLatin1Char(':'));
}

RowKind kind_of(const TableRow& row) {
  int labels = 0, figures = 0, filled = 0;
  for (const Cell& c : row) {
    if (!c) continue;
    const QString t = qs(*c).simplified();
    if (t.isEmpty()) continue;
    ++filled;
    if (is_figure(t))
      ++figures;
    else if (is_label(t))
      ++labels;
  }
  if (filled == 0) return RowKind::other;
  if (figures == filled) return RowKind::figures;
  if (labels == filled) return RowKind::labels;
  return RowKind::other;
}

std::vector<QString> filled_cells(const TableRow& row) {
  std::vector<QString> out;
  for (const Cell& c : row)
    if (c && !qs(*c).trimmed().isEmpty()) out.push_back(qs(*c).simplified());
  return out;
}

// Pairs a row of labels with a row of figures. As many labels as figures pair in order
// (a card's label and figure rarely start at the same x, so the columns they fall into
// may differ); otherwise every figure needs a label in its own column.
bool pair_rows(const TableRow& labels, const TableRow& figures, std::vector<LabelledFigure>& out) {
  const std::vector<QString> ls = filled_cells(labels), fs = filled_cells(figures);
  if (!ls.empty() && ls.size() == fs.size()) {
    for (std::size_t i = 0; i < ls.size(); ++i)
      out.push_back({ss(ls[i]), ss(fs[i])});
    return true;
  }
  std::vector<LabelledFigure> found;
  for (std::size_t c = 0; c < figures.size(); ++c) {
    if (!figures[c] || qs(*figures[c]).trimmed().isEmpty()) continue;
    if (c >= labels.size() || !labels[c] || qs(*labels[c]).trimmed().isEmpty()) return false;
    found.push_back({ss(qs(*labels[c]).simplified()), ss(qs(*figures[c]).simplified())});
  }
  if (found.empty()) return false;
  out.insert(out.end(), found.begin(), found.end());
  return true;
}

}  // namespace

std::vector<LabelledFigure> card_figures(const std::vector<Table>& tables,
                                         std::vector<Table>* rest) {
  std::vector<LabelledFigure> out;
  for (const Table& t : tables) {
    std::vector<bool> used(t.size(), false);
    const auto keep_rest = [&] {
      if (!rest) return;
      Table left;
      for (std::size_t i = 0; i < t.size(); ++i)
        if (!used[i]) left.push_back(t[i]);
      if (!left.empty()) rest->push_back(std::move(left));
    };
    std::vector<RowKind> kinds;
    kinds.reserve(t.size());
    for (const TableRow& r : t)
      kinds.push_back(kind_of(r));
    // Which way the cards are set: told by the first label row that touches a figure row.
    std::optional<bool> labels_above;
    for (std::size_t i = 0; i + 1 < t.size() && !labels_above; ++i) {
      if (kinds[i] == RowKind::labels && kinds[i + 1] == RowKind::figures) labels_above = true;
      if (kinds[i] == RowKind::figures && kinds[i + 1] == RowKind::labels) labels_above = false;
    }
    if (!labels_above) {
      keep_rest();
      continue;
    }
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
      const std::size_t l = *labels_above ? i : i + 1;
      const std::size_t f = *labels_above ? i + 1 : i;
      if (kinds[l] == RowKind::labels && kinds[f] == RowKind::figures &&
          pair_rows(t[l], t[f], out)) {
        used[i] = used[i + 1] = true;
        ++i;
      }
    }
    keep_rest();
  }
  return out;
}

std::vector<LabelledFigure> text_card_figures(std::string_view text) {
  // Each line of the laid-out text as a row of cells: columns stand two spaces or more
  // apart; blank lines between a card's label and its figure are skipped.
  static const QRegularExpression gap = make_rx(QStringLiteral(R"(\s{2,})"));
  std::vector<TableRow> rows;
  for (const QString& line : qs(text).split(QLatin1Char('\n'))) {
    const QString t = line.trimmed();
    if (t.isEmpty()) continue;
    TableRow row;
    for (const QString& c : t.split(gap, Qt::SkipEmptyParts))
      row.emplace_back(ss(c));
    rows.push_back(std::move(row));
  }
  std::vector<LabelledFigure> out;
  std::vector<RowKind> kinds;
  kinds.reserve(rows.size());
  for (const TableRow& r : rows)
    kinds.push_back(kind_of(r));
  std::optional<bool> labels_above;
  for (std::size_t i = 0; i + 1 < rows.size() && !labels_above; ++i) {
    if (rows[i].size() != rows[i + 1].size()) continue;
    if (kinds[i] == RowKind::labels && kinds[i + 1] == RowKind::figures) labels_above = true;
    if (kinds[i] == RowKind::figures && kinds[i + 1] == RowKind::labels) labels_above = false;
  }
  if (!labels_above) return out;
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    const std::size_t l = *labels_above ? i : i + 1;
    const std::size_t f = *labels_above ? i + 1 : i;
    if (kinds[l] != RowKind::labels || kinds[f] != RowKind::figures ||
        rows[l].size() != rows[f].size())
      continue;
    for (std::size_t c = 0; c < rows[l].size(); ++c)
      out.push_back({*rows[l][c], *rows[f][c]});
    ++i;
  }
  return out;
}

std::string card_figure_lines(std::string_view text, const std::vector<Table>& tables,
                              std::vector<Table>* rest) {
  std::string out;
  std::vector<LabelledFigure> pairs = text_card_figures(text);
  for (auto& p : card_figures(tables, rest))
    pairs.push_back(std::move(p));
  for (const LabelledFigure& p : pairs) {
    out += p.label;
    out += ": ";
    out += p.value;
    out += '\n';
  }
  return out;
}

}  // namespace fondalia::pdf_rules
