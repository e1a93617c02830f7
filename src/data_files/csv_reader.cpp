#include "data_files/csv_reader.hpp"

#include <algorithm>
#include <array>
#include <map>

namespace fondalia::data_files {

namespace {

// How many times `sep` appears outside quotes in each of the first lines.
std::vector<int> counts_per_line(std::string_view text, char sep, int max_lines) {
  std::vector<int> counts;
  int count = 0;
  bool quoted = false;
  bool any = false;
  for (std::size_t i = 0; i < text.size() && static_cast<int>(counts.size()) < max_lines; ++i) {
    const char c = text[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == '\n' || c == '\r')) {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any) counts.push_back(count);
      count = 0;
      any = false;
      continue;
    } else if (!quoted && c == sep) {
      ++count;
    }
    if (c != ' ' && c != '\t') any = true;
    if (c == '\t' && sep == '\t') any = true;
  }
  if (any) counts.push_back(count);
  return counts;
}

}  // namespace

char detect_separator(std::string_view text) {
  // The separator that splits the most lines into the same number of fields wins; a title
  // line before the header or a comma inside a decimal number only adds a few odd lines.
  constexpr std::array<char, 4> candidates = {';', '\t', ',', '|'};
  char best = ';';
  long best_score = 0;
  for (char sep : candidates) {
    const std::vector<int> counts = counts_per_line(text, sep, 60);
    std::map<int, long> freq;
    for (int c : counts)
      if (c > 0) ++freq[c];
    long score = 0;
    for (const auto& [fields, lines] : freq)
      score = std::max(score, lines * 1000 + fields);
    if (score > best_score) {
      best_score = score;
      best = sep;
    }
  }
  return best;
}

Outcome<Sheet> parse_csv(std::string_view text) {
  // Spreadsheets may name the separator on a first line of its own ("sep=;").
  char sep = 0;
  if (text.size() >= 5 && (text.substr(0, 4) == "sep=" || text.substr(0, 4) == "SEP=") &&
      (text.size() == 5 || text[5] == '\n' || text[5] == '\r')) {
    sep = text[4];
    const auto eol = text.find('\n');
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
  }
  if (sep == 0) sep = detect_separator(text);
  Sheet sheet;
  SheetRow row;
  std::string field;
  bool quoted = false;
  bool field_started = false;
  const auto end_field = [&] {
    row.push_back(SheetCell{std::move(field), std::nullopt});
    field.clear();
    field_started = false;
  };
  const auto end_row = [&] {
    end_field();
    const bool blank =
        std::all_of(row.begin(), row.end(), [](const SheetCell& c) { return c.text.empty(); });
    if (!blank) sheet.rows.push_back(std::move(row));
    row.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
      continue;
    }
    if (c == '"' && !field_started) {
      quoted = true;
      field_started = true;
    } else if (c == sep) {
      end_field();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      end_row();
    } else if (c == ' ' && !field_started) {
      // Spaces before a quoted field ("a, "b"") belong to no field.
      field += c;
    } else {
      field += c;
      field_started = true;
    }
  }
  if (quoted)
    return Failure{FailureKind::unreadable,
                   "El archivo CSV está dañado o cortado: un campo entre comillas no se cierra"};
  if (!field.empty() || !row.empty()) end_row();
  return sheet;
}

}  // namespace fondalia::data_files
