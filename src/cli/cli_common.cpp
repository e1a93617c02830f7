#include "cli/cli_common.hpp"

#include <charconv>
#include <cmath>
#include <iostream>

#include "core/data_persistence.hpp"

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
  std::cout << dump_json(value, NonFinite::as_null) << '\n';
}

void print_text(const std::string& text) {
  std::cout << text << '\n';
}

bool load_session_file(const std::string& path, DatosRestaurante& datos, std::string& error) {
  SessionLoad l = read_session(path);
  if (!l.document) {
    error = "Error cargando sesión: " + l.error;
    return false;
  }
  if (l.document->is_object() && l.document->empty()) {
    error = "Error cargando sesión: el archivo está vacío o no contiene datos: " + path;
    return false;
  }
  const std::string problem = apply_session(datos, *l.document);
  if (!problem.empty()) {
    error = "Error cargando sesión: " + problem;
    return false;
  }
  return true;
}

bool parse_real(const std::string& text, double& out) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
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
