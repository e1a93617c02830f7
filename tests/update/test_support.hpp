// Helpers for the update tests: temporary folders, child processes, ZIP packages built
// entry by entry, signing with a throwaway key, and a local HTTPS update service with a
// certificate authority made for the test run.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/io/json.hpp"

namespace fondalia::test {

// A new temporary folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs a program (no shell) and waits for it. Returns its exit status (-1 when it could
// not run); its standard output goes to `out` when given, its standard error is dropped.
int run_program(const std::vector<std::string>& argv, std::string* out = nullptr);

// True when `name` is an executable found on PATH.
bool on_path(const std::string& name);

void write_file(const std::filesystem::path& p, const std::string& bytes);
std::string read_file(const std::filesystem::path& p);

// One entry of a package under construction.
struct ZipEntry {
  std::string name;
  std::string content;          // file content, or the target of a symbolic link
  std::uint32_t unix_mode = 0;  // full st_mode (type and permissions); 0: made on DOS
  std::optional<std::time_t> mtime;
};
inline ZipEntry file_entry(std::string name, std::string content, std::uint32_t perms = 0644,
                           std::optional<std::time_t> mtime = std::nullopt) {
  return {std::move(name), std::move(content), 0100000u | perms, mtime};
}
inline ZipEntry folder_entry(std::string name, std::uint32_t perms = 0755) {
  return {std::move(name), "", 0040000u | perms, std::nullopt};
}
void write_zip(const std::filesystem::path& zip_path, const std::vector<ZipEntry>& entries);

// A throwaway signing key for one test.
struct TestKey {
  std::filesystem::path secret_file;
  std::string public_key;
};
TestKey make_test_key(const std::filesystem::path& folder);
// {"sha256", "signature", "size_mb"} of the package signed with the key.
Json sign_with(const TestKey& key, const std::filesystem::path& package);

// Every entry below `root` (not following links): type, content, permissions and time.
struct Snapshot {
  struct Item {
    char kind;  // 'f' file, 'd' folder, 'l' link
    std::string content;
    unsigned perms;
    std::int64_t mtime;
    bool operator==(const Item&) const = default;
  };
  std::map<std::string, Item> items;
  bool operator==(const Snapshot&) const = default;
};
Snapshot snapshot(const std::filesystem::path& root);
std::string describe(const Snapshot& s);

// The local update service (tools/update_server.py) on 127.0.0.1 over HTTPS, with a
// certificate for 127.0.0.1 issued by a certificate authority made for this run. It
// serves `root()` and stops when the object goes (or, failing that, with this process).
class LocalUpdateService {
 public:
  // Empty when python3 or openssl is missing: the caller skips.
  static std::string missing_tools();

  LocalUpdateService();
  ~LocalUpdateService();
  LocalUpdateService(const LocalUpdateService&) = delete;
  LocalUpdateService& operator=(const LocalUpdateService&) = delete;

  bool started() const { return port_ > 0; }
  const std::string& start_error() const { return start_error_; }
  int port() const { return port_; }
  std::string base_url() const { return "https://127.0.0.1:" + std::to_string(port_); }
  const std::filesystem::path& root() const { return root_; }
  const std::filesystem::path& ca_file() const { return ca_file_; }

  // Writes manifest.json: {"releases": releases}.
  void set_releases(const Json& releases);
  // Puts a package under packages/ and returns its download address.
  std::string add_package(const std::filesystem::path& zip, const std::string& name);
  // Bytes served verbatim by the /raw/<name> prefix.
  void add_raw(const std::string& name, const std::string& bytes);

 private:
  TempDir dir_;
  std::filesystem::path root_;
  std::filesystem::path ca_file_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string start_error_;
};

// A local port on which nothing listens.
int closed_port();

}  // namespace fondalia::test
