#include "reports/report_exporter.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <exception>

#include "core/io/file_io.hpp"
#include "core/model/config.hpp"
#include "reports/quiet_stderr.hpp"
#include "reports/report_internal.hpp"
#include "reports/report_logo.hpp"

namespace fondalia {

std::string report_credits() {
  return std::string(AUTHOR_1) + " y " + std::string(AUTHOR_2) + " · " + std::string(YEAR);
}

ReportExporter::ReportExporter(const DatosRestaurante& datos_restaurante,
                               const AnalisisFinanciero& analisis)
    : datos_(datos_restaurante), analisis_(analisis) {}

std::string ReportExporter::fecha_hoy() const {
  const std::chrono::year_month_day d = clock_.today();
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", static_cast<unsigned>(d.day()),
                static_cast<unsigned>(d.month()), static_cast<int>(d.year()));
  return buf;
}

Outcome<PdfExport> ReportExporter::export_pdf(const std::string& filepath,
                                              const std::string& logo_path) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    return Failure{FailureKind::unavailable,
                   "el escritor de PDF necesita una aplicación gráfica (QGuiApplication)"};
  }
  try {
    const report::ReportLogo logo = report::load_report_logo(logo_path);
    const Outcome<QByteArray> bytes =
        report::render_pdf(datos_, analisis_, fecha_hoy(), logo.image, cocina_);
    if (!bytes) return bytes.failure();
    const Status written =
        write_file_atomic(filepath, std::string_view(bytes->constData(), bytes->size()));
    if (!written) return written.failure();
    return PdfExport{logo.dropped};
  } catch (const std::exception& e) {
    return Failure{FailureKind::failed, describe_exception(e)};
  }
}

Status ReportExporter::export_excel(const std::string& requested) {
  // A device or a folder in the target's place is refused; a link is written through.
  const Outcome<std::string> target = write_target(requested);
  if (!target) return target.failure();
  const std::string& filepath = *target;
  // The workbook is written beside the target under a temporary name and renamed over it
  // only once complete.
  std::string tmp = filepath + ".tmp-XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return errno_failure(errno, filepath);
  ::close(fd);
  auto discard = [&](Failure failure) {
    ::unlink(tmp.c_str());
    return failure;
  };
  try {
    Status written;
    {
      // The library prints its own "[ERROR][packager.c…]" and "[WARNING]" lines; the
      // failure is reported below, in Spanish.
      const report::QuietStderr quiet;
      written = report::write_workbook(datos_, analisis_, fecha_hoy(), tmp, cocina_);
    }
    if (!written) return discard({written.kind(), written.detail() + ": " + filepath});
  } catch (const std::exception& e) {
    return discard({FailureKind::failed, describe_exception(e)});
  }
  // The last chance to learn that the disk did not take the bytes: a failed sync is a failed
  // export, never "guardado".
  const int sync_fd = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC);
  if (sync_fd < 0) return discard(errno_failure(errno, filepath));
  if (::fsync(sync_fd) != 0) {
    const int err = errno;
    ::close(sync_fd);
    return discard(errno_failure(err, filepath));
  }
  ::close(sync_fd);
  // Keep the permissions of a file being replaced; a new one gets 0666 less the umask.
  struct stat st {};
  if (::stat(filepath.c_str(), &st) == 0) {
    ::chmod(tmp.c_str(), st.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(tmp.c_str(), 0666 & ~mask);
  }
  if (::rename(tmp.c_str(), filepath.c_str()) != 0) return discard(errno_failure(errno, filepath));
  return {};
}

}  // namespace fondalia
