/*
 * Keeps analysed months as separate files in one folder and moves unreadable ones out of the way.
 * Loading lists the valid names, reads each month without the lock and takes the lock only to
 * confirm damage before renaming. Saving holds the same lock from the check of the earlier copy
 * until the new one is written, so the two operations cannot undo each other's work. Both judge a
 * month by the same read step, and the folder is settled once, in the constructor.
 */
#include "core/history/month_archive.hpp"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/io/clock.hpp"
#include "core/io/file_io.hpp"
#include "core/io/file_lock.hpp"
#include "core/register/daily_register.hpp"
#include "core/session/data_persistence.hpp"

namespace fondalia {

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".json";
// One lock for the whole folder: saving a month and setting a damaged one aside take it, so
// that a reader never moves aside a month that a writer has just replaced.
constexpr const char* kLockName = ".meses.lock";
// Longest wait for the lock on each attempt; loading makes one attempt per month whose first read
// fails.
constexpr std::chrono::seconds kLockWait{5};

// Does no bounds check: the caller must know that `from + count` lies within the text.
bool digits(const std::string& s, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
  }
  return true;
}

// The month's record read from its file, or the reason it cannot be used.
Status read_month(const std::string& path, DatosRestaurante& datos) {
  const Outcome<Json> document = read_session(path);
  if (!document) return document.failure();
  // An empty JSON object parses correctly but holds no month, so it counts as damage instead of
  // becoming a record without figures.
  if (document->is_object() && document->empty())
    return Failure{FailureKind::unreadable, "el archivo no contiene datos"};
  return apply_session(datos, *document);
}

}  // namespace

// The length is tested first, which makes the fixed positions below valid to read. "2026-13"
// passes the digit tests but yields 1 * 10 + 3 = 13 and is refused. An accepted text holds just
// digits and a hyphen, so it cannot lead a file name out of the folder.
bool is_month_text(const std::string& mes) {
  if (mes.size() != 7 || mes[4] != '-' || !digits(mes, 0, 4) || !digits(mes, 5, 2)) return false;
  const int month = (mes[5] - '0') * 10 + (mes[6] - '0');
  return month >= 1 && month <= 12;
}

std::string MonthFileIssue::aviso() const {
  std::string s = "El mes guardado «" + archivo + "» estaba dañado (" + motivo + ")";
  if (!apartado_en.empty()) return s + "; se ha guardado aparte como «" + apartado_en + "».";
  return s + " y no se ha podido apartar; no se escribirá encima.";
}

// `dir_` may stay empty when there is no home folder. The other methods treat that as a state of
// its own: nothing is contained, loading gives an empty history and saving is refused.
MonthArchive::MonthArchive(MonthArchiveOptions options) : options_(std::move(options)) {
  dir_ = options_.dir.empty() ? default_dir() : options_.dir;
}

std::string MonthArchive::default_dir() {
  const std::string daily = DailyRegister::default_data_dir();
  if (daily.empty()) return "";
  return (fs::path(daily).parent_path() / "meses").string();
}

std::chrono::system_clock::time_point MonthArchive::ahora() const {
  return options_.clock.now();
}

// Does not check `mes`; callers that take it from outside test it with is_month_text first.
std::string MonthArchive::file_for(const std::string& mes) const {
  return (fs::path(dir_) / (mes + kExtension)).string();
}

std::string MonthArchive::lock_file() const {
  return (fs::path(dir_) / kLockName).string();
}

// Tells only that the file exists, not that it can be read. With the error_code overload a failed
// lookup answers false instead of throwing.
bool MonthArchive::contains(const std::string& mes) const {
  std::error_code ec;
  return !dir_.empty() && is_month_text(mes) && fs::exists(file_for(mes), ec);
}

// Call it with the folder lock held. If the move fails, `apartado_en` stays empty, which is how
// callers and aviso() recognise it; `motivo` still describes the damage, not the failed move.
MonthFileIssue MonthArchive::set_aside(const std::string& path, std::string motivo) const {
  MonthFileIssue issue;
  issue.archivo = path;
  issue.motivo = std::move(motivo);
  const Outcome<std::string> moved = set_aside_damaged(path, ahora());
  if (moved) issue.apartado_en = *moved;
  return issue;
}

