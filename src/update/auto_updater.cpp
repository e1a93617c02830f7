/*
 * Asks an update service for a new version, downloads its package and installs it over the program
 * folder. The usual path is check_for_updates or use_reply, then download_update, then
 * apply_update. The reply kept in update_info_ links them: it supplies the download address, the
 * signature and checksum, and the texts for the changelog and summary. apply_update refuses to run
 * without a kept reply, even when the package came from an explicit address. The download and the
 * extraction each get a temporary folder of their own.
 */
#include "update/auto_updater.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "core/io/file_io.hpp"
#include "core/text/text.hpp"
#include "update/https_get.hpp"
#include "update/install_entries.hpp"
#include "update/package_signature.hpp"
#include "update/safe_unzip.hpp"

namespace fondalia {
namespace fs = std::filesystem;
namespace {

constexpr std::int64_t kMaxReplyBytes = std::int64_t{1024} * 1024;
constexpr std::string_view kNoConnection = "Sin conexión al servidor";

Json error_record(std::string_view text) {
  Json r = Json::object();
  r["update_available"] = false;
  r["error"] = text;
  return r;
}

// What failed on the disk, with the system's reason for it.
Failure system_failure(int err, const std::string& what) {
  return {failure_kind_of_errno(err), what + ": " + describe_errno(err)};
}

// A new folder in the system's temporary folder whose name begins with `prefix`.
Outcome<fs::path> make_temp_folder(const std::string& prefix) {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  // The process id in the name tells a later start that this folder is in use while this
  // program runs (a second window must not clean away the first one's download).
  std::string pattern = (base / (prefix + std::to_string(::getpid()) + "-XXXXXX")).string();
  // mkdtemp replaces the six X's inside `pattern` itself, so the buffer must be writable and holds
  // the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    return system_failure(errno, "no se pudo crear una carpeta temporal");
  }
  return fs::path(pattern);
}

// The text of a reply member: the string itself, anything else as JSON, empty when absent.
std::string member_text(const Json& reply, const char* key) {
  const auto it = reply.find(key);
  // A JSON null counts as absent; dump would turn it into the text "null".
  if (it == reply.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  return it->dump();
}

// Only a real boolean true counts, not 1 or "true". The object test is needed because use_reply
// stores a reply without looking at its type.
bool update_flagged(const std::optional<Json>& info) {
  if (!info || !info->is_object()) return false;
  const auto it = info->find("update_available");
  return it != info->end() && it->is_boolean() && it->get<bool>();
}

// Sole owner of a descriptor: copying is disabled so that it is closed once, and the negative
// value of a failed open is held but not closed. The result of close is not reported, so a writer
// has to call fsync to learn of late disk errors.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// The folder path without trailing separators, so that appending "_backup" names a
// sibling folder and never one inside it.
fs::path without_trailing_separator(fs::path p) {
  p = p.lexically_normal();
  // A path ending in a separator has an empty filename, so "/opt/app/" becomes "/opt/app". The
  // root test ends the loop at "/", which is its own parent.
  while (!p.has_filename() && p.has_parent_path() && p != p.root_path())
    p = p.parent_path();
  return p;
}

}  // namespace

fs::path default_app_dir() {
  std::error_code ec;
  // Linux points this link at the running executable. Once an update has replaced that file the
  // link text gains " (deleted)", but its parent folder is still right.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return exe.parent_path();
  return fs::current_path(ec);
}

AutoUpdater::AutoUpdater(fs::path app_dir, std::string version, UpdateConnection connection)
    : app_dir_(std::move(app_dir)),
      version_(std::move(version)),
      connection_(std::move(connection)) {}

Json AutoUpdater::check_for_updates() {
  HttpsRequest request;
  request.url = connection_.base_url + "/api/updates/check?v=" + version_;
  request.user_agent = "Fondalia/" + version_;
  request.ca_file = connection_.ca_file;
  request.timeout_ms = connection_.check_timeout_ms;
  request.max_bytes = kMaxReplyBytes;
  std::string body;
  const Outcome<HttpsReply> fetched = https_get(request, [&](std::string_view chunk) {
    body.append(chunk);
    return true;
  });
  if (!fetched) {
    // Only a server that could not be reached is "no connection"; one that answered with an
    // error status says which.
    const bool unreachable = fetched.kind() == FailureKind::connection;
    return error_record(unreachable ? kNoConnection : std::string_view(fetched.detail()));
  }
  if (!is_valid_utf8(body)) {
    return error_record("La respuesta del servidor no es texto UTF-8 válido");
  }
  const Outcome<Json> parsed = parse_json(body);
  if (!parsed) return error_record("La respuesta del servidor no es JSON válido");
  if (!parsed->is_object()) {
    return error_record("La respuesta del servidor no es un objeto JSON");
  }
  // Assigned only after the transfer, encoding, syntax and type checks have passed, which is what
  // keeps an earlier reply intact on failure.
  update_info_ = *parsed;
  return *parsed;
}

Outcome<fs::path> AutoUpdater::download_update(std::optional<std::string> download_url,
                                               const DownloadProgress& progress) {
  // An explicit address wins even when it is empty; that ends in the not_found failure, not in a
  // fallback to the kept reply.
  const std::string url = download_url   ? *download_url
                          : update_info_ ? member_text(*update_info_, "download_url")
                                         : std::string();
  if (url.empty()) {
    return Failure{FailureKind::not_found,
                   "el servidor no ha indicado de dónde descargar la actualización"};
  }

  const Outcome<fs::path> folder = make_temp_folder(std::string(UPDATE_DOWNLOAD_PREFIX));
  if (!folder) return folder.failure();
  const fs::path target = *folder / "update.zip";
  // O_EXCL makes the open fail if the name already exists, links included, and 0600 keeps the file
  // to this user.
  FileDescriptor out(open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (out.get() < 0) {
    // Saved first because the remove call may overwrite errno.
    const int why = errno;
    std::error_code ignored;
    fs::remove(*folder, ignored);
    return system_failure(why, "no se pudo crear " + target.string());
  }

  HttpsRequest request;
  request.url = url;
  request.user_agent = "Fondalia/" + version_;
  request.ca_file = connection_.ca_file;
  request.connect_timeout_ms = connection_.connect_timeout_ms;
  request.timeout_ms = connection_.download_timeout_ms;
  request.progress = progress;
  request.low_speed_bytes = connection_.low_speed_bytes;
  request.low_speed_seconds = connection_.low_speed_seconds;
  request.max_bytes = connection_.max_package_bytes;
  int write_errno = 0;
  const Outcome<HttpsReply> fetched = https_get(request, [&](std::string_view chunk) {
    // write may take only part of a chunk: if 10,000 of 16,384 bytes are accepted, the loop goes
    // on with the other 6,384. An interrupted call is repeated; another error is kept in
    // write_errno, and false ends the transfer.
    while (!chunk.empty()) {
      const ssize_t n = write(out.get(), chunk.data(), chunk.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        write_errno = errno;
        return false;
      }
      chunk.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  });
  std::optional<Failure> failure;
  if (!fetched) {
    // The transfer stopped because the package could not be written: the disk's reason.
    failure = write_errno != 0 ? system_failure(write_errno, "no se pudo guardar el paquete")
                               : fetched.failure();
  } else if (fsync(out.get()) != 0) {
    // Writes can succeed in the page cache and fail on the way to the disk; fsync brings that
    // error out before the package is reported as complete.
    failure = system_failure(errno, "no se pudo guardar el paquete");
  }
  // The file goes first because fs::remove deletes a folder only when it is empty.
  if (failure) {
    std::error_code ignored;
    fs::remove(target, ignored);
    fs::remove(*folder, ignored);
    return *failure;
  }
  return target;
}

Status AutoUpdater::apply_update(const fs::path& zip_path) {
  // 1. Only a package signed with the trusted key is unpacked.
  FileDescriptor package(open(zip_path.c_str(), O_RDONLY | O_CLOEXEC));
  if (package.get() < 0) return system_failure(errno, "no se pudo abrir " + zip_path.string());
  struct stat st {};
  if (fstat(package.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    return Failure{FailureKind::unreadable, zip_path.string() + " no es un archivo"};
  }
  if (!update_info_) {
    return Failure{FailureKind::not_found,
                   "no hay información del servidor con la que verificar el paquete"};
  }
  // Nothing is unpacked before this passes. A signature or sha256 absent from the reply is handed
  // over as empty text.
  Status verified =
      verify_package(package.get(), connection_.public_key, member_text(*update_info_, "signature"),
                     member_text(*update_info_, "sha256"));
  if (!verified) return verified;

  // 2. Unpack inside a fresh folder; the same open file that was verified is read.
  const Outcome<fs::path> extract_dir = make_temp_folder(std::string(UPDATE_EXTRACT_PREFIX));
  if (!extract_dir) return extract_dir.failure();
  // Has to run on each return path from here on, success included, since install_entries copies
  // out of the folder and leaves it in place.
  auto drop_extraction = [&] {
    std::error_code ignored;
    fs::remove_all(*extract_dir, ignored);
  };
  Status unzipped =
      extract_zip_confined(package.get(), *extract_dir, connection_.max_unpacked_bytes);
  if (!unzipped) {
    drop_extraction();
    return unzipped;
  }

  // 3. One single folder at the top holds the program's entries; otherwise the
  //    extraction folder itself does.
  fs::path source = *extract_dir;
  {
    std::error_code ec;
    fs::directory_iterator it(*extract_dir, ec), end;
    if (!ec && it != end) {
      // Copied before the increment, which may change the entry the iterator refers to.
      // is_directory follows links, so a lone link to a folder is excluded explicitly. A package
      // holding just "app/" installs what is inside it; one holding "bin" and "data" installs
      // both.
      const fs::directory_entry first = *it;
      if (++it == end && first.is_directory() && !first.is_symlink()) source = first.path();
    }
  }

  // 4. Install, all or nothing.
  const fs::path app = without_trailing_separator(app_dir_);
  std::error_code ec;
  if (!fs::is_directory(app, ec)) {
    drop_extraction();
    return Failure{FailureKind::not_found,
                   "la carpeta del programa " + app.string() + " no existe"};
  }
  // For "/opt/app" the backup goes to "/opt/app_backup", replacing whatever an earlier update left
  // there.
  Status installed = install_entries(source, app, fs::path(app.string() + "_backup"));
  drop_extraction();
  // Returning here keeps the package, so the install can be tried again without another download.
  if (!installed) return installed;

  // 5. The package has served its purpose, and so has the folder it was downloaded into.
  fs::remove(zip_path, ec);
  // The prefix test limits the recursive delete to folders named like those of download_update; a
  // package opened from elsewhere loses only its own file. Errors are ignored because the new
  // version is already in place.
  const fs::path download_folder = zip_path.parent_path();
  if (download_folder.filename().string().starts_with(UPDATE_DOWNLOAD_PREFIX)) {
    fs::remove_all(download_folder, ec);
  }
  return {};
}

void AutoUpdater::use_reply(Json reply) {
  update_info_ = std::move(reply);
}

std::string AutoUpdater::get_changelog() const {
  if (!update_info_) return {};
  const auto it = update_info_->find("changelog");
  if (it == update_info_->end()) return "Sin notas de versión.";
  return member_text(*update_info_, "changelog");
}

std::string download_failure_line(const Failure& failure) {
  return "Error descargando actualización: " + failure.detail;
}

std::string apply_failure_line(const Failure& failure) {
  return "Error aplicando actualización: " + failure.detail;
}

Json AutoUpdater::get_update_summary() const {
  Json s = Json::object();
  // No reply, a reply that is not an object, and a flag that is false or not a boolean all end up
  // here.
  if (!update_flagged(update_info_)) {
    s["available"] = false;
    s["message"] = "Versión actual: " + version_ + " — al día";
    return s;
  }
  const Json& info = *update_info_;
  const std::string nueva = member_text(info, "version");
  s["available"] = true;
  s["current"] = version_;
  // The contains tests are needed because operator[] on a const Json must not be given a missing
  // key. Values keep their JSON type, so a size_mb of 12.5 stays a number, whereas the message
  // uses the version as text.
  s["new_version"] = info.contains("version") ? info["version"] : Json("");
  s["size_mb"] = info.contains("size_mb") ? info["size_mb"] : Json("?");
  s["changelog"] = info.contains("changelog") ? info["changelog"] : Json("");
  s["message"] = "Nueva versión " + nueva + " disponible";
  return s;
}

}  // namespace fondalia
