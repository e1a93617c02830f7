// What the ingredient-cost section of the report and its sheet of the workbook show, chosen
// once so that both say the same: the month's largest price rises, the dishes the top ones
// hit, and the recipes with the highest food cost.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/model/kitchen_facts.hpp"
#include "core/model/restaurant_data.hpp"

namespace fondalia::report {

inline constexpr const char* kKitchenTitle = "Costes de ingredientes";

struct RecipeCostRow {
  std::string plato;
  double coste_racion = 0.0;            // from the recipe at current prices
  std::optional<double> coste_mes;      // the dish's cost in the month, when it is on the menu
  std::optional<double> food_cost_pct;  // none without a selling price
  bool completa = true;                 // every line of the recipe has a price
};

struct KitchenReport {
  std::string intro;  // the sentence that opens the section: the month, or that nothing rose
  std::vector<const MovimientoPrecio*> rises;  // the largest first, at most kRisesListed
  std::vector<const MovimientoPrecio*>
      with_dishes;                     // of the top kRisesWithDishes, those hitting a dish
  std::vector<RecipeCostRow> recipes;  // the highest food cost first, at most kRecipesListed
  std::size_t recipes_total = 0;
  bool any_incomplete = false;  // one of the listed recipes lacks a price for some line
};

inline constexpr std::size_t kRisesListed = 15;
inline constexpr std::size_t kRisesWithDishes = 5;
inline constexpr std::size_t kRecipesListed = 15;

// `cocina` is borrowed: the result points into it.
KitchenReport kitchen_report(const CocinaDelMes& cocina, const DatosRestaurante& datos);

// The sentence under the rises' dishes when none of the top rises is in a recipe.
inline constexpr const char* kNoDishHit =
    "Ninguna receta lleva los ingredientes que más han subido.";
// The note under the recipe table when a listed recipe lacks a price.
inline constexpr const char* kIncompleteNote =
    "* Receta con algún ingrediente sin precio: su coste cuenta solo los que lo tienen.";

}  // namespace fondalia::report
