// Every command reads its options the same way: unknown or repeated options, missing values
// and stray arguments are usage errors (exit 2, nothing on stdout) whatever the command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_cli.hpp"

namespace fondalia {
namespace {

using testing::run_cli;

// Calls the program with faulty and with valid argument lists and looks at the exit code, stdout
// and the start of stderr. valid_calls() supplies well-formed calls, which one test spoils with an
// unknown option and another cuts down to the command's name to ask for help. expect_usage_error
// gathers the checks shared by the tests that expect a particular message; the test on the number
// of arguments makes its own, because there the usage comes first.
const std::string kDemo = std::string(FONDALIA_SOURCE_ROOT) + "/examples/demo_session.json";

// Without a line break, find gives npos and substr returns the whole text.
std::string first_line(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// A valid call of each command, to which the cases below add one fault.
const std::vector<std::vector<std::string>>& valid_calls() {
  // Built on the first call and shared by reference afterwards. Many of the paths do not exist:
  // once a fault is added, the command has to stop at its arguments, before a missing file could
  // turn exit code 2 into 1.
  static const std::vector<std::vector<std::string>> calls = {
      {"informe", kDemo},
      {"predecir", kDemo},
      {"salud", kDemo},
      {"simular", kDemo},
      {"diagnostico", kDemo},
      {"preguntar", kDemo, "hola"},
      {"soporte", kDemo, "diario"},
      {"extraer", "/no/existe.pdf"},
      {"importar", "/no/existe.pdf", "--salida", "/no/existe/nueva.json"},
      {"exportar", kDemo, "--xlsx", "/no/existe/informe.xlsx"},
      {"registro", "--dir", "/no/existe", "lista"},
  };
  return calls;
}

// `args` must not be empty, since args[0] is the command whose usage is looked for. The message
// has to be the entire first line, while the usage may stand anywhere in stderr. EXPECT rather
// than ASSERT lets the callers' loops go through all their cases.
void expect_usage_error(const std::vector<std::string>& args, const std::string& message) {
  const auto r = run_cli(args);
  const std::string what = ::testing::PrintToString(args);
  EXPECT_EQ(r.code, 2) << what << "\n" << r.err;
  EXPECT_TRUE(r.out.empty()) << what << "\n" << r.out;
  EXPECT_EQ(first_line(r.err), message) << what;
  EXPECT_NE(r.err.find("Uso: fondalia-cli " + args[0]), std::string::npos) << what << "\n" << r.err;
}

TEST(CliArguments, UnknownOptionIsAUsageErrorForEveryCommand) {
  for (const auto& call : valid_calls()) {
    // Both spellings must give the same message: the value in `--iva=21` is left out of it.
    for (const char* unknown : {"--iva", "--iva=21"}) {
      auto args = call;
      // The option goes right after the command's name, ahead of every other argument, into a copy
      // that leaves the shared table as it was.
      args.insert(args.begin() + 1, unknown);
      expect_usage_error(args, "Opción desconocida: «--iva».");
    }
  }
}

TEST(CliArguments, RepeatedOptionIsAUsageErrorForEveryCommand) {
  struct Case {
    std::vector<std::string> args;
    const char* option;
  };
  // The two spellings count as one option: `--personal=1` followed by `--personal 1` is a
  // repetition, even with another option in between and the same value.
  const Case cases[] = {
      {{"simular", kDemo, "--precio", "1", "--precio", "2"}, "--precio"},
      {{"simular", kDemo, "--personal=1", "--mp", "3", "--personal", "1"}, "--personal"},
      {{"importar", "a.pdf", "--salida", "x.json", "--salida", "y.json"}, "--salida"},
      {{"importar", "a.pdf", "--sesion", "a.json", "--sesion=b.json", "--salida", "x"}, "--sesion"},
      {{"exportar", kDemo, "--pdf", "a.pdf", "--pdf", "b.pdf"}, "--pdf"},
      {{"exportar", kDemo, "--xlsx", "a.xlsx", "--logo", "a.png", "--logo", "b.png"}, "--logo"},
      {{"registro", "--dir", "/tmp/a", "--dir", "/tmp/b", "lista"}, "--dir"},
      {{"registro", "--dir", "/no/existe", "lista", "--dias", "1", "--dias", "2"}, "--dias"},
      {{"registro", "--dir", "/no/existe", "anotar", "2026-05-13", "--cena", "1", "--cena", "2"},
       "--cena"},
  };
  for (const Case& c : cases)
    expect_usage_error(c.args, "La opción " + std::string(c.option) + " aparece más de una vez.");
}

TEST(CliArguments, MissingValueIsAUsageError) {
  struct Case {
    std::vector<std::string> args;
    const char* option;
  };
  const Case cases[] = {
      {{"simular", kDemo, "--clientes"}, "--clientes"},
      {{"importar", "a.pdf", "--salida"}, "--salida"},
      {{"exportar", kDemo, "--pdf"}, "--pdf"},
      {{"exportar", kDemo, "--xlsx="}, "--xlsx"},  // a file name cannot be empty
      {{"registro", "lista", "--dias"}, "--dias"},
  };
  for (const Case& c : cases)
    expect_usage_error(c.args, "Falta el valor de la opción " + std::string(c.option) + ".");
}

TEST(CliArguments, WrongNumberOfArgumentsShowsTheUsage) {
  // An option's value is not an argument: `importar --salida x` is left without a document and
  // `exportar --pdf x.pdf` without a session.
  const std::vector<std::vector<std::string>> cases = {
      {"informe"},
      {"informe", kDemo, kDemo},
      {"salud"},
      {"simular", kDemo, kDemo},
      {"preguntar", kDemo},
      {"soporte", kDemo, "diario", "x"},
      {"extraer"},
      {"importar", "--salida", "x"},
      {"exportar", "--pdf", "x.pdf"},
  };
  for (const auto& args : cases) {
    const auto r = run_cli(args);
    EXPECT_EQ(r.code, 2) << ::testing::PrintToString(args);
    EXPECT_TRUE(r.out.empty());
    // rfind from position 0 can match only at the very start. The usage is the first line here,
    // with no message ahead of it.
    EXPECT_EQ(first_line(r.err).rfind("Uso: fondalia-cli " + args[0], 0), 0u) << r.err;
  }
}

TEST(CliArguments, ValuesAreTakenAsTheyStand) {
  // `--name=value` and `--name value` mean the same; a negative number is a value, not an
  // option; after `--` everything is positional.
  const auto spaced = run_cli({"simular", kDemo, "--precio", "-10"});
  // Here the option also comes before the session file, so its place among the arguments must not
  // matter.
  const auto joined = run_cli({"simular", "--precio=-10", kDemo});
  const auto ended = run_cli({"simular", "--precio", "-10", "--", kDemo});
  ASSERT_EQ(spaced.code, 0) << spaced.err;
  EXPECT_EQ(joined.code, 0) << joined.err;
  EXPECT_EQ(joined.out, spaced.out);
  EXPECT_EQ(ended.out, spaced.out);
  // Guards the equalities above: if --precio were ignored, the three outputs would agree with each
  // other and also with this plain run.
  EXPECT_NE(spaced.out, run_cli({"simular", kDemo}).out);

  const auto dashed = run_cli({"informe", "--", "--no-es-opcion.json"});
  EXPECT_EQ(dashed.code, 1) << dashed.err;  // read as a file name, which does not exist
  EXPECT_NE(dashed.err.find("Error cargando sesión"), std::string::npos) << dashed.err;
}

TEST(CliArguments, HelpOfEachCommand) {
  for (const auto& call : valid_calls()) {
    // Only the command's name is kept, so help must work without the session or files the command
    // otherwise needs, and it goes to stdout, not stderr.
    const auto r = run_cli({call[0], "--help"});
    EXPECT_EQ(r.code, 0) << call[0] << r.err;
    EXPECT_EQ(r.out.rfind("Uso: fondalia-cli " + call[0], 0), 0u) << r.out;
    EXPECT_TRUE(r.err.empty());
  }
}

}  // namespace
}  // namespace fondalia
