/*
 * Adds up the register days of one month and words the result as an offer for the user. Months are
 * matched and named by character position, without parsing dates.
 */
#include "core/register/register_month.hpp"

#include <array>

#include "core/text/format.hpp"

namespace fondalia {

std::optional<MesDelRegistro> mes_del_registro(const std::vector<EntradaDiaria>& dias,
                                               const std::string& mes) {
  MesDelRegistro m;
  m.mes = mes;
  for (const EntradaDiaria& e : dias) {
    // The length test must come first, since `fecha[7]` is read; the dash there keeps "2024-110"
    // out of "2024-11".
    if (e.fecha.size() < 8 || e.fecha.compare(0, 7, mes) != 0 || e.fecha[7] != '-') continue;
    ++m.dias;
    m.clientes += e.clientes_total;
    // A day without revenue still counts as a day and adds its covers.
    if (e.ingresos) m.ingresos += *e.ingresos;
  }
  if (m.dias == 0) return std::nullopt;
  return m;
}

std::string nombre_del_mes(const std::string& mes) {
  static constexpr std::array<const char*, 12> kNombres = {
      "enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
      "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
  if (mes.size() != 7) return mes;
  // "2024-11" gives 1 * 10 + 1 = 11, so index 10, "noviembre"; a month 13 returns the text as it
  // came.
  const int m = (mes[5] - '0') * 10 + (mes[6] - '0');
  return m >= 1 && m <= 12 ? kNombres[static_cast<std::size_t>(m - 1)] : mes;
}

std::string oferta_del_registro(const MesDelRegistro& m) {
  return "Usar el registro diario de " + nombre_del_mes(m.mes) + ": " +
         fmt_fixed(m.clientes.valor(), 0, true) + " clientes, " +
         fmt_fixed(m.ingresos.valor(), 0, true) + "€";
}

}  // namespace fondalia
