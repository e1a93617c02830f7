/*
 * Keeps a list of days in memory, backed by one JSON file that is rewritten whole on every save.
 * Opening prepares the folder and loads the file; a damaged file is set aside, and the days that
 * could still be read are kept. Adding a day builds its JSON document, checks it, places it in the
 * list by date and saves at once. If a damaged file cannot be set aside, a blocking text is stored
 * that makes every later save fail, so that file is not overwritten. Queries read only the
 * in-memory list and compare dates as text.
 */
#include "core/daily_register.hpp"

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

#include "core/clock.hpp"
#include "core/file_io.hpp"
#include "core/text.hpp"

namespace fondalia {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "registro.json";

std::tm local_tm(std::chrono::system_clock::time_point t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&tt, &local);
  return local;
}

std::string ymd_text(std::chrono::year_month_day d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return buf;
}

// An empty string passes as well, so a zero-byte file counts as one that holds no days.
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
        // Array items have no name of their own, so a problem in one is reported under the array's
        // name; inside an object the member's own key takes over.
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

// These four members are computed when the day is stored, so members of the same name among the
// caller's extra ones are skipped and cannot replace them.
bool is_reserved(const std::string& name) {
  return name == "fecha" || name == "ts" || name == "clientes_total" || name == "beneficio";
}

