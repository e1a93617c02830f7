// Daily register screen: the form for one day (date and weekday from today; the weekday
// follows the date typed), then the summary, trends, advice and newest entries read from
// the register, each entry with its delete button.
#pragma once

#include <QString>
#include <functional>
#include <map>

#include "core/model/config.hpp"
#include "core/register/daily_register.hpp"
#include "gui/shell/dialog_service.hpp"
#include "gui/shell/screen.hpp"

class QLabel;

namespace fondalia::gui {

class RegisterScreen : public Screen {
 public:
  // The last argument is the window's hook for redrawing the screen; the screen no longer
  // needs it (a stored day redraws the cards at once) and ignores it.
  RegisterScreen(DailyRegister& reg, DialogService& dialogs, const TodayFn& today,
                 const std::function<void(const QWidget* screen)>& = {});

  // Validates the form (every wrong field outlined in red at once) and stores the day,
  // replacing a day stored under the same date; a day beyond tomorrow is stored only when
  // the owner confirms it. On success the form is ready for the next day at once: figures
  // cleared, the date on the following day, the cards redrawn; the focus on the date.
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
  TodayFn today_;
  QWidget* cards_ = nullptr;  // everything below the form, rebuilt after a deletion
  std::map<QString, QWidget*> entries_;
  QLabel* status_ = nullptr;
};

// The plain screen shown when the register's folder could not be used.
Screen* make_register_unavailable();

}  // namespace fondalia::gui
