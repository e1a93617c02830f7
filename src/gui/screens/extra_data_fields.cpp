/*
 * Moves a fixed set of general fields between text entries and the month's record. Each table row
 * names a record member, session() resolves it to its definition, and the type of the member
 * pointer held there decides how text is shown, checked and written. Run extra_field_problem()
 * before write_extra_field(), because writing turns an unreadable number into 0 without a word.
 */
#include "gui/screens/extra_data_fields.hpp"

#include <array>
#include <stdexcept>
#include <string>
#include <variant>

#include "core/text/typed_number.hpp"
#include "gui/widgets/input_parsing.hpp"

namespace fondalia::gui {

namespace {

// The third text must be a name session_field() knows, or the first use of that row throws.
const std::array<ExtraField, 12> kFields = {{
    {"nombre", "Nombre del restaurante", "nombre_restaurante"},
    {"tipo", "Tipo (tradicional, fast food...)", "tipo_restaurante"},
    {"asientos", "Nº asientos", "asientos"},
    {"dias_mes", "Días apertura/mes", "dias_apertura_mes"},
    {"servicios_dia", "Servicios/día", "servicios_por_dia"},
    {"clientes_mes", "Clientes/mes", "clientes_mes"},
    {"alquiler", "Alquiler mensual (€)", "alquiler"},
    {"salarios", "Salarios totales (€)", "salarios_fijos"},
    {"seg_social", "Seg. Social (€)", "seguridad_social"},
    {"seguros", "Seguros (€)", "seguros"},
    {"suministros", "Suministros fijos (€)", "suministros_fijos"},
    {"amortizaciones", "Amortizaciones (€)", "amortizaciones"},
}};

}  // namespace

const SessionField& ExtraField::session() const {
  const SessionField* f = session_field(field);
  if (!f) throw std::logic_error(std::string("campo sin definir: ") + field);
  return *f;
}

QString ExtraField::fallback() const {
  const std::string_view d = session().form_default;
  // A field without a default of its own falls back to "0".
  return d.empty() ? QStringLiteral("0") : QString::fromUtf8(d.data(), static_cast<int>(d.size()));
}

std::span<const ExtraField> extra_fields() {
  return kFields;
}

QString extra_field_text(const DatosRestaurante& d, const ExtraField& f) {
  const SessionMember& member = f.session().member;
  if (const auto* text = std::get_if<std::string DatosRestaurante::*>(&member))
    return QString::fromStdString(d.*(*text));
  if (const auto* count = std::get_if<long long DatosRestaurante::*>(&member))
    return QString::number(d.*(*count));
  // Fifteen significant digits keep typed decimals as they were: 0.1 shows as 0.1, not with a tail
  // of binary noise.
  return QString::number(d.*std::get<double DatosRestaurante::*>(member), 'g', 15);
}

QString extra_field_problem(const ExtraField& f, const QString& typed) {
  if (f.session().is_text()) return {};
  const TypedNumber n = read_typed_number(typed.toStdString());
  if (!n) return QString::fromStdString(n.detail());
  // Counts must also fit an integer. A reading that succeeds without holding a value is no
  // problem, since there is nothing to convert.
  if (f.session().is_integer() && n->has_value() && !truncate_to_integer(**n))
    return QStringLiteral("Número demasiado grande");
  return {};
}

void write_extra_field(DatosRestaurante& d, const ExtraField& f, QString typed) {
  // The fallback replaces blank text before the type is looked at, so names and numbers alike
  // receive it; spaces alone count as blank.
  if (typed.trimmed().isEmpty()) typed = f.fallback();
  const SessionMember& member = f.session().member;
  if (const auto* text = std::get_if<std::string DatosRestaurante::*>(&member)) {
    d.*(*text) = typed.toStdString();
    return;
  }
  const double value = typed_number_or(typed.toStdString(), 0.0);
  if (const auto* count = std::get_if<long long DatosRestaurante::*>(&member))
    d.*(*count) = truncate_to_integer(value).value_or(0);
  else
    d.*std::get<double DatosRestaurante::*>(member) = value;
}

}  // namespace fondalia::gui
