// Trains the predictive engine on a session and prints everything it predicts.
#include <iostream>

#include "cli/arguments.hpp"
#include "cli/commands.hpp"
#include "core/history/month_archive.hpp"
#include "core/session/month_session.hpp"
#include "ml/kitchora_engine.hpp"

namespace fondalia::cli {

namespace {

// Works for any element type that has a to_json overload. An empty vector gives an empty array
// rather than null, so readers of the output can always iterate.
template <class T>
Json list(const std::vector<T>& items) {
  Json a = Json::array();
  for (const T& item : items)
    a.push_back(to_json(item));
  return a;
}

}  // namespace

int cmd_predecir(const Args& args) {
  const CommandSyntax syntax{"Uso: fondalia-cli predecir SESION.json [--historial CARPETA]",
                             {{"--historial", false, false}},
                             1,
                             1};
  const ParseOutcome parsed = parse_args(syntax, args);
  if (!parsed.args) return parsed.exit_code;
  MonthSession month;
  if (const Status loaded = load_month(parsed.args->positional[0], month); !loaded)
    return fail_input(loaded.detail());
  DatosRestaurante& datos = month.datos();
  // Kept as an optional because whether the option was given matters again after training.
  const std::optional<std::string> historial = parsed.args->value("--historial");
  if (historial) {
    const ArchiveContents contents = MonthArchive({*historial, {}}).load();
    for (const MonthFileIssue& issue : contents.avisos)
      std::cerr << issue.aviso() << '\n';
    // The history must be in the data before the engine is trained, since training is where it is
    // used.
    datos.historico_mensual = historico_mensual(contents.meses);
  }
  // The engine is handed a pointer to the data inside month, so month has to stay alive as long as
  // the engine does.
  KitchoraEngine engine(&datos);
  // Training comes first; the score, forecasts, prices and groups below are all asked of the
  // trained engine.
  TrainingResult entrenamiento = engine.train_models();
  // Says which history the models learned from, and is set here only when --historial was given. A
  // folder with too few months still counts as given, but the engine then reports no real months
  // and the value is "simulada".
  if (historial) entrenamiento.historia = engine.real_history_months() > 0 ? "real" : "simulada";
  Json out = Json::object();
  out["entrenamiento"] = to_json(entrenamiento);
  out["salud"] = to_json(engine.health_score());
  out["prediccion_ingresos"] = list(engine.predict_revenue());
  out["prediccion_demanda"] = list(engine.predict_demand());
  out["precios"] = list(engine.optimize_prices());
  out["grupos"] = list(engine.cluster_analysis());
  print_json(out);
  return kExitOk;
}

FONDALIA_CLI_COMMAND(
    "predecir", cmd_predecir,
    "  predecir SESION.json    Entrena el motor predictivo y muestra previsiones,\n"
    "                          salud financiera, precios sugeridos y grupos (JSON).\n"
    "  predecir SESION.json --historial D\n"
    "                          Igual, aprendiendo de los meses guardados en D\n"
    "                          cuando hay doce o más.",
    30);

}  // namespace fondalia::cli
