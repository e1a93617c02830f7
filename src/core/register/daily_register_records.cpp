/*
 * Gives the register's numbers their arithmetic and carries its records to and from JSON. `Numero`
 * holds either a whole or a real, and the operators, reader and writer here keep that distinction,
 * so a count read as 12 is written as 12 and an amount of 12.0 stays real. Reading a stored day is
 * tolerant: an object is rejected only for a missing or non-text `fecha`, and other gaps become
 * unset members, empty texts or zeros. The summary and trend records are only written.
 */
#include "core/register/daily_register_records.hpp"

#include <cmath>
#include <limits>

#include "core/text/format.hpp"

namespace fondalia {

bool Numero::finito() const {
  return entero_ || std::isfinite(d_);
}

Numero operator+(const Numero& a, const Numero& b) {
  if (a.entero_ && b.entero_) {
    long long r = 0;
    // The builtin reports overflow instead of wrapping. Then, or when either side is real, the sum
    // is redone in `double`: 9223372036854775807 + 1 becomes a real of about 9.22e18, where single
    // units are no longer told apart.
    if (!__builtin_add_overflow(a.i_, b.i_, &r)) return Numero(r);
  }
  return Numero(a.valor() + b.valor());
}

Numero operator-(const Numero& a, const Numero& b) {
  if (a.entero_ && b.entero_) {
    long long r = 0;
    if (!__builtin_sub_overflow(a.i_, b.i_, &r)) return Numero(r);
  }
  return Numero(a.valor() - b.valor());
}

Numero operator*(const Numero& a, const Numero& b) {
  if (a.entero_ && b.entero_) {
    long long r = 0;
    if (!__builtin_mul_overflow(a.i_, b.i_, &r)) return Numero(r);
  }
  return Numero(a.valor() * b.valor());
}

Json Numero::to_json() const {
  if (entero_) return Json(i_);
  return Json(d_);
}

std::optional<Numero> Numero::from_json(const Json& v) {
  switch (v.type()) {
    case Json::value_t::number_integer:
      return Numero(v.get<long long>());
    case Json::value_t::number_unsigned: {
      const auto u = v.get<unsigned long long>();
      // Above the `long long` maximum the value cannot be held as a whole, so it is kept as a real
      // and may lose its last digits.
      if (u <= static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
        return Numero(static_cast<long long>(u));
      return Numero(static_cast<double>(u));
    }
    case Json::value_t::number_float:
      return Numero(v.get<double>());
    default:
      return std::nullopt;
  }
}

std::string Numero::texto() const {
  if (entero_) return fmt_int(i_);
  // Not-a-number and the infinities are named here, so the formatter below only receives finite
  // values.
  if (std::isnan(d_)) return "nan";
  if (std::isinf(d_)) return d_ > 0 ? "inf" : "-inf";
  return fmt_real_shortest(d_);
}

namespace {

// An absent key and a value of another type look the same to the caller: none.
std::optional<std::string> text_member(const Json& obj, const char* key) {
  const auto it = obj.find(key);
  if (it == obj.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<Numero> number_member(const Json& obj, const char* key) {
  const auto it = obj.find(key);
  if (it == obj.end()) return std::nullopt;
  return Numero::from_json(*it);
}

}  // namespace

// Takes the document by value because it ends up inside the entry. The typed members do not tell
// an absent figure from a malformed one; only `documento` still shows the difference.
std::optional<EntradaDiaria> EntradaDiaria::from_json(Json documento) {
  if (!documento.is_object()) return std::nullopt;
  auto fecha = text_member(documento, "fecha");
  if (!fecha) return std::nullopt;
  EntradaDiaria e;
  e.fecha = std::move(*fecha);
  e.ts = text_member(documento, "ts").value_or("");
  e.clientes_comida = number_member(documento, "clientes_comida");
  e.clientes_cena = number_member(documento, "clientes_cena");
  e.ingresos = number_member(documento, "ingresos");
  e.costes_mp = number_member(documento, "costes_mp");
  e.costes_personal = number_member(documento, "costes_personal");
  e.dia_semana = text_member(documento, "dia_semana");
  e.clima = text_member(documento, "clima");
  e.notas = text_member(documento, "notas");
  // Totals are read, not worked out: a day with 40 and 20 covers but no `clientes_total` gets
  // whole 0 here.
  e.clientes_total = number_member(documento, "clientes_total").value_or(Numero(0));
  e.beneficio = number_member(documento, "beneficio").value_or(Numero(0));
  const auto platos = documento.find("platos_vendidos");
  if (platos != documento.end() && platos->is_array()) {
    for (const Json& p : *platos) {
      if (!p.is_object()) continue;  // not a dish line: nothing to count
      PlatoVendido pv;
      pv.nombre = text_member(p, "nombre").value_or("");
      pv.cantidad = number_member(p, "cantidad").value_or(Numero(0));
      pv.precio = number_member(p, "precio").value_or(Numero(0));
      pv.coste = number_member(p, "coste").value_or(Numero(0));
      // As non-objects are skipped, positions in `platos_vendidos` can differ from those in the
      // document's own list.
      e.platos_vendidos.push_back(std::move(pv));
    }
  }
  // Must stay last: the lookups above and the `platos` iterator read from `documento`, which this
  // move gives away.
  e.documento = std::move(documento);
  return e;
}

Json to_json(const DiaDestacado& r) {
  Json j = Json::object();
  j["fecha"] = r.fecha;
  j["ingresos"] = r.ingresos.to_json();
  return j;
}

Json to_json(const ResumenDiaSemana& r) {
  Json j = Json::object();
  j["clientes"] = r.clientes.to_json();
  j["ingresos"] = r.ingresos.to_json();
  j["count"] = r.count;
  j["media_clientes"] = r.media_clientes;
  j["media_ingresos"] = r.media_ingresos;
  return j;
}

Json to_json(const ResumenPlato& r) {
  Json j = Json::object();
  j["cantidad"] = r.cantidad.to_json();
  j["ingresos"] = r.ingresos.to_json();
  j["coste"] = r.coste.to_json();
  return j;
}

Json to_json(const ResumenRegistro& r) {
  Json j = Json::object();
  j["periodo_dias"] = r.periodo_dias;
  j["dias_registrados"] = r.dias_registrados;
  j["total_clientes"] = r.total_clientes.to_json();
  j["media_clientes_dia"] = r.media_clientes_dia;
  j["total_ingresos"] = r.total_ingresos.to_json();
  j["media_ingresos_dia"] = r.media_ingresos_dia;
  j["total_costes_mp"] = r.total_costes_mp.to_json();
  // Written through `Numero`, so a month without revenue shows the integer 0, not 0.0.
  j["pct_mp"] = r.pct_mp.to_json();
  j["total_beneficio"] = r.total_beneficio.to_json();
  j["media_beneficio_dia"] = r.media_beneficio_dia;
  j["ticket_medio"] = r.ticket_medio.to_json();
  j["mejor_dia"] = to_json(r.mejor_dia);
  j["peor_dia"] = to_json(r.peor_dia);
  // Keyed by weekday name, so a repeated name would keep only its last group.
  Json dias = Json::object();
  for (const auto& [nombre, d] : r.por_dia_semana)
    dias[nombre] = to_json(d);
  j["por_dia_semana"] = std::move(dias);
  // Each dish is a two-element array, name then figures, inside an outer array that keeps the
  // ranking order of `top_platos`.
  Json platos = Json::array();
  for (const auto& [nombre, p] : r.top_platos)
    platos.push_back(Json::array({nombre, to_json(p)}));
  j["top_platos"] = std::move(platos);
  return j;
}

Json to_json(const Prediccion7Dias& r) {
  Json j = Json::object();
  j["ingresos_total"] = r.ingresos_total;
  j["ingresos_medio"] = r.ingresos_medio;
  j["clientes_total"] = r.clientes_total;
  return j;
}

Json to_json(const TendenciasRegistro& r) {
  Json j = Json::object();
  j["tendencia_ingresos"] = r.tendencia_ingresos;
  j["cambio_diario_ingresos"] = r.cambio_diario_ingresos;
  j["tendencia_clientes"] = r.tendencia_clientes;
  j["cambio_diario_clientes"] = r.cambio_diario_clientes;
  j["prediccion_7_dias"] = to_json(r.prediccion_7_dias);
  j["dia_mas_rentable"] = r.dia_mas_rentable;
  j["datos_analizados"] = r.datos_analizados;
  return j;
}

}  // namespace fondalia
