/*
 * Scores the month on net margin, raw-material share, menu variety, occupancy and cash flow, with
 * 25, 20, 15, 20 and 20 points at most, 100 in all. puntuacion_salud computes the points, stores
 * them rounded in the details, and hands those details to recomendaciones_salud for the advice.
 * Score and level come from the unrounded sum.
 */
#include "core/analysis/health_score.hpp"

#include <cmath>
#include <set>

#include "core/model/keep_bounds.hpp"
#include "core/text/format.hpp"

namespace fondalia {

HealthScore puntuacion_salud(const DatosRestaurante& d) {
  HealthScore r;
  const double I = d.ingresos_totales();
  const double C = d.costes_totales();

  const double margen = I <= 0 ? 0.0 : (I - C) / I * 100;
  // 1.5 points per point of margin: 10 % gives 15, about 16.7 % reaches the cap of 25, and a loss
  // gives 0.
  const double p_margen = keep_min(25, keep_max(0, 1.5 * margen));

  // Unlike the cost structure, a month without revenue counts as all raw material here,
  // so that it scores nothing on this factor.
  const double mp = I <= 0 ? 100.0 : d.coste_mp_total / I * 100;
  // Full points at exactly 35 %, then 0.8 less for each point away on either side: 45 % gives 12,
  // and 10 % or 60 % gives 0.
  const double p_mp = keep_max(0, 20 - 0.8 * std::abs(mp - 35));

  std::set<std::string> categorias;
  for (const Plato& p : d.platos)
    categorias.insert(p.categoria);
  const double n_platos = static_cast<double>(d.platos.size());
  // Dishes and distinct categories both count: 10 dishes in 3 categories give 8 + 6 = 14 points.
  const double p_carta =
      d.platos.empty() ? 0.0
                       : keep_min(15, 0.8 * n_platos + 2 * static_cast<double>(categorias.size()));

  const double ocupacion = d.ocupacion_media();
  const double p_ocupacion = keep_min(20, 0.25 * ocupacion);

  // Depreciation is a cost that moves no cash, so it is added back.
  const double cash_flow = I - C + d.amortizaciones;
  const double ratio = I <= 0 ? 0.0 : cash_flow / I * 100;
  const double p_cash = keep_min(20, keep_max(0, 1.2 * ratio));

  r.details = {
      {"Margen neto", round_to(p_margen, 1), 25, fmt_fixed(margen, 1) + "%", ">12%"},
      {"% Materia prima", round_to(p_mp, 1), 20, fmt_fixed(mp, 1) + "%", "30-38%"},
      {"Diversificación carta", round_to(p_carta, 1), 15,
       std::to_string(d.platos.size()) + " platos", ">15 platos"},
      {"Ocupación media", round_to(p_ocupacion, 1), 20, fmt_fixed(ocupacion, 0) + "%", ">70%"},
      {"Cash flow", round_to(p_cash, 1), 20, fmt_fixed(cash_flow, 0, true) + "€", ">10% ingresos"},
  };
  const double total = p_margen + p_mp + p_carta + p_ocupacion + p_cash;
  r.score = round_to(total, 1);
  // The level reads the unrounded total, so 79.96 is shown as 80 but is still "Bueno".
  r.nivel = total >= 80   ? "Excelente"
            : total >= 60 ? "Bueno"
            : total >= 40 ? "Regular"
            : total >= 20 ? "Débil"
                          : "Crítico";
  // Must follow the filling of r.details, which is its input.
  r.recomendaciones = recomendaciones_salud(r.details, total);
  return r;
}

std::vector<std::string> recomendaciones_salud(const std::vector<HealthFactor>& details,
                                               double score) {
  std::vector<std::string> out;
  for (const HealthFactor& f : details) {
    const double ratio = f.max == 0 ? 0.0 : f.score / f.max;
    const std::string head = f.factor + ": " + f.valor + " (ideal: " + f.ideal + "). ";
    // For a factor worth 25 points, fewer than 10 is high priority and from 10 up to 17.5 is
    // improvable; from 17.5 on it gets no line.
    if (ratio < 0.4)
      out.push_back("🔴 " + head + "Prioridad ALTA.");
    else if (ratio < 0.7)
      out.push_back("🟡 " + head + "Mejorable.");
  }
  if (score < 40)
    out.push_back(
        "⚠️ Puntuación global baja. Se recomienda revisión urgente de costes y carta.");
  return out;
}

Json to_json(const HealthFactor& r) {
  Json j = Json::object();
  j["factor"] = r.factor;
  j["score"] = r.score;
  j["max"] = r.max;
  j["valor"] = r.valor;
  j["ideal"] = r.ideal;
  return j;
}

Json to_json(const HealthScore& r) {
  Json j = Json::object();
  j["score"] = r.score;
  if (r.sin_datos) {
    j["details"] = Json::array();
    return j;
  }
  j["nivel"] = r.nivel;
  Json details = Json::array();
  for (const HealthFactor& f : r.details)
    details.push_back(to_json(f));
  j["details"] = std::move(details);
  j["recomendaciones"] = Json(r.recomendaciones);
  return j;
}

}  // namespace fondalia
