/*
 * Backs the commands with their output, loading and number parsing. Results go to stdout and
 * messages to stderr, so JSON can be piped without notices mixed in. The loaders fill a
 * MonthSession the caller owns: load_month has to come first, because load_kitchen reads the
 * kitchen against the month's data and clock. The fail functions print and hand back an exit code,
 * which the caller must return.
 */
#include "cli/cli_common.hpp"

#include <charconv>
#include <cmath>
#include <iostream>

#include "kitchen/kitchen_facts.hpp"

namespace fondalia::cli {

int fail_input(const std::string& message) {
  std::cerr << message << '\n';
  return kExitBadInput;
}

int fail_usage(const std::string& message) {
  std::cerr << message << '\n' << "Use «fondalia-cli --help» para ver la ayuda.\n";
  return kExitUsage;
}

void print_json(const Json& value) {
  write_json(std::cout, value, NonFinite::as_null);
  std::cout << '\n';
}

void print_json_object(const JsonMembers& members) {
  write_json_object(std::cout, members, NonFinite::as_null);
  std::cout << '\n';
}

void print_text(const std::string& text) {
  std::cout << text << '\n';
}

Status load_month(const std::string& path, MonthSession& month) {
  if (Status loaded = month.load(path); !loaded)
    return led_by("Error cargando sesión: ", loaded.failure());
  return {};
}

Status load_kitchen(const std::string& db, MonthSession& month) {
  const std::string path = db.empty() ? kitchen::KitchenStore::default_path() : db;
  auto leida = kitchen::leer_cocina_del_mes(path, month.datos(), {}, month.clock());
  if (!leida) {
    const Failure failure = led_by("No se pudo leer la base de datos de cocina: ", leida.failure());
    if (!db.empty()) return failure;
    std::cerr << failure.detail << '\n';
    return {};
  }
  if (!leida->aviso.empty()) std::cerr << leida->aviso << '\n';
  month.set_kitchen(std::move(leida->cocina));
  return {};
}

// A false result may still have written to out: 12.5x stores 12.5 and then fails because the text
// isn't used up.
bool parse_real(const std::string& text, double& out) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // from_chars doesn't accept a leading plus sign, so it is skipped here.
  if (begin != end && *begin == '+') ++begin;
  auto r = std::from_chars(begin, end, out);
  return r.ec == std::errc() && r.ptr == end && begin != end && std::isfinite(out);
}

bool parse_integer(const std::string& text, long long& out) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (begin != end && *begin == '+') ++begin;
  auto r = std::from_chars(begin, end, out);
  return r.ec == std::errc() && r.ptr == end && begin != end;
}

}  // namespace fondalia::cli
