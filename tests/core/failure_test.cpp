/*
 * Checks the result types that carry either a value or a failure. One test follows a value in and
 * a failure out, including a lead-in put before the failure's text; another moves out a value that
 * cannot be copied. The rest cover an operation with no value to return and the mapping from errno
 * numbers to failure kinds.
 */
#include "core/io/failure.hpp"

#include <cerrno>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace fondalia {
namespace {

TEST(Outcome, HoldsTheValueOrTheFailure) {
  Outcome<std::string> read = std::string("contenido");
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(*read, "contenido");
  EXPECT_EQ(read.detail(), "");  // a success has no detail to show

  Outcome<std::string> missing = Failure{FailureKind::not_found, "no existe el archivo"};
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.kind(), FailureKind::not_found);
  EXPECT_EQ(missing.detail(), "no existe el archivo");

  // A lead-in says what was being done and keeps the kind the caller acts on.
  const Failure led = led_by("no se pudo guardar el mes: ", missing.failure());
  EXPECT_EQ(led.kind, FailureKind::not_found);
  EXPECT_EQ(led.detail, "no se pudo guardar el mes: no existe el archivo");
}

TEST(Outcome, MovesAValueThatCannotBeCopied) {
  Outcome<std::unique_ptr<int>> made = std::make_unique<int>(7);
  // value() is called on an rvalue so that the pointer can be moved out; a unique_ptr could not be
  // copied from an lvalue.
  const std::unique_ptr<int> taken = std::move(made).value();
  EXPECT_EQ(*taken, 7);
}

TEST(Outcome, StatusOfAnOperationWithoutValue) {
  // A default-constructed Status is a success, so only failures need to be spelled out.
  const Status done;
  EXPECT_TRUE(done.ok());
  EXPECT_EQ(done.detail(), "");
  const Status refused = Failure{FailureKind::denied, "permiso denegado"};
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.kind(), FailureKind::denied);
  EXPECT_EQ(refused.detail(), "permiso denegado");
}

TEST(Outcome, ErrnoValuesGiveTheKindACallerActsOn) {
  const struct {
    int err;
    FailureKind kind;
  } cases[] = {
      {ENOENT, FailureKind::not_found}, {ENOTDIR, FailureKind::not_found},
      {EACCES, FailureKind::denied},    {EROFS, FailureKind::denied},
      {EFBIG, FailureKind::too_large},  {EISDIR, FailureKind::unreadable},
      {ENOSPC, FailureKind::failed},    {EIO, FailureKind::failed},
  };
  // The errno is streamed because a mismatch would otherwise not say which row failed.
  for (const auto& c : cases)
    EXPECT_EQ(failure_kind_of_errno(c.err), c.kind) << c.err;
}

}  // namespace
}  // namespace fondalia
