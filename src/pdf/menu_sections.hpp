// The sections a printed menu is divided into ("Entrantes", "Segundos", "Postres",
// "Vinos"…) and the dish category each one stands for. A dish's own name often says little
// ("Crema catalana" is a dessert, "Lubina a la sal" a main course); the heading it is
// printed under says what the restaurant means.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/extraction_records.hpp"

namespace fondalia::pdf_rules {

// The category ("entrante", "principal", "postre" or "bebida") that a line of a menu names
// when it is a section heading: a short line without amounts whose words name a section
// ("ENTRANTES", "Nuestros postres", "Carnes a la brasa", "— Vinos tintos —"). None for
// any other line.
std::optional<std::string> section_category(std::string_view line);

// Gives each dish the category of the heading it is printed under in `text` (the nearest
// heading above the first line that holds its name); dishes with no heading above them, and
// set menus, keep the category their name suggested.
void apply_section_categories(std::string_view text, std::vector<PlatoExtraido>& dishes);

}  // namespace fondalia::pdf_rules
