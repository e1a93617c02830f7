// The read-only cards of the daily register screen, each built from the register alone;
// a card whose figures cannot be computed yet is not built (null).
#pragma once

#include "core/daily_register.hpp"

class QWidget;

namespace fondalia::gui {

// "📊 Resumen últimos 30 días": eight figures, the best and worst day, the top dishes.
QWidget* make_register_summary(const DailyRegister& reg);
// "🤖 Análisis IA del historial": the trends and the seven-day outlook.
QWidget* make_register_trends(const DailyRegister& reg);
// The advice drawn from the history; always built.
QWidget* make_register_advice(const DailyRegister& reg);
// The newest fourteen entries, newest first.
QWidget* make_register_history(const DailyRegister& reg);

}  // namespace fondalia::gui
