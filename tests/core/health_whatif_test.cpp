// The health score and the what-if simulation: plain formulas on the record, no training.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/analysis/health_score.hpp"
#include "core/analysis/what_if.hpp"
#include "month_fixtures.hpp"

namespace fondalia {
namespace {

// Revenue of exactly `ingresos` euros from `n` dishes in `categorias` categories.
DatosRestaurante con_ingresos(double ingresos, int n = 15, int categorias = 2) {
  DatosRestaurante d;
  // The first dish carries all the revenue as one unit at price `ingresos`; the others have price
  // and units of zero. The sum is therefore the given figure with no rounding, and `n` and
  // `categorias` can vary without moving it. With n = 0 there are no dishes, so no revenue
  // whatever `ingresos` says.
  for (int i = 0; i < n; ++i)
    d.platos.emplace_back("Plato " + std::to_string(i), i == 0 ? ingresos : 0.0, 0.0,
                          i == 0 ? 1 : 0, "cat" + std::to_string(i % categorias));
  return d;
}

// Looks a factor up by its exact name and returns a reference into `h`. A temporary HealthScore
// may be passed only if the reference is used within the same full expression; otherwise the score
// must be kept in a variable.
const HealthFactor& factor(const HealthScore& h, const std::string& name) {
  for (const auto& f : h.details)
    if (f.factor == name) return f;
  // ADD_FAILURE records the error but does not leave the function, so something must still be
  // returned. A static object gives the reference a target that outlives the call.
  static HealthFactor none;
  ADD_FAILURE() << "no factor " << name;
  return none;
}

TEST(HealthScore, FactorsComeInOrderWithTheirMaximaAndIdeals) {
  const DatosRestaurante d = con_ingresos(10000);
  const HealthScore h = puntuacion_salud(d);
  // An assertion rather than an expectation, because the loop below indexes five entries. Their
  // maxima add up to 100: 25 + 20 + 15 + 20 + 20.
  ASSERT_EQ(h.details.size(), 5u);
  const std::vector<std::tuple<std::string, int, std::string>> expected = {
      {"Margen neto", 25, ">12%"},
      {"% Materia prima", 20, "30-38%"},
      {"Diversificación carta", 15, ">15 platos"},
      {"Ocupación media", 20, ">70%"},
      {"Cash flow", 20, ">10% ingresos"}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(h.details[i].factor, std::get<0>(expected[i]));
    EXPECT_EQ(h.details[i].max, std::get<1>(expected[i]));
    EXPECT_EQ(h.details[i].ideal, std::get<2>(expected[i]));
  }
  // The document is held in a variable because items() refers to it during the loop. Comparing the
  // keys as a vector also fixes their order.
  const Json j = to_json(h);
  std::vector<std::string> keys;
  for (const auto& [k, v] : j.items())
    keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"score", "nivel", "details", "recomendaciones"}));
}

TEST(HealthScore, WithoutRevenueOnlyMenuAndOccupancyScore) {
  DatosRestaurante d = con_ingresos(0, 10, 3);
  // Rent is the only cost set, so with no revenue the cash flow is the bare loss of 1,500€.
  d.alquiler = 1500;
  d.clientes_mes = 2080;  // 40 per service
  // 2080 clients over 52 services of 40 seats is exactly full. At 0.25 points per percent that
  // would be 25, but the factor stops at its maximum of 20.
  d.asientos = 40;        // 100 % occupancy
  const HealthScore h = puntuacion_salud(d);
  EXPECT_EQ(factor(h, "Margen neto").score, 0.0);
  EXPECT_EQ(factor(h, "Margen neto").valor, "0.0%");
  EXPECT_EQ(factor(h, "% Materia prima").score, 0.0);
  EXPECT_EQ(factor(h, "% Materia prima").valor, "100.0%");
  EXPECT_EQ(factor(h, "Cash flow").score, 0.0);
  EXPECT_EQ(factor(h, "Cash flow").valor, "-1,500€");
  EXPECT_EQ(factor(h, "Diversificación carta").score, 14.0);  // 0.8 × 10 + 2 × 3
  EXPECT_EQ(factor(h, "Diversificación carta").valor, "10 platos");
  EXPECT_EQ(factor(h, "Ocupación media").score, 20.0);
  // Menu and occupancy are the only contributions: 14 + 20 = 34.
  EXPECT_EQ(h.score, 34.0);
  EXPECT_EQ(h.nivel, "Débil");
  // The lines follow the order of the factors, with the warning about the whole score last. Menu
  // and occupancy score too well to be listed.
  EXPECT_EQ(
      h.recomendaciones,
      (std::vector<std::string>{
          "🔴 Margen neto: 0.0% (ideal: >12%). Prioridad ALTA.",
          "🔴 % Materia prima: 100.0% (ideal: 30-38%). Prioridad ALTA.",
          "🔴 Cash flow: -1,500€ (ideal: >10% ingresos). Prioridad ALTA.",
          "⚠️ Puntuación global baja. Se recomienda revisión urgente de costes y carta."}));
}

