// Evolution screen: how the stored months move — key changes of the last month, line charts
// over the last 24 months, a month-by-month table with the change against the month before
// and against the same month a year before, and how the dishes moved between the last two
// months. With fewer than two stored months it explains how to start.
#pragma once

#include <QStringList>
#include <vector>

#include "core/history/month_archive.hpp"
#include "gui/shell/screen.hpp"

namespace fondalia::gui {

class EvolutionScreen : public Screen {
 public:
  // The months shown at most, in charts and table.
  static constexpr std::size_t kMaxMonths = 24;

  // `meses` in month order; `avisos` damaged month files to mention above everything.
  explicit EvolutionScreen(const std::vector<MesArchivado>& meses, const QStringList& avisos = {});
};

}  // namespace fondalia::gui
