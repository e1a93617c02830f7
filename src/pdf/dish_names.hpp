// Telling which dish of the month a document names. Tills and kitchen sheets write dish
// names their own way: in capitals, without accents, cut short ("CROQ. CASERAS",
// "CAFE C/LECHE", "TARTA QUESO") or with words left out ("BRAVAS" for "Patatas bravas").
#pragma once

#include <string>
#include <vector>

#include "core/model/restaurant_data.hpp"

namespace fondalia {

// How closely a document's name fits a dish name, best first; `ninguna` when it does not.
enum class Coincidencia { exacta, sin_acentos, abreviada, ninguna };

Coincidencia comparar_nombres(const std::string& documento, const std::string& plato);

// The dish of `platos` a document names: the exact name first, then the same name
// ignoring case, accents and punctuation, then an abbreviation or a shortened name.
// -1 when none fits, or when two or more fit equally well and nothing tells them apart.
int buscar_plato(const std::vector<Plato>& platos, const std::string& nombre);

}  // namespace fondalia