TEST(HealthScore, RawMaterialShareAroundThirtyFivePercent) {
  // The points fit 20 − 0.8 × the distance from 35 %. A share of 38 % loses 2.4 and gives 17.6; 30
  // % and 40 % both lose 4; 10 % and 60 % are 25 away and reach exactly 0.
  const std::vector<std::pair<double, double>> cases = {{3500, 20.0}, {3000, 16.0}, {4000, 16.0},
                                                        {3800, 17.6}, {1000, 0.0},  {6000, 0.0}};
  for (const auto& [mp, points] : cases) {
    DatosRestaurante d = con_ingresos(10000);
    d.coste_mp_total = mp;
    EXPECT_DOUBLE_EQ(factor(puntuacion_salud(d), "% Materia prima").score, points) << mp;
  }
}

TEST(HealthScore, MenuDiversification) {
  struct Case {
    int platos, categorias;
    double points;
  };
  // Points are 0.8 per dish plus 2 per category, up to 15. Twenty dishes in one category would
  // give 18 and are held at 15; one dish gives 0.8 + 2 = 2.8; an empty menu has no category either
  // and gives 0.
  for (const Case& c : {Case{10, 3, 14.0}, Case{20, 1, 15.0}, Case{1, 1, 2.8}, Case{0, 1, 0.0}}) {
    const DatosRestaurante d = con_ingresos(1000, c.platos, c.categorias);
    const HealthScore score = puntuacion_salud(d);  // the factor refers into it
    const HealthFactor& f = factor(score, "Diversificación carta");
    EXPECT_DOUBLE_EQ(f.score, c.points) << c.platos;
    EXPECT_EQ(f.valor, std::to_string(c.platos) + " platos");
  }
  // Categories are compared as exact texts.
  DatosRestaurante d = con_ingresos(1000, 2, 1);
  // Differing only in the capital, these count as two categories: 1.6 + 4 = 5.6. Folded into one
  // they would give 3.6.
  d.platos[0].categoria = "Postre";
  d.platos[1].categoria = "postre";
  EXPECT_DOUBLE_EQ(factor(puntuacion_salud(d), "Diversificación carta").score, 5.6);
}

TEST(HealthScore, RecommendationThresholdsUseTheRoundedPoints) {
  // Occupancy points = 0.25 × occupancy, out of 20: 32 % → ratio 0.4, 56 % → 0.7.
  struct Case {
    long long clientes;  // per month, 52 services of 100 seats
    const char* text;    // the occupancy recommendation, or "" for none
  };
  // The rows sit on and around the limits. 1664 of 5200 seats is 32 %, or 8 points, and 8 / 20 =
  // 0.4 is already the milder message; 1612 is 31 %, which stays below 0.4. 2912 gives 14 points,
  // and a ratio of 0.7 no longer gets a recommendation.
  const Case cases[] = {
      {1664, "🟡 Ocupación media: 32% (ideal: >70%). Mejorable."},
      {1612, "🔴 Ocupación media: 31% (ideal: >70%). Prioridad ALTA."},
      {2600, "🟡 Ocupación media: 50% (ideal: >70%). Mejorable."},
      {2912, ""},
  };
  for (const Case& c : cases) {
    DatosRestaurante d = con_ingresos(10000);
    d.asientos = 100;
    d.clientes_mes = c.clientes;
    const HealthScore h = puntuacion_salud(d);
    // Stays empty when no recommendation names the factor, which is what the row with "" expects.
    std::string found;
    for (const auto& r : h.recomendaciones)
      if (r.find("Ocupación media") != std::string::npos) found = r;
    EXPECT_EQ(found, c.text) << c.clientes;
  }
  DatosRestaurante d = con_ingresos(10000);
  d.asientos = 100;
  d.clientes_mes = 2600;
  EXPECT_DOUBLE_EQ(factor(puntuacion_salud(d), "Ocupación media").score, 12.5);
}

TEST(HealthScore, LevelComesFromTheUnroundedTotal) {
  // Margin 16.64 % → 24.96 points; share 35 % → 20; 15 dishes in 2 categories → 15;
  // no seats → 0; cash flow ratio 17.64 % → 20. Total 79.96.
  DatosRestaurante d = con_ingresos(10000);
  d.coste_mp_total = 3500;
  d.alquiler = 4736;
  // Depreciation counts as a cost in the margin but is added back in the cash flow. That is why
  // the ratios differ: costs of 8336 leave 16.64 %, and the 100 returned makes 17.64 %.
  d.amortizaciones = 100;
  const HealthScore h = puntuacion_salud(d);
  EXPECT_EQ(factor(h, "Margen neto").score, 25.0);  // 24.96 with one decimal
  EXPECT_EQ(factor(h, "Cash flow").score, 20.0);
  EXPECT_EQ(h.score, 80.0);
  // The displayed score rounds to 80.0, yet the level is still the one for 79.96. LevelWords shows
  // a total of 85 reading "Excelente".
  EXPECT_EQ(h.nivel, "Bueno");
}

