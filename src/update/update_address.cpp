#include "update/update_address.hpp"

#include <QString>
#include <QUrl>

namespace fondalia {

bool is_update_service_address(std::string_view url, std::string_view host) {
  const QUrl u(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
  if (!u.isValid() || u.isRelative()) return false;
  const QString wanted = QString::fromUtf8(host.data(), static_cast<qsizetype>(host.size()));
  return u.scheme() == QLatin1String("https") &&
         u.host().compare(wanted, Qt::CaseInsensitive) == 0 && !wanted.isEmpty() &&
         u.userInfo().isEmpty() && (u.port() == -1 || u.port() == 443);
}

std::string update_page_for(std::string_view download_url, std::string_view host,
                            std::string_view fallback) {
  if (is_update_service_address(download_url, host)) return std::string(download_url);
  return std::string(fallback);
}

}  // namespace fondalia
