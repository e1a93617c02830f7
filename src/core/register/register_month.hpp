// The days of one calendar month in the daily register, added up, so that the data form
// can offer them as the month's covers and revenue.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/register/daily_register_records.hpp"

namespace fondalia {

struct MesDelRegistro {
  std::string mes;  // "AAAA-MM"
  long long dias = 0;
  Numero clientes;  // covers of lunch and dinner
  Numero ingresos;
};

// The days dated in `mes` ("AAAA-MM"); none when the register holds no day of it.
std::optional<MesDelRegistro> mes_del_registro(const std::vector<EntradaDiaria>& dias,
                                               const std::string& mes);

// "Usar el registro diario de noviembre: 2,312 clientes, 61,379€".
std::string oferta_del_registro(const MesDelRegistro& m);

// The Spanish name of the month of "AAAA-MM" ("noviembre").
std::string nombre_del_mes(const std::string& mes);

}  // namespace fondalia
