// Save and load screen: the month's data to a session file and back.
#pragma once

#include <QString>
#include <functional>

#include "core/restaurant_data.hpp"
#include "gui/dialog_service.hpp"
#include "gui/screen.hpp"

namespace fondalia::gui {

class SaveLoadScreen : public Screen {
 public:
  // `load_session` applies a chosen file to the window's record (and moves on to the
  // review when it fits).
  SaveLoadScreen(const DatosRestaurante& datos, DialogService& dialogs, TodayFn today,
                 std::function<void(const QString& path)> load_session);

  // Asks where to save, proposing "<restaurant>_<yyyyMMdd>.json".
  void do_save();
  // Asks for a session file and hands it to the window.
  void do_load();

 private:
  const DatosRestaurante& datos_;
  DialogService& dialogs_;
  TodayFn today_;
  std::function<void(const QString&)> load_session_;
};

}  // namespace fondalia::gui
