// The financial health score of a session's month.
#include "cli/commands.hpp"
#include "core/analysis/health_score.hpp"
#include "core/session/month_session.hpp"

namespace fondalia::cli {

int cmd_salud(const Args& args) {
  const CommandSyntax syntax{"Uso: fondalia-cli salud SESION.json", {}, 1, 1};
  const ParseOutcome parsed = parse_args(syntax, args);
  // No parsed arguments means parse_args has already settled the outcome, so its exit code is
  // passed on before any session is read.
  if (!parsed.args) return parsed.exit_code;
  MonthSession month;
  // positional[0] is read without a size check here, relying on parse_args having enforced the
  // syntax.
  if (const Status loaded = load_month(parsed.args->positional[0], month); !loaded)
    return fail_input(loaded.detail());
  DatosRestaurante& datos = month.datos();
  print_json(to_json(puntuacion_salud(datos)));
  return kExitOk;
}

FONDALIA_CLI_COMMAND("salud", cmd_salud,
                     "  salud SESION.json       Puntuación de salud financiera (JSON).", 31);

}  // namespace fondalia::cli
