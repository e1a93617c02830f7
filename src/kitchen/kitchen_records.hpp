// The records of the kitchen: ingredients with their price history, dishes with their
// recipes, lines of a supplier invoice waiting for the owner, and price alerts. Money is
// euros, prices are per unit of use (kg, l or ud), percentages are on a 0–100 scale.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/io/json.hpp"
#include "kitchen/units.hpp"

namespace fondalia::kitchen {

struct PuntoPrecio {
  std::string fecha;  // the document's own date, AAAA-MM-DD
  std::string proveedor;
  std::string nif;
  double precio = 0.0;  // per unit of use
  std::string linea;    // the line as printed
  std::string documento;
};

struct Ingrediente {
  long long id = 0;
  std::string nombre;
  Unidad unidad = Unidad::kg;
  double merma = 0.0;                // % of the gross weight lost in cleaning and cooking
  std::vector<std::string> nombres;  // names and supplier codes it appeared under
  std::optional<double> ultimo_precio;
  std::optional<double> precio_anterior;
  std::string fecha_ultimo_precio;
  std::string proveedor_ultimo_precio;
  // Change of the newest price against the one before, %; none with fewer than two.
  std::optional<double> cambio_pct;
};

struct LineaReceta {
  long long ingrediente_id = 0;
  std::string ingrediente;
  double cantidad_bruta = 0.0;  // per portion, in `unidad`
  Unidad unidad = Unidad::kg;
  double cantidad_neta = 0.0;    // gross × (1 − merma)
  std::optional<double> precio;  // current price per unit of use of the ingredient
  std::optional<double> coste;   // gross quantity × price; none without a price or a unit match
};

struct Receta {
  long long plato_id = 0;
  std::string plato;
  double precio_venta = 0.0;  // 0 when not known
  std::vector<LineaReceta> lineas;
  double coste_racion = 0.0;   // Σ gross quantity × current price
  double food_cost_pct = 0.0;  // coste_racion ÷ precio_venta × 100; 0 without a price
  bool completa = true;        // every line has a price in its ingredient's unit
};

// An invoice line the store could not place with certainty.
struct LineaPendiente {
  long long id = 0;
  std::string documento;
  std::string proveedor;
  std::string nif;
  std::string fecha;
  std::string codigo;
  std::string texto;  // the item as printed
  std::string linea;
  double cantidad = 0.0;  // invoiced units (0 when not told)
  double importe = 0.0;
  std::optional<double> precio;          // per unit of use, when the line tells it
  std::optional<Unidad> unidad;          // the unit that price is per
  std::optional<long long> sugerido_id;  // the ingredient it most looks like
  std::string sugerido;
  std::string motivo;  // why it waits, in Spanish
};

struct PlatoAfectado {
  std::string plato;
  double coste_pct_antes = 0.0;
  double coste_pct_despues = 0.0;
  double pvp_para_mantener = 0.0;
};

struct AlertaPrecio {
  std::string ingrediente;
  double cambio_pct = 0.0;
  double precio_anterior = 0.0;
  double precio_nuevo = 0.0;
  std::string proveedor;
  std::string fecha;  // AAAA-MM-DD
  std::vector<PlatoAfectado> platos;
  std::string texto;
};

Json to_json(const PuntoPrecio& p);
Json to_json(const Ingrediente& i);
Json to_json(const Receta& r);
Json to_json(const LineaPendiente& l);
Json to_json(const AlertaPrecio& a);

}  // namespace fondalia::kitchen
