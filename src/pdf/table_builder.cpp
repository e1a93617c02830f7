// How tables are found, and why this way:
//  1. Words are gathered into text lines by their vertical centres; a "line" whose words
//     stand above one another (a table head over two lines) is cut back into its lines.
//  2. A line is cut into segments wherever the horizontal gap between two words is wider
//     than about one character height: words of one phrase are a space apart, columns of
//     a table much further. A dot leader ("Paella ........ 14,50") always cuts, and its
//     dots are dropped.
//  3. A table is a run of consecutive lines with two or more segments; a line with one
//     segment (a section heading, a wrapped description) stays inside the run when a
//     line with several segments follows within four lines. A large vertical gap ends the run.
//  4. Columns are the bands where the segments of the run's multi-segment lines overlap
//     horizontally (left-, right- or centre-aligned cells all overlap their column).
//  5. A page set in two columns ("name price    name price") would otherwise give one
//     four-column table that pairs names with the wrong prices: the run is cut where a
//     column of numbers is followed, across a wide gap, by a column of words.
//  6. A one-cell row in a text column other than the first continues the cell above it
//     (a description that wraps inside its cell).
// The reader we use gives words and boxes but not the ruling lines a PDF may draw, so
// alignment alone decides; tables ruled or not come out the same way.
#include "pdf/table_builder.hpp"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cmath>

