#include "core/register/daily_register.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "core/io/clock.hpp"
#include "core/io/file_io.hpp"
#include "core/io/file_lock.hpp"
#include "core/text/format.hpp"
#include "core/text/text.hpp"

namespace fondalia {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "registro.json";
// Opening only reads, which is safe without the lock (files are replaced whole by a rename):
// it waits a moment for the lock and otherwise reads without it and leaves the file alone.
constexpr std::chrono::milliseconds kOpenLockWait{300};
// No day of one restaurant reaches a thousand million covers or euros; beyond is a slip
// or a damaged file, and refusing it keeps every total finite.
constexpr double kLargest = 1e9;
constexpr const char* kLargestText = "1.000.000.000";

std::string ymd_text(std::chrono::year_month_day d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return buf;
}

bool only_white_space(const std::string& s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// The first member of `v` that could not be written as a register file keeps it: a real
// that is not finite, or text that is not valid UTF-8. Empty when there is none.
std::string json_problem(const Json& v, const std::string& where) {
  switch (v.type()) {
    case Json::value_t::number_float:
      if (!std::isfinite(v.get<double>())) return "«" + where + "» no es un número finito";
      return "";
    case Json::value_t::string:
      if (!is_valid_utf8(v.get_ref<const std::string&>()))
        return "«" + where + "» no es texto UTF-8 válido";
      return "";
    case Json::value_t::array:
      for (const auto& item : v) {
        auto p = json_problem(item, where);
        if (!p.empty()) return p;
      }
      return "";
    case Json::value_t::object:
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!is_valid_utf8(it.key())) return "un nombre de campo no es texto UTF-8 válido";
        auto p = json_problem(it.value(), it.key());
        if (!p.empty()) return p;
      }
      return "";
    default:
      return "";
  }
}

// A real calendar day written year-month-day or day/month/year, with or without leading
// zeros (older versions stored the date as typed, "3/5/2026").
bool is_calendar_day(const std::string& text) {
  int parts[3] = {0, 0, 0};
  std::size_t widths[3] = {0, 0, 0};
  std::size_t n = 0;
  char separator = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (widths[n] >= 4) return false;
      parts[n] = parts[n] * 10 + (c - '0');
      ++widths[n];
    } else if ((c == '-' || c == '/') && (separator == 0 || separator == c) && widths[n] > 0 &&
               n < 2) {
      separator = c;
      ++n;
    } else {
      return false;
    }
  }
  if (n != 2 || widths[2] == 0) return false;
  int y = 0, m = 0, d = 0;
  if (widths[0] == 4 && widths[1] <= 2 && widths[2] <= 2) {
    y = parts[0], m = parts[1], d = parts[2];
  } else if (widths[2] == 4 && widths[0] <= 2 && widths[1] <= 2) {
    d = parts[0], m = parts[1], y = parts[2];
  } else {
    return false;
  }
  const std::chrono::year_month_day date{std::chrono::year{y},
                                         std::chrono::month{static_cast<unsigned>(m)},
                                         std::chrono::day{static_cast<unsigned>(d)}};
  return y >= 1 && date.ok();
}

// Why a stored day would not be a day of this register: a date that is no calendar day,
// covers that are not whole numbers from 0 to 1.000.000.000, amounts that are not finite or
// out of that range. Empty when it is fine. The same checks refuse a day before it is
// stored and set a day aside when an older or edited file holds it.
std::string day_problem(const Json& doc) {
  const auto fecha = doc.find("fecha");
  if (fecha == doc.end() || !fecha->is_string()) return "falta la fecha";
  if (!is_calendar_day(fecha->get_ref<const std::string&>()))
    return "«" + fecha->get<std::string>() + "» no es un día del calendario";
  const auto number = [](const Json& obj, const char* key, bool whole) -> std::string {
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return "";
    const std::string name = std::string("«") + key + "»";
    if (!it->is_number()) return name + " debe ser un número";
    const double x = it->get<double>();
    if (!std::isfinite(x)) return name + " debe ser un número finito";
    if (x < 0 || x > kLargest)
      return name + " debe estar entre 0 y " + kLargestText + " (vale " + fmt_real_shortest(x) +
             ")";
    if (whole && x != std::trunc(x)) return name + " debe ser un número entero";
    return "";
  };
  for (const char* key : {"clientes_comida", "clientes_cena"})
    if (std::string p = number(doc, key, true); !p.empty()) return p;
  for (const char* key : {"ingresos", "costes_mp", "costes_personal"})
    if (std::string p = number(doc, key, false); !p.empty()) return p;
  if (const auto platos = doc.find("platos_vendidos"); platos != doc.end() && platos->is_array()) {
    for (const Json& p : *platos) {
      if (!p.is_object()) continue;
      for (const char* key : {"cantidad", "precio", "coste"})
        if (std::string why = number(p, key, false); !why.empty())
          return why + " de un plato vendido";
    }
  }
  for (const char* key : {"clientes_total", "beneficio"}) {
    const auto it = doc.find(key);
    if (it != doc.end() && it->is_number() && !std::isfinite(it->get<double>()))
      return std::string("«") + key + "» debe ser un número finito";
  }
  return "";
}

