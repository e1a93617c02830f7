// The financial analysis against worked examples, thresholds and degenerate months.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/analysis/analysis_engine.hpp"
#include "core/model/config.hpp"

namespace fondalia {
namespace {

// Revenue 30000 from 1500 dishes; fixed 12000 (1000 of it depreciation); variable 12000
// (9000 raw material); 26 days, 2 services, 1300 covers, 50 seats.
DatosRestaurante example_month() {
  // Opening days and services are left at their defaults of 26 and 2, so 1300 covers give 1300 /
  // 52 = 25 per service, half of the 50 seats. Later tests count on a profit of 30000 - 24000 =
  // 6000.
  DatosRestaurante d;
  d.nombre_restaurante = "Casa Pepa";
  d.platos = {Plato("Menú", 20.0, 6.0, 1500)};
  d.alquiler = 5000;
  d.salarios_fijos = 6000;
  d.amortizaciones = 1000;
  // Equal to 1500 dishes at 6 each, but typed in by hand: the monthly total is not summed from the
  // dishes, so a test that changes the units must change this figure too.
  d.coste_mp_total = 9000;
  d.salarios_variables = 3000;
  d.clientes_mes = 1300;
  d.asientos = 50;
  return d;
}

TEST(RestaurantData, NewRecordAndDerivedTotals) {
  // A fresh record has to be usable before anything is typed in: with no dishes, covers or seats,
  // the averages come out as 0 instead of dividing by zero.
  DatosRestaurante d;
  EXPECT_EQ(d.dias_apertura_mes, 26);
  EXPECT_EQ(d.servicios_por_dia, 2);
  EXPECT_EQ(d.tipo_restaurante, "tradicional");
  EXPECT_EQ(d.ingresos_totales(), 0.0);
  EXPECT_EQ(d.ticket_medio(), 0.0);
  EXPECT_EQ(d.ocupacion_media(), 0.0);

  Plato p("Cachopo", 20, 6, 100);
  EXPECT_EQ(p.categoria, "principal");
  EXPECT_DOUBLE_EQ(p.margen_bruto(), 14);
  EXPECT_DOUBLE_EQ(p.pct_coste_mp(), 30);
  EXPECT_DOUBLE_EQ(p.pvp_con_iva(), 22);
  EXPECT_DOUBLE_EQ(p.ingresos_totales(), 2000);
  // With a price of 0 the two percentages have no divisor and fall back to 0, while the margin is
  // a plain subtraction and still shows the loss of 0 - 6.
  p.precio_venta = 0;
  EXPECT_EQ(p.pct_coste_mp(), 0);
  EXPECT_EQ(p.pct_margen(), 0);
  EXPECT_DOUBLE_EQ(p.margen_bruto(), -6);

  // 1300 covers over 26 × 2 = 52 services is 25 each, and 25 of 50 seats is 50 %. With 20 seats
  // the same 25 covers give 125 %, which stands for tables used more than once.
  d.clientes_mes = 1300;
  EXPECT_DOUBLE_EQ(d.clientes_por_servicio(), 25);
  d.asientos = 50;
  EXPECT_DOUBLE_EQ(d.ocupacion_media(), 50);
  d.asientos = 20;
  EXPECT_DOUBLE_EQ(d.ocupacion_media(), 125);  // not capped
  // 1000 / 52 is kept as a fraction, not cut to 19 covers.
  d.clientes_mes = 1000;
  EXPECT_NEAR(d.clientes_por_servicio(), 19.2307692, 1e-6);
  // Zero services makes the divisor zero: covers per service drop to 0, and occupancy, which is
  // built on them, follows.
  d.servicios_por_dia = 0;
  EXPECT_EQ(d.clientes_por_servicio(), 0);
  EXPECT_EQ(d.ocupacion_media(), 0);

  // The dishes' own costs never feed the month's variable costs.
  d.platos = {Plato("A", 10, 3, 10)};
  // Raising the dish's own cost from 3 to 9 afterwards must leave the total at the 500 typed here.
  d.coste_mp_total = 500;
  d.platos[0].coste_mp = 9;
  EXPECT_EQ(d.costes_variables_total(), 500);
}

TEST(RestaurantData, HugeTypedCountsDoNotOverflow) {
  // Figures typed in the window are not range-checked like session files: the sums and
  // products over them saturate or run in reals instead of overflowing.
  constexpr long long kMax = std::numeric_limits<long long>::max();
  DatosRestaurante d;
  // The first two counts alone pass the largest long long, so the sum has to stop at kMax. The
  // third dish checks that adding 7 more to a saturated sum does not wrap round either.
  d.platos = {Plato("A", 10, 3, kMax - 5), Plato("B", 10, 3, kMax - 5), Plato("C", 10, 3, 7)};
  EXPECT_EQ(d.unidades_totales(), kMax);
  const auto pm = AnalisisFinanciero(d).punto_muerto();
  ASSERT_FALSE(is_error(pm));
  EXPECT_EQ(std::get<PuntoMuerto>(pm).platos_actuales, kMax);
  const auto me = AnalisisFinanciero(d).menu_engineering();
  // The classification needs popularity shares and an average margin over the same huge counts, so
  // it must still yield one entry per dish instead of an error.
  ASSERT_FALSE(is_error(me));
  EXPECT_EQ(std::get<MenuEngineering>(me).clasificacion.size(), 3u);

  // A negative count is neither rejected nor raised to 0 by the sum: 4 - 1 = 3. Saturation must
  // leave ordinary sums like this one exact.
  d.platos = {Plato("A", 10, 3, 4), Plato("B", 10, 3, -1)};
  EXPECT_EQ(d.unidades_totales(), 3);

  d.clientes_mes = 1000;
  // The product of days and services is 16e24, far beyond the 9.2e18 or so that a long long holds,
  // so the multiplication has to be done in reals.
  d.dias_apertura_mes = d.servicios_por_dia = 4'000'000'000'000;
  EXPECT_DOUBLE_EQ(d.clientes_por_servicio(), 1000 / 16e24);
}

TEST(Benchmarks, LookupByLowerCasedType) {
  struct Case {
    const char* tipo;
    const char* key;
  } cases[] = {{"Fast Food", "fast food"},      {"GASTRONÓMICO", "gastronómico"},
               {"gastronomico", "tradicional"}, {"pizzería", "tradicional"},
               {"Cafetería", "cafetería"},      {"", "tradicional"}};
  // Lower-casing has to cover accented letters, since Ó must become ó to match. The accent itself
  // still counts: without it the type is unknown and takes the traditional benchmark, as does an
  // empty one.
  for (const Case& c : cases)
    EXPECT_EQ(benchmark_for(c.tipo).key, c.key) << c.tipo;
}

TEST(CostStructure, SharesFlagsAndAlertsAtThresholds) {
  struct Case {
    double coste_mp_total;
    bool ref_mp_ok;
    std::vector<std::string> alertas;
  };
  // Revenue is 30 × 1000 = 30000, so 12000 is 40 % and 12600 is 42 %. Between the reference flag
  // turning false and the first alert lies a band with no message; the alert text quotes the plain
  // 38 % reference, not the point at which it fires.
  const std::vector<Case> cases = {
      {12000, true, {}},
      {12540, true, {}},   // 41.8 % is inside the reference bound of 41.800000000000004
      {12600, false, {}},  // 42 %: outside the reference, not yet alerted
      {13110, false, {"⚠️ Materia prima (43.7%) por encima del 38%."}},  // exactly 43.7
      {13200, false, {"⚠️ Materia prima (44.0%) por encima del 38%."}},
  };
  for (const Case& c : cases) {
    DatosRestaurante d;
    d.platos = {Plato("A", 30, 5, 1000)};
    // The dish's unit cost of 5 has no part in the share: 12540 here gives 12540 / 30000 = 41.8 %.
    d.coste_mp_total = c.coste_mp_total;
    const EstructuraCostes r = AnalisisFinanciero(d).analisis_costes();
    EXPECT_EQ(r.ref_mp_ok, c.ref_mp_ok) << c.coste_mp_total;
    EXPECT_EQ(r.alertas, c.alertas) << c.coste_mp_total;
  }
}

TEST(CostStructure, StaffAndTotalCostAlerts) {
  DatosRestaurante d;
  d.platos = {Plato("A", 100, 5, 100)};  // revenue 10000
  d.salarios_fijos = 3500;               // staff 35 %
  d.otros_variables = 6100;              // total 96 %
  const EstructuraCostes r = AnalisisFinanciero(d).analisis_costes();
  // The vectors are compared whole, so this fixes the order (staff first, then the total, then the
  // critical line) as well as the wording, and an extra alert fails the test.
  const std::vector<std::string> expected = {"⚠️ Personal (35.0%) elevado (ref: 30%).",
                                             "🚨 Costes >85% de ingresos. Margen muy ajustado.",
                                             "🚨 CRÍTICO: costes casi igualan ingresos."};
  EXPECT_EQ(r.alertas, expected);
  EXPECT_FALSE(r.ref_personal_ok);

  // 3300 + 5200 = 8500 puts both limits to the test at once: a share equal to its limit passes,
  // and just what lies above it is flagged.
  d.salarios_fijos = 3300;   // exactly 33 %: within reference
  d.otros_variables = 5200;  // exactly 85 %: no alert
  const EstructuraCostes r2 = AnalisisFinanciero(d).analisis_costes();
  EXPECT_TRUE(r2.ref_personal_ok);
  EXPECT_TRUE(r2.alertas.empty());
}

TEST(CostStructure, CriticalAlertSaysWhenCostsAlreadyExceedRevenue) {
  struct Case {
    double otros_variables;  // revenue 10000, staff 3000
    const char* critical;    // the last alert, or none
  } cases[] = {
      {6000, "🚨 Costes >85% de ingresos. Margen muy ajustado."},  // 90 %
      {6600, "🚨 CRÍTICO: costes casi igualan ingresos."},         // 96 %
      {7000, "🚨 CRÍTICO: costes casi igualan ingresos."},         // exactly 100 %
      {7001, "🚨 CRÍTICO: los costes superan los ingresos."},      // 100.01 %
      {20000, "🚨 CRÍTICO: los costes superan los ingresos."},     // 230 %
  };
  for (const Case& c : cases) {
    DatosRestaurante d;
    d.platos = {Plato("A", 100, 5, 100)};
    // Staff at 3000 / 10000 = 30 % stays under its own alert, so the alerts counted below come
    // from the total cost alone.
    d.salarios_fijos = 3000;
    d.otros_variables = c.otros_variables;
    const EstructuraCostes r = AnalisisFinanciero(d).analisis_costes();
    // The expected text also tells how many alerts to expect: a critical line comes after the 85 %
    // one, making two, while at 90 % the 85 % line stands alone and is both first and last.
    const bool critical = std::string(c.critical).find("CRÍTICO") != std::string::npos;
    // This has to be an ASSERT: front() and back() on an empty vector are undefined, so the test
    // must stop before reaching them.
    ASSERT_EQ(r.alertas.size(), critical ? 2u : 1u) << c.otros_variables;
    EXPECT_EQ(r.alertas.front(), "🚨 Costes >85% de ingresos. Margen muy ajustado.");
    EXPECT_EQ(r.alertas.back(), c.critical) << c.otros_variables;
  }
  // No revenue at all: every share is 0 and nothing is alerted.
  DatosRestaurante none;
  none.alquiler = 500;
  EXPECT_TRUE(AnalisisFinanciero(none).analisis_costes().alertas.empty());
}

TEST(CostStructure, OverheadShareIsWhatIsNeitherRawMaterialNorStaff) {
  struct Case {
    const char* what;
    double rent, supplies, other_variable;
    double expected;  // % of revenue
  };
  // Revenue 10000, raw material 3000, staff 2500 + 500 + 200 in every case.
  const Case cases[] = {
      {"profit left over", 1200, 300, 0, 15.0},
      // A loss: the share stays what was spent, the profit never enters it.
      {"loss", 4000, 1000, 2000, 70.0},
      {"no overheads at all", 0, 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    // Raw material is 30 % and staff 2500 + 500 + 200 = 3200, or 32 %. In the loss case overheads
    // are 4000 + 1000 + 2000 = 7000, or 70 %, and the total reaches 132 %; taking overheads as
    // what is left of 100 % would give 38.
    DatosRestaurante d;
    d.platos = {Plato("A", 100, 30, 100)};
    d.coste_mp_total = 3000;
    d.salarios_fijos = 2500;
    d.seguridad_social = 500;
    d.salarios_variables = 200;
    d.alquiler = c.rent;
    d.suministros_variables = c.supplies;
    d.otros_variables = c.other_variable;
    const EstructuraCostes r = AnalisisFinanciero(d).analisis_costes();
    EXPECT_NEAR(r.pct_gastos_generales, c.expected, 1e-9) << c.what;
    // The three shares must add up to the total cost share even above 100 %, so a cost counted in
    // two groups or in none shows up here.
    EXPECT_NEAR(r.pct_materia_prima + r.pct_personal + r.pct_gastos_generales, r.pct_costes_totales,
                1e-9)
        << c.what;
  }
}

TEST(CostStructure, EveryCostFieldFallsInExactlyOneGroup) {
  // Each field set to a distinct power of two, so a field counted twice or left out shows.
  DatosRestaurante d;
  d.platos = {Plato("A", 100, 5, 100)};  // revenue 10000
  // The position in this list sets the weight: rent is 1, insurance 2, fixed salaries 4, and so on
  // up to 1024 for other variable costs. The sums below rely on this order, so a new field goes at
  // the end, where it leaves the existing weights alone.
  double DatosRestaurante::*const campos[] = {
      &DatosRestaurante::alquiler,           &DatosRestaurante::seguros,
      &DatosRestaurante::salarios_fijos,     &DatosRestaurante::seguridad_social,
      &DatosRestaurante::suministros_fijos,  &DatosRestaurante::amortizaciones,
      &DatosRestaurante::otros_fijos,        &DatosRestaurante::coste_mp_total,
      &DatosRestaurante::salarios_variables, &DatosRestaurante::suministros_variables,
      &DatosRestaurante::otros_variables};
  double valor = 1;
  for (double DatosRestaurante::*campo : campos) {
    d.*campo = valor;
    valor *= 2;
  }
  EXPECT_EQ(d.coste_personal_fijo(), 4 + 8);
  EXPECT_EQ(d.coste_personal(), 4 + 8 + 256);
  EXPECT_EQ(d.otros_costes_fijos(), 1 + 2 + 16 + 32 + 64);
  EXPECT_EQ(d.otros_costes_variables(), 512 + 1024);
  // Both sides come to 2047, the sum of the eleven weights: 128 + 268 + 115 + 1536. Whole numbers
  // this small are exact in a double, so plain equality is enough.
  EXPECT_EQ(
      d.coste_mp_total + d.coste_personal() + d.otros_costes_fijos() + d.otros_costes_variables(),
      d.costes_totales());

  const EstructuraCostes r = AnalisisFinanciero(d).analisis_costes();
  EXPECT_DOUBLE_EQ(r.pct_personal, 2.68);
  EXPECT_DOUBLE_EQ(r.pct_materia_prima, 1.28);
}

TEST(CostStructure, NoRevenueGivesZeroSharesAndNoAlerts) {
  // Costs without sales: the shares cannot be computed and read 0, but the loss is still reported
  // in euros as 0 - 1500. The zero shares are also what keeps the alerts quiet.
  DatosRestaurante d;
  d.alquiler = 1000;
  d.coste_mp_total = 500;
  const EstructuraCostes r = AnalisisFinanciero(d).analisis_costes();
  EXPECT_EQ(r.pct_costes_totales, 0);
  EXPECT_EQ(r.pct_materia_prima, 0);
  EXPECT_EQ(r.pct_gastos_generales, 0);
  EXPECT_EQ(r.margen_neto_pct, 0);
  EXPECT_EQ(r.beneficio_neto, -1500);
  EXPECT_TRUE(r.alertas.empty());
}

TEST(BreakEven, WorkedExamplesAndErrors) {
  DatosRestaurante d = example_month();
  auto r = AnalisisFinanciero(d).punto_muerto();
  ASSERT_FALSE(is_error(r));
  // This reference points into r, so r has to stay alive and unchanged while pm is in use. The
  // later cases copy the result because their variant is a temporary.
  const PuntoMuerto& pm = std::get<PuntoMuerto>(r);
  EXPECT_DOUBLE_EQ(pm.precio_medio, 20);
  // Variable costs of 12000 over 1500 dishes are 8 each, leaving 12 of the price of 20. Fixed
  // costs of 12000 / 12 give 1000 dishes or 20000 euros, and the safety margin is (1500 - 1000) /
  // 1500 = 33.3 %.
  EXPECT_DOUBLE_EQ(pm.coste_variable_medio, 8);
  EXPECT_DOUBLE_EQ(pm.punto_muerto_unidades, 1000);
  EXPECT_DOUBLE_EQ(pm.punto_muerto_euros, 20000);
  EXPECT_NEAR(pm.margen_seguridad_pct, 33.333333, 1e-5);
  EXPECT_TRUE(pm.superado);
  EXPECT_EQ(pm.platos_para_rentabilidad, 0);

  // Short of the break-even: 900 dishes for 18000 with variable costs 7200.
  d.platos = {Plato("Menú", 20.0, 6.0, 900)};
  // 7200 / 900 keeps the variable cost at 8 per dish, so the break-even stays at 1000. That leaves
  // 100 dishes to go and a safety margin of (900 - 1000) / 900 = -11.1 %.
  d.coste_mp_total = 7200;
  d.salarios_variables = 0;
  const PuntoMuerto short_of = std::get<PuntoMuerto>(AnalisisFinanciero(d).punto_muerto());
  EXPECT_FALSE(short_of.superado);
  EXPECT_EQ(short_of.platos_para_rentabilidad, 100);
  EXPECT_NEAR(short_of.margen_seguridad_pct, -11.111111, 1e-5);

  // A break-even of 1000.2 dishes with 1000 sold: one dish more, rounded up.
  d.platos = {Plato("Menú", 20.0, 6.0, 1000)};
  d.coste_mp_total = 8000;
  d.alquiler = 5002.4;  // fixed 12002.4 over a contribution of 12 per dish
  const PuntoMuerto up = std::get<PuntoMuerto>(AnalisisFinanciero(d).punto_muerto());
  EXPECT_NEAR(up.punto_muerto_unidades, 1000.2, 1e-9);
  EXPECT_EQ(up.platos_para_rentabilidad, 1);
  EXPECT_FALSE(up.superado);

  DatosRestaurante no_fixed = example_month();
  // With nothing fixed to cover, the break-even is 0 dishes, so the whole of the sales is safety
  // margin.
  no_fixed.alquiler = no_fixed.salarios_fijos = no_fixed.amortizaciones = 0;
  const PuntoMuerto zero = std::get<PuntoMuerto>(AnalisisFinanciero(no_fixed).punto_muerto());
  EXPECT_EQ(zero.punto_muerto_unidades, 0);
  EXPECT_EQ(zero.margen_seguridad_pct, 100);
  EXPECT_TRUE(zero.superado);

  DatosRestaurante empty;
  EXPECT_EQ(std::get<ErrorRecord>(AnalisisFinanciero(empty).punto_muerto()).error,
            "No hay datos de ventas");

  DatosRestaurante negative = example_month();
  // 27000 + 3000 = 30000 over 1500 dishes is 20 each, so the contribution is exactly 0. That
  // already counts as the error case, since the break-even divides by the contribution.
  negative.coste_mp_total = 30000 - 3000;  // variable cost per dish equals the price
  const ErrorRecord e = std::get<ErrorRecord>(AnalisisFinanciero(negative).punto_muerto());
  EXPECT_EQ(e.error, "Margen de contribución negativo");
  ASSERT_EQ(e.extra.size(), 1u);
  EXPECT_EQ(e.extra[0].first, "margen_contribucion");
  EXPECT_EQ(e.extra[0].second, 0.0);
  // The extra figures are written as ordinary keys after the error, and a whole number held in a
  // double keeps its decimal, 0.0.
  EXPECT_EQ(dump_json(to_json(e)),
            "{\n  \"error\": \"Margen de contribución negativo\",\n"
            "  \"margen_contribucion\": 0.0\n}");
}

TEST(MenuEngineering, FourDishExample) {
  DatosRestaurante d;
  // The margins are 14, 9, 18 and 4 over 200 dishes, so the average weighted by units is (1400 +
  // 540 + 360 + 80) / 200 = 11.9. The sales shares are 50, 30, 10 and 10 % against a threshold of
  // 17.5, which is 70 % of an equal share of 25. The four dishes thus land in four different
  // classes.
  d.platos = {Plato("A", 20, 6, 100), Plato("B", 15, 6, 60), Plato("C", 25, 7, 20),
              Plato("D", 10, 6, 20)};
  const MenuEngineering me = std::get<MenuEngineering>(AnalisisFinanciero(d).menu_engineering());
  EXPECT_EQ(me.total_vendidos, 200);
  EXPECT_NEAR(me.margen_medio, 11.9, 1e-12);
  EXPECT_NEAR(me.ip_umbral, 17.5, 1e-12);
  const Categoria expected[] = {Categoria::estrella, Categoria::vaca, Categoria::puzzle,
                                Categoria::perro};
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(me.clasificacion[i].categoria, expected[i]);
  // Stars and dogs share one line per class, while cows and puzzles get a line per dish. B's raw
  // material is 6 / 15 = 40 % of its price, above the 38 % reference, so the price suggested is 6
  // / 0.38 = 15.79.
  const std::vector<std::string> recs = {
      "✅ ESTRELLAS (1): A. Mantener y promocionar.",
      "🔄 VACA 'B': Margen bajo (9.00€). Considerar subir a ~15.79€.",
      "📢 PUZZLE 'C': Buen margen pero pocas ventas. Reposicionar en carta.",
      "❌ PERROS (1): D. Evaluar eliminación."};
  EXPECT_EQ(me.recomendaciones, recs);
  EXPECT_EQ(me.de(Categoria::vaca).platos, std::vector<std::string>{"B"});
  EXPECT_DOUBLE_EQ(me.de(Categoria::estrella).beneficio, 1400);

  const Json j = to_json(me);
  // The keys are read back in the order the JSON object holds them, which here is the order of the
  // classes and not the alphabet.
  std::vector<std::string> keys;
  for (auto it = j["resumen"].begin(); it != j["resumen"].end(); ++it)
    keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"estrella", "vaca", "puzzle", "perro"}));
  EXPECT_EQ(j["clasificacion"][0]["categoria_info"]["label"], "⭐ Estrella");
}

