// The engine's models against reference figures computed with NumPy and scikit-learn on
// the same synthetic history (tests/data/ml/make_fixtures.py writes golden_*.json).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/io/file_io.hpp"
#include "core/session/data_persistence.hpp"
#include "ml/kitchora_engine.hpp"
#include "ml/models.hpp"

namespace fondalia {
namespace {

// Compares the engine and its model classes with stored reference results, once per session file.
// A session name leads to two files in this directory: the session, loaded into a
// DatosRestaurante, and "golden_" plus the same name, which holds the expected figures. Some tests
// go through KitchoraEngine, which must be trained before it forecasts or clusters; others fit the
// models directly on known rows, which helps tell a numerical difference in a model from one in
// the engine around it. Names are appended to this path as they are, so it has to end in a slash.
const std::string kDir = std::string(FONDALIA_TEST_DATA) + "/ml/";

// GoogleTest's ASSERT macros need a function returning void, so failures in this helper are
// recorded with EXPECT.
Json read_json(const std::string& path) {
  const Outcome<std::string> file = read_whole_file(path);
  EXPECT_TRUE(file.ok()) << path << ": " << file.detail();
  auto parsed = parse_json(file.value());
  EXPECT_TRUE(parsed.ok()) << parsed.detail();
  return parsed.value();
}

// When the session cannot be read, the failure is recorded and a default record is returned, so
// the calling test goes on and may report further mismatches that follow from it.
DatosRestaurante load(const std::string& name) {
  DatosRestaurante d;
  auto doc = read_session(kDir + name);
  EXPECT_TRUE(doc.ok()) << name;
  if (doc) {
    // Comparing the detail with an empty string, instead of testing for success, puts the error
    // text in the failure message.
    EXPECT_EQ(apply_session(d, *doc).detail(), "");
  }
  return d;
}

// The tolerance is relative above 1 and absolute below it: with rel 1e-6, an expected 2000 allows
// 0.002, and an expected 0.5 or 0 allows 1e-6. Without that floor an expected zero would demand an
// exact match. A NaN fails, because the comparison is then false.
void expect_rel_near(double expected, double actual, double rel, const std::string& what) {
  EXPECT_LE(std::abs(expected - actual), rel * std::max(1.0, std::abs(expected)))
      << what << ": expected " << expected << ", got " << actual;
}

class Golden : public ::testing::TestWithParam<std::string> {};

TEST_P(Golden, HistoryIsTheReferenceStream) {
  const Json g = read_json(kDir + "golden_" + GetParam());
  const DatosRestaurante d = load(GetParam());
  // The engine keeps a pointer to d, so d is declared first and outlives it.
  KitchoraEngine engine(&d);
  const SyntheticHistory h = engine._generate_synthetic_data(36);
  const Json mine = to_json(h);
  for (const char* key : {"months", "clientes", "platos_vendidos"})
    EXPECT_EQ(mine[key], g["history"][key]) << key;
  // These series are floating point, so they are compared value by value within a few units in the
  // last place, not as whole arrays.
  for (const char* key :
       {"ingresos", "costes_mp", "costes_total", "beneficio", "ticket_medio", "ocupacion"}) {
    ASSERT_EQ(mine[key].size(), g["history"][key].size()) << key;
    for (std::size_t i = 0; i < mine[key].size(); ++i)
      EXPECT_DOUBLE_EQ(mine[key][i].get<double>(), g["history"][key][i].get<double>())
          << key << "[" << i << "]";
  }
}

TEST_P(Golden, TrainingMetricsAndForecastsMatchTheReference) {
  const Json g = read_json(kDir + "golden_" + GetParam());
  const DatosRestaurante d = load(GetParam());
  KitchoraEngine engine(&d);
  const TrainingResult r = engine.train_models();
  ASSERT_TRUE(r.success);
  // The metrics are optional; all three must be present before they are dereferenced below.
  ASSERT_TRUE(r.revenue_r2 && r.revenue_mae && r.demand_r2);
  expect_rel_near(g["revenue"]["r2"].get<double>(), *r.revenue_r2, 1e-6, "revenue_r2");
  expect_rel_near(g["revenue"]["mae"].get<double>(), *r.revenue_mae, 1e-6, "revenue_mae");

  const auto revenue = engine.predict_revenue(12);
  ASSERT_EQ(revenue.size(), 12u);
  // The reference holds the regressor's raw output, while the engine must not forecast negative
  // revenue: a raw -50 is expected as 0.
  for (std::size_t i = 0; i < revenue.size(); ++i)
    expect_rel_near(std::max(0.0, g["revenue"]["forecast_pred"][i].get<double>()),
                    revenue[i].ingresos_predichos, 1e-6, "revenue forecast " + std::to_string(i));

  // The forest draws its bootstraps from the same seeded stream as the reference.
  expect_rel_near(g["demand"]["r2"].get<double>(), *r.demand_r2, 1e-6, "demand_r2");
  const auto demand = engine.predict_demand(12);
  ASSERT_EQ(demand.size(), 12u);
  // Customers are whole numbers cut off, not rounded: 1899.97 becomes 1899. The match is exact, so
  // a tiny drift across a whole number, 1900.0000001 against 1899.9999999, would show as a
  // difference of one.
  for (std::size_t i = 0; i < demand.size(); ++i)
    EXPECT_EQ(demand[i].clientes_predichos,
              static_cast<long long>(g["demand"]["forecast_pred"][i].get<double>()))
        << "demand forecast " << i;
}

TEST_P(Golden, ClusteringMatchesTheReference) {
  const Json g = read_json(kDir + "golden_" + GetParam());
  const DatosRestaurante d = load(GetParam());
  KitchoraEngine engine(&d);
  ASSERT_TRUE(engine.train_models().success);
  const auto groups = engine.cluster_analysis();
  // A reference without this section means the session yields no clusters, and the engine must
  // then return an empty list.
  if (!g.contains("clustering")) {
    EXPECT_TRUE(groups.empty());
    return;
  }
  ASSERT_EQ(groups.size(), g["clustering"]["labels"].size());
  // Label numbers are compared, not just the grouping, so the same groups numbered 1 and 0 instead
  // of 0 and 1 would fail. Dishes must also come in the reference's order.
  for (std::size_t i = 0; i < groups.size(); ++i)
    EXPECT_EQ(groups[i].cluster, g["clustering"]["labels"][i].get<int>()) << groups[i].plato;
}

// Inputs come from the reference history, not from the engine's own, so a mismatch here cannot
// stem from the synthetic data.
TEST_P(Golden, ModelsOnTheReferenceRows) {
  const Json g = read_json(kDir + "golden_" + GetParam());
  const Json& h = g["history"];
  const auto n = static_cast<Eigen::Index>(h["months"].size());
  ml::Matrix x(n, 5);
  ml::Vector y(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    const double m = h["months"][i].get<double>();
    // The angle puts the month on a circle with a period of 12: month 3 gives sine 1 and cosine 0,
    // and month 15 gives the same pair. Column order matters, since the scaler figures are matched
    // by index.
    const double a = 2 * M_PI * m / 12;
    x.row(i) << m, h["clientes"][i].get<double>(), h["ocupacion"][i].get<double>(), std::sin(a),
        std::cos(a);
    y(i) = h["ingresos"][i].get<double>();
  }
  ml::StandardScaler scaler;
  const ml::Matrix xs = scaler.fit_transform(x);
  // Checked before the model and far more tightly, because an error in the scaling would carry
  // into every boosted prediction.
  for (int c = 0; c < 5; ++c) {
    expect_rel_near(g["revenue"]["scaler_mean"][c].get<double>(), scaler.mean()(c), 1e-12,
                    "scaler mean");
    expect_rel_near(g["revenue"]["scaler_scale"][c].get<double>(), scaler.scale()(c), 1e-12,
                    "scaler scale");
  }
  ml::GradientBoostingRegressor gb;
  gb.fit(xs, y);
  const ml::Vector p = gb.predict(xs);
  for (Eigen::Index i = 0; i < n; ++i)
    expect_rel_near(g["revenue"]["train_pred"][i].get<double>(), p(i), 1e-6, "boosting row");
  // The figures kept from fitting are exactly what predicting the same rows gives.
  for (Eigen::Index i = 0; i < n; ++i)
    EXPECT_EQ(gb.training_predictions()(i), p(i)) << i;

  // The forest, on its own rows: the same bootstraps and feature orders as the reference.
  ml::Matrix xd(n, 4);
  ml::Vector yd(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    const double m = h["months"][i].get<double>();
    const double a = 2 * M_PI * m / 12;
    // The last column adds a trend the seasonal pair cannot carry: month 36 gives 1296 / 1000 =
    // 1.296.
    xd.row(i) << m, std::sin(a), std::cos(a), m * m / 1000;
    yd(i) = h["clientes"][i].get<double>();
  }
  // These rows have four columns with their own means and scales, so the revenue scaler cannot be
  // reused.
  ml::StandardScaler dem_scaler;
  const ml::Matrix xds = dem_scaler.fit_transform(xd);
  ml::RandomForestRegressor forest;
  forest.fit(xds, yd);
  const ml::Vector pd = forest.predict(xds);
  for (Eigen::Index i = 0; i < n; ++i)
    expect_rel_near(g["demand"]["train_pred"][i].get<double>(), pd(i), 1e-6, "forest row");
}

TEST_P(Golden, RidgeMatchesTheReference) {
  const Json g = read_json(kDir + "golden_" + GetParam());
  const DatosRestaurante d = load(GetParam());
  const auto n = static_cast<Eigen::Index>(d.platos.size());
  ml::Matrix x(n, 3);
  ml::Vector y(n);
  for (Eigen::Index i = 0; i < n; ++i) {
    const Plato& p = d.platos[static_cast<std::size_t>(i)];
    // The 0.01 keeps a dish with no ingredient cost from dividing by zero: a price of 10 then
    // gives a ratio of 1000. It is part of the reference's feature, so changing it moves the
    // coefficients.
    x.row(i) << p.precio_venta / (p.coste_mp + 0.01), p.coste_mp, p.precio_venta;
    y(i) = static_cast<double>(p.unidades_vendidas);
  }
  // The coefficients depend on the penalty, so it has to be the value the reference was fitted
  // with.
  ml::RidgeRegression ridge(1.0);
  ridge.fit(x, y);
  for (int c = 0; c < 3; ++c)
    expect_rel_near(g["price"]["coef"][c].get<double>(), ridge.coef()(c), 1e-6, "coef");
  expect_rel_near(g["price"]["intercept"].get<double>(), ridge.intercept(), 1e-6, "intercept");
  const ml::Vector p = ridge.predict(x);
  for (Eigen::Index i = 0; i < n; ++i)
    expect_rel_near(g["price"]["pred"][i].get<double>(), p(i), 1e-6, "ridge row");
}

// Each name added here needs both its session and its golden_ file in the data directory.
INSTANTIATE_TEST_SUITE_P(Sessions, Golden,
                         ::testing::Values("demo.json", "tres_platos.json", "cuatro_platos.json",
                                           "carta_amplia.json", "casi_empate_tres_platos.json",
                                           "casi_empate_carta_larga.json",
                                           "casi_empate_grupos.json", "grupos_doce_platos.json"),
                         [](const auto& info) {
                           // GoogleTest does not accept a point in a test name, so "demo.json"
                           // becomes "demo"; the part before the point must therefore be unique.
                           std::string s = info.param;
                           return s.substr(0, s.find('.'));
                         });

}  // namespace
}  // namespace fondalia
