#include "reports/report_logo.hpp"

#include <QFileInfo>
#include <QImageReader>
#include <QString>

#include <filesystem>
#include <string>
#include <system_error>

#include "core/model/config.hpp"
#include "reports/quiet_stderr.hpp"

namespace fondalia::report {
namespace {

ReportLogo dropped(const std::string& why) {
  return {QImage(), "El logotipo no se ha incluido en el informe: " + why + "."};
}

}  // namespace

ReportLogo load_report_logo(const std::string& path) {
  if (path.empty()) return {};
  if (path.starts_with(":/")) {
    // The program's own logo, built in as a Qt resource.
    if (!QFileInfo::exists(QString::fromStdString(path))) return {};
  } else {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || st.type() == fs::file_type::not_found) return {};
    if (st.type() != fs::file_type::regular) return dropped("no es un archivo de imagen");
    const auto bytes = fs::file_size(path, ec);
    if (ec) return dropped("no se puede leer");
    if (bytes > LOGO_MAX_BYTES) return dropped("el archivo es demasiado grande");
  }

  // The PNG library prints its own "libpng error: …" as soon as it meets a bad chunk,
  // while the header is read as much as while the pixels are.
  const QuietStderr quiet;
  QImageReader reader(QString::fromStdString(path));
  const QSize size = reader.size();  // from the header, before any pixel is decoded
  const auto too_large = [&] {
    return dropped("la imagen es demasiado grande (" + std::to_string(size.width()) + " × " +
                   std::to_string(size.height()) + " píxeles; el máximo es " +
                   std::to_string(LOGO_MAX_PIXELS / 1'000'000) +
                   " millones de píxeles, por ejemplo " + std::to_string(LOGO_MAX_SIDE) + " × " +
                   std::to_string(LOGO_MAX_SIDE) + ")");
  };
  if (size.isValid() && static_cast<long long>(size.width()) * size.height() > LOGO_MAX_PIXELS)
    return too_large();
  // Room for every image within the limit, even at 16 bits per channel.
  reader.setAllocationLimit(static_cast<int>(LOGO_MAX_PIXELS * 8 / (1024LL * 1024)) + 1);
  const QImage image = reader.read();
  if (image.isNull()) return dropped("no es una imagen válida o está dañada");
  return {image, {}};
}

}  // namespace fondalia::report