// A cow's suggested price is always a visible rise: the reference price when raw material is
// dear, otherwise the smaller of reaching the menu's average margin and a 10 % rise, and
// never less than ten cents above the price.
TEST(MenuEngineering, CowSuggestionIsNeverBelowThePrice) {
  struct Case {
    const char* why;
    std::vector<Plato> platos;
    std::vector<std::string> cow_lines;
  } cases[] = {
      {"dear raw material: price at the reference share",
       {Plato("A", 20, 6, 100), Plato("B", 15, 6, 60), Plato("C", 25, 7, 20),
        Plato("D", 10, 6, 20)},
       {"🔄 VACA 'B': Margen bajo (9.00€). Considerar subir a ~15.79€."}},
      {"cheap raw material, average margin close: 12 + 9.50 - 9",
       {Plato("A", 20, 10, 100), Plato("B", 12, 3, 100)},
       {"🔄 VACA 'B': Margen bajo (9.00€). Considerar subir a ~12.50€."}},
      {"cheap raw material, average margin far: 10 % rise, 3.15 × 1.1 = 3.4650000000000003",
       {Plato("A", 20, 2, 100), Plato("B", 3.15, 0.5, 100)},
       {"🔄 VACA 'B': Margen bajo (2.65€). Considerar subir a ~3.47€."}},
      {"reference price exactly the price: not a rise, so the 10 % rise",
       {Plato("A", 30, 3, 100), Plato("B", 10, 3.8, 100)},
       {"🔄 VACA 'B': Margen bajo (6.20€). Considerar subir a ~11.00€."}},
      {"negative average margin: reaching it is a cut, so ten cents more",
       {Plato("A", 10, 30, 100), Plato("B", 10, 1, 100)},
       {"🔄 VACA 'A': Margen bajo (-20.00€). Considerar subir a ~78.95€.",
        "🔄 VACA 'B': Margen bajo (9.00€). Considerar subir a ~10.10€."}},
      {"margin a cent under the average: ten cents more, never the same price",
       {Plato("A", 20, 10.98, 100), Plato("B", 12, 3, 100)},
       {"🔄 VACA 'B': Margen bajo (9.00€). Considerar subir a ~12.10€."}},
  };
  for (const Case& c : cases) {
    DatosRestaurante d;
    // In the negative case the margins are -20 and 9, an average of -5.5. Reaching that from B's
    // price would mean 10 - 5.5 - 9 = -4.5, so the ten cent minimum decides and gives 10.10. In
    // the last case the average is 9.01, which asks for 12.01 and is lifted to 12.10.
    d.platos = c.platos;
    const auto me = std::get<MenuEngineering>(AnalisisFinanciero(d).menu_engineering());
    // Other classes add their own recommendations, so the cow lines are picked out by prefix and
    // compared in menu order.
    std::vector<std::string> cows;
    for (const std::string& r : me.recomendaciones)
      if (r.rfind("🔄 VACA", 0) == 0) cows.push_back(r);
    EXPECT_EQ(cows, c.cow_lines) << c.why;
  }
}

