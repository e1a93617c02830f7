/*
 * Builds a monthly history for one restaurant, fits four models on that history and on the menu,
 * and answers forecasts, price suggestions and dish groups from them. train_models comes first: it
 * leaves the models, their scalers and the month count in Models, and the const query methods read
 * them there, returning an empty list while their model is absent or unfitted. Training and
 * querying build their rows with the same *_inputs helpers, so the columns always match what the
 * scalers and models learnt. The record is read again at each query, so it can be newer than the
 * models. The to_json overloads at the end turn each result into its output form.
 */
#include "ml/kitchora_engine.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <numbers>

#include "core/model/keep_bounds.hpp"
#include "core/text/format.hpp"
#include "ml/legacy_random.hpp"
#include "ml/models.hpp"

namespace fondalia {

using ml::Matrix;
using ml::Vector;

namespace {

// Multipliers of an average month, indexed by month number modulo 12. They add up to 11.95, so
// before growth and noise a synthetic year stays close to twelve times the base month.
constexpr std::array<double, 12> kSeasonal = {0.85, 0.80, 0.90, 0.95, 1.00, 1.10,
                                              1.15, 1.20, 1.05, 0.95, 0.90, 1.10};
constexpr std::array<const char*, 12> kMonthNames = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                                     "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
constexpr std::array<const char*, 4> kGroupNames = {"Grupo Premium", "Grupo Eficiente",
                                                    "Grupo Popular", "Grupo a Revisar"};
constexpr int kHistoryMonths = 36;

// Whole part toward zero, as an integer count; non-finite values give 0.
long long truncate(double v) {
  // Converting NaN or infinity to an integer is undefined in C++, hence the test before the cast.
  // The cast drops the fraction: 1216.8 gives 1216 and -3.7 gives -3.
  if (!std::isfinite(v)) return 0;
  return static_cast<long long>(v);
}

bool all_finite(const Matrix& x) {
  return x.allFinite();
}

bool all_finite(const Vector& v) {
  return v.allFinite();
}

const char* kNonFiniteError =
    "Los datos contienen valores no válidos (NaN o infinito); no se puede ajustar el modelo.";

}  // namespace

// The model map: the keys in insertion order and, per key, the model once it has been
// registered. A registered model whose fitting failed stays registered but unfitted.
struct KitchoraEngine::Models {
  std::vector<std::string> keys;
  std::optional<ml::GradientBoostingRegressor> revenue;
  std::optional<ml::RandomForestRegressor> demand;
  std::optional<ml::KMeans> clustering;
  std::optional<ml::RidgeRegression> price_opt;
  // Each holds the means and spreads of its model's last training inputs. Forecast rows must pass
  // through the same scaler, since the trees' thresholds are in scaled units.
  ml::StandardScaler scaler_rev, scaler_dem;
  // Set only after a successful clustering fit; cluster_analysis needs it together with the fitted
  // model.
  std::optional<ml::StandardScaler> scaler_platos;
  // The months the revenue and demand models learnt from: their count, and for real months
  // the clients and occupancy of each, from which the coming months are estimated.
  int history_length = kHistoryMonths;
  // Both have the same length, which is 0 after training on the synthetic history and at least
  // kRealHistoryMinimum after training on real months. predict_revenue relies on that minimum when
  // it steps back twelve months.
  std::vector<double> real_clientes, real_ocupacion;

  // A repeated training registers the same keys again; the search keeps each key once, at its
  // first position.
  void register_key(const std::string& key) {
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
};

YearMonth KitchoraEngine::current_month() const {
  const std::chrono::year_month_day d = clock_.today();
  return YearMonth{static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month()))};
}

// Models is created here even without a record, so the other methods can dereference models_ with
// no null check.
KitchoraEngine::KitchoraEngine(const DatosRestaurante* datos)
    : datos_(datos), models_(std::make_unique<Models>()) {}
// Defined here and not in the header because unique_ptr can only destroy Models where the type is
// complete.
KitchoraEngine::~KitchoraEngine() = default;
// Moving leaves the source with a null models_: methods that read the models must not be called on
// it until it is assigned again.
KitchoraEngine::KitchoraEngine(KitchoraEngine&&) noexcept = default;
KitchoraEngine& KitchoraEngine::operator=(KitchoraEngine&&) noexcept = default;

