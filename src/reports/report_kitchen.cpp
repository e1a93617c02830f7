/*
 * Turns the month's kitchen record into short lists ready to print. Price rises keep the order
 * they arrive in and are held as pointers, while recipes are copied into rows, matched by name to
 * the month's dishes, sorted and then cut. The intro uses the same cap as the list of rises, so
 * its count agrees with the rows.
 */
#include "reports/report_kitchen.hpp"

#include <algorithm>
#include <map>

#include "core/text/text.hpp"
#include "reports/report_text.hpp"

namespace fondalia::report {

namespace {

std::string dish_key(const std::string& nombre) {
  return trim(fold_for_matching(nombre));
}

std::string intro(const CocinaDelMes& cocina) {
  if (cocina.mes.empty()) return "La cocina aún no tiene precios de ingredientes.";
  const std::string mes = month_in_words(cocina.mes);
  const std::size_t n = cocina.subidas_mes.size();
  if (n == 0) return "En " + mes + " no ha subido el precio de ningún ingrediente.";
  std::string t =
      "Ingredientes cuyo precio ha subido en " + mes + ", de la mayor subida a la menor";
  if (n > kRisesListed)
    t += " (las " + std::to_string(kRisesListed) + " mayores de " + std::to_string(n) + ")";
  return t + ".";
}

}  // namespace

KitchenReport kitchen_report(const CocinaDelMes& cocina, const DatosRestaurante& datos) {
  KitchenReport out;
  out.intro = intro(cocina);
  for (std::size_t i = 0; i < cocina.subidas_mes.size() && i < kRisesListed; ++i) {
    const MovimientoPrecio& m = cocina.subidas_mes[i];
    out.rises.push_back(&m);
    // The index ranks all rises, so a top-five rise without dishes is skipped and the sixth never
    // takes its place.
    if (i < kRisesWithDishes && !m.platos.empty()) out.with_dishes.push_back(&m);
  }

  // The month's own cost of each dish, by its name as a person would match it.
  std::map<std::string, double> month_cost;
  // When two names fold to one key, emplace keeps the first dish's cost.
  for (const Plato& p : datos.platos)
    month_cost.emplace(dish_key(p.nombre), p.coste_mp);
  std::vector<RecipeCostRow> rows;
  for (const CosteReceta& r : cocina.recetas) {
    RecipeCostRow row;
    row.plato = r.plato;
    row.coste_racion = r.coste_racion;
    if (const auto it = month_cost.find(dish_key(r.plato)); it != month_cost.end())
      row.coste_mes = it->second;
    if (r.precio_venta > 0) row.food_cost_pct = r.food_cost_pct;
    row.completa = r.completa;
    rows.push_back(std::move(row));
  }
  // The highest food cost first; dishes without a selling price after, as the kitchen lists them.
  std::stable_sort(rows.begin(), rows.end(), [](const RecipeCostRow& a, const RecipeCostRow& b) {
    // Tested first because value_or(0) alone would tie an unpriced dish with a real 0 %.
    if (a.food_cost_pct.has_value() != b.food_cost_pct.has_value())
      return a.food_cost_pct.has_value();
    return a.food_cost_pct.value_or(0) > b.food_cost_pct.value_or(0);
  });
  // Taken before the cut: 20 recipes give 20 here and 15 rows.
  out.recipes_total = rows.size();
  if (rows.size() > kRecipesListed) rows.resize(kRecipesListed);
  // Runs after the cut, so an incomplete recipe ranked 16th does not set it.
  out.any_incomplete =
      std::any_of(rows.begin(), rows.end(), [](const RecipeCostRow& r) { return !r.completa; });
  out.recipes = std::move(rows);
  return out;
}

}  // namespace fondalia::report