TEST(MenuEngineering, ExactComparisonsWithoutTolerance) {
  struct Case {
    double precio, coste;
    long long unidades;
    Categoria expected;
  } cases[] = {
      {20, 6, 100, Categoria::estrella},  // im exactly 1.0
      {10, 10, 5, Categoria::vaca},       // margin 0: average margin not > 0
      {14.1, 0, 41, Categoria::vaca},     // margin 14.1 over 41 units: im is a last bit below 1
  };
  for (const Case& c : cases) {
    DatosRestaurante d;
    // A dish alone on the menu has 100 % of the sales and is popular, so just its margin against
    // the average decides between star and cow. That average is its own margin multiplied and
    // divided by the units, which is where the last bit can get lost.
    d.platos = {Plato("X", c.precio, c.coste, c.unidades)};
    const auto me = std::get<MenuEngineering>(AnalisisFinanciero(d).menu_engineering());
    EXPECT_EQ(me.clasificacion[0].categoria, c.expected) << c.precio << " " << c.unidades;
  }

  // 5 dishes: the threshold is 13.999999999999998, so exactly 14 % is popular.
  DatosRestaurante five;
  // The units add up to 100, so they read directly as percentages. Each dish has a margin of 5,
  // equal to the average, which leaves popularity alone to separate stars from puzzles.
  five.platos = {Plato("A", 10, 5, 14), Plato("B", 10, 5, 30), Plato("C", 10, 5, 30),
                 Plato("D", 10, 5, 26), Plato("E", 10, 5, 0)};
  const auto me5 = std::get<MenuEngineering>(AnalisisFinanciero(five).menu_engineering());
  // Compared bit for bit on purpose: reordering the arithmetic of the threshold could round it to
  // 14 and change what this test pins down.
  EXPECT_EQ(me5.ip_umbral, 13.999999999999998);
  EXPECT_EQ(me5.clasificacion[0].categoria, Categoria::estrella);
  EXPECT_EQ(me5.clasificacion[4].categoria, Categoria::puzzle);  // 0 units: never popular
}

