// The analysis charts, drawn live with Qt Charts in the window's dark colours. Each
// function returns a widget to place across a card, or null when the build has no charts.
// The charts belong to the returned widget and go with it when the screen is left.
#pragma once

#include <vector>

#include "core/analysis/analysis_records.hpp"
#include "core/model/restaurant_data.hpp"

class QWidget;

namespace fondalia::gui {

// The four cost slices of the pie, in order (negative values count as 0).
struct CostSlices {
  double materia_prima = 0, personal = 0, otros_fijos = 0, otros_variables = 0;
  double total() const { return materia_prima + personal + otros_fijos + otros_variables; }
};
CostSlices cost_slices(const DatosRestaurante& d);

// Cost pie ("Distribución de Costes", left out when every slice is 0) beside the
// real-versus-reference bars.
QWidget* make_cost_charts(const DatosRestaurante& d, const EstructuraCostes& costes);
// The menu map: one point per dish (popularity against gross margin), average-margin and
// popularity-threshold lines, quadrant names. Hovering a point shows the dish.
QWidget* make_menu_map(const MenuEngineering& me);
// Revenue, costs and profit of the three projected years, in thousands of euros.
QWidget* make_projection_chart(const std::vector<ProyeccionAnual>& years);

}  // namespace fondalia::gui
