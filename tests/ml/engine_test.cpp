// Behaviour of KitchoraEngine: the synthetic history, training, forecasts, prices, groups,
// health score and what-if simulation.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../core/month_fixtures.hpp"
#include "ml/kitchora_engine.hpp"

namespace fondalia {
namespace {

// The default category lets price tests name only the figures they depend on. The arguments go
// price, cost, units, so dish("A", 10, 3, 300) sells 300 units at 10 € with a cost of 3 €.
Plato dish(const std::string& nombre, double precio, double coste, long long unidades,
           const std::string& categoria = "principal") {
  return Plato(nombre, precio, coste, unidades, categoria);
}

// A mid-size restaurant with awkward decimals in every cost item.
DatosRestaurante restaurante(int n_platos = 6) {
  // Callers get their own copy and often change it afterwards. An engine built on its address sees
  // those changes, because it reads the record through the pointer.
  DatosRestaurante d;
  d.nombre_restaurante = "Casa Prueba";
  d.clientes_mes = 1500;
  d.asientos = 40;
  test::costes_con_decimales(d);
  const char* categorias[] = {"entrante", "principal", "postre"};
  // No two dishes share a price, cost or number of units, so a mix-up between dishes shows in the
  // figures. Plato 1 has price 6.50, cost 1.70 and 120 units; Plato 6 has 18.00, 6.20 and 305. The
  // margin grows by 1.40 per dish, and the categories repeat every three.
  for (int i = 0; i < n_platos; ++i)
    d.platos.push_back(dish("Plato " + std::to_string(i + 1), 6.5 + 2.3 * i, 1.7 + 0.9 * i,
                            120 + 37 * i, categorias[i % 3]));
  return d;
}

// Labels would otherwise depend on the day the test runs. The day is the 1st, which exists in
// every month.
Clock fixed_clock(int year, int month) {
  return Clock::fixed_day(std::chrono::year{year} / month / 1);
}

// ---------------------------------------------------------------- synthetic history

TEST(SyntheticHistory, EmptyWithoutRecordOrDishes) {
  // A default-constructed engine borrows no record, which must end in the same empty history as a
  // record whose menu is empty.
  KitchoraEngine sin_datos;
  EXPECT_TRUE(sin_datos._generate_synthetic_data(36).empty());
  DatosRestaurante d = restaurante();
  d.platos.clear();
  KitchoraEngine sin_platos(&d);
  EXPECT_TRUE(sin_platos._generate_synthetic_data(36).empty());
  // An empty history serialises to an object without keys, not to nine keys with empty arrays.
  EXPECT_EQ(to_json(sin_platos._generate_synthetic_data(36)), Json::object());
}

TEST(SyntheticHistory, SeriesHaveOneElementPerMonthInKeyOrder) {
  const DatosRestaurante d = restaurante();
  KitchoraEngine engine(&d);
  const SyntheticHistory h = engine._generate_synthetic_data();
  ASSERT_EQ(h.size(), 24u);  // default length
  const Json j = to_json(h);
  // Json keeps the order of insertion, so walking the items gives the order in which to_json wrote
  // them. With sorted keys, beneficio would come first instead of months.
  std::vector<std::string> keys;
  for (const auto& [k, v] : j.items()) {
    keys.push_back(k);
    EXPECT_EQ(v.size(), 24u) << k;
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"months", "clientes", "ingresos", "costes_mp",
                                            "costes_total", "beneficio", "ticket_medio",
                                            "ocupacion", "platos_vendidos"}));
  // The checks per month hold whatever the noise was: months count from 0, occupancy is capped at
  // 100, and profit is derived from the two series beside it instead of being drawn on its own.
  for (std::size_t m = 0; m < h.size(); ++m) {
    EXPECT_EQ(h.months[m], static_cast<long long>(m));
    EXPECT_LE(h.ocupacion[m], 100.0);
    EXPECT_DOUBLE_EQ(h.beneficio[m], h.ingresos[m] - h.costes_total[m]);
  }
}

