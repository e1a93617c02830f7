/*
 * Walks the archive's entries in index order, and checks each one's type, name and claimed size
 * before creating anything for it. entry_steps turns a name into plain steps that are joined under
 * `dest`; file content is then streamed into a newly created file, with one running total of bytes
 * kept across all entries. Folder permissions and times are collected on the way and applied after
 * the last entry. The first failure ends the extraction and leaves in `dest` what was unpacked so
 * far.
 */
#include "update/safe_unzip.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/io/file_io.hpp"

namespace fondalia {
namespace fs = std::filesystem;
namespace {

// zip_discard closes the archive without writing anything back, and with it the descriptor the
// archive took over.
struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// A folder's final mode and time, held back until its content is in place: a mode such as 0555 set
// at once would keep an ordinary user from creating files inside.
struct PendingFolder {
  fs::path path;
  mode_t mode;
  std::optional<time_t> mtime;
};

// A package that cannot be used as it is: damaged, or with entries it must not have.
Failure refused(std::string detail) {
  return {FailureKind::unreadable, std::move(detail)};
}

// What failed, with the system's reason for it.
Failure system_failure(int err, const std::string& what) {
  return {failure_kind_of_errno(err), what + ": " + describe_errno(err)};
}

// Splits an entry name into its steps, treating "/" and "\" alike. Names that could reach
// outside the destination fail.
Outcome<std::vector<std::string>> entry_steps(const std::string& name) {
  // Empty and "." steps are dropped, so "a/./b//c" gives a, b, c. Any ".." is refused, even in
  // "a/../b", which would stay inside; "..." is an ordinary name.
  std::vector<std::string> steps;
  if (name.empty()) return refused("una entrada no tiene nombre");
  const bool rooted = name[0] == '/' || name[0] == '\\';
  const bool drive = name.size() >= 2 && name[1] == ':' &&
                     ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  if (rooted || drive) return refused("la entrada \"" + name + "\" tiene una ruta absoluta");
  std::string current;
  bool escapes = false;
  auto flush = [&] {
    if (current == "..") {
      escapes = true;
    } else if (!current.empty() && current != ".") {
      steps.push_back(current);
    }
    current.clear();
  };
  for (char ch : name) {
    if (ch == '/' || ch == '\\') {
      flush();
    } else {
      current += ch;
    }
  }
  // The last step has no separator after it: without this call "docs/readme" would lose "readme".
  // After a trailing "/" it finds nothing to add.
  flush();
  if (escapes) return refused("la entrada \"" + name + "\" sale de la carpeta de extracción");
  return steps;
}

// Sets access and modification time alike, on a link itself and not on its target. The result is
// not looked at, so a time that cannot be set does not fail the extraction.
void set_mtime(const fs::path& path, time_t mtime) {
  struct timespec times[2];
  times[0].tv_sec = mtime;
  times[0].tv_nsec = 0;
  times[1] = times[0];
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace

Status extract_zip_confined(int fd, const fs::path& dest, std::int64_t max_total_bytes) {
  if (lseek(fd, 0, SEEK_SET) != 0) return system_failure(errno, "no se pudo leer el paquete");
  // The archive takes over the descriptor it is opened on, so it gets a duplicate and the caller's
  // stays open. Both share one file offset, so the caller's position may move.
  const int own_fd = dup(fd);
  if (own_fd < 0) return system_failure(errno, "no se pudo leer el paquete");
  int zip_error = 0;
  std::unique_ptr<zip_t, ZipCloser> archive(
      zip_fdopen(own_fd, ZIP_RDONLY | ZIP_CHECKCONS, &zip_error));
  if (!archive) {
    // Only a successful zip_fdopen takes the descriptor over; after a failure it must be closed
    // here.
    close(own_fd);
    zip_error_t e;
    zip_error_init_with_code(&e, zip_error);
    std::string why = zip_error_strerror(&e);
    zip_error_fini(&e);
    return refused("el paquete no es un archivo ZIP válido (" + why + ")");
  }
  zip_t* za = archive.get();
  const zip_int64_t count = zip_get_num_entries(za, 0);
  std::vector<PendingFolder> folders;
  std::vector<char> buffer(1 << 16);
  const auto cap = static_cast<zip_uint64_t>(max_total_bytes);
  zip_uint64_t unpacked = 0;  // over all entries
  const Failure too_large{FailureKind::too_large,
                          "el paquete ocupa demasiado una vez descomprimido"};

  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw_name = zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (raw_name == nullptr) return refused("no se pudo leer el índice del paquete");
    const std::string name = raw_name;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
      return refused("no se pudo leer la entrada \"" + name + "\"");
    }
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(za, static_cast<zip_uint64_t>(i), 0, &opsys, &attributes);
    // Entries made on Unix keep the file mode in the upper 16 bits: 0x81A40000 gives 0100644, a
    // regular file with rw-r--r--. For other systems the mode is 0, and the name's last character
    // alone tells a folder from a file.
    const mode_t mode = opsys == ZIP_OPSYS_UNIX ? static_cast<mode_t>(attributes >> 16) : 0;
    const mode_t type = mode & S_IFMT;
    if (type == S_IFLNK) return refused("la entrada \"" + name + "\" es un enlace simbólico");
    if (type != 0 && type != S_IFREG && type != S_IFDIR) {
      return refused("la entrada \"" + name + "\" es un dispositivo o un archivo especial");
    }
    const bool is_folder = type == S_IFDIR || name.back() == '/' || name.back() == '\\';

    const Outcome<std::vector<std::string>> steps = entry_steps(name);
    if (!steps) return steps.failure();
    if (steps->empty()) {
      if (is_folder) continue;  // "./": the destination itself
      return refused("la entrada \"" + name + "\" no tiene nombre de archivo");
    }
    fs::path target = dest;
    for (const std::string& s : *steps)
      target /= s;
    std::optional<time_t> mtime;
    if (st.valid & ZIP_STAT_MTIME) mtime = st.mtime;
    // The sizes an archive claims are checked up front and again while unpacking, where
    // only the bytes actually produced count.
    if (cap > 0 && (st.valid & ZIP_STAT_SIZE) && st.size > cap - std::min(cap, unpacked)) {
      return too_large;
    }

    std::error_code ec;
    if (is_folder) {
      fs::create_directories(target, ec);
      if (ec || !fs::is_directory(fs::symlink_status(target))) {
        // A folder that cannot be made on a disk that works is one the package itself
        // blocks, with a file of the same name.
        return Failure{ec ? failure_kind_of_errno(ec.value()) : FailureKind::unreadable,
                       "no se pudo crear la carpeta \"" + name + "\""};
      }
      // Only the rwx bits are kept, so setuid, setgid and sticky are dropped; an entry without any
      // of them gets 0755.
      folders.push_back({target, mode & 0777 ? mode & 0777 : 0755, mtime});
      continue;
    }

    fs::create_directories(target.parent_path(), ec);
    if (ec) return system_failure(ec.value(), "no se pudo crear la carpeta de \"" + name + "\"");
    // O_EXCL refuses any name that exists, including a file that was in `dest` beforehand. The
    // file stays private to its owner until its content is complete and fchmod sets the final
    // mode.
    const int out =
        open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
      if (errno == EEXIST)
        return refused("la entrada \"" + name + "\" está repetida en el paquete");
      return system_failure(errno, "no se pudo crear \"" + name + "\"");
    }
    std::unique_ptr<zip_file_t, ZipFileCloser> in(
        zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0));
    // From here failures are collected, not returned, so that `out` is closed on each path.
    std::optional<Failure> failure;
    if (in == nullptr)
      failure = refused("no se pudo abrir la entrada \"" + name + "\" del paquete");
    zip_uint64_t written = 0;
    while (!failure) {
      const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
      if (n < 0) {
        failure = refused("la entrada \"" + name + "\" está dañada");
        break;
      }
      if (n == 0) break;
      unpacked += static_cast<zip_uint64_t>(n);
      // Checked before the write, so bytes beyond the cap do not reach the disk: with a cap of
      // 100000 and full blocks, the first 65536 are written and the second block stops the
      // extraction.
      if (cap > 0 && unpacked > cap) {
        failure = too_large;
        break;
      }
      if (write(out, buffer.data(), static_cast<size_t>(n)) != n) {
        failure = system_failure(errno, "no se pudo escribir \"" + name + "\"");
        break;
      }
      written += static_cast<zip_uint64_t>(n);
    }
    if (!failure && (st.valid & ZIP_STAT_SIZE) && written != st.size) {
      failure = refused("la entrada \"" + name + "\" está incompleta");
    }
    const bool ok = !failure;
    // fchmod is not subject to the umask, unlike the mode given to open. The time is set after the
    // last write, which would otherwise change it.
    if (ok) fchmod(out, (mode & 0777) ? (mode & 0777) : 0644);
    if (ok && mtime) {
      struct timespec times[2];
      times[0].tv_sec = *mtime;
      times[0].tv_nsec = 0;
      times[1] = times[0];
      futimens(out, times);
    }
    // close comes first in the condition so that it runs after a failure too. Its own error counts
    // only if nothing failed earlier, as some file systems report a failed write only here.
    if (close(out) != 0 && ok)
      failure = system_failure(errno, "no se pudo escribir \"" + name + "\"");
    if (failure) return *failure;
  }

  // Folders last, deepest first: adding their content changed their times.
  auto depth = [](const fs::path& p) { return std::distance(p.begin(), p.end()); };
  // A parent that loses its search permission would put its subfolders out of reach, so "a/b" is
  // handled before "a". The sort is stable: if a folder is listed twice, the later entry's mode
  // wins.
  std::stable_sort(folders.begin(), folders.end(),
                   [&](const PendingFolder& a, const PendingFolder& b) {
                     return depth(a.path) > depth(b.path);
                   });
  // Folders made only as the parent of some entry, without an entry of their own, are not in this
  // list and keep the mode they were created with.
  for (const PendingFolder& f : folders) {
    chmod(f.path.c_str(), f.mode);
    if (f.mtime) set_mtime(f.path, *f.mtime);
  }
  return {};
}

}  // namespace fondalia
