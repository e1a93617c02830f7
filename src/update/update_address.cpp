/*
 * Decides whether an address from an update reply leads to the update service, by parsing it
 * strictly and comparing scheme, host, port and user part, and falls back to a given page
 * otherwise.
 */
#include "update/update_address.hpp"

#include <QString>
#include <QUrl>

namespace fondalia {
namespace {

// "name" or "name:port" (the port a local service listens on).
struct ServiceHost {
  QString name;
  int port = -1;
};

// "localhost:8443" gives that name and port 8443. A bad port, as in "host:0" or "host:70000",
// gives an empty name, which the address check refuses.
ServiceHost split_host(std::string_view host) {
  const QString text = QString::fromUtf8(host.data(), static_cast<qsizetype>(host.size()));
  const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
  if (colon < 0) return {text, -1};
  bool ok = false;
  const int port = text.mid(colon + 1).toInt(&ok);
  if (!ok || port <= 0 || port > 65535) return {};
  return {text.left(colon), port};
}

}  // namespace

bool is_update_service_address(std::string_view url, std::string_view host) {
  const QUrl u(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
  if (!u.isValid() || u.isRelative()) return false;
  const ServiceHost wanted = split_host(host);
  // When `host` names port 8443, an address without a port counts as 443 and is refused.
  const bool port_ok =
      wanted.port == -1 ? (u.port() == -1 || u.port() == 443) : u.port(443) == wanted.port;
  return u.scheme() == QLatin1String("https") && !wanted.name.isEmpty() &&
         u.host().compare(wanted.name, Qt::CaseInsensitive) == 0 && u.userInfo().isEmpty() &&
         port_ok;
}

std::string update_page_for(std::string_view download_url, std::string_view host,
                            std::string_view fallback) {
  if (is_update_service_address(download_url, host)) return std::string(download_url);
  return std::string(fallback);
}

}  // namespace fondalia