namespace fondalia {

namespace {

struct Seg {
  std::string text;
  double x0, x1;
};

struct Line {
  double y0, y1;
  std::vector<PageWord> words;
  std::vector<Seg> segs;
  double height() const { return std::max(1.0, y1 - y0); }
};

bool is_leader_char(QChar c) {
  return c == QLatin1Char('.') || c == QChar(0x00B7) || c == QLatin1Char('_') || c == QChar(0x2026);
}

// Splits a word into its text and whether it starts/ends with a dot leader, which is
// removed ("Paella........" → "Paella", leader after).
struct WordParts {
  QString text;
  bool leader_before = false, leader_after = false;
};

WordParts strip_leaders(const QString& w) {
  WordParts p;
  qsizetype b = 0, e = w.size();
  while (b < e && is_leader_char(w[b]))
    ++b;
  while (e > b && is_leader_char(w[e - 1]))
    --e;
  const qsizetype lead = b, trail = w.size() - e;
  p.text = w.mid(b, e - b);
  if (p.text.isEmpty()) {
    if (w.size() >= 2 || w[0] == QChar(0x2026)) {
      p.leader_before = p.leader_after = true;
    } else {
      p.text = w;  // a lone point or middle dot is punctuation, not a leader
    }
    return p;
  }
  p.leader_before = lead >= 2;
  if (trail >= 2 || (trail == 1 && w[w.size() - 1] == QChar(0x2026))) {
    p.leader_after = true;
  } else if (trail == 1) {
    p.text = w.mid(b);  // a final point belongs to the word ("Sta.", "8,50.")
  }
  return p;
}

void segment(Line& line) {
  std::sort(line.words.begin(), line.words.end(),
            [](const PageWord& a, const PageWord& b) { return a.x0 < b.x0; });
  const double gap_limit = std::max(4.0, 0.9 * line.height());
  // Spaced leaders (". . . . .") arrive as one word per point: two or more lone leader
  // characters in a row are a leader too.
  const auto lone_leader = [&](std::size_t i) {
    if (i >= line.words.size()) return false;
    const QString t = QString::fromStdString(line.words[i].text);
    return t.size() == 1 && is_leader_char(t[0]);
  };
  bool cut_next = true;
  double prev_x1 = 0;
  for (std::size_t i = 0; i < line.words.size(); ++i) {
    const PageWord& w = line.words[i];
    if (lone_leader(i) && ((i > 0 && lone_leader(i - 1)) || lone_leader(i + 1))) {
      cut_next = true;
      continue;
    }
    const WordParts parts = strip_leaders(QString::fromStdString(w.text));
    if (parts.text.isEmpty()) {
      cut_next = cut_next || parts.leader_after;
      continue;
    }
    const bool cut =
        cut_next || parts.leader_before || line.segs.empty() || (w.x0 - prev_x1) > gap_limit;
    if (cut) {
      line.segs.push_back({parts.text.toStdString(), w.x0, w.x1});
    } else {
      Seg& s = line.segs.back();
      s.text += ' ';
      s.text += parts.text.toStdString();
      s.x1 = std::max(s.x1, w.x1);
    }
    prev_x1 = w.x1;
    cut_next = parts.leader_after;
  }
}

// Words of one text line never stand above one another. A table head set over two lines
// ("Cantidad" above "bruta (kg)") with one-line heads centred between them ("Ingrediente")
// chains into one tall line, the centred heads bridging the two: such a line is cut back
// into the lines its words were set on, so that each column's head keeps its own words.
// Only words with a letter or a digit count: character recognition reads a table's
// ruling as tall blank "words" that span several lines, and a line holding one is left as
// it is.
bool has_text(const PageWord& w) {
  for (const QChar c : QString::fromStdString(w.text))
    if (c.isLetterOrNumber()) return true;
  return false;
}

bool stacked(const Line& l, double typical_height) {
  std::vector<const PageWord*> words;
  for (const PageWord& w : l.words) {
    if (w.y1 - w.y0 > 2.5 * typical_height) return false;
    if (has_text(w)) words.push_back(&w);
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (std::size_t j = i + 1; j < words.size(); ++j) {
      const PageWord& a = *words[i];
      const PageWord& b = *words[j];
      const double overlap = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
      const double narrower = std::min(a.x1 - a.x0, b.x1 - b.x0);
      if (narrower > 0 && overlap > 0.3 * narrower) return true;
    }
  }
  return false;
}

std::vector<Line> split_stacked(std::vector<Line> lines) {
  std::vector<Line> out;
  for (Line& l : lines) {
    if (l.words.size() < 2) {
      out.push_back(std::move(l));
      continue;
    }
    std::vector<double> heights;
    for (const PageWord& w : l.words)
      heights.push_back(w.y1 - w.y0);
    std::nth_element(heights.begin(), heights.begin() + static_cast<long>(heights.size() / 2),
                     heights.end());
    const double h = std::max(1.0, heights[heights.size() / 2]);
    if (!stacked(l, h)) {
      out.push_back(std::move(l));
      continue;
    }
    std::sort(l.words.begin(), l.words.end(),
              [](const PageWord& a, const PageWord& b) { return a.y0 + a.y1 < b.y0 + b.y1; });
    std::vector<Line> parts;
    double last_centre = 0;
    for (const PageWord& w : l.words) {
      const double c = (w.y0 + w.y1) / 2;
      if (parts.empty() || c - last_centre > 0.25 * h) {
        parts.push_back({w.y0, w.y1, {w}, {}});
      } else {
        Line& p = parts.back();
        p.y0 = std::min(p.y0, w.y0);
        p.y1 = std::max(p.y1, w.y1);
        p.words.push_back(w);
      }
      last_centre = c;
    }
    for (Line& p : parts)
      out.push_back(std::move(p));
  }
  return out;
}

std::vector<Line> group_lines(const std::vector<PageWord>& words) {
  std::vector<PageWord> sorted;
  for (const auto& w : words) {
    if (!w.text.empty() && w.y1 > w.y0) sorted.push_back(w);
  }
  std::sort(sorted.begin(), sorted.end(), [](const PageWord& a, const PageWord& b) {
    const double ca = (a.y0 + a.y1) / 2, cb = (b.y0 + b.y1) / 2;
    return ca != cb ? ca < cb : a.x0 < b.x0;
  });
  std::vector<Line> lines;
  for (const auto& w : sorted) {
    const double c = (w.y0 + w.y1) / 2;
    if (!lines.empty()) {
      Line& l = lines.back();
      const double lc = (l.y0 + l.y1) / 2;
      if (std::abs(c - lc) <= 0.5 * std::max(l.height(), w.y1 - w.y0)) {
        l.y0 = std::min(l.y0, w.y0);
        l.y1 = std::max(l.y1, w.y1);
        l.words.push_back(w);
        continue;
      }
    }
    lines.push_back({w.y0, w.y1, {w}, {}});
  }
  lines = split_stacked(std::move(lines));
  for (auto& l : lines)
    segment(l);
  return lines;
}

struct Band {
  double x0, x1;
};

bool is_numeric_text(const std::string& s) {
  static const QRegularExpression rx(QStringLiteral(R"(^[\d.,\s€%xX×+-]*\d[\d.,\s€%xX×+-]*$)"),
                                     QRegularExpression::UseUnicodePropertiesOption);
  return rx.match(QString::fromStdString(s)).hasMatch();
}

std::size_t band_of(const std::vector<Band>& bands, const Seg& s) {
  std::size_t best = 0;
  double best_score = -1e300;
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const double overlap = std::min(bands[i].x1, s.x1) - std::max(bands[i].x0, s.x0);
    if (overlap > best_score) {
      best_score = overlap;
      best = i;
    }
  }
  return best;
}

// One block of lines → tables (one, or two or more when the page has side-by-side
// columns). Rows that end up empty are dropped.
void block_to_tables(const std::vector<const Line*>& block, std::vector<Table>& out) {
  // Column bands: the x ranges covered by the segments of enough lines. One line whose
  // text runs across two columns ("Turno: completo   Camarero: Luis" over a name and a
  // units column) must not fuse them, so in a run of six lines or more a stretch covered
  // by only one line in six does not join two columns.
  std::vector<const Line*> multi;
  std::vector<double> xs;
  for (const Line* l : block) {
    if (l->segs.size() < 2) continue;
    multi.push_back(l);
    for (const Seg& s : l->segs) {
      xs.push_back(s.x0);
      xs.push_back(s.x1);
    }
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  const std::size_t tolerance = multi.size() >= 6 ? multi.size() / 6 : 0;
  std::vector<Band> bands;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    const double a = xs[i], b = xs[i + 1], mid = (a + b) / 2;
    std::size_t cover = 0;
    for (const Line* l : multi) {
      for (const Seg& s : l->segs) {
        if (s.x0 <= mid && mid <= s.x1) {
          ++cover;
          break;
        }
      }
    }
    if (cover <= tolerance) continue;
    if (!bands.empty() && a <= bands.back().x1 + 1.0) {
      bands.back().x1 = b;
    } else {
      bands.push_back({a, b});
    }
  }
  if (bands.size() < 2) return;

  // Cells of every row, with where each cell's text starts.
  std::vector<std::vector<std::string>> grid;
  std::vector<std::vector<double>> starts;
  for (const Line* l : block) {
    std::vector<std::string> row(bands.size());
    std::vector<double> x0(bands.size(), 0.0);
    for (const Seg& s : l->segs) {
      const std::size_t b = band_of(bands, s);
      std::string& cell = row[b];
      if (!cell.empty())
        cell += ' ';
      else
        x0[b] = s.x0;
      cell += s.text;
    }
    grid.push_back(std::move(row));
    starts.push_back(std::move(x0));
  }
  // The usual distance from one line to the next: a cell's text that wraps keeps to it, a
  // heading after the table stands further off.
  double usual_pitch = 0;
  {
    std::vector<double> pitch;
    for (std::size_t i = 1; i < block.size(); ++i)
      pitch.push_back(block[i]->y0 - block[i - 1]->y0);
    if (!pitch.empty()) {
      std::nth_element(pitch.begin(), pitch.begin() + static_cast<long>(pitch.size() / 2),
                       pitch.end());
      usual_pitch = pitch[pitch.size() / 2];
    }
  }

  // Numeric bands, for the side-by-side cut and the wrapped-cell rule.
  std::vector<bool> numeric(bands.size(), false);
  // Columns of names (long texts), as opposed to short tokens such as units ("kg", "L").
  std::vector<bool> names(bands.size(), false);
  for (std::size_t c = 0; c < bands.size(); ++c) {
    int filled = 0, numbers = 0;
    qsizetype length = 0;
    for (const auto& row : grid) {
      if (row[c].empty()) continue;
      ++filled;
      if (is_numeric_text(row[c])) ++numbers;
      length += QString::fromStdString(row[c]).size();
    }
    numeric[c] = filled > 0 && numbers * 10 >= filled * 6;
    // Units of measure ("kg", "sobre", "manojo") are short words too; names run longer.
    names[c] = filled > 0 && length >= 7 * static_cast<qsizetype>(filled);
  }
  double median_height = 0;
  {
    std::vector<double> h;
    h.reserve(block.size());
    for (const Line* l : block)
      h.push_back(l->height());
    std::nth_element(h.begin(), h.begin() + static_cast<long>(h.size() / 2), h.end());
    median_height = h[h.size() / 2];
  }
  std::vector<std::size_t> cuts = {0};
  for (std::size_t c = 0; c + 1 < bands.size(); ++c) {
    if (numeric[c] && !numeric[c + 1] && names[c + 1] && c + 1 - cuts.back() >= 2 &&
        bands[c + 1].x0 - bands[c].x1 > 1.5 * median_height)
      cuts.push_back(c + 1);
  }
  cuts.push_back(bands.size());

  for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
    const std::size_t from = cuts[k], to = cuts[k + 1];
    Table table;
    std::size_t last_row = 0;  // the line of the grid the table's last row came from
    for (std::size_t g = 0; g < grid.size(); ++g) {
      const auto& row = grid[g];
      TableRow cells;
      int filled = 0;
      std::size_t only = 0;
      for (std::size_t c = from; c < to; ++c) {
        if (row[c].empty()) {
          cells.emplace_back(std::nullopt);
        } else {
          cells.emplace_back(row[c]);
          ++filled;
          only = c;
        }
      }
      if (filled == 0) continue;
      // A lone piece of text in a later text column continues the cell above it when it
      // starts where that cell starts and follows it closely.
      const double tolerance = std::max(3.0, 0.3 * block[g]->height());
      if (filled == 1 && only > from && !numeric[only] && !table.empty() &&
          table.back()[only - from] &&
          std::abs(starts[g][only] - starts[last_row][only]) <= tolerance &&
          block[g]->y0 - block[g - 1]->y0 <= 1.25 * usual_pitch) {
        *table.back()[only - from] += ' ' + row[only];
        continue;
      }
      table.push_back(std::move(cells));
      last_row = g;
    }
    int multi = 0;
    for (const auto& r : table) {
      const auto n = std::count_if(r.begin(), r.end(), [](const Cell& c) { return c.has_value(); });
      if (n >= 2) ++multi;
    }
    if (to - from >= 2 && table.size() >= 2 && multi >= 2) out.push_back(std::move(table));
  }
}

