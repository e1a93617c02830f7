// The cards of the predictions screen, built from the engine's records so that each can be
// shown (and checked) on its own.
#pragma once

#include <QString>
#include <vector>

#include "gui/shell/theme.hpp"
#include "ml/kitchora_engine.hpp"

class QLabel;
class QWidget;

namespace fondalia::gui {

// "🏥 Health Score Financiero": the score and level in the score's colour and one bar per
// factor. Bars are named "health_bar" and keep their fill colour in the "fill" property.
QWidget* make_health_card(const HealthScore& health);
// "💶 Optimización de Precios (IA)": the first 15 suggestions, in the engine's order.
QWidget* make_price_card(const std::vector<PriceSuggestion>& suggestions);
// "🔮 Predicción de Ingresos (6 meses)": the forecast bars with their confidences above.
QWidget* make_forecast_card(const std::vector<RevenueForecast>& forecast);
// Replaces what `area` shows with the before/after rows and the monthly impact.
void show_whatif_result(QWidget* area, const WhatIfResult& r);
// A label of the given width (none when `width` is 0) in a colour given as "#rrggbb".
QLabel* fixed_label(const QString& text, const FontStyle& font, const QString& color, int width);
// The value label of a what-if slider: sign, no decimals, "%" (+12%, -5%, +0%).
QString slider_label(double percent);

}  // namespace fondalia::gui
