// What an update interrupted halfway (the program closed, the power cut) leaves behind,
// and its removal at the next start.
#pragma once

#include <filesystem>

namespace fondalia {

// Removes the half-built entries beside the program's files in `app_dir` and this user's
// temporary download and extraction folders in `temp_dir` (the system's temporary folder
// when empty). The program's own files and its backup folder are not touched. Returns
// how many leftovers were removed; failures are ignored (the next start tries again).
int remove_update_leftovers(const std::filesystem::path& app_dir,
                            const std::filesystem::path& temp_dir = {});

}  // namespace fondalia