bool KitchoraEngine::available() {
  return true;
}

std::vector<std::string> KitchoraEngine::model_keys() const {
  return models_->keys;
}

// ---------------------------------------------------------------- synthetic history

SyntheticHistory KitchoraEngine::_generate_synthetic_data(int n_months) {
  SyntheticHistory h;
  if (datos_ == nullptr || datos_->platos.empty()) return h;
  const DatosRestaurante& d = *datos_;
  // A fresh generator per call, with four normal draws per month in a fixed order. A shorter
  // history is therefore the exact beginning of a longer one, and adding, removing or reordering a
  // draw changes the figures that follow it.
  ml::LegacyRandom rng(42);

  // The floors on these bases keep a nearly empty record from giving a flat, all-zero history to
  // learn from: a record with 30 clients is treated as having 200.
  const double base_clientes = static_cast<double>(std::max<long long>(d.clientes_mes, 200));
  const double base_ingresos = keep_max(d.ingresos_totales(), 5000);
  const double base_mp = keep_max(d.coste_mp_total, 2000);
  const double base_costes = keep_max(d.costes_totales(), 8000);
  // In reals, so that absurd typed figures cannot overflow the product.
  const double capacity =
      std::max(1.0, static_cast<double>(d.asientos) * static_cast<double>(d.dias_apertura_mes) *
                        static_cast<double>(d.servicios_por_dia));
  const long long units = d.unidades_totales();

  for (int m = 0; m < n_months; ++m) {
    const double noise = rng.normal(1.0, 0.08);
    // Season times slow growth times noise, shared by every series of the month so that they rise
    // and fall together. For m = 7 with noise 1: 1.20 × 1.014 = 1.2168, so a base of 1000 clients
    // gives 1216.
    const double factor = kSeasonal[m % 12] * (1 + 0.002 * m) * noise;
    const long long clientes = truncate(base_clientes * factor);
    const double ingresos = base_ingresos * factor * rng.normal(1.0, 0.05);
    const double mp = base_mp * factor * rng.normal(1.0, 0.06);
    // Only 40 % of the costs follow activity; the rest stays fixed. A factor of 1.2 raises them to
    // 1.08 times the base, and 0.85 lowers them to 0.94.
    const double costes = base_costes * (0.6 + 0.4 * factor) * rng.normal(1.0, 0.04);
    h.months.push_back(m);
    h.clientes.push_back(clientes);
    h.ingresos.push_back(keep_max(0, ingresos));
    h.costes_mp.push_back(keep_max(0, mp));
    h.costes_total.push_back(keep_max(0, costes));
    // Not held at zero like the series above: a month that loses money stays negative.
    h.beneficio.push_back(ingresos - costes);
    h.ticket_medio.push_back(clientes > 0 ? ingresos / static_cast<double>(clientes) : 0.0);
    // Capacity is at least 1, so this never divides by zero. 60 seats, 25 days and 2 services give
    // 3000 places, and 1216 clients fill about 40.5 % of them.
    h.ocupacion.push_back(keep_min(100, static_cast<double>(clientes) / capacity * 100));
    h.platos_vendidos.push_back(truncate(static_cast<double>(units) * factor));
  }
  return h;
}

SyntheticHistory KitchoraEngine::_real_history() const {
  SyntheticHistory h;
  if (datos_ == nullptr || datos_->historico_mensual.size() < kRealHistoryMinimum) return h;
  long long m = 0;
  for (const MesHistorico& mes : datos_->historico_mensual) {
    // Months are numbered by their position in the stored history, not by calendar month, so the
    // season's phase is counted from the first stored month.
    h.months.push_back(m++);
    h.clientes.push_back(mes.clientes);
    h.ingresos.push_back(mes.ingresos);
    h.costes_mp.push_back(mes.coste_mp);
    h.costes_total.push_back(mes.costes);
    h.beneficio.push_back(mes.ingresos - mes.costes);
    h.ticket_medio.push_back(mes.clientes > 0 ? mes.ingresos / static_cast<double>(mes.clientes)
                                              : 0.0);
    h.ocupacion.push_back(keep_min(100, mes.ocupacion));
    h.platos_vendidos.push_back(0);
  }
  return h;
}

