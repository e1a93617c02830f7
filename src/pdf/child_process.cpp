/*
 * Forks a child to run the caller's function and collects the resulting bytes over a pipe. The
 * child puts limits on itself, runs the work, writes the whole result once the work has returned
 * and leaves through `_exit`. Meanwhile the parent loops over cancel flag, deadline and pipe,
 * until end of file or a reason to stop. Only then does it reap the child, whose exit status
 * decides whether the collected bytes count as a result.
 */
#include "pdf/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <optional>

#include "core/io/file_io.hpp"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FONDALIA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define FONDALIA_SANITIZED 1
#endif
#endif

namespace fondalia {
namespace {

using Clock = std::chrono::steady_clock;

// The sanitizers reserve terabytes of address space up front: a limit on it would stop
// them, not the work.
constexpr bool kCanLimitAddressSpace =
#ifdef FONDALIA_SANITIZED
    false;
#else
    true;
#endif

// Exit codes of the child.
constexpr int kWorkThrew = 3;
// The parent tests only for zero, so either code ends as `crashed`.
constexpr int kWriteFailed = 4;

// Address space in use now, from /proc (bytes); 0 when unknown.
std::size_t address_space_in_use() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  unsigned long pages = 0;
  const int read = std::fscanf(f, "%lu", &pages);
  std::fclose(f);
  if (read != 1) return 0;
  // The first field of statm counts pages, not bytes: 50000 pages of 4096 bytes give 204800000.
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// A pipe may take only part of the bytes in one call, so each round resumes at `done`; a call
// interrupted by a signal is repeated.
bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

[[noreturn]] void run_child(int out_fd, const std::function<std::string()>& work,
                            const ChildLimits& limits) {
  // Die with the parent instead of running on unseen.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // Libraries print their own English diagnostics; the parent reports in Spanish.
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd >= 0) ::dup2(null_fd, STDERR_FILENO);
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  // A second guard beside the parent's clock, in case the parent stops watching.
  const auto seconds =
      static_cast<rlim_t>(std::chrono::ceil<std::chrono::seconds>(limits.deadline).count() + 5);
  // A deadline of 1500 ms rounds up to 2 s, plus 5 gives 7: SIGXCPU comes after 7 s of processor
  // time, SIGKILL after 8.
  const rlimit cpu{seconds, seconds + 1};
  setrlimit(RLIMIT_CPU, &cpu);
  if (kCanLimitAddressSpace && limits.memory_bytes > 0) {
    const std::size_t in_use = address_space_in_use();
    // The limit covers the whole address space, including what the fork inherited, so the
    // allowance is added to the present use. When that is unknown no limit is set.
    if (in_use > 0) {
      const rlim_t cap = static_cast<rlim_t>(in_use + limits.memory_bytes);
      const rlimit as{cap, cap};
      setrlimit(RLIMIT_AS, &as);
    }
  }
  int code = 0;
  std::string output;
  try {
    output = work();
  } catch (...) {
    // No exception may leave here: it would unwind into the copy of the caller's code.
    code = kWorkThrew;
  }
  if (code == 0 && !write_all(out_fd, output)) code = kWriteFailed;
  ::_exit(code);
}

void stop(pid_t pid) {
  ::kill(pid, SIGKILL);
}

int reap(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

ChildOutcome run_in_child(const std::function<std::string()>& work, const ChildLimits& limits,
                          const std::atomic<bool>* cancel) {
  ChildOutcome outcome;
  std::array<int, 2> pipe_fds{};
  if (::pipe2(pipe_fds.data(), O_CLOEXEC) != 0) {
    outcome.detail = "no se pudo preparar la lectura (" + describe_errno(errno) + ")";
    return outcome;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    outcome.detail = "no se pudo preparar la lectura (" + describe_errno(errno) + ")";
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    return outcome;
  }
  if (pid == 0) {
    ::close(pipe_fds[0]);
    run_child(pipe_fds[1], work, limits);
  }
  ::close(pipe_fds[1]);
  // The parent's write end had to be closed first: while it stayed open, `read` would never report
  // end of file.
  const int in = pipe_fds[0];

  const Clock::time_point give_up = Clock::now() + limits.deadline;
  std::optional<ChildEnd> stopped;
  std::array<char, 65536> buffer{};
  while (!stopped) {
    if (cancel != nullptr && cancel->load()) {
      stopped = ChildEnd::cancelled;
      break;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now()).count();
    if (left <= 0) {
      stopped = ChildEnd::deadline;
      break;
    }
    pollfd p{in, POLLIN, 0};
    // Short waits, so that a cancel is seen promptly.
    const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 50)));
    if (ready < 0 && errno != EINTR) {
      stopped = ChildEnd::crashed;
      break;
    }
    // A timeout or an interrupted wait goes back to the cancel and deadline checks.
    if (ready <= 0) continue;
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      stopped = ChildEnd::crashed;
      break;
    }
    if (n == 0) break;  // the child is done writing
    outcome.output.append(buffer.data(), static_cast<std::size_t>(n));
    // Checked after appending, so the output can pass the cap by up to one buffer before the child
    // is stopped.
    if (limits.max_output_bytes > 0 && outcome.output.size() > limits.max_output_bytes) {
      stopped = ChildEnd::too_much_output;
    }
  }
  ::close(in);
  // The kill must precede `reap`, which would otherwise block until the child ended by itself.
  if (stopped) stop(pid);
  const int status = reap(pid);
  if (stopped) {
    outcome.end = *stopped;
    outcome.output.clear();
    return outcome;
  }
  // End of file also comes when the child dies halfway, so partial output is told from a full
  // result here.
  const bool clean_exit = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  outcome.end = clean_exit ? ChildEnd::finished : ChildEnd::crashed;
  if (!clean_exit) outcome.output.clear();
  return outcome;
}

}  // namespace fondalia
