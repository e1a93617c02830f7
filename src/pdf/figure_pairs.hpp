// Labels and figures that stand apart from each other on the page. Back-office reports
// print their key figures as cards: a large amount with a small label above or below it
// ("VENTAS TOTALES" over "2.037,10 €"), several cards side by side. Read line by line,
// the labels of one row of cards come before or after all their amounts, so no label is
// next to its own figure. Rebuilt tables keep each card in its column: a row of labels
// and the row of figures beside it pair up cell by cell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pdf/extraction_records.hpp"

namespace fondalia::pdf_rules {

struct LabelledFigure {
  std::string label;  // as printed
  std::string value;  // the figure's text as printed ("2.037,10 €", "87")
};

// The label-figure pairs of card rows, in document order. A table whose first card row
// prints figures before labels has its labels below the figures throughout. When `rest`
// is given, it receives the tables without the rows that were paired (a list of items
// sold under the cards must not take a row of card labels for its header).
std::vector<LabelledFigure> card_figures(const std::vector<Table>& tables,
                                         std::vector<Table>* rest = nullptr);

// The same pairing on the laid-out text, whose lines keep the cards' columns two spaces
// or more apart: a line of labels and the line of as many figures beside it.
std::vector<LabelledFigure> text_card_figures(std::string_view text);

// The pairs of the text and of the tables written as "label: value" lines, so label rules
// read them like any labelled line of text.
std::string card_figure_lines(std::string_view text, const std::vector<Table>& tables,
                              std::vector<Table>* rest = nullptr);

}  // namespace fondalia::pdf_rules
