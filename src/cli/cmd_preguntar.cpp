/*
 * Answers one free-text question about a month by putting together everything the assistant can
 * draw on. The session is loaded first, then the optional history and the kitchen are added to it,
 * and only then are the analysis and the predictive engine built on that data. The assistant
 * receives pointers to all of these, so they must outlive it.
 */
#include <iostream>

#include "cli/arguments.hpp"
#include "cli/commands.hpp"
#include "core/analysis/analysis_engine.hpp"
#include "core/assistant/chatbot.hpp"
#include "core/history/month_archive.hpp"
#include "core/session/month_session.hpp"
#include "ml/kitchora_engine.hpp"

namespace fondalia::cli {

int cmd_preguntar(const Args& args) {
  // Exactly two positionals: the session and the question. The question has to be quoted in the
  // shell, since each loose word would count as another argument and be refused.
  const CommandSyntax syntax{
      "Uso: fondalia-cli preguntar SESION.json \"texto\" [--historial CARPETA] [--db ARCHIVO]",
      {{"--historial", false, false}, {"--db", false, false}},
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
    // Problems with stored months are only warnings on stderr; the answer is still given from the
    // months that could be loaded.
    for (const MonthFileIssue& issue : contents.avisos)
      std::cerr << issue.aviso() << '\n';
    // Has to happen before the engine is trained, or the forecast would not take the stored months
    // into account.
    datos.historico_mensual = historico_mensual(contents.meses);
  }
  // The kitchen answers the questions about supplier prices and recipes.
  if (const Status kitchen = load_kitchen(parsed.args->value_or("--db"), month); !kitchen)
    return fail_input(kitchen.detail());
  const AnalisisFinanciero analisis(datos);
  // The forecast answer needs the models fitted on this month, as after an analysis run.
  KitchoraEngine engine(&datos);
  // The result of training is not printed here; the call is made for the fitted models it leaves
  // in the engine.
  engine.train_models();
  RestaurantChatbot asistente(&datos, &analisis, &engine);
  // The kitchen belongs to month and is passed by address, after load_kitchen has had its chance
  // to fill it.
  asistente.set_cocina(&month.kitchen());
  print_text(asistente.chat(positional[1]));
  return kExitOk;
}

FONDALIA_CLI_COMMAND("preguntar", cmd_preguntar,
                     "  preguntar SESION.json \"texto\"\n"
                     "                          Respuesta del asistente a la pregunta.\n"
                     "  preguntar SESION.json \"texto\" --historial D\n"
                     "                          Igual, respondiendo también sobre la evolución\n"
                     "                          de los meses guardados en D.\n"
                     "  preguntar SESION.json \"texto\" --db F\n"
                     "                          Igual, con los precios de proveedores y las\n"
                     "                          recetas de la cocina en F (sin --db, la de\n"
                     "                          ~/.fondalia/cocina.sqlite si existe).",
                     40);

}  // namespace fondalia::cli