TEST(SyntheticHistory, EveryGenerationRestartsFromTheSameSeed) {
  const DatosRestaurante d = restaurante();
  KitchoraEngine engine(&d);
  const Json first = to_json(engine._generate_synthetic_data(36));
  // The run of 7 months in between would move a generator that was shared between calls. The third
  // run can only equal the first if each call starts again from the seed.
  engine._generate_synthetic_data(7);
  EXPECT_EQ(to_json(engine._generate_synthetic_data(36)), first);
  // A shorter history is the start of the longer one.
  const SyntheticHistory shorter = engine._generate_synthetic_data(12);
  // This holds only while the draws for a month do not depend on the length asked for. Drawing one
  // whole series before the next would shift the later series whenever the length changed.
  for (std::size_t m = 0; m < 12; ++m)
    EXPECT_EQ(shorter.ingresos[m], first["ingresos"][m].get<double>());
}

// Figures below a floor give the same history as figures exactly at the floor.
TEST(SyntheticHistory, SmallFiguresAreRaisedToTheFloors) {
  // Each case applies two edits to the same base restaurant and compares a single series, since an
  // edit may rightly change the others. The lambdas capture nothing, so they convert to plain
  // function pointers.
  struct Case {
    const char* name;
    void (*below)(DatosRestaurante&);
    void (*at)(DatosRestaurante&);
    const char* series;
  };
  const Case cases[] = {
      {"clientes", [](DatosRestaurante& d) { d.clientes_mes = 120; },
       [](DatosRestaurante& d) { d.clientes_mes = 200; }, "clientes"},
      {"ingresos",
       [](DatosRestaurante& d) {
         d.platos = {dish("A", 10, 3, 300)};  // 3000 €
       },
       [](DatosRestaurante& d) {
         d.platos = {dish("A", 10, 3, 500)};  // 5000 €
       },
       "ingresos"},
      {"materia prima", [](DatosRestaurante& d) { d.coste_mp_total = 1500; },
       [](DatosRestaurante& d) { d.coste_mp_total = 2000; }, "costes_mp"},
  };
  // Both engines draw the same seeded noise, so a difference in the chosen series can come only
  // from the edited figure. For clients, 120 and 200 must both start from 200.
  for (const Case& c : cases) {
    DatosRestaurante below = restaurante(), at = restaurante();
    c.below(below);
    c.at(at);
    KitchoraEngine eb(&below), ea(&at);
    EXPECT_EQ(to_json(eb._generate_synthetic_data(36))[c.series],
              to_json(ea._generate_synthetic_data(36))[c.series])
        << c.name;
  }
  // Total costs: a small restaurant well under 8000 € behaves as if it cost exactly that.
  DatosRestaurante small, floor;
  // The two records share the same single dish and differ only in the rent. If the floor were not
  // applied, 700 and 8000 would give different cost series.
  small.platos = floor.platos = {dish("A", 10, 3, 100)};
  small.alquiler = 700;
  floor.alquiler = 8000;
  KitchoraEngine es(&small), ef(&floor);
  EXPECT_EQ(to_json(es._generate_synthetic_data(36))["costes_total"],
            to_json(ef._generate_synthetic_data(36))["costes_total"]);
}

TEST(SyntheticHistory, WithoutSeatsEveryMonthIsFull) {
  DatosRestaurante d = restaurante();
  // Without seats there is no capacity to divide by. The expected answer is a full month, not
  // infinity or 0.
  d.asientos = 0;
  KitchoraEngine engine(&d);
  // Naming the data member directly keeps the returned history alive for the whole loop. Reaching
  // it through a getter would leave a dangling reference before C++23.
  for (double o : engine._generate_synthetic_data(36).ocupacion)
    EXPECT_EQ(o, 100.0);
}

TEST(SyntheticHistory, SeasonAndTrendShapeTheClients) {
  // With 10000 clients the noise-free part of month m is 10000 × season × trend; the
  // ratio of two months with equal noise would show it, so compare against the first
  // normal draw of the seeded stream (0.4967…): noise of month 0 = 1 + 0.08 × 0.4967….
  DatosRestaurante d = restaurante();
  // 10000 lies far above the floor of 200, so the floor plays no part, and cutting off the
  // decimals hides less than one client in several thousand.
  d.clientes_mes = 10000;
  KitchoraEngine engine(&d);
  const SyntheticHistory h = engine._generate_synthetic_data(36);
  const double noise0 = 1.0 + 0.08 * 0.4967141530112327;
  // Month 0 has season 0.85 and trend 1.0. The noise is about 1.03974, so the product is about
  // 8837.77, and the cast drops the decimals to give 8837.
  EXPECT_EQ(h.clientes[0], static_cast<long long>(10000 * (0.85 * 1.0 * noise0)));
}