TEST(MenuEngineering, RecommendationLimitsAndErrors) {
  DatosRestaurante stars;
  for (char c = 'A'; c <= 'E'; ++c)
    stars.platos.emplace_back(std::string(1, c), 20, 6, 10);
  auto me = std::get<MenuEngineering>(AnalisisFinanciero(stars).menu_engineering());
  // The count covers the five stars, but the line names just the first three.
  EXPECT_EQ(me.recomendaciones,
            std::vector<std::string>{"✅ ESTRELLAS (5): A, B, C. Mantener y promocionar."});

  DatosRestaurante cows;
  // This dish lifts the average margin to (45 + 5 × 400) / 501 = 4.08, just above the 4 of the
  // other five, and so makes them cows. Without it they would match their own average and be
  // stars.
  cows.platos.emplace_back("Top", 50, 5, 1);
  for (char c = 'A'; c <= 'E'; ++c)
    cows.platos.emplace_back(std::string(1, c), 10, 6, 100);
  me = std::get<MenuEngineering>(AnalisisFinanciero(cows).menu_engineering());
  int cow_lines = 0;
  for (const auto& r : me.recomendaciones)
    cow_lines += r.rfind("🔄 VACA", 0) == 0;
  // Five cows but three lines: the number of cow suggestions is capped.
  EXPECT_EQ(cow_lines, 3);

  DatosRestaurante none;
  EXPECT_EQ(std::get<ErrorRecord>(AnalisisFinanciero(none).menu_engineering()).error,
            "No hay platos");
  // A menu whose dishes sold nothing is a different error from an empty one; with no units there
  // is nothing to divide the shares and the average margin by.
  none.platos = {Plato("A", 10, 2, 0)};
  EXPECT_EQ(std::get<ErrorRecord>(AnalisisFinanciero(none).menu_engineering()).error,
            "No hay ventas");
}

