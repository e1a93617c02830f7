// Builds without Qt Charts show every screen without its charts.
#include "gui/charts.hpp"

namespace fondalia::gui {

// The sum is clamped, not each field, so a negative figure still lowers its own group: salaries of
// 1000, 300 and -200 give 1100, while a lone -50 gives 0. A NaN also becomes 0, since it fails the
// comparison.
CostSlices cost_slices(const DatosRestaurante& d) {
  auto pos = [](double v) { return v > 0 ? v : 0.0; };
  return {pos(d.coste_mp_total), pos(d.salarios_fijos + d.seguridad_social + d.salarios_variables),
          pos(d.alquiler + d.seguros + d.suministros_fijos + d.amortizaciones + d.otros_fijos),
          pos(d.suministros_variables + d.otros_variables)};
}
QWidget* make_cost_charts(const DatosRestaurante&, const EstructuraCostes&) {
  return nullptr;
}
QWidget* make_menu_map(const MenuEngineering&) {
  return nullptr;
}
QWidget* make_projection_chart(const std::vector<ProyeccionAnual>&) {
  return nullptr;
}

}  // namespace fondalia::gui
