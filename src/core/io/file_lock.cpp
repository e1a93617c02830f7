/*
 * Takes an exclusive flock by polling until a deadline and ties its release to the life of a
 * move-only object that owns the descriptor. acquire opens the file and either hands the
 * descriptor to a FileLock or closes it and returns a Failure. A moved-from object holds -1, so a
 * descriptor is closed by one owner only.
 */
#include "core/io/file_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "core/io/file_io.hpp"

namespace fondalia {

Outcome<FileLock> FileLock::acquire(const std::string& lock_path, std::chrono::milliseconds wait) {
  const int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    const int err = errno;
    return Failure{failure_kind_of_errno(err), "no se puede crear el archivo de bloqueo (" +
                                                   describe_errno(err) + "): " + lock_path};
  }
  // Polled rather than blocking, so that a program that keeps the lock forever turns into a
  // message instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    // The deadline is looked at only after a failed try, so a wait of zero still makes one
    // attempt. Errors other than busy or interrupted end the wait at once.
    if ((err != EWOULDBLOCK && err != EINTR) || std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      if (err == EWOULDBLOCK) {
        return Failure{FailureKind::denied,
                       "otro programa está usando el archivo y no lo ha soltado: " + lock_path};
      }
      return Failure{failure_kind_of_errno(err),
                     "no se puede bloquear el archivo (" + describe_errno(err) + "): " + lock_path};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return FileLock(fd);
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    // The lock held so far is released before the other one is taken over.
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

}  // namespace fondalia
