// Save and load screen: the month's data to a session file and back.
#pragma once

#include <QString>
#include <functional>

#include "core/model/restaurant_data.hpp"
#include "core/session/month_session.hpp"
#include "gui/shell/dialog_service.hpp"
#include "gui/shell/screen.hpp"

namespace fondalia::gui {

// Asks where to save the month, proposing "<restaurant>_<yyyyMMdd>.json" (the date from the
// month's clock), writes it and says how it went. True only when a file was written; the
// month then counts as saved.
bool save_session_as(MonthSession& month, DialogService& dialogs);

// What the screen asks of the window, which keeps track of what is saved.
struct SessionActions {
  std::function<void()> save;      // save_session_as over the window's month
  std::function<bool()> may_load;  // unsaved changes dealt with; false stops the load
  std::function<void(const QString& path)> load;  // applies the file, then the review
};

class SaveLoadScreen : public Screen {
 public:
  SaveLoadScreen(const DatosRestaurante& datos, DialogService& dialogs, SessionActions actions);

  void do_save();
  // Deals with unsaved changes, then asks for a session file and hands it to the window.
  void do_load();

 private:
  DialogService& dialogs_;
  SessionActions actions_;
};

}  // namespace fondalia::gui
