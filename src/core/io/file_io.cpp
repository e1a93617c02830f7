/*
 * Reads whole regular files and replaces files by way of a temporary sibling, reporting problems
 * as Failure values whose Spanish text is mostly built from errno. One helper, refusal, judges
 * kind and size both for reads and for the place a write lands. A write settles its target through
 * write_target, fills a mkstemp file beside it, syncs it and renames it over the target. The
 * cleanup of leftovers recognises those files by name alone, so suffix and cleanup must agree. No
 * state is kept between calls, but errno has to be read before another system call can change it.
 */
#include "core/io/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

namespace fondalia {

// Gives text only; the matching kind comes from failure_kind_of_errno, so an errno added here may
// need a place there too. Values without a case keep their number in the text, which lets a user
// report them.
std::string describe_errno(int err) {
  switch (err) {
    case ENOENT:
      return "no existe el archivo o la carpeta";
    case EACCES:
    case EPERM:
      return "permiso denegado";
    case ENOSPC:
      return "no queda espacio en el disco";
    case EROFS:
      return "el disco es de solo lectura";
    case EISDIR:
      return "es una carpeta, no un archivo";
    case ENOTDIR:
      return "una parte de la ruta no es una carpeta";
    case ENAMETOOLONG:
      return "la ruta es demasiado larga";
    case EDQUOT:
      return "se ha superado la cuota de disco";
    case EIO:
      return "error de entrada/salida del disco";
    case EBUSY:
    case ETXTBSY:
      return "el archivo o el dispositivo está ocupado por otro programa";
    case EEXIST:
      return "ya existe un archivo con ese nombre";
    case ENOTEMPTY:
      return "la carpeta no está vacía";
    case EXDEV:
      return "no se puede mover entre discos distintos";
    case EFBIG:
      return "el archivo es demasiado grande";
    case ENOMEM:
      return "no queda memoria suficiente";
    case EMFILE:
    case ENFILE:
      return "hay demasiados archivos abiertos";
    case ELOOP:
      return "la ruta tiene demasiados enlaces simbólicos";
    case EINVAL:
      return "operación no válida para este archivo";
    default:
      return "error del sistema (código " + std::to_string(err) + ")";
  }
}

Failure errno_failure(int err, std::string_view path) {
  std::string detail = describe_errno(err);
  if (!path.empty()) detail.append(": ").append(path);
  return {failure_kind_of_errno(err), std::move(detail)};
}

// An errno number means something only in the generic and system categories. A code from another
// category may reuse the same number for something else, so it falls through to the exception's
// own text. File system exceptions derive from std::system_error and take the first path.
std::string describe_exception(const std::exception& e) {
  if (const auto* sys = dynamic_cast<const std::system_error*>(&e)) {
    const std::error_category& cat = sys->code().category();
    if (cat == std::generic_category() || cat == std::system_category())
      return describe_errno(sys->code().value());
  }
  return e.what();
}

namespace {

// mkstemp overwrites the six X in place. remove_leftover_temporaries looks for ".tmp-" plus
// exactly six characters, so both must change together.
constexpr const char* kTemporarySuffix = ".tmp-XXXXXX";

// The shifts drop the remainder: 1,572,864 bytes reads as "1 MB", while 1023 stays "1023 bytes".
std::string size_text(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 20)) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= 1024) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

std::string too_large_text(std::size_t max_bytes) {
  return "el archivo es demasiado grande (más de " + size_text(max_bytes) + ")";
}

// Why a file of this kind and size is not read (without the path); ok when it is fine.
Status refusal(const struct stat& st, std::size_t max_bytes) {
  // Folders are split off from the other special files to get their own wording. No path is put in
  // the text, so that callers can append the one the user gave.
  if (S_ISDIR(st.st_mode)) return errno_failure(EISDIR);
  if (!S_ISREG(st.st_mode))
    return Failure{FailureKind::unreadable,
                   "no es un archivo normal (es un dispositivo, una tubería o un socket)"};
  // The sign is tested before the cast, which would hide it. A caller that passes
  // static_cast<std::size_t>(-1) as the cap is in effect asking about the kind of file only.
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > max_bytes)
    return Failure{FailureKind::too_large, too_large_text(max_bytes)};
  return {};
}

// Works on its own copy of the failure. Meant for details that carry no path yet; after
// errno_failure(err, path) it would name the path twice.
Failure with_path(Failure failure, const std::string& path) {
  failure.detail.append(": ").append(path);
  return failure;
}

}  // namespace

