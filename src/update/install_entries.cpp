#include "update/install_entries.hpp"

#include <algorithm>
#include <exception>
#include <system_error>
#include <vector>

#include "core/file_io.hpp"

namespace fondalia {
namespace fs = std::filesystem;
namespace {

// A name beside the destination, in the same folder, so the final step is one rename.
fs::path staging_name(const fs::path& dest) {
  return dest.parent_path() / (std::string(UPDATE_STAGING_PREFIX) + dest.filename().string());
}

bool exists_no_follow(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

void remove_if_present(const fs::path& p) {
  if (exists_no_follow(p)) fs::remove_all(p);
}

// Puts `from` at `dest`: built under a staging name first, then renamed into place, so
// the destination is never left half written (and a running program file is replaced
// rather than overwritten).
void replace_entry(const fs::path& from, const fs::path& dest) {
  const fs::path staging = staging_name(dest);
  remove_if_present(staging);
  try {
    copy_preserving(from, staging);
    if (fs::is_directory(fs::symlink_status(staging))) remove_if_present(dest);
    fs::rename(staging, dest);
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    throw;
  }
}

// The failure a caught exception stands for: the kind of the system error behind it, if any.
Failure failure_of(const std::string& what, const std::exception& e) {
  FailureKind kind = FailureKind::failed;
  if (const auto* sys = dynamic_cast<const std::system_error*>(&e)) {
    const std::error_category& category = sys->code().category();
    if (category == std::generic_category() || category == std::system_category()) {
      kind = failure_kind_of_errno(sys->code().value());
    }
  }
  return {kind, what + describe_exception(e)};
}

}  // namespace

void copy_preserving(const fs::path& from, const fs::path& to) {
  const fs::file_status st = fs::symlink_status(from);
  if (fs::is_symlink(st)) {
    fs::copy_symlink(from, to);
    return;
  }
  if (fs::is_directory(st)) {
    fs::create_directory(to);
    for (const fs::directory_entry& child : fs::directory_iterator(from)) {
      copy_preserving(child.path(), to / child.path().filename());
    }
  } else if (fs::is_regular_file(st)) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  } else {
    throw fs::filesystem_error("archivo especial", from,
                               std::make_error_code(std::errc::not_supported));
  }
  fs::permissions(to, st.permissions(), fs::perm_options::replace);
  fs::last_write_time(to, fs::last_write_time(from));
}

Status install_entries(const fs::path& source, const fs::path& app_dir, const fs::path& backup_dir,
                       const BeforeReplace& before_replace) {
  std::vector<std::string> names;
  try {
    for (const fs::directory_entry& e : fs::directory_iterator(source)) {
      names.push_back(e.path().filename().string());
    }
  } catch (const std::exception& e) {
    return failure_of("no se pudo leer el contenido del paquete: ", e);
  }
  std::sort(names.begin(), names.end());

  // 1. Back up what is going to be replaced; a failure here has changed nothing.
  std::vector<bool> existed(names.size(), false);
  try {
    remove_if_present(backup_dir);
    fs::create_directories(backup_dir);
    for (size_t i = 0; i < names.size(); ++i) {
      const fs::path dest = app_dir / names[i];
      existed[i] = exists_no_follow(dest);
      if (existed[i]) copy_preserving(dest, backup_dir / names[i]);
    }
  } catch (const std::exception& e) {
    return failure_of("no se pudo hacer la copia de seguridad: ", e);
  }

  // 2. Replace entry by entry.
  size_t touched = 0;
  Failure failure;
  try {
    for (; touched < names.size(); ++touched) {
      if (before_replace) before_replace(names[touched]);
      replace_entry(source / names[touched], app_dir / names[touched]);
    }
    return {};
  } catch (const std::exception& e) {
    failure = failure_of("no se pudo reemplazar \"" + names[touched] + "\": ", e);
  }

  // 3. Roll back every entry touched, the failing one included.
  std::string restore_failure;
  for (size_t i = 0; i <= touched && i < names.size(); ++i) {
    const fs::path dest = app_dir / names[i];
    try {
      remove_if_present(staging_name(dest));
      if (existed[i]) {
        remove_if_present(dest);
        copy_preserving(backup_dir / names[i], dest);
      } else {
        remove_if_present(dest);
      }
    } catch (const std::exception& e) {
      if (restore_failure.empty()) restore_failure = describe_exception(e);
    }
  }
  if (!restore_failure.empty()) {
    failure.detail +=
        "; no se pudo restaurar todo desde " + backup_dir.string() + " (" + restore_failure + ")";
  }
  return failure;
}

}  // namespace fondalia
