// Trains the predictive engine on a session and prints everything it predicts.
#include "cli/commands.hpp"
#include "ml/kitchora_engine.hpp"

namespace fondalia::cli {

namespace {

template <class T>
Json list(const std::vector<T>& items) {
  Json a = Json::array();
  for (const T& item : items)
    a.push_back(to_json(item));
  return a;
}

}  // namespace

int cmd_predecir(const Args& args) {
  const CommandSyntax syntax{"Uso: fondalia-cli predecir SESION.json", {}, 1, 1};
  const ParseOutcome parsed = parse_args(syntax, args);
  if (!parsed.args) return parsed.exit_code;
  DatosRestaurante datos;
  std::string error;
  if (!load_session_file(parsed.args->positional[0], datos, error)) return fail_input(error);
  KitchoraEngine engine(&datos);
  Json out = Json::object();
  out["entrenamiento"] = to_json(engine.train_models());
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
    "                          salud financiera, precios sugeridos y grupos (JSON).",
    30);

}  // namespace fondalia::cli
