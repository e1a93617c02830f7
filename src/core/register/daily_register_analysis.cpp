// What the register reads back: the summary of a window, the straight-line trends with
// their seven-day outlook, and the advice texts.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/register/daily_register.hpp"
#include "core/text/format.hpp"

namespace fondalia {

namespace {

using Ventana = std::vector<const EntradaDiaria*>;
using Ranking = std::vector<std::pair<std::string, ResumenPlato>>;

// An amount that was not entered counts as zero, and its day still counts in every mean and fitted
// line: revenues of 100, none and 200 give a daily mean of 100, not 150.
Numero or_zero(const std::optional<Numero>& n) {
  return n ? *n : Numero(0);
}

// Every dish of the window, most units first; equal quantities keep their first appearance.
Ranking dish_ranking(const Ventana& w) {
  Ranking ranking;
  // Maps a dish name to its position in `ranking`, not to its address, because `emplace_back` may
  // move the elements. The positions hold only until the sort below, after which the map is not
  // used.
  std::unordered_map<std::string, std::size_t> index;
  for (const EntradaDiaria* e : w) {
    for (const PlatoVendido& p : e->platos_vendidos) {
      auto [it, inserted] = index.try_emplace(p.nombre, ranking.size());
      if (inserted) ranking.emplace_back(p.nombre, ResumenPlato{});
      ResumenPlato& r = ranking[it->second].second;
      r.cantidad += p.cantidad;
      // Each sale line is multiplied by its own price and cost before adding, so a dish whose
      // price changed within the window still totals correctly: 2 at 10 and 3 at 12 make 56.
      r.ingresos += p.cantidad * p.precio;
      r.coste += p.cantidad * p.coste;
    }
  }
  // The sort has to be stable: it is what leaves dishes with equal quantities in the order they
  // were first met.
  std::stable_sort(ranking.begin(), ranking.end(), [](const auto& a, const auto& b) {
    return a.second.cantidad.valor() > b.second.cantidad.valor();
  });
  return ranking;
}

// `w` must not be empty: its size divides the daily means, and `best` and `worst` are dereferenced
// at the end. Both callers check this first. `ranking` has to come from the same window; `days` is
// only copied into the result and selects nothing here.
ResumenRegistro summarise(const Ventana& w, long long days, const Ranking& ranking) {
  ResumenRegistro r;
  r.periodo_dias = days;
  r.dias_registrados = static_cast<long long>(w.size());
  const double n = static_cast<double>(w.size());

  std::unordered_map<std::string, std::size_t> weekday_index;
  const EntradaDiaria* worst = nullptr;
  const EntradaDiaria* best = nullptr;
  for (const EntradaDiaria* e : w) {
    const Numero ingresos = or_zero(e->ingresos);
    r.total_clientes += e->clientes_total;
    r.total_ingresos += ingresos;
    r.total_costes_mp += or_zero(e->costes_mp);
    r.total_beneficio += e->beneficio;

    // Stable ascending order by revenue: the worst is the first lowest, the best the last
    // highest.
    if (worst == nullptr || ingresos.valor() < or_zero(worst->ingresos).valor()) worst = e;
    // With revenues 300, 120, 300, 120 the `>=` moves the best day on to the third, while the
    // strict `<` above keeps the second as the worst.
    if (best == nullptr || ingresos.valor() >= or_zero(best->ingresos).valor()) best = e;

    // Days without a weekday share the group "desconocido", so the group counts add up to the
    // number of days. The reference keeps the chosen string alive until the end of the iteration.
    const std::string& dia = e->dia_semana ? *e->dia_semana : std::string("desconocido");
    auto [it, inserted] = weekday_index.try_emplace(dia, r.por_dia_semana.size());
    if (inserted) r.por_dia_semana.emplace_back(dia, ResumenDiaSemana{});
    ResumenDiaSemana& g = r.por_dia_semana[it->second].second;
    g.clientes += e->clientes_total;
    g.ingresos += ingresos;
    ++g.count;
  }
  // A group is created by its first day and counted in the same pass, so `count` is at least 1
  // here.
  for (auto& [dia, g] : r.por_dia_semana) {
    g.media_clientes = g.clientes.valor() / static_cast<double>(g.count);
    g.media_ingresos = g.ingresos.valor() / static_cast<double>(g.count);
  }

  r.media_clientes_dia = r.total_clientes.valor() / n;
  r.media_ingresos_dia = r.total_ingresos.valor() / n;
  r.media_beneficio_dia = r.total_beneficio.valor() / n;
  // A ratio of the window's totals, not a mean of daily percentages: costs of 350 on revenue of
  // 1000 give 35. Without revenue it is 0, which avoids dividing by zero.
  r.pct_mp = r.total_ingresos.valor() > 0
                 ? Numero(r.total_costes_mp.valor() / r.total_ingresos.valor() * 100)
                 : Numero(0);
  r.ticket_medio = r.total_clientes.valor() > 0
                       ? Numero(r.total_ingresos.valor() / r.total_clientes.valor())
                       : Numero(0);
  r.mejor_dia = {best->fecha, or_zero(best->ingresos)};
  r.peor_dia = {worst->fecha, or_zero(worst->ingresos)};
  r.top_platos.assign(ranking.begin(), ranking.begin() + std::min<std::size_t>(10, ranking.size()));
  return r;
}

// Ordinary least squares of y on x = 0, 1, 2, … with an intercept.
struct Recta {
  double pendiente = 0;
  double ordenada = 0;
  double at(double x) const { return pendiente * x + ordenada; }
};

// Needs at least one value, since the means divide by `n`. For 10, 12, 14 the means are 1 and 12,
// `sxx` is 2 and `sxy` is 4, so the slope is 2 and the intercept 10.
Recta fit_line(const std::vector<double>& y) {
  const std::size_t n = y.size();
  double sum_x = 0, sum_y = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sum_x += static_cast<double>(i);
    sum_y += y[i];
  }
  const double mean_x = sum_x / static_cast<double>(n);
  const double mean_y = sum_y / static_cast<double>(n);
  double sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double dx = static_cast<double>(i) - mean_x;
    sxx += dx * dx;
    sxy += dx * (y[i] - mean_y);
  }
  Recta r;
  // `sxx` is zero when there is a single point; the line is then flat through that value.
  r.pendiente = sxx > 0 ? sxy / sxx : 0.0;
  r.ordenada = mean_y - r.pendiente * mean_x;
  return r;
}

