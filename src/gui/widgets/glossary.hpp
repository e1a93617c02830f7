// Short plain-Spanish explanations of the financial words the owner meets on the screens,
// shown as tooltips where those words appear.
#pragma once

#include <QString>
#include <string_view>

namespace fondalia::gui {

enum class Term {
  menu_engineering,
  estrella,
  vaca,
  puzzle,
  perro,
  punto_muerto,
  margen_seguridad,
  cash_flow,
  health_score,
  roi,
  payback,
  r2,
};

QString glossary_tip(Term term);
// The term of a menu-engineering group by its key ("estrella", "vaca", "puzzle", "perro");
// an unknown key gets the explanation of the whole method.
Term category_term(std::string_view key);

}  // namespace fondalia::gui
