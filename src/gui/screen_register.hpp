// Daily register screen: the form for one day (date and weekday from today; the weekday
// follows the date typed), then the summary, trends, advice and newest entries read from
// the register, each entry with its delete button.
#pragma once

#include <QString>
#include <functional>
#include <map>

#include "core/config.hpp"
#include "core/daily_register.hpp"
#include "gui/dialog_service.hpp"
#include "gui/screen.hpp"

class QLabel;

namespace fondalia::gui {

class RegisterScreen : public Screen {
 public:
  // `refresh` is called with the screen 1.5 s after a day is stored, so that the window
  // can rebuild it with the new day (when it is still the screen shown).
  RegisterScreen(DailyRegister& reg, DialogService& dialogs, const TodayFn& today,
                 const QString& base_dir, std::function<void(const QWidget* screen)> refresh);

  // Validates the form and stores the day (replacing a day stored under the same date);
  // the outcome goes to the status line, wrong fields are outlined in red, and the focus
  // goes back to the form's first field.
  void save();
  // Asks before deleting the day `fecha`; deletes it and redraws the cards when confirmed.
  void delete_day(const std::string& fecha);
  // The date field takes the focus.
  void on_shown() override;

  // The form's inputs by key (entries and the weekday and weather lists).
  const std::map<QString, QWidget*>& entries() const { return entries_; }
  QLabel* status() const { return status_; }

 private:
  void build_cards();
  void show_status(const QString& text, const PaletteColor& color);

  DailyRegister& register_;
  DialogService& dialogs_;
  std::function<void(const QWidget*)> refresh_;
  QWidget* cards_ = nullptr;  // everything below the form, rebuilt after a deletion
  std::map<QString, QWidget*> entries_;
  QLabel* status_ = nullptr;
};

// The plain screen shown when the register's folder could not be used.
Screen* make_register_unavailable();

}  // namespace fondalia::gui
