#include "update/install_entries.hpp"

#include <algorithm>
#include <exception>
#include <system_error>
#include <vector>

#include "core/io/file_io.hpp"
#include "core/io/json.hpp"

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

fs::path journal_path(const fs::path& app_dir) {
  return app_dir / std::string(UPDATE_JOURNAL_NAME);
}

// Puts back one entry as it was before the install: the backed-up copy, or nothing when it
// did not exist.
void restore_entry(const fs::path& dest, const fs::path& backup, bool existed) {
  remove_if_present(staging_name(dest));
  if (existed) {
    replace_entry(backup, dest);
  } else {
    remove_if_present(dest);
  }
}

}  // namespace

std::optional<std::string> roll_back_interrupted_install(const fs::path& app_dir) {
  const fs::path journal = journal_path(app_dir);
  if (!exists_no_follow(journal)) return std::nullopt;
  const std::string lead = "La última actualización no llegó a terminar";
  const Outcome<std::string> text = read_whole_file(journal.string(), 1 << 20);
  const Outcome<Json> doc = text ? parse_json(*text) : Outcome<Json>(text.failure());
  if (!doc || !doc->is_object() || !doc->contains("copia") || !(*doc)["copia"].is_string() ||
      !doc->contains("entradas") || !(*doc)["entradas"].is_array()) {
    return lead + " y su registro está dañado; no se ha podido volver a la versión anterior (" +
           journal.string() + ").";
  }
  const fs::path backup = (*doc)["copia"].get<std::string>();
  std::string failed;
  for (const Json& e : (*doc)["entradas"]) {
    if (!e.is_object() || !e.contains("nombre") || !e["nombre"].is_string()) continue;
    const std::string name = e["nombre"].get<std::string>();
    // Only plain names of the program folder: the journal never reaches outside it.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
      continue;
    try {
      restore_entry(app_dir / name, backup / name, e.value("existia", false));
    } catch (const std::exception& ex) {
      if (failed.empty()) failed = "\"" + name + "\": " + describe_exception(ex);
    }
  }
  if (!failed.empty()) {
    return lead + " y no se ha podido volver del todo a la versión anterior (" + failed +
           "); se intentará de nuevo en el próximo inicio.";
  }
  std::error_code ignored;
  fs::remove(journal, ignored);
  return lead + "; se ha vuelto a la versión anterior desde la copia de seguridad.";
}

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

  // 2. Note what is about to change, so that a start after a cut-off install can put the
  //    folder back (the backup alone does not say which entries were new).
  const fs::path journal = journal_path(app_dir);
  {
    Json doc = Json::object();
    doc["copia"] = fs::absolute(backup_dir).string();
    Json entradas = Json::array();
    for (size_t i = 0; i < names.size(); ++i) {
      Json e = Json::object();
      e["nombre"] = names[i];
      e["existia"] = static_cast<bool>(existed[i]);
      entradas.push_back(std::move(e));
    }
    doc["entradas"] = std::move(entradas);
    if (Status noted = write_file_atomic(journal.string(), dump_json(doc)); !noted)
      return led_by("no se pudo preparar la instalación: ", noted.failure());
  }
  std::error_code journal_error;

  // 3. Replace entry by entry.
  size_t touched = 0;
  Failure failure;
  try {
    for (; touched < names.size(); ++touched) {
      if (before_replace) before_replace(names[touched]);
      replace_entry(source / names[touched], app_dir / names[touched]);
    }
    fs::remove(journal, journal_error);
    return {};
  } catch (const std::exception& e) {
    failure = failure_of("no se pudo reemplazar \"" + names[touched] + "\": ", e);
  }

  // 4. Roll back every entry touched, the failing one included.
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
  } else {
    fs::remove(journal, journal_error);  // kept otherwise: the next start tries again
  }
  return failure;
}

}  // namespace fondalia
