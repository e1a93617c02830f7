// The financial health score of the month: five factors, each scored against its ideal,
// summed to a level, with a recommendation for each weak factor. A plain formula on the
// record; it needs no trained model.
#pragma once

#include <string>
#include <vector>

#include "core/io/json.hpp"
#include "core/model/restaurant_data.hpp"

namespace fondalia {

struct HealthFactor {
  std::string factor;
  double score = 0;  // rounded to 1 decimal
  int max = 0;
  std::string valor;
  std::string ideal;
};

// Without a data record only `score` (0) and an empty `details` are meaningful, and
// to_json writes just those two keys.
struct HealthScore {
  bool sin_datos = false;
  double score = 0;  // total rounded to 1 decimal
  std::string nivel;
  std::vector<HealthFactor> details;
  std::vector<std::string> recomendaciones;
};

HealthScore puntuacion_salud(const DatosRestaurante& d);
// One line per factor below 70 % of its maximum (read on the rounded points), and a
// general warning when the unrounded total is below 40.
std::vector<std::string> recomendaciones_salud(const std::vector<HealthFactor>& details,
                                               double score);

Json to_json(const HealthFactor& r);
Json to_json(const HealthScore& r);

}  // namespace fondalia
