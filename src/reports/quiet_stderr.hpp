// Some libraries print their own English diagnostics straight to standard error
// (libxlsxwriter's "[ERROR][packager.c…]", libpng's "libpng error: …"). While one of these
// objects lives, standard error goes nowhere; the caller reports failures itself, in
// Spanish. Process-wide: keep the scope to the library call.
#pragma once

namespace fondalia::report {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
};

}  // namespace fondalia::report
