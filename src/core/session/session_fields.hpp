// The month's general fields, listed once: where each lives in the record, in the session
// file and in the month form, what the owner reads as its label and what it holds when left
// empty. Saving, applying a session and every screen that edits the month go through this
// list, so a new field is added in one place.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/model/restaurant_data.hpp"

namespace fondalia {

// The record member a field fills; its type says whether it is a text, a count or an amount.
using SessionMember = std::variant<std::string DatosRestaurante::*, long long DatosRestaurante::*,
                                   double DatosRestaurante::*>;

struct SessionField {
  std::string_view name;      // the record member's name, as the messages name it
  std::string_view block;     // the session file's block ("restaurante", "costes_fijos"…)
  std::string_view key;       // the key inside that block
  std::string_view form_key;  // the month form's key for its entry
  std::string_view label;     // the month form's label
  SessionMember member;
  // What the month form stores when the entry is left empty (texts) or reads as 0 (counts);
  // empty when the plain empty value or 0 stays. A new record's values are the session
  // file's defaults.
  std::string_view form_default = {};

  bool is_text() const { return std::holds_alternative<std::string DatosRestaurante::*>(member); }
  bool is_integer() const { return std::holds_alternative<long long DatosRestaurante::*>(member); }
  bool is_real() const { return std::holds_alternative<double DatosRestaurante::*>(member); }
};

// In the session file's order: the blocks "restaurante", "costes_fijos", "costes_variables"
// and "stock", each field in its block's key order.
std::span<const SessionField> session_fields();

// The field of a record member's name or of a month form key; nullptr when there is none.
const SessionField* session_field(std::string_view name);
const SessionField* session_field_by_form_key(std::string_view form_key);

// The session file's blocks in file order.
std::span<const std::string_view> session_blocks();

// A dish's members as the session file holds them, in its key order.
using DishMember = std::variant<std::string Plato::*, long long Plato::*, double Plato::*>;
struct DishField {
  std::string_view key;  // the session key, which is also the member's name
  DishMember member;
  bool required;  // absent or null refuses the file; otherwise the new dish's value stays
};
std::span<const DishField> dish_fields();

}  // namespace fondalia
