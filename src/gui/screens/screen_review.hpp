// Review screen: the general data, the month's cost summary and the dishes, read-only,
// with the way back to the form and the launch of the analysis.
#pragma once

#include "core/io/json.hpp"
#include "core/model/restaurant_data.hpp"
#include "gui/shell/screen.hpp"

namespace fondalia::gui {

class DialogService;

class ReviewScreen : public Screen {
 public:
  // `menu_prices_without_vat`: the dishes came from an imported menu, whose printed prices
  // include VAT; the screen says how they were turned into prices without VAT.
  // `extracted`: what the last document import read (its "facturas" are listed as the
  // purchases they added). `dialogs`: asks before analysing dishes without cost or units.
  ReviewScreen(const DatosRestaurante& datos, const Navigation& nav,
               bool menu_prices_without_vat = false, const Json* extracted = nullptr,
               DialogService* dialogs = nullptr);
};

}  // namespace fondalia::gui
