// The start-up update check of the desktop window and the banner that announces a newer
// version and, in a portable copy, installs it. The check and the install run on worker
// threads so the window stays responsive; the banner lives on the user-interface thread.
#pragma once

#include <QPushButton>
#include <QUrl>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/io/json.hpp"
#include "core/model/config.hpp"
#include "gui/widgets/background_job.hpp"
#include "update/auto_updater.hpp"
#include "update/update_install.hpp"

class QLabel;
class QObject;
class QProgressBar;

namespace fondalia::gui {

// Makes the banner's button (the window passes its own styled button); it must run
// `command` when clicked.
using BannerButtonFactory = std::function<QPushButton*(QWidget* parent, const QString& text,
                                                       std::function<void()> command)>;

// What the banner reaches outside the window; tests replace each part.
struct BannerEnvironment {
  // Shows an address in the web browser; empty: the system's browser.
  std::function<void(const QUrl&)> open_url;
  // The update service's host ("name" or "name:port"): the only one whose addresses,
  // taken from the unsigned reply, are opened.
  std::string service_host{UPDATE_HOST};
  // Where "Actualizar" leads when the reply's address is not the service's.
  std::string download_page{DOWNLOAD_PAGE};
  // The program's folder: a portable copy (see can_update_in_place) is updated in place.
  std::filesystem::path app_dir = default_app_dir();
  // How the in-app install reaches the update service and which key signs its packages.
  UpdateConnection connection;
  // Where the in-app install's terminal line goes when its download or install fails
  // (called on the install's worker thread); empty: nowhere.
  ConsoleSink console;
};

// Shown instead of the in-app install where the package manager owns the program's files.
inline constexpr const char* PACKAGE_MANAGER_NOTE =
    "Instala la nueva versión con el gestor de paquetes del sistema (apt).";

// "🔄 Nueva versión {version} disponible — {changelog}" with an "Actualizar" button.
// In a portable copy, when the reply's package is on the update service's host, the button
// downloads it, checks its signature and installs it on a worker thread, with a progress
// bar and then one line saying how it went. Otherwise it opens the reply's download address
// when that is on the service's host, and the product's download page when not; where the
// package manager owns the program, a note says to update through it.
// The widget carries the outer margins (20 px at the sides, 5 px above); inside it, a
// rounded frame of height 50 holds the text and the button.
class UpdateBanner : public QWidget {
 public:
  explicit UpdateBanner(const Json& info, QWidget* parent = nullptr,
                        const BannerButtonFactory& make_button = {}, BannerEnvironment env = {});
  // Stops a download still running for this banner (an install under way completes).
  ~UpdateBanner() override;
  UpdateBanner(const UpdateBanner&) = delete;
  UpdateBanner& operator=(const UpdateBanner&) = delete;

  // The button's action: starts the in-app install, or opens target_url() in the browser.
  void do_update();

  // True when "Actualizar" installs here rather than opening the browser.
  bool installs_here() const { return installs_here_; }
  QUrl target_url() const { return target_; }
  QLabel* label() const { return label_; }
  QPushButton* button() const { return button_; }
  QWidget* frame() const { return frame_; }
  QProgressBar* progress_bar() const { return progress_; }
  // The package-manager note; hidden in a portable copy.
  QLabel* note() const { return note_; }

  // What the install's worker reports, shown on the interface thread: the bar in place of
  // the button with the download's percentage (busy while its size is unknown), then
  // "Instalando…"; at the end one line with the outcome, and the button again after a
  // failure.
  void show_progress(UpdateStage stage, int percent);
  void show_result(const Status& result);

 private:
  struct Mailbox;

  void start_install();
  void show_line(const QString& text, bool outcome);

  BannerEnvironment env_;
  Json reply_;
  QUrl target_;
  bool installs_here_ = false;
  std::shared_ptr<Mailbox> mailbox_;
  BackgroundJob<Status>* install_job_;
  QWidget* frame_ = nullptr;
  QLabel* label_ = nullptr;
  QLabel* note_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* button_ = nullptr;
};

// Builds the banner and places it at the top of `main_area`'s layout, before whatever the
// area already shows. Returns the banner (owned by the area).
UpdateBanner* show_update_banner(QWidget* main_area, const Json& info,
                                 const BannerButtonFactory& make_button = {},
                                 BannerEnvironment env = {});

// The check the window makes: a fresh update client with its defaults.
Json default_update_check();

// After `delay_ms`, runs `check` on a worker thread; when its reply has
// "update_available": true, calls `on_update_available(reply)` on `context`'s thread.
// Any failure (an error reply, an exception) ends silently. Nothing is called once
// `context` is gone, and closing the window never waits for the check.
void check_for_updates_later(QObject* context, std::function<void(const Json&)> on_update_available,
                             int delay_ms = 3000,
                             std::function<Json()> check = default_update_check);

}  // namespace fondalia::gui
