// An exclusive advisory lock (flock) on a lock file, held for one read-modify-write of a
// shared file, so that two programs saving the same file never lose each other's changes.
#pragma once

#include <chrono>
#include <string>

#include "core/io/failure.hpp"

namespace fondalia {

class FileLock {
 public:
  // Waits up to `wait` for the lock on `lock_path`, creating the (empty) lock file when it
  // is missing. Another program holding it past `wait` is a `denied` failure.
  static Outcome<FileLock> acquire(const std::string& lock_path, std::chrono::milliseconds wait);

  FileLock() = default;
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  bool held() const { return fd_ >= 0; }

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace fondalia
