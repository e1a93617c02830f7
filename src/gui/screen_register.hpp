// Daily register screen: the form for one day (date and weekday from today), then the
// summary, trends, advice and newest entries read from the register.
#pragma once

#include <QString>
#include <functional>
#include <map>

#include "core/daily_register.hpp"
#include "gui/screen.hpp"

class QLabel;

namespace fondalia::gui {

class RegisterScreen : public Screen {
 public:
  // `refresh` is called with the screen 1.5 s after a day is stored, so that the window
  // can rebuild it with the new day (when it is still the screen shown).
  RegisterScreen(DailyRegister& reg, const TodayFn& today, const QString& base_dir,
                 std::function<void(const QWidget* screen)> refresh);

  // Validates the form and stores the day; the outcome goes to the status line.
  void save();

  // The form's inputs by key (entries and the weekday and weather lists).
  const std::map<QString, QWidget*>& entries() const { return entries_; }
  QLabel* status() const { return status_; }

 private:
  DailyRegister& register_;
  std::function<void(const QWidget*)> refresh_;
  std::map<QString, QWidget*> entries_;
  QLabel* status_ = nullptr;
};

// The plain screen shown when the register's folder could not be used.
Screen* make_register_unavailable();

}  // namespace fondalia::gui
