// fondalia-cli exportar: writes the reports, one Spanish line on failure, usage errors, and the
// ingredient costs of the kitchen database when there is one.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "run_cli.hpp"

namespace fondalia {
namespace {

using fondalia::testing::run_cli;
namespace fs = std::filesystem;

// Runs `exportar` against a temporary folder and inspects the PDF and Excel files it leaves there,
// along with its exit code and messages. The fixture points HOME at an empty folder inside the
// temporary one, so a kitchen database is found only where a test puts one. Cheap checks look at
// the first bytes of a report; the kitchen tests read the contents back with pdftotext and
// openpyxl, and are skipped when those tools are missing. The kitchen itself is built through the
// `cocina` command from two generated invoices.
const std::string kDemo = std::string(FONDALIA_SOURCE_ROOT) + "/examples/demo_session.json";

// Gives each test its own folder and its own HOME. HOME belongs to the whole process, so the old
// value is kept and put back for the tests that follow.
class Exportar : public ::testing::Test {
 protected:
  void SetUp() override {
    // `mkdtemp` writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/fondalia-exportar-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // The command reads ~/.fondalia/cocina.sqlite when it exists: the user's own must not
    // reach these reports.
    if (const char* home = std::getenv("HOME")) old_home_ = home;
    // Only the home folder is made, without `.fondalia`, so a test can tell whether the command
    // created that itself.
    fs::create_directories(dir_ / "home");
    ::setenv("HOME", (dir_ / "home").c_str(), 1);
  }
  void TearDown() override {
    // A HOME that was not set is removed again, since setting it to an empty value would be a
    // different state.
    if (old_home_) {
      ::setenv("HOME", old_home_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
    fs::remove_all(dir_);
  }

  // Only builds a path inside the test's folder; nothing is created on disk.
  std::string file(const std::string& name) const { return (dir_ / name).string(); }

  // Reads at most `n` bytes. A shorter file gives what it has and a missing one gives no bytes,
  // because `gcount` is then 0, so the caller's comparison fails instead of the read.
  static std::string head(const std::string& path, std::size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    return bytes.substr(0, static_cast<std::size_t>(in.gcount()));
  }

  fs::path dir_;
  // Empty when HOME was not set at all, which is distinct from HOME set to nothing.
  std::optional<std::string> old_home_;
};

TEST_F(Exportar, WritesBothReportsOfTheDemoSession) {
  const std::string pdf = file("informe.pdf"), xlsx = file("informe.xlsx");
  const auto r =
      run_cli({"exportar", kDemo, "--pdf", pdf, "--xlsx", xlsx, "--logo", file("sin-logo.png")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "Informe PDF guardado en: " + pdf + "\nInforme Excel guardado en: " + xlsx + "\n");
  // The logo path above names a file that was never created, so this also checks that a missing
  // logo is passed over in silence, unlike the damaged one in the next test.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(head(pdf, 5), "%PDF-");
  // An xlsx workbook is a ZIP archive, and those begin with `PK`.
  EXPECT_EQ(head(xlsx, 2), "PK");
}

TEST_F(Exportar, ALogoLeftOutIsOneLineAndTheReportIsStillWritten) {
  // The text starts with the real PNG signature, so a check of the first bytes alone would accept
  // it; only decoding shows that it is no image.
  std::ofstream(file("roto.png"), std::ios::binary) << "\x89PNG\r\n\x1a\n esto no es un PNG";
  const std::string pdf = file("informe.pdf");
  const auto r = run_cli({"exportar", kDemo, "--pdf", pdf, "--logo", file("roto.png")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "Informe PDF guardado en: " + pdf + "\n");
  EXPECT_EQ(r.err,
            "El logotipo no se ha incluido en el informe: no es una imagen válida o está "
            "dañada.\n");
  EXPECT_EQ(head(pdf, 5), "%PDF-");
}

TEST_F(Exportar, ExcelAloneNeedsNoPdf) {
  const std::string xlsx = file("libro.xlsx");
  // Here the option comes before the session file, so the order of the arguments is checked too.
  const auto r = run_cli({"exportar", "--xlsx", xlsx, kDemo});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "Informe Excel guardado en: " + xlsx + "\n");
  EXPECT_FALSE(fs::exists(file("informe.pdf")));
}

TEST_F(Exportar, UnwritableTargetIsOneSpanishLineAndExitOne) {
  struct Case {
    std::vector<std::string> options;
    const char* message;
  };
  // In the last case the PDF could be written and only the Excel fails; the PDF's success line
  // must then not appear on stdout either.
  const Case cases[] = {
      {{"--pdf", file("no/existe/informe.pdf")}, "No se pudo exportar el PDF: "},
      {{"--xlsx", file("no/existe/libro.xlsx")}, "No se pudo exportar el Excel: "},
      {{"--pdf", file("bien.pdf"), "--xlsx", file("no/existe/libro.xlsx")},
       "No se pudo exportar el Excel: "},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"exportar", kDemo};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto r = run_cli(args);
    EXPECT_EQ(r.code, 1) << c.message;
    EXPECT_EQ(r.out, "") << "nothing on stdout when a report failed";
    // `rfind` with position 0 can only match at the start, so this means "begins with the
    // message".
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// Targets that are not regular files are refused and left exactly as they were; links to
// regular files are written through and stay links.
TEST_F(Exportar, DevicesPipesAndFoldersAreNeverReplaced) {
  struct Case {
    const char* what;
    // Returns void, which is what lets the FIFO case use ASSERT_EQ inside its lambda.
    std::function<void(const fs::path&)> make;  // what stands at the target's place
    const char* reason;
  };
  const Case cases[] = {
      {"link to /dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
       "no es un archivo normal"},
      {"link to /dev/full", [](const fs::path& p) { fs::create_symlink("/dev/full", p); },
       "no es un archivo normal"},
      {"link to /dev/stdout", [](const fs::path& p) { fs::create_symlink("/dev/stdout", p); },
       "no es un archivo normal"},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "no es un archivo normal"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "es una carpeta"},
  };
  for (const char* option : {"--pdf", "--xlsx"}) {
    for (const Case& c : cases) {
      // `option + 2` skips the two dashes, so `--pdf` gives `destino-pdf`.
      const fs::path target = file(std::string("destino-") + (option + 2));
      // The cases share one path per option, so what the previous case left must go first.
      // `remove_all` deletes a link itself and does not follow it to the device.
      fs::remove_all(target);
      c.make(target);
      // `symlink_status` describes the link and not what it points to. With `status`, a link
      // replaced by something of the same type as its target would go unnoticed.
      const auto kind = fs::symlink_status(target).type();
      const auto r = run_cli({"exportar", kDemo, option, target.string()});
      EXPECT_EQ(r.code, 1) << c.what << " " << option;
      EXPECT_EQ(r.out, "") << c.what;
      EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.what << ": " << r.err;
      EXPECT_EQ(fs::symlink_status(target).type(), kind) << c.what << " was replaced";
    }
  }
  // The devices themselves, given by name, stay devices.
  for (const char* device : {"/dev/null", "/dev/full"}) {
    const auto r = run_cli({"exportar", kDemo, "--xlsx", device});
    // The same refusal must hold when the device is named directly, with no link in between.
    EXPECT_EQ(r.code, 1) << device;
    EXPECT_TRUE(fs::is_character_file(device)) << device;
  }

  // A link to a regular file (here in another folder) is written through.
  for (const char* option : {"--pdf", "--xlsx"}) {
    fs::create_directories(dir_ / "real");
    const fs::path real = dir_ / "real" / (std::string("informe.") + (option + 2));
    // The old content lets the check of the first bytes below prove that the file behind the link
    // was really rewritten.
    std::ofstream(real) << "antiguo";
    const fs::path link = file(std::string("enlace.") + (option + 2));
    fs::remove(link);
    fs::create_symlink(real, link);
    const auto r = run_cli({"exportar", kDemo, option, link.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(head(real, 2), std::string(option) == "--pdf" ? "%P" : "PK");
  }
}

// A session that cannot be loaded gives code 1; the rest are mistakes in the command line and give
// 2. An empty file name after `--pdf` counts as a mistake, and `--logo` alone does not count as
// something to write.
TEST_F(Exportar, BadSessionAndWrongUsage) {
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const std::string pdf = file("x.pdf");
  const Case cases[] = {
      {{"exportar", file("no-existe.json"), "--pdf", pdf}, 1},
      {{"exportar"}, 2},
      {{"exportar", kDemo}, 2},  // nothing to write
      {{"exportar", kDemo, "--logo", file("logo.png")}, 2},
      {{"exportar", kDemo, "--pdf"}, 2},
      {{"exportar", kDemo, "--pdf", ""}, 2},
      {{"exportar", kDemo, "--csv", pdf}, 2},
      {{"exportar", kDemo, kDemo, "--pdf", pdf}, 2},
      {{"exportar", "--pdf", pdf}, 2},
  };
  for (const Case& c : cases) {
    const auto r = run_cli(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.size() << " " << c.args.back() << "\n" << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(r.err.empty());
  }
  // Several cases name this path as a target or stray argument, and none of them may leave a file
  // there.
  EXPECT_FALSE(fs::exists(pdf));
}

// An electronic invoice (UBL) of one line: beef tenderloin by the kilo from one supplier.
std::string ubl_invoice(const std::string& number, const std::string& date, const char* price) {
  // The arguments are pasted in as they are, so they must not hold characters that XML reserves.
  // Supplier tax number, item code, quantity and name are fixed: two invoices differ only in
  // number, date and price, which is what lets the second be matched to the first.
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:&#115;pecification:ubl:schema:xsd:Invoice-2"
         xmlns:cac="urn:oasis:names:&#115;pecification:ubl:schema:xsd:CommonAggregateComponents-2"
         xmlns:cbc="urn:oasis:names:&#115;pecification:ubl:schema:xsd:CommonBasicComponents-2">
  <cbc:ID>)") +
         number + "</cbc:ID>\n  <cbc:IssueDate>" + date + R"(</cbc:IssueDate>
  <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>
  <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
  <cac:AccountingSupplierParty><cac:Party>
    <cac:PartyName><cbc:Name>Cárnicas Valle del Pas</cbc:Name></cac:PartyName>
    <cac:PartyTaxScheme><cbc:CompanyID>ESB39887766</cbc:CompanyID>
      <cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>
  </cac:Party></cac:AccountingSupplierParty>
  <cac:InvoiceLine>
    <cbc:ID>1</cbc:ID>
    <cbc:InvoicedQuantity unitCode="KGM">9.2</cbc:InvoicedQuantity>
    <cac:Item><cbc:Name>Solomillo de ternera</cbc:Name>
      <cac:SellersItemIdentification><cbc:ID>TER-SOL-01</cbc:ID></cac:SellersItemIdentification>
    </cac:Item>
    <cac:Price><cbc:PriceAmount currencyID="EUR">)" +
         price + R"(</cbc:PriceAmount></cac:Price>
  </cac:InvoiceLine>
</Invoice>
)";
}

// The standard output of a shell command built only from our own paths.
std::string capture(const std::string& command) {
  // The command's exit status is not reported. If the pipe cannot be opened the result is empty,
  // just as for a command that prints nothing, so callers have to check for text they expect.
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buf[4096];
  std::size_t n = 0;
  // Reads until `fread` returns 0, so output longer than the buffer is collected piece by piece.
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
    out.append(buf, n);
  ::pclose(pipe);
  return out;
}

std::string pdf_text(const std::string& pdf) {
  // `-layout` keeps the cells of a table row on one text line, which the search for an
  // ingredient's row relies on. The path stands between single quotes, so it must not contain one.
  return capture("/usr/bin/pdftotext -layout -enc UTF-8 '" + pdf + "' - 2>/dev/null");
}

// Every cell of every sheet with a value, one "Sheet!REF=repr(value)" line each, as openpyxl
// reads them.
std::string workbook_cells(const std::string& xlsx) {
  // Each cell ends in a newline, so a search that includes it matches the whole value and not just
  // its beginning. Errors from Python are merged into the output and so show up in the failure
  // message.
  return capture(
      "/usr/bin/python3 -c \"import sys, openpyxl\n"
      "for ws in openpyxl.load_workbook(sys.argv[1]).worksheets:\n"
      "  for row in ws.iter_rows():\n"
      "    for c in row:\n"
      "      if c.value is not None: print(f'{ws.title}!{c.coordinate}={c.value!r}')\" '" +
      xlsx + "' 2>&1");
}

// Importing openpyxl is the real test: finding python3 alone would not tell whether the module is
// installed.
bool have_readers() {
  return ::access("/usr/bin/pdftotext", X_OK) == 0 &&
         capture("/usr/bin/python3 -c 'import openpyxl; print(1)' 2>/dev/null") == "1\n";
}

// A kitchen database in which beef tenderloin went from 38.00 to 43.70 €/kg (+15 %) in March
// 2026: the first invoice's line is new and confirmed as a new ingredient, the second is
// matched by the supplier's code.
void make_kitchen(const fs::path& dir, const std::string& db) {
  // 43.70 / 38.00 = 1.15, which is the +15 % the reports are expected to show.
  std::ofstream(dir / "f1.xml") << ubl_invoice("CF-2026/00301", "2026-03-02", "38.00");
  std::ofstream(dir / "f2.xml") << ubl_invoice("CF-2026/00377", "2026-03-20", "43.70");
  // Puts the command and the `--db` option in front of the given arguments, so each step works on
  // the same database.
  auto cocina = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"cocina", "--db", db});
    const auto r = run_cli(args, 60);
    EXPECT_EQ(r.code, 0) << r.err;
    return r;
  };
  cocina({"importar", (dir / "f1.xml").string()});
  // Must come between the two imports: the supplier's code has to be tied to an ingredient before
  // the second invoice can be matched by it.
  cocina({"resolver", "1", "crear"});
  const auto second = cocina({"importar", (dir / "f2.xml").string()});
  // Shows that the second import recorded a price by itself, with no further `resolver`.
  EXPECT_NE(second.out.find("\"precios\": 1"), std::string::npos) << second.out;
}

TEST_F(Exportar, AKitchenAddsTheIngredientCostsToBothReports) {
  if (!have_readers()) GTEST_SKIP() << "pdftotext or python3-openpyxl missing";
  // Lies under the HOME set by the fixture, where the command looks when no `--db` is given.
  const fs::path home_db = dir_ / "home" / ".fondalia" / "cocina.sqlite";
  fs::create_directories(home_db.parent_path());
  make_kitchen(dir_, home_db.string());
  const std::string named = file("otra-cocina.sqlite");
  // Copied before the loop, because its second round moves the default database away.
  fs::copy_file(home_db, named);
  // The default database, and one named with --db, away from the default one.
  for (const bool by_name : {false, true}) {
    SCOPED_TRACE(by_name ? "--db" : "~/.fondalia/cocina.sqlite");
    // With the default one gone, the costs in the second round can only come from the database
    // named with `--db`.
    if (by_name) fs::rename(home_db, file("apartada.sqlite"));
    const std::string pdf = file("informe.pdf"), xlsx = file("informe.xlsx");
    std::vector<std::string> args = {"exportar", kDemo, "--pdf", pdf, "--xlsx", xlsx};
    if (by_name) args.insert(args.end(), {"--db", named});
    const auto r = run_cli(args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");

    const std::string text = pdf_text(pdf);
    // Takes the last occurrence, so that an earlier mention of the title is not mistaken for the
    // section itself. The searches below start from here.
    const auto section = text.rfind("9. Costes de ingredientes");
    ASSERT_NE(section, std::string::npos) << text;
    EXPECT_NE(text.find("subido en marzo de 2026", section), std::string::npos);
    // Ends up as the last line of the section that names the ingredient; if none does, it stays
    // empty and the cell checks fail.
    std::string row;
    std::istringstream lines(text.substr(section));
    for (std::string line; std::getline(lines, line);)
      if (line.find("Solomillo de ternera") != std::string::npos) row = line;
    for (const char* cell : {"20/03/2026", "38.00€/kg → 43.70€/kg", "+15.0%"})
      EXPECT_NE(row.find(cell), std::string::npos) << cell << " not in: " << row;

    const std::string cells = workbook_cells(xlsx);
    // The newline after 38 and 43.7 makes those values exact. The percentage is stored unrounded,
    // with floating-point digits after the zeros, so only its beginning is compared.
    for (const char* cell :
         {"Costes de ingredientes!A5='Solomillo de ternera'",
          "Costes de ingredientes!C5='20/03/2026'", "Costes de ingredientes!D5='kg'",
          "Costes de ingredientes!E5=38\n", "Costes de ingredientes!F5=43.7\n",
          "Costes de ingredientes!G5=15.0000000000000"})
      EXPECT_NE(cells.find(cell), std::string::npos) << cell << "\n" << cells;
  }
}

// No database, or a named one that does not exist: the reports of a month without a kitchen,
// and no database is made.
TEST_F(Exportar, WithoutAKitchenTheReportsAreUnchanged) {
  if (!have_readers()) GTEST_SKIP() << "pdftotext or python3-openpyxl missing";
  const auto plain = run_cli({"exportar", kDemo, "--pdf", file("a.pdf"), "--xlsx", file("a.xlsx")});
  ASSERT_EQ(plain.code, 0) << plain.err;
  // Its parent folder does not exist either, so this also covers the command creating folders on
  // the way to a database.
  const std::string missing = file("no-hay/cocina.sqlite");
  const auto named = run_cli(
      {"exportar", kDemo, "--db", missing, "--pdf", file("b.pdf"), "--xlsx", file("b.xlsx")});
  ASSERT_EQ(named.code, 0) << named.err;
  EXPECT_EQ(named.err, "");
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_FALSE(fs::exists(dir_ / "home" / ".fondalia"));

  const std::string text = pdf_text(file("a.pdf"));
  EXPECT_EQ(text.find("Costes de ingredientes"), std::string::npos);
  EXPECT_EQ(pdf_text(file("b.pdf")), text);
  const std::string cells = workbook_cells(file("a.xlsx"));
  EXPECT_EQ(cells.find("Costes de ingredientes"), std::string::npos);
  // Proves that the workbook was really read; without it, the absence checked just above could
  // also mean that the reader returned nothing.
  EXPECT_NE(cells.find("Proyección!A4='Año 1'"), std::string::npos) << cells;
  EXPECT_EQ(workbook_cells(file("b.xlsx")), cells);
}

TEST_F(Exportar, ANamedKitchenThatCannotBeReadStopsTheExport) {
  // A folder stands where the database should be. Unlike a missing path, which is ignored,
  // something that exists but cannot be read has to stop the command.
  fs::create_directories(dir_ / "carpeta.sqlite");
  const std::string pdf = file("informe.pdf");
  const auto r = run_cli({"exportar", kDemo, "--db", file("carpeta.sqlite"), "--pdf", pdf});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("No se pudo leer la base de datos de cocina: ", 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // The failure must come before any report is written, so no PDF without the costs is left
  // behind.
  EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace
}  // namespace fondalia
