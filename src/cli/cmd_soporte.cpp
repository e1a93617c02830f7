/*
 * Prints a support note for one session, with the second argument choosing the daily, weekly or
 * monthly text. The loaded month feeds an analysis, and a chatbot given pointers to both writes
 * the note.
 */
#include "cli/commands.hpp"
#include "core/analysis_engine.hpp"
#include "core/chatbot.hpp"
#include "core/month_session.hpp"

namespace fondalia::cli {

int cmd_soporte(const Args& args) {
  constexpr const char* kUso = "Uso: fondalia-cli soporte SESION.json diario|semanal|mensual";
  const CommandSyntax syntax{kUso, {}, 2, 2};
  const ParseOutcome parsed = parse_args(syntax, args);
  if (!parsed.args) return parsed.exit_code;
  const std::string& tipo = parsed.args->positional[1];
  // Checked before loading, so a misspelt kind is reported whatever the state of the session file.
  // The last else below relies on it: only mensual can get there.
  if (tipo != "diario" && tipo != "semanal" && tipo != "mensual")
    return fail_usage_of(
        syntax, "Tipo de nota desconocido: «" + tipo + "» (elige diario, semanal o mensual).");
  MonthSession month;
  if (const Status loaded = load_month(parsed.args->positional[0], month); !loaded)
    return fail_input(loaded.detail());
  DatosRestaurante& datos = month.datos();
  const AnalisisFinanciero analisis(datos);
  // The chatbot takes the addresses of datos and analisis, so both must be declared before it.
  const RestaurantChatbot asistente(&datos, &analisis);
  if (tipo == "diario")
    print_text(asistente.get_soporte_diario());
  else if (tipo == "semanal")
    print_text(asistente.get_soporte_semanal());
  else
    print_text(asistente.get_soporte_mensual());
  return kExitOk;
}

FONDALIA_CLI_COMMAND("soporte", cmd_soporte,
                     "  soporte SESION.json diario|semanal|mensual\n"
                     "                          Nota de apoyo diaria, semanal o mensual.",
                     41);

}  // namespace fondalia::cli