TEST(HealthScore, LevelWords) {
  // Occupancy alone moves the total: base of 0 + 0 + 15 + occupancy + 0 without revenue.
  struct Case {
    long long clientes;
    const char* nivel;
  };
  // Twenty dishes in one category reach the menu maximum of 15. No clients leaves the total at 15;
  // 1040 of 5200 seats is 20 %, adds 5 points and makes 20.
  for (const Case& c : {Case{0, "Crítico"}, Case{1040, "Débil"}}) {
    DatosRestaurante d = con_ingresos(0, 20, 1);
    d.asientos = 100;
    d.clientes_mes = c.clientes;
    EXPECT_EQ(puntuacion_salud(d).nivel, c.nivel) << c.clientes;
  }
  // With revenue: share 35 % → 20, menu → 15, a loss → 0 + 0, occupancy 40 % → 10.
  DatosRestaurante d = con_ingresos(10000);
  d.coste_mp_total = 3500;
  d.alquiler = 9000;
  d.asientos = 100;
  d.clientes_mes = 2080;
  // The total is 20 + 15 + 10 = 45, since a loss gives zero points for margin and cash flow, not
  // negative ones.
  EXPECT_EQ(puntuacion_salud(d).nivel, "Regular");
  d.alquiler = 2000;      // margin 45 % → 25, cash flow → 20
  d.clientes_mes = 4160;  // 80 % → 20
  // Each factor is at its maximum here, so the total is 100.
  EXPECT_EQ(puntuacion_salud(d).nivel, "Excelente");
  d.clientes_mes = 1040;  // 20 % → 5: total 85
  EXPECT_EQ(puntuacion_salud(d).nivel, "Excelente");
  d.alquiler = 3500;        // costs 8500: margin 15 % → 22.5, cash flow 15 % → 18
  d.coste_mp_total = 5000;  // share 50 % → 8; with menu 15 and occupancy 5: 68.5
  EXPECT_EQ(puntuacion_salud(d).nivel, "Bueno");
}

TEST(HealthScore, CashFlowValueIsGroupedWithoutDecimals) {
  DatosRestaurante d = con_ingresos(10000);
  d.alquiler = 11234.4;
  EXPECT_EQ(factor(puntuacion_salud(d), "Cash flow").valor, "-1,234€");
  // The rent must go back to zero, or it would still be taken from the cash flow expected below.
  d.alquiler = 0;
  d.amortizaciones = 1234567.0 - 10000 + 1234567.0;  // counted as a cost and added back
  EXPECT_EQ(factor(puntuacion_salud(d), "Cash flow").valor, "10,000€");
}

TEST(HealthScore, NegativeOccupancyLowersTheTotal) {
  DatosRestaurante d = con_ingresos(10000);
  d.asientos = 100;
  // Unlike a loss in the margin, a negative occupancy is not held at zero: 0.25 × −10 = −2.5.
  d.clientes_mes = -520;  // −10 %
  const HealthScore h = puntuacion_salud(d);
  EXPECT_DOUBLE_EQ(factor(h, "Ocupación media").score, -2.5);
  EXPECT_EQ(factor(h, "Ocupación media").valor, "-10%");
}

// ---------------------------------------------------------------- what-if

DatosRestaurante mes_con_decimales() {
  DatosRestaurante d;
  // Prices and costs with cents have no exact binary form, so a simulation that added them up in
  // another order could differ in the last bits.
  d.platos = {Plato("A", 12.35, 3.1, 713), Plato("B", 7.15, 1.9, 1111),
              Plato("C", 18.45, 6.2, 377)};
  test::costes_con_decimales(d);
  return d;
}

TEST(WhatIf, NoChangesGiveTheRecordsOwnFiguresExactly) {
  const DatosRestaurante d = mes_con_decimales();
  // An empty set of changes means zero for each one. The comparisons are exact on purpose: a
  // tolerance would hide a result that was recomputed slightly differently from the record.
  const ResultadoSimulacion r = simular_cambios(d, {});
  EXPECT_EQ(r.ingresos_antes, d.ingresos_totales());
  EXPECT_EQ(r.costes_antes, d.costes_totales());
  EXPECT_EQ(r.ingresos_despues, r.ingresos_antes);
  EXPECT_EQ(r.costes_despues, r.costes_antes);
  EXPECT_EQ(r.beneficio_despues, r.beneficio_antes);
  EXPECT_EQ(r.margen_despues, r.margen_antes);
  EXPECT_EQ(r.impacto, 0.0);
  std::vector<std::string> keys;
  const Json j = to_json(r);
  for (const auto& [k, v] : j.items())
    keys.push_back(k);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"ingresos_antes", "ingresos_despues", "costes_antes",
                                      "costes_despues", "beneficio_antes", "beneficio_despues",
                                      "margen_antes", "margen_despues", "impacto"}));
}

