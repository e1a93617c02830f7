// The daily register: one entry per day in its own file (registro.json), kept in date
// order, with summaries, trends, a seven-day outlook and advice read back from it.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/io/clock.hpp"
#include "core/io/failure.hpp"
#include "core/io/result.hpp"
#include "core/register/daily_register_records.hpp"

namespace fondalia {

inline constexpr const char* REGISTRO_SIN_DATOS = "No hay datos registrados";
inline constexpr const char* REGISTRO_POCOS_DATOS = "Se necesitan al menos 7 días de datos";
inline constexpr const char* REGISTRO_INVITACION =
    "Registra datos diarios para recibir recomendaciones personalizadas.";

struct DailyRegisterOptions {
  // Folder of the register; empty means ".fondalia/daily" inside the home folder.
  std::string data_dir;
  // Stamps stored days and names set-aside files; its today() ends the windows of recent
  // days.
  Clock clock;
  // How long a save waits for another program's save of the register to finish. A save
  // takes milliseconds; a lock held longer belongs to a program that is stuck or keeps it,
  // and the owner is better told so than left waiting.
  std::chrono::milliseconds lock_wait{3000};
};

// What was wrong with the register file. A damaged file is never overwritten: it is
// renamed aside first, and the days that could be read are written back at once. A file
// that cannot be read at all (no permission, a folder, a device) stays where it is, and
// saving is refused until it is fixed.
struct RegisterLoadIssue {
  std::string motivo;       // Spanish description of the fault
  std::string apartado_en;  // the file's new path; empty when it could not be moved
  std::size_t entradas_recuperadas = 0;
  // One Spanish sentence for the user.
  std::string aviso() const;
};

// The outcome of storing a day.
struct AddEntryResult {
  Status guardado;                   // the day is in the file; otherwise why not
  bool guardado_en_memoria = false;  // the day is in the register (even if the file failed)
  bool ok() const { return guardado.ok(); }
  const std::string& detail() const { return guardado.detail(); }
};

class DailyRegister;

class DailyRegister {
 public:
  // Creates the folder (with its parents) when missing and loads the file.
  // Fails only when the folder cannot be found or made.
  static Outcome<std::unique_ptr<DailyRegister>> open(DailyRegisterOptions options = {});
  // ".fondalia/daily" inside the home folder.
  static std::string default_data_dir();

  const std::string& data_dir() const { return data_dir_; }
  const std::string& data_file() const { return data_file_; }
  // Every stored day, in date order.
  const std::vector<EntradaDiaria>& registros() const { return registros_; }

  // Stores the day `fecha`, replacing an earlier entry of the same day in place or
  // inserting it in date order, and rewrites the file. A day with an amount that is not a
  // finite number, or with text that is not valid UTF-8, is refused and nothing changes.
  // The form's readers (daily_register_form) check the date and the values beforehand.
  // When the file cannot be written the day stays in memory and the error says why.
  AddEntryResult add_entry(const std::string& fecha, const DatosDia& datos);
  // Deletes the day stored under exactly this `fecha` and rewrites the file; an error when
  // there is no such day. Like `add_entry`, a failed write keeps the change in memory.
  AddEntryResult remove_entry(const std::string& fecha);
  // Reads the file again (other programs may have stored days meanwhile), keeping the
  // changes not written yet.
  Status reload();

  // The days of the last `days` days (the cut-off day, `days` days before today, onwards;
  // days dated after today included), in date order; every day for 0 or less.
  std::vector<EntradaDiaria> get_entries(long long days = 30) const;
  std::optional<EntradaDiaria> get_entry(const std::string& fecha) const;

  // Totals, means, best and worst day, weekday groups and best-selling dishes.
  Result<ResumenRegistro> get_summary(long long days = 30) const;
  // Straight lines through revenue and covers per stored day, and the next seven days.
  Result<TendenciasRegistro> ai_trends(long long days = 60) const;
  // Advice texts over the last 30 days; never empty.
  std::vector<std::string> ai_recommendations() const;

  // The problem found in the file at start, if any.
  const std::optional<RegisterLoadIssue>& load_issue() const { return load_issue_; }
  // Set when another program held the register's lock while it was opened: the days were
  // read without it, and saving waits for that program (a few seconds at most).
  const std::optional<Failure>& busy_at_open() const { return ocupado_; }
  // True when a stored day could not be written yet; `save()` tries again.
  bool has_unsaved_changes() const { return unsaved_; }
  // Writes the whole register. Every save holds the register's lock file and reads the
  // file again first, so that days stored meanwhile by another program (or another window)
  // are kept.
  Status save();
  // The lock file beside the register file.
  std::string lock_file() const;

  // The text of the cut-off date for a window of `days` days (year-month-day).
  std::string cutoff_date(long long days) const;

 private:
  // A stored day (or, without an entry, a deleted one) not yet known to be in the file.
  struct Cambio {
    std::string fecha;
    std::optional<EntradaDiaria> entrada;
  };
  // When and how the file was last read or written, to tell whether another program
  // replaced it since.
  struct Huella {
    bool existe = false;
    unsigned long long dev = 0, ino = 0;
    long long size = 0, mtime_s = 0, mtime_ns = 0;
    bool operator==(const Huella&) const = default;
  };

  explicit DailyRegister(DailyRegisterOptions options);
  void _load();
  Status _save();
  // Reads the file into `registros_` (under the lock), setting a damaged file aside when
  // `apartar` allows it; fails when the file cannot be used.
  Status leer_archivo(bool apartar);
  Status escribir_archivo(const std::string& destino);
  void aplicar(const Cambio& cambio);
  Huella huella_actual() const;
  std::vector<const EntradaDiaria*> ventana(long long days) const;
  std::chrono::system_clock::time_point ahora() const;

  DailyRegisterOptions options_;
  std::string data_dir_;
  std::string data_file_;
  std::vector<EntradaDiaria> registros_;
  std::optional<RegisterLoadIssue> load_issue_;
  std::vector<Cambio> pendientes_;
  Huella huella_;
  bool unsaved_ = false;
  // Set while the file cannot be read or moved aside: writing over it would destroy it.
  std::optional<Failure> bloqueo_escritura_;
  std::optional<Failure> ocupado_;
};

}  // namespace fondalia
