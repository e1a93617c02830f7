/*
 * Keeps the month's general fields, a dish's fields and the block names in fixed tables and hands
 * them out as read-only views. No record is touched here: each row carries a pointer to member,
 * which the caller applies to its own DatosRestaurante or Plato. The two lookups share one linear
 * search and return pointers into the same table that session_fields() exposes. The tables are
 * never changed, so spans and pointers stay usable while the program runs and no call has to come
 * before another.
 */
#include "core/session/session_fields.hpp"

#include <algorithm>
#include <array>

namespace fondalia {

namespace {

using D = DatosRestaurante;

// Shared by the field rows and kBlocks, so a row's block and the block list cannot drift apart in
// spelling.
constexpr std::string_view kGeneral = "restaurante";
constexpr std::string_view kFixed = "costes_fijos";
constexpr std::string_view kVariable = "costes_variables";
constexpr std::string_view kStock = "stock";

// Row order is file order, so a new row belongs among those of its block. The size must grow with
// it: a count larger than the rows would leave a blank entry with a null member pointer. Name, key
// and form key may all differ: the record's `dias_apertura_mes` keeps that key in the file but is
// `dias_mes` in the form.
const std::array<SessionField, 21> kFields = {{
    {"nombre_restaurante", kGeneral, "nombre", "nombre", "Nombre del restaurante",
     &D::nombre_restaurante, "Mi Restaurante"},
    {"tipo_restaurante", kGeneral, "tipo", "tipo", "Tipo (tradicional, bufé, fast food...)",
     &D::tipo_restaurante, "tradicional"},
    {"clientes_mes", kGeneral, "clientes_mes", "clientes_mes", "Clientes totales/mes",
     &D::clientes_mes},
    {"dias_apertura_mes", kGeneral, "dias_apertura_mes", "dias_mes", "Días apertura/mes",
     &D::dias_apertura_mes, "26"},
    {"servicios_por_dia", kGeneral, "servicios_por_dia", "servicios_dia", "Servicios/día (ej: 2)",
     &D::servicios_por_dia, "2"},
    {"personal_total", kGeneral, "personal_total", "personal", "Nº personal total",
     &D::personal_total},
    {"asientos", kGeneral, "asientos", "asientos", "Nº asientos", &D::asientos},
    {"alquiler", kFixed, "alquiler", "alquiler", "Alquiler", &D::alquiler},
    {"salarios_fijos", kFixed, "salarios_fijos", "salarios_fijos", "Salarios fijos",
     &D::salarios_fijos},
    {"seguridad_social", kFixed, "seguridad_social", "seg_social", "Seguridad Social",
     &D::seguridad_social},
    {"seguros", kFixed, "seguros", "seguros", "Seguros", &D::seguros},
    {"suministros_fijos", kFixed, "suministros_fijos", "suministros_fijos", "Suministros fijos",
     &D::suministros_fijos},
    {"amortizaciones", kFixed, "amortizaciones", "amortizaciones", "Amortizaciones",
     &D::amortizaciones},
    {"otros_fijos", kFixed, "otros_fijos", "otros_fijos", "Otros fijos", &D::otros_fijos},
    {"coste_mp_total", kVariable, "coste_mp_total", "coste_mp_total", "Coste materia prima total",
     &D::coste_mp_total},
    {"salarios_variables", kVariable, "salarios_variables", "salarios_variables",
     "Salarios variables/extras", &D::salarios_variables},
    {"suministros_variables", kVariable, "suministros_variables", "suministros_var",
     "Suministros variables", &D::suministros_variables},
    {"otros_variables", kVariable, "otros_variables", "otros_variables", "Otros variables",
     &D::otros_variables},
    {"stock_inicial", kStock, "stock_inicial", "stock_inicial", "Stock inicial mes",
     &D::stock_inicial},
    {"stock_final", kStock, "stock_final", "stock_final", "Stock final mes", &D::stock_final},
    {"compras_periodo", kStock, "compras_periodo", "compras_periodo", "Compras del periodo",
     &D::compras_periodo},
}};

// Only `categoria` may be missing from a dish.
const std::array<DishField, 5> kDishFields = {{
    {"nombre", &Plato::nombre, true},
    {"precio_venta", &Plato::precio_venta, true},
    {"coste_mp", &Plato::coste_mp, true},
    {"unidades_vendidas", &Plato::unidades_vendidas, true},
    {"categoria", &Plato::categoria, false},
}};

// Same order as the groups of rows in kFields; the two must change together.
constexpr std::array<std::string_view, 4> kBlocks = {kGeneral, kFixed, kVariable, kStock};

// `key` is a pointer to the SessionField text to compare, which lets one search serve both names
// and form keys. The match is exact, and the first row wins, so these texts must stay unique
// within their column.
template <class Key>
const SessionField* find_field(std::string_view wanted, Key key) {
  const auto it = std::find_if(kFields.begin(), kFields.end(),
                               [&](const SessionField& f) { return f.*key == wanted; });
  return it == kFields.end() ? nullptr : &*it;
}

}  // namespace

std::span<const SessionField> session_fields() {
  return kFields;
}

const SessionField* session_field(std::string_view name) {
  return find_field(name, &SessionField::name);
}

// "seg_social" finds the `seguridad_social` row here, while session_field("seg_social") gives
// nullptr.
const SessionField* session_field_by_form_key(std::string_view form_key) {
  return find_field(form_key, &SessionField::form_key);
}

std::span<const std::string_view> session_blocks() {
  return kBlocks;
}

std::span<const DishField> dish_fields() {
  return kDishFields;
}

}  // namespace fondalia
