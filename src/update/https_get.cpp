/*
 * Performs one blocking download per call: a fresh libcurl handle is configured from the request,
 * body pieces flow through a callback to the caller's sink, and the final result code becomes
 * either a reply or a Failure with a Spanish text. A small record on the stack of https_get links
 * the callback to the error mapping, because libcurl reports just a write error when the callback
 * stops it. The only state kept between calls is libcurl's one-time global set-up.
 */
#include "update/https_get.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace fondalia {
namespace {

// call_once makes threads that arrive together wait for a single initialisation. Its result is
// remembered, so a failed set-up is not retried and later calls fail the same way.
bool curl_ready() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ready;
}

struct Transfer {
  const BodySink* sink = nullptr;
  std::int64_t max_bytes = 0;
  std::int64_t received = 0;
  bool over_cap = false;
  bool refused = false;
};

// libcurl treats a return value other than the number of bytes offered as a write error and stops.
size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  t->received += static_cast<std::int64_t>(n);
  // Counted before delivery, so the sink never gets bytes beyond the cap: with a cap of 1,000 and
  // 900 received, a piece of 200 makes 1,100 and is dropped whole. A body of exactly 1,000 passes.
  if (t->max_bytes > 0 && t->received > t->max_bytes) {
    t->over_cap = true;
    return 0;  // makes libcurl stop with a write error
  }
  if (!(*t->sink)(std::string_view(data, n))) {
    t->refused = true;
    return 0;
  }
  return n;
}

int on_progress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
  const auto* progress = static_cast<const TransferProgress*>(user);
  // libcurl passes the total first and the receiver expects it second, hence the swap. The meaning
  // is inverted too: true to continue becomes 0, and 1 makes libcurl abort with
  // CURLE_ABORTED_BY_CALLBACK.
  return (*progress)(static_cast<std::int64_t>(received), static_cast<std::int64_t>(total)) ? 0 : 1;
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// libcurl's own texts are English and technical: each failure gets one Spanish line.
Failure failure_of(CURLcode code, CURL* c, const Transfer& transfer, long status) {
  // The kind matters as much as the text: check_for_updates replaces the detail of each
  // `connection` failure with its own short line, while the other kinds show theirs.
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return {FailureKind::connection,
              "No se encontró el servidor (revisa la conexión a internet)"};
    case CURLE_COULDNT_CONNECT:
      return {FailureKind::connection, "No se pudo conectar con el servidor"};
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
      return {FailureKind::connection,
              "No se pudo comprobar la identidad del servidor (conexión segura rechazada)"};
    case CURLE_OPERATION_TIMEDOUT: {
      // One code covers every timeout, so the moment the TLS handshake finished tells them apart.
      // It stays 0 if that never happened, which counts as no connection; a handshake done after
      // 300 ms reads 300,000 microseconds, so the server was reached and was slow.
      curl_off_t secure_since = 0;
      curl_easy_getinfo(c, CURLINFO_APPCONNECT_TIME_T, &secure_since);
      if (secure_since == 0) {
        return {FailureKind::connection, "No se pudo conectar con el servidor a tiempo"};
      }
      return {FailureKind::timeout,
              "El servidor tardó demasiado en responder (tiempo de espera agotado)"};
    }
    case CURLE_UNSUPPORTED_PROTOCOL:
      return {FailureKind::insecure, "Dirección rechazada: solo se admiten direcciones HTTPS"};
    case CURLE_HTTP_RETURNED_ERROR:
      // The server was reached: saying "no connection" would send the owner to check a
      // network that works.
      if (status == 404 || status == 410)
        return {FailureKind::server,
                "El servidor de actualizaciones no encuentra lo pedido (HTTP " +
                    std::to_string(status) + ")"};
      // 404 and 410 have already returned, so 503 ends here and 403 falls to the general refusal
      // below.
      if (status >= 500)
        return {FailureKind::server,
                "El servidor de actualizaciones tiene un problema en este momento (HTTP " +
                    std::to_string(status) + "); inténtalo más tarde"};
      return {FailureKind::server, "El servidor de actualizaciones rechazó la petición (HTTP " +
                                       std::to_string(status) + ")"};
    // libcurl itself applied the size limit; the over_cap case below is the same limit found by
    // the count in on_body.
    case CURLE_FILESIZE_EXCEEDED:
      return {FailureKind::too_large, "La descarga supera el tamaño máximo permitido"};
    case CURLE_WRITE_ERROR:
      if (transfer.over_cap) {
        return {FailureKind::too_large, "La descarga supera el tamaño máximo permitido"};
      }
      return {FailureKind::failed, "No se pudo guardar lo recibido"};
    case CURLE_PARTIAL_FILE:
      return {FailureKind::failed,
              "La descarga se cortó antes de terminar (llegó incompleta); inténtalo de nuevo"};
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      return {FailureKind::failed,
              "Se perdió la conexión con el servidor a mitad de la descarga; inténtalo de nuevo"};
    case CURLE_GOT_NOTHING:
      return {FailureKind::failed, "El servidor cerró la conexión sin responder"};
    case CURLE_TOO_MANY_REDIRECTS:
      return {FailureKind::failed, "El servidor redirige demasiadas veces"};
    case CURLE_ABORTED_BY_CALLBACK:
      return {FailureKind::cancelled, "Descarga cancelada"};
    // The number is kept in the text because it is the only trace of which libcurl error occurred.
    default:
      return {FailureKind::failed, "Error de red al hablar con el servidor (código " +
                                       std::to_string(static_cast<int>(code)) + ")"};
  }
}

}  // namespace

Outcome<HttpsReply> https_get(const HttpsRequest& request, const BodySink& sink) {
  std::unique_ptr<CURL, CurlDeleter> curl(curl_ready() ? curl_easy_init() : nullptr);
  if (!curl) {
    return Failure{FailureKind::unavailable, std::string(HTTP_CLIENT_NAME) + " no disponible"};
  }
  CURL* c = curl.get();
  // libcurl stores plain pointers to this record and to request.progress, so both have to outlive
  // curl_easy_perform.
  Transfer transfer{&sink, request.max_bytes};

  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  // Set apart from the first address because a redirect target is chosen by the server.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 is the value that makes the certificate's name match the host; the line above checks only
  // who issued it.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.ca_file.empty()) {
    curl_easy_setopt(c, CURLOPT_CAINFO, request.ca_file.c_str());
    // Clears a default certificate folder built into libcurl, which would otherwise still be
    // consulted beside the given file.
    curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
  }
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Without this, an error page for a 404 would reach the sink as if it were the body and the
  // transfer would count as successful.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  if (!request.user_agent.empty())
    curl_easy_setopt(c, CURLOPT_USERAGENT, request.user_agent.c_str());
  if (request.timeout_ms > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, request.timeout_ms);
  if (request.connect_timeout_ms > 0) {
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, request.connect_timeout_ms);
  }
  if (request.low_speed_seconds > 0) {
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, request.low_speed_bytes);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, request.low_speed_seconds);
  }
  if (request.max_bytes > 0) {
    // Lets an announced length over the cap be refused before any body arrives. A reply may
    // announce no length, so on_body counts as well.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_bytes));
  }
  if (request.progress) {
    // Progress calls are off by default, and the function set below would never run without this.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &request.progress);
  }
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);

  const CURLcode code = curl_easy_perform(c);
  HttpsReply reply;
  // Read before the outcome is judged, since failure_of needs the status for HTTP errors. It is 0
  // when no response arrived.
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
  if (code == CURLE_OK) return reply;
  return failure_of(code, c, transfer, reply.status);
}

}  // namespace fondalia