// The stored client series doubles as the record of which history was used, so no separate flag
// has to be kept in step.
std::size_t KitchoraEngine::real_history_months() const {
  return models_->real_clientes.size();
}

// ---------------------------------------------------------------- training

namespace {

// The season enters as a sine and a cosine so that the last month of a cycle lies next to the
// first. Month 3 gives (1, 0), as do months 15 and 27; one of the two alone would confuse
// different months. The three vectors must have the same length.
Matrix revenue_inputs(const std::vector<double>& m, const std::vector<double>& clientes,
                      const std::vector<double>& ocupacion) {
  Matrix x(static_cast<Eigen::Index>(m.size()), 5);
  for (std::size_t i = 0; i < m.size(); ++i) {
    const double angle = 2 * std::numbers::pi * m[i] / 12;
    x.row(static_cast<Eigen::Index>(i)) << m[i], clientes[i], ocupacion[i], std::sin(angle),
        std::cos(angle);
  }
  return x;
}

Matrix demand_inputs(const std::vector<double>& m) {
  Matrix x(static_cast<Eigen::Index>(m.size()), 4);
  for (std::size_t i = 0; i < m.size(); ++i) {
    const double angle = 2 * std::numbers::pi * m[i] / 12;
    x.row(static_cast<Eigen::Index>(i)) << m[i], std::sin(angle), std::cos(angle),
        m[i] * m[i] / 1000;
  }
  return x;
}

// Used for both training and labelling: a change in the columns or their order must reach both
// through this function.
Matrix dish_inputs(const std::vector<Plato>& platos) {
  Matrix x(static_cast<Eigen::Index>(platos.size()), 5);
  for (std::size_t i = 0; i < platos.size(); ++i) {
    const Plato& p = platos[i];
    x.row(static_cast<Eigen::Index>(i)) << p.precio_venta, p.coste_mp, p.margen_bruto(),
        static_cast<double>(p.unidades_vendidas), p.pct_coste_mp();
  }
  return x;
}

// The added 0.01 keeps the ratio finite for a dish with no cost: price 12 gives 1200 at cost 0,
// and 3 at cost 3.99.
std::array<double, 3> price_inputs(double precio, double coste) {
  return {precio / (coste + 0.01), coste, precio};
}

}  // namespace

