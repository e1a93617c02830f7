// Operations that may not be able to compute return either their record or an error
// record holding the Spanish text (and, for some operations, a few extra figures).
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace fondalia {

struct ErrorRecord {
  std::string error;
  // Further numeric members that follow `error`, in order (e.g. "margen_contribucion").
  std::vector<std::pair<std::string, double>> extra;
};

template <class T>
using Result = std::variant<T, ErrorRecord>;

template <class T>
bool is_error(const Result<T>& r) {
  return std::holds_alternative<ErrorRecord>(r);
}

}  // namespace fondalia
