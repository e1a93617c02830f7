// fondalia-cli exportar: writes the reports, one Spanish line on failure, usage errors.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "run_cli.hpp"

namespace fondalia {
namespace {

using fondalia::testing::run_cli;
namespace fs = std::filesystem;

// Runs exportar against a private temporary folder and checks what is printed and what is left on
// disk. The Exportar fixture creates the folder before each test and deletes it afterwards; file
// names paths inside it and head reads the first bytes of a report to tell its format. The tests
// go from successful exports, through targets that can't be written or must not be replaced, to
// wrong command lines. In the failing cases stdout has to stay empty, even if one of two reports
// could be written.
const std::string kDemo = std::string(FONDALIA_SOURCE_ROOT) + "/examples/demo_session.json";

class Exportar : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so this has to be a writable array and not a pointer to
    // a literal.
    char tmpl[] = "/tmp/fondalia-exportar-XXXXXX";
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // folder.
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  // remove_all deletes symbolic links themselves and doesn't follow them, so the links to devices
  // made by the tests can be cleared this way.
  void TearDown() override { fs::remove_all(dir_); }

  // Only builds the path; nothing is created, which lets tests name files that must not exist.
  std::string file(const std::string& name) const { return (dir_ / name).string(); }

  // Returns fewer than n bytes for a shorter file and an empty string for one that can't be
  // opened, so a missing report shows up as a failed comparison.
  static std::string head(const std::string& path, std::size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    return bytes.substr(0, static_cast<std::size_t>(in.gcount()));
  }

  fs::path dir_;
};

TEST_F(Exportar, WritesBothReportsOfTheDemoSession) {
  const std::string pdf = file("informe.pdf"), xlsx = file("informe.xlsx");
  // The logo path names a file that was never created. That passes without a word on stderr,
  // unlike the damaged logo of the next test.
  const auto r =
      run_cli({"exportar", kDemo, "--pdf", pdf, "--xlsx", xlsx, "--logo", file("sin-logo.png")});
  ASSERT_EQ(r.code, 0) << r.err;
  // The PDF line comes before the Excel line.
  EXPECT_EQ(r.out,
            "Informe PDF guardado en: " + pdf + "\nInforme Excel guardado en: " + xlsx + "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(head(pdf, 5), "%PDF-");
  // An xlsx workbook is a ZIP archive, and those start with "PK".
  EXPECT_EQ(head(xlsx, 2), "PK");
}

TEST_F(Exportar, ALogoLeftOutIsOneLineAndTheReportIsStillWritten) {
  // The file carries a full PNG signature followed by plain text, so looking at the extension or
  // the first bytes isn't enough to reject it. The temporary stream closes at the end of the
  // statement, so the bytes are on disk before the command starts.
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
  // In the last case the PDF target is fine and the Excel one isn't: the run still exits with 1
  // and doesn't announce the PDF.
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
    // rfind limited to position 0 is a "starts with" test; the reason that follows the prefix is
    // left open.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// Targets that are not regular files are refused and left exactly as they were; links to
// regular files are written through and stay links.
TEST_F(Exportar, DevicesPipesAndFoldersAreNeverReplaced) {
  struct Case {
    const char* what;
    // Runs before the command and receives the target path. An ASSERT inside one of these
    // functions leaves that function, not the test.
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
      // option + 2 skips the two dashes: "--pdf" gives "destino-pdf".
      const fs::path target = file(std::string("destino-") + (option + 2));
      // All cases of one option share this name, so whatever the previous case put there has to go
      // first.
      fs::remove_all(target);
      c.make(target);
      // symlink_status describes the link itself; status would follow it and report the device,
      // and a link replaced by something else could go unnoticed.
      const auto kind = fs::symlink_status(target).type();
      // For the FIFO this also shows that the command returns: nobody reads the other end, and an
      // ordinary open for writing would block.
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
    EXPECT_EQ(r.code, 1) << device;
    EXPECT_TRUE(fs::is_character_file(device)) << device;
  }

  // A link to a regular file (here in another folder) is written through.
  for (const char* option : {"--pdf", "--xlsx"}) {
    fs::create_directories(dir_ / "real");
    const fs::path real = dir_ / "real" / (std::string("informe.") + (option + 2));
    // Old content makes the check on the first bytes meaningful: they can match only if the report
    // was written through the link.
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

TEST_F(Exportar, BadSessionAndWrongUsage) {
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const std::string pdf = file("x.pdf");
  // A session that can't be read gives 1. The rest are usage errors with 2: no report asked for, a
  // logo alone, a missing or empty path, an unknown option, and two sessions or none.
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
  // Several of the refused calls name this path, and none may have left a file there.
  EXPECT_FALSE(fs::exists(pdf));
}

}  // namespace
}  // namespace fondalia
