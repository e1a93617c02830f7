/*
 * Points the standard error descriptor at /dev/null on the first construction and restores it on
 * the last destruction, with a depth count and the saved descriptor shared under one mutex.
 */
#include "reports/quiet_stderr.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace fondalia::report {
namespace {

// Nested or concurrent quiet scopes share one redirection.
std::mutex& guard() {
  static std::mutex m;
  return m;
}
int depth = 0;
int saved_fd = -1;

}  // namespace

QuietStderr::QuietStderr() {
  const std::lock_guard lock(guard());
  if (depth++ > 0) return;
  // Flushed first, so text already buffered still reaches the real standard error.
  std::fflush(stderr);
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0) return;
  saved_fd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_fd >= 0) ::dup2(null_fd, STDERR_FILENO);
  ::close(null_fd);
}

QuietStderr::~QuietStderr() {
  const std::lock_guard lock(guard());
  if (--depth > 0 || saved_fd < 0) return;
  std::fflush(stderr);
  ::dup2(saved_fd, STDERR_FILENO);
  ::close(saved_fd);
  saved_fd = -1;
}

}  // namespace fondalia::report
