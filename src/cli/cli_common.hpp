// Shared plumbing of the command-line tool: exit codes, output and session loading.
#pragma once

#include <string>
#include <vector>

#include "core/io/failure.hpp"
#include "core/io/json.hpp"
#include "core/model/restaurant_data.hpp"
#include "core/session/month_session.hpp"

namespace fondalia::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 1;
inline constexpr int kExitUsage = 2;

using Args = std::vector<std::string>;

// One Spanish line on stderr; returns the exit code to use.
int fail_input(const std::string& message);
int fail_usage(const std::string& message);

// JSON as the tool promises it: literal UTF-8, 2-space indent, null for non-finite reals,
// then one newline.
void print_json(const Json& value);
// The same as print_json(json_object(members)), written member by member: a large report
// never exists whole in memory.
void print_json_object(const JsonMembers& members);
// The text exactly, then one newline.
void print_text(const std::string& text);

// Loads a session file into `month`. A failure's detail is the one Spanish line to print
// ("Error cargando sesión: …").
Status load_month(const std::string& path, MonthSession& month);

// Gives `month` what the kitchen database tells of it (price moves, recipe costs), read only
// when the database exists. `db` is the path the owner named with --db, empty for the
// default one; a named database that cannot be read is a failure, the default one only a
// notice on stderr (the command goes on without the kitchen). The store's own notices (a
// damaged database set aside) go to stderr too.
Status load_kitchen(const std::string& db, MonthSession& month);

// Reads a real number option value ("12.5", "-3"); false when it is not a finite number.
bool parse_real(const std::string& text, double& out);
// Reads a whole number option value; false when it is not one.
bool parse_integer(const std::string& text, long long& out);

}  // namespace fondalia::cli
