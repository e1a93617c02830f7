// Units of use and the measures printed on invoices and costing sheets. An ingredient is
// priced per kilogram, litre or piece; suppliers sell it by the box, the bag or the dozen
// ("caja 6 × 1 l", "malla 5 kg", "docena"), and recipes weigh it in grams or centilitres.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fondalia::kitchen {

enum class Unidad { kg, l, ud };

// "kg", "l" or "ud".
std::string_view unidad_nombre(Unidad u);
// A unit of use written by a person or a document: "kg", "Kilos", "L", "litro", "ud",
// "unidades", "pieza"… Grams and millilitres are not units of use: none for them.
std::optional<Unidad> unidad_de_texto(std::string_view text);

struct Medida {
  double cantidad = 0.0;
  Unidad unidad = Unidad::ud;
};

// A quantity as printed in a quantity cell or a recipe line, converted to a unit of use:
// "1,500 kg" → 1.5 kg, "150 g" → 0.15 kg, "75 cl" → 0.75 l, "2 ud" → 2 ud. A bare number
// ("12", "0,5") has no unit. The comma is the decimal mark; "1.200" is twelve hundred.
struct CantidadLeida {
  double cantidad = 0.0;
  std::optional<Unidad> unidad;
};
std::optional<CantidadLeida> leer_cantidad(std::string_view text);

// What one invoiced unit of a product holds, read from its description: "caja 6 × 1 l" is
// 6 l, "malla 5 kg" 5 kg, "docena de huevos" 12 ud, "caja 24" 24 ud, "botella 75 cl"
// 0.75 l. `incompleto` when a pack is named whose count is not told ("1,5 L caja": a box
// of bottles of 1.5 l, how many?): the content is then that of one item only.
struct Envase {
  Medida contenido;
  bool incompleto = false;
};
std::optional<Envase> leer_envase(std::string_view descripcion);

// `cantidad` of `de` expressed in `a`; none between weights, volumes and pieces.
std::optional<double> convertir(double cantidad, Unidad de, Unidad a);

}  // namespace fondalia::kitchen
