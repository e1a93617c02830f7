// The logo of the report's title page, loaded with limits: a logo that cannot be used is
// left out, and the caller is told why in one Spanish line.
#pragma once

#include <QImage>

#include <string>

namespace fondalia::report {

struct ReportLogo {
  QImage image;         // null: no logo on the title page
  std::string dropped;  // why a logo file that exists was left out; empty otherwise
};

// No path, or a path where there is no file: no logo and nothing to say. A file that is
// not a regular file, is larger than LOGO_MAX_BYTES, is not an image that can be read or
// has more than LOGO_MAX_PIXELS: no logo, and `dropped` says so. A path starting ":/" names
// a picture built into the program (the window's own logo).
ReportLogo load_report_logo(const std::string& path);

}  // namespace fondalia::report