ArchiveContents MonthArchive::load() const {
  ArchiveContents out;
  std::error_code ec;
  if (dir_.empty() || !fs::is_directory(dir_, ec)) return out;
  // Names are gathered before any month is read, so renaming a damaged file cannot disturb the
  // folder listing.
  std::vector<std::string> months;
  for (const fs::directory_entry& e : fs::directory_iterator(dir_, ec)) {
    const std::string name = e.path().filename().string();
    // "2026-11.json" is 7 + 5 = 12 characters. Longer names, such as those of files set aside,
    // fail the length test, which also keeps compare from starting beyond the end of a short name.
    if (name.size() != 12 || name.compare(7, 5, kExtension) != 0) continue;
    const std::string mes = name.substr(0, 7);
    if (is_month_text(mes)) months.push_back(mes);
  }
  // Folder listings come in no particular order. The fixed-width year and month make text order
  // the same as date order.
  std::sort(months.begin(), months.end());
  out.meses.reserve(months.size());
  for (const std::string& mes : months) {
    MesArchivado m{mes, {}};
    const std::string path = file_for(mes);
    if (const Status read = read_month(path, m.datos); !read) {
      // Read again under the lock: what looked damaged may have been a month being
      // replaced at that moment. Only a file still damaged now is moved aside.
      const Outcome<FileLock> lock = FileLock::acquire(lock_file(), kLockWait);
      // Clears whatever the failed first read may have left in the record.
      m.datos = {};
      const Status again = read_month(path, m.datos);
      if (again) {
        out.meses.push_back(std::move(m));
        continue;
      }
      // Without the lock a writer may still be active, so the file is reported but stays where it
      // is.
      if (lock) {
        out.avisos.push_back(set_aside(path, again.detail()));
      } else {
        out.avisos.push_back(MonthFileIssue{path, again.detail(), ""});
      }
      continue;
    }
    out.meses.push_back(std::move(m));
  }
  return out;
}

MonthSaveResult MonthArchive::save(const std::string& mes, const DatosRestaurante& datos) const {
  MonthSaveResult r;
  if (!is_month_text(mes)) {
    r.guardado = Failure{FailureKind::unreadable,
                         "el mes debe tener la forma AAAA-MM (por ejemplo 2026-11): «" + mes + "»"};
    return r;
  }
  if (dir_.empty()) {
    r.guardado = Failure{FailureKind::not_found, "no se encuentra la carpeta personal del usuario"};
    return r;
  }
  // The folder must exist before the lock is taken, because the lock file lives inside it.
  r.guardado = create_folder(dir_, "la carpeta del historial");
  if (!r.guardado) return r;
  // Checked before anything is moved or replaced: a month that could not be read back
  // would be set aside as damaged by the next look at the history.
  const Outcome<std::string> text = checked_session_text(datos, iso_local(ahora()));
  if (!text) {
    r.guardado = led_by("no se guarda el mes: ", text.failure());
    return r;
  }
  const Outcome<FileLock> lock = FileLock::acquire(lock_file(), kLockWait);
  if (!lock) {
    r.guardado = led_by("no se pudo guardar el mes: ", lock.failure());
    return r;
  }
  std::error_code ec;
  r.archivo = file_for(mes);
  if (fs::exists(r.archivo, ec)) {
    DatosRestaurante earlier;
    if (const Status read = read_month(r.archivo, earlier); !read) {
      MonthFileIssue issue = set_aside(r.archivo, read.detail());
      // Noted before `issue` is moved into the list. The notice is added even when setting aside
      // failed, so the caller gets both the reason and the refusal.
      const bool moved = !issue.apartado_en.empty();
      r.avisos.push_back(std::move(issue));
      if (!moved) {
        r.guardado =
            Failure{FailureKind::failed,
                    "el mes guardado estaba dañado y no se pudo apartar; no se escribe encima: " +
                        r.archivo};
        return r;
      }
    } else {
      // Set only for a readable earlier copy; one that was set aside is reported in `avisos`
      // instead. A failed write below takes it back, since the earlier copy was then not replaced.
      r.sustituido = true;
    }
  }
  const Status w = write_file_atomic(r.archivo, *text);
  if (!w) {
    r.guardado = led_by("no se pudo guardar el mes: ", w.failure());
    r.sustituido = false;
  }
  return r;
}

std::vector<MesHistorico> historico_mensual(const std::vector<MesArchivado>& meses) {
  std::vector<MesHistorico> out;
  out.reserve(meses.size());
  for (const MesArchivado& m : meses) {
    const DatosRestaurante& d = m.datos;
    // The values are matched to the fields of MesHistorico by position, so a change in that type's
    // field order must be repeated here.
    out.push_back(MesHistorico{m.mes, d.ingresos_totales(), d.costes_totales(), d.clientes_mes,
                               d.coste_mp_total, d.ocupacion_media()});
  }
  return out;
}

}  // namespace fondalia
