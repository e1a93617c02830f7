// The daily register from the command line: store a day the way the register screen does,
// and read back the summary, the trends, the advice and the stored days.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "cli/commands.hpp"
#include "core/register/daily_register.hpp"
#include "core/register/daily_register_form.hpp"
#include "core/text/format.hpp"
#include "core/text/text.hpp"

namespace fondalia::cli {

namespace {

// The one-line usage, kept apart from the full help so that the syntax can hold both.
constexpr const char* kUsageLine =
    "Uso: fondalia-cli registro [--dir CARPETA] [--hoy AAAA-MM-DD] ORDEN";
constexpr const char* kHelp =
    "Uso: fondalia-cli registro [--dir CARPETA] [--hoy AAAA-MM-DD] ORDEN\n"
    "  anotar FECHA [--comida N] [--cena N] [--ingresos X] [--mp X] [--personal X]\n"
    "         [--dia TEXTO] [--clima TEXTO] [--notas TEXTO]\n"
    "  resumen [--dias N]         (30 días si no se indica)\n"
    "  tendencias [--dias N]      (60 días si no se indica)\n"
    "  recomendaciones\n"
    "  lista [--dias N]           (30 días si no se indica; 0 o menos: todos)";

// Options that take a value, and the orders that accept each one.
const std::map<std::string, std::string>& option_orders() {
  // The value lists the orders that accept the option, separated by single spaces, or an asterisk
  // for all of them. cmd_registro searches it word by word, so the separator matters.
  static const std::map<std::string, std::string> m = {
      {"--dir", "*"},         {"--hoy", "*"},           {"--dias", "resumen tendencias lista"},
      {"--comida", "anotar"}, {"--cena", "anotar"},     {"--ingresos", "anotar"},
      {"--mp", "anotar"},     {"--personal", "anotar"}, {"--dia", "anotar"},
      {"--clima", "anotar"},  {"--notas", "anotar"},
  };
  return m;
}

const CommandSyntax& syntax() {
  static const CommandSyntax s = [] {
    // No positional counts are set here, so cmd_registro and cmd_anotar check them and can give a
    // message of their own.
    CommandSyntax built{kUsageLine, {}};
    built.help = kHelp;
    // The parser's options are taken from the table, so an option cannot be accepted by one and
    // unknown to the other.
    for (const auto& [name, orders] : option_orders())
      built.options.push_back({name});
    return built;
  }();
  return s;
}

// Reads a strict ten-character date and gives nothing for any other text.
std::optional<std::chrono::year_month_day> iso_date(const std::string& text) {
  int y = 0;
  unsigned m = 0, d = 0;
  char tail = 0;
  // The trailing %c must find nothing, so exactly three fields have to match. "2026-11-05" gives
  // 3, while "2026-11-5x" also has ten characters but gives 4 and is refused.
  if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3)
    return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{m},
                                         std::chrono::day{d}};
  // The pattern alone would let 2026-02-30 through; the calendar check refuses it.
  if (!date.ok()) return std::nullopt;
  return date;
}

// Everything typed is validated before the register is opened, so a refused day leaves the stored
// data untouched. The order is numbers, negative values, date, and then whether there is anything
// worth storing.
int cmd_anotar(const ParsedArgs& p, DailyRegisterOptions options) {
  if (p.positional.size() != 2)
    return fail_usage_of(syntax(), "Indique una sola FECHA para anotar.");
  const auto opt = [&](const char* name) { return p.value_or(name); };

  // The numbers are read first: a value that is not a number stores nothing.
  DatosDia d;
  // The second argument asks for a whole number, which is then rounded into the integer field. The
  // field is picked by comparing the option name, so a new option in this list needs its own
  // branch.
  for (const char* name : {"--comida", "--cena"}) {
    const Outcome<double> v = read_day_number(opt(name), true);
    if (!v)
      return fail_usage_of(syntax(), "El valor de " + std::string(name) +
                                         " debe ser un número entero: «" + opt(name) + "».");
    (std::string(name) == "--comida" ? d.clientes_comida : d.clientes_cena) = std::llround(*v);
  }
  // Amounts may have decimals. The reader's own explanation is added to the message here, unlike
  // for the customer counts.
  for (const char* name : {"--ingresos", "--mp", "--personal"}) {
    const Outcome<double> v = read_day_number(opt(name), false);
    if (!v)
      return fail_usage_of(
          syntax(), "El valor de " + std::string(name) + " «" + opt(name) + "» — " + v.detail());
    const std::string n = name;
    (n == "--ingresos" ? d.ingresos : n == "--mp" ? d.costes_mp : d.costes_personal) = *v;
  }
  d.dia_semana = opt("--dia");
  d.clima = opt("--clima");
  d.notas = opt("--notas");

  // Negative figures are well-formed numbers, so they are reported as bad input rather than as
  // wrong usage.
  if (const Status valores = check_no_negative_values(d); !valores)
    return fail_input("⚠️ Valor inválido: " + valores.detail());

  // A date of nothing but spaces becomes empty here and gets the message for a missing date
  // instead of the one for an invalid date.
  const std::string tecleada = trim(p.positional[1]);
  if (tecleada.empty()) return fail_input("⚠️ Introduce la fecha");
  const Outcome<std::string> leida = read_register_date(tecleada);
  if (!leida) return fail_input("⚠️ Fecha no válida: " + leida.detail());
  const std::string& fecha = *leida;
  // The loops above have set these three fields, so they can be dereferenced. Costs alone are not
  // enough: a day with only --mp 120 is refused, while one with only --ingresos 350 is stored.
  if (*d.ingresos == 0 && *d.clientes_comida == 0 && *d.clientes_cena == 0)
    return fail_input("⚠️ Introduce al menos clientes o ingresos");

  const Outcome<std::unique_ptr<DailyRegister>> opened = DailyRegister::open(std::move(options));
  if (!opened) return fail_input("❌ Error: " + opened.detail());
  // The register is owned by opened; this is just a reference to it, valid until the function
  // returns.
  DailyRegister& registro = **opened;
  const AddEntryResult r = registro.add_entry(fecha, d);
  if (!r.ok()) return fail_input("❌ Error: " + r.detail());  // one line, the warning included
  // A problem met while loading the earlier data does not undo the entry, so it goes to stderr
  // beside the confirmation.
  if (const auto& issue = registro.load_issue()) std::cerr << issue->aviso() << '\n';

  // Each count is converted before the addition, so the total is worked out as a Numero and not in
  // the type of the fields. Lunch 40 and dinner 25 print as 65 customers.
  const Numero clientes = Numero(*d.clientes_comida) + Numero(*d.clientes_cena);
  print_text("✅ Guardado: " + fecha + " (" + clientes.texto() + " clientes, " +
             fmt_fixed(*d.ingresos, 0) + "€)");
  return kExitOk;
}

}  // namespace

