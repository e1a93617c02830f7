// The predictive engine: spreads the month of one restaurant over a synthetic 36-month
// history, fits four small models on it and on the menu, and answers forecasts, price
// suggestions, dish groups, a financial health score and what-if simulations.
//
// The engine borrows the window's DatosRestaurante (it never copies or owns it) and reads
// it at call time. The health score and the what-if simulation are the core's plain
// formulas (core/health_score.hpp, core/what_if.hpp) on that record; they need no training.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/analysis/health_score.hpp"
#include "core/analysis/prediction_source.hpp"
#include "core/io/clock.hpp"
#include "core/io/json.hpp"
#include "core/model/restaurant_data.hpp"

namespace fondalia {

// The nine parallel monthly series of the synthetic history, one element per month.
struct SyntheticHistory {
  std::vector<long long> months;
  std::vector<long long> clientes;
  std::vector<double> ingresos;
  std::vector<double> costes_mp;
  std::vector<double> costes_total;
  std::vector<double> beneficio;
  std::vector<double> ticket_medio;
  std::vector<double> ocupacion;
  std::vector<long long> platos_vendidos;

  bool empty() const { return months.empty(); }
  std::size_t size() const { return months.size(); }
};

// Result of train_models. Optional members are present only in the cases their comments
// give; `error` is meaningful only when `success` is false.
struct TrainingResult {
  bool success = false;
  std::string error;
  std::optional<double> revenue_r2, revenue_mae;
  std::optional<std::string> revenue_error;
  std::optional<double> demand_r2;
  std::optional<std::string> demand_error;
  bool clustering_ok = false;
  std::optional<std::string> clustering_error;
  bool price_opt_ok = false;
  std::optional<std::string> price_error;
  std::vector<std::string> models_trained;  // keys of the model map, in insertion order
  // Which history the revenue and demand models learnt from ("real" or "simulada"). The
  // engine leaves it empty; a caller that offers the stored months fills it for its output.
  std::optional<std::string> historia;
};

// One month of the revenue forecast (the record the core already knows).
using RevenueForecast = PrediccionIngresosMes;

struct DemandForecast {
  std::string mes;
  long long clientes_predichos = 0;
  int confianza = 0;
};

struct PriceSuggestion {
  std::string plato;
  double precio_actual = 0;
  double precio_sugerido = 0;  // rounded to 2 decimals
  double cambio_pct = 0;       // rounded to 1 decimal
  double beneficio_actual = 0;
  double beneficio_estimado = 0;  // rounded to 2 decimals
  double mejora_pct = 0;          // rounded to 1 decimal
};

struct DishGroup {
  std::string plato;
  int cluster = 0;
  std::string cluster_nombre;
  double precio = 0;
  double margen = 0;
  long long ventas = 0;
};

// Changes in percent; a member left at 0 means "no change".
using WhatIfChanges = CambiosSimulacion;

using WhatIfResult = ResultadoSimulacion;

// Calendar month used for the forecast labels (month 1…12).
struct YearMonth {
  int year = 0;
  int month = 1;
};

class KitchoraEngine : public PredictionSource {
 public:
  explicit KitchoraEngine(const DatosRestaurante* datos = nullptr);
  ~KitchoraEngine() override;
  KitchoraEngine(const KitchoraEngine&) = delete;
  KitchoraEngine& operator=(const KitchoraEngine&) = delete;
  KitchoraEngine(KitchoraEngine&&) noexcept;
  KitchoraEngine& operator=(KitchoraEngine&&) noexcept;

  // The borrowed record (may be null). The caller keeps it alive while the engine uses it.
  const DatosRestaurante* datos() const { return datos_; }
  void set_datos(const DatosRestaurante* datos) { datos_ = datos; }

  // Forecast labels start at this clock's month; the default is the machine's clock.
  void set_clock(Clock clock) { clock_ = std::move(clock); }

  // True when the machine-learning part is built in.
  static bool available();
  bool is_trained() const override { return is_trained_; }
  // Keys of the model map in insertion order ("revenue", "demand", "clustering", "price_opt").
  std::vector<std::string> model_keys() const;

  // The synthetic history for n_months months; empty without a record or without dishes.
  // Every call restarts the generator from seed 42.
  SyntheticHistory _generate_synthetic_data(int n_months = 24);

  // With at least this many stored months in the record's monthly history, the revenue
  // and demand models learn from those real months instead of the synthetic history.
  static constexpr std::size_t kRealHistoryMinimum = 12;
  // The real months of the record's history, as the nine series (platos_vendidos 0);
  // empty when the history holds fewer than kRealHistoryMinimum months.
  SyntheticHistory _real_history() const;

  TrainingResult train_models();
  // Real months the last training learnt from; 0 when it used the synthetic history.
  std::size_t real_history_months() const override;

  std::vector<RevenueForecast> predict_revenue(int months_ahead = 6) const override;
  std::vector<DemandForecast> predict_demand(int months_ahead = 6) const;
  std::vector<PriceSuggestion> optimize_prices() const;
  std::vector<DishGroup> cluster_analysis() const;

  HealthScore health_score() const;
  std::vector<std::string> _ai_recommendations(const std::vector<HealthFactor>& details,
                                               double score) const;

  // Without a record every figure is 0.
  WhatIfResult whatif_simulation(const WhatIfChanges& changes = {}) const override;

  struct Models;  // fitted models and scalers (internal)

 private:
  const DatosRestaurante* datos_ = nullptr;
  std::unique_ptr<Models> models_;
  bool is_trained_ = false;
  // The calendar month of the clock's today.
  YearMonth current_month() const;

  Clock clock_;
};

Json to_json(const SyntheticHistory& h);
Json to_json(const TrainingResult& r);
Json to_json(const RevenueForecast& r);
Json to_json(const DemandForecast& r);
Json to_json(const PriceSuggestion& r);
Json to_json(const DishGroup& r);

}  // namespace fondalia