// The limits themselves count as stable: with a threshold of 5, a slope of exactly 5 or -5 gives
// "→ Estable". `ai_recommendations` searches these texts for "Subiendo" and "Bajando", so a change
// of wording here must be made there too.
std::string trend_word(double slope, double threshold) {
  if (slope > threshold) return "↑ Subiendo";
  if (slope < -threshold) return "↓ Bajando";
  return "→ Estable";
}

// Drops the fraction towards zero (123.9 gives 123, -3.7 gives -3). Converting NaN or a value
// outside the range of long long is undefined behaviour, hence the early return and the clamp,
// which also covers infinities.
long long truncate_to_whole(double v) {
  if (std::isnan(v)) return 0;
  constexpr double kLimit = 9.2e18;  // inside the range of long long
  return static_cast<long long>(std::clamp(std::trunc(v), -kLimit, kLimit));
}

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

Result<ResumenRegistro> DailyRegister::get_summary(long long days) const {
  const Ventana w = ventana(days);
  if (w.empty()) return ErrorRecord{REGISTRO_SIN_DATOS, {}};
  return summarise(w, days, dish_ranking(w));
}

Result<TendenciasRegistro> DailyRegister::ai_trends(long long days) const {
  const Ventana w = ventana(days);
  // Counts stored days, not calendar days: a 60-day window holding six entries is still refused.
  if (w.size() < 7) return ErrorRecord{REGISTRO_POCOS_DATOS, {}};

  std::vector<double> ingresos, clientes;
  ingresos.reserve(w.size());
  clientes.reserve(w.size());
  for (const EntradaDiaria* e : w) {
    ingresos.push_back(or_zero(e->ingresos).valor());
    clientes.push_back(e->clientes_total.valor());
  }
  // x is the position within the window, so a gap between dates does not widen the step and the
  // slopes are per stored day.
  const Recta linea_ingresos = fit_line(ingresos);
  const Recta linea_clientes = fit_line(clientes);

  TendenciasRegistro t;
  t.pendiente_ingresos = linea_ingresos.pendiente;
  t.pendiente_clientes = linea_clientes.pendiente;
  // The word is chosen from the unrounded slope: 5.004 reads as rising although the rounded change
  // is 5.00.
  t.tendencia_ingresos = trend_word(t.pendiente_ingresos, 5.0);
  t.cambio_diario_ingresos = round_to(t.pendiente_ingresos, 2);
  t.tendencia_clientes = trend_word(t.pendiente_clientes, 0.5);
  t.cambio_diario_clientes = round_to(t.pendiente_clientes, 2);

  const double n = static_cast<double>(w.size());
  double suma_ingresos = 0, suma_clientes = 0;
  for (int k = 0; k < 7; ++k) {
    // The fitted days occupy x = 0 to n - 1, so the outlook starts at n. With seven days it covers
    // x = 7 to 13; a line of 10 + 2x then sums to 210, a mean of 30.
    suma_ingresos += linea_ingresos.at(n + k);
    suma_clientes += linea_clientes.at(n + k);
  }
  t.prediccion_7_dias.ingresos_total = round_to(suma_ingresos, 2);
  t.prediccion_7_dias.ingresos_medio = round_to(suma_ingresos / 7, 2);
  t.prediccion_7_dias.clientes_total = truncate_to_whole(suma_clientes);

  // The weekday with the highest mean profit; the earlier group wins a tie.
  std::vector<std::pair<std::string, std::pair<double, long long>>> grupos;
  std::unordered_map<std::string, std::size_t> index;
  for (const EntradaDiaria* e : w) {
    // Skipping empty names keeps an empty `dia_mas_rentable` free to mean "none chosen yet" in the
    // loop below.
    if (!e->dia_semana || e->dia_semana->empty()) continue;
    auto [it, inserted] = index.try_emplace(*e->dia_semana, grupos.size());
    if (inserted) grupos.push_back({*e->dia_semana, {0.0, 0}});
    auto& [suma, cuenta] = grupos[it->second].second;
    suma += e->beneficio.valor();
    ++cuenta;
  }
  double mejor_media = 0;
  for (const auto& [dia, g] : grupos) {
    const double media = g.first / static_cast<double>(g.second);
    // The first group is taken whatever its mean; compared with the initial 0 alone, a window in
    // which every weekday loses money would name no day.
    if (t.dia_mas_rentable.empty() || media > mejor_media) {
      t.dia_mas_rentable = dia;
      mejor_media = media;
    }
  }
  t.datos_analizados = static_cast<long long>(w.size());
  return t;
}

