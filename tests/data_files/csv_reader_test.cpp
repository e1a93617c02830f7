// The CSV reader and the text decoding in front of it: what tills really write.
#include <gtest/gtest.h>

#include "data_files/csv_reader.hpp"
#include "data_files/text_decoding.hpp"

namespace fondalia::data_files {
namespace {

// Feeds small literal exports to the CSV reader and the text decoder and compares the whole
// result, not samples of it. The separator guess is checked by itself first, then through
// parse_csv, which returns either a Sheet of rows or a failure with a kind and a detail. The
// helper here reduces a Sheet to the text of its cells, so a mismatch in row count, cell count or
// content shows up in a single comparison. Decoding works on raw bytes and is tested apart from
// parsing.
std::vector<std::vector<std::string>> texts(const Sheet& s) {
  std::vector<std::vector<std::string>> out;
  for (const SheetRow& r : s.rows) {
    std::vector<std::string> row;
    for (const SheetCell& c : r)
      row.push_back(c.text);
    out.push_back(row);
  }
  return out;
}

TEST(Csv, TheSeparatorComesFromTheFile) {
  struct Case {
    const char* why;
    const char* text;
    char separator;
  };
  // Plain counting is not enough. In the title case commas appear in four of the five lines, while
  // the semicolon is missing from the title but comes twice in the other four. In the quoted case
  // both marks occur twice per line, and only leaving out the quoted commas settles it.
  const Case cases[] = {
      {"Spanish export, decimal comma", "Artículo;Uds;Importe\nCaña;10;25,00\nFlan;2;9,00\n", ';'},
      {"English export, decimal point", "Item,Units,Total\nCaña,10,25.00\nFlan,2,9.00\n", ','},
      {"text export", "Artículo\tUds\tImporte\nCaña\t10\t25,00\n", '\t'},
      {"a title line and decimal commas do not mislead",
       "Ventas, marzo\nArtículo;Uds;Importe\nCaña;10;25,00\nFlan;2;9,50\nCafé;4;5,20\n", ';'},
      {"commas inside quotes are not separators",
       "\"Pulpo, ración\";\"3,5\";12\n\"Bacalao, lomo\";\"2,5\";8\n", ';'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(detect_separator(c.text), c.separator);
  }
}

TEST(Csv, QuotedFieldsKeepSeparatorsQuotesAndLineBreaks) {
  const Outcome<Sheet> s = parse_csv(
      "Plato,Importe\r\n\"Bacalao, al pil-pil\",\"1,234.50\"\r\n\"Salmorejo\r\ncordobés\",12\r\n"
      "\"El \"\"especial\"\" de la casa\",3\r\n\r\n");
  ASSERT_TRUE(s.ok()) << s.detail();
  // A doubled quote inside quotes stands for one quote, a quoted line break stays as the two
  // characters \r\n, and the blank last line adds no row.
  const std::vector<std::vector<std::string>> expected = {
      {"Plato", "Importe"},
      {"Bacalao, al pil-pil", "1,234.50"},
      {"Salmorejo\r\ncordobés", "12"},
      {"El \"especial\" de la casa", "3"},
  };
  EXPECT_EQ(texts(*s), expected);
}

TEST(Csv, ASeparatorLineNamesTheSeparator) {
  // Spreadsheet programs write it so that another locale opens the file right.
  const Outcome<Sheet> s = parse_csv("sep=,\r\nArtículo,Importe\r\nCaña;doble,3\r\n");
  ASSERT_TRUE(s.ok());
  // The sep line is consumed and gives no row, and the semicolon in the second row stays text
  // because the named separator rules.
  const std::vector<std::vector<std::string>> expected = {{"Artículo", "Importe"},
                                                          {"Caña;doble", "3"}};
  EXPECT_EQ(texts(*s), expected);
}

TEST(Csv, BlankLinesAreSkippedAndShortRowsKeepTheirCells) {
  const Outcome<Sheet> s = parse_csv("a;b;c\n\n;;\nx;y\n");
  ASSERT_TRUE(s.ok());
  // Both the empty line and the line of bare separators vanish, so row indexes count kept rows,
  // not file lines. The short row stays at two cells and is not padded to three, so code that
  // reads by column must check the row's size.
  const std::vector<std::vector<std::string>> expected = {{"a", "b", "c"}, {"x", "y"}};
  EXPECT_EQ(texts(*s), expected);
}

TEST(Csv, AQuoteThatNeverClosesIsADamagedFile) {
  const Outcome<Sheet> s = parse_csv("Artículo;Uds\n\"Caña;10\nFlan;2\n");
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.kind(), FailureKind::unreadable);
  EXPECT_NE(s.detail().find("comillas"), std::string::npos);
}

TEST(TextDecoding, EveryEncodingTillsUseBecomesUtf8) {
  struct Case {
    const char* why;
    std::string bytes;
    std::string text;
  };
  // Some literals are split because a hex escape takes in all hex digits after it: \xF1 followed
  // by a would be read as one escape. The UTF-16 cases pass the length 10, two bytes of mark and
  // four characters of two bytes, since a plain C string would end at the first zero byte.
  const Case cases[] = {
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF"
       "Caña;Café",
       "Caña;Café"},
      {"UTF-8 without one", "Caña;Café", "Caña;Café"},
      {"Windows-1252 letters",
       "Ca\xF1"
       "a;Caf\xE9",
       "Caña;Café"},
      {"Windows-1252 euro sign and dash", "12 \x80 \x96 ok", "12 € – ok"},
      {"UTF-16 little endian with its mark",
       std::string("\xFF\xFE"
                   "C\0a\0\xF1\0"
                   "a\0",
                   10),
       "Caña"},
      {"UTF-16 big endian with its mark", std::string("\xFE\xFF\0C\0a\0\xF1\0a", 10), "Caña"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(to_utf8(c.bytes), c.text);
  }
}

TEST(TextDecoding, FoldingDropsCaseAccentsAndExtraSpaces) {
  // Spaces at the ends go and inner runs shrink to one, so spellings that differ only in this way
  // compare equal.
  EXPECT_EQ(fold("  DESCRIPCIÓN   del  Artículo "), "descripcion del articulo");
  EXPECT_EQ(fold("Categoría"), "categoria");
}

}  // namespace
}  // namespace fondalia::data_files
