// KitchoraApp: the main window. A fixed navigation sidebar on the left and a main area on
// the right in which one screen at a time is built afresh from the objects the window owns.
// Each screen lives in its own screen_*.cpp file.
#pragma once

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/analysis_engine.hpp"
#include "core/daily_register.hpp"
#include "core/json.hpp"
#include "core/restaurant_data.hpp"
#include "gui/components.hpp"
#include "gui/dialog_service.hpp"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace fondalia::gui {

class StyledEntry;

struct NavItem {
  const char* key;
  const char* label;
};

// The sidebar's items, in order (two blanks between symbol and word).
inline constexpr NavItem NAV_ITEMS[] = {
    {"inicio", "🏠  Inicio"},         {"datos", "📥  Datos"},
    {"revision", "🔍  Revisión"},     {"analisis", "📊  Análisis"},
    {"ia", "🤖  IA Predictiva"},   {"registro", "📅  Registro Diario"},
    {"chatbot", "💬  Asistente"},     {"guardar", "💾  Guardar/Cargar"},
    {"acerca", "ℹ️  Acerca de"},
};

// One dish row of the manual form.
struct PlatoRow {
  QWidget* frame = nullptr;
  StyledEntry* nombre = nullptr;
  QComboBox* categoria = nullptr;
  StyledEntry* precio = nullptr;
  StyledEntry* coste_mp = nullptr;
  StyledEntry* unidades = nullptr;
};

struct AppOptions {
  // Folder that holds assets/ and examples/. Empty: found from the executable's place.
  QString base_dir;
  // Message boxes and file dialogs; null gives the real desktop dialogs.
  std::shared_ptr<DialogService> dialogs;
  // Today's date, for proposed file names. Null gives the local calendar date.
  std::function<QDate()> today;
  // Ask the update service for a newer version 3 s after start (when the build has the
  // update client).
  bool check_updates = true;
  // Folder of the daily register. Empty: the user's own register folder.
  QString register_dir = {};
};

// Where assets and examples live: the executable's folder when it has assets/ beside it,
// else ../share/fondalia when installed (bin/ and share/ under one prefix), else the source
// tree's root this build came from.
QString find_base_dir();
QString base_dir_for(const QString& exe_dir);

class KitchoraApp : public QMainWindow {
 public:
  explicit KitchoraApp(AppOptions options = {});
  ~KitchoraApp() override;

  // ── Owned objects (in creation order) ──
  DatosRestaurante datos;
  std::unique_ptr<AnalisisFinanciero> analisis;
  Components components;  // engine, assistant, register when the build has them
  QString base_dir;
  std::optional<QPixmap> logo_image;

  // ── Shell ──
  void _clear_main();
  void _highlight_nav(const QString& key);
  // Vertically scrollable content area filling the main area with a 20 px margin.
  // Returns the content widget, whose QVBoxLayout screens append to.
  QWidget* _create_scrollable_frame();

  // ── Screens ──
  void _show_welcome();
  void _show_data_input(const QString& mode = QStringLiteral("manual"));
  void _switch_data_mode(const QString& mode);
  void _add_plato_row();
  double _get_float(const QString& key) const;
  long long _get_int(const QString& key) const;
  void _save_manual_data();
  void _prefill_manual_entries();
  void _show_review();
  void _run_analysis();
  void _show_analysis();
  void _show_pro_analysis(QWidget* scroll);
  void _show_save_load();
  void _do_save();
  void _do_load();
  void _export_pdf();
  void _export_excel();
  void _show_about();
  void _show_predictions();
  void _show_chatbot();
  void _show_register();
  // Predictions and what-if.
  void _run_whatif();
  // Assistant: sends the entry's question; appends an assistant message.
  void _send_chat();
  void _chat_insert(const QString& text);
  // Daily register: validates the form and stores the day.
  void _save_daily_entry();
  // Document import (the data screen's PDF mode), built into `parent`'s layout.
  void _build_pdf_input(QWidget* parent);
  void _add_pdf();
  void _clear_pdfs();
  void _extract_pdfs();
  void _collect_pdf_extra_data();

  // ── State of the screens above, valid while the screen is shown ──
  std::map<QString, QPointer<QSlider>> whatif_sliders;
  QPointer<QWidget> whatif_result_frame;
  QPointer<QPlainTextEdit> chat_display;
  QPointer<StyledEntry> chat_input;
  std::map<QString, QPointer<QWidget>> daily_entries;
  QPointer<QLabel> daily_status_label;
  std::map<QString, QPointer<StyledEntry>> pdf_extra_entries;
  QStringList uploaded_files;
  QPointer<QWidget> pdf_listbox_frame;
  QPointer<QLabel> pdf_progress;
  // The daily register; none when its folder could not be used.
  std::unique_ptr<DailyRegister> daily_register;
  QString daily_register_error;
  // What the last document import extracted, by kind of document.
  Json extracted_data = Json::object();

  // Loads the bundled demo restaurant as a session load does and opens the review.
  void _load_demo();

  // ── What screens and tests look at ──
  QWidget* sidebar = nullptr;
  QWidget* main_area = nullptr;
  std::map<QString, QPushButton*> nav_buttons;
  QString current_nav() const { return current_nav_; }
  QScrollArea* current_scroll() const { return current_scroll_; }
  // The widget of the screen shown (for screenshots); the scroll area's content when the
  // screen scrolls.
  QWidget* current_screen() const;

  // Manual form state, rebuilt on every build of the form.
  QString _data_mode = QStringLiteral("manual");
  QWidget* data_content = nullptr;
  std::map<QString, StyledEntry*> manual_entries;
  std::vector<PlatoRow> platos_rows;

  DialogService& dialogs() { return *dialogs_; }
  QDate today() const { return today_ ? today_() : QDate::currentDate(); }

 private:
  void build_layout();
  // A plain, non-scrolling frame filling the main area (40 px sides, 30 px top and bottom).
  QWidget* create_plain_frame();
  void load_logo();
  // Applies a parsed session file; on failure shows the error and leaves datos as it was.
  bool load_session_from(const QString& path, bool announce);
  void remove_plato_row(QWidget* frame);
  void show_coming_soon(const QString& key, const QString& title, const QString& text);
  void export_report(bool pdf);

  std::shared_ptr<DialogService> dialogs_;
  std::function<QDate()> today_;
  QVBoxLayout* main_layout_ = nullptr;
  QWidget* screen_ = nullptr;
  QScrollArea* current_scroll_ = nullptr;
  QVBoxLayout* rows_layout_ = nullptr;
  QString current_nav_;
};

}  // namespace fondalia::gui
