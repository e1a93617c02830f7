/*
 * Converts the month's record to a JSON session document and back. Saving builds the document,
 * stamps it with the local time and writes it atomically. Loading has two separate steps: reading
 * and parsing accept any valid JSON, and `apply_session` then checks its structure and types. The
 * values are gathered in a fresh record that replaces the caller's only after the whole document
 * has passed, so a bad file cannot leave the record half changed.
 */
#include "core/data_persistence.hpp"

#include <cmath>
#include <iostream>

#include "core/clock.hpp"
#include "core/file_io.hpp"

namespace fondalia {

// The monthly history is not written to the document, which is why `apply_session` has to carry
// over the one already in memory.
Json session_to_json(const DatosRestaurante& d, const std::string& saved_at) {
  Json j = Json::object();
  j["version"] = SESSION_VERSION;
  j["saved_at"] = saved_at;
  // Each block is filled through its reference before the next key is added to `j`, because adding
  // a member may move those already stored. Keep that order when adding blocks.
  Json& r = j["restaurante"] = Json::object();
  r["nombre"] = d.nombre_restaurante;
  r["tipo"] = d.tipo_restaurante;
  r["clientes_mes"] = d.clientes_mes;
  r["dias_apertura_mes"] = d.dias_apertura_mes;
  r["servicios_por_dia"] = d.servicios_por_dia;
  r["personal_total"] = d.personal_total;
  r["asientos"] = d.asientos;
  Json& cf = j["costes_fijos"] = Json::object();
  cf["alquiler"] = d.alquiler;
  cf["salarios_fijos"] = d.salarios_fijos;
  cf["seguridad_social"] = d.seguridad_social;
  cf["seguros"] = d.seguros;
  cf["suministros_fijos"] = d.suministros_fijos;
  cf["amortizaciones"] = d.amortizaciones;
  cf["otros_fijos"] = d.otros_fijos;
  Json& cv = j["costes_variables"] = Json::object();
  cv["coste_mp_total"] = d.coste_mp_total;
  cv["salarios_variables"] = d.salarios_variables;
  cv["suministros_variables"] = d.suministros_variables;
  cv["otros_variables"] = d.otros_variables;
  Json& st = j["stock"] = Json::object();
  st["stock_inicial"] = d.stock_inicial;
  st["stock_final"] = d.stock_final;
  st["compras_periodo"] = d.compras_periodo;
  Json platos = Json::array();
  for (const Plato& p : d.platos) {
    Json o = Json::object();
    o["nombre"] = p.nombre;
    o["precio_venta"] = p.precio_venta;
    o["coste_mp"] = p.coste_mp;
    o["unidades_vendidas"] = p.unidades_vendidas;
    o["categoria"] = p.categoria;
    platos.push_back(std::move(o));
  }
  j["platos"] = std::move(platos);
  return j;
}

std::string session_file_text(const DatosRestaurante& datos, const std::string& saved_at) {
  return dump_json(session_to_json(datos, saved_at), NonFinite::as_tokens);
}

bool save_session(const DatosRestaurante& datos, const std::string& filepath) {
  const FileResult w = write_file_atomic(filepath, session_file_text(datos, iso_local_now()));
  if (!w.ok()) {
    std::cerr << "Error guardando sesión: " << w.error << std::endl;
    return false;
  }
  return true;
}

// Success is signalled by `document` holding a value. That value may be any kind of JSON, even a
// number or a list; its shape is checked only when it is applied.
SessionLoad read_session(const std::string& filepath) {
  SessionLoad out;
  const FileResult f = read_whole_file(filepath);
  if (!f.ok()) {
    out.error = f.error;
    return out;
  }
  JsonParseResult parsed = parse_json(f.content);
  if (!parsed.ok()) {
    out.error = "el archivo no es un JSON válido: " + parsed.error;
    return out;
  }
  out.document = std::move(parsed.value);
  return out;
}

std::optional<Json> load_session(const std::string& filepath) {
  SessionLoad l = read_session(filepath);
  if (!l.document) std::cerr << "Error cargando sesión: " << l.error << std::endl;
  // The explicit move is needed because `document` is a member of a local object, and returning it
  // plainly would copy the whole tree.
  return std::move(l.document);
}

namespace {

// Reads values out of the document into a staged record, remembering the first problem.
class Applier {
 public:
  // Empty while everything has gone well. Once it is set, `member` returns null, so the reads that
  // follow do nothing and the message keeps naming the first problem.
  std::string problem;

  // Returns null both for an absent block and for a wrong one; only the second records a problem.
  // The readers accept the null and leave their fields at the defaults.
  const Json* block(const Json& doc, const char* name) {
    auto it = doc.find(name);
    if (it == doc.end() || it->is_null()) return nullptr;
    if (!it->is_object()) {
      fail(std::string("el bloque «") + name + "» no es un objeto");
      return nullptr;
    }
    return &*it;
  }

  // Like the other readers, writes `field` only when the key holds a value of the right type. An
  // absent or null key leaves the default without being a problem.
  void text(const Json* obj, const char* key, const char* where, std::string& field) {
    const Json* v = member(obj, key);
    if (!v) return;
    if (!v->is_string()) {
      fail(std::string("«") + key + "» " + where + " debe ser un texto");
      return;
    }
    field = v->get<std::string>();
  }

  void real(const Json* obj, const char* key, const char* where, double& field) {
    const Json* v = member(obj, key);
    if (!v) return;
    if (!v->is_number()) {
      fail(std::string("«") + key + "» " + where + " debe ser un número");
      return;
    }
    field = v->get<double>();
  }