std::vector<std::string> DailyRegister::ai_recommendations() const {
  const Ventana w = ventana(30);
  if (w.empty()) return {REGISTRO_INVITACION};
  // The ranking is built once here and used both for the summary and for the dish advice at the
  // end.
  const Ranking ranking = dish_ranking(w);
  const ResumenRegistro s = summarise(w, 30, ranking);

  std::vector<std::string> out;
  const auto trends = ai_trends(30);
  // With fewer than seven stored days `ai_trends` returns an error record, and the trend advice is
  // simply left out.
  if (const auto* t = std::get_if<TendenciasRegistro>(&trends)) {
    if (contains(t->tendencia_ingresos, "Bajando")) {
      out.push_back("📉 Tus ingresos bajan ~" + fmt_fixed(std::fabs(t->cambio_diario_ingresos), 0) +
                    "€/día. Revisa carta y marketing.");
    }
    if (contains(t->tendencia_clientes, "Subiendo")) {
      out.push_back("📈 Más clientes cada día (+" + fmt_fixed(t->cambio_diario_clientes, 1) +
                    "/día). ¡Sigue así!");
    }
  }

  const double pct = s.pct_mp.valor();
  // From 30 to 40, both included, neither text is added.
  if (pct > 40) {
    out.push_back("⚠️ Tu % de materia prima es " + fmt_fixed(pct, 1) + "%. Objetivo: <38%.");
  } else if (pct < 30) {
    out.push_back("✅ Excelente control de MP (" + fmt_fixed(pct, 1) + "%).");
  }

  const auto& dias = s.por_dia_semana;
  // The window is not empty, so there is at least one group and index 0 is valid. Ties keep the
  // earlier group, and with a single weekday best and worst are the same one. This line is added
  // unconditionally, so the advice never comes back empty.
  std::size_t mejor = 0, peor = 0;
  for (std::size_t i = 1; i < dias.size(); ++i) {
    if (dias[i].second.media_ingresos > dias[mejor].second.media_ingresos) mejor = i;
    if (dias[i].second.media_ingresos < dias[peor].second.media_ingresos) peor = i;
  }
  out.push_back("📊 Mejor día: " + dias[mejor].first + " (" +
                fmt_fixed(dias[mejor].second.media_ingresos, 0, true) + "€). Peor: " +
                dias[peor].first + " (" + fmt_fixed(dias[peor].second.media_ingresos, 0, true) +
                "€). Lanza ofertas el " + dias[peor].first + ".");

  if (!ranking.empty()) {
    out.push_back("⭐ Plato estrella: " + ranking.front().first + " (" +
                  ranking.front().second.cantidad.texto() + " uds). Mantén stock.");
    // The ranking is in descending order, so its last element sold least; among equals it is the
    // one that appeared latest. With five dishes or fewer none is singled out.
    if (ranking.size() > 5) {
      out.push_back("🐕 Menos vendido: " + ranking.back().first + " (" +
                    ranking.back().second.cantidad.texto() + " uds). ¿Eliminar o reformular?");
    }
  }
  return out;
}

}  // namespace fondalia
