/*
 * Supplies the current instant and the current day through two replaceable functions, and turns
 * instants into local dates and time stamps. An unset instant function means the system clock, and
 * an unset day function means the local date of now(). The factories fill in one or both, so a
 * copied Clock keeps its behaviour.
 */
#include "core/io/clock.hpp"

#include <cstdio>
#include <ctime>
#include <utility>

namespace fondalia {

Clock Clock::fixed(TimePoint now) {
  Clock c;
  c.now_ = [now] { return now; };
  return c;
}

// An empty function leaves the clock on system time.
Clock Clock::following(std::function<TimePoint()> now) {
  Clock c;
  c.now_ = std::move(now);
  return c;
}

// tm counts years from 1900 and months from 0, so 2026-11-05 becomes 126, 10 and 5. The -1 lets
// mktime work out whether summer time applies.
Clock Clock::fixed_day(std::chrono::year_month_day day) {
  std::tm noon{};
  noon.tm_year = static_cast<int>(day.year()) - 1900;
  noon.tm_mon = static_cast<int>(static_cast<unsigned>(day.month())) - 1;
  noon.tm_mday = static_cast<int>(static_cast<unsigned>(day.day()));
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  Clock c = fixed(std::chrono::system_clock::from_time_t(std::mktime(&noon)));
  c.today_ = [day] { return day; };  // even where mktime cannot place that noon
  return c;
}

// Only the day is replaced, so today() may differ from the date of now().
Clock Clock::with_today(std::chrono::year_month_day day) const {
  Clock c = *this;
  c.today_ = [day] { return day; };
  return c;
}

std::chrono::year_month_day Clock::today() const {
  return today_ ? today_() : local_date(now());
}

std::string Clock::iso_now() const {
  return iso_local(now());
}

std::chrono::year_month_day local_date(std::chrono::system_clock::time_point t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&tt, &local);
  return std::chrono::year{local.tm_year + 1900} /
         std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)} /
         std::chrono::day{static_cast<unsigned>(local.tm_mday)};
}

std::string iso_local(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  const auto since_epoch = t.time_since_epoch();
  auto secs = duration_cast<seconds>(since_epoch);
  auto micros = duration_cast<microseconds>(since_epoch - secs).count();
  // duration_cast rounds towards zero, so instants before 1970 give a negative fraction: -0.25 s
  // is 0 s and -250000 µs, corrected to -1 s and 750000 µs.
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
