// The medium- and long-term panel at the foot of the analysis screen: the quarter's
// projection and improvement simulations, the yearly figures with the financial health
// and the three-year projection, and the action plan.
#pragma once

#include "core/analysis/analysis_engine.hpp"

class QVBoxLayout;

namespace fondalia::gui {

// Appends the panel's three cards to `column`.
void add_advanced_analysis(QVBoxLayout* column, const AnalisisFinanciero& analisis);

}  // namespace fondalia::gui