// The stored object of a day: fecha, ts, the caller's members, then the computed totals.
Json day_document(const std::string& fecha, const std::string& ts, const DatosDia& d) {
  Json j = Json::object();
  j["fecha"] = fecha;
  j["ts"] = ts;
  // A value that was not given leaves its key out of the document, which keeps "not recorded"
  // apart from a recorded zero.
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
  // For the totals alone, a missing value counts as zero: 40 covers at lunch and none given for
  // dinner make `clientes_total` 40, and an income of 900 with 300 of ingredients and no staff
  // cost makes `beneficio` 600.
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

// The message joins two independent facts: whether the damaged file could be set aside, and how
// many days were recovered from it.
std::string RegisterLoadIssue::aviso() const {
  std::string s = "El archivo del registro diario estaba dañado (" + motivo + ")";
  if (!apartado_en.empty()) {
    s += "; se ha guardado aparte como «" + apartado_en + "»";
  } else {
    s += " y no se ha podido apartar; no se escribirá encima";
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

// An empty HOME is treated like an unset one and falls back to the user's entry in the password
// database. An empty result means no home was found, which `open` turns into an error.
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

// Fails only when there is no usable folder. Trouble with the register file itself does not fail
// the opening: `_load` records it in `load_issue_` and the register is still returned.
RegisterOpen DailyRegister::open(DailyRegisterOptions options) {
  RegisterOpen r;
  if (options.data_dir.empty()) options.data_dir = default_data_dir();
  if (options.data_dir.empty()) {
    r.error = "no se encuentra la carpeta personal del usuario";
    return r;
  }
  std::error_code ec;
  fs::create_directories(options.data_dir, ec);
  if (ec || !fs::is_directory(options.data_dir, ec)) {
    // When the path is simply not a directory there may be no error code to describe, so ENOTDIR
    // stands in for it.
    const int err = ec ? ec.value() : ENOTDIR;
    r.error = "no se puede crear la carpeta del registro (" + describe_errno(err) +
              "): " + options.data_dir;
    return r;
  }
  r.registro.reset(new DailyRegister(std::move(options)));
  return r;
}

DailyRegister::DailyRegister(DailyRegisterOptions options) : options_(std::move(options)) {
  data_dir_ = options_.data_dir;
  // The path must be set before `_load` runs, because loading reads it.
  data_file_ = (fs::path(data_dir_) / kFileName).string();
  _load();
}

std::chrono::system_clock::time_point DailyRegister::ahora() const {
  return options_.now ? options_.now() : std::chrono::system_clock::now();
}

void DailyRegister::_load() {
  registros_.clear();
  struct stat st {};
  // `lstat` does not follow links, so a symbolic link whose target is gone is not mistaken for a
  // first use. Other failures of the call also go on to the read, which reports them.
  if (::lstat(data_file_.c_str(), &st) != 0 && errno == ENOENT) return;  // first use

  RegisterLoadIssue issue;
  const FileResult read = read_whole_file(data_file_);
  if (!read.ok()) {
    issue.motivo = "no se puede leer: " + read.error;
  } else if (only_white_space(read.content)) {
    return;  // nothing was ever stored in it
  } else {
    const JsonParseResult parsed = parse_json(read.content);
    if (!parsed.ok()) {
      issue.motivo = "no es JSON válido: " + parsed.error;
    } else if (!parsed.value.is_array()) {
      issue.motivo = "no contiene una lista de días";
    } else {
      std::size_t malos = 0;
      // Valid days are kept even when others are not, but a single bad element is enough to set
      // the whole file aside: with 30 elements and 2 bad ones, 28 days are recovered and the
      // original content is preserved.
      for (const Json& item : parsed.value) {
        if (auto e = EntradaDiaria::from_json(item)) {
          registros_.push_back(std::move(*e));
        } else {
          ++malos;
        }
      }
      if (malos == 0) return;
      issue.motivo = std::to_string(malos) + (malos == 1 ? " elemento no es un día válido"
                                                         : " elementos no son días válidos");
      issue.entradas_recuperadas = registros_.size();
    }
  }

  // Keep the damaged file untouched under a new name before anything is written over it.
  const SetAsideResult moved = set_aside_damaged(data_file_, ahora());
  if (moved.error.empty()) {
    issue.apartado_en = moved.moved_to;
  } else {
    // From here on `_save` returns this text without writing. Days can still be added, but they
    // live only in memory.
    bloqueo_escritura_ = "el archivo del registro no se pudo leer ni apartar (" + moved.error +
                         "): " + data_file_ + "; no se escribe encima para no perder su contenido";
  }
  load_issue_ = std::move(issue);
}

// Returns an empty text on success and the reason otherwise. It does not touch `unsaved_`; that is
// left to `save`.
std::string DailyRegister::_save() {
  if (!bloqueo_escritura_.empty()) return bloqueo_escritura_;
  // The file is the array of days at one level of indentation: each day's own layout with
  // two more spaces after every line break (texts never hold a raw line break).
  std::size_t size = 4;
  for (EntradaDiaria& e : registros_) {
    // The indented text of each day is cached, so adding one day does not serialise all the others
    // again. Code that changes `documento` in place must also reset this text, or the file would
    // keep the old content.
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
    // Four bytes cover the separator «,», line break and two spaces; the starting 4 covers the
    // brackets and their line breaks. The total is only a reservation, so being slightly high is
    // harmless.
    size += e.texto_archivo_->size() + 4;
  }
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
  const FileResult w = write_file_atomic(data_file_, text);
  if (!w.ok()) return "no se pudo guardar el registro: " + w.error;
  return "";
}

// The unsaved mark is cleared only after a successful write, so a failed save can be repeated by
// calling this again.
std::string DailyRegister::save() {
  std::string error = _save();
  if (error.empty()) unsaved_ = false;
  return error;
}

// Validation is finished before the list is touched, so a refused day leaves memory and file as
// they were. A day with a date already in the list replaces that entry instead of adding a second
// one.
AddEntryResult DailyRegister::add_entry(const std::string& fecha, const DatosDia& datos) {
  AddEntryResult r;
  const std::string ts = iso_local(ahora());
  Json doc = day_document(fecha, ts, datos);
  if (std::string p = json_problem(doc, "fecha"); !p.empty()) {
    r.error = "no se guarda el día: " + p;
    return r;
  }
  auto entry = EntradaDiaria::from_json(std::move(doc));
  if (!entry) {
    r.error = "no se guarda el día: datos no válidos";
    return r;
  }

  const auto same = std::find_if(registros_.begin(), registros_.end(),
                                 [&](const EntradaDiaria& e) { return e.fecha == fecha; });
  if (same != registros_.end()) {
    *same = std::move(*entry);
  } else {
    // Comparing the dates as text gives calendar order only while they are all written YYYY-MM-DD
    // with leading zeros.
    const auto by_date = [](const EntradaDiaria& a, const EntradaDiaria& b) {
      return a.fecha < b.fecha;
    };
    // The list can be out of order because loading keeps the order of the file; inserting by
    // binary search is valid only on a sorted list.
    if (std::is_sorted(registros_.begin(), registros_.end(), by_date)) {
      // Same result as appending and sorting stably, without the sort.
      const auto pos = std::upper_bound(registros_.begin(), registros_.end(), *entry, by_date);
      registros_.insert(pos, std::move(*entry));
    } else {
      registros_.push_back(std::move(*entry));
      std::stable_sort(registros_.begin(), registros_.end(), by_date);
    }
  }
  // Set before saving, so the caller can tell a day that was refused from one that is held in
  // memory but did not reach the disk; in both cases `error` is filled.
  r.guardado_en_memoria = true;
  unsaved_ = true;
  r.error = save();
  return r;
}

std::string DailyRegister::cutoff_date(long long days) const {
  using namespace std::chrono;
  year_month_day today;
  if (options_.today) {
    today = options_.today();
  } else {
    // The local calendar date is used, not the UTC one, so the window changes at the user's
    // midnight.
    const std::tm t = local_tm(ahora());
    today = year{t.tm_year + 1900} / month{static_cast<unsigned>(t.tm_mon + 1)} /
            day{static_cast<unsigned>(t.tm_mday)};
  }
  const sys_days first_day = sys_days{year{1} / January / 1};
  const long long available = (sys_days{today} - first_day).count();
  // Stops at the first day of year 1. A very large `days` would otherwise overflow the date
  // arithmetic, and earlier years would not compare correctly as text.
  if (days >= available) return "0001-01-01";
  // The parameter hides the chrono type of the same name, hence the qualified `std::chrono::days`.
  // Seven days before 2024-03-10 gives "2024-03-03".
  return ymd_text(year_month_day{sys_days{today} - std::chrono::days{days}});
}

// Zero or a negative number selects the whole register. The pointers refer to elements of
// `registros_`, so they must not be used after a day is added.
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
    // The cutoff day itself is included and there is no upper limit, so dates after today also
    // pass.
    if (e.fecha >= cutoff) out.push_back(&e);
  }
  return out;
}

// Returns copies, which stay valid when the register changes later.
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