// The stock figures are one month's: the turns are counted per year (twelve such months),
// so the 20-50 band and the days of stock speak of the same year.
TEST(Stock, RotationPerYearDaysAndEfficiency) {
  struct Case {
    double si, sf, compras, rotacion, dias;
    const char* eficiencia;
  } cases[] = {
      {1000, 1000, 2500, 30, 365.0 / 30, "Buena"},
      {2000, 1000, 4500, 44, 365.0 / 44, "Buena"},
      // A month that uses up its stock 1.5 times turns 18 times a year: some 20 days of stock.
      {3000, 3000, 4500, 18, 365.0 / 18, "Baja"},
      {1000, 1000, 20000.0 / 12, 20, 18.25, "Buena"},
      {1200, 1200, 5000, 50, 7.3, "Buena"},
      {1200, 1200, 5050, 50.5, 365 / 50.5, "Muy alta"},
      {0, 0, 0, 0, INFINITY, "Baja"},
      {0, 0, 900, 0, INFINITY, "Baja"},  // no average stock: no rotation
      {100, 5000, 100, (100 + 100 - 5000) * 12 / 2550.0, INFINITY, "Baja"},
  };
  // Consumption is opening stock plus purchases less closing stock. In the second case 2000 + 4500
  // - 1000 = 5500, times 12, over an average stock of 1500, gives 44 turns. Both 20 and 50 still
  // count as good. In the last case consumption is negative: the rotation keeps its sign, but the
  // days of stock become infinite instead of negative.
  for (const Case& c : cases) {
    DatosRestaurante d;
    d.stock_inicial = c.si;
    d.stock_final = c.sf;
    d.compras_periodo = c.compras;
    const AnalisisStock s = AnalisisFinanciero(d).analisis_stock();
    EXPECT_DOUBLE_EQ(s.rotacion, c.rotacion) << c.si << "/" << c.sf << "/" << c.compras;
    EXPECT_DOUBLE_EQ(s.dias_stock, c.dias) << c.si << "/" << c.sf << "/" << c.compras;
    EXPECT_EQ(s.eficiencia, c.eficiencia) << c.si << "/" << c.sf << "/" << c.compras;
  }
}

