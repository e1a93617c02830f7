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
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/io/failure.hpp"
#include "core/io/json.hpp"
#include "core/model/config.hpp"

namespace fondalia {

// Where and how the client talks to the update service. The defaults are the product's
// settings; tests point the client at a local service with its own certificate authority.
struct UpdateConnection {
  std::string base_url{UPDATE_SERVER};        // HTTPS, without a trailing slash
  std::string ca_file;                        // PEM bundle to trust; empty: the system's
  std::string public_key{UPDATE_PUBLIC_KEY};  // Ed25519 public key, base64
  long check_timeout_ms = 10'000;             // whole check request
  long connect_timeout_ms = 15'000;           // download: establishing the connection
  long download_timeout_ms = UPDATE_DOWNLOAD_DEADLINE_SECONDS * 1000L;  // download: in all
  long low_speed_bytes = UPDATE_STALL_BYTES_PER_SECOND;  // download: abort below this rate...
  long low_speed_seconds = UPDATE_STALL_SECONDS;         // ...sustained for this long
  std::int64_t max_package_bytes = UPDATE_MAX_PACKAGE_BYTES;
  std::int64_t max_unpacked_bytes = UPDATE_MAX_UNPACKED_BYTES;
};

// Bytes of the package received so far and its size (0 while unknown); returning false
// stops the download.
using DownloadProgress = std::function<bool(std::int64_t received, std::int64_t total)>;

// Name prefixes of the temporary folders an update uses: the downloaded package, and its
// unpacked entries.
inline constexpr std::string_view UPDATE_DOWNLOAD_PREFIX = "fondalia_update_";
inline constexpr std::string_view UPDATE_EXTRACT_PREFIX = "fondalia_extract_";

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
  // "update.zip" inside a new temporary folder and returns its path. On failure the folder
  // is removed; with no address to fetch from the failure is `not_found`, otherwise it is
  // the transfer's or the disk's. The download gives up at the connection's deadline or
  // stall limit.
  Outcome<std::filesystem::path> download_update(
      std::optional<std::string> download_url = std::nullopt,
      const DownloadProgress& progress = {});

  // Verifies the package against the kept reply's "signature" (and "sha256" when given),
  // unpacks it (refusing more than the connection's unpacked-size cap) and installs its
  // entries over the program folder. The entries being replaced are copied to app_dir +
  // "_backup" first and put back if anything fails, so a failed update leaves the program
  // as it was. On success the package and its temporary folder are removed.
  Status apply_update(const std::filesystem::path& zip_path);

  // Keeps a reply received earlier (by the start-up check) as if this client had asked;
  // it is as untrusted as any reply: the package is still checked against the signature.
  void use_reply(Json reply);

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

// The terminal lines that tell of a failed download or install:
// "Error descargando actualización: {detalle}" and "Error aplicando actualización: {detalle}".
// The client prints nothing itself; whoever runs the update decides where they go.
std::string download_failure_line(const Failure& failure);
std::string apply_failure_line(const Failure& failure);

}  // namespace fondalia
