/*
 * Starts the complete program in place of this one. Each candidate path is tried in turn, and a
 * successful execv never returns, so the message after the loop is reached only when no candidate
 * could be started.
 */
#include "cli/full_program.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_common.hpp"
#include "core/model/config.hpp"

namespace fondalia::cli {

namespace {

constexpr const char* kFullProgram = "fondalia-cli-completo";

// Paths follow the running binary, not the working directory: /opt/x/bin/fondalia-cli gives
// /opt/x/bin/fondalia-cli-completo, then /opt/x/libexec/fondalia/fondalia-cli-completo.
std::vector<std::filesystem::path> candidates() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path dir = self.parent_path();
  return {dir / kFullProgram, dir.parent_path() / "libexec" / "fondalia" / kFullProgram};
}

}  // namespace

int run_full_program(char** argv) {
  // ENOENT stands if no candidate is executable, because a failed access() does not update it.
  int last_error = ENOENT;
  for (const auto& path : candidates()) {
    const std::string file = path.string();
    if (::access(file.c_str(), X_OK) != 0) continue;
    std::vector<char*> args;
    args.push_back(const_cast<char*>(file.c_str()));
    for (char** a = argv + 1; *a != nullptr; ++a)
      args.push_back(*a);
    // execv needs a null pointer to mark the end of the arguments.
    args.push_back(nullptr);
    ::execv(file.c_str(), args.data());
    last_error = errno;  // only reached when the program could not be started
  }
  return fail_input(std::string("No se pudo iniciar ") + kFullProgram + " (" +
                    std::strerror(last_error) + "): reinstala " + std::string(APP_NAME) + ".");
}

}  // namespace fondalia::cli
