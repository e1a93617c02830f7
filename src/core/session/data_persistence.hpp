// Session files: the month's input data saved as JSON and loaded back into the one
// DatosRestaurante of the window.
#pragma once

#include <optional>
#include <string>

#include "core/io/clock.hpp"
#include "core/io/file_io.hpp"
#include "core/io/json.hpp"
#include "core/model/restaurant_data.hpp"

namespace fondalia {

inline constexpr const char* SESSION_VERSION = "1.1.0";

// The session document of `datos`, keys in file order.
Json session_to_json(const DatosRestaurante& datos, const std::string& saved_at);
// The exact bytes of a session file (no final line break).
std::string session_file_text(const DatosRestaurante& datos, const std::string& saved_at);

// The bytes of the session of `datos`, or why they would not load back: a value the loader
// refuses (negative, beyond 1.000.000.000, not finite), named with its place and value, or
// a document larger than a data file may be. Nothing is written.
Outcome<std::string> checked_session_text(const DatosRestaurante& datos,
                                          const std::string& saved_at);

// Refuses (without touching the file) a session that would not load back. Writes atomically,
// stamped with `clock`'s now. On failure an existing file is left as it was.
Status save_session(const DatosRestaurante& datos, const std::string& filepath,
                    const Clock& clock = {});

// Reads and parses; a failure's detail is the precise Spanish reason (with line and column
// for a text that is not JSON).
Outcome<Json> read_session(const std::string& filepath);

// Copies a parsed session into `datos`. All or nothing: the whole document is checked
// first, and on any problem `datos` is left exactly as it was and the returned text names
// the problem in Spanish (an `unreadable` failure). Absent keys (and keys holding
// null) take the values of a new record; `historico_mensual` is never touched.
Status apply_session(DatosRestaurante& datos, const Json& session);

}  // namespace fondalia
