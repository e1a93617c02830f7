// Update client: asks the update service whether a newer version exists, fetches the
// package and installs it over the program folder.
//
// Every transfer is HTTPS with the peer's certificate and host name verified; redirects
// may only lead to HTTPS addresses. A package is installed only when its Ed25519 signature,
// published by the service beside it, verifies against the trusted public key, and its
// entries never land outside the program folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/config.hpp"
#include "core/json.hpp"

namespace fondalia {

// Where and how the client talks to the update service. The defaults are the product's
// settings; tests point the client at a local service with its own certificate authority.
struct UpdateConnection {
  std::string base_url{UPDATE_SERVER};        // HTTPS, without a trailing slash
  std::string ca_file;                        // PEM bundle to trust; empty: the system's
  std::string public_key{UPDATE_PUBLIC_KEY};  // Ed25519 public key, base64
  long check_timeout_ms = 10'000;             // whole check request
  long connect_timeout_ms = 15'000;           // download: establishing the connection
  long low_speed_bytes = 1'024;               // download: abort below this rate...
  long low_speed_seconds = 30;                // ...sustained for this long
  std::int64_t max_package_bytes = 512LL * 1024 * 1024;
};

// The folder holding the running program (the default folder to update).
std::filesystem::path default_app_dir();

class AutoUpdater {
 public:
  explicit AutoUpdater(std::filesystem::path app_dir = default_app_dir(),
                       std::string version = std::string(CURRENT_VERSION),
                       UpdateConnection connection = {});

  // Asks the service. Returns the parsed reply (and keeps it), or
  // {"update_available": false, "error": text}; a failure leaves the kept reply as it was.
  Json check_for_updates();

  // Fetches the package (the given address, else the kept reply's "download_url") into
  // "update.zip" inside a new temporary folder and returns its path; nothing on failure.
  std::optional<std::filesystem::path> download_update(
      std::optional<std::string> download_url = std::nullopt);

  // Verifies the package against the kept reply's "signature" (and "sha256" when given),
  // unpacks it and installs its entries over the program folder. The entries being
  // replaced are copied to app_dir + "_backup" first and put back if anything fails, so
  // a failed update leaves the program as it was. True on success.
  bool apply_update(const std::filesystem::path& zip_path);

  // The kept reply's release notes; "Sin notas de versión." when it has none; empty
  // before any reply.
  std::string get_changelog() const;

  // {"available": false, "message"} or {"available": true, "current", "new_version",
  // "size_mb", "changelog", "message"}.
  Json get_update_summary() const;

  const std::filesystem::path& app_dir() const { return app_dir_; }
  const std::string& version() const { return version_; }
  const std::optional<Json>& update_info() const { return update_info_; }

 private:
  std::filesystem::path app_dir_;
  std::string version_;
  UpdateConnection connection_;
  std::optional<Json> update_info_;
};

}  // namespace fondalia
