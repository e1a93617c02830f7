#include "update/update_leftovers.hpp"

#include <sys/stat.h>
#include <unistd.h>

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

int remove_named(const fs::path& folder, const std::vector<std::string_view>& prefixes) {
  std::error_code ec;
  std::vector<fs::path> doomed;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    for (std::string_view prefix : prefixes) {
      if (name.starts_with(prefix) && owned_by_us(it->path())) {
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