Status check_data_size(std::size_t bytes, std::string_view what) {
  // The limit itself is allowed, matching the strict comparison in refusal: a file of exactly
  // MAX_DATA_FILE_BYTES can be written and read back.
  if (bytes <= MAX_DATA_FILE_BYTES) return {};
  return Failure{FailureKind::too_large, std::string(what) + " ocuparía " + size_text(bytes) +
                                             ", más que el máximo de " +
                                             size_text(MAX_DATA_FILE_BYTES) +
                                             " que se puede volver a abrir; no se escribe nada"};
}

Status check_regular_file(const std::string& path, std::size_t max_bytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno_failure(errno);
  return refusal(st, max_bytes);
}

Outcome<std::string> read_whole_file(const std::string& path, std::size_t max_bytes) {
  // Asked before opening, because merely opening a device or a pipe can have effects of its own.
  if (Status checked = check_regular_file(path, max_bytes); !checked)
    return with_path(checked.failure(), path);
  // Non-blocking, in case a FIFO took the file's place since the check above.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno_failure(errno, path);
  struct stat st {};
  Status opened;
  // fstat asks about the open descriptor, so this verdict concerns the very file about to be read,
  // even if the path has come to name another one since the first check.
  if (::fstat(fd, &st) != 0) {
    opened = errno_failure(errno, path);
  } else if (Status why = refusal(st, max_bytes); !why) {
    opened = with_path(why.failure(), path);
  }
  if (!opened) {
    ::close(fd);
    return opened.failure();
  }
  std::string content;
  // Only a hint, already bounded by max_bytes through refusal. The loop below reads to the end of
  // the file whatever size was announced.
  content.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved first, since close may overwrite errno.
      const int err = errno;
      ::close(fd);
      return errno_failure(err, path);
    }
    if (n == 0) break;
    content.append(buf, static_cast<std::size_t>(n));
    // Tested after the append, so the content can pass the cap by at most one 65536-byte buffer
    // before the read is given up.
    if (content.size() > max_bytes) {  // it grew while being read
      ::close(fd);
      return Failure{FailureKind::too_large, too_large_text(max_bytes) + ": " + path};
    }
  }
  ::close(fd);
  return content;
}

Status create_folder(const std::string& dir, std::string_view what) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // create_directories reports no error for a folder that already exists, so success is judged by
  // what is there afterwards. No error and yet no folder is reported as ENOTDIR.
  if (!ec && std::filesystem::is_directory(dir, ec)) return {};
  const int err = ec ? ec.value() : ENOTDIR;
  return Failure{failure_kind_of_errno(err), "no se puede crear " + std::string(what) + " (" +
                                                 describe_errno(err) + "): " + dir};
}

std::string resolve_symlinks(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path current = path;
  for (int hops = 0; hops < 40; ++hops) {  // the system's own limit on link chains
    std::error_code ec;
    // symlink_status does not follow the link, and a missing path is simply not a link. A dangling
    // chain therefore resolves to the name of the file it would create.
    if (!fs::is_symlink(fs::symlink_status(current, ec))) break;
    const fs::path target = fs::read_symlink(current, ec);
    if (ec) break;
    // A relative target hangs from the link's folder: /a/b/l pointing to ../c/f becomes
    // /a/b/../c/f. The ".." is left for the system to resolve.
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return current.string();
}

void remove_leftover_temporaries(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path file = path;
  const std::string prefix = file.filename().string() + ".tmp-";
  // For "mes.json" the prefix "mes.json.tmp-" has 13 characters, so only names of 19 match.
  const std::size_t name_size = prefix.size() + 6;  // the six characters mkstemp fills in
  std::error_code ec;
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  // Best effort: an error while listing ends the scan silently. A failed removal does not, because
  // increment resets ec before the loop tests it.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The type is read without following links, so a link or a folder with a matching name is left
    // alone.
    if (name.size() == name_size && name.starts_with(prefix) &&
        it->symlink_status(ec).type() == fs::file_type::regular) {
      fs::remove(it->path(), ec);
    }
  }
}

namespace {

bool is_symlink_path(const std::string& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Where one link leads, read from the link's own folder when relative; empty when unreadable.
std::string next_hop(const std::string& link) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target = fs::read_symlink(link, ec);
  if (ec) return "";
  // Normalised so that the prefix tests in write_target see the real start of the path:
  // /tmp/../proc/self/fd/1 becomes /proc/self/fd/1.
  return (target.is_absolute() ? target : fs::path(link).parent_path() / target)
      .lexically_normal()
      .string();
}

}  // namespace

