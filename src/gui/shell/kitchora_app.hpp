// KitchoraApp: the main window. A fixed navigation sidebar on the left and a main area on
// the right in which one screen at a time is built afresh from the objects the window owns.
// Each screen is its own widget class (screen_*.hpp) holding its own inputs.
#pragma once

#include <QDate>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/analysis/analysis_engine.hpp"
#include "core/history/month_archive.hpp"
#include "core/io/clock.hpp"
#include "core/model/restaurant_data.hpp"
#include "core/register/daily_register.hpp"
#include "core/session/month_session.hpp"
#include "gui/screens/month_history_row.hpp"
#include "gui/shell/dialog_service.hpp"
#include "gui/shell/screen.hpp"
#include "kitchen/kitchen_store.hpp"
#include "ml/month_engine.hpp"

class QCloseEvent;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace fondalia::gui {

struct NavItem {
  const char* key;
  const char* label;
};

// The sidebar's items, in order (two blanks between symbol and word).
inline constexpr NavItem NAV_ITEMS[] = {
    {"inicio", "🏠  Inicio"},
    {"datos", "📥  Datos"},
    {"revision", "🔍  Revisión"},
    {"analisis", "📊  Análisis"},
    {"evolucion", "📈  Evolución"},
    {"ia", "🤖  IA Predictiva"},
    {"registro", "📅  Registro Diario"},
    {"cocina", "🧺  Cocina"},
    {"chatbot", "💬  Asistente"},
    {"guardar", "💾  Guardar/Cargar"},
    {"acerca", "ℹ️  Acerca de"},
};

// The window's artwork and the demo month are built into the program (the gui_files
// resource, read as :/assets/… and :/examples/…), so it needs nothing beside it on disk.
struct AppOptions {
  // Message boxes and file dialogs; null gives the real desktop dialogs.
  std::shared_ptr<DialogService> dialogs;
  // The one clock of the window: the analysis, the engine, the assistant, the register, the
  // reports and proposed file names all read it. Default: the machine's clock.
  Clock clock;
  // Ask the update service for a newer version 3 s after start.
  bool check_updates = true;
  // Folder of the daily register. Empty: the user's own register folder.
  QString register_dir = {};
  // Folder of the history of analysed months. Empty: "meses" beside the register's folder.
  QString month_dir = {};
  // The kitchen database (ingredients, prices, recipes). Empty: ~/.fondalia/cocina.sqlite.
  QString kitchen_db = {};
  // Lines for the terminal the program was started from (a damaged month file, a failed
  // update step). The program's main() writes them to standard error; empty: dropped.
  std::function<void(const std::string&)> console = {};
  // Told to the owner once the window is up (an update cut short and rolled back).
  QString startup_notice = {};
};

class KitchoraApp : public QMainWindow {
 public:
  explicit KitchoraApp(AppOptions options = {});
  ~KitchoraApp() override;

  // Shows the section of a sidebar key ("inicio", "datos", …) exactly as its button does;
  // `mode` picks the data screen's mode ("manual" by default, or "pdf").
  void show_section(const QString& key, const QString& mode = {});

  // The month being worked on: the record, its analysis, the assistant, what is saved.
  MonthSession& month() { return month_; }
  const MonthSession& month() const { return month_; }

  // ── What tools and tests look at ──
  QWidget* sidebar() const { return sidebar_; }
  QWidget* main_area() const { return main_area_; }
  QPushButton* nav_button(const QString& key) const { return nav_buttons_.at(key); }
  // Shows `key`'s sidebar item as selected and every other one as not; a key without an
  // item leaves them all unselected.
  void _highlight_nav(const QString& key);
  QString current_nav() const { return current_nav_; }
  QScrollArea* current_scroll() const { return current_scroll_; }
  // The screen shown (the scroll area's content when the screen scrolls).
  QWidget* current_screen() const;
  // The screen shown as its own class; null when another screen (or none) is shown.
  template <class S>
  S* current_screen_as() const {
    return dynamic_cast<S*>(screen_.data());
  }
  // The predictive engine the month feeds.
  KitchoraEngine& engine() { return engine_.engine(); }
  // The daily register; null when its folder could not be used.
  DailyRegister* daily_register() const { return daily_register_.get(); }
  // The history of analysed months; null without a home folder.
  MonthArchive* month_archive() const { return month_archive_.get(); }
  bool has_logo() const { return logo_image.has_value(); }
  // Where the kitchen database lives (opened on the first visit to the kitchen screen).
  const QString& kitchen_db_path() const { return kitchen_db_path_; }

