// The subcommand registry of fondalia-cli. Each cmd_*.cpp file registers its command with
// FONDALIA_CLI_COMMAND; main() dispatches on the first argument and lists the help lines
// sorted by `order`.
#pragma once

#include <vector>

#include "cli/arguments.hpp"
#include "cli/cli_common.hpp"

namespace fondalia::cli {

struct Command {
  const char* name;
  int (*run)(const Args& args);  // the arguments after the command's name; returns exit code
  const char* help;              // one or more lines for --help, each starting with two spaces
  int order;                     // position in the help text
};

std::vector<Command>& command_registry();

struct CommandRegistration {
  explicit CommandRegistration(Command c) { command_registry().push_back(c); }
};

}  // namespace fondalia::cli

#define FONDALIA_CLI_CONCAT_INNER(a, b) a##b
#define FONDALIA_CLI_CONCAT(a, b) FONDALIA_CLI_CONCAT_INNER(a, b)
#define FONDALIA_CLI_COMMAND(name, fn, help, order)                      \
  static const ::fondalia::cli::CommandRegistration FONDALIA_CLI_CONCAT( \
      fondalia_cli_command_, __LINE__)(::fondalia::cli::Command{name, fn, help, order})
