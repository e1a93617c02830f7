// The engine's health score and what-if are the core's formulas on the record it borrows,
// read at call time; without a record they give the empty answers.
#include <gtest/gtest.h>

#include "ml/kitchora_engine.hpp"

namespace fondalia {
namespace {

DatosRestaurante mes() {
  DatosRestaurante d;
  d.platos = {Plato("A", 12.35, 3.1, 713, "principal"), Plato("B", 7.15, 1.9, 1111, "postre")};
  d.alquiler = 1834.17;
  d.salarios_fijos = 5210.45;
  d.coste_mp_total = 5431.77;
  d.asientos = 40;
  d.clientes_mes = 1900;
  return d;
}

TEST(EngineFormulas, WithoutRecordOnlyScoreAndEmptyDetails) {
  const KitchoraEngine engine;
  const HealthScore h = engine.health_score();
  EXPECT_EQ(h.score, 0.0);
  EXPECT_TRUE(h.details.empty());
  EXPECT_EQ(to_json(h), (Json{{"score", 0.0}, {"details", Json::array()}}));
  EXPECT_EQ(to_json(engine.whatif_simulation({10, 0, 0, 0})), to_json(ResultadoSimulacion{}));
}

TEST(EngineFormulas, ReadTheBorrowedRecordAtCallTime) {
  DatosRestaurante d = mes();
  const KitchoraEngine engine(&d);
  const CambiosSimulacion cambios{10, -5, 3, 2};
  EXPECT_EQ(to_json(engine.health_score()), to_json(puntuacion_salud(d)));
  EXPECT_EQ(to_json(engine.whatif_simulation(cambios)), to_json(simular_cambios(d, cambios)));
  const double before = engine.whatif_simulation({}).ingresos_antes;
  d.platos[0].unidades_vendidas += 100;
  EXPECT_DOUBLE_EQ(engine.whatif_simulation({}).ingresos_antes, before + 1235.0);
  EXPECT_EQ(to_json(engine.health_score()), to_json(puntuacion_salud(d)));
}

}  // namespace
}  // namespace fondalia