bool is_reserved(const std::string& name) {
  return name == "fecha" || name == "ts" || name == "clientes_total" || name == "beneficio";
}

// The stored object of a day: fecha, ts, the caller's members, then the computed totals.
Json day_document(const std::string& fecha, const std::string& ts, const DatosDia& d) {
  Json j = Json::object();
  j["fecha"] = fecha;
  j["ts"] = ts;
  if (d.clientes_comida) j["clientes_comida"] = *d.clientes_comida;
  if (d.clientes_cena) j["clientes_cena"] = *d.clientes_cena;
  if (d.ingresos) j["ingresos"] = *d.ingresos;
  if (d.costes_mp) j["costes_mp"] = *d.costes_mp;
  if (d.costes_personal) j["costes_personal"] = *d.costes_personal;
  if (d.dia_semana) j["dia_semana"] = *d.dia_semana;
  if (d.clima) j["clima"] = *d.clima;
  if (d.notas) j["notas"] = *d.notas;
  if (d.platos_vendidos) {
    Json platos = Json::array();
    for (const PlatoVendido& p : *d.platos_vendidos) {
      Json pj = Json::object();
      pj["nombre"] = p.nombre;
      pj["cantidad"] = p.cantidad.to_json();
      pj["precio"] = p.precio.to_json();
      pj["coste"] = p.coste.to_json();
      platos.push_back(std::move(pj));
    }
    j["platos_vendidos"] = std::move(platos);
  }
  for (const auto& [name, value] : d.otros) {
    if (!is_reserved(name)) j[name] = value;
  }
  const Numero comida = d.clientes_comida ? Numero(*d.clientes_comida) : Numero(0);
  const Numero cena = d.clientes_cena ? Numero(*d.clientes_cena) : Numero(0);
  const Numero ingresos = d.ingresos ? Numero(*d.ingresos) : Numero(0);
  const Numero mp = d.costes_mp ? Numero(*d.costes_mp) : Numero(0);
  const Numero personal = d.costes_personal ? Numero(*d.costes_personal) : Numero(0);
  j["clientes_total"] = (comida + cena).to_json();
  j["beneficio"] = (ingresos - mp - personal).to_json();
  return j;
}

}  // namespace

std::string RegisterLoadIssue::aviso() const {
  std::string s;
  if (!apartado_en.empty()) {
    s = "El archivo del registro diario estaba dañado (" + motivo +
        "); se ha guardado aparte como «" + apartado_en + "»";
  } else {
    s = "El archivo del registro diario no se puede usar (" + motivo +
        "); se deja como está, no se escribirá encima";
  }
  if (entradas_recuperadas > 0) {
    s += entradas_recuperadas == 1
             ? " y se ha recuperado 1 día."
             : " y se han recuperado " + std::to_string(entradas_recuperadas) + " días.";
  } else {
    s += " y el registro empieza vacío.";
  }
  return s;
}

std::string DailyRegister::default_data_dir() {
  std::string home;
  if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0') {
    home = h;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir) {
    home = pw->pw_dir;
  }
  if (home.empty()) return "";
  return (fs::path(home) / ".fondalia" / "daily").string();
}

