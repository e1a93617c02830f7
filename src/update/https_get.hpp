// One HTTPS GET through libcurl, with the peer verified and redirects kept on HTTPS.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/io/failure.hpp"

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

// What a transfer that succeeded tells besides its body.
struct HttpsReply {
  long status = 0;  // the last HTTP status
};

// Receives body bytes as they arrive; returning false aborts the transfer.
using BodySink = std::function<bool(std::string_view chunk)>;

// Fetches `request.url`. Certificate and host name are always verified; only HTTPS is
// allowed, for the first address and for every redirect (at most 5). A failure's kind says
// what went wrong: `unavailable` (the HTTP client could not be set up), `connection` (name
// resolution, connection, TLS handshake or certificate check), `timeout` (connected, but
// the reply did not arrive in time), `insecure` (the address or a redirect is not HTTPS),
// `server` (an HTTP error status, named in the detail), `too_large` (the body exceeds the
// cap), `cancelled` (the progress receiver asked to stop) or `failed` (the sink refused the
// body, or anything else).
Outcome<HttpsReply> https_get(const HttpsRequest& request, const BodySink& sink);

// The name of the HTTP client component, for "{client} no disponible".
inline constexpr std::string_view HTTP_CLIENT_NAME = "libcurl";

}  // namespace fondalia
