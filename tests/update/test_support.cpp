/*
 * Gives the update tests their surroundings: temporary folders, child processes, zip archives with
 * chosen attributes, signing keys, folder snapshots and a local HTTPS server. Keys and signatures
 * are made with the program's own signing functions, so the tests exercise the real formats. The
 * server is a child process that serves a folder; publishing a release or a package means writing
 * files there while it runs. Most helpers throw when their setup fails, but run_program() answers
 * with a code and the service constructor records a message for the caller to check.
 */
#include "test_support.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "update/package_signature.hpp"

namespace fondalia::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp() replaces the X characters in place, so it needs a writable buffer, and afterwards
  // that buffer holds the real name.
  std::string pattern = (fs::temp_directory_path() / "fondalia_test_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The overload with an error code keeps a failed removal from throwing out of a destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

namespace {

// The pointers borrow the strings of `argv`, which must outlive the result and stay unchanged. The
// closing null is what execvp() uses to find the end.
std::vector<char*> c_args(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (const std::string& a : argv)
    out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

// Child side: standard output to `out_fd` (or /dev/null), standard error dropped, and
// killed when the test process dies.
// Only async-signal-safe calls here: the arguments are prepared before fork().
[[noreturn]] void exec_child(char* const* args, int out_fd) {
  // This setting survives execvp(), so it goes on protecting against orphans once the new program
  // runs.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const int null_fd = open("/dev/null", O_RDWR);
  dup2(null_fd, STDIN_FILENO);
  dup2(out_fd >= 0 ? out_fd : null_fd, STDOUT_FILENO);
  dup2(null_fd, STDERR_FILENO);
  execvp(args[0], args);
  // Reached only if execvp() failed. 127 is the shell's code for a command not found, and _exit()
  // avoids flushing buffers and running exit handlers inherited from the test process.
  _exit(127);
}

}  // namespace

// Returns the exit code, or -1 if the pipe or the fork failed or a signal ended the program. `out`
// may be null; otherwise it is overwritten, not appended to.
int run_program(const std::vector<std::string>& argv, std::string* out) {
  std::vector<char*> args = c_args(argv);
  int pipe_fds[2] = {-1, -1};
  if (pipe(pipe_fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    close(pipe_fds[0]);
    exec_child(args.data(), pipe_fds[1]);
  }
  // The parent must drop its copy of the write end, or read() below would never see the end of the
  // output.
  close(pipe_fds[1]);
  std::string collected;
  char buffer[4096];
  ssize_t n;
  // The output is drained before waiting: a child that writes more than the pipe can hold would
  // block, and waiting first would then never finish.
  while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0)
    collected.append(buffer, n);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (out) *out = collected;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool on_path(const std::string& name) {
  const char* path = getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH component is skipped and not taken as the current folder.
    if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << bytes;
  if (!f) throw std::runtime_error("cannot write " + p.string());
}

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The archive is only written out by zip_close(), and until then libzip refers to the caller's
// content without copying it, so `entries` must stay alive throughout. The mode goes in the upper
// 16 bits of the external attributes, where Unix zip tools keep it, type bits included; that is
// how a test makes a link or a device entry.
void write_zip(const fs::path& zip_path, const std::vector<ZipEntry>& entries) {
  int error = 0;
  zip_t* za = zip_open(zip_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (za == nullptr) throw std::runtime_error("zip_open");
  for (const ZipEntry& e : entries) {
    zip_int64_t index;
    // The type bits alone decide: 0040750 is a folder, 0100755 a file. Mode 0 also takes the file
    // path.
    if ((e.unix_mode & 0170000u) == 0040000u) {
      index = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      zip_source_t* src = zip_source_buffer(za, e.content.data(), e.content.size(), 0);
      index = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_UTF_8);
      // The archive takes over the source only when the add succeeds; after a failure it still
      // belongs to the caller.
      if (index < 0) zip_source_free(src);
    }
    if (index < 0) throw std::runtime_error("zip add " + e.name + ": " + zip_strerror(za));
    // Without a mode the entry is marked as made on DOS, which records no permissions.
    zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0,
                                     e.unix_mode != 0 ? ZIP_OPSYS_UNIX : ZIP_OPSYS_DOS,
                                     e.unix_mode << 16);
    if (e.mtime) zip_file_set_mtime(za, static_cast<zip_uint64_t>(index), *e.mtime, 0);
  }
  if (zip_close(za) != 0) throw std::runtime_error("zip_close");
}

// The file name is fixed and an existing key is not overwritten, so a folder can hold one test key
// and a second call on it throws.
TestKey make_test_key(const fs::path& folder) {
  TestKey key;
  key.secret_file = folder / "test-signing.key";
  const Outcome<std::string> pub = generate_key_file(key.secret_file.string());
  if (!pub) throw std::runtime_error(pub.detail());
  key.public_key = *pub;
  return key;
}

Json sign_with(const TestKey& key, const fs::path& package) {
  SecretKey secret;
  const Status loaded = load_secret_key(key.secret_file.string(), secret);
  if (!loaded) throw std::runtime_error(loaded.detail());
  const int fd = open(package.c_str(), O_RDONLY);
  const Outcome<PackageSignature> sig = sign_package(fd, secret);
  // Closed before the result is examined, so the throw below cannot leak the descriptor.
  close(fd);
  if (!sig) throw std::runtime_error(sig.detail());
  Json out = Json::object();
  out["sha256"] = sig->sha256_hex;
  out["signature"] = sig->signature_b64;
  return out;
}

Snapshot snapshot(const fs::path& root) {
  Snapshot s;
  // A missing root gives an empty snapshot and no error, so a test can compare a folder that was
  // never created.
  if (!fs::exists(fs::symlink_status(root))) return s;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& p = it->path();
    struct stat st {};
    // lstat() describes a link itself and not its target, which lets the branches below record
    // where it points.
    lstat(p.c_str(), &st);
    Snapshot::Item item{'f', "", static_cast<unsigned>(st.st_mode & 07777),
                        static_cast<std::int64_t>(st.st_mtime)};
    if (S_ISDIR(st.st_mode)) {
      item.kind = 'd';
    } else if (S_ISLNK(st.st_mode)) {
      item.kind = 'l';
      item.content = fs::read_symlink(p).string();
    } else {
      item.content = read_file(p);
    }
    // Names are relative to the root, so snapshots of two different folders can be compared with
    // each other.
    s.items[fs::relative(p, root).string()] = item;
  }
  return s;
}

std::string describe(const Snapshot& s) {
  std::ostringstream out;
  for (const auto& [name, item] : s.items) {
    out << item.kind << ' ' << name << " perms=" << std::oct << item.perms << std::dec
        << " mtime=" << item.mtime << " size=" << item.content.size() << '\n';
  }
  return out.str();
}

// ---------------------------------------------------------------------------------------

std::string LocalUpdateService::missing_tools() {
  std::string missing;
  for (const char* tool : {"python3", "openssl"}) {
    if (!on_path(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
  }
  return missing;
}

// Does not throw when openssl or the server fails: the reason goes to start_error_, and the caller
// must look at it before using the service.
LocalUpdateService::LocalUpdateService() {
  const fs::path d = dir_.path();
  root_ = d / "www";
  fs::create_directories(root_ / "packages");
  fs::create_directories(root_ / "raw");
  // An empty manifest is in place before the server starts, so a client that asks early finds no
  // releases instead of a missing file.
  set_releases(Json::array());

  // A certificate authority for this run, and a server certificate for 127.0.0.1.
  ca_file_ = d / "ca.pem";
  write_file(d / "server.ext",
             "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
             "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n");
  // The order matters: the last step signs the request from the second with the authority made by
  // the first. "-nodes" leaves the keys without a passphrase, so nothing stops to ask for one.
  const std::vector<std::vector<std::string>> steps = {
      {"openssl",
       "req",
       "-x509",
       "-newkey",
       "ec",
       "-pkeyopt",
       "ec_paramgen_curve:P-256",
       "-nodes",
       "-keyout",
       (d / "ca.key").string(),
       "-out",
       ca_file_.string(),
       "-days",
       "2",
       "-subj",
       "/CN=Fondalia pruebas CA",
       "-addext",
       "basicConstraints=critical,CA:TRUE",
       "-addext",
       "keyUsage=critical,keyCertSign,cRLSign"},
      {"openssl", "req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
       "-keyout", (d / "server.key").string(), "-out", (d / "server.csr").string(), "-subj",
       "/CN=127.0.0.1"},
      {"openssl", "x509", "-req", "-in", (d / "server.csr").string(), "-CA", ca_file_.string(),
       "-CAkey", (d / "ca.key").string(), "-CAcreateserial", "-out", (d / "server.pem").string(),
       "-days", "2", "-extfile", (d / "server.ext").string()},
  };
  for (const auto& step : steps) {
    if (run_program(step) != 0) {
      start_error_ = "openssl failed: " + step[1];
      return;
    }
  }

  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) {
    start_error_ = "pipe";
    return;
  }
  // Port 0 lets the system pick a free port, so parallel runs do not collide; the server reports
  // the real one through its output.
  const std::vector<std::string> argv = {"python3",
                                         FONDALIA_UPDATE_SERVER,
                                         "--root",
                                         root_.string(),
                                         "--cert",
                                         (d / "server.pem").string(),
                                         "--key",
                                         (d / "server.key").string(),
                                         "--host",
                                         "127.0.0.1",
                                         "--port",
                                         "0",
                                         "--max-lifetime",
                                         "300",
                                         "--exit-with-parent"};
  std::vector<char*> args = c_args(argv);
  pid_ = fork();
  if (pid_ == 0) {
    close(pipe_fds[0]);
    exec_child(args.data(), pipe_fds[1]);
  }
  close(pipe_fds[1]);
  // Wait (bounded) for "PORT <n>".
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The line may arrive in pieces, so it is gathered until the newline. poll() waits 200 ms at
  // most, which keeps the deadline effective with a silent server, and a server that exits closes
  // the pipe, so read() returns 0 and the wait ends early.
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{pipe_fds[0], POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, n);
  }
  close(pipe_fds[0]);
  // For "PORT 43817" the number starts after five characters, and atoi() stops at the newline.
  if (line.rfind("PORT ", 0) == 0) port_ = std::atoi(line.c_str() + 5);
  if (port_ <= 0) start_error_ = "the update service did not start: " + line;
}

LocalUpdateService::~LocalUpdateService() {
  // Besides having nothing to stop, kill() with 0 or -1 would signal a whole group of processes.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Allows about one second (50 times 20 ms) for an orderly exit. After that SIGKILL cannot be
  // ignored, so the blocking wait ends and no zombie remains.
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

// Replaces the whole list; earlier releases are not kept.
void LocalUpdateService::set_releases(const Json& releases) {
  Json manifest = Json::object();
  manifest["releases"] = releases;
  write_file(root_ / "manifest.json", dump_json(manifest));
}

std::string LocalUpdateService::add_package(const fs::path& zip, const std::string& name) {
  fs::copy_file(zip, root_ / "packages" / name, fs::copy_options::overwrite_existing);
  return base_url() + "/packages/" + name;
}

void LocalUpdateService::add_raw(const std::string& name, const std::string& bytes) {
  write_file(root_ / "raw" / name, bytes);
}

// Binds to port 0 to have the system choose a free port, reads the number back and closes the
// socket without ever listening. A connection to it is then refused, as long as no other process
// takes the port meanwhile.
int closed_port() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  close(s);
  return ntohs(addr.sin_port);
}

}  // namespace fondalia::test