TEST(Stock, WilsonOrderQuantity) {
  DatosRestaurante d;
  // The record is left empty because the result depends on the three arguments alone.
  const AnalisisFinanciero a(d);
  const ModeloWilson w = std::get<ModeloWilson>(a.modelo_wilson(1000, 50, 2));
  // The quantity is the square root of 2 × 1000 × 50 / 2 = 50000, about 223.6. That makes 1000 /
  // 223.6 = 4.47 orders a year, one each 365 / 4.47 = 81.6 days. Ordering and holding cost 223.6
  // each at this point, 447.2 together.
  EXPECT_NEAR(w.cantidad_optima, 223.6068, 1e-4);
  EXPECT_NEAR(w.numero_pedidos_año, 4.4721, 1e-4);
  EXPECT_NEAR(w.dias_entre_pedidos, 81.6165, 1e-4);
  EXPECT_NEAR(w.coste_total_gestion, 447.2136, 1e-4);
  EXPECT_EQ(std::get<ErrorRecord>(a.modelo_wilson(1000, 50, 0)).error, "H debe ser > 0");
  // No demand gives an optimal quantity of 0, and the orders per year would then be 0 / 0; the
  // figures have to be plain zeros and not NaN.
  const ModeloWilson zero = std::get<ModeloWilson>(a.modelo_wilson(0, 50, 2));
  EXPECT_EQ(zero.cantidad_optima, 0);
  EXPECT_EQ(zero.numero_pedidos_año, 0);
  EXPECT_EQ(zero.dias_entre_pedidos, 0);
  EXPECT_EQ(zero.coste_total_gestion, 0);
}

