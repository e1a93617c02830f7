// Costing a dish from its recipe, and the words of a price alert. Plain functions over
// records, so the store, the window and the tests share one rule.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "kitchen/kitchen_records.hpp"

namespace fondalia::kitchen {

struct PrecioIngrediente {
  double precio = 0.0;  // per unit of use
  Unidad unidad = Unidad::kg;
  double merma = 0.0;  // %
};

// Fills each line's price, cost and net quantity and the recipe's cost per portion
// (Σ gross quantity × current price per unit of use) and food cost % against its price.
// A line without a price, or weighed in a unit its price is not per, adds nothing and
// leaves the recipe incomplete.
void costear(Receta& receta, const std::map<long long, PrecioIngrediente>& precios);

// "La sepia ha subido un 12% (Pescados del Sur, 03/03/2026): el Arroz negro pasa del 21%
// al 24% de coste; para mantener su margen, PVP 17.80€."
std::string texto_alerta(const AlertaPrecio& alerta);

// The name with its article: "la sepia", "el aceite de oliva", "las gambas"; the article
// capitalised when `al_principio`. The name keeps its own capitals unless written all in
// capitals.
std::string con_articulo(std::string_view nombre, bool al_principio, bool nombre_en_minuscula);

// True when the name's first word is plural ("gambas", "huevos").
bool es_plural(std::string_view nombre);

}  // namespace fondalia::kitchen
