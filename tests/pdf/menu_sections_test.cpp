// Dish categories taken from the section a menu prints each dish under.
#include <gtest/gtest.h>

#include <map>

#include "pdf/menu_rules.hpp"
#include "pdf/menu_sections.hpp"

namespace fondalia::pdf_rules {
namespace {

TEST(MenuSections, HeadingLinesNameTheirCategory) {
  struct Case {
    const char* line;
    const char* category;  // "" when the line is not a heading
  } cases[] = {
      {"ENTRANTES", "entrante"},
      {"Entrantes", "entrante"},
      {"  Para compartir  ", "entrante"},
      {"PRIMEROS PLATOS", "entrante"},
      {"Primeros", "entrante"},
      {"Ensaladas", "entrante"},
      {"~ Tapas y raciones ~", "entrante"},
      {"Principales", "principal"},
      {"SEGUNDOS", "principal"},
      {"Carnes", "principal"},
      {"Pescados del día", "principal"},
      {"Carnes a la brasa", "principal"},
      {"Arroces", "principal"},
      {"Del mar", "principal"},
      {"Postres", "postre"},
      {"NUESTROS POSTRES CASEROS", "postre"},
      {"Bebidas", "bebida"},
      {"Vinos", "bebida"},
      {"— Vinos tintos —", "bebida"},
      {"Bodega", "bebida"},
      {"Cafés e infusiones", "bebida"},
      {"Carta · Tapas y raciones", "entrante"},
      {"Carnes y pescados", "principal"},
      // A section of two kinds names none: each dish's own name decides there.
      {"Carta · Postres y bebidas", ""},
      // Dish lines, titles and amounts are never headings.
      {"Croquetas caseras 8,50 €", ""},
      {"Tarta de queso", ""},
      {"Arroz con leche", ""},
      {"Solomillo de ternera", ""},
      {"Menú del día", ""},
      {"Restaurante Casa Pepa - Carta de temporada", ""},
      {"Postres 5,50", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    const auto got = section_category(c.line);
    EXPECT_EQ(got.value_or(""), c.category) << '"' << c.line << '"';
  }
}

std::map<std::string, std::string> categories(const std::vector<PlatoExtraido>& dishes) {
  std::map<std::string, std::string> out;
  for (const auto& d : dishes)
    out[d.nombre] = d.categoria;
  return out;
}

// A printed menu read as text: a dish takes the section it stands under, even where its
// name alone suggests another ("Crema catalana" is a dessert here, "Carrillada al vino" a
// main course, "Agua mineral" a drink after all).
TEST(MenuSections, DishesTakeTheSectionTheyArePrintedUnder) {
  const char* menu =
      "Casa Pepa\n"
      "CARTA\n"
      "\n"
      "Entrantes\n"
      "Croquetas caseras de jamón 8,50 €\n"
      "Pimientos de padrón 6,00 €\n"
      "\n"
      "Segundos\n"
      "Carrillada al vino tinto 16,50 €\n"
      "Lubina a la sal 18,90 €\n"
      "\n"
      "Postres\n"
      "Crema catalana 5,50 €\n"
      "Tarta de queso 6,50 €\n"
      "\n"
      "Bebidas\n"
      "Agua mineral 2,00 €\n"
      "Caña de cerveza 2,50 €\n";
  const auto got = categories(extract_menu(menu, {}));
  const std::map<std::string, std::string> expected = {
      {"Croquetas caseras de jamón", "entrante"},
      {"Pimientos de padrón", "entrante"},
      {"Carrillada al vino tinto", "principal"},
      {"Lubina a la sal", "principal"},
      {"Crema catalana", "postre"},
      {"Tarta de queso", "postre"},
      {"Agua mineral", "bebida"},
      {"Caña de cerveza", "bebida"},
  };
  EXPECT_EQ(got, expected);

  // Under a mixed section the names decide again; the earlier section no longer applies.
  const auto mixed = categories(
      extract_menu("Segundos\nLubina a la sal 18,90 €\nPostres y bebidas\nNatillas caseras 4,00 €\n"
                   "Caña de cerveza 2,50 €\nPulpo a feira 16,00 €\n",
                   {}));
  EXPECT_EQ(mixed.at("Lubina a la sal"), "principal");
  EXPECT_EQ(mixed.at("Natillas caseras"), "postre");
  EXPECT_EQ(mixed.at("Caña de cerveza"), "bebida");
}

TEST(MenuSections, TablesUnderHeadingsAndMenusWithoutThem) {
  // A table whose rows carry the headings as rows of their own, as a spreadsheet menu does.
  const Table table = {
      {"Plato", "PVP"},           {"PRIMEROS", std::nullopt},
      {"Ensalada mixta", "7,00"}, {"Sopa castellana", "6,50"},
      {"SEGUNDOS", std::nullopt}, {"Entrecot a la brasa", "19,00"},
      {"POSTRES", std::nullopt},  {"Flan de huevo", "4,00"},
  };
  const char* text =
      "Plato PVP\nPRIMEROS\nEnsalada mixta 7,00\nSopa castellana 6,50\nSEGUNDOS\n"
      "Entrecot a la brasa 19,00\nPOSTRES\nFlan de huevo 4,00\n";
  const auto got = categories(extract_menu(text, {table}));
  EXPECT_EQ(got.at("Ensalada mixta"), "entrante");
  EXPECT_EQ(got.at("Entrecot a la brasa"), "principal");
  EXPECT_EQ(got.at("Flan de huevo"), "postre");

  // No headings at all: the name's guess stays.
  const auto plain = categories(
      extract_menu("Gazpacho andaluz 6,00 €\nPaella valenciana 14,50 €\nCafé solo 1,50 €\n", {}));
  EXPECT_EQ(plain.at("Gazpacho andaluz"), "entrante");
  EXPECT_EQ(plain.at("Paella valenciana"), "principal");
  EXPECT_EQ(plain.at("Café solo"), "bebida");
}

}  // namespace
}  // namespace fondalia::pdf_rules