TEST(Horizons, ShortTerm) {
  DatosRestaurante d = example_month();
  CortoPlazo c = AnalisisFinanciero(d).analisis_corto_plazo();
  // Daily figures divide by the 26 opening days: 30000 / 26 for income and 24000 / 26 for costs.
  // Income per service halves the daily one. Cash flow is the profit of 6000 with the 1000 of
  // depreciation added back, as no money leaves for it.
  EXPECT_NEAR(c.ingreso_diario, 1153.846, 1e-3);
  EXPECT_NEAR(c.coste_diario, 923.077, 1e-3);
  EXPECT_NEAR(c.beneficio_diario, 230.769, 1e-3);
  EXPECT_NEAR(c.ingreso_por_servicio, 576.923, 1e-3);
  EXPECT_DOUBLE_EQ(c.cash_flow_mensual, 7000);
  EXPECT_TRUE(c.liquidez_ok);
  EXPECT_DOUBLE_EQ(c.ocupacion_media, 50);
  EXPECT_TRUE(c.alertas.empty());

  // No seats means an occupancy of 0 and therefore the low occupancy alert. Zero opening days are
  // counted as one, so the daily income equals the whole month's 30000.
  d.asientos = 0;
  d.dias_apertura_mes = 0;
  c = AnalisisFinanciero(d).analisis_corto_plazo();
  EXPECT_EQ(c.alertas, std::vector<std::string>{"⚠️ Ocupación baja (<40%)."});
  EXPECT_DOUBLE_EQ(c.ingreso_diario, 30000);

  // Costs rise to 44000, a loss of 14000, and adding back depreciation still leaves the cash flow
  // at -13000. The alerts come in a fixed order: cash flow, daily costs, occupancy.
  d.otros_fijos = 20000;  // costs above revenue, cash flow negative
  c = AnalisisFinanciero(d).analisis_corto_plazo();
  EXPECT_EQ(c.alertas, (std::vector<std::string>{"🚨 Cash flow negativo.",
                                                 "⚠️ Costes diarios superan ingresos.",
                                                 "⚠️ Ocupación baja (<40%)."}));
  EXPECT_FALSE(c.liquidez_ok);
}

TEST(Horizons, MediumTerm) {
  DatosRestaurante d = example_month();
  MedioPlazo m = AnalisisFinanciero(d).analisis_medio_plazo();
  EXPECT_DOUBLE_EQ(m.ingresos_proyectados_trim, 90000);
  EXPECT_DOUBLE_EQ(m.beneficio_proyectado_trim, 18000);
  ASSERT_EQ(m.simulaciones.size(), 3u);
  // The first simulation adds 1500 to income and profit alike: 7500 / 31500 = 23.81 %. The second
  // saves 1200 on unchanged income: 7200 / 30000 = 24 %. The third adds 4500 of sales, of which 40
  // % goes in variable costs, so profit gains 2700: 8700 / 34500 = 25.22 %.
  EXPECT_NEAR(m.simulaciones[0].nuevo_margen, 23.8095, 1e-4);
  EXPECT_NEAR(m.simulaciones[0].valor, 1500, 1e-9);
  EXPECT_EQ(m.simulaciones[1].tipo, Simulacion::Tipo::ahorro);
  EXPECT_NEAR(m.simulaciones[1].valor, 1200, 1e-9);
  EXPECT_NEAR(m.simulaciones[1].nuevo_margen, 24.0, 1e-9);
  EXPECT_NEAR(m.simulaciones[2].valor, 4500, 1e-9);
  EXPECT_NEAR(m.simulaciones[2].nuevo_margen, 25.2174, 1e-4);
  EXPECT_TRUE(m.recomendaciones.empty());
  // The same value is written under a key that depends on the type of simulation, so a saving must
  // not also appear as an effect on income.
  const Json sim = to_json(m.simulaciones[1]);
  EXPECT_EQ(sim.begin().key(), "nombre");
  EXPECT_TRUE(sim.contains("ahorro"));
  EXPECT_FALSE(sim.contains("impacto_ingresos"));

  // Clearing the variable salaries keeps the variable costs at 12000 and the total at 80 % of
  // revenue, so the raw material share is the one thing that changes. At 40 % it is over the 38 %
  // reference but still short of the alert.
  d.coste_mp_total = 12000;  // 40 %: recommendation, though no cost alert
  d.salarios_variables = 0;
  m = AnalisisFinanciero(d).analisis_medio_plazo();
  EXPECT_EQ(m.recomendaciones,
            std::vector<std::string>{"📉 Negociar con proveedores para reducir MP."});
  EXPECT_TRUE(m.estructura_costes.alertas.empty());
}

