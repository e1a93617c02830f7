/*
 * Wraps POSIX file calls so that failures come back as Spanish text in a result object instead of
 * as exceptions. Reading, writing and renaming aside are independent paths that share no state;
 * they meet in the errno table, which turns each failed call into the message stored in `error`.
 * The write path depends on its order: fill a temporary file, sync it, close it, rename it over
 * the target, then sync the folder.
 */
#include "core/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

namespace fondalia {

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

// Filesystem errors derive from std::system_error, so the cast catches them too. The category is
// checked because a code is an errno only in the generic and system categories; in another one the
// same number means something else, and the exception's own text is used.
std::string describe_exception(const std::exception& e) {
  if (const auto* sys = dynamic_cast<const std::system_error*>(&e)) {
    const std::error_category& cat = sys->code().category();
    if (cat == std::generic_category() || cat == std::system_category())
      return describe_errno(sys->code().value());
  }
  return e.what();
}

FileResult read_whole_file(const std::string& path) {
  FileResult r;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    r.error = describe_errno(errno) + ": " + path;
    return r;
  }
  struct stat st {};
  // Opening a folder read-only succeeds on Linux, so it has to be recognised here to get the
  // folder message before any read.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    r.error = describe_errno(EISDIR) + ": " + path;
    return r;
  }
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      // A signal can interrupt the call before any byte arrives; that is not a failure, so the
      // read is repeated.
      if (errno == EINTR) continue;
      r.error = describe_errno(errno) + ": " + path;
      // Drops the blocks already appended, so a failed result never carries part of a file.
      r.content.clear();
      break;
    }
    if (n == 0) break;
    r.content.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return r;
}

FileResult write_file_atomic(const std::string& path, std::string_view bytes) {
  FileResult r;
  // The temporary file sits in the target's own folder because rename cannot cross file systems.
  // mkstemp overwrites the six X in place, so from then on `tmpl` holds the real name that the
  // cleanup and the rename need.
  std::string tmpl = path + ".tmp-XXXXXX";
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    r.error = describe_errno(errno) + ": " + path;
    return r;
  }
  // For failures while the descriptor is still open. The errno arrives by value, taken before
  // close and unlink can overwrite it.
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(tmpl.c_str());
    r.error = describe_errno(err) + ": " + path;
    return r;
  };
  // Keep the permissions an existing file had; new files get the usual 0666 & ~umask.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    ::fchmod(fd, st.st_mode & 07777);
  } else {
    // umask can only be read by setting it, so the old value is put back at once. With a mask of
    // 022 a new file gets 0644, where mkstemp alone would leave it at 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    // write may accept fewer bytes than asked, so the next round continues after those already
    // taken.
    done += static_cast<std::size_t>(n);
  }
  // The data must reach the disk before the rename, or a power cut could leave the final name
  // pointing at incomplete content.
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    // `fail` is not used from here on because it would close the descriptor a second time.
    const int err = errno;
    ::unlink(tmpl.c_str());
    r.error = describe_errno(err) + ": " + path;
    return r;
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmpl.c_str());
    r.error = describe_errno(err) + ": " + path;
    return r;
  }
  // Make the rename itself durable: without syncing the folder a power cut could bring
  // back the old file. A failure here does not undo a save that already took place.
  const std::size_t slash = path.find_last_of('/');
  // "datos/mes.json" gives "datos/", "/mes.json" gives "/", and a bare "mes.json" gives the
  // current folder.
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return r;
}

SetAsideResult set_aside_damaged(const std::string& path,
                                 std::chrono::system_clock::time_point now) {
  SetAsideResult r;
  const std::time_t tt = std::chrono::system_clock::to_time_t(now);
  std::tm t{};
  localtime_r(&tt, &t);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  const std::string base = path + ".corrupto-" + stamp;
  std::string target = base;
  // errno is looked at only after access has failed. A candidate counts as free only on ENOENT;
  // any other error leaves its state unknown, so the next suffix is tried.
  for (int n = 2; ::access(target.c_str(), F_OK) == 0 || errno != ENOENT; ++n) {
    if (n > 1000) break;
    target = base + "-" + std::to_string(n);
  }
  if (::rename(path.c_str(), target.c_str()) == 0) {
    r.moved_to = target;
  } else {
    r.error = describe_errno(errno);
  }
  return r;
}

}  // namespace fondalia
