// The records of the daily register: the number kind the register file keeps, a stored
// day, what a caller passes to store one, and the summary and trend records read back.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/analysis/analysis_records.hpp"  // to_json of ErrorRecord and Result<T>
#include "core/io/json.hpp"
#include "core/io/result.hpp"

namespace fondalia {

// A number as the register file holds it. Whole numbers stay whole (covers, units) and
// amounts stay real (1000.0), and sums keep that kind: whole plus whole is whole, anything
// with a real is real. A whole sum that would overflow becomes real.
class Numero {
 public:
  constexpr Numero() = default;  // whole 0
  constexpr Numero(int v) : entero_(true), i_(v) {}
  constexpr Numero(long long v) : entero_(true), i_(v) {}
  constexpr Numero(double v) : entero_(false), d_(v) {}

  bool es_entero() const { return entero_; }
  double valor() const { return entero_ ? static_cast<double>(i_) : d_; }
  bool finito() const;

  friend Numero operator+(const Numero& a, const Numero& b);
  friend Numero operator-(const Numero& a, const Numero& b);
  friend Numero operator*(const Numero& a, const Numero& b);
  Numero& operator+=(const Numero& b) { return *this = *this + b; }

  // Whole numbers as JSON integers, the rest as JSON reals.
  Json to_json() const;
  // The number of a JSON value; none for anything else (text, true/false, null).
  static std::optional<Numero> from_json(const Json& v);
  // As quoted in advice texts: "12" for a whole number, "12.0" or "12.5" for a real.
  std::string texto() const;

 private:
  bool entero_ = true;
  long long i_ = 0;
  double d_ = 0.0;
};

// One dish line of a stored day.
struct PlatoVendido {
  std::string nombre;
  Numero cantidad = 0;  // units sold
  Numero precio = 0.0;  // unit sale price
  Numero coste = 0.0;   // unit cost
};

// What a caller stores for one day. Unset members are left out of the stored day (and count
// 0 in every sum). Members are stored in the order declared here, `otros` last.
struct DatosDia {
  std::optional<long long> clientes_comida, clientes_cena;
  std::optional<double> ingresos, costes_mp, costes_personal;
  std::optional<std::string> dia_semana, clima, notas;
  std::optional<std::vector<PlatoVendido>> platos_vendidos;
  // Further members kept as given (names fecha, ts, clientes_total and beneficio are the
  // register's own and are ignored here).
  std::vector<std::pair<std::string, Json>> otros;
};

// A stored day. The typed members are what the register and its screen read; `documento`
// is the day exactly as the file holds it (member order, number kinds, members the register
// does not read), so that saving never alters what it did not touch.
struct EntradaDiaria {
  std::string fecha;
  std::string ts;
  std::optional<Numero> clientes_comida, clientes_cena, ingresos, costes_mp, costes_personal;
  std::optional<std::string> dia_semana, clima, notas;
  std::vector<PlatoVendido> platos_vendidos;  // empty when the day has none
  Numero clientes_total = 0;
  Numero beneficio = 0;
  Json documento;

  // The typed view of a stored object; none when it is not an object with a text `fecha`.
  static std::optional<EntradaDiaria> from_json(Json documento);
  const Json& to_json() const { return documento; }

 private:
  friend class DailyRegister;
  // The day as laid out inside the register file, kept so that a save only lays out the
  // days that changed.
  std::shared_ptr<const std::string> texto_archivo_;
};

struct DiaDestacado {
  std::string fecha;
  Numero ingresos;
};

struct ResumenDiaSemana {
  Numero clientes;
  Numero ingresos;
  long long count = 0;
  double media_clientes = 0;
  double media_ingresos = 0;
};

struct ResumenPlato {
  Numero cantidad;
  Numero ingresos;
  Numero coste;
};

// Totals and means over a window of stored days.
struct ResumenRegistro {
  long long periodo_dias = 0;
  long long dias_registrados = 0;
  Numero total_clientes;
  double media_clientes_dia = 0;
  Numero total_ingresos;
  double media_ingresos_dia = 0;
  Numero total_costes_mp;
  Numero pct_mp;  // whole 0 when there is no revenue
  Numero total_beneficio;
  double media_beneficio_dia = 0;
  Numero ticket_medio;  // whole 0 when there are no covers
  DiaDestacado mejor_dia, peor_dia;
  // Weekday groups in order of first occurrence.
  std::vector<std::pair<std::string, ResumenDiaSemana>> por_dia_semana;
  // The best-selling dishes, at most 10, most units first.
  std::vector<std::pair<std::string, ResumenPlato>> top_platos;
};

struct Prediccion7Dias {
  double ingresos_total = 0;  // rounded to two decimals
  double ingresos_medio = 0;  // rounded to two decimals
  long long clientes_total = 0;
};

// Straight-line trends of revenue and covers over a window of stored days.
struct TendenciasRegistro {
  std::string tendencia_ingresos;
  double cambio_diario_ingresos = 0;  // slope rounded to two decimals
  std::string tendencia_clientes;
  double cambio_diario_clientes = 0;  // slope rounded to two decimals
  Prediccion7Dias prediccion_7_dias;
  std::string dia_mas_rentable;  // empty when no day has a weekday
  long long datos_analizados = 0;
  // The unrounded slopes the trend words come from (not part of the JSON).
  double pendiente_ingresos = 0;
  double pendiente_clientes = 0;
};

Json to_json(const DiaDestacado& r);
Json to_json(const ResumenDiaSemana& r);
Json to_json(const ResumenPlato& r);
Json to_json(const ResumenRegistro& r);
Json to_json(const Prediccion7Dias& r);
Json to_json(const TendenciasRegistro& r);

}  // namespace fondalia
