// How a product's name is compared across suppliers and documents. "TOMATE PERA (caja
// 6 kg)", "Tomates pera" and "tom. pera" are one ingredient: the comparison key drops
// accents, case, measures and packs, common words and plural endings, expands the
// abbreviations of supplier software and sorts the words (word order varies: "oliva
// aceite virgen").
#pragma once

#include <QString>

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fondalia::kitchen {

// The comparison key: the remaining words, singular, sorted, joined by one space. Empty
// when nothing but measures and common words remain.
std::string clave_nombre(std::string_view nombre);

// How alike two keys are, 0 to 1 (Dice coefficient over their words, a word matching a
// word that starts with it when both are four letters or longer: "merluz" and "merluza").
double parecido(std::string_view clave_a, std::string_view clave_b);

// The words of a key.
std::vector<std::string> palabras(std::string_view clave);

// The key of a dish's name: the owner's own wording, compared without accents, case or
// extra blanks ("Menú 2" and "MENU 2" are one dish, "Menú 1" another).
std::string clave_plato(std::string_view nombre);

// The name without accents, in lower case ("Jamón Ibérico" → "jamon iberico"), for
// comparing what a person typed.
std::string sin_acentos(std::string_view texto);

// A list of words written in the code (UTF-8) as a set to look folded words up in.
std::set<QString> word_set(std::initializer_list<const char*> words);

}  // namespace fondalia::kitchen
