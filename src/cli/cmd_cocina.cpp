// The kitchen from the command line: import invoices and costing sheets into the kitchen
// store, list ingredients, an ingredient's prices and the recipes, and recost a month.
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "cli/arguments.hpp"
#include "cli/commands.hpp"
#include "core/session/data_persistence.hpp"
#include "core/session/month_session.hpp"
#include "core/text/text.hpp"
#include "data_files/document_reader.hpp"
#include "kitchen/document_input.hpp"
#include "kitchen/kitchen_store.hpp"
#include "kitchen/recosting.hpp"
#include "pdf/pdf_extractor.hpp"

namespace fondalia::cli {

namespace {

using namespace fondalia::kitchen;

constexpr const char* kUsageLine = "Uso: fondalia-cli cocina [--db ARCHIVO] ORDEN";
constexpr const char* kHelp =
    "Uso: fondalia-cli cocina [--db ARCHIVO] ORDEN\n"
    "  importar DOC…                         lleva facturas y escandallos a la cocina (JSON)\n"
    "  ingredientes                          ingredientes con su último precio (JSON)\n"
    "  precios NOMBRE                        historial de precios de un ingrediente (JSON)\n"
    "  recetas                               recetas con su coste por ración (JSON)\n"
    "  recostear SESION.json --salida NUEVA.json\n"
    "                                        pone a cada plato el coste de su receta\n"
    "  pendientes                            líneas de factura por confirmar (JSON)\n"
    "  resolver ID omitir | asignar INGREDIENTE | crear [NOMBRE] [--unidad kg|l|ud]\n"
    "          [--contenido N]               decide sobre una línea pendiente\n"
    "  alertas                               ingredientes que han cambiado de precio (JSON)\n"
    "La base de datos es ~/.fondalia/cocina.sqlite salvo que se indique --db.";

// Maps each option to the one order that takes it, with an asterisk for all of them. Both syntax()
// and the check in cmd_cocina read this map, so an option added here is parsed and restricted
// without further changes there.
const std::map<std::string, std::string, std::less<>>& option_orders() {
  static const std::map<std::string, std::string, std::less<>> m = {{"--db", "*"},
                                                                    {"--salida", "recostear"},
                                                                    {"--unidad", "resolver"},
                                                                    {"--contenido", "resolver"}};
  return m;
}

// Built once from option_orders(). The rules keep string_views of the map's keys, which stay valid
// because that map is static and const. Only the order itself is required here; its own arguments
// are counted later, per order.
const CommandSyntax& syntax() {
  static const CommandSyntax s = [] {
    CommandSyntax built{kUsageLine, {}, 1, kAnyCount};
    built.help = kHelp;
    // The two flags mean not repeatable and no empty value: --db= counts as a missing value, so it
    // doesn't fall back to the default store.
    for (const auto& [name, orders] : option_orders())
      built.options.push_back({name, false, false});
    return built;
  }();
  return s;
}

std::string file_name(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Imports each document on its own: one that fails is reported on stderr and as an entry with its
// error, and the others still go through. With three documents and one failure the output has
// three entries and the exit code is 0.
int cmd_importar_docs(const ParsedArgs& p, KitchenStore& store) {
  if (p.positional.size() < 2) return fail_usage_of(syntax(), "Indique al menos un documento.");
  Json list = Json::array();
  int done = 0;
  for (std::size_t i = 1; i < p.positional.size(); ++i) {
    const std::string& path = p.positional[i];
    const std::string name = file_name(path);
    // PDFs, photos and electronic invoices alike: an XML invoice's lines state their
    // quantity, unit and price.
    ExtractionOutcome o = data_files::read_document(path);
    // Carries a failed read over into the import's result type, so both kinds of failure take the
    // one branch below.
    Outcome<ResultadoImportacion> r =
        o ? importar_documento(store, *o, name) : Outcome<ResultadoImportacion>(o.failure());
    if (!r) {
      std::cerr << "Error en " << name << ": " << r.detail() << '\n';
      Json e = Json::object();
      e["documento"] = name;
      e["error"] = r.detail();
      list.push_back(std::move(e));
      continue;
    }
    ++done;
    list.push_back(to_json(*r));
  }
  // Without a single success no JSON is printed; the reasons are on stderr already.
  if (done == 0) return fail_input("No se ha podido importar ningún documento.");
  print_json(list);
  return kExitOk;
}

// The lookup has two layers: the outer result fails on a store error, and the inner one is empty
// when no ingredient has that name. Both must be checked before the double dereference.
int cmd_precios(const ParsedArgs& p, KitchenStore& store) {
  if (p.positional.size() != 2) return fail_usage_of(syntax(), "Indique un solo ingrediente.");
  const auto found = store.buscar_ingrediente(p.positional[1]);
  if (!found) return fail_input("❌ Error: " + found.detail());
  if (!*found) return fail_input("No hay ningún ingrediente llamado «" + p.positional[1] + "».");
  const Ingrediente& ing = **found;
  const auto history = store.historial(ing.id);
  if (!history) return fail_input("❌ Error: " + history.detail());
  Json out = to_json(ing);
  Json points = Json::array();
  for (const PuntoPrecio& pp : *history)
    points.push_back(to_json(pp));
  out["historial"] = std::move(points);
  print_json(out);
  return kExitOk;
}

// Loads the month, works out the costs, applies them in memory and saves to the path in --salida.
// The JSON list comes last, so it is printed only once the save has succeeded.
int cmd_recostear(const ParsedArgs& p, KitchenStore& store) {
  if (p.positional.size() != 2) return fail_usage_of(syntax(), "Indique un solo SESION.json.");
  const std::optional<std::string> salida = p.value("--salida");
  // The parser treats --salida as optional, so the order enforces it here, before the session is
  // read.
  if (!salida) return fail_usage_of(syntax(), "Falta la sesión nueva: --salida NUEVA.json.");
  MonthSession month;
  if (const Status loaded = load_month(p.positional[1], month); !loaded)
    return fail_input(loaded.detail());
  DatosRestaurante& datos = month.datos();
  const auto cambios = proponer_costes(store, datos);
  if (!cambios) return fail_input("❌ Error: " + cambios.detail());
  aplicar_costes(datos, *cambios);
  if (const Status w = month.save(*salida); !w)
    return fail_input("Error guardando sesión: " + w.detail());
  Json list = Json::array();
  for (const CambioCoste& c : *cambios)
    list.push_back(to_json(c));
  Json out = Json::object();
  out["platos"] = std::move(list);
  out["salida"] = *salida;
  print_json(out);
  return kExitOk;
}

// Turns the arguments into one Decision and hands it to the store only when all of it has been
// checked. The word and the number of arguments are matched together: resolver 12 omitir has three
// positionals, resolver 12 asignar Harina has four, and crear takes either.
int cmd_resolver(const ParsedArgs& p, KitchenStore& store) {
  long long id = 0;
  // The size test comes first, so position 1 is read only when it exists.
  if (p.positional.size() < 3 || !parse_integer(p.positional[1], id))
    return fail_usage_of(syntax(), "Indique el número de la línea pendiente y qué hacer con ella.");
  const std::string& what = p.positional[2];
  Decision d;
  if (const auto c = p.value("--contenido")) {
    // parse_real rejects non-finite values but takes zero and negatives, which are refused here.
    if (!parse_real(*c, d.contenido) || d.contenido <= 0)
      return fail_usage_of(syntax(),
                           "El valor de --contenido debe ser un número positivo: «" + *c + "».");
  }
  if (what == "omitir" && p.positional.size() == 3) {
    d.accion = Decision::Accion::omitir;
  } else if (what == "asignar" && p.positional.size() == 4) {
    const auto found = store.buscar_ingrediente(p.positional[3]);
    if (!found) return fail_input("❌ Error: " + found.detail());
    if (!*found) return fail_input("No hay ningún ingrediente llamado «" + p.positional[3] + "».");
    d.accion = Decision::Accion::asignar;
    d.ingrediente_id = (*found)->id;
  } else if (what == "crear" && p.positional.size() <= 4) {
    d.accion = Decision::Accion::crear;
    if (p.positional.size() == 4) d.nombre = p.positional[3];
    const std::string unit = p.value_or("--unidad", "kg");
    const auto u = unidad_de_texto(unit);
    if (!u) return fail_usage_of(syntax(), "La unidad debe ser kg, l o ud: «" + unit + "».");
    d.unidad = *u;
  } else {
    // Also reached by a known word with the wrong number of arguments, such as omitir followed by
    // a name.
    return fail_usage_of(syntax(), "Use omitir, asignar INGREDIENTE o crear [NOMBRE].");
  }
  if (const Status s = store.resolver_pendiente(id, d); !s)
    return fail_input("❌ Error: " + s.detail());
  print_text("✅ Línea " + std::to_string(id) + " resuelta.");
  return kExitOk;
}

}  // namespace

// Checks the order, its options and, for the orders without arguments, the count before opening
// the store. The other four orders check their own arguments afterwards, with the store open.
int cmd_cocina(const Args& args) {
  const ParseOutcome parsed = parse_args(syntax(), args);
  if (!parsed.args) return parsed.exit_code;
  const ParsedArgs& p = *parsed.args;
  // The syntax requires at least one positional, so index 0 exists.
  const std::string& orden = p.positional[0];
  // A new order needs an entry here and a branch below: listed without a branch, it would end up
  // in the final else and print the price alerts.
  static const char* const orders[] = {"importar",  "ingredientes", "precios",  "recetas",
                                       "recostear", "pendientes",   "resolver", "alertas"};
  if (std::find(std::begin(orders), std::end(orders), orden) == std::end(orders))
    return fail_usage_of(syntax(), "Orden de cocina desconocida: «" + orden + "».");
  for (const auto& [name, values] : p.options) {
    // The lookup can't miss: parse_args accepts only options declared in syntax(), which come from
    // this same map.
    const std::string& allowed = option_orders().find(name)->second;
    if (allowed != "*" && allowed != orden)
      return fail_usage_of(syntax(), "La opción " + name + " no se usa con «" + orden + "».");
  }
  const bool single =
      orden == "ingredientes" || orden == "recetas" || orden == "pendientes" || orden == "alertas";
  if (single && p.positional.size() != 1)
    return fail_usage_of(syntax(), "La orden «" + orden + "» no lleva más argumentos.");

  const std::string path = p.value_or("--db", KitchenStore::default_path());
  auto opened = KitchenStore::open(path);
  if (!opened) return fail_input("❌ Error abriendo la cocina: " + opened.detail());
  // Borrowed from opened, which has to outlive every use of store in this function.
  KitchenStore& store = **opened;
  if (!store.aviso().empty()) std::cerr << store.aviso() << '\n';

  if (orden == "importar") return cmd_importar_docs(p, store);
  if (orden == "precios") return cmd_precios(p, store);
  if (orden == "recostear") return cmd_recostear(p, store);
  if (orden == "resolver") return cmd_resolver(p, store);
  // The four orders left take no arguments and share one shape: fetch everything, stop on a store
  // error, print a list, which is an empty array when there is nothing.
  Json list = Json::array();
  if (orden == "ingredientes") {
    const auto all = store.ingredientes();
    if (!all) return fail_input("❌ Error: " + all.detail());
    for (const Ingrediente& i : *all)
      list.push_back(to_json(i));
  } else if (orden == "recetas") {
    const auto all = store.recetas();
    if (!all) return fail_input("❌ Error: " + all.detail());
    for (const Receta& r : *all)
      list.push_back(to_json(r));
  } else if (orden == "pendientes") {
    const auto all = store.pendientes();
    if (!all) return fail_input("❌ Error: " + all.detail());
    for (const LineaPendiente& l : *all)
      list.push_back(to_json(l));
  } else {
    const auto all = store.alertas();
    if (!all) return fail_input("❌ Error: " + all.detail());
    for (const AlertaPrecio& a : *all)
      list.push_back(to_json(a));
  }
  print_json(list);
  return kExitOk;
}

// This text and kHelp describe the same orders separately, so a change to one needs the other.
FONDALIA_CLI_COMMAND(
    "cocina", cmd_cocina,
    "  cocina [--db F] importar DOC…\n"
    "                          Lleva facturas y escandallos a la cocina: precios\n"
    "                          de ingredientes y recetas (JSON).\n"
    "  cocina [--db F] ingredientes | precios NOMBRE | recetas | pendientes | alertas\n"
    "                          Ingredientes, historial de precios, recetas con su\n"
    "                          coste, líneas por confirmar, subidas de precio (JSON).\n"
    "  cocina [--db F] recostear SESION.json --salida NUEVA.json\n"
    "                          Pone a cada plato del mes el coste de su receta.\n"
    "  cocina [--db F] resolver ID omitir|asignar INGREDIENTE|crear [NOMBRE]\n"
    "                          Decide sobre una línea de factura pendiente.",
    47);

}  // namespace fondalia::cli
