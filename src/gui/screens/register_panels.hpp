// The cards of the daily register screen below the form, each built from the register
// alone; a card whose figures cannot be computed yet is not built (null).
#pragma once

#include <functional>
#include <string>

#include "core/register/daily_register.hpp"

#include <QString>

class QWidget;

namespace fondalia::gui {

// A stored day as the owner reads dates, DD/MM/AAAA; a day stored in another form (typed
// before dates were checked) is shown as it was stored.
QString register_date_text(const std::string& fecha);

// "📊 Resumen últimos 30 días": eight figures, the best and worst day, the top dishes.
QWidget* make_register_summary(const DailyRegister& reg);
// "🤖 Análisis IA del historial": the trends and the seven-day outlook.
QWidget* make_register_trends(const DailyRegister& reg);
// The advice drawn from the history; always built.
QWidget* make_register_advice(const DailyRegister& reg);
// The newest fourteen entries, newest first; each row's delete button ("delete_day") calls
// `on_delete` with the row's date.
QWidget* make_register_history(const DailyRegister& reg,
                               const std::function<void(const std::string& fecha)>& on_delete);

}  // namespace fondalia::gui