TrainingResult KitchoraEngine::train_models() {
  TrainingResult result;
  if (!available()) {
    result.error = "Eigen no está instalado";
    return result;
  }
  // Generated even when real months will replace it, because an empty result is also the test for
  // a missing record or menu. Past this check datos_ is not null and has at least one dish, which
  // the dish models below need. Returning here leaves an earlier training untouched.
  SyntheticHistory h = _generate_synthetic_data(kHistoryMonths);
  if (h.empty()) {
    result.error = "No hay datos suficientes";
    return result;
  }
  Models& md = *models_;
  // Cleared first, so that retraining without enough real months does not keep the earlier ones
  // and forecast from them.
  md.real_clientes.clear();
  md.real_ocupacion.clear();
  if (SyntheticHistory real = _real_history(); !real.empty()) {
    h = std::move(real);
    for (std::size_t i = 0; i < h.size(); ++i) {
      md.real_clientes.push_back(static_cast<double>(h.clientes[i]));
      md.real_ocupacion.push_back(h.ocupacion[i]);
    }
  }
  const std::size_t n = h.size();
  // Training months are numbered 0 to n − 1, so forecasts continue at n.
  md.history_length = static_cast<int>(n);
  std::vector<double> months(n), clientes(n);
  for (std::size_t i = 0; i < n; ++i) {
    months[i] = static_cast<double>(h.months[i]);
    clientes[i] = static_cast<double>(h.clientes[i]);
  }

  // Revenue: boosting on month, clients, occupancy and the season's phase.
  {
    const Matrix x = revenue_inputs(months, clientes, h.ocupacion);
    const Vector y = Eigen::Map<const Vector>(h.ingresos.data(), static_cast<Eigen::Index>(n));
    if (!all_finite(x)) {
      result.revenue_error = kNonFiniteError;
    } else {
      // The scaler is fitted only on finite inputs, because one NaN or infinity would spoil the
      // mean of its whole column.
      md.scaler_rev.fit(x);
      const Matrix xs = md.scaler_rev.transform(x);
      md.register_key("revenue");
      // emplace replaces any earlier model with an unfitted one. If the target then proves
      // non-finite, the key is registered but predict_revenue returns nothing.
      md.revenue.emplace(ml::GradientBoostingRegressor::Params{100, 4, 0.1});
      if (!all_finite(y)) {
        result.revenue_error = kNonFiniteError;
      } else {
        md.revenue->fit(xs, y);
        const Vector& pred = md.revenue->training_predictions();
        // Both scores are measured on the months the model was fitted to, so they tell how closely
        // it follows them and not how well it forecasts.
        result.revenue_r2 = ml::r2_score(y, pred);
        result.revenue_mae = ml::mean_absolute_error(y, pred);
      }
    }
  }

  // Demand: bootstrap forest on month, season's phase and a gentle curve.
  {
    // No finiteness test is needed here: month numbers and client counts both come from integers.
    const Matrix x = demand_inputs(months);
    const Vector y = Eigen::Map<const Vector>(clientes.data(), static_cast<Eigen::Index>(n));
    md.scaler_dem.fit(x);
    const Matrix xs = md.scaler_dem.transform(x);
    md.register_key("demand");
    md.demand.emplace(ml::RandomForestRegressor::Params{80, 5, 42});
    md.demand->fit(xs, y);
    result.demand_r2 = ml::r2_score(y, md.demand->predict(xs));
  }

  const std::vector<Plato>& platos = datos_->platos;
  // Dish groups: k-means on five dish quantities, only with four dishes or more.
  if (platos.size() >= 4) {
    const Matrix x = dish_inputs(platos);
    if (x.array().isInf().any()) {
      // The scaler cannot centre an infinite column: nothing is registered.
      result.clustering_error = kNonFiniteError;
    } else {
      // Kept local until the fit succeeds, so a menu with NaN values does not overwrite the scaler
      // stored by an earlier training.
      ml::StandardScaler scaler;
      const Matrix xs = scaler.fit_transform(x);
      md.register_key("clustering");
      const int k = static_cast<int>(std::min<std::size_t>(4, platos.size()));
      md.clustering.emplace(ml::KMeans::Params{k, 10, 300, 1e-4, 42});
      if (!all_finite(x)) {
        result.clustering_error = kNonFiniteError;
      } else {
        md.clustering->fit(xs);
        md.scaler_platos = scaler;
        result.clustering_ok = true;
      }
    }
  }

  // Sales against price: ridge on price-to-cost ratio, cost and price.
  {
    // One row per dish, unscaled. Each dish has a single price, so the effect of price on sales is
    // inferred by comparing dishes, not by following one dish over time.
    Matrix x(static_cast<Eigen::Index>(platos.size()), 3);
    Vector y(static_cast<Eigen::Index>(platos.size()));
    for (std::size_t i = 0; i < platos.size(); ++i) {
      const auto in = price_inputs(platos[i].precio_venta, platos[i].coste_mp);
      x.row(static_cast<Eigen::Index>(i)) << in[0], in[1], in[2];
      y(static_cast<Eigen::Index>(i)) = static_cast<double>(platos[i].unidades_vendidas);
    }
    md.register_key("price_opt");
    // The penalty of 1.0 keeps the system solvable even with a single dish: its centred columns
    // are all zero, the coefficients become 0 and the model predicts that dish's own sales at any
    // price.
    md.price_opt.emplace(1.0);
    if (!all_finite(x)) {
      result.price_error = kNonFiniteError;
    } else {
      md.price_opt->fit(x, y);
      result.price_opt_ok = true;
    }
  }

  is_trained_ = true;
  // Success means that training ran to the end, not that all four models were fitted; the separate
  // error fields tell which ones were refused.
  result.success = true;
  result.models_trained = md.keys;
  return result;
}

