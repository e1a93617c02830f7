// Unpacks a ZIP archive strictly inside one folder.
#pragma once

#include <cstdint>
#include <filesystem>

#include "core/io/failure.hpp"

namespace fondalia {

// Unpacks the archive open on `fd` (read from its start; the descriptor stays open) into
// the existing folder `dest`. An entry with an absolute name, a ".." step, a symbolic
// link, a device or other special file, or a name already unpacked fails the whole
// extraction. Files keep their permission bits (rwx for owner, group, others) and
// modification times; folders keep theirs too. More than `max_total_bytes` of unpacked
// content in all (0: no cap) fails too (`too_large`), whatever the entries claim their
// sizes are. A package that is not a sound archive, or holds such entries, fails
// `unreadable`; a file that cannot be read or written fails with the system's reason.
Status extract_zip_confined(int fd, const std::filesystem::path& dest,
                            std::int64_t max_total_bytes = 0);

}  // namespace fondalia
