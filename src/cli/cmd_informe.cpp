/*
 * Loads one session, runs the full financial analysis on it and prints the resulting report as a
 * JSON object, stopping before any output if the session cannot be loaded.
 */
#include "cli/commands.hpp"
#include "core/analysis/analysis_engine.hpp"
#include "core/session/month_session.hpp"

namespace fondalia::cli {

int cmd_informe(const Args& args) {
  // Exactly one positional is accepted, which is why positional[0] is read below without a check.
  const CommandSyntax syntax{"Uso: fondalia-cli informe SESION.json", {}, 1, 1};
  const ParseOutcome parsed = parse_args(syntax, args);
  if (!parsed.args) return parsed.exit_code;
  MonthSession month;
  if (const Status loaded = load_month(parsed.args->positional[0], month); !loaded)
    return fail_input(loaded.detail());
  DatosRestaurante& datos = month.datos();
  const AnalisisFinanciero analisis(datos);
  const InformeCompleto informe = analisis.generar_informe_completo();
  print_json_object(informe_members(informe));
  return kExitOk;
}

FONDALIA_CLI_COMMAND("informe", cmd_informe,
                     "  informe SESION.json     Informe completo del mes (JSON).", 10);

}  // namespace fondalia::cli