// ---------------------------------------------------------------- forecasts

namespace {

// Works on a zero-based month count so that the year carries over by itself. From month 11, step 3
// gives offset 13: "Feb" of the following year. The step must not be negative.
std::string month_label(YearMonth now, int step) {
  const int offset = now.month - 1 + step;
  const int month = offset % 12 + 1;
  const int year = now.year + offset / 12;
  return std::string(kMonthNames[month - 1]) + " " + std::to_string(year);
}

// A fixed schedule, not a measure taken from the model: 90, 87, 84 and so on, reaching the floor
// of 60 at step 10.
int confidence(int step) {
  return std::min(95, std::max(60, 90 - 3 * step));
}

}  // namespace

std::vector<RevenueForecast> KitchoraEngine::predict_revenue(int months_ahead) const {
  std::vector<RevenueForecast> out;
  const Models& md = *models_;
  // The optional is tested before fitted(), which would otherwise be called on an absent model.
  if (!md.revenue || !md.revenue->fitted() || datos_ == nullptr || months_ahead <= 0) return out;
  const YearMonth now = current_month();
  // Read from the record as it is now, while the model dates from the last training; after a
  // change to the record, only a new training brings the two together.
  const double base = static_cast<double>(std::max<long long>(datos_->clientes_mes, 200));
  const double ocupacion = datos_->ocupacion_media();
  const std::size_t real = md.real_clientes.size();
  std::vector<double> months, estimates, occ;
  for (int i = 0; i < months_ahead; ++i) {
    const int m = md.history_length + i;
    months.push_back(m);
    // real is 0 or at least 12 here, so the unsigned subtraction cannot wrap. With 14 real months,
    // the first forecast month is number 14 and takes its figures from index 2, twelve months
    // earlier.
    if (real > 0) {
      // Real months: the same calendar month of the last year on record.
      const std::size_t same = real - 12 + static_cast<std::size_t>(i % 12);
      estimates.push_back(md.real_clientes[same]);
      occ.push_back(md.real_ocupacion[same]);
    } else {
      // The synthetic formula without its noise. For m = 36: 0.85 × 1.072 = 0.9112, so a base of
      // 1000 gives 911 clients.
      estimates.push_back(base * kSeasonal[m % 12] * (1 + 0.002 * m));
      occ.push_back(ocupacion);
    }
  }
  // Forecast months lie beyond every training month, so at any split on the month number the trees
  // send them the same way as the last one learnt. Differences between them come from the season,
  // clients and occupancy.
  const Vector p =
      md.revenue->predict(md.scaler_rev.transform(revenue_inputs(months, estimates, occ)));
  for (int i = 0; i < months_ahead; ++i) {
    RevenueForecast f;
    f.mes = month_label(now, i);
    f.ingresos_predichos = keep_max(0, p(i));
    f.clientes_estimados = truncate(estimates[i]);
    f.confianza = confidence(i);
    out.push_back(std::move(f));
  }
  return out;
}

std::vector<DemandForecast> KitchoraEngine::predict_demand(int months_ahead) const {
  std::vector<DemandForecast> out;
  const Models& md = *models_;
  // Unlike predict_revenue, this needs no record: the demand model's inputs derive from the month
  // number alone.
  if (!md.demand || !md.demand->fitted() || months_ahead <= 0) return out;
  const YearMonth now = current_month();
  std::vector<double> months;
  months.reserve(static_cast<std::size_t>(months_ahead));
  for (int i = 0; i < months_ahead; ++i)
    months.push_back(md.history_length + i);
  const Vector p = md.demand->predict(md.scaler_dem.transform(demand_inputs(months)));
  for (int i = 0; i < months_ahead; ++i) {
    DemandForecast f;
    f.mes = month_label(now, i);
    f.clientes_predichos = truncate(keep_max(0, p(i)));
    f.confianza = confidence(i);
    out.push_back(std::move(f));
  }
  return out;
}

// ---------------------------------------------------------------- prices and groups

