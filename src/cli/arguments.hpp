// The one way fondalia-cli reads a command's arguments. Each command declares its options
// (every option takes a value, given as `--name VALUE` or `--name=VALUE`) and how many
// positional arguments it takes; an unknown or repeated option, a missing value or a wrong
// number of positional arguments is a usage error, the same for every command.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_common.hpp"

namespace fondalia::cli {

struct OptionRule {
  std::string_view name;    // "--pdf"
  bool repeatable = false;  // may be given more than once (values kept in order)
  bool allow_empty = true;  // an empty value counts as a missing one when false
};

inline constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);

struct CommandSyntax {
  std::string_view usage;  // the command's «Uso: …» line, shown after a usage error
  std::vector<OptionRule> options;
  std::size_t min_positional = 0;
  std::size_t max_positional = kAnyCount;
  std::string_view help = {};  // the text for -h/--help when it says more than `usage`
};

class ParsedArgs {
 public:
  std::vector<std::string> positional;
  std::map<std::string, std::vector<std::string>, std::less<>> options;

  bool has(std::string_view name) const { return options.find(name) != options.end(); }
  // The value of a non-repeatable option, when it was given.
  std::optional<std::string> value(std::string_view name) const;
  // The value, or `fallback` when the option was not given.
  std::string value_or(std::string_view name, std::string fallback = {}) const;
};

struct ParseOutcome {
  std::optional<ParsedArgs> args;  // empty when the command already has its exit code
  int exit_code = kExitOk;         // 0 after -h/--help, 2 after a usage error
};

// Reads `args` against `syntax`. `-h`/`--help` prints the usage on stdout; a usage error
// prints the reason, then the usage, on stderr. A lone `--` ends the options: whatever
// follows is positional.
ParseOutcome parse_args(const CommandSyntax& syntax, const Args& args);

// A usage error found by the command itself after parsing: the reason, then the usage.
int fail_usage_of(const CommandSyntax& syntax, const std::string& message);

}  // namespace fondalia::cli
