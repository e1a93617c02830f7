// The history of analysed months from the command line: store a session as a month, list
// the stored months and print their evolution.
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "cli/commands.hpp"
#include "core/month_archive.hpp"
#include "core/month_evolution.hpp"
#include "core/text.hpp"

namespace fondalia::cli {

namespace {

constexpr const char* kUsage =
    "Uso: fondalia-cli historial [--dir CARPETA] ORDEN\n"
    "  guardar SESION.json --mes AAAA-MM   guarda la sesión como el mes indicado\n"
    "  lista                               meses guardados (JSON)\n"
    "  evolucion [--meses N]               evolución mes a mes (JSON; N: los últimos N meses)";

// Options that take a value, and the orders that accept each one.
const std::map<std::string, std::string>& option_orders() {
  static const std::map<std::string, std::string> m = {
      {"--dir", "*"}, {"--mes", "guardar"}, {"--meses", "evolucion"}};
  return m;
}

struct Parsed {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  std::string error;  // a usage problem
  bool help = false;
};

Parsed parse_args(const Args& args) {
  Parsed p;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      p.help = true;
      continue;
    }
    if (a.rfind("--", 0) != 0) {
      p.positional.push_back(a);
      continue;
    }
    std::string name = a;
    std::optional<std::string> value;
    if (const auto eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
    }
    if (option_orders().count(name) == 0) {
      p.error = "Opción desconocida: «" + name + "».";
      return p;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        p.error = "Falta el valor de la opción " + name + ".";
        return p;
      }
      value = args[++i];
    }
    p.options[name] = *value;
  }
  return p;
}

void report(const std::vector<MonthFileIssue>& avisos) {
  for (const MonthFileIssue& issue : avisos)
    std::cerr << issue.aviso() << '\n';
}

int cmd_guardar(const Parsed& p, const MonthArchive& archive) {
  if (p.positional.size() != 2) return fail_usage("Indique un solo SESION.json para guardar.");
  const auto mes_option = p.options.find("--mes");
  if (mes_option == p.options.end()) return fail_usage("Falta el mes: --mes AAAA-MM.");
  const std::string mes = trim(mes_option->second);
  if (!is_month_text(mes))
    return fail_input("El mes debe tener la forma AAAA-MM (por ejemplo 2026-11): «" +
                      mes_option->second + "».");
  DatosRestaurante datos;
  std::string error;
  if (!load_session_file(p.positional[1], datos, error)) return fail_input(error);
  const MonthSaveResult r = archive.save(mes, datos);
  report(r.avisos);
  if (!r.ok()) return fail_input("❌ Error: " + r.error);
  print_text("✅ Mes " + mes + (r.sustituido ? " sustituido" : " guardado") +
             " en el historial: " + r.archivo);
  return kExitOk;
}

}  // namespace

int cmd_historial(const Args& args) {
  const Parsed p = parse_args(args);
  if (p.help) {
    print_text(kUsage);
    return kExitOk;
  }
  if (!p.error.empty()) return fail_usage(p.error);
  if (p.positional.empty()) return fail_usage("Falta la orden del historial.");
  const std::string& orden = p.positional[0];
  if (orden != "guardar" && orden != "lista" && orden != "evolucion")
    return fail_usage("Orden del historial desconocida: «" + orden + "».");
  for (const auto& [name, value] : p.options) {
    const std::string& orders = option_orders().at(name);
    if (orders != "*" && orders != orden)
      return fail_usage("La opción " + name + " no se usa con «" + orden + "».");
  }

  MonthArchiveOptions options;
  if (const auto it = p.options.find("--dir"); it != p.options.end()) {
    if (it->second.empty()) return fail_usage("La carpeta de --dir no puede estar vacía.");
    options.dir = it->second;
  }
  const MonthArchive archive(options);
  if (archive.dir().empty()) return fail_input("❌ Error: no se encuentra la carpeta personal.");
  if (orden == "guardar") return cmd_guardar(p, archive);
  if (p.positional.size() != 1)
    return fail_usage("La orden «" + orden + "» no lleva más argumentos.");

  long long meses = 0;  // every month
  if (const auto it = p.options.find("--meses"); it != p.options.end()) {
    if (!parse_integer(trim(it->second), meses) || meses < 1)
      return fail_usage("El valor de --meses debe ser un número entero positivo: «" + it->second +
                        "».");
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
