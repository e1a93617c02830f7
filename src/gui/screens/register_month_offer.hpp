// The data form's offer to take a month's covers from the daily register: a month selector
// and, when the register holds days of that month, "Usar el registro diario de noviembre:
// 2,312 clientes, 61,379€". Using it fills the form's field; the user still saves.
#pragma once

#include <QWidget>
#include <functional>

#include "core/register/daily_register.hpp"
#include "gui/shell/screen.hpp"

class QLabel;

namespace fondalia::gui {

class MonthSelector;
class StyledButton;

class RegisterMonthOffer : public QWidget {
 public:
  // `fill_covers` writes the month's covers into the form.
  RegisterMonthOffer(const DailyRegister& registro, const TodayFn& today,
                     std::function<void(long long)> fill_covers);
  MonthSelector* selector() const { return selector_; }
  // Hidden while the register holds no day of the chosen month.
  StyledButton* button() const { return button_; }
  void use();

 private:
  void refresh();

  const DailyRegister& registro_;
  std::function<void(long long)> fill_covers_;
  MonthSelector* selector_ = nullptr;
  StyledButton* button_ = nullptr;
  QLabel* note_ = nullptr;
};

}  // namespace fondalia::gui