Outcome<std::unique_ptr<DailyRegister>> DailyRegister::open(DailyRegisterOptions options) {
  if (options.data_dir.empty()) options.data_dir = default_data_dir();
  if (options.data_dir.empty())
    return Failure{FailureKind::not_found, "no se encuentra la carpeta personal del usuario"};
  if (Status made = create_folder(options.data_dir, "la carpeta del registro"); !made)
    return made.failure();
  return std::unique_ptr<DailyRegister>(new DailyRegister(std::move(options)));
}

DailyRegister::DailyRegister(DailyRegisterOptions options) : options_(std::move(options)) {
  data_dir_ = options_.data_dir;
  data_file_ = (fs::path(data_dir_) / kFileName).string();
  _load();
}

std::chrono::system_clock::time_point DailyRegister::ahora() const {
  return options_.clock.now();
}

std::string DailyRegister::lock_file() const {
  // Beside the file that is really written: two folders whose registro.json lead by a link to
  // the same file share one lock, and writers through either never overlap.
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(resolve_symlinks(data_file_), ec);
  return (ec ? resolve_symlinks(data_file_) : real.string()) + ".lock";
}

DailyRegister::Huella DailyRegister::huella_actual() const {
  Huella h;
  struct stat st {};
  if (::stat(data_file_.c_str(), &st) != 0) return h;
  h.existe = true;
  h.dev = static_cast<unsigned long long>(st.st_dev);
  h.ino = static_cast<unsigned long long>(st.st_ino);
  h.size = static_cast<long long>(st.st_size);
  h.mtime_s = static_cast<long long>(st.st_mtim.tv_sec);
  h.mtime_ns = static_cast<long long>(st.st_mtim.tv_nsec);
  return h;
}

Status DailyRegister::leer_archivo(bool apartar) {
  // A symbolic link is followed: the file it points at is read, set aside and rewritten, and
  // the link stays.
  const std::string destino = resolve_symlinks(data_file_);
  const Huella huella = huella_actual();
  struct stat st {};
  if (::lstat(destino.c_str(), &st) != 0 && errno == ENOENT) {  // first use
    registros_.clear();
    huella_ = huella;
    bloqueo_escritura_.reset();
    return {};
  }

  RegisterLoadIssue issue;
  std::vector<EntradaDiaria> leidos;
  const Outcome<std::string> read = read_whole_file(destino, MAX_DATA_FILE_BYTES);
  const bool legible = read.ok();
  if (!legible) {
    issue.motivo = "no se puede leer: " + read.detail();
  } else if (only_white_space(*read)) {
    registros_.clear();  // nothing was ever stored in it
    huella_ = huella;
    bloqueo_escritura_.reset();
    return {};
  } else {
    const Outcome<Json> parsed = parse_json(*read);
    if (!parsed) {
      issue.motivo = "no es JSON válido: " + parsed.detail();
    } else if (!parsed->is_array()) {
      issue.motivo = "no contiene una lista de días";
    } else {
      std::size_t malos = 0;
      for (const Json& item : *parsed) {
        if (!item.is_object() || !day_problem(item).empty()) {
          ++malos;
          continue;
        }
        if (auto e = EntradaDiaria::from_json(item)) {
          leidos.push_back(std::move(*e));
        } else {
          ++malos;
        }
      }
      if (malos == 0) {
        registros_ = std::move(leidos);
        huella_ = huella;
        bloqueo_escritura_.reset();
        return {};
      }
      issue.motivo = std::to_string(malos) + (malos == 1 ? " elemento no es un día válido"
                                                         : " elementos no son días válidos");
      issue.entradas_recuperadas = leidos.size();
    }
  }

  // A damaged file is kept untouched under a new name before anything is written over it.
  // A file that cannot even be read (no permission, a folder, a device) is left alone.
  std::string set_aside_error;  // why the rename failed, if it was tried
  if (legible && apartar) {
    const Outcome<std::string> moved = set_aside_damaged(destino, ahora());
    if (moved) issue.apartado_en = *moved;
    set_aside_error = moved.detail();
  }
  bloqueo_escritura_.reset();
  if (!legible) {
    bloqueo_escritura_ =
        Failure{read.kind(), "el archivo del registro no se puede leer (" + read.detail() + ")"};
  } else if (issue.apartado_en.empty()) {
    std::string why = "el archivo del registro está dañado y no se ha podido apartar";
    if (!set_aside_error.empty()) why += " (" + set_aside_error + ")";
    bloqueo_escritura_ = Failure{FailureKind::unreadable, why + ": " + destino};
  }
  if (bloqueo_escritura_)
    bloqueo_escritura_->detail += "; no se escribe encima para no perder su contenido";
  // Without a file to rewrite, the days in memory stay as they were (none at start).
  if (legible) registros_ = std::move(leidos);
  huella_ = huella_actual();
  load_issue_ = std::move(issue);
  if (bloqueo_escritura_) return *bloqueo_escritura_;
  return {};
}