  DialogService& dialogs() { return *dialogs_; }
  const Clock& clock() const { return clock_; }
  // The clock's today as a Qt date, for the screens.
  QDate today() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // ── Shell ──
  // Takes the shown screen down (at once out of sight, deleted by the event loop).
  void _clear_main();

  // ── Screens: each clears the main area, highlights its sidebar item and builds the
  // screen afresh ──
  void _show_welcome();
  void _show_data_input(const QString& mode = QStringLiteral("manual"));
  void _show_review();
  void _show_analysis();
  void _show_evolution();
  void _show_predictions();
  void _show_register();
  void _show_kitchen();
  void _show_chatbot();
  void _show_save_load();
  void _show_about();
  // Analyses the month (retraining the engine, a new assistant) and shows the analysis.
  void _run_analysis();
  // Reads the history of analysed months into the record (at start and after every
  // change) and returns what was read.
  ArchiveContents reload_month_history();
  // Loads the bundled demo restaurant as a session load does and opens the review.
  void _load_demo();

  // ── Unsaved work ──
  // Before the month is replaced or the window closes: with unsaved changes, asks
  // "¿Guardar los cambios?". True when the action may go on (nothing to save, saved, or
  // discarded); false when the user cancelled or the save did not happen.
  bool _settle_unsaved_changes();
  // The session save dialog over the month; true when a file was written.
  bool _save_session();

  void build_layout();
  void load_logo();
  // Places a freshly built screen in the main area (inside a scroll area when it scrolls).
  template <class S>
  S* mount(S* screen) {
    place(screen);
    return screen;
  }
  void place(Screen* screen);
  Navigation navigation();
  void open_month_archive(const AppOptions& options);
  // The kitchen store, opened when needed; with `create` false only a database that
  // already exists is opened (the analysis screen never creates one).
  kitchen::KitchenStore* open_kitchen(bool create);
  void _add_kitchen_alerts(Screen* analysis_screen);
  // Hands the month's assistant what the kitchen tells of the month (nothing without a
  // database).
  void _refresh_kitchen_facts();
  MonthHistoryAccess month_history_access();
  // Loads a session file into the month; on failure shows the error and leaves the month
  // as it was.
  bool load_session_from(const QString& path, bool announce);

  // ── Objects owned for the program's whole life (in creation order) ──
  std::shared_ptr<DialogService> dialogs_;
  Clock clock_;
  std::function<void(const std::string&)> console_;
  // The predictive engine, fed by the month.
  KitchoraMonthEngine engine_;
  MonthSession month_;
  std::optional<QPixmap> logo_image;
  // The assistant conversation so far: shown again when the assistant screen is rebuilt, for as
  // long as the program runs.
  QString chat_transcript;
  std::unique_ptr<DailyRegister> daily_register_;
  QString daily_register_error;
  // The history of analysed months (loaded into the record's historico_mensual) and the
  // damaged month files found in it so far, to be shown on the evolution screen.
  std::unique_ptr<MonthArchive> month_archive_;
  QStringList month_archive_warnings;
  // The kitchen database, opened on the first visit to the kitchen screen; the reason when
  // it could not be opened.
  std::unique_ptr<kitchen::KitchenStore> kitchen_store;
  QString kitchen_error;
  QString kitchen_db_path_;

  QWidget* sidebar_ = nullptr;
  QWidget* main_area_ = nullptr;
  std::map<QString, QPushButton*> nav_buttons_;
  QVBoxLayout* main_layout_ = nullptr;
  QPointer<Screen> screen_;
  QScrollArea* current_scroll_ = nullptr;
  QString current_nav_;
  // The month's dishes came from an imported menu (until a session is loaded).
  bool menu_prices_without_vat_ = false;
};

}  // namespace fondalia::gui
