// What-if simulation of a session's month: changes of prices, raw material, clients and
// staff costs, in percent.
#include "cli/commands.hpp"
#include "ml/kitchora_engine.hpp"

namespace fondalia::cli {

namespace {

constexpr const char* kUsage =
    "Uso: fondalia-cli simular SESION.json [--precio P] [--mp M] [--clientes C] [--personal S]";

}  // namespace

int cmd_simular(const Args& args) {
  std::string session;
  WhatIfChanges changes;
  struct Option {
    const char* name;
    double WhatIfChanges::*member;
    bool seen;
  };
  Option options[] = {{"--precio", &WhatIfChanges::precio_cambio_pct, false},
                      {"--mp", &WhatIfChanges::costes_mp_cambio_pct, false},
                      {"--clientes", &WhatIfChanges::clientes_cambio_pct, false},
                      {"--personal", &WhatIfChanges::personal_cambio_pct, false}};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    Option* option = nullptr;
    for (Option& o : options)
      if (a == o.name) option = &o;
    if (option == nullptr) {
      if (a.size() > 1 && a[0] == '-' && a[1] == '-')
        return fail_usage("Opción desconocida: «" + a + "».\n" + kUsage);
      if (!session.empty()) return fail_usage(kUsage);
      session = a;
      continue;
    }
    if (option->seen) return fail_usage("La opción " + a + " aparece más de una vez.");
    if (i + 1 >= args.size()) return fail_usage("Falta el valor de la opción " + a + ".");
    const std::string& value = args[++i];
    double v = 0;
    if (!parse_real(value, v))
      return fail_usage("El valor de " + a + " no es un número: «" + value + "».");
    changes.*(option->member) = v;
    option->seen = true;
  }
  if (session.empty()) return fail_usage(kUsage);

  DatosRestaurante datos;
  std::string error;
  if (!load_session_file(session, datos, error)) return fail_input(error);
  const KitchoraEngine engine(&datos);
  print_json(to_json(engine.whatif_simulation(changes)));
  return kExitOk;
}

FONDALIA_CLI_COMMAND(
    "simular", cmd_simular,
    "  simular SESION.json [--precio P] [--mp M] [--clientes C] [--personal S]\n"
    "                          Simulación «¿qué pasa si?» con cambios en % de\n"
    "                          precios, materia prima, clientes y personal (JSON).",
    32);

}  // namespace fondalia::cli
