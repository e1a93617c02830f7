/*
 * Announces a newer version: a worker thread asks, the window's thread shows.
 * check_for_updates_later sets a timer, whose expiry starts a detached thread running
 * run_update_check; a positive reply comes back to the callback as a queued call. The threads
 * share one CheckMailbox, whose mutex guards the pointer to the receiving object. A banner settles
 * its target address once, in its constructor, and do_update opens that address.
 */
#include "gui/update_banner.hpp"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QTimer>

#include <memory>
#include <mutex>
#include <thread>

#include "core/config.hpp"
#include "update/auto_updater.hpp"
#include "update/update_address.hpp"

namespace fondalia::gui {
namespace {

QString palette_hex(const char* name) {
  return QString::fromUtf8(color(name).data(), color(name).size());
}

QString text_member(const Json& info, const char* key) {
  const auto it = info.find(key);
  // A missing key and a JSON null both read as empty text. A value that is not a string is shown
  // in its JSON form, so a version sent as the number 3 reads "3".
  if (it == info.end() || it->is_null()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(it->dump());
}

QPushButton* plain_gold_button(QWidget* parent, const QString& text,
                               std::function<void()> command) {
  auto* b = new QPushButton(text, parent);
  b->setFixedWidth(100);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                     " border-radius: 8px; padding: 6px 10px; font-weight: bold; }"
                     "QPushButton:hover { background: %3; }")
          .arg(palette_hex("gold"), palette_hex("bg_dark"), palette_hex("gold_light")));
  // The button is also the connection's context, so the command goes away together with it.
  QObject::connect(b, &QPushButton::clicked, b, [command = std::move(command)] { command(); });
  return b;
}

// Lives on the user-interface thread as a child of the check's context; the worker only
// posts to it while it exists.
struct CheckMailbox {
  std::mutex mutex;
  QObject* receiver = nullptr;
};

// Stands for the context in the mailbox: as its child it dies with it, and its destructor clears
// the pointer the worker looks at.
class MailboxReceiver : public QObject {
 public:
  MailboxReceiver(QObject* parent, std::shared_ptr<CheckMailbox> box)
      : QObject(parent), box_(std::move(box)) {
    std::lock_guard lock(box_->mutex);
    box_->receiver = this;
  }
  ~MailboxReceiver() override {
    // Waits for a worker that is posting at this moment, so the object it posts to is still whole;
    // a worker that comes later finds null.
    std::lock_guard lock(box_->mutex);
    box_->receiver = nullptr;
  }

 private:
  std::shared_ptr<CheckMailbox> box_;
};

}  // namespace

UpdateBanner::UpdateBanner(const Json& info, QWidget* parent,
                           const BannerButtonFactory& make_button, BannerEnvironment env)
    : QWidget(parent), env_(std::move(env)) {
  // A reply that is not an object, such as a list or null, becomes an empty one, which leaves
  // version, changelog and address empty.
  const Json reply = info.is_object() ? info : Json::object();
  // The reply is not signed: its address is followed only to the update service itself.
  target_ = QUrl(QString::fromStdString(update_page_for(
      text_member(reply, "download_url").toStdString(), env_.service_host, env_.download_page)));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(20, 5, 20, 0);
  outer->setSpacing(0);

  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("UpdateBanner"));
  frame->setAttribute(Qt::WA_StyledBackground, true);
  frame->setStyleSheet(
      QStringLiteral("QFrame#UpdateBanner { background: %1; border-radius: 10px; }")
          .arg(palette_hex("bg_light")));
  frame->setFixedHeight(50);
  frame_ = frame;
  outer->addWidget(frame);

  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  // Both values go in with one arg call, so a "%2" inside the version text stays as it is and is
  // not replaced by the changelog.
  label_ = new QLabel(QStringLiteral("🔄 Nueva versión %1 disponible — %2")
                          .arg(text_member(reply, "version"), text_member(reply, "changelog")),
                      frame);
  QFont font(QStringLiteral("Segoe UI"), 12);
  font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
  label_->setFont(font);
  label_->setStyleSheet(
      QStringLiteral("color: %1; background: transparent;").arg(palette_hex("gold")));
  label_->setContentsMargins(16, 10, 16, 10);
  row->addWidget(label_, 1);

  auto* holder = new QWidget(frame);
  holder->setObjectName(QStringLiteral("UpdateBannerButtonBox"));
  holder->setStyleSheet(QStringLiteral("#UpdateBannerButtonBox { background: transparent; }"));
  auto* holder_layout = new QHBoxLayout(holder);
  holder_layout->setContentsMargins(16, 8, 16, 8);
  const auto command = [this] { do_update(); };
  button_ = make_button ? make_button(holder, QStringLiteral("Actualizar"), command)
                        : plain_gold_button(holder, QStringLiteral("Actualizar"), command);
  holder_layout->addWidget(button_);
  row->addWidget(holder, 0, Qt::AlignRight);
}

