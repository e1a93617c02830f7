// The history of analysed months from the command line: store a session as a month, list
// the stored months and print their evolution.
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "cli/arguments.hpp"
#include "cli/commands.hpp"
#include "core/history/month_archive.hpp"
#include "core/history/month_evolution.hpp"
#include "core/session/month_session.hpp"
#include "core/text/text.hpp"

namespace fondalia::cli {

namespace {

// The short line serves as the usage text of the syntax, while the longer text below goes into its
// help field.
constexpr const char* kUsageLine = "Uso: fondalia-cli historial [--dir CARPETA] ORDEN";
constexpr const char* kHelp =
    "Uso: fondalia-cli historial [--dir CARPETA] ORDEN\n"
    "  guardar SESION.json --mes AAAA-MM   guarda la sesión como el mes indicado\n"
    "  lista                               meses guardados (JSON)\n"
    "  evolucion [--meses N]               evolución mes a mes (JSON; N: los últimos N meses)";

// The orders that accept each option.
const std::map<std::string, std::string, std::less<>>& option_orders() {
  // The key is an option and the value is the one order that takes it, with an asterisk for every
  // order. Both the parser's syntax and the check in cmd_historial read this table, so a new
  // option is added here once.
  static const std::map<std::string, std::string, std::less<>> m = {
      {"--dir", "*"}, {"--mes", "guardar"}, {"--meses", "evolucion"}};
  return m;
}

const CommandSyntax& syntax() {
  // Built on the first call and then shared. One or two positionals are allowed: the order itself,
  // plus the session file that guardar needs. The exact number for each order is checked later.
  static const CommandSyntax s = [] {
    CommandSyntax built{kUsageLine, {}, 1, 2};
    built.help = kHelp;
    for (const auto& [name, orders] : option_orders())
      built.options.push_back({name, false, name == "--dir" ? false : true});
    return built;
  }();
  return s;
}

// Warnings about stored month files go to stderr, which keeps the JSON on stdout parseable.
void report(const std::vector<MonthFileIssue>& avisos) {
  for (const MonthFileIssue& issue : avisos)
    std::cerr << issue.aviso() << '\n';
}

// Arguments are checked first, then the month, then the session is loaded. The archive is written
// only when all of that has passed.
int cmd_guardar(const ParsedArgs& p, const MonthArchive& archive) {
  if (p.positional.size() != 2)
    return fail_usage_of(syntax(), "Indique un solo SESION.json para guardar.");
  // A missing month is a usage error, whereas a month given in the wrong form is reported as bad
  // input just below.
  const std::optional<std::string> mes_option = p.value("--mes");
  if (!mes_option) return fail_usage_of(syntax(), "Falta el mes: --mes AAAA-MM.");
  // The trimmed month is what gets checked and stored, but the error message quotes the text
  // exactly as it was typed.
  const std::string mes = trim(*mes_option);
  if (!is_month_text(mes))
    return fail_input("El mes debe tener la forma AAAA-MM (por ejemplo 2026-11): «" + *mes_option +
                      "».");
  MonthSession month;
  if (const Status loaded = load_month(p.positional[1], month); !loaded)
    return fail_input(loaded.detail());
  DatosRestaurante& datos = month.datos();
  const MonthSaveResult r = archive.save(mes, datos);
  // Warnings are reported before the result is tested, so they also appear when saving fails.
  report(r.avisos);
  if (!r.ok()) return fail_input("❌ Error: " + r.detail());
  print_text("✅ Mes " + mes + (r.sustituido ? " sustituido" : " guardado") +
             " en el historial: " + r.archivo);
  return kExitOk;
}

}  // namespace

// Checks run from general to particular: the order, its options, the folder, then the arguments of
// that order. The archive is read only after they have all passed.
int cmd_historial(const Args& args) {
  const ParseOutcome parsed = parse_args(syntax(), args);
  if (!parsed.args) return parsed.exit_code;
  const ParsedArgs& p = *parsed.args;
  const std::string& orden = p.positional[0];
  if (orden != "guardar" && orden != "lista" && orden != "evolucion")
    return fail_usage_of(syntax(), "Orden del historial desconocida: «" + orden + "».");
  // For example, lista with --mes finds "guardar" in the table, which is not "lista", and is
  // refused. The comparison is with the whole value, so an entry can name only one order. The
  // lookup is used without a test because the parser's options come from the same table.
  for (const auto& [name, values] : p.options) {
    const std::string& orders = option_orders().find(name)->second;
    if (orders != "*" && orders != orden)
      return fail_usage_of(syntax(), "La opción " + name + " no se usa con «" + orden + "».");
  }

  MonthArchiveOptions options;
  options.dir = p.value_or("--dir");
  const MonthArchive archive(options);
  // The folder is asked of the archive rather than of the options, because without --dir the
  // archive has to settle on one itself.
  if (archive.dir().empty()) return fail_input("❌ Error: no se encuentra la carpeta personal.");
  // guardar leaves here because it takes a second positional, which the next check refuses for the
  // other two orders.
  if (orden == "guardar") return cmd_guardar(p, archive);
  if (p.positional.size() != 1)
    return fail_usage_of(syntax(), "La orden «" + orden + "» no lleva más argumentos.");

  // Zero can stand for no limit because a typed value below 1 is refused.
  long long meses = 0;  // every month
  if (const std::optional<std::string> n = p.value("--meses")) {
    if (!parse_integer(trim(*n), meses) || meses < 1)
      return fail_usage_of(syntax(),
                           "El valor de --meses debe ser un número entero positivo: «" + *n + "».");
  }

  const ArchiveContents contents = archive.load();
  report(contents.avisos);
  Json list = Json::array();
  if (orden == "lista") {
    for (const MesArchivado& m : contents.meses) {
      Json item = Json::object();
      item["mes"] = m.mes;
      item["restaurante"] = m.datos.nombre_restaurante;
      list.push_back(std::move(item));
    }
  } else {
    // The change of the first month shown is still against the month stored before it.
    const std::vector<EvolucionMes> all = evolucion_mensual(contents.meses);
    // With 14 months and --meses 3, first is 11 and the entries 11, 12 and 13 are shown. With 5
    // months and --meses 20, first is 0 and all are shown. The size is compared before subtracting
    // because an unsigned difference would wrap round instead of going negative.
    const std::size_t first =
        meses > 0 && static_cast<std::size_t>(meses) < all.size() ? all.size() - meses : 0;
    for (std::size_t i = first; i < all.size(); ++i)
      list.push_back(to_json(all[i]));
  }
  print_json(list);
  return kExitOk;
}

FONDALIA_CLI_COMMAND("historial", cmd_historial,
                     "  historial [--dir D] guardar SESION.json --mes AAAA-MM\n"
                     "                          Guarda la sesión como un mes del historial.\n"
                     "  historial [--dir D] lista\n"
                     "                          Meses guardados en el historial (JSON).\n"
                     "  historial [--dir D] evolucion [--meses N]\n"
                     "                          Evolución mes a mes, del más antiguo (JSON).",
                     45);

}  // namespace fondalia::cli
