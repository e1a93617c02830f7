#include "update/install_place.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <string_view>
#include <system_error>

namespace fondalia {
namespace fs = std::filesystem;
namespace {

// The system's folders: what lives there came from the package manager.
constexpr std::array<std::string_view, 7> kSystemFolders = {"/usr",   "/bin",   "/sbin",  "/lib",
                                                            "/lib32", "/lib64", "/libx32"};

bool inside(const fs::path& p, std::string_view folder) {
  const fs::path root(folder);
  auto it = p.begin();
  for (const fs::path& step : root) {
    if (it == p.end() || *it != step) return false;
    ++it;
  }
  return true;
}

// Asked with the effective identity, as the install will run.
bool writable(const fs::path& folder) {
  return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

bool can_update_in_place(const fs::path& app_dir) {
  std::error_code ec;
  if (app_dir.empty() || !fs::is_directory(app_dir, ec)) return false;
  // Links resolved: /bin may be /usr/bin, and a link may lead into /usr.
  const fs::path real = fs::canonical(app_dir, ec);
  if (ec || !real.has_parent_path() || real == real.root_path()) return false;
  for (std::string_view folder : kSystemFolders) {
    if (inside(real, folder)) return false;
  }
  return writable(real) && writable(real.parent_path());
}

}  // namespace fondalia