std::vector<PriceSuggestion> KitchoraEngine::optimize_prices() const {
  std::vector<PriceSuggestion> out;
  const Models& md = *models_;
  if (!md.price_opt || !md.price_opt->fitted() || datos_ == nullptr || datos_->platos.empty())
    return out;
  for (const Plato& p : datos_->platos) {
    const double units = static_cast<double>(p.unidades_vendidas);
    const double current_profit = p.margen_bruto() * units;
    double best_price = p.precio_venta;
    double best_profit = current_profit;
    // Whole percentages avoid the drift of adding up fractions. The 25 candidates include 0 %,
    // where predicted sales replace the recorded ones, so a suggestion can keep the price and
    // still show a higher estimated profit.
    for (int pct = -20; pct <= 28; pct += 2) {
      const double delta = pct / 100.0;
      const double candidate = p.precio_venta * (1 + delta);
      // A candidate must leave more than 10 % over cost. With cost 5 and price 6, −8 % gives 5.52
      // and is tried, while −10 % gives 5.40 and is skipped. Written as a negation so that NaN is
      // skipped too.
      if (!(candidate > p.coste_mp * 1.1)) continue;
      const auto in = price_inputs(candidate, p.coste_mp);
      const double predicted = keep_max(0, md.price_opt->predict_row(in.data()));
      const double profit = (candidate - p.coste_mp) * predicted;
      // Strictly greater, so a tie keeps the price found earlier, and a dish that no candidate
      // improves keeps its current price.
      if (profit > best_profit) {
        best_profit = profit;
        best_price = candidate;
      }
    }
    PriceSuggestion s;
    s.plato = p.nombre;
    s.precio_actual = p.precio_venta;
    s.precio_sugerido = round_to(best_price, 2);
    // Computed from the unrounded best price, so rounding to cents does not distort the
    // percentage. A price of 0 has only candidates of 0, hence no change.
    const double cambio =
        p.precio_venta == 0 ? 0.0 : (best_price - p.precio_venta) / p.precio_venta * 100;
    s.cambio_pct = round_to(cambio, 1);
    s.beneficio_actual = current_profit;
    s.beneficio_estimado = round_to(best_profit, 2);
    // The lower bound on the divisor avoids dividing by zero and keeps the sign right when the
    // dish loses money now. From 0 to 50 is reported as 5000 %.
    s.mejora_pct = round_to((best_profit - current_profit) / keep_max(1, current_profit) * 100, 1);
    out.push_back(std::move(s));
  }
  // Highest improvement first; equal improvements keep menu order. NaN sorts last.
  auto key = [](double v) { return std::isnan(v) ? -std::numeric_limits<double>::infinity() : v; };
  // Comparing NaN directly would break the strict ordering that stable_sort requires; key gives it
  // a definite place.
  std::stable_sort(out.begin(), out.end(), [&](const PriceSuggestion& a, const PriceSuggestion& b) {
    return key(a.mejora_pct) > key(b.mejora_pct);
  });
  return out;
}

std::vector<DishGroup> KitchoraEngine::cluster_analysis() const {
  std::vector<DishGroup> out;
  const Models& md = *models_;
  if (!md.clustering || !md.clustering->fitted() || !md.scaler_platos || datos_ == nullptr ||
      datos_->platos.empty())
    return out;
  const Matrix x = dish_inputs(datos_->platos);
  // Dishes are labelled against the centres and scaler of the last training, so a dish added since
  // then still gets a group without a new fit.
  const std::vector<int> labels = md.clustering->predict(md.scaler_platos->transform(x));
  for (std::size_t i = 0; i < datos_->platos.size(); ++i) {
    const Plato& p = datos_->platos[i];
    DishGroup g;
    g.plato = p.nombre;
    g.cluster = labels[i];
    g.cluster_nombre = kGroupNames[static_cast<std::size_t>(labels[i]) % 4];
    g.precio = p.precio_venta;
    g.margen = p.margen_bruto();
    g.ventas = p.unidades_vendidas;
    out.push_back(std::move(g));
  }
  return out;
}

// ---------------------------------------------------------------- health score

HealthScore KitchoraEngine::health_score() const {
  if (datos_ == nullptr) {
    HealthScore r;
    r.sin_datos = true;
    return r;
  }
  return puntuacion_salud(*datos_);
}