TEST(WhatIf, ChangesMoveRevenueAndCostsByTheAdjustedClients) {
  const DatosRestaurante d = mes_con_decimales();
  const double I = d.ingresos_totales();
  const double mp = d.coste_mp_total;
  const double staff = d.salarios_fijos + d.seguridad_social;
  const double other_fixed =
      d.alquiler + d.seguros + d.suministros_fijos + d.amortizaciones + d.otros_fijos;
  // Variable wages follow the number of clients, so they belong here and not in `staff`, which
  // only the personnel change moves.
  const double other_var = d.salarios_variables + d.suministros_variables + d.otros_variables;
  struct Case {
    const char* name;
    CambiosSimulacion c;
    double revenue_factor, mp_factor, clients_factor, staff_factor;
  };
  // The four changes are price, raw material, clients and personnel, in percent. Each 10 % of
  // price moves clients 3 % the other way: +10 gives 0.97 clients and 1.1 × 0.97 = 1.067 revenue.
  // Combined changes multiply, so +30 with +50 clients gives 1.5 × 0.91 = 1.365.
  const Case cases[] = {
      {"precio +10", {10, 0, 0, 0}, 1.067, 0.97, 0.97, 1.0},
      {"precio -20", {-20, 0, 0, 0}, 0.848, 1.06, 1.06, 1.0},
      {"precio +30 y clientes +50", {30, 0, 50, 0}, 1.3 * 1.365, 1.365, 1.365, 1.0},
      {"materia prima -10", {0, -10, 0, 0}, 1.0, 0.9, 1.0, 1.0},
      {"personal +10", {0, 0, 0, 10}, 1.0, 1.0, 1.0, 1.1},
      {"clientes -12.5", {0, 0, -12.5, 0}, 0.875, 0.875, 0.875, 1.0},
  };
  for (const Case& c : cases) {
    const ResultadoSimulacion r = simular_cambios(d, c.c);
    // Rent and the other fixed costs stay put. Raw material has its own factor because it moves
    // both with clients and with its own price.
    const double costs =
        other_fixed + staff * c.staff_factor + mp * c.mp_factor + other_var * c.clients_factor;
    // A tolerance is needed here because the expected figures multiply whole totals by a factor,
    // which may round differently from the simulation.
    EXPECT_NEAR(r.ingresos_despues, I * c.revenue_factor, 1e-9) << c.name;
    EXPECT_NEAR(r.costes_despues, costs, 1e-9) << c.name;
    EXPECT_NEAR(r.beneficio_despues, I * c.revenue_factor - costs, 1e-9) << c.name;
    EXPECT_NEAR(r.impacto, r.beneficio_despues - r.beneficio_antes, 1e-9) << c.name;
    EXPECT_NEAR(r.margen_despues, r.beneficio_despues / r.ingresos_despues * 100, 1e-12);
  }
  // Neither change touches revenue, so the impact is just the cost saved, or the cost added with
  // its sign reversed.
  EXPECT_NEAR(simular_cambios(d, {0, -10, 0, 0}).impacto, 0.1 * mp, 1e-9);
  EXPECT_NEAR(simular_cambios(d, {0, 0, 0, 10}).impacto, -0.1 * staff, 1e-9);
}

TEST(WhatIf, WithoutRevenueMarginsAreZeroAndCostsStillMove) {
  DatosRestaurante d = mes_con_decimales();
  // Raw material is a monthly total of its own, so it survives the removal of the dishes and can
  // still rise by 20 %.
  d.platos.clear();
  const ResultadoSimulacion r = simular_cambios(d, {0, 20, 0, 10});
  EXPECT_EQ(r.ingresos_antes, 0.0);
  EXPECT_EQ(r.margen_antes, 0.0);
  EXPECT_EQ(r.margen_despues, 0.0);
  EXPECT_GT(r.costes_despues, r.costes_antes);
  // A price cut so deep that revenue turns negative also gives a margin of 0.
  const DatosRestaurante e = mes_con_decimales();
  // Price falls to −0.5 and clients rise to 1.45, which makes revenue −0.725 times the original.
  // Dividing a loss by negative revenue would show a positive margin, hence the 0.
  EXPECT_EQ(simular_cambios(e, {-150, 0, 0, 0}).margen_despues, 0.0);
}

}  // namespace
}  // namespace fondalia
