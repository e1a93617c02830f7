// The program's one source of the current time. The window and the command-line tool hand a
// Clock to everything that stamps, dates or counts days back from today; tests hand a fixed
// one. Local wall-clock time throughout.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace fondalia {

class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // The machine's clock.
  Clock() = default;
  // Always the instant `now`; today is its local date.
  static Clock fixed(TimePoint now);
  // Whatever `now` answers (tests that move time forward).
  static Clock following(std::function<TimePoint()> now);
  // Always noon (local time) of `day`.
  static Clock fixed_day(std::chrono::year_month_day day);

  // The same instants, but `day` is today (a register kept as of another day).
  Clock with_today(std::chrono::year_month_day day) const;

  TimePoint now() const { return now_ ? now_() : std::chrono::system_clock::now(); }
  std::chrono::year_month_day today() const;
  // now() as the stamp of reports and session files.
  std::string iso_now() const;

 private:
  std::function<TimePoint()> now_;
  std::function<std::chrono::year_month_day()> today_;
};

// The local calendar date of `t`.
std::chrono::year_month_day local_date(std::chrono::system_clock::time_point t);

// YYYY-MM-DDTHH:MM:SS, followed by ".ffffff" only when the microseconds are not zero.
std::string iso_local(std::chrono::system_clock::time_point t);
inline std::string iso_local_now() {
  return iso_local(std::chrono::system_clock::now());
}

}  // namespace fondalia
