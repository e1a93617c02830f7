// The start-up update check of the desktop window and the banner that announces a newer
// version. The check runs on a worker thread so the window stays responsive; the banner
// is built on the user-interface thread.
#pragma once

#include <QPushButton>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <string>

#include "core/config.hpp"
#include "core/json.hpp"

class QLabel;
class QObject;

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
};

// "🔄 Nueva versión {version} disponible — {changelog}" with an "Actualizar" button that
// opens the reply's download address when it is on the update service's host, and the
// product's download page otherwise.
// The widget carries the outer margins (20 px at the sides, 5 px above); inside it, a
// rounded frame of height 50 holds the text and the button.
class UpdateBanner : public QWidget {
 public:
  explicit UpdateBanner(const Json& info, QWidget* parent = nullptr,
                        const BannerButtonFactory& make_button = {}, BannerEnvironment env = {});

  // Opens target_url() in the web browser.
  void do_update();

  QUrl target_url() const { return target_; }
  QLabel* label() const { return label_; }
  QPushButton* button() const { return button_; }
  QWidget* frame() const { return frame_; }

 private:
  BannerEnvironment env_;
  QUrl target_;
  QWidget* frame_ = nullptr;
  QLabel* label_ = nullptr;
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
