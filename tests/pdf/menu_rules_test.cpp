// Dishes from menu tables and menu text lines.
#include <gtest/gtest.h>

#include "pdf/menu_rules.hpp"

namespace fondalia::pdf_rules {
namespace {

std::vector<std::string> names(const std::vector<PlatoExtraido>& v) {
  std::vector<std::string> out;
  for (const auto& p : v)
    out.push_back(p.nombre);
  return out;
}

TEST(DetectColumns, HeaderKeywords) {
  struct Case {
    std::vector<std::string> header;
    int nombre;
    std::optional<int> precio, coste, unidades;
  } cases[] = {
      {{"plato", "pvp", "coste mp", "uds vendidas"}, 0, 1, 2, 3},
      // "€" belongs to the price rule, tested before the cost rule.
      {{"nombre", "coste (€)"}, 0, 1, std::nullopt, std::nullopt},
      {{"nombre", "precio coste"}, 0, 1, std::nullopt, std::nullopt},
      // The last price column wins.
      {{"plato", "pvp", "precio oferta"}, 0, 2, std::nullopt, std::nullopt},
      // The first name-like column wins over a later description.
      {{"plato", "descripción", "pvp"}, 0, 2, std::nullopt, std::nullopt},
      {{"nº", "producto", "importe"}, 1, 2, std::nullopt, std::nullopt},
      // No name keyword: the first header without digits and longer than one letter.
      {{"1", "x", "entrantes", "pvp"}, 2, 3, std::nullopt, std::nullopt},
      {{"1", "2"}, 0, std::nullopt, std::nullopt, std::nullopt},
      {{"artículo", "unid.", "importe"}, 0, 2, std::nullopt, 1},
      // A price and a cost in one header become the cost when a plain price exists.
      {{"plato", "pvp", "coste (€)"}, 0, 1, 2, std::nullopt},
  };
  for (const Case& c : cases) {
    const ColumnMap m = detect_columns(c.header);
    EXPECT_EQ(m.nombre, c.nombre) << c.header[0] << "…";
    EXPECT_EQ(m.precio, c.precio) << c.header[0] << "…";
    EXPECT_EQ(m.coste, c.coste) << c.header[0] << "…";
    EXPECT_EQ(m.unidades, c.unidades) << c.header[0] << "…";
  }
}

TEST(ParseMenuTable, RowsBecomeDishes) {
  const Table t = {
      {"Plato", "PVP", "Coste MP", "Uds vendidas"},
      {"Paella", "14,50", "4,20", "120"},
      {"", std::nullopt, std::nullopt, std::nullopt},  // empty row
      {"X", "9,00", "1,00", "3"},                      // one-letter name
      {"Gazpacho", "0", "0", "0"},                     // nothing to say
      {"Subtotal", "45,00", std::nullopt, std::nullopt},
      {"Tarta de queso", "5,50 €", std::nullopt, "x7"},
  };
  const auto dishes = parse_menu_table(t);
  ASSERT_EQ(dishes.size(), 2u);
  EXPECT_EQ(dishes[0].nombre, "Paella");
  EXPECT_EQ(dishes[0].precio, 14.5);
  EXPECT_EQ(dishes[0].coste_mp, 4.2);
  EXPECT_EQ(dishes[0].unidades, 120);
  EXPECT_EQ(dishes[0].categoria, "principal");
  EXPECT_EQ(dishes[1].nombre, "Tarta de queso");
  EXPECT_EQ(dishes[1].unidades, 7);
  EXPECT_EQ(dishes[1].categoria, "postre");
}

TEST(ParseMenuTable, PriceInsideTheName) {
  const Table t = {{"Plato", "Alérgenos"},
                   {"Tarta de queso 5,50 €", "lácteos"},
                   {"Croquetas ......... 8,50", "gluten"}};
  const auto dishes = parse_menu_table(t);
  ASSERT_EQ(dishes.size(), 2u);
  EXPECT_EQ(dishes[0].nombre, "Tarta de queso");
  EXPECT_EQ(dishes[0].precio, 5.5);
  EXPECT_EQ(dishes[1].nombre, "Croquetas");
  EXPECT_EQ(dishes[1].precio, 8.5);
}

TEST(ParseMenuTable, WrappedNames) {
  const Table t = {{"Plato", "PVP"},
                   {"Arroz meloso de carabineros y", std::nullopt},
                   {"almejas", "24,00"},
                   {"ENTRANTES", std::nullopt},
                   {"croquetas", "8,50"},
                   {"Gazpacho", "6,00"},
                   {"con picatostes", std::nullopt}};
  EXPECT_EQ(
      names(parse_menu_table(t)),
      (std::vector<std::string>{"Arroz meloso de carabineros y almejas", "croquetas", "Gazpacho"}));
}

TEST(ParseMenuTable, ShapesWithoutAHeader) {
  // A table rebuilt from a page often starts with a dish, or with a title line.
  const Table starts_with_dish = {
      {"Croquetas caseras", "8,50 €"}, {"Pulpo a la gallega", "18,50 €"}, {"Flan", "5,00 €"}};
  EXPECT_EQ(names(parse_menu_table(starts_with_dish)),
            (std::vector<std::string>{"Croquetas caseras", "Pulpo a la gallega", "Flan"}));
  // A dish whose name holds a column word is still a dish when its row has an amount.
  const Table keyword_dish = {{"Ensalada de producto local", "9,50"}, {"Flan", "5,00"}};
  EXPECT_EQ(parse_menu_table(keyword_dish).size(), 2u);
  const Table titled = {{"Carta de temporada", std::nullopt},
                        {"ENTRANTES", std::nullopt},
                        {"Salmorejo", "7,50 €"},
                        {"Croquetas", "8,50 €"}};
  EXPECT_EQ(names(parse_menu_table(titled)), (std::vector<std::string>{"Salmorejo", "Croquetas"}));
  // Till lines: name, units, amount.
  const Table till = {{"Croquetas", "12", "102,00"}, {"Caña", "41", "102,50"}};
  const auto sold = parse_menu_table(till);
  ASSERT_EQ(sold.size(), 2u);
  EXPECT_EQ(sold[0].unidades, 12);
  EXPECT_EQ(sold[0].precio, 102.0);
  const Table units_first = {{"12", "Croquetas", "102,00"}, {"3", "Flan", "15,00"}};
  const auto counted = parse_menu_table(units_first);
  ASSERT_EQ(counted.size(), 2u);
  EXPECT_EQ(counted[0].nombre, "Croquetas");
  EXPECT_EQ(counted[0].unidades, 12);
  EXPECT_EQ(counted[1].precio, 15.0);
  EXPECT_TRUE(parse_menu_table({{"Plato", "PVP"}}).empty());
}

TEST(ParseMenuText, LinePatterns) {
  struct Case {
    const char* text;
    std::vector<std::string> nombres;
    std::vector<double> precios;
  } cases[] = {
      {"Croquetas caseras 8,50 €", {"Croquetas caseras"}, {8.5}},
      // Internal capitals stay in the name.
      {"Tarta de Queso 5,50 €", {"Tarta de Queso"}, {5.5}},
      {"Merluza a la Vasca 19,50 €", {"Merluza a la Vasca"}, {19.5}},
      {"Pizza Cuatro Quesos 11,00 €", {"Pizza Cuatro Quesos"}, {11.0}},
      {"Subtotal 45,00 €", {}, {}},
      {"IVA 10% 4,50 €", {}, {}},
      {"Paella ........ 14,50", {"Paella"}, {14.5}},
      {"Paella . . . . . 14,50", {"Paella"}, {14.5}},
      {"Gambas al ajillo      12,50", {"Gambas al ajillo"}, {12.5}},
      {"- tarta de la abuela 5,50 €", {"tarta de la abuela"}, {5.5}},
      // Names wholly in capitals are found.
      {"PULPO A LA GALLEGA 18,50 €", {"PULPO A LA GALLEGA"}, {18.5}},
      // A heading on the line above is not part of the name.
      {"Postres\nTarta de la abuela 5,50 €", {"Tarta de la abuela"}, {5.5}},
      // Prices without decimals need the euro sign.
      {"Chuletón de buey 45 €", {"Chuletón de buey"}, {45.0}},
      {"Mesa 12 personas", {}, {}},
      // A line holding only a name and a price.
      {"Croquetas caseras 8,50\nPulpo a la gallega 18,50 (ración)", {"Croquetas caseras"}, {8.5}},
      // Olives are not a tax line.
      {"Olivas aliñadas 3,50 €", {"Olivas aliñadas"}, {3.5}},
  };
  for (const Case& c : cases) {
    const auto dishes = extract_menu(c.text, {});
    std::vector<double> precios;
    for (const auto& d : dishes)
      precios.push_back(d.precio);
    EXPECT_EQ(names(dishes), c.nombres) << c.text;
    EXPECT_EQ(precios, c.precios) << c.text;
  }
}

TEST(ParseMenuText, PriceCostAndUnits) {
  const auto dishes = parse_menu_text("Paella valenciana 14,50 4,20 120");
  const auto it = std::find_if(dishes.begin(), dishes.end(),
                               [](const PlatoExtraido& p) { return p.unidades != 0; });
  ASSERT_NE(it, dishes.end());
  EXPECT_EQ(it->nombre, "Paella valenciana");
  EXPECT_EQ(it->precio, 14.5);
  EXPECT_EQ(it->coste_mp, 4.2);
  EXPECT_EQ(it->unidades, 120);
}

TEST(ExtractMenu, TablesFirstTextWhenFewerThanThree) {
  const Table two = {{"Plato", "PVP"}, {"Paella", "14,50"}, {"Fideuá", "13,00"}};
  const std::string text = "Gazpacho andaluz 6,00 €\nPaella 14,50 €";
  // Two dishes from tables: the text is read as well, and Paella at 14.50 is not repeated.
  EXPECT_EQ(names(extract_menu(text, {two})),
            (std::vector<std::string>{"Paella", "Fideuá", "Gazpacho andaluz"}));
  const Table three = {
      {"Plato", "PVP"}, {"PAELLA", "14,50"}, {"Fideuá", "13,00"}, {"Flan", "4,00"}};
  EXPECT_EQ(names(extract_menu(text, {three})),
            (std::vector<std::string>{"PAELLA", "Fideuá", "Flan"}));
  // Same name, other price: two dishes.
  const auto both = extract_menu("Paella 14,50 €\nPaella 15,00 €", {});
  EXPECT_EQ(both.size(), 2u);
  // Patterns 1 and 3 read the same line once.
  EXPECT_EQ(extract_menu("Croquetas caseras    8,50 €", {}).size(), 1u);
}

TEST(CleanName, TrimsLeadersAndPunctuation) {
  EXPECT_EQ(clean_name("  Croquetas  caseras ....... "), "Croquetas caseras");
  EXPECT_EQ(clean_name("Arroz con bogavante (2 pers.)"), "Arroz con bogavante (2 pers.)");
  EXPECT_EQ(clean_name("Ensalada,"), "Ensalada");
  EXPECT_EQ(clean_name("• Tarta"), "Tarta");
}

}  // namespace
}  // namespace fondalia::pdf_rules
