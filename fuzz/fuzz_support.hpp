// Shared pieces of the fuzz targets: the demo restaurant and a scratch folder per process.
#pragma once

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/model/restaurant_data.hpp"
#include "core/session/data_persistence.hpp"

namespace fondalia::fuzz {

inline std::string_view as_text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The demo restaurant, loaded once.
inline const DatosRestaurante& demo() {
  static const DatosRestaurante d = [] {
    DatosRestaurante r;
    if (const Outcome<Json> doc =
            read_session(std::string(FONDALIA_SOURCE_ROOT) + "/examples/demo_session.json"))
      (void)apply_session(r, *doc);
    return r;
  }();
  return d;
}

// A folder of this process's own under the system's temporary folder.
inline const std::filesystem::path& scratch_dir() {
  static const std::filesystem::path dir = [] {
    auto p = std::filesystem::temp_directory_path() /
             ("fondalia-fuzz-" + std::to_string(static_cast<long long>(::getpid())));
    std::filesystem::create_directories(p);
    return p;
  }();
  return dir;
}

}  // namespace fondalia::fuzz
