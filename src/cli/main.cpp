// fondalia-cli: headless access to the same core as the desktop application.
#include <cstring>
#include <iostream>
#include <string>

#include "cli/commands.hpp"
#include "core/config.hpp"

namespace {

using fondalia::cli::Args;

struct Command {
  const char* name;
  int (*run)(const Args&);
};

constexpr Command kCommands[] = {
    {"informe", fondalia::cli::cmd_informe},
    {"diagnostico", fondalia::cli::cmd_diagnostico},
};

const char* const kHelp =
    "Uso: fondalia-cli ORDEN [ARGUMENTOS]\n"
    "\n"
    "Diagnóstico financiero de un restaurante desde la línea de órdenes.\n"
    "\n"
    "Órdenes:\n"
    "  informe SESION.json     Informe completo del mes (JSON).\n"
    "  diagnostico SESION.json Resumen del diagnóstico en texto legible.\n"
    "\n"
    "Opciones:\n"
    "  -h, --help              Muestra esta ayuda.\n"
    "  --version               Muestra la versión.\n"
    "\n"
    "Códigos de salida: 0 correcto, 1 datos de entrada no válidos, 2 uso incorrecto.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << kHelp;
    return fondalia::cli::kExitUsage;
  }
  const std::string first = argv[1];
  if (first == "-h" || first == "--help" || first == "ayuda") {
    std::cout << kHelp;
    return fondalia::cli::kExitOk;
  }
  if (first == "--version") {
    std::cout << fondalia::APP_NAME << ' ' << fondalia::APP_VERSION << '\n';
    return fondalia::cli::kExitOk;
  }
  for (const Command& c : kCommands) {
    if (first == c.name) {
      Args args(argv + 2, argv + argc);
      return c.run(args);
    }
  }
  return fondalia::cli::fail_usage("Orden desconocida: «" + first + "».");
}