// ---------------------------------------------------------------- training

TEST(Training, WithoutDishesFailsAndLeavesTheStateAlone) {
  DatosRestaurante d = restaurante();
  KitchoraEngine engine(&d);
  ASSERT_TRUE(engine.train_models().success);
  // The engine still points at d, so the next call sees the empty menu without building a new
  // engine.
  d.platos.clear();
  const TrainingResult r = engine.train_models();
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.error, "No hay datos suficientes");
  EXPECT_TRUE(engine.is_trained());  // kept from the earlier training
  // A failed training writes only these two keys; metrics and the list of models are left out
  // instead of being sent as zeros or nulls.
  EXPECT_EQ(to_json(r), (Json{{"success", false}, {"error", "No hay datos suficientes"}}));

  // A missing record is reported as a failed result, not as an exception, and the engine stays
  // untrained.
  KitchoraEngine sin_datos;
  EXPECT_FALSE(sin_datos.train_models().success);
  EXPECT_FALSE(sin_datos.is_trained());
}

TEST(Training, ModelsTrainedDependsOnTheMenuSize) {
  struct Case {
    int platos;
    std::vector<std::string> keys;
    bool clustering_ok;
  };
  // The cases sit on both sides of the limit: 3 dishes train no groups, 4 dishes do. A single dish
  // is still enough for the price model.
  const Case cases[] = {
      {1, {"revenue", "demand", "price_opt"}, false},
      {3, {"revenue", "demand", "price_opt"}, false},
      {4, {"revenue", "demand", "clustering", "price_opt"}, true},
      {12, {"revenue", "demand", "clustering", "price_opt"}, true},
  };
  for (const Case& c : cases) {
    const DatosRestaurante d = restaurante(c.platos);
    KitchoraEngine engine(&d);
    EXPECT_FALSE(engine.is_trained());
    const TrainingResult r = engine.train_models();
    ASSERT_TRUE(r.success) << c.platos;
    EXPECT_TRUE(engine.is_trained());
    EXPECT_EQ(r.models_trained, c.keys) << c.platos;
    EXPECT_EQ(r.clustering_ok, c.clustering_ok) << c.platos;
    // The key disappears when clustering was not run. A reader of the JSON must therefore test for
    // its presence and not expect false.
    EXPECT_EQ(to_json(r).contains("clustering_ok"), c.clustering_ok);
    EXPECT_TRUE(r.price_opt_ok);
    // The metrics are optionals, so this checks that they hold a value, not that the value is
    // different from zero.
    EXPECT_TRUE(r.revenue_r2 && r.revenue_mae && r.demand_r2);
  }
}

TEST(Training, ResultKeysComeInTheDocumentedOrder) {
  // The default menu has six dishes, enough for clustering, so its key takes part in the order. No
  // step fails here, so no error key appears.
  const DatosRestaurante d = restaurante();
  KitchoraEngine engine(&d);
  const Json result = to_json(engine.train_models());
  std::vector<std::string> keys;
  for (const auto& [k, v] : result.items())
    keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"success", "revenue_r2", "revenue_mae", "demand_r2",
                                            "clustering_ok", "price_opt_ok", "models_trained"}));
}

TEST(Training, IsDeterministic) {
  // Eight dishes bring clustering into the comparison as well. Both clocks are fixed to the same
  // month so that the labels in the forecast JSON cannot differ.
  const DatosRestaurante d = restaurante(8);
  KitchoraEngine a(&d), b(&d);
  a.set_clock(fixed_clock(2026, 3));
  b.set_clock(fixed_clock(2026, 3));
  const Json ra = to_json(a.train_models());
  // This forecast is taken before the engine is trained again and compared afterwards, which shows
  // that a second training replaces the models without adding to them or continuing their random
  // stream.
  const Json first_forecast = to_json(a.predict_revenue(12)[11]);
  EXPECT_EQ(to_json(a.train_models()), ra);  // retraining the same engine
  EXPECT_EQ(to_json(b.train_models()), ra);  // a fresh engine
  EXPECT_EQ(to_json(a.predict_revenue(12)[11]), first_forecast);
  const auto da = a.predict_demand(12), db = b.predict_demand(12);
  for (std::size_t i = 0; i < da.size(); ++i)
    EXPECT_EQ(da[i].clientes_predichos, db[i].clientes_predichos);
  const auto pa = a.optimize_prices(), pb = b.optimize_prices();
  ASSERT_EQ(pa.size(), pb.size());
  for (std::size_t i = 0; i < pa.size(); ++i)
    EXPECT_EQ(to_json(pa[i]), to_json(pb[i]));
  const auto ga = a.cluster_analysis(), gb = b.cluster_analysis();
  for (std::size_t i = 0; i < ga.size(); ++i)
    EXPECT_EQ(ga[i].cluster, gb[i].cluster);
}

