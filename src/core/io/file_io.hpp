// Whole-file reads and atomic writes with Spanish failure texts. A write goes to a
// temporary file beside the target and is renamed over it only once complete, so a
// failed save never leaves a truncated file behind. Reads take regular files only, up to a
// size cap: a FIFO would block, /dev/zero would never end, a huge file would fill memory.
#pragma once

#include <chrono>
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

#include "core/io/failure.hpp"
#include "core/model/config.hpp"

namespace fondalia {

// Why `path` (symbolic links followed) is not a regular file of at most `max_bytes`, in
// Spanish and without the path; ok when it is one. Looked at without opening it.
Status check_regular_file(const std::string& path, std::size_t max_bytes);
// The whole content of a regular file of at most `max_bytes`.
Outcome<std::string> read_whole_file(const std::string& path,
                                     std::size_t max_bytes = MAX_DATA_FILE_BYTES);
// A target that is not a regular file (a device such as /dev/null, a pipe, a folder) is
// refused and left as it is; a symbolic link to a regular file (or to a new file in an
// existing folder) is written through, and the link stays.
Status write_file_atomic(const std::string& path, std::string_view bytes);
// The file a write to `path` replaces: `path` itself, or where its links lead; or why that
// place cannot take a regular file. Used by writers that make their own temporary file.
Outcome<std::string> write_target(const std::string& path);
// Refuses `bytes` bytes meant for a data file (session, month, register) that its own reader would
// refuse as too large: the two limits are the same number. `what` names the document
// ("la sesión", "el registro").
Status check_data_size(std::size_t bytes, std::string_view what);

// A damaged file is never written over: it is renamed beside itself as
// "{path}.corrupto-AAAAMMDD-HHMMSS" (local time of `now`, "-2", "-3"… when that name is
// taken). Gives the new path.
Outcome<std::string> set_aside_damaged(const std::string& path,
                                       std::chrono::system_clock::time_point now);
// Creates the folder `dir` with its parents when missing. A failure reads
// "no se puede crear {what} ({reason}): {dir}", e.g. `what` = "la carpeta del registro".
Status create_folder(const std::string& dir, std::string_view what);

// The file a chain of symbolic links ends at (the path itself when it is none), so that a
// save replaces the target and leaves the link in place. Relative links are read from the
// link's own folder.
std::string resolve_symlinks(const std::string& path);
// Removes the temporary files an interrupted `write_file_atomic` of `path` left behind.
// Only safe while no other writer of `path` is at work (under the file's lock).
void remove_leftover_temporaries(const std::string& path);

// Spanish text for an errno value, for messages shown to the user. Never the system's
// own (English) wording.
std::string describe_errno(int err);
// The failure an errno value stands for; its detail is describe_errno's text, followed by
// ": {path}" when a path is given.
Failure errno_failure(int err, std::string_view path = {});

// Spanish text for a failure caught as an exception: the errno behind a system or file
// system error, otherwise the exception's own text.
std::string describe_exception(const std::exception& e);

}  // namespace fondalia
