// The window's side of the history of analysed months: where the month files live, reading
// them into the record, storing a month from the analysis screen and the evolution screen.
#include <QDir>
#include <QFileInfo>

#include "gui/screens/screen_evolution.hpp"
#include "gui/shell/kitchora_app.hpp"
#include "gui/widgets/ui_helpers.hpp"

namespace fondalia::gui {

void KitchoraApp::open_month_archive(const AppOptions& options) {
  MonthArchiveOptions archive;
  archive.clock = clock_;
  if (!options.month_dir.isEmpty()) {
    archive.dir = options.month_dir.toStdString();
  } else if (!options.register_dir.isEmpty()) {
    // Beside the register, as the user's own ".fondalia/daily" and ".fondalia/meses".
    archive.dir = QDir::cleanPath(QFileInfo(options.register_dir).absoluteFilePath() +
                                  QStringLiteral("/../meses"))
                      .toStdString();
  }
  month_archive_ = std::make_unique<MonthArchive>(std::move(archive));
  if (month_archive_->dir().empty()) month_archive_.reset();  // no home folder
  reload_month_history();
}

ArchiveContents KitchoraApp::reload_month_history() {
  ArchiveContents contents;
  if (month_archive_) contents = month_archive_->load();
  for (const MonthFileIssue& issue : contents.avisos) {
    if (console_) console_(issue.aviso());
    month_archive_warnings << qs(issue.aviso());
  }
  month_.datos().historico_mensual = historico_mensual(contents.meses);
  return contents;
}

MonthHistoryAccess KitchoraApp::month_history_access() {
  return {month_archive_.get(), &dialogs(), [this] { return today(); },
          [this] { reload_month_history(); }};
}

void KitchoraApp::_show_evolution() {
  _clear_main();
  _highlight_nav(QStringLiteral("evolucion"));
  const ArchiveContents contents = reload_month_history();
  mount(new EvolutionScreen(contents.meses, month_archive_warnings));
}

}  // namespace fondalia::gui