TEST(Training, ClusteringFromAnEarlierTrainingIsKept) {
  DatosRestaurante d = restaurante(5);
  KitchoraEngine engine(&d);
  ASSERT_TRUE(engine.train_models().clustering_ok);
  // Dropping to 3 dishes goes under the clustering limit, so the second training skips that step.
  // resize keeps the first three dishes, Plato 1 to Plato 3.
  d.platos.resize(3);
  const TrainingResult r = engine.train_models();
  EXPECT_FALSE(r.clustering_ok);
  // models_trained lists the models the engine holds, including one kept from before, while
  // clustering_ok speaks only of this run. That is why one names clustering and the other is
  // false.
  EXPECT_EQ(r.models_trained,
            (std::vector<std::string>{"revenue", "demand", "clustering", "price_opt"}));
  // The old model and its scaler classify the current three dishes.
  const auto groups = engine.cluster_analysis();
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[2].plato, "Plato 3");
}

TEST(Training, InvalidFiguresFailTheirStepOnly) {
  DatosRestaurante d = restaurante(5);
  // One price that is not a number reaches both models that work on dishes, clustering and prices.
  // The training as a whole must still count as done.
  d.platos[1].precio_venta = std::numeric_limits<double>::quiet_NaN();
  KitchoraEngine engine(&d);
  const TrainingResult r = engine.train_models();
  ASSERT_TRUE(r.success);
  EXPECT_TRUE(engine.is_trained());
  // The history floors a revenue that is not a number at 0 €, so the time models still fit.
  EXPECT_TRUE(r.revenue_r2.has_value());
  EXPECT_TRUE(r.demand_r2.has_value());
  EXPECT_TRUE(r.clustering_error.has_value());
  EXPECT_FALSE(r.clustering_ok);
  EXPECT_TRUE(r.price_error.has_value());
  EXPECT_FALSE(r.price_opt_ok);
  // The dish models were registered before their fitting failed; unfitted models are
  // treated as missing.
  EXPECT_EQ(r.models_trained,
            (std::vector<std::string>{"revenue", "demand", "clustering", "price_opt"}));
  // The forecasts use the time models and keep working; the two answers that depend on the dish
  // models come back empty instead of carrying invalid numbers.
  EXPECT_EQ(engine.predict_revenue().size(), 6u);
  EXPECT_TRUE(engine.optimize_prices().empty());
  EXPECT_TRUE(engine.cluster_analysis().empty());

  // An infinite figure already stops the scaling, before the model is registered.
  DatosRestaurante inf = restaurante(5);
  inf.platos[1].coste_mp = std::numeric_limits<double>::infinity();
  KitchoraEngine other(&inf);
  const TrainingResult ri = other.train_models();
  EXPECT_TRUE(ri.clustering_error.has_value());
  EXPECT_EQ(ri.models_trained, (std::vector<std::string>{"revenue", "demand", "price_opt"}));
}

// ---------------------------------------------------------------- forecasts

TEST(Forecasts, EmptyBeforeTrainingAndForNoMonths) {
  const DatosRestaurante d = restaurante();
  KitchoraEngine engine(&d);
  // Every query is legal before training and answers with an empty list. Callers need no check of
  // is_trained first.
  EXPECT_TRUE(engine.predict_revenue().empty());
  EXPECT_TRUE(engine.predict_demand().empty());
  EXPECT_TRUE(engine.optimize_prices().empty());
  EXPECT_TRUE(engine.cluster_analysis().empty());
  ASSERT_TRUE(engine.train_models().success);
  EXPECT_TRUE(engine.predict_revenue(0).empty());
  EXPECT_TRUE(engine.predict_demand(0).empty());
  EXPECT_EQ(engine.predict_revenue().size(), 6u);  // default
}

