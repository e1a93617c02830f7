// What-if simulation of a session's month: changes of prices, raw material, clients and
// staff costs, in percent.
#include "cli/commands.hpp"
#include "core/analysis/what_if.hpp"
#include "core/session/month_session.hpp"

namespace fondalia::cli {

namespace {

constexpr const char* kUsage =
    "Uso: fondalia-cli simular SESION.json [--precio P] [--mp M] [--clientes C] [--personal S]";

// Both ends are accepted: as a percentage change, -100 takes a figure to zero and 1000 makes it
// eleven times as large.
constexpr double kMinChangePct = -100;
constexpr double kMaxChangePct = 1000;

}  // namespace

int cmd_simular(const Args& args) {
  const CommandSyntax syntax{
      kUsage, {{"--precio"}, {"--mp"}, {"--clientes"}, {"--personal"}}, 1, 1};
  const ParseOutcome parsed = parse_args(syntax, args);
  if (!parsed.args) return parsed.exit_code;
  CambiosSimulacion changes;
  // Pairs each option with the field it fills through a pointer to member, so that one loop parses
  // and checks them all. A new option has to be added both here and in the syntax above.
  const std::pair<const char*, double CambiosSimulacion::*> members[] = {
      {"--precio", &CambiosSimulacion::precio_cambio_pct},
      {"--mp", &CambiosSimulacion::costes_mp_cambio_pct},
      {"--clientes", &CambiosSimulacion::clientes_cambio_pct},
      {"--personal", &CambiosSimulacion::personal_cambio_pct}};
  for (const auto& [name, member] : members) {
    const auto value = parsed.args->value(name);
    // An option that was not given leaves its field as CambiosSimulacion initialised it.
    if (!value) continue;
    if (!parse_real(*value, changes.*member))
      return fail_usage_of(
          syntax, "El valor de " + std::string(name) + " no es un número: «" + *value + "».");
    // Below -100 % a price or a count turns negative; far above 1000 % is a typo.
    const double v = changes.*member;
    // The range is tested in negated form so that NaN, for which both comparisons are false, is
    // refused as well; testing v < min || v > max would let it through.
    if (!(v >= kMinChangePct && v <= kMaxChangePct))
      return fail_input("El cambio de " + std::string(name) + " debe estar entre -100 y 1000 %: «" +
                        *value + "».");
  }

  // The session is loaded only once every option has passed, so a bad percentage is reported
  // before the file is touched.
  MonthSession month;
  if (const Status loaded = load_month(parsed.args->positional[0], month); !loaded)
    return fail_input(loaded.detail());
  DatosRestaurante& datos = month.datos();
  print_json(to_json(simular_cambios(datos, changes)));
  return kExitOk;
}

FONDALIA_CLI_COMMAND(
    "simular", cmd_simular,
    "  simular SESION.json [--precio P] [--mp M] [--clientes C] [--personal S]\n"
    "                          Simulación «¿qué pasa si?» con cambios en % de\n"
    "                          precios, materia prima, clientes y personal (JSON).",
    32);

}  // namespace fondalia::cli
