// The analysis screen's "📚 Guardar en el historial": a month selector and the button that
// stores the current month in the history of analysed months (asking before it replaces a
// month already there).
#pragma once

#include <QWidget>
#include <functional>

#include "core/history/month_archive.hpp"
#include "core/model/restaurant_data.hpp"
#include "gui/shell/dialog_service.hpp"
#include "gui/shell/screen.hpp"

namespace fondalia::gui {

class MonthSelector;

// What the row needs from the window.
struct MonthHistoryAccess {
  const MonthArchive* archive = nullptr;
  DialogService* dialogs = nullptr;
  TodayFn today;
  // Runs after a month was written: the window reloads the history.
  std::function<void()> on_changed;
};

class MonthHistoryRow : public QWidget {
 public:
  MonthHistoryRow(const DatosRestaurante& datos, MonthHistoryAccess access);
  MonthSelector* selector() const { return selector_; }
  // Stores the record as the chosen month and says how it went.
  void save();

 private:
  const DatosRestaurante& datos_;
  MonthHistoryAccess access_;
  MonthSelector* selector_ = nullptr;
};

}  // namespace fondalia::gui
