// Runs a piece of work in a child process with a wall-clock deadline and a memory limit,
// and brings back the bytes it produces. For work that cannot be interrupted from inside
// (a library's layout loop), so that it can always be stopped from outside.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace fondalia {

struct ChildLimits {
  std::chrono::milliseconds deadline{0};  // wall-clock time for the whole run
  std::size_t memory_bytes = 0;      // address space the child may add to the parent's; 0: none
  std::size_t max_output_bytes = 0;  // more output than this stops the child; 0: no cap
};

enum class ChildEnd {
  finished,     // the work returned; `output` is what it returned
  not_started,  // the child process could not be created
  deadline,     // still running at the deadline: stopped
  cancelled,    // the caller's flag was raised: stopped
  too_much_output,
  crashed,  // the work threw, ran out of memory or was killed by a signal
};

struct ChildOutcome {
  ChildEnd end = ChildEnd::not_started;
  std::string output;
  std::string detail;  // for not_started: why, in Spanish
};

// Forks; the child runs `work` with standard error silenced, no core dump and the memory
// limit, writes the result to a pipe and exits without running any destructor. The parent
// waits for it, at most until the deadline, polling `cancel` (may be null) as it waits.
// The child is always reaped before returning. The work runs in a copy of this process:
// it must not rely on other threads or on locks they may hold.
ChildOutcome run_in_child(const std::function<std::string()>& work, const ChildLimits& limits,
                          const std::atomic<bool>* cancel = nullptr);

}  // namespace fondalia
