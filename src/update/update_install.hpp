// The in-app update of a portable copy: the package a check reply names is downloaded,
// its signature checked and its entries installed, all off the user-interface thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/io/json.hpp"
#include "update/auto_updater.hpp"

namespace fondalia {

enum class UpdateStage { downloading, installing };

// Where the update has got to: the download's percentage (-1 while its size is unknown),
// then the install. Returning false stops the download, or the update before anything is
// installed; once installing, the update runs to its end.
using UpdateStepReport = std::function<bool(UpdateStage stage, int percent)>;

// Receives one line for the terminal the program was started from.
using ConsoleSink = std::function<void(const std::string& line)>;

// Installs the release `reply` offers over `updater`'s folder. The package is fetched only
// from an https address on `service_host` (else the failure is `insecure`) and installed
// only when its signature verifies; a failed install leaves the folder as it was. The
// downloaded package does not stay behind, whatever the outcome. A failed download or
// install also sends its line (download_failure_line, apply_failure_line) to `console`,
// on the calling thread. A failure always has a detail.
Status install_update(AutoUpdater& updater, const Json& reply, std::string_view service_host,
                      const UpdateStepReport& report = {}, const ConsoleSink& console = {});

}  // namespace fondalia
