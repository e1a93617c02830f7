// JSON at the edges of the program: ordered objects, a writer that keeps the layout our
// files and command-line output promise, and a reader that accepts NaN/Infinity tokens.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/io/failure.hpp"

namespace fondalia {

using Json = nlohmann::ordered_json;

// How non-finite reals are written: as null (command-line output, strict JSON readers)
// or as the bare tokens NaN, Infinity, -Infinity (session files).
enum class NonFinite { as_null, as_tokens };

// Two-space indentation, one member per line, ": " after keys, literal UTF-8,
// reals as their shortest round-trip text with a point (1500.0), integers as integers.
std::string dump_json(const Json& value, NonFinite non_finite = NonFinite::as_null);

// The same text as dump_json, written to `os` as it is made: a document of any size needs
// only a small buffer besides itself.
void write_json(std::ostream& os, const Json& value, NonFinite non_finite = NonFinite::as_null);

// An object given as its keys in order, each with the function that builds its value. A large
// record is written member by member (write_json_object), so that only one member exists
// as a document at a time; json_object builds the whole object, the same text once dumped.
using JsonMembers = std::vector<std::pair<std::string, std::function<Json()>>>;
Json json_object(const JsonMembers& members);
void write_json_object(std::ostream& os, const JsonMembers& members,
                       NonFinite non_finite = NonFinite::as_null);

// Parses a whole JSON document. Accepts NaN, Infinity and -Infinity as numbers.
// Does not skip a byte-order mark, and rejects text that is not valid UTF-8. A failure is
// `unreadable`, its detail in Spanish with the line and column of the fault.
Outcome<Json> parse_json(std::string_view text);

}  // namespace fondalia
