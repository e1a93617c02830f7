#include "update/update_install.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "update/update_address.hpp"

namespace fondalia {
namespace fs = std::filesystem;
namespace {

int percent_of(std::int64_t received, std::int64_t total) {
  if (total <= 0) return -1;
  return static_cast<int>(std::clamp<std::int64_t>(received * 100 / total, 0, 100));
}

// The package and the temporary folder it was downloaded into.
void drop_download(const fs::path& package) {
  std::error_code ignored;
  const fs::path folder = package.parent_path();
  if (folder.filename().string().starts_with(UPDATE_DOWNLOAD_PREFIX)) {
    fs::remove_all(folder, ignored);
  } else {
    fs::remove(package, ignored);
  }
}

// The client's reason, never an empty one (an empty error would read as success).
UpdateInstallResult failure(const AutoUpdater& updater) {
  if (!updater.last_error().empty()) return {updater.last_error()};
  return {"la actualización no se pudo completar"};
}

}  // namespace

UpdateInstallResult install_update(AutoUpdater& updater, const Json& reply,
                                   std::string_view service_host, const UpdateStepReport& report) {
  const auto it = reply.is_object() ? reply.find("download_url") : reply.end();
  const std::string url =
      it != reply.end() && it->is_string() ? it->get<std::string>() : std::string();
  if (!is_update_service_address(url, service_host)) {
    return {"la dirección de descarga no es la del servicio de actualizaciones"};
  }
  updater.use_reply(reply);
  const auto package = updater.download_update(url, [&](std::int64_t received, std::int64_t total) {
    return !report || report(UpdateStage::downloading, percent_of(received, total));
  });
  if (!package) return failure(updater);
  if (report && !report(UpdateStage::installing, 100)) {
    drop_download(*package);
    return {"actualización cancelada antes de instalarla"};
  }
  const bool installed = updater.apply_update(*package);
  if (!installed) {
    drop_download(*package);
    return failure(updater);
  }
  return {};
}

}  // namespace fondalia
