// What the kitchen tells the month's assistant: read from the store (when the database
// exists) each time the assistant is shown and after an analysis, so its answers and the
// daily briefing see the prices and recipes as they stand.
#include "gui/shell/kitchora_app.hpp"
#include "kitchen/kitchen_facts.hpp"

namespace fondalia::gui {

void KitchoraApp::_refresh_kitchen_facts() {
  kitchen::KitchenStore* store = open_kitchen(false);
  if (!store) {
    month_.set_kitchen({});
    return;
  }
  Outcome<CocinaDelMes> facts = kitchen::cocina_del_mes(*store, month_.datos());
  if (!facts) {
    if (console_) console_("No se pudo leer la base de datos de cocina: " + facts.detail());
    month_.set_kitchen({});
    return;
  }
  month_.set_kitchen(std::move(*facts));
}

}  // namespace fondalia::gui
