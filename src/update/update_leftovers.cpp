#include "update/update_leftovers.hpp"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "update/auto_updater.hpp"
#include "update/install_entries.hpp"

namespace fondalia {
namespace fs = std::filesystem;
namespace {

// Only what this user made: a shared temporary folder holds other people's files too.
bool owned_by_us(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && st.st_uid == ::geteuid();
}

// A temporary folder named "{prefix}{pid}-…" belongs to that process while it runs; older
// names carry no owner and are leftovers.
bool owner_still_running(std::string_view name, std::string_view prefix) {
  name.remove_prefix(prefix.size());
  const std::size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9) return false;
  long long pid = 0;
  for (char c : name.substr(0, dash)) {
    if (c < '0' || c > '9') return false;
    pid = pid * 10 + (c - '0');
  }
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

int remove_named(const fs::path& folder, const std::vector<std::string_view>& prefixes) {
  std::error_code ec;
  std::vector<fs::path> doomed;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    for (std::string_view prefix : prefixes) {
      if (name.starts_with(prefix) && owned_by_us(it->path()) &&
          !owner_still_running(name, prefix)) {
        doomed.push_back(it->path());
        break;
      }
    }
  }
  int removed = 0;
  for (const fs::path& p : doomed) {
    std::error_code ignored;
    if (fs::remove_all(p, ignored) > 0) ++removed;
  }
  return removed;
}

}  // namespace

std::optional<std::string> recover_from_interrupted_update(const fs::path& app_dir,
                                                           const fs::path& temp_dir) {
  // The roll-back comes first: it needs the half-built entries gone and the backup intact.
  std::optional<std::string> notice = roll_back_interrupted_install(app_dir);
  remove_update_leftovers(app_dir, temp_dir);
  return notice;
}

int remove_update_leftovers(const fs::path& app_dir, const fs::path& temp_dir) {
  fs::path temp = temp_dir;
  if (temp.empty()) {
    std::error_code ec;
    temp = fs::temp_directory_path(ec);
    if (ec) temp = "/tmp";
  }
  return remove_named(app_dir, {UPDATE_STAGING_PREFIX}) +
         remove_named(temp, {UPDATE_DOWNLOAD_PREFIX, UPDATE_EXTRACT_PREFIX});
}

}  // namespace fondalia
