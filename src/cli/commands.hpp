// The subcommands of fondalia-cli. Each takes the arguments after its own name and
// returns the process exit code.
#pragma once

#include "cli/cli_common.hpp"

namespace fondalia::cli {

int cmd_informe(const Args& args);
int cmd_diagnostico(const Args& args);

}  // namespace fondalia::cli