// Works only from the factors and score passed in; it neither reads the record nor computes the
// score again.
std::vector<std::string> KitchoraEngine::_ai_recommendations(
    const std::vector<HealthFactor>& details, double score) const {
  return recomendaciones_salud(details, score);
}

// ---------------------------------------------------------------- what-if

WhatIfResult KitchoraEngine::whatif_simulation(const WhatIfChanges& c) const {
  if (datos_ == nullptr) return {};
  return simular_cambios(*datos_, c);
}

// ---------------------------------------------------------------- JSON

namespace {

template <class T>
Json array_of(const std::vector<T>& v) {
  Json a = Json::array();
  for (const T& x : v)
    a.push_back(x);
  return a;
}

}  // namespace

// An empty history becomes an empty object, not nine empty arrays.
Json to_json(const SyntheticHistory& h) {
  Json j = Json::object();
  if (h.empty()) return j;
  j["months"] = array_of(h.months);
  j["clientes"] = array_of(h.clientes);
  j["ingresos"] = array_of(h.ingresos);
  j["costes_mp"] = array_of(h.costes_mp);
  j["costes_total"] = array_of(h.costes_total);
  j["beneficio"] = array_of(h.beneficio);
  j["ticket_medio"] = array_of(h.ticket_medio);
  j["ocupacion"] = array_of(h.ocupacion);
  j["platos_vendidos"] = array_of(h.platos_vendidos);
  return j;
}

// A failed training writes only its error and, if set, the history used. Otherwise a key appears
// only when it has something to say: clustering_ok and price_opt_ok are never written as false, so
// readers must take a missing key as "not done".
Json to_json(const TrainingResult& r) {
  Json j = Json::object();
  j["success"] = r.success;
  if (!r.success) {
    j["error"] = r.error;
    if (r.historia) j["historia"] = *r.historia;
    return j;
  }
  if (r.revenue_r2) j["revenue_r2"] = *r.revenue_r2;
  if (r.revenue_mae) j["revenue_mae"] = *r.revenue_mae;
  if (r.revenue_error) j["revenue_error"] = *r.revenue_error;
  if (r.demand_r2) j["demand_r2"] = *r.demand_r2;
  if (r.demand_error) j["demand_error"] = *r.demand_error;
  if (r.clustering_ok) j["clustering_ok"] = true;
  if (r.clustering_error) j["clustering_error"] = *r.clustering_error;
  if (r.price_opt_ok) j["price_opt_ok"] = true;
  if (r.price_error) j["price_error"] = *r.price_error;
  j["models_trained"] = array_of(r.models_trained);
  if (r.historia) j["historia"] = *r.historia;
  return j;
}

Json to_json(const RevenueForecast& r) {
  Json j = Json::object();
  j["mes"] = r.mes;
  j["ingresos_predichos"] = r.ingresos_predichos;
  j["clientes_estimados"] = r.clientes_estimados;
  j["confianza"] = r.confianza;
  return j;
}

Json to_json(const DemandForecast& r) {
  Json j = Json::object();
  j["mes"] = r.mes;
  j["clientes_predichos"] = r.clientes_predichos;
  j["confianza"] = r.confianza;
  return j;
}

// Values go out as optimize_prices left them: the current price and profit are unrounded, the
// others already rounded.
Json to_json(const PriceSuggestion& r) {
  Json j = Json::object();
  j["plato"] = r.plato;
  j["precio_actual"] = r.precio_actual;
  j["precio_sugerido"] = r.precio_sugerido;
  j["cambio_pct"] = r.cambio_pct;
  j["beneficio_actual"] = r.beneficio_actual;
  j["beneficio_estimado"] = r.beneficio_estimado;
  j["mejora_pct"] = r.mejora_pct;
  return j;
}

Json to_json(const DishGroup& r) {
  Json j = Json::object();
  j["plato"] = r.plato;
  j["cluster"] = r.cluster;
  j["cluster_nombre"] = r.cluster_nombre;
  j["precio"] = r.precio;
  j["margen"] = r.margen;
  j["ventas"] = r.ventas;
  return j;
}

}  // namespace fondalia