TEST(Forecasts, LabelsFollowTheClockAcrossTheYear) {
  const DatosRestaurante d = restaurante();
  KitchoraEngine engine(&d);
  // The first forecast month is the clock's own month, not the next one: a clock in December 2025
  // gives Dic 2025 at index 0. Index 13 is then thirteen months later, Ene 2027.
  engine.set_clock(fixed_clock(2025, 12));
  ASSERT_TRUE(engine.train_models().success);
  const auto revenue = engine.predict_revenue(3);
  const auto demand = engine.predict_demand(14);
  ASSERT_EQ(revenue.size(), 3u);
  EXPECT_EQ(revenue[0].mes, "Dic 2025");
  EXPECT_EQ(revenue[1].mes, "Ene 2026");
  EXPECT_EQ(revenue[2].mes, "Feb 2026");
  EXPECT_EQ(demand[13].mes, "Ene 2027");
  // Moving the clock after training changes the labels without fitting again, because the date is
  // read when the forecast is made.
  engine.set_clock(fixed_clock(2026, 1));
  const char* names[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                         "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
  const auto year = engine.predict_revenue(12);
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(year[i].mes, std::string(names[i]) + " 2026");
}

TEST(Forecasts, ConfidenceFallsThreePointsAMonthDownToSixty) {
  const DatosRestaurante d = restaurante();
  KitchoraEngine engine(&d);
  ASSERT_TRUE(engine.train_models().success);
  // Index i gives 90 − 3 × i, never under 60. Index 10 lands exactly on 60, and index 11 would be
  // 57 without the limit, so thirteen months are needed to see it hold.
  const std::vector<long long> expected = {90, 87, 84, 81, 78, 75, 72, 69, 66, 63, 60, 60, 60};
  const auto revenue = engine.predict_revenue(13);
  const auto demand = engine.predict_demand(13);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(revenue[i].confianza, expected[i]) << i;
    EXPECT_EQ(demand[i].confianza, expected[i]) << i;
  }
}

TEST(Forecasts, ClientEstimateIsSeasonAndTrendWithoutNoise) {
  DatosRestaurante d = restaurante();
  KitchoraEngine engine(&d);
  ASSERT_TRUE(engine.train_models().success);
  // No clock is fixed here, because the estimate follows the month number of the history and not
  // the calendar. Forecasts continue at month 36, where the trend is 1 + 0.002 × 36 = 1.072.
  // Decimals are cut, not rounded.
  const auto f = engine.predict_revenue(13);
  EXPECT_EQ(f[0].clientes_estimados, 1366);   // 1500 × 0.85 × 1.072 = 1366.8
  EXPECT_EQ(f[1].clientes_estimados, 1288);   // 1500 × 0.80 × 1.074 = 1288.8
  EXPECT_EQ(f[12].clientes_estimados, 1397);  // month 48: 1500 × 0.85 × 1.096 = 1397.4
  // The record is changed without training again: the estimate reads clientes_mes at call time,
  // and the floor applies to that new figure.
  d.clientes_mes = 50;                        // floor of 200 clients
  const auto low = engine.predict_revenue(1);
  EXPECT_EQ(low[0].clientes_estimados, 182);  // 200 × 0.85 × 1.072 = 182.24
  for (const auto& m : engine.predict_revenue(12))
    EXPECT_GE(m.ingresos_predichos, 0.0);
}

// ---------------------------------------------------------------- prices

const PriceSuggestion& find(const std::vector<PriceSuggestion>& v, const std::string& plato) {
  // The result refers to an element of the vector passed in, so that vector must outlive it.
  for (const auto& s : v)
    if (s.plato == plato) return s;
  // A reference has to point at something even when the dish is missing. The static empty
  // suggestion serves for that, and the failure is recorded while the test goes on.
  static PriceSuggestion none;
  ADD_FAILURE() << "no suggestion for " << plato;
  return none;
}

