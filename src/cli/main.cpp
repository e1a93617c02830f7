// fondalia-cli: headless access to the same core as the desktop application.
#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/commands.hpp"
#include "core/model/config.hpp"
#ifdef FONDALIA_CLI_CORE_ONLY
#include "cli/full_program.hpp"
#endif

namespace fondalia::cli {

// The list is a function-local static, built on first use. Registrations run as static
// initialisers of separate files in no fixed order, and the first of them must find the vector
// already constructed.
std::vector<Command>& command_registry() {
  static std::vector<Command> commands;
  return commands;
}

}  // namespace fondalia::cli

namespace {

std::string help_text() {
  // A copy is sorted, so the registry itself keeps its registration order.
  auto commands = fondalia::cli::command_registry();
  std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) {
    // Commands of the same place keep their alphabetical order, whichever file the
    // linker registered first.
    return a.order != b.order ? a.order < b.order
                              : std::string_view(a.name) < std::string_view(b.name);
  });
  std::string text =
      "Uso: fondalia-cli ORDEN [ARGUMENTOS]\n"
      "\n"
      "Diagnóstico financiero de un restaurante desde la línea de órdenes.\n"
      "\n"
      "Órdenes:\n";
  for (const auto& c : commands)
    text += std::string(c.help) + "\n";
  text +=
      "\n"
      "Opciones:\n"
      "  -h, --help              Muestra esta ayuda.\n"
      "  --version               Muestra la versión.\n"
      "\n"
      "Códigos de salida: 0 correcto, 1 datos de entrada no válidos, 2 uso incorrecto.\n";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace fondalia::cli;
#ifdef FONDALIA_CLI_CORE_ONLY
  // The help lists every command and only the complete program knows them all.
  const bool held_here =
      argc >= 2 && (std::string(argv[1]) == "--version" ||
                    std::any_of(command_registry().begin(), command_registry().end(),
                                [&](const Command& c) { return argv[1] == std::string(c.name); }));
  // In a core-only build, what follows runs only for --version or a command registered here; an
  // empty command line and -h go to the complete program.
  if (!held_here) return run_full_program(argv);
#endif
  // A missing command is a usage error, so the help goes to stderr and leaves stdout empty for a
  // pipe; help that was asked for goes to stdout with success.
  if (argc < 2) {
    std::cerr << help_text();
    return kExitUsage;
  }
  const std::string first = argv[1];
  // These words are tested before the registry, so a command registered as "ayuda" would not be
  // reached.
  if (first == "-h" || first == "--help" || first == "ayuda") {
    std::cout << help_text();
    return kExitOk;
  }
  if (first == "--version") {
    std::cout << fondalia::APP_NAME << ' ' << fondalia::APP_VERSION << '\n';
    return kExitOk;
  }
  for (const Command& c : command_registry()) {
    // argc is at least 2 here, so argv + 2 never passes argv + argc; a command without arguments
    // gets an empty range.
    if (first == c.name) return c.run(Args(argv + 2, argv + argc));
  }
  return fail_usage("Orden desconocida: «" + first + "».");
}
