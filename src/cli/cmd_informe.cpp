#include "cli/commands.hpp"
#include "core/analysis_engine.hpp"

namespace fondalia::cli {

int cmd_informe(const Args& args) {
  const CommandSyntax syntax{"Uso: fondalia-cli informe SESION.json", {}, 1, 1};
  const ParseOutcome parsed = parse_args(syntax, args);
  if (!parsed.args) return parsed.exit_code;
  DatosRestaurante datos;
  if (const Status loaded = load_session_file(parsed.args->positional[0], datos); !loaded)
    return fail_input(loaded.detail());
  const AnalisisFinanciero analisis(datos);
  const InformeCompleto informe = analisis.generar_informe_completo();
  print_json_object(informe_members(informe));
  return kExitOk;
}

FONDALIA_CLI_COMMAND("informe", cmd_informe,
                     "  informe SESION.json     Informe completo del mes (JSON).", 10);

}  // namespace fondalia::cli
