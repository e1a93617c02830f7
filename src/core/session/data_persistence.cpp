#include "core/session/data_persistence.hpp"

#include <cmath>
#include <optional>
#include <string_view>
#include <variant>

#include "core/io/clock.hpp"
#include "core/io/file_io.hpp"
#include "core/session/session_fields.hpp"
#include "core/text/format.hpp"

namespace fondalia {

Json session_to_json(const DatosRestaurante& d, const std::string& saved_at) {
  Json j = Json::object();
  j["version"] = SESSION_VERSION;
  j["saved_at"] = saved_at;
  for (const std::string_view name : session_blocks()) {
    Json& block = j[std::string(name)] = Json::object();
    for (const SessionField& f : session_fields()) {
      if (f.block == name)
        std::visit([&](auto member) { block[std::string(f.key)] = d.*member; }, f.member);
    }
  }
  Json platos = Json::array();
  for (const Plato& p : d.platos) {
    Json o = Json::object();
    for (const DishField& f : dish_fields())
      std::visit([&](auto member) { o[std::string(f.key)] = p.*member; }, f.member);
    platos.push_back(std::move(o));
  }
  j["platos"] = std::move(platos);
  return j;
}

std::string session_file_text(const DatosRestaurante& datos, const std::string& saved_at) {
  return dump_json(session_to_json(datos, saved_at), NonFinite::as_tokens);
}

Status save_session(const DatosRestaurante& datos, const std::string& filepath,
                    const Clock& clock) {
  const Outcome<std::string> text = checked_session_text(datos, clock.iso_now());
  if (!text) return led_by("no se guarda la sesión: ", text.failure());
  return write_file_atomic(filepath, *text);
}

Outcome<Json> read_session(const std::string& filepath) {
  const Outcome<std::string> f = read_whole_file(filepath);
  if (!f) return f.failure();
  Outcome<Json> parsed = parse_json(*f);
  if (!parsed) return led_by("el archivo no es un JSON válido: ", parsed.failure());
  return parsed;
}

namespace {

// No amount or count of one month reaches a thousand million: anything beyond is a typing
// or file error, and refusing it keeps the analysis' sums far from overflowing.
constexpr double kLargest = 1e9;
constexpr const char* kLargestText = "1.000.000.000";

// Reads values out of the document into a staged record, remembering the first problem.
// Non-finite reals are read (the file may hold the tokens) but never applied.
class Applier {
 public:
  std::string problem;
  std::optional<double> value;  // the number the problem is about, when there is one

  const Json* block(const Json& doc, std::string_view name) {
    auto it = doc.find(name);
    if (it == doc.end() || it->is_null()) return nullptr;
    if (!it->is_object()) {
      fail("el bloque «" + std::string(name) + "» no es un objeto");
      return nullptr;
    }
    return &*it;
  }

  void read(const Json* obj, std::string_view key, const std::string& where, std::string& field) {
    const Json* v = member(obj, key);
    if (!v) return;
    if (!v->is_string()) {
      fail("«" + std::string(key) + "» " + where + " debe ser un texto");
      return;
    }
    field = v->get<std::string>();
  }

  void read(const Json* obj, std::string_view key, const std::string& where, double& field) {
    const Json* v = member(obj, key);
    if (!v) return;
    if (!v->is_number()) {
      fail("«" + std::string(key) + "» " + where + " debe ser un número");
      return;
    }
    const double x = v->get<double>();
    if (!std::isfinite(x)) {
      fail("«" + std::string(key) + "» " + where + " debe ser un número finito");
      return;
    }
    // Every amount of a month (prices, costs, stock, purchases) is money that cannot be
    // below nothing: a negative one is a slip that would turn the diagnosis upside down.
    if (x < 0 || x > kLargest) {
      fail(out_of_range(key, where, x));
      return;
    }
    field = x;
  }

  void read(const Json* obj, std::string_view key, const std::string& where, long long& field) {
    const Json* v = member(obj, key);
    if (!v) return;
    if (!v->is_number()) {
      fail("«" + std::string(key) + "» " + where + " debe ser un número entero");
      return;
    }
    // Read as a real first so that any count, however large or small, can be told apart.
    const double x = v->get<double>();
    if (!std::isfinite(x)) {
      fail("«" + std::string(key) + "» " + where + " debe ser un número finito");
      return;
    }
    if (x < 0 || x > kLargest) {
      fail(out_of_range(key, where, x));
      return;
    }
    // Within the range a count is exact as a real; integral reals (26.0) are accepted.
    if (v->is_number_integer() || x == std::trunc(x)) {
      field = v->is_number_integer() ? v->get<long long>() : static_cast<long long>(x);
      return;
    }
    fail("«" + std::string(key) + "» " + where + " debe ser un número entero");
  }