  void integer(const Json* obj, const char* key, const char* where, long long& field) {
    const Json* v = member(obj, key);
    if (!v) return;
    if (v->is_number_integer()) {
      field = v->get<long long>();
      return;
    }
    if (v->is_number_float()) {
      const double x = v->get<double>();
      // Integral reals (26.0) are accepted; fractions and non-finite values are not.
      if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 9.0e18) {
        field = static_cast<long long>(x);
        return;
      }
    }
    fail(std::string("«") + key + "» " + where + " debe ser un número entero");
  }

 private:
  // The result points into the parsed document, so it is valid only while that document exists
  // unchanged.
  const Json* member(const Json* obj, const char* key) const {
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

// Each block is looked up once and its fields are then read into `n` one by one. No result is
// checked along the way, because a recorded problem turns the remaining reads into no-ops and is
// examined at the end.
std::string apply_session(DatosRestaurante& datos, const Json& session) {
  if (!session.is_object()) {
    return "El archivo de sesión no es válido: el documento no es un objeto JSON.";
  }
  DatosRestaurante n;  // the values of a new record are the defaults of every key
  Applier a;

  const Json* r = a.block(session, "restaurante");
  const char* in_r = "del bloque «restaurante»";
  a.text(r, "nombre", in_r, n.nombre_restaurante);
  a.text(r, "tipo", in_r, n.tipo_restaurante);
  a.integer(r, "clientes_mes", in_r, n.clientes_mes);
  a.integer(r, "dias_apertura_mes", in_r, n.dias_apertura_mes);
  a.integer(r, "servicios_por_dia", in_r, n.servicios_por_dia);
  a.integer(r, "personal_total", in_r, n.personal_total);
  a.integer(r, "asientos", in_r, n.asientos);

  const Json* cf = a.block(session, "costes_fijos");
  const char* in_cf = "del bloque «costes_fijos»";
  a.real(cf, "alquiler", in_cf, n.alquiler);
  a.real(cf, "salarios_fijos", in_cf, n.salarios_fijos);
  a.real(cf, "seguridad_social", in_cf, n.seguridad_social);
  a.real(cf, "seguros", in_cf, n.seguros);
  a.real(cf, "suministros_fijos", in_cf, n.suministros_fijos);
  a.real(cf, "amortizaciones", in_cf, n.amortizaciones);
  a.real(cf, "otros_fijos", in_cf, n.otros_fijos);

  const Json* cv = a.block(session, "costes_variables");
  const char* in_cv = "del bloque «costes_variables»";
  a.real(cv, "coste_mp_total", in_cv, n.coste_mp_total);
  a.real(cv, "salarios_variables", in_cv, n.salarios_variables);
  a.real(cv, "suministros_variables", in_cv, n.suministros_variables);
  a.real(cv, "otros_variables", in_cv, n.otros_variables);

  const Json* st = a.block(session, "stock");
  const char* in_st = "del bloque «stock»";
  a.real(st, "stock_inicial", in_st, n.stock_inicial);
  a.real(st, "stock_final", in_st, n.stock_final);
  a.real(st, "compras_periodo", in_st, n.compras_periodo);

  // Dishes are looked at only when the blocks were right, since the assignments to `problem` below
  // bypass `fail` and would overwrite an earlier message.
  if (a.problem.empty()) {
    auto it = session.find("platos");
    if (it != session.end() && !it->is_null()) {
      if (!it->is_array()) {
        a.problem = "«platos» no es una lista";
      } else {
        std::size_t index = 0;
        for (const Json& o : *it) {
          // Counted from 1, so the messages number the dishes as a reader would: the first one is
          // «el plato 1».
          ++index;
          const std::string where = "del plato " + std::to_string(index);
          if (!o.is_object()) {
            a.problem = "el plato " + std::to_string(index) + " no es un objeto";
            break;
          }
          // Unlike the keys of the blocks, these four are required and may not be null.
          // `categoria` is not in the list and falls back to the default of a new dish.
          for (const char* key : {"nombre", "precio_venta", "coste_mp", "unidades_vendidas"}) {
            auto k = o.find(key);
            if (k == o.end() || k->is_null()) {
              a.problem = "al plato " + std::to_string(index) + " le falta «" + key + "»";
              break;
            }
          }
          // The `break` above leaves only the loop over the keys; this one leaves the loop over
          // the dishes.
          if (!a.problem.empty()) break;
          Plato p;
          a.text(&o, "nombre", where.c_str(), p.nombre);
          a.real(&o, "precio_venta", where.c_str(), p.precio_venta);
          a.real(&o, "coste_mp", where.c_str(), p.coste_mp);
          a.integer(&o, "unidades_vendidas", where.c_str(), p.unidades_vendidas);
          a.text(&o, "categoria", where.c_str(), p.categoria);
          // Checked before the dish is added, so reading stops at the first dish with a value of
          // the wrong type.
          if (!a.problem.empty()) break;
          n.platos.push_back(std::move(p));
        }
      }
    }
  }

  if (!a.problem.empty()) return "El archivo de sesión no es válido: " + a.problem + ".";

  // Only now touch the caller's record; its identity and history stay as they were.
  n.historico_mensual = std::move(datos.historico_mensual);
  // The history must already be in `n` at this point; assigning first would replace it with that
  // of the new record.
  datos = std::move(n);
  return {};
}

}  // namespace fondalia
