// The history of analysed months: one session file per month, "AAAA-MM.json", in one folder
// (by default ".fondalia/meses" in the home folder, beside the daily register). A month is
// stored with the session format itself, so any stored month can also be opened as a session.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/io/clock.hpp"
#include "core/io/failure.hpp"
#include "core/model/restaurant_data.hpp"

namespace fondalia {

// True for "AAAA-MM" with a month from 01 to 12.
bool is_month_text(const std::string& mes);

struct MesArchivado {
  std::string mes;  // "AAAA-MM"
  DatosRestaurante datos;
};

// A month file that could not be read. It is renamed aside, never written over.
struct MonthFileIssue {
  std::string archivo;      // the file as it was found
  std::string motivo;       // Spanish description of the fault
  std::string apartado_en;  // its new path; empty when it could not be moved
  // One Spanish sentence for the user.
  std::string aviso() const;
};

struct ArchiveContents {
  std::vector<MesArchivado> meses;     // in month order
  std::vector<MonthFileIssue> avisos;  // damaged files found while reading
};

struct MonthSaveResult {
  Status guardado;                     // the month is in its file; otherwise why not
  bool sustituido = false;             // an earlier copy of the month was replaced
  std::string archivo;                 // the month's file
  std::vector<MonthFileIssue> avisos;  // a damaged earlier copy set aside before saving
  bool ok() const { return guardado.ok(); }
  const std::string& detail() const { return guardado.detail(); }
};

struct MonthArchiveOptions {
  // The folder that holds the month files; empty means ".fondalia/meses" in the home folder.
  std::string dir;
  // The clock for the session's time stamp and for the names of set-aside files.
  Clock clock;
};

class MonthArchive {
 public:
  explicit MonthArchive(MonthArchiveOptions options = {});
  // ".fondalia/meses" inside the home folder; empty when there is no home folder.
  static std::string default_dir();

  const std::string& dir() const { return dir_; }
  std::string file_for(const std::string& mes) const;
  bool contains(const std::string& mes) const;
  // The lock file that saving and setting aside hold.
  std::string lock_file() const;

  // Every readable month, in month order. A missing folder is an empty history. Damaged
  // month files are set aside and reported; files with other names are left alone.
  ArchiveContents load() const;

  // Stores `datos` as the month `mes`, creating the folder when needed and replacing an
  // earlier copy of the month. The write is atomic.
  MonthSaveResult save(const std::string& mes, const DatosRestaurante& datos) const;

 private:
  std::chrono::system_clock::time_point ahora() const;
  MonthFileIssue set_aside(const std::string& path, std::string motivo) const;

  MonthArchiveOptions options_;
  std::string dir_;
};

// The summary kept in the record's monthly history, one entry per stored month in order.
std::vector<MesHistorico> historico_mensual(const std::vector<MesArchivado>& meses);

}  // namespace fondalia