 private:
  std::string out_of_range(std::string_view key, const std::string& where, double x) {
    if (problem.empty()) value = x;
    return "«" + std::string(key) + "» " + where + " debe estar entre 0 y " + kLargestText;
  }
  const Json* member(const Json* obj, std::string_view key) const {
    if (!obj || !problem.empty()) return nullptr;
    auto it = obj->find(key);
    if (it == obj->end() || it->is_null()) return nullptr;
    return &*it;
  }
  void fail(std::string what) {
    if (problem.empty()) problem = std::move(what);
  }
};

}  // namespace

namespace {

// apply_session, also giving the offending number of a refused document.
Status apply_checked(DatosRestaurante& datos, const Json& session,
                     std::optional<double>* bad_value) {
  if (!session.is_object()) {
    return Failure{FailureKind::unreadable,
                   "El archivo de sesión no es válido: el documento no es un objeto JSON."};
  }
  DatosRestaurante n;  // the values of a new record are the defaults of every key
  Applier a;

  for (const std::string_view name : session_blocks()) {
    const Json* block = a.block(session, name);
    const std::string where = "del bloque «" + std::string(name) + "»";
    for (const SessionField& f : session_fields()) {
      if (f.block == name)
        std::visit([&](auto member) { a.read(block, f.key, where, n.*member); }, f.member);
    }
  }

  if (a.problem.empty()) {
    auto it = session.find("platos");
    if (it != session.end() && !it->is_null()) {
      if (!it->is_array()) {
        a.problem = "«platos» no es una lista";
      } else {
        std::size_t index = 0;
        for (const Json& o : *it) {
          ++index;
          const std::string where = "del plato " + std::to_string(index);
          if (!o.is_object()) {
            a.problem = "el plato " + std::to_string(index) + " no es un objeto";
            break;
          }
          for (const DishField& f : dish_fields()) {
            auto k = o.find(f.key);
            if (f.required && (k == o.end() || k->is_null())) {
              a.problem =
                  "al plato " + std::to_string(index) + " le falta «" + std::string(f.key) + "»";
              break;
            }
          }
          if (!a.problem.empty()) break;
          Plato p;
          for (const DishField& f : dish_fields())
            std::visit([&](auto member) { a.read(&o, f.key, where, p.*member); }, f.member);
          if (!a.problem.empty()) break;
          n.platos.push_back(std::move(p));
        }
      }
    }
  }

  if (!a.problem.empty()) {
    if (bad_value) *bad_value = a.value;
    return Failure{FailureKind::unreadable,
                   "El archivo de sesión no es válido: " + a.problem + "."};
  }

  // Only now touch the caller's record; its identity and history stay as they were.
  n.historico_mensual = std::move(datos.historico_mensual);
  datos = std::move(n);
  return {};
}

}  // namespace

Status apply_session(DatosRestaurante& datos, const Json& session) {
  return apply_checked(datos, session, nullptr);
}

Outcome<std::string> checked_session_text(const DatosRestaurante& datos,
                                          const std::string& saved_at) {
  // The document goes through the very checks a load applies, so that no file is written
  // that would later be refused when opened.
  const Json doc = session_to_json(datos, saved_at);
  DatosRestaurante scratch;
  std::optional<double> bad;
  if (Status back = apply_checked(scratch, doc, &bad); !back) {
    std::string why = back.detail();
    const std::string lead = "El archivo de sesión no es válido: ";
    if (why.starts_with(lead)) why.erase(0, lead.size());
    if (why.ends_with('.')) why.pop_back();
    if (bad) why += " (vale " + fmt_real_shortest(*bad) + ")";
    return Failure{FailureKind::unreadable, why + "; el archivo no se podría volver a abrir"};
  }
  std::string text = dump_json(doc, NonFinite::as_tokens);
  if (Status size = check_data_size(text.size(), "el archivo"); !size) return size.failure();
  return text;
}

}  // namespace fondalia
