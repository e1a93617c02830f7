// Installs unpacked program files over the program folder, all or nothing.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/io/failure.hpp"

namespace fondalia {

// Each entry is built beside its destination under this prefix, then renamed into place;
// one left behind is the remains of an interrupted install.
inline constexpr std::string_view UPDATE_STAGING_PREFIX = ".fondalia-new-";

// While entries are being replaced this file in the program folder lists them (and whether
// each existed before, so was backed up); it is removed once the install or its roll-back is
// complete. Found at a start, it means the program stopped halfway through an install.
inline constexpr std::string_view UPDATE_JOURNAL_NAME = ".fondalia-instalacion-en-curso.json";

// Called before each top-level entry is replaced; throwing std::exception makes the
// replacement fail there (tests use it to fail midway).
using BeforeReplace = std::function<void(const std::string& name)>;

// Every top-level entry of `source` replaces the entry of the same name in `app_dir`: a
// folder replaces the destination completely, a file is put over the destination with its
// permission bits and modification time. First the destinations that exist are copied to
// `backup_dir` (emptied beforehand); if a replacement then fails, every entry touched so
// far is restored from there (and entries that did not exist are removed), so `app_dir`
// ends as it was. The backup stays in place afterwards. A failure has the kind of the
// system error behind it (`failed` for any other).
Status install_entries(const std::filesystem::path& source, const std::filesystem::path& app_dir,
                       const std::filesystem::path& backup_dir,
                       const BeforeReplace& before_replace = {});

// Puts back the program folder an install stopped halfway through (the program killed, the
// power cut) from the backup its journal names, then removes the journal. Gives nothing
// when no install was interrupted, otherwise one Spanish sentence for the owner (saying
// whether the roll-back succeeded; a failed one keeps the journal to try again at the next
// start).
std::optional<std::string> roll_back_interrupted_install(const std::filesystem::path& app_dir);

// Copies a file, folder (recursively) or symbolic link, keeping permission bits and
// modification times. Throws std::filesystem::filesystem_error on failure.
void copy_preserving(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace fondalia
