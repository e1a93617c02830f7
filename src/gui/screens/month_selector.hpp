// A drop-down of calendar months ("noviembre 2026"), newest first, for choosing which month
// some figures belong to. It starts on the month before today's, the month an owner usually
// closes.
#pragma once

#include <QComboBox>
#include <string>

#include "gui/shell/screen.hpp"

namespace fondalia::gui {

class MonthSelector : public QComboBox {
 public:
  // The current month and the `count` − 1 before it.
  MonthSelector(const TodayFn& today, int count = 36);
  // The chosen month as "AAAA-MM".
  std::string mes() const;
  // Chooses `mes` when the list holds it; false otherwise.
  bool set_mes(const std::string& mes);
};

}  // namespace fondalia::gui
