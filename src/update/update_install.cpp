/*
 * Takes an update from the service's reply to an installed program: check the address, download,
 * ask whether to go on, apply. The address is checked before the updater receives the reply, so a
 * foreign address starts no download. A download that is cancelled before installing or fails to
 * apply is deleted here. Updater failures pass through told, which prints them and guarantees a
 * detail.
 */
#include "update/update_install.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "update/update_address.hpp"

namespace fondalia {
namespace fs = std::filesystem;
namespace {

int percent_of(std::int64_t received, std::int64_t total) {
  // -1 stands for an unknown total. Otherwise 50 of 200 gives 25, and receiving more than
  // announced stays at 100.
  if (total <= 0) return -1;
  return static_cast<int>(std::clamp<std::int64_t>(received * 100 / total, 0, 100));
}

// The package and the temporary folder it was downloaded into.
void drop_download(const fs::path& package) {
  std::error_code ignored;
  const fs::path folder = package.parent_path();
  // The whole folder goes only when its name has the download prefix; otherwise just the package
  // is removed, sparing whatever else lies beside it.
  if (folder.filename().string().starts_with(UPDATE_DOWNLOAD_PREFIX)) {
    fs::remove_all(folder, ignored);
  } else {
    fs::remove(package, ignored);
  }
}

// The client's failure, told on the console and never without a detail (an empty one
// would read as success).
Failure told(Failure failure, std::string (*line)(const Failure&), const ConsoleSink& console) {
  if (failure.detail.empty()) failure.detail = "la actualización no se pudo completar";
  if (console) console(line(failure));
  return failure;
}

}  // namespace

Status install_update(AutoUpdater& updater, const Json& reply, std::string_view service_host,
                      const UpdateStepReport& report, const ConsoleSink& console) {
  const auto it = reply.is_object() ? reply.find("download_url") : reply.end();
  const std::string url =
      it != reply.end() && it->is_string() ? it->get<std::string>() : std::string();
  if (!is_update_service_address(url, service_host)) {
    return Failure{FailureKind::insecure,
                   "la dirección de descarga no es la del servicio de actualizaciones"};
  }
  updater.use_reply(reply);
  const auto package = updater.download_update(url, [&](std::int64_t received, std::int64_t total) {
    // Without a report callback the answer is true, so the download continues.
    return !report || report(UpdateStage::downloading, percent_of(received, total));
  });
  if (!package) return told(package.failure(), download_failure_line, console);
  if (report && !report(UpdateStage::installing, 100)) {
    drop_download(*package);
    return Failure{FailureKind::cancelled, "actualización cancelada antes de instalarla"};
  }
  const Status installed = updater.apply_update(*package);
  if (!installed) {
    drop_download(*package);
    return told(installed.failure(), apply_failure_line, console);
  }
  return {};
}

}  // namespace fondalia
