// The core-only fondalia-cli hands the commands it does not hold to the complete program.
#pragma once

namespace fondalia::cli {

// Replaces this process with fondalia-cli-completo, given the same arguments; it is looked for
// beside this program (the build folder, a portable copy) and then where the package installs
// it. Returns only when it cannot be started, with the exit code to use after saying why.
int run_full_program(char** argv);

}  // namespace fondalia::cli