// A line made only of labelled values ("Plato: Lasaña   Categoría: Principales") is a
// block of fields, not a table row: set above a table, its pairs would otherwise share
// the table's columns and cut them wrongly.
bool is_label_line(const Line& l) {
  static const QRegularExpression rx(QStringLiteral(R"(^\p{L}[\p{L}\p{M} .º°ª/()'-]{1,34}:\s*\S)"),
                                     QRegularExpression::UseUnicodePropertiesOption);
  if (l.segs.empty()) return false;
  for (const Seg& s : l.segs)
    if (!rx.match(QString::fromStdString(s.text)).hasMatch()) return false;
  return true;
}

}  // namespace

std::string layout_text(const std::vector<PageWord>& words) {
  std::string out;
  for (const Line& l : group_lines(words)) {
    std::string line;
    for (const Seg& s : l.segs) {
      if (!line.empty()) line += "   ";
      line += s.text;
    }
    out += line;
    out += '\n';
  }
  return out;
}

std::vector<Table> build_tables(const std::vector<PageWord>& words) {
  const std::vector<Line> lines = group_lines(words);
  std::vector<Table> out;
  std::vector<const Line*> block;
  std::size_t pending_single = 0;  // one-segment lines waiting for a line with several
  const auto flush = [&] {
    block.resize(block.size() - pending_single);
    pending_single = 0;
    if (block.size() >= 2) block_to_tables(block, out);
    block.clear();
  };
  for (const Line& l : lines) {
    if (!block.empty()) {
      const Line& prev = *block.back();
      const double gap = l.y0 - prev.y1;
      if (gap > 2.5 * std::max(l.height(), prev.height())) flush();
    }
    // A label line ("Plato: …") never joins a table; nor does a line that fits no block.
    const bool label = is_label_line(l);
    if (!label && l.segs.size() >= 2) {
      block.push_back(&l);
      pending_single = 0;
    } else if (!label && !block.empty() && pending_single < 4 && !l.segs.empty()) {
      block.push_back(&l);
      ++pending_single;
    } else {
      flush();
    }
  }
  flush();
  return out;
}

}  // namespace fondalia
