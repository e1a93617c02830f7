/*
 * Fills a combo box with month names whose item data is the "AAAA-MM" key, so that callers choose
 * and read months by key and not by the text shown.
 */
#include "gui/screens/month_selector.hpp"

#include "core/history/month_calendar.hpp"
#include "gui/shell/theme.hpp"
#include "gui/widgets/ui_helpers.hpp"

namespace fondalia::gui {

MonthSelector::MonthSelector(const TodayFn& today, int count) {
  style_combo_box(this);
  const QDate d = today ? today() : QDate::currentDate();
  for (const std::string& m :
       meses_hacia_atras(texto_mes(d.year(), d.month()), static_cast<std::size_t>(count)))
    addItem(qs(nombre_mes_y_año(m)), qs(m));
  // Index 0 is the current month and 1 the one before; a list of one has only 0.
  setCurrentIndex(count > 1 ? 1 : 0);
  setFixedSize(190, 38);
  setFont(make_font(AppStyles::FONT_BODY));
  setMaxVisibleItems(12);
}

std::string MonthSelector::mes() const {
  return currentData().toString().toStdString();
}

bool MonthSelector::set_mes(const std::string& mes) {
  const int i = findData(qs(mes));
  if (i < 0) return false;
  setCurrentIndex(i);
  return true;
}

}  // namespace fondalia::gui
