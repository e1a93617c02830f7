// One HTTPS GET through libcurl, with the peer verified and redirects kept on HTTPS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fondalia {

// Bytes received so far and the total announced (0 while unknown); returning false stops
// the transfer.
using TransferProgress = std::function<bool(std::int64_t received, std::int64_t total)>;

struct HttpsRequest {
  std::string url;
  std::string user_agent;
  std::string ca_file;          // PEM bundle to trust instead of the system's; empty: system
  long timeout_ms = 0;          // whole transfer; 0: no limit
  long connect_timeout_ms = 0;  // 0: libcurl's default
  long low_speed_bytes = 0;     // abort when slower than this many bytes per second...
  long low_speed_seconds = 0;   // ...for this many seconds (0: never)
  std::int64_t max_bytes = 0;   // body size cap; 0: no cap
  TransferProgress progress;    // optional
};

enum class HttpsFailure {
  none,
  unavailable,  // the HTTP client could not be set up
  connect,      // name resolution, connection, TLS handshake or certificate check failed
  timeout,      // connected, but the reply did not arrive in time
  insecure,     // the address, or a redirect, is not HTTPS
  status,       // the server answered with an HTTP error status
  too_large,    // the body exceeds the size cap
  sink,         // the receiver of the body refused it (e.g. a write error)
  cancelled,    // the progress receiver asked to stop
  other,
};

struct HttpsResult {
  HttpsFailure failure = HttpsFailure::none;
  long status = 0;     // last HTTP status, when one arrived
  std::string detail;  // one Spanish line (never the HTTP library's own English text)
  bool ok() const { return failure == HttpsFailure::none; }
};

// Receives body bytes as they arrive; returning false aborts the transfer.
using BodySink = std::function<bool(std::string_view chunk)>;

// Fetches `request.url`. Certificate and host name are always verified; only HTTPS is
// allowed, for the first address and for every redirect (at most 5).
HttpsResult https_get(const HttpsRequest& request, const BodySink& sink);

// The name of the HTTP client component, for "{client} no disponible".
inline constexpr std::string_view HTTP_CLIENT_NAME = "libcurl";

}  // namespace fondalia
