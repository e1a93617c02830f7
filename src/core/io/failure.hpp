// The one way an operation says it could not be done: an `Outcome<T>` holds either its value
// or a `Failure` — a kind the caller can act on and one Spanish line the owner can read.
// Libraries return it and never print; the window shows the detail and the command-line
// tool prints it.
//
// (The analysis' `Result<T>` in core/result.hpp is different: its error record is itself
// part of the output.)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

namespace fondalia {

enum class FailureKind : unsigned char {
  not_found,    // the file, folder or address is not there
  denied,       // no permission, a read-only disk, a file locked by another program
  unreadable,   // it is there but its content cannot be used (damaged, wrong format or values)
  too_large,    // beyond a size or complexity limit
  cancelled,    // the caller asked to stop
  unavailable,  // a component the operation needs is missing
  connection,   // the server could not be reached (name, connection, certificate)
  server,       // the server answered with an error status
  timeout,      // the server did not answer in time
  insecure,     // an address, or a redirect, that is not HTTPS
  failed,       // anything else: a write that did not complete, an unexpected error
};

struct Failure {
  FailureKind kind = FailureKind::failed;
  std::string detail;  // one Spanish line, never a library's own English text
};

template <class T>
class [[nodiscard]] Outcome {
  static_assert(!std::is_same_v<std::remove_cv_t<T>, Failure>);

 public:
  Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Outcome(Failure failure)                                                // NOLINT: implicit
      : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // The value; only when ok().
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // The failure; only when !ok().
  const Failure& failure() const { return std::get<1>(state_); }
  FailureKind kind() const { return failure().kind; }
  // The failure's Spanish line; empty on success.
  const std::string& detail() const {
    static const std::string none;
    return ok() ? none : failure().detail;
  }

 private:
  std::variant<T, Failure> state_;
};

// An operation that gives nothing back but may fail.
template <>
class [[nodiscard]] Outcome<void> {
 public:
  Outcome() = default;
  Outcome(Failure failure) : failure_(std::move(failure)) {}  // NOLINT: implicit

  bool ok() const { return !failure_.has_value(); }
  explicit operator bool() const { return ok(); }

  const Failure& failure() const { return *failure_; }
  FailureKind kind() const { return failure().kind; }
  const std::string& detail() const {
    static const std::string none;
    return ok() ? none : failure_->detail;
  }

 private:
  std::optional<Failure> failure_;
};

using Status = Outcome<void>;

// The same failure, its detail led by `lead`: led_by("no se pudo guardar el mes: ", f).
Failure led_by(std::string_view lead, Failure failure);

// The kind of failure an errno value stands for.
FailureKind failure_kind_of_errno(int err);

}  // namespace fondalia