// Settles the order and its options first, then the folder and the date that count for every
// order. anotar then goes its own way, and the four reading orders share the rest.
int cmd_registro(const Args& args) {
  const ParseOutcome parsed = parse_args(syntax(), args);
  if (!parsed.args) return parsed.exit_code;
  const ParsedArgs& p = *parsed.args;
  if (p.positional.empty()) return fail_usage_of(syntax(), "Falta la orden del registro.");
  const std::string& orden = p.positional[0];
  if (orden != "anotar" && orden != "resumen" && orden != "tendencias" &&
      orden != "recomendaciones" && orden != "lista") {
    return fail_usage_of(syntax(), "Orden del registro desconocida: «" + orden + "».");
  }
  // Only options actually given are looked at, so defaults never trigger a refusal.
  for (const auto& [name, values] : p.options) {
    const std::string& orders = option_orders().at(name);
    // Both sides are padded with spaces so that only whole words match: " lista " is found in "
    // resumen tendencias lista ". An order that was merely part of another name would not pass.
    if (orders != "*" && (" " + orders + " ").find(" " + orden + " ") == std::string::npos)
      return fail_usage_of(syntax(), "La opción " + name + " no se usa con «" + orden + "».");
  }

  DailyRegisterOptions options;
  // An omitted --dir keeps the default folder of the options, while one given with an empty value
  // is refused rather than treated as omitted.
  if (const auto dir = p.value("--dir")) {
    if (dir->empty()) return fail_usage_of(syntax(), "La carpeta de --dir no puede estar vacía.");
    options.data_dir = *dir;
  }
  if (const auto text = p.value("--hoy")) {
    const auto hoy = iso_date(*text);
    if (!hoy)
      return fail_usage_of(syntax(),
                           "La fecha de --hoy debe tener la forma AAAA-MM-DD: «" + *text + "».");
    // The clock has to be replaced before the register is opened, because the options are moved
    // into it.
    options.clock = options.clock.with_today(*hoy);
  }
  // Leaves before the next check because anotar needs a second positional, the date.
  if (orden == "anotar") return cmd_anotar(p, std::move(options));
  if (p.positional.size() != 1)
    return fail_usage_of(syntax(), "La orden «" + orden + "» no lleva más argumentos.");

  // The default is replaced only if --dias is given. Zero and negative numbers pass on purpose:
  // for lista they mean every stored day.
  long long dias = orden == "tendencias" ? 60 : 30;
  if (const auto text = p.value("--dias")) {
    if (!parse_integer(trim(*text), dias))
      return fail_usage_of(syntax(),
                           "El valor de --dias debe ser un número entero: «" + *text + "».");
  }

  const Outcome<std::unique_ptr<DailyRegister>> opened = DailyRegister::open(std::move(options));
  if (!opened) return fail_input("❌ Error: " + opened.detail());
  // The remaining orders only read, and the const reference keeps it that way.
  const DailyRegister& reg = **opened;
  if (const auto& issue = reg.load_issue()) std::cerr << issue->aviso() << '\n';

  if (orden == "resumen") {
    print_json(to_json(reg.get_summary(dias)));
  } else if (orden == "tendencias") {
    print_json(to_json(reg.ai_trends(dias)));
  } else if (orden == "recomendaciones") {
    std::string text;
    // Breaks go between the lines and not after the last, since print_text adds the final one.
    for (const std::string& line : reg.ai_recommendations())
      text += (text.empty() ? "" : "\n") + line;
    print_text(text);
  } else {
    Json list = Json::array();
    for (const EntradaDiaria& e : reg.get_entries(dias))
      list.push_back(e.to_json());
    print_json(list);
  }
  return kExitOk;
}

FONDALIA_CLI_COMMAND("registro", cmd_registro,
                     "  registro [--dir D] anotar FECHA [--comida N] [--cena N] [--ingresos X]\n"
                     "           [--mp X] [--personal X] [--dia T] [--clima T] [--notas T]\n"
                     "                          Anota un día en el registro diario.\n"
                     "  registro [--dir D] resumen|tendencias|lista [--dias N]\n"
                     "                          Resumen, tendencias o días anotados (JSON).\n"
                     "  registro [--dir D] recomendaciones\n"
                     "                          Recomendaciones del registro, una por línea.",
                     40);

}  // namespace fondalia::cli