// Sorts the path into three cases: nothing there, a symbolic link, or something else that refusal
// must accept. lstat is needed because stat would look through the link and hide the second case.
Outcome<std::string> write_target(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0) {
    // ENOENT also covers a missing parent folder; write_file_atomic then fails at mkstemp.
    if (errno == ENOENT) return path;  // a new file
    return errno_failure(errno, path);
  }
  if (S_ISLNK(link.st_mode)) {
    // /dev/stdout and its kin lead through /proc to whatever the program's output is: a
    // channel, not a place to keep a report, even when it happens to be a file.
    std::string hop = path;
    // Each hop is examined, since the final path alone would not show that the chain went through
    // /proc. /dev/stdout, leading to /proc/self/fd/1, is refused at the first hop.
    for (int hops = 0; hops < 40 && is_symlink_path(hop); ++hops) {
      const std::string next = next_hop(hop);
      if (next.empty() || hop.starts_with("/proc/") || next.starts_with("/proc/") ||
          next.starts_with("/dev/"))
        return with_path(
            Failure{FailureKind::unreadable,
                    "no es un archivo normal (es un dispositivo, una tubería o un socket)"},
            path);
      if (next == hop) break;
      hop = next;
    }
    struct stat target {};
    if (::stat(path.c_str(), &target) == 0) {
      if (Status why = refusal(target, static_cast<std::size_t>(-1)); !why)
        return with_path(why.failure(), path);
      return resolve_symlinks(path);
    }
    // A link to a file not made yet: written where it leads, when that folder exists.
    const std::string resolved = resolve_symlinks(path);
    const std::size_t slash = resolved.find_last_of('/');
    // The slash is kept, so "/f" gives "/" rather than an empty name.
    const std::string folder = slash == std::string::npos ? "." : resolved.substr(0, slash + 1);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
      return Failure{FailureKind::not_found,
                     "el enlace simbólico no lleva a ninguna carpeta que exista: " + path};
    return resolved;
  }
  if (Status why = refusal(link, static_cast<std::size_t>(-1)); !why)
    return with_path(why.failure(), path);
  return path;
}

Status write_file_atomic(const std::string& requested, std::string_view bytes) {
  // A device, a pipe or a folder in the target's place is refused rather than replaced by a
  // regular file; a link is followed, so the file it leads to is written and the link stays.
  const Outcome<std::string> target = write_target(requested);
  if (!target) return target.failure();
  const std::string& path = *target;
  // The temporary sits in the target's own folder because rename cannot cross file systems.
  // mkstemp writes the final name into tmpl, which the later unlink and rename calls use.
  std::string tmpl = path + kTemporarySuffix;
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return errno_failure(errno, path);
  // Takes the error as an argument, so errno is read before close and unlink can change it. Usable
  // only while fd is still open.
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(tmpl.c_str());
    return errno_failure(err, path);
  };
  // Keep the permissions an existing file had; new files get the usual 0666 & ~umask.
  struct stat st {};
  // mkstemp creates the file with mode 0600, so the mode has to be set in both branches, and
  // before the rename makes the file visible under its name.
  if (::stat(path.c_str(), &st) == 0) {
    ::fchmod(fd, st.st_mode & 07777);
  } else {
    // The umask can only be read by setting it, hence the set and immediate restore. With a mask
    // of 022 a new file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may accept only part of the data, so each round continues from done.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  // Content must reach the disk before the rename; otherwise a crash could leave the new name on
  // incomplete data.
  if (::fsync(fd) != 0) return fail(errno);
  // close can still report a delayed write error. The descriptor must not be closed again, so fail
  // is not used from here on.
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmpl.c_str());
    return errno_failure(err, path);
  }
  // Replaces the target in one step: other programs see the old file or the complete new one.
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmpl.c_str());
    return errno_failure(err, path);
  }
  // Make the rename itself durable: without syncing the folder a power cut could bring
  // back the old file. A failure here does not undo a save that already took place.
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return {};
}

Outcome<std::string> set_aside_damaged(const std::string& path,
                                       std::chrono::system_clock::time_point now) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(now);
  std::tm t{};
  localtime_r(&tt, &t);
  char stamp[32];
  // tm_year counts from 1900 and tm_mon from 0, hence the additions: 5 March 2024 at 14:07:09
  // gives 20240305-140709.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  const std::string base = path + ".corrupto-" + stamp;
  std::string target = base;
  // Only ENOENT proves a name free. errno is consulted just when access has failed, so it is never
  // a stale value.
  for (int n = 2; ::access(target.c_str(), F_OK) == 0 || errno != ENOENT; ++n) {
    if (n > 1000) break;
    target = base + "-" + std::to_string(n);
  }
  if (::rename(path.c_str(), target.c_str()) != 0) return errno_failure(errno);
  return target;
}

}  // namespace fondalia
