/*
 * Adds context to failures and sorts errno values into the broader kinds callers act on.
 */
#include "core/io/failure.hpp"

#include <cerrno>

namespace fondalia {

// Works on its own copy and changes only the text, so the kind survives each added lead.
Failure led_by(std::string_view lead, Failure failure) {
  failure.detail.insert(0, lead);
  return failure;
}

FailureKind failure_kind_of_errno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return FailureKind::not_found;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
      return FailureKind::denied;
    case EFBIG:
      return FailureKind::too_large;
    case EISDIR:
    case EILSEQ:
      return FailureKind::unreadable;
    case ECANCELED:
      return FailureKind::cancelled;
    // Codes without a kind of their own, such as ENOSPC, end here.
    default:
      return FailureKind::failed;
  }
}

}  // namespace fondalia
