// What the kitchen knows that the month's answers, notes and reports use: the price moves
// of the ingredients with the dishes they hit, and what each dish's recipe costs. The
// kitchen's side fills it from its database; the core only reads it, so the assistant and
// the reports never open the database themselves. Money is euros, prices are per unit of
// use (kg, l or ud), percentages are on a 0–100 scale.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fondalia {

// A dish whose food cost moves with an ingredient's price.
struct PlatoEncarecido {
  std::string plato;
  double coste_pct_antes = 0.0;    // food cost % at the ingredient's previous price
  double coste_pct_despues = 0.0;  // at its new price
  double pvp_para_mantener = 0.0;  // the selling price that keeps the dish's margin %
};

// The newest price of an ingredient against the one before it.
struct MovimientoPrecio {
  std::string ingrediente;
  std::string unidad;  // "kg", "l" or "ud"
  double precio_anterior = 0.0;
  double precio_nuevo = 0.0;
  double cambio_pct = 0.0;
  std::string proveedor;
  std::string fecha;                    // the new price's document date, AAAA-MM-DD
  std::vector<PlatoEncarecido> platos;  // largest rise of food cost first
  std::string texto;                    // the alert sentence shown to the owner
};

struct LineaCosteReceta {
  std::string ingrediente;
  double cantidad_bruta = 0.0;  // per portion, in `unidad`
  std::string unidad;
  double cantidad_neta = 0.0;    // gross × (1 − merma)
  std::optional<double> precio;  // current price per unit of use
  std::optional<double> coste;   // gross quantity × price; none without a price
};

struct CosteReceta {
  std::string plato;
  double precio_venta = 0.0;   // the month's price when the dish is on its menu
  double coste_racion = 0.0;   // Σ gross quantity × current price
  double food_cost_pct = 0.0;  // 0 without a selling price
  bool completa = true;        // every line has a price in its ingredient's unit
  std::vector<LineaCosteReceta> lineas;
};

struct PrecioActual {
  std::string ingrediente;
  std::string unidad;
  std::optional<double> precio;      // the newest price; none before any invoice
  std::optional<double> cambio_pct;  // against the price before it
  std::string proveedor;
  std::string fecha;  // AAAA-MM-DD
};

struct CocinaDelMes {
  // The month the rises are counted in, AAAA-MM: the month asked for, or the month of the
  // newest price when none is.
  std::string mes;
  // Every ingredient whose newest price moved 5 % or more, largest move first.
  std::vector<MovimientoPrecio> alertas;
  // Ingredients whose newest price within `mes` is above the one before it, largest first.
  std::vector<MovimientoPrecio> subidas_mes;
  std::vector<CosteReceta> recetas;        // by dish name
  std::vector<PrecioActual> ingredientes;  // by name

  // Nothing to tell: no ingredient and no recipe.
  bool vacia() const { return ingredientes.empty() && recetas.empty(); }
};

}  // namespace fondalia
