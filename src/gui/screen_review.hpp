// Review screen: the general data, the month's cost summary and the dishes, read-only,
// with the way back to the form and the launch of the analysis.
#pragma once

#include "core/restaurant_data.hpp"
#include "gui/screen.hpp"

namespace fondalia::gui {

class ReviewScreen : public Screen {
 public:
  ReviewScreen(const DatosRestaurante& datos, const Navigation& nav);
};

}  // namespace fondalia::gui
