// Whole-file reads and atomic writes with Spanish failure texts. A write goes to a
// temporary file beside the target and is renamed over it only once complete, so a
// failed save never leaves a truncated file behind.
#pragma once

#include <chrono>
#include <exception>
#include <string>
#include <string_view>

namespace fondalia {

struct FileResult {
  std::string error;    // empty on success; Spanish description of the failure otherwise
  std::string content;  // the bytes read (reads only)
  bool ok() const { return error.empty(); }
};

FileResult read_whole_file(const std::string& path);
FileResult write_file_atomic(const std::string& path, std::string_view bytes);

// A damaged file is never written over: it is renamed beside itself as
// "{path}.corrupto-AAAAMMDD-HHMMSS" (local time of `now`, "-2", "-3"… when that name is
// taken). `moved_to` is the new path; on failure it is empty and `error` says why.
struct SetAsideResult {
  std::string moved_to;
  std::string error;
};
SetAsideResult set_aside_damaged(const std::string& path,
                                 std::chrono::system_clock::time_point now);

// Spanish text for an errno value, for messages shown to the user. Never the system's
// own (English) wording.
std::string describe_errno(int err);

// Spanish text for a failure caught as an exception: the errno behind a system or file
// system error, otherwise the exception's own text.
std::string describe_exception(const std::exception& e);

}  // namespace fondalia
