// Whether the month holds changes that no session file has: the month's session text is
// kept when it is loaded from or written to a file and compared with the current one.
#pragma once

#include <string>

#include "core/model/restaurant_data.hpp"

namespace fondalia {

class SessionBaseline {
 public:
  // A new window's month counts as saved: there is nothing of the owner's in it yet.
  explicit SessionBaseline(const DatosRestaurante& datos) { mark(datos); }

  // The month as it now stands is the one in a file (just loaded or just written).
  void mark(const DatosRestaurante& datos);
  // True when `datos` differs from the month last marked in anything a session file holds.
  bool differs(const DatosRestaurante& datos) const;

 private:
  std::string text_;
};

}  // namespace fondalia
