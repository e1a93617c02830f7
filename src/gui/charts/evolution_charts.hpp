// The line charts of the evolution screen: one point per stored month, oldest first.
#pragma once

#include <vector>

#include "core/history/month_evolution.hpp"

class QWidget;

namespace fondalia::gui {

// Revenue and net profit; net margin; raw-material and staff shares with their sector
// references; break-even in euros against revenue; break-even in covers against covers.
// A grid of five charts to place across a card. Negative values are marked in the danger
// red; hovering a point names its month and value.
QWidget* make_evolution_charts(const std::vector<EvolucionMes>& meses);

}  // namespace fondalia::gui