void DailyRegister::_load() {
  registros_.clear();
  const Outcome<FileLock> lock =
      FileLock::acquire(lock_file(), std::min(kOpenLockWait, options_.lock_wait));
  // Without the lock (a read-only folder, another program holding it) the file is read but
  // nothing is moved or written. What went wrong is kept in load_issue_ and
  // bloqueo_escritura_.
  if (!lock && lock.kind() == FailureKind::denied) ocupado_ = lock.failure();
  (void)leer_archivo(lock.ok());
  if (!load_issue_ || load_issue_->apartado_en.empty() || registros_.empty()) return;

  // The days recovered from a damaged file are written back at once, so that no command,
  // not even one that only reads, leaves the register emptier than it found it.
  const std::string destino = resolve_symlinks(data_file_);
  if (escribir_archivo(destino)) {
    huella_ = huella_actual();
    return;
  }
  // Not writable now: the damaged file goes back where it was, to be recovered later.
  if (::rename(load_issue_->apartado_en.c_str(), destino.c_str()) == 0) {
    load_issue_->apartado_en.clear();
    bloqueo_escritura_ =
        Failure{FailureKind::failed,
                "el archivo del registro está dañado y no se pudo reescribir: " + destino +
                    "; no se escribe encima para no perder su contenido"};
  }
  huella_ = huella_actual();
}

Status DailyRegister::escribir_archivo(const std::string& destino) {
  // The file is the array of days at one level of indentation: each day's own layout with
  // two more spaces after every line break (texts never hold a raw line break).
  std::size_t size = 4;
  for (EntradaDiaria& e : registros_) {
    if (!e.texto_archivo_) {
      const std::string own = dump_json(e.documento, NonFinite::as_tokens);
      std::string nested;
      nested.reserve(own.size() + own.size() / 8);
      for (char c : own) {
        nested.push_back(c);
        if (c == '\n') nested += "  ";
      }
      e.texto_archivo_ = std::make_shared<const std::string>(std::move(nested));
    }
    size += e.texto_archivo_->size() + 4;
  }
  // Refused before the old file is touched: a register its own reader would call too
  // large could never be opened again.
  if (Status fits = check_data_size(size, "el registro"); !fits)
    return led_by("no se pudo guardar el registro: ", fits.failure());
  std::string text;
  if (registros_.empty()) {
    text = "[]";
  } else {
    text.reserve(size);
    text += "[\n";
    for (std::size_t i = 0; i < registros_.size(); ++i) {
      text += i == 0 ? "  " : ",\n  ";
      text += *registros_[i].texto_archivo_;
    }
    text += "\n]";
  }
  const Status w = write_file_atomic(destino, text);
  if (!w) return led_by("no se pudo guardar el registro: ", w.failure());
  return {};
}

Status DailyRegister::_save() {
  const Outcome<FileLock> lock = FileLock::acquire(lock_file(), options_.lock_wait);
  if (!lock) return led_by("no se pudo guardar el registro: ", lock.failure());
  // Another program (or another window) may have stored days since this one last read the
  // file: they are read again and this register's own changes are laid over them.
  if (bloqueo_escritura_ || huella_actual() != huella_) {
    Status read = leer_archivo(true);
    for (const Cambio& c : pendientes_)
      aplicar(c);
    if (!read) return read;
  }
  const std::string destino = resolve_symlinks(data_file_);
  remove_leftover_temporaries(destino);
  if (Status written = escribir_archivo(destino); !written) return written;
  pendientes_.clear();
  huella_ = huella_actual();
  return {};
}

Status DailyRegister::save() {
  Status saved = _save();
  if (saved) unsaved_ = false;
  return saved;
}