TEST(Prices, SingleDishModelPredictsItsOwnUnitsForEveryPrice) {
  struct Case {
    const char* name;
    double precio, coste;
    long long unidades;
    double sugerido, cambio, beneficio, mejora;
  };
  // In the normal case 12.80 − 2.00 = 10.80 on 100 units gives 1080, against 800 today: 35 % more.
  // In the small case the profit goes from 0.50 to 1.90; the gain of 1.40 divided by 1 gives 140
  // %, where dividing by 0.50 would give 280 %.
  const Case cases[] = {
      // Constant demand: the highest candidate (+28 %) wins.
      {"normal", 10.0, 2.0, 100, 12.8, 28.0, 1080.0, 35.0},
      // Profit below 1 €: the improvement is divided by 1, not by the profit.
      {"beneficio pequeño", 5.0, 4.5, 1, 6.4, 28.0, 1.9, 140.0},
      // At a loss no candidate reaches 110 % of the cost: the price stays.
      {"perdidas", 5.0, 6.0, 10, 5.0, 0.0, -10.0, 0.0},
      // A price of 0 tests no candidate.
      {"precio cero", 0.0, 1.0, 10, 0.0, 0.0, -10.0, 0.0},
      // No sales: every profit is 0, none beats the current one.
      {"sin ventas", 10.0, 2.0, 0, 10.0, 0.0, 0.0, 0.0},
  };
  // With one row, a ridge with intercept has no variation to learn a slope from: the coefficients
  // are 0 and the intercept is the dish's own units. Demand is then the same at each price, so the
  // expected figures can be worked out by hand.
  for (const Case& c : cases) {
    DatosRestaurante d;
    d.platos = {dish("Único", c.precio, c.coste, c.unidades)};
    KitchoraEngine engine(&d);
    ASSERT_TRUE(engine.train_models().price_opt_ok) << c.name;
    const auto s = engine.optimize_prices();
    ASSERT_EQ(s.size(), 1u) << c.name;
    EXPECT_EQ(s[0].plato, "Único");
    EXPECT_EQ(s[0].precio_actual, c.precio) << c.name;
    EXPECT_DOUBLE_EQ(s[0].precio_sugerido, c.sugerido) << c.name;
    EXPECT_DOUBLE_EQ(s[0].cambio_pct, c.cambio) << c.name;
    EXPECT_DOUBLE_EQ(s[0].beneficio_estimado, c.beneficio) << c.name;
    EXPECT_DOUBLE_EQ(s[0].mejora_pct, c.mejora) << c.name;
  }
}

TEST(Prices, CandidatesMustExceedTheCostByMoreThanTenPercent) {
  // With constant demand the top of the grid wins whenever it clears the floor
  // (cost × 1.1); a dish whose whole grid lies on or under the floor keeps its price.
  DatosRestaurante d;
  // The floor is 9.50 × 1.1 = 10.45, which the top of the grid at 12.80 clears.
  d.platos = {dish("Justo", 10.0, 9.5, 100)};
  KitchoraEngine engine(&d);
  ASSERT_TRUE(engine.train_models().success);
  EXPECT_DOUBLE_EQ(engine.optimize_prices()[0].precio_sugerido, 12.8);
  // The menu changes but the model does not: it still predicts 100 units from the earlier
  // training, while price and cost are read from the new dish.
  d.platos = {dish("Bajo", 10.0, 11.7, 100)};  // floor 12.87 > 12.80
  EXPECT_DOUBLE_EQ(engine.optimize_prices()[0].precio_sugerido, 10.0);
  EXPECT_DOUBLE_EQ(engine.optimize_prices()[0].cambio_pct, 0.0);
}

TEST(Prices, SortedByImprovementWithTiesInMenuOrder) {
  DatosRestaurante d;
  // Three equal dishes give exactly equal improvements, and Beta stands before Alfa so that
  // sorting ties by name would fail. Delta sells under its cost: its floor is 6.60 and its highest
  // candidate 6.40, so its price stays and it comes last with 0 %.
  d.platos = {dish("Beta", 10, 3, 50), dish("Alfa", 10, 3, 50), dish("Gamma", 10, 3, 50),
              dish("Delta", 5, 6, 50)};
  KitchoraEngine engine(&d);
  ASSERT_TRUE(engine.train_models().success);
  const auto s = engine.optimize_prices();
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(s[0].mejora_pct, s[1].mejora_pct);
  EXPECT_EQ(s[1].mejora_pct, s[2].mejora_pct);
  EXPECT_EQ(s[0].plato, "Beta");
  EXPECT_EQ(s[1].plato, "Alfa");
  EXPECT_EQ(s[2].plato, "Gamma");
  for (std::size_t i = 1; i < s.size(); ++i)
    EXPECT_GE(s[i - 1].mejora_pct, s[i].mejora_pct);
  // The current profit is (10 − 3) × 50 = 350.
  EXPECT_DOUBLE_EQ(find(s, "Alfa").beneficio_actual, 350.0);
}

