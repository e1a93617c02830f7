// The complementary data of the document import screen: the month's general fields the
// documents do not bring. Their labels are the screen's own; the record member each one
// writes and its value when left empty come from the session field list
// (core/session_fields).
#pragma once

#include <QString>

#include <span>

#include "core/model/restaurant_data.hpp"
#include "core/session/session_fields.hpp"

namespace fondalia::gui {

struct ExtraField {
  const char* key;    // the entry's name ("pdf_" + key)
  const char* label;  // the label shown above the entry
  const char* field;  // the record member it writes, by name

  const SessionField& session() const;
  // The value when the entry is left empty.
  QString fallback() const;
};

std::span<const ExtraField> extra_fields();

// What the month holds for the field, so that importing never resets what the owner typed
// or loaded; an empty name is left empty (the placeholder shows).
QString extra_field_text(const DatosRestaurante& d, const ExtraField& f);
// Why the text typed cannot be written (empty when it can): the shared reading of typed
// numbers, and a whole number for the counts.
QString extra_field_problem(const ExtraField& f, const QString& typed);
// Writes the text typed (checked beforehand) into the record; an empty entry writes the
// field's fallback.
void write_extra_field(DatosRestaurante& d, const ExtraField& f, QString typed);

}  // namespace fondalia::gui
