// Local wall-clock time as the ISO 8601 text stamped on reports and session files.
#pragma once

#include <chrono>
#include <string>

namespace fondalia {

// YYYY-MM-DDTHH:MM:SS, followed by ".ffffff" only when the microseconds are not zero.
std::string iso_local(std::chrono::system_clock::time_point t);
inline std::string iso_local_now() {
  return iso_local(std::chrono::system_clock::now());
}

}  // namespace fondalia