void UpdateBanner::do_update() {
  if (env_.open_url) {
    env_.open_url(target_);
  } else {
    QDesktopServices::openUrl(target_);
  }
}

UpdateBanner* show_update_banner(QWidget* main_area, const Json& info,
                                 const BannerButtonFactory& make_button, BannerEnvironment env) {
  if (main_area == nullptr) return nullptr;
  auto* banner = new UpdateBanner(info, main_area, make_button, std::move(env));
  auto* layout = qobject_cast<QBoxLayout*>(main_area->layout());
  if (layout == nullptr) layout = new QVBoxLayout(main_area);
  layout->insertWidget(0, banner);
  banner->show();
  return banner;
}

Json default_update_check() {
  AutoUpdater updater;
  return updater.check_for_updates();
}

namespace {

// Runs on the worker thread: asks the server, then hands a positive answer to the window's
// thread, unless the window has gone meanwhile.
void run_update_check(const std::shared_ptr<CheckMailbox>& box,
                      const std::function<void(const Json&)>& on_update_available,
                      const std::function<Json()>& check) {
  Json reply;
  // An exception leaving a std::thread's function would end the program; here it becomes a null
  // reply, which counts as no update.
  try {
    reply = check();
  } catch (...) {
    reply = Json();
  }
  // Type and presence are tested before the value is read. The text "true" is not a boolean, so it
  // does not count.
  const bool available = reply.is_object() && reply.contains("update_available") &&
                         reply["update_available"].is_boolean() &&
                         reply["update_available"].get<bool>();
  // Held until the call is queued, so the receiver cannot be destroyed between the null test and
  // the post. If it is destroyed later, Qt drops the queued call.
  std::lock_guard lock(box->mutex);
  if (box->receiver == nullptr) return;
  QObject* target = box->receiver;
  QMetaObject::invokeMethod(
      target,
      [target, available, on_update_available, reply] {
        // One receiver serves one check, so it goes whatever the answer was.
        target->deleteLater();
        if (!available) return;
        try {
          on_update_available(reply);
        } catch (...) {
          // The banner is a courtesy: a failure shows nothing.
        }
      },
      Qt::QueuedConnection);
}

}  // namespace

void check_for_updates_later(QObject* context, std::function<void(const Json&)> on_update_available,
                             int delay_ms, std::function<Json()> check) {
  if (context == nullptr) return;
  // Shared by the receiver and the worker, so the mutex still exists for a check that ends after
  // the window has gone.
  auto box = std::make_shared<CheckMailbox>();
  auto* receiver = new MailboxReceiver(context, box);
  // With the receiver as the timer's context, a window closed before the delay is over starts no
  // check at all.
  QTimer::singleShot(delay_ms, receiver,
                     [box, on_update = std::move(on_update_available), check = std::move(check)] {
                       std::thread(run_update_check, box, on_update, check).detach();
                     });
}

}  // namespace fondalia::gui
