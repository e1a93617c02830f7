// Measures printed by suppliers and recipes, and the names the same product goes by.
#include <gtest/gtest.h>

#include <cmath>

#include "kitchen/names.hpp"
#include "kitchen/units.hpp"

namespace fondalia::kitchen {
namespace {

// Checks that free text from suppliers and recipes turns into comparable figures and names. The
// tests walk tables of printed texts with the result expected for each: leer_envase takes the
// content of a pack out of a product description, leer_cantidad reads a bare quantity, and
// clave_nombre reduces a name to a key that parecido scores against another key. Measured amounts
// are expected in kg, l or ud, whatever unit was printed. A text that gives no measure must come
// back as an empty optional, not as a made-up figure.
struct PackCase {
  const char* descripcion;
  double cantidad;
  Unidad unidad;
  bool incompleto;
};

TEST(Envase, PackSizeAndUnitFromTheDescription) {
  // The content is count times size in the unit of use, so 24 x 200 ml is 4.8 l. A price is no
  // factor: 7,8 kg × 14,50 €/kg stays 7.8 kg. A box without a count is flagged incompleto and
  // keeps what could be read, 1.5 l for the water, or 1 ud when no size is printed either.
  const PackCase cases[] = {
      {"Leche entera caja 6 × 1 l", 6, Unidad::l, false},
      {"LECHE ENTERA BRICK 6X1L", 6, Unidad::l, false},
      {"Cebolla malla 5 kg", 5, Unidad::kg, false},
      {"Huevos camperos docena", 12, Unidad::ud, false},
      {"Huevos M 2 docenas", 24, Unidad::ud, false},
      {"Atún en aceite lata 500 g", 0.5, Unidad::kg, false},
      {"Vino blanco botella 75 cl", 0.75, Unidad::l, false},
      {"Refresco de cola caja 24", 24, Unidad::ud, false},
      {"Vino tinto crianza caja 6", 6, Unidad::ud, false},
      {"Cerveza barril 30 L", 30, Unidad::l, false},
      {"Tónica 24 x 200 ml", 4.8, Unidad::l, false},
      {"Nata cocina 1 l x 6", 6, Unidad::l, false},
      {"Patata agria saco 10 kg", 10, Unidad::kg, false},
      {"Harina de trigo 25 kg", 25, Unidad::kg, false},
      {"Zumo de naranja 1 L", 1, Unidad::l, false},
      {"Agua mineral 1,5 L caja", 1.5, Unidad::l, true},
      {"Yogur natural pack 4 uds", 4, Unidad::ud, false},
      {"Queso manchego 1.200 g", 1.2, Unidad::kg, false},
      // As a cash and carry, a greengrocer and a charcutería print them.
      {"HUEVO CAMPERO M DOC", 12, Unidad::ud, false},
      {"Huevos camperos 1/2 docena", 6, Unidad::ud, false},
      {"Huevos media docena", 6, Unidad::ud, false},
      {"ACEITE GIRASOL CAJA 6X1L", 6, Unidad::l, false},
      {"AGUA MINERAL 12x330ml", 3.96, Unidad::l, false},
      {"ACEITE OLIVA V.E. 5L GARRAFA", 5, Unidad::l, false},
      {"HARINA TRIGO SACO 25KG", 25, Unidad::kg, false},
      {"Boquerón bandeja 500 g", 0.5, Unidad::kg, false},
      {"PIMENTON VERA PACK 4 x 125 g", 0.5, Unidad::kg, false},
      {"PAN BARRA 250G UD", 0.25, Unidad::kg, false},
      {"Jamón serrano reserva pieza 7,8 kg × 14,50 €/kg", 7.8, Unidad::kg, false},
      {"Caja porexpán retornable", 1, Unidad::ud, true},
  };
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.descripcion);
    const auto e = leer_envase(c.descripcion);
    // Stops the test before an empty optional is dereferenced; rows after the failing one are then
    // not run.
    ASSERT_TRUE(e.has_value());
    // Products such as 24 × 0.2 are not exact in binary, hence a tolerance instead of equality.
    EXPECT_NEAR(e->contenido.cantidad, c.cantidad, 1e-9);
    EXPECT_EQ(e->contenido.unidad, c.unidad);
    EXPECT_EQ(e->incompleto, c.incompleto);
  }
  for (const char* none : {"Pan de barra", "Merluza de pincho", "Sepia limpia"}) {
    SCOPED_TRACE(none);
    EXPECT_FALSE(leer_envase(none).has_value());
  }
}

