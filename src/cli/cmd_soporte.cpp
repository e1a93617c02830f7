/*
 * Prints a daily, weekly or monthly support note for a session file. The session and the kitchen
 * are loaded into one MonthSession, the financial analysis is built over its data, and the chatbot
 * writes the note from both.
 */
#include "cli/commands.hpp"
#include "core/analysis/analysis_engine.hpp"
#include "core/assistant/chatbot.hpp"
#include "core/session/month_session.hpp"

namespace fondalia::cli {

int cmd_soporte(const Args& args) {
  constexpr const char* kUso =
      "Uso: fondalia-cli soporte SESION.json diario|semanal|mensual [--db ARCHIVO]";
  const CommandSyntax syntax{kUso, {{"--db", false, false}}, 2, 2};
  const ParseOutcome parsed = parse_args(syntax, args);
  if (!parsed.args) return parsed.exit_code;
  const std::string& tipo = parsed.args->positional[1];
  // The match is exact, so "Diario" is refused, and it comes before any loading so that a misspelt
  // type costs no file access.
  if (tipo != "diario" && tipo != "semanal" && tipo != "mensual")
    return fail_usage_of(
        syntax, "Tipo de nota desconocido: «" + tipo + "» (elige diario, semanal o mensual).");
  MonthSession month;
  if (const Status loaded = load_month(parsed.args->positional[0], month); !loaded)
    return fail_input(loaded.detail());
  // The daily briefing carries the kitchen's price alerts.
  if (const Status kitchen = load_kitchen(parsed.args->value_or("--db"), month); !kitchen)
    return fail_input(kitchen.detail());
  DatosRestaurante& datos = month.datos();
  // The order of these declarations matters: the analysis keeps a reference to datos and the
  // chatbot is handed pointers to both, so month and analisis must be destroyed after it.
  const AnalisisFinanciero analisis(datos);
  RestaurantChatbot asistente(&datos, &analisis, nullptr, month.clock());
  // The kitchen is loaded and attached for every type, so a failure to load it also stops a weekly
  // or monthly note.
  asistente.set_cocina(&month.kitchen());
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
                     "                          Nota de apoyo diaria, semanal o mensual.\n"
                     "  soporte SESION.json diario --db F\n"
                     "                          Igual; el briefing diario añade los avisos de\n"
                     "                          precios de la cocina en F (sin --db, la de\n"
                     "                          ~/.fondalia/cocina.sqlite si existe).",
                     41);

}  // namespace fondalia::cli
