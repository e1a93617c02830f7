// Session files: the month's input data saved as JSON and loaded back into the one
// DatosRestaurante of the window.
#pragma once

#include <optional>
#include <string>

#include "core/json.hpp"
#include "core/restaurant_data.hpp"

namespace fondalia {

inline constexpr const char* SESSION_VERSION = "1.1.0";

// The session document of `datos`, keys in file order.
Json session_to_json(const DatosRestaurante& datos, const std::string& saved_at);
// The exact bytes of a session file (no final line break).
std::string session_file_text(const DatosRestaurante& datos, const std::string& saved_at);

// Writes atomically. On failure prints "Error guardando sesión: {detalle}" on stderr and
// returns false; an existing file is then left as it was.
bool save_session(const DatosRestaurante& datos, const std::string& filepath);

struct SessionLoad {
  std::optional<Json> document;
  std::string error;  // the failure's detail when `document` is empty
};
// Reads and parses without printing anything.
SessionLoad read_session(const std::string& filepath);
// Reads and parses; on failure prints "Error cargando sesión: {detalle}" on stderr.
std::optional<Json> load_session(const std::string& filepath);

// Copies a parsed session into `datos`. All or nothing: the whole document is checked
// first, and on any problem `datos` is left exactly as it was and the returned text names
// the problem in Spanish. Returns an empty text on success. Absent keys (and keys holding
// null) take the values of a new record; `historico_mensual` is never touched.
std::string apply_session(DatosRestaurante& datos, const Json& session);

}  // namespace fondalia