Status DailyRegister::reload() {
  const Outcome<FileLock> lock = FileLock::acquire(lock_file(), options_.lock_wait);
  Status read = leer_archivo(lock.ok());
  for (const Cambio& c : pendientes_)
    aplicar(c);
  return read;
}

void DailyRegister::aplicar(const Cambio& cambio) {
  const auto same_day = [&](const EntradaDiaria& e) { return e.fecha == cambio.fecha; };
  if (!cambio.entrada) {
    std::erase_if(registros_, same_day);
    return;
  }
  const auto same = std::find_if(registros_.begin(), registros_.end(), same_day);
  if (same != registros_.end()) {
    *same = *cambio.entrada;
    return;
  }
  const auto by_date = [](const EntradaDiaria& a, const EntradaDiaria& b) {
    return a.fecha < b.fecha;
  };
  if (std::is_sorted(registros_.begin(), registros_.end(), by_date)) {
    // Same result as appending and sorting stably, without the sort.
    const auto pos =
        std::upper_bound(registros_.begin(), registros_.end(), *cambio.entrada, by_date);
    registros_.insert(pos, *cambio.entrada);
  } else {
    registros_.push_back(*cambio.entrada);
    std::stable_sort(registros_.begin(), registros_.end(), by_date);
  }
}

AddEntryResult DailyRegister::add_entry(const std::string& fecha, const DatosDia& datos) {
  AddEntryResult r;
  const std::string ts = iso_local(ahora());
  Json doc = day_document(fecha, ts, datos);
  if (std::string p = json_problem(doc, "fecha"); !p.empty()) {
    r.guardado = Failure{FailureKind::unreadable, "no se guarda el día: " + p};
    return r;
  }
  if (std::string p = day_problem(doc); !p.empty()) {
    r.guardado = Failure{FailureKind::unreadable, "no se guarda el día: " + p};
    return r;
  }
  auto entry = EntradaDiaria::from_json(std::move(doc));
  if (!entry) {
    r.guardado = Failure{FailureKind::unreadable, "no se guarda el día: datos no válidos"};
    return r;
  }
  pendientes_.push_back({fecha, std::move(*entry)});
  aplicar(pendientes_.back());
  r.guardado_en_memoria = true;
  unsaved_ = true;
  r.guardado = save();
  return r;
}

AddEntryResult DailyRegister::remove_entry(const std::string& fecha) {
  AddEntryResult r;
  if (!get_entry(fecha)) {
    r.guardado =
        Failure{FailureKind::not_found, "no hay ningún día guardado con la fecha «" + fecha + "»"};
    return r;
  }
  pendientes_.push_back({fecha, std::nullopt});
  aplicar(pendientes_.back());
  r.guardado_en_memoria = true;
  unsaved_ = true;
  r.guardado = save();
  return r;
}

std::string DailyRegister::cutoff_date(long long days) const {
  using namespace std::chrono;
  const year_month_day today = options_.clock.today();
  const sys_days first_day = sys_days{year{1} / January / 1};
  const long long available = (sys_days{today} - first_day).count();
  if (days >= available) return "0001-01-01";
  return ymd_text(year_month_day{sys_days{today} - std::chrono::days{days}});
}

std::vector<const EntradaDiaria*> DailyRegister::ventana(long long days) const {
  std::vector<const EntradaDiaria*> out;
  out.reserve(registros_.size());
  if (days <= 0) {
    for (const EntradaDiaria& e : registros_)
      out.push_back(&e);
    return out;
  }
  const std::string cutoff = cutoff_date(days);
  for (const EntradaDiaria& e : registros_) {
    if (e.fecha >= cutoff) out.push_back(&e);
  }
  return out;
}

std::vector<EntradaDiaria> DailyRegister::get_entries(long long days) const {
  std::vector<EntradaDiaria> out;
  for (const EntradaDiaria* e : ventana(days))
    out.push_back(*e);
  return out;
}

std::optional<EntradaDiaria> DailyRegister::get_entry(const std::string& fecha) const {
  for (const EntradaDiaria& e : registros_) {
    if (e.fecha == fecha) return e;
  }
  return std::nullopt;
}

}  // namespace fondalia