TEST(Horizons, LongTermGradesAndPlans) {
  DatosRestaurante d = example_month();
  LargoPlazo l = AnalisisFinanciero(d).analisis_largo_plazo();
  EXPECT_DOUBLE_EQ(l.ingresos_anuales, 360000);
  EXPECT_DOUBLE_EQ(l.beneficio_anual, 72000);
  // Investment is taken as 24 months of fixed costs, 24 × 12000 = 288000. The return is 72000 /
  // 288000 = 25 %, and at 6000 a month it takes 48 months to recover.
  EXPECT_DOUBLE_EQ(l.rentabilidad_economica, 25);
  EXPECT_DOUBLE_EQ(l.cash_flow_anual, 84000);
  EXPECT_DOUBLE_EQ(l.payback_meses, 48);
  EXPECT_EQ(l.salud_financiera.estado, "saludable");
  EXPECT_EQ(l.plan_accion[0], "1. Mantener calidad");
  // The margins fit sales and variable costs growing by 3 % of the base month each year and fixed
  // costs by 1 %, added and not compounded. Year two is 60 - 100 × 12240 / 31800 = 21.51;
  // compounding would give 21.54, outside the tolerance.
  EXPECT_NEAR(l.proyeccion_3_años[0].margen, 20.78, 5e-3);
  EXPECT_NEAR(l.proyeccion_3_años[1].margen, 21.51, 5e-3);
  EXPECT_NEAR(l.proyeccion_3_años[2].margen, 22.20, 5e-3);

  // Return as a function of the fixed costs: inv = 24 * cf, re = 12 * profit / inv * 100.
  struct Case {
    double ingresos;  // with fixed costs 1000 and no variable costs
    const char* estado;
    const char* plan;
  } cases[] = {
      {1000 + 100, "estable", "1. Menu Engineering trimestral"},  // re exactly 5
      {1000 + 300, "saludable", "1. Mantener calidad"},           // re exactly 15
      {1000 + 200, "estable", "1. Mantener calidad"},             // re exactly 10
      {1000 + 50, "débil", "1. Menu Engineering trimestral"},     // re 2.5
      {900, "crítico", "1. URGENTE: Revisar costes fijos"},       // losses
  };
  for (const Case& c : cases) {
    DatosRestaurante x;
    // One dish at no cost makes the revenue equal to the price, so the profit is simply the price
    // less the 1000 of rent. With 1100 the return is 1200 / 24000 = 5 %.
    x.platos = {Plato("A", c.ingresos, 0, 1)};
    x.alquiler = 1000;
    const LargoPlazo r = AnalisisFinanciero(x).analisis_largo_plazo();
    // Grade and plan have separate limits: returns of 5 and 10 are both graded stable, yet they
    // open with different plans. Each limit belongs to the better side.
    EXPECT_EQ(r.salud_financiera.estado, c.estado) << c.ingresos;
    EXPECT_EQ(r.plan_accion[0], c.plan) << c.ingresos;
  }

  // Without fixed costs the estimated investment is 0, so the return is set to 0 instead of being
  // divided by it. The grade follows that figure and reads weak even though the month makes 1000.
  DatosRestaurante no_fixed;
  no_fixed.platos = {Plato("A", 100, 0, 10)};
  l = AnalisisFinanciero(no_fixed).analisis_largo_plazo();
  EXPECT_EQ(l.rentabilidad_economica, 0);
  EXPECT_EQ(l.salud_financiera.estado, "débil");
  EXPECT_EQ(l.payback_meses, 0);

  // A loss never pays the investment back, which is told apart from the 0 months of the case above
  // by an infinite payback.
  DatosRestaurante losses;
  losses.alquiler = 500;
  l = AnalisisFinanciero(losses).analisis_largo_plazo();
  EXPECT_TRUE(std::isinf(l.payback_meses));
  EXPECT_EQ(l.salud_financiera.color, "danger");
}

TEST(CompleteReport, EmptyMenuStillComplete) {
  DatosRestaurante d;
  const InformeCompleto r = AnalisisFinanciero(d).generar_informe_completo();
  const Json j = to_json(r);
  // The order of the sections is part of what is checked, so adding or moving one in the report
  // means changing this list.
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it)
    keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"restaurante", "tipo", "fecha", "corto_plazo",
                                            "menu_engineering", "punto_muerto", "estructura_costes",
                                            "medio_plazo", "largo_plazo"}));
  // A section that cannot be computed carries its own error record in its usual place, also inside
  // the medium-term part, and the rest of the report goes on without it.
  EXPECT_EQ(j["menu_engineering"]["error"], "No hay platos");
  EXPECT_EQ(j["punto_muerto"]["error"], "No hay datos de ventas");
  EXPECT_EQ(j["medio_plazo"]["menu_engineering"]["error"], "No hay platos");
  // With no stock the days are infinite. In memory the value is still a float, but JSON has no way
  // to write infinity, so the text shows null; readers of the file must expect that.
  EXPECT_TRUE(j["corto_plazo"]["stock"]["dias_stock"].is_number_float());
  EXPECT_NE(dump_json(j).find("\"dias_stock\": null"), std::string::npos);
}

TEST(CompleteReport, RecomputesAfterDataChange) {
  DatosRestaurante d = example_month();
  // The analysis refers to d instead of copying it and works its figures out anew on each call.
  // The record must therefore outlive it, and the dish added below, 100 × 5 = 500, shows up
  // without building a new analysis.
  const AnalisisFinanciero a(d);
  EXPECT_DOUBLE_EQ(a.analisis_costes().ingresos, 30000);
  d.platos.emplace_back("Postre", 5, 1, 100);
  EXPECT_DOUBLE_EQ(a.analisis_costes().ingresos, 30500);
}

}  // namespace
}  // namespace fondalia