TEST(Cantidad, QuantitiesConvertToTheUnitOfUse) {
  // A point can mark thousands or decimals: "1.200 g" is 1200 g, so 1.2 kg, while "0.150 kg" is
  // 0.15 kg.
  struct Case {
    const char* texto;
    double cantidad;
    // Empty for a bare number: "12" is a valid quantity whose unit is left open, unlike a text
    // that cannot be read.
    std::optional<Unidad> unidad;
  } const cases[] = {
      {"1,500 kg", 1.5, Unidad::kg}, {"150 g", 0.15, Unidad::kg},    {"0,120 L", 0.12, Unidad::l},
      {"75 cl", 0.75, Unidad::l},    {"330 ml", 0.33, Unidad::l},    {"2 ud", 2, Unidad::ud},
      {"12", 12, std::nullopt},      {"0.150 kg", 0.15, Unidad::kg}, {"1.200 g", 1.2, Unidad::kg},
      {"3 uds.", 3, Unidad::ud},     {"1 docena", 12, Unidad::ud},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texto);
    const auto q = leer_cantidad(c.texto);
    ASSERT_TRUE(q.has_value());
    EXPECT_NEAR(q->cantidad, c.cantidad, 1e-9);
    EXPECT_EQ(q->unidad, c.unidad);
  }
  // An unknown unit rejects the whole text: "2 cajones" must not pass as a plain 2.
  for (const char* bad : {"", "abc", "kg", "2 cajones", "-1 kg"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(leer_cantidad(bad).has_value());
  }
  // This returns a unit with no amount to scale, so grams, which leer_cantidad converts to kg,
  // have no answer here.
  EXPECT_EQ(unidad_de_texto("Kilos"), Unidad::kg);
  EXPECT_EQ(unidad_de_texto("L"), Unidad::l);
  EXPECT_EQ(unidad_de_texto("unidades"), Unidad::ud);
  EXPECT_FALSE(unidad_de_texto("g").has_value());  // not a unit of use
}

TEST(ClaveNombre, OneProductUnderTheNamesSuppliersGiveIt) {
  // Keys must ignore case, accents, plurals, word order and pack text, and must resolve
  // abbreviations: "A.O.V.E. garrafa 5l" shares its key with the full name of the oil.
  const std::pair<const char*, const char*> same[] = {
      {"Tomates pera", "TOMATE PERA caja 6 kg"},
      {"Aceite de oliva virgen extra", "A.O.V.E. garrafa 5l"},
      {"Aceite de oliva virgen extra", "AC. OLIVA VIRG. EXTRA 5 L"},
      {"Aceite de oliva virgen", "oliva aceite virgen"},
      {"Calamares", "calamar"},
      {"Nueces peladas", "Nuez pelada"},
      {"Jamón ibérico", "JAMON IBERICO"},
      {"Pimientos del piquillo", "pim. piquillo"},
      {"Limones", "Limón"},
      {"Champiñones laminados", "champi laminado"},
      {"Sepia limpia", "SEPIA LIMPIA KG"},
      {"Aceite de oliva virgen extra", "ACEITE OLIVA V.E. 5L GARRAFA"},
      {"Huevos camperos", "HUEVO CAMPERO M DOC"},
      {"Pimiento verde", "Pimientos verdes"},
      {"Ciudad", "ciudades"},
  };
  for (const auto& [a, b] : same) {
    SCOPED_TRACE(std::string(a) + " / " + b);
    EXPECT_EQ(clave_nombre(a), clave_nombre(b));
    // Two empty keys would also be equal, so equality alone would not show that anything was
    // recognised.
    EXPECT_FALSE(clave_nombre(a).empty());
  }
  // Guards against folding too much: a shared first word, or a shared beginning as in "Vino" and
  // "Vinagre", must not merge two products.
  const std::pair<const char*, const char*> different[] = {
      {"Leche entera", "Leche desnatada"},
      {"Aceite de oliva", "Aceite de girasol"},
      {"Vino tinto", "Vinagre"},
  };
  for (const auto& [a, b] : different) {
    SCOPED_TRACE(std::string(a) + " / " + b);
    EXPECT_NE(clave_nombre(a), clave_nombre(b));
  }
}

TEST(Parecido, AlikeNamesScoreHigherThanUnrelatedOnes) {
  EXPECT_DOUBLE_EQ(parecido(clave_nombre("Sepia"), clave_nombre("Sepia")), 1.0);
  EXPECT_GE(parecido(clave_nombre("Sepia limpia grande"), clave_nombre("Sepia limpia")), 0.75);
  EXPECT_GE(parecido(clave_nombre("Merluza"), clave_nombre("Merluz. pincho")), 0.6);
  EXPECT_LT(parecido(clave_nombre("Merluza de pincho"), clave_nombre("Solomillo de ternera")), 0.3);
  // An empty key must score exactly zero; a NaN from dividing by its length would fail here.
  EXPECT_EQ(parecido("", clave_nombre("Sepia")), 0.0);
  // Ibérico "de cebo" is a grade of pork, not an onion; a short word that only begins a
  // longer one is not a cut of it.
  EXPECT_LT(parecido(clave_nombre("Paleta ibérica cebo"), clave_nombre("Cebolla")), 0.5);
  EXPECT_GE(parecido(clave_nombre("Pimient. rojo"), clave_nombre("Pimiento rojo")), 0.99);
}

}  // namespace
}  // namespace fondalia::kitchen
