/*
 * Answers one free-text question about a session. The month is loaded first and, if asked for, the
 * stored history is added to its data; the analysis and the trained engine are then built on that
 * same data. The assistant receives pointers to all three, so they have to be ready before it is
 * asked and must outlive it.
 */
#include <iostream>

#include "cli/arguments.hpp"
#include "cli/commands.hpp"
#include "core/analysis_engine.hpp"
#include "core/chatbot.hpp"
#include "core/month_archive.hpp"
#include "core/month_session.hpp"
#include "ml/kitchora_engine.hpp"

namespace fondalia::cli {

int cmd_preguntar(const Args& args) {
  // Exactly two positionals are taken, so the question has to be quoted in the shell; unquoted
  // words would count as extra arguments.
  const CommandSyntax syntax{
      "Uso: fondalia-cli preguntar SESION.json \"texto\" [--historial CARPETA]",
      {{"--historial", false, false}},
      2,
      2};
  const ParseOutcome parsed = parse_args(syntax, args);
  if (!parsed.args) return parsed.exit_code;
  const std::vector<std::string>& positional = parsed.args->positional;
  MonthSession month;
  if (const Status loaded = load_month(positional[0], month); !loaded)
    return fail_input(loaded.detail());
  DatosRestaurante& datos = month.datos();
  if (const std::optional<std::string> historial = parsed.args->value("--historial")) {
    // The stored months answer the questions about the evolution, and the forecast learns
    // from them once there are enough.
    const ArchiveContents contents = MonthArchive({*historial, {}}).load();
    // Problems with single month files are told on stderr and the answer still follows.
    for (const MonthFileIssue& issue : contents.avisos)
      std::cerr << issue.aviso() << '\n';
    datos.historico_mensual = historico_mensual(contents.meses);
  }
  const AnalisisFinanciero analisis(datos);
  // The forecast answer needs the models fitted on this month, as after an analysis run.
  KitchoraEngine engine(&datos);
  // Called for its effect on the engine; the training result is not shown here.
  engine.train_models();
  const RestaurantChatbot asistente(&datos, &analisis, &engine);
  print_text(asistente.chat(positional[1]));
  return kExitOk;
}

FONDALIA_CLI_COMMAND("preguntar", cmd_preguntar,
                     "  preguntar SESION.json \"texto\"\n"
                     "                          Respuesta del asistente a la pregunta.\n"
                     "  preguntar SESION.json \"texto\" --historial D\n"
                     "                          Igual, respondiendo también sobre la evolución\n"
                     "                          de los meses guardados en D.",
                     40);

}  // namespace fondalia::cli
