// What an update interrupted halfway (the program closed, the power cut) leaves behind,
// and its removal at the next start.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace fondalia {

// What a start does after an update was cut short: an install that stopped halfway is rolled
// back from its backup (the one Spanish sentence saying so is returned, once: the next start
// finds nothing), then the leftovers go as below.
std::optional<std::string> recover_from_interrupted_update(
    const std::filesystem::path& app_dir, const std::filesystem::path& temp_dir = {});

// Removes the half-built entries beside the program's files in `app_dir` and this user's
// temporary download and extraction folders in `temp_dir` (the system's temporary folder
// when empty), except those of a program still running (a second window leaves the first
// one's download alone). The program's own files and its backup folder are not touched. Returns
// how many leftovers were removed; failures are ignored (the next start tries again).
int remove_update_leftovers(const std::filesystem::path& app_dir,
                            const std::filesystem::path& temp_dir = {});

}  // namespace fondalia
