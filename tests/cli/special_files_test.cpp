// Devices, FIFOs, folders and huge files given where the program expects a session, a
// register, a PDF or a logo: every command ends at once with its usual Spanish message,
// never blocking on a FIFO nor reading /dev/zero until the memory runs out.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "run_cli.hpp"

namespace fondalia {
namespace {

namespace fs = std::filesystem;
using fondalia::testing::CliRun;
using fondalia::testing::slurp;

const std::string kDemo = std::string(FONDALIA_SOURCE_ROOT) + "/examples/demo_session.json";

// Every command here must end at once; one that hangs is killed after 20 seconds.
CliRun run_bounded(const std::vector<std::string>& args) {
  return fondalia::testing::run_cli(args, 20);
}

struct Special {
  const char* what;
  std::function<void(const fs::path&)> make;  // makes the special file at that path
  const char* reason;                         // part of the message
  const char* logo_reason;                    // the same, for a logo
};

// A sparse file: huge to the program, nothing on the disk.
void sparse(const fs::path& p, std::uintmax_t size) {
  std::ofstream(p) << "%PDF-1.4\n[";
  fs::resize_file(p, size);
}

std::vector<Special> specials(std::uintmax_t too_big) {
  return {
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "no es un archivo normal", "no es un archivo de imagen"},
      {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "no es un archivo normal", "no es un archivo de imagen"},
      {"/dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
       "no es un archivo normal", "no es un archivo de imagen"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "es una carpeta",
       "no es un archivo de imagen"},
      {"huge", [too_big](const fs::path& p) { sparse(p, too_big); }, "demasiado grande",
       "demasiado grande"},
  };
}

class SpecialFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("fondalia-special-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A fresh folder for each case, with the special file made in it.
  fs::path fresh(const Special& s, const std::string& name) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    s.make(dir_ / name);
    return dir_ / name;
  }
  fs::path dir_;
};

TEST_F(SpecialFiles, AsASession) {
  for (const Special& s : specials(std::uintmax_t{65} << 20)) {
    const fs::path p = fresh(s, "sesion.json");
    for (const char* command : {"salud", "predecir"}) {
      const CliRun r = run_bounded({command, p.string()});
      EXPECT_EQ(r.code, 1) << s.what << " " << command << ": " << r.err;
      EXPECT_TRUE(r.out.empty());
      EXPECT_EQ(r.err.rfind("Error cargando sesión: ", 0), 0u) << r.err;
      EXPECT_NE(r.err.find(s.reason), std::string::npos) << s.what << ": " << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
}

TEST_F(SpecialFiles, AsTheRegister) {
  for (const Special& s : specials(std::uintmax_t{65} << 20)) {
    fresh(s, "registro.json");
    const CliRun read = run_bounded({"registro", "--dir", dir_.string(), "resumen"});
    EXPECT_EQ(read.code, 0) << s.what << ": " << read.err;
    EXPECT_EQ(read.out, "{\n  \"error\": \"No hay datos registrados\"\n}\n") << s.what;
    EXPECT_NE(read.err.find(s.reason), std::string::npos) << s.what << ": " << read.err;

    const CliRun write =
        run_bounded({"registro", "--dir", dir_.string(), "anotar", "2026-05-13", "--comida", "2"});
    EXPECT_EQ(write.code, 1) << s.what;
    EXPECT_TRUE(write.out.empty());
    EXPECT_EQ(write.err.rfind("❌ Error: el archivo del registro no se puede leer", 0), 0u)
        << s.what << ": " << write.err;
    EXPECT_EQ(std::count(write.err.begin(), write.err.end(), '\n'), 1) << write.err;
  }
}

TEST_F(SpecialFiles, AsAPdf) {
  for (const Special& s : specials(std::uintmax_t{101} << 20)) {
    const fs::path p = fresh(s, "carta.pdf");
    const CliRun r = run_bounded({"extraer", p.string()});
    EXPECT_EQ(r.code, 0) << s.what << ": " << r.err;
    EXPECT_NE(r.out.find("\"error\": \"Error leyendo PDF: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(s.reason), std::string::npos) << s.what << ": " << r.out;
  }
}

TEST_F(SpecialFiles, AsALogo) {
  // A logo that cannot be used leaves the report without one, said in one line.
  for (const Special& s : specials(std::uintmax_t{21} << 20)) {
    const fs::path p = fresh(s, "logo.png");
    const std::string pdf = (dir_ / "informe.pdf").string();
    const CliRun r = run_bounded({"exportar", kDemo, "--pdf", pdf, "--logo", p.string()});
    EXPECT_EQ(r.code, 0) << s.what << ": " << r.err;
    EXPECT_EQ(r.out, "Informe PDF guardado en: " + pdf + "\n");
    EXPECT_EQ(r.err.rfind("El logotipo no se ha incluido en el informe: ", 0), 0u)
        << s.what << ": " << r.err;
    EXPECT_NE(r.err.find(s.logo_reason), std::string::npos) << s.what << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(slurp(pdf).substr(0, 5), "%PDF-");
  }
}

}  // namespace
}  // namespace fondalia
