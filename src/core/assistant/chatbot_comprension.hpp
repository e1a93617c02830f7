// How the assistant reads a question typed in the owner's own words before answering it.
//
// The question is folded (lower case, no accents, no ¿?¡!), cut into words, its numbers
// in words turned into figures ("un diez por ciento" → 10 %, "la mitad" → 50 %), its
// spelling slips corrected against the assistant's vocabulary and the month's dish names,
// and its regional and trade words (utilidad, benefici, insumos, planilla, food cost…)
// read as the same ideas. What comes out is ONE understood intent with its slots: the
// topic, the dish named, a percentage, a price and the direction of a change.
//
// The intents are tables of cue phrases (see chatbot_comprension.cpp), so a new family of
// questions is a new row, not a new branch.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/assistant/chatbot.hpp"

namespace fondalia {

// What the question is about, once understood.
enum class Tema {
  descrito,             // one of the keyword topics; see `Comprension::descrita`
  beneficio,            // profit or loss of the month
  alertas,              // the analysis' alerts
  roi,                  // return on the investment and payback
  definicion,           // "qué es X": a definition and the owner's value
  plato,                // one dish of the menu
  plato_ausente,        // a dish that is not on the menu
  whatif,               // a simulation of prices, raw material, clients or staff
  whatif_plato,         // a new price for one dish
  whatif_no_simulable,  // a change the simulation cannot make (rent, energy, closing a day…)
  whatif_fuera_rango,   // a percentage beyond what can be simulated
  fuera_de_ambito,      // taxes, weather, recipes, labour law, football…
  desglose,             // where the money goes: each cost item
  suministros,          // what the utilities cost: light, water and gas
  salud,                // the financial health score
  cortesia,             // thanks and goodbyes
  registro_diario,      // one day against another: the daily register, not the month
  prevision_mes,        // the forecast of one month named («cómo irá diciembre»)
  // The kitchen: supplier prices and recipes.
  cocina_subidas,      // what the suppliers raised this month
  cocina_receta,       // what one dish costs to make
  cocina_recetas,      // what every recipe costs
  cocina_margen,       // the dishes the rises leave with less margin
  cocina_ingrediente,  // the price of one ingredient and its last change
};

enum class Direccion { ninguna, sube, baja };

// What a what-if changes.
enum class Palanca { escenario, precios, materia_prima, clientes, personal, empleado };

struct Comprension {
  Tema tema = Tema::descrito;
  Intencion descrita = Intencion::ninguna;  // the keyword topic, when `tema` is `descrito`
  std::string texto;           // the question folded and corrected, one space between words
  std::string para_manejador;  // the text handed to a keyword topic's own variant tests
  // Slots.
  int plato = -1;            // index of the dish named in the month's dish list
  std::string plato_pedido;  // a dish word that is not on the menu
  std::string termino;       // the term asked about (definitions)
  std::string partida;       // the cost item a what-if cannot change
  Palanca palanca = Palanca::escenario;
  Direccion direccion = Direccion::ninguna;
  std::optional<double> porcentaje;          // as typed, no sign: "2,5 %" → 2.5
  std::optional<double> precio;              // euros: a dish's new price
  std::optional<double> delta_precio;        // euros: "20 céntimos más"
  std::optional<double> euros_por_plato;     // every price by so many euros: "1 euro más"
  std::optional<double> clientes_absolutos;  // «200 clientes más»: people, not percent
  int empleados = 0;                         // signed: one more employee is +1
  // «sube al 35 %»: the level the share of revenue reaches, not a change by that much.
  std::optional<double> porcentaje_objetivo;
  int mes_pedido = 0;  // 1–12: the month a forecast is asked for, 0 when none is named
  // The kitchen's slots: indexes in the ingredient and recipe names handed over.
  int ingrediente = -1;
  int receta = -1;
  std::string proveedor;  // the one supplier named, as the kitchen spells it
};

// Understands `mensaje` (as typed) for a month whose dishes are `platos` (their names). The
// kitchen's ingredient and recipe names, when it has any, are words of the month too: their
// slips are corrected and they fill the kitchen's slots. A question about what every recipe
// costs is the kitchen's only when there are recipes. The suppliers' names let «los de
// pescados» name the supplier whose rises are asked for.
Comprension comprender(std::string_view mensaje, const std::vector<std::string>& platos,
                       const std::vector<std::string>& ingredientes = {},
                       const std::vector<std::string>& recetas = {},
                       const std::vector<std::string>& proveedores = {});

// The change record the keyword reading of a what-if gives (the first digit run, the words
// subo/bajo/coste/cliente…), or none when its percentage is out of range.
std::optional<CambiosSimulacion> cambios_por_palabras_clave(std::string_view msg);

// The change record of the plain keyword reading: the kind by subo/precio, bajo/coste,
// cliente/aumento, the first digit run as a whole percentage, no direction words.
CambiosSimulacion cambios_descritos(std::string_view msg);

// Damerau–Levenshtein distance (one swap of neighbours counts 1), capped: any value
// above `tope` comes back as tope + 1.
int distancia_edicion(std::string_view a, std::string_view b, int tope);

}  // namespace fondalia