TEST(Prices, RoundingIsHalfEvenOnTheExactValue) {
  // 2.675 is stored just below 2.675, so it rounds to 2.67; +0 % keeps the price.
  DatosRestaurante d;
  // With no units sold every price earns 0, so the price stays and only the rounding of the
  // suggestion shows. The current price is passed on unrounded.
  d.platos = {dish("Caña", 2.675, 2.6, 0)};
  KitchoraEngine engine(&d);
  ASSERT_TRUE(engine.train_models().success);
  const auto s = engine.optimize_prices();
  EXPECT_DOUBLE_EQ(s[0].precio_sugerido, 2.67);
  EXPECT_DOUBLE_EQ(s[0].precio_actual, 2.675);
}

// ---------------------------------------------------------------- groups

TEST(Groups, NamedByClusterNumberInMenuOrder) {
  const DatosRestaurante d = restaurante(9);
  KitchoraEngine engine(&d);
  ASSERT_TRUE(engine.train_models().clustering_ok);
  const auto groups = engine.cluster_analysis();
  ASSERT_EQ(groups.size(), 9u);
  const char* names[] = {"Grupo Premium", "Grupo Eficiente", "Grupo Popular", "Grupo a Revisar"};
  std::vector<bool> used(4, false);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const DishGroup& g = groups[i];
    EXPECT_EQ(g.plato, d.platos[i].nombre);
    // These two must be ASSERT, because the number is used as an index into used and names just
    // below.
    ASSERT_GE(g.cluster, 0);
    ASSERT_LT(g.cluster, 4);
    used[g.cluster] = true;
    EXPECT_EQ(g.cluster_nombre, names[g.cluster]);
    EXPECT_EQ(g.precio, d.platos[i].precio_venta);
    EXPECT_EQ(g.margen, d.platos[i].margen_bruto());
    EXPECT_EQ(g.ventas, d.platos[i].unidades_vendidas);
  }
  // Each of the four groups must have at least one of the nine dishes; a clustering that left a
  // group empty would pass the checks inside the loop.
  EXPECT_EQ(std::count(used.begin(), used.end(), true), 4);
}

TEST(Groups, EmptyWithFewerThanFourDishesAndNoEarlierModel) {
  const DatosRestaurante d = restaurante(3);
  KitchoraEngine engine(&d);
  ASSERT_TRUE(engine.train_models().success);
  // Training succeeds without the clustering step, so an empty list here means no grouping model,
  // not a failed training.
  EXPECT_TRUE(engine.cluster_analysis().empty());
}

// ---------------------------------------------------------------- core formulas

// The health score and the what-if are the core's formulas on the borrowed record, read at
// call time; without a record they give the empty answers.
TEST(EngineFormulas, WithoutRecordOnlyScoreAndEmptyDetails) {
  const KitchoraEngine engine;
  const HealthScore h = engine.health_score();
  EXPECT_EQ(h.score, 0.0);
  EXPECT_TRUE(h.details.empty());
  EXPECT_EQ(to_json(h), (Json{{"score", 0.0}, {"details", Json::array()}}));
  // The change of 10 is deliberately not zero: without a record it must have no effect, and the
  // answer equals a default-constructed result.
  EXPECT_EQ(to_json(engine.whatif_simulation({10, 0, 0, 0})), to_json(ResultadoSimulacion{}));
}

TEST(EngineFormulas, ReadTheBorrowedRecordAtCallTime) {
  DatosRestaurante d = restaurante();
  const KitchoraEngine engine(&d);
  // Four different values, one of them negative, make it visible if the engine passed the changes
  // on in another order.
  const CambiosSimulacion cambios{10, -5, 3, 2};
  EXPECT_EQ(to_json(engine.health_score()), to_json(puntuacion_salud(d)));
  EXPECT_EQ(to_json(engine.whatif_simulation(cambios)), to_json(simular_cambios(d, cambios)));
  const double before = engine.whatif_simulation({}).ingresos_antes;
  d.platos[0].unidades_vendidas += 100;
  // Plato 1 sells at 6.50, so 100 more units add 650 to the revenue before changes. An engine
  // holding a copy of the record would still return the old figure.
  EXPECT_DOUBLE_EQ(engine.whatif_simulation({}).ingresos_antes, before + 650.0);
  EXPECT_EQ(to_json(engine.health_score()), to_json(puntuacion_salud(d)));
}

}  // namespace
}  // namespace fondalia
