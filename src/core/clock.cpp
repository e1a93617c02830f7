/*
 * Splits a time point into whole seconds and microseconds, then prints the seconds in the
 * machine's local time zone.
 */
#include "core/clock.hpp"

#include <cstdio>
#include <ctime>

namespace fondalia {

std::string iso_local(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  const auto since_epoch = t.time_since_epoch();
  auto secs = duration_cast<seconds>(since_epoch);
  auto micros = duration_cast<microseconds>(since_epoch - secs).count();
  // Duration casts truncate towards zero, so times before 1970 leave a negative remainder: -0.25 s
  // gives 0 s and -250000 µs, corrected to -1 s and 750000 µs.
  if (micros < 0) {
    micros += 1000000;
    secs -= seconds(1);
  }
  const std::time_t tt = static_cast<std::time_t>(secs.count());
  std::tm local{};
  localtime_r(&tt, &local);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string out(buf);
  if (micros != 0) {
    std::snprintf(buf, sizeof buf, ".%06lld", static_cast<long long>(micros));
    out += buf;
  }
  return out;
}

}  // namespace fondalia
