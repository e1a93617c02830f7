#include "gui/shell/update_banner.hpp"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "core/model/config.hpp"
#include "gui/shell/theme.hpp"
#include "update/auto_updater.hpp"
#include "update/install_place.hpp"
#include "update/update_address.hpp"

namespace fondalia::gui {
namespace {

QString text_member(const Json& info, const char* key) {
  const auto it = info.find(key);
  if (it == info.end() || it->is_null()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(it->dump());
}

// One line that never pushes the button out of the banner: a text too long for the room
// left ends in "…" and shows whole as a tooltip. With word wrap on it is a plain label.
class FittingLabel : public QLabel {
 public:
  using QLabel::QLabel;
  QSize minimumSizeHint() const override {
    QSize size = QLabel::minimumSizeHint();
    if (!wordWrap()) size.setWidth(std::min(size.width(), 120));
    return size;
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (wordWrap()) {
      QLabel::paintEvent(event);
      return;
    }
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    setToolTip(shown == text() ? QString() : text());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
  }
};

QPushButton* plain_gold_button(QWidget* parent, const QString& text,
                               std::function<void()> command) {
  auto* b = new QPushButton(text, parent);
  b->setFixedWidth(100);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none;"
                                  " border-radius: 8px; padding: 6px 10px; font-weight: bold; }"
                                  "QPushButton:hover { background: %3; }")
                       .arg(hex("gold"), hex("bg_dark"), hex("gold_light")));
  QObject::connect(b, &QPushButton::clicked, b, [command = std::move(command)] { command(); });
  return b;
}

}  // namespace

// What the install's worker shares with the banner: the banner while it exists, and
// whether the download should stop.
struct UpdateBanner::Mailbox {
  std::mutex mutex;
  std::atomic<bool> cancelled{false};
  bool installing = false;  // files are being replaced
  std::condition_variable idle;
};

UpdateBanner::UpdateBanner(const Json& info, QWidget* parent,
                           const BannerButtonFactory& make_button, BannerEnvironment env)
    : QWidget(parent),
      env_(std::move(env)),
      reply_(info.is_object() ? info : Json::object()),
      mailbox_(std::make_shared<Mailbox>()),
      install_job_(new BackgroundJob<Status>(this, detached_pool())) {
  const Json& reply = reply_;
  // The reply is not signed: its address is followed only to the update service itself,
  // and a package fetched from there is installed only once its signature verifies.
  const std::string url = text_member(reply, "download_url").toStdString();
  target_ =
      QUrl(QString::fromStdString(update_page_for(url, env_.service_host, env_.download_page)));
  const bool portable = can_update_in_place(env_.app_dir);
  installs_here_ = portable && is_update_service_address(url, env_.service_host);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(20, 5, 20, 0);
  outer->setSpacing(0);

  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("UpdateBanner"));
  frame->setAttribute(Qt::WA_StyledBackground, true);
  frame->setStyleSheet(
      QStringLiteral("QFrame#UpdateBanner { background: %1; border-radius: 10px; }")
          .arg(hex("bg_light")));
  frame->setFixedHeight(50);
  frame_ = frame;
  outer->addWidget(frame);

  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  label_ =
      new FittingLabel(QStringLiteral("🔄 Nueva versión %1 disponible — %2")
                           .arg(text_member(reply, "version"), text_member(reply, "changelog")),
                       frame);
  QFont font(QStringLiteral("Segoe UI"), 12);
  font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
  label_->setFont(font);
  label_->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(hex("gold")));
  label_->setContentsMargins(16, 10, 16, 10);
  row->addWidget(label_, 1);

  note_ = new QLabel(QString::fromUtf8(PACKAGE_MANAGER_NOTE), frame);
  note_->setWordWrap(true);
  note_->setFixedWidth(250);
  note_->setStyleSheet(
      QStringLiteral("color: %1; background: transparent; font-size: 9pt;").arg(hex("text_light")));
  note_->setVisible(!portable);
  row->addWidget(note_, 0, Qt::AlignVCenter);

  auto* holder = new QWidget(frame);
  holder->setObjectName(QStringLiteral("UpdateBannerButtonBox"));
  holder->setStyleSheet(QStringLiteral("#UpdateBannerButtonBox { background: transparent; }"));
  auto* holder_layout = new QHBoxLayout(holder);
  holder_layout->setContentsMargins(16, 8, 16, 8);
  const auto command = [this] { do_update(); };
  button_ = make_button ? make_button(holder, QStringLiteral("Actualizar"), command)
                        : plain_gold_button(holder, QStringLiteral("Actualizar"), command);
  holder_layout->addWidget(button_);
  // The bar takes the button's place while an install runs.
  progress_ = new QProgressBar(holder);
  progress_->setFixedWidth(200);
  progress_->setTextVisible(true);
  progress_->setAlignment(Qt::AlignCenter);
  progress_->hide();
  holder_layout->addWidget(progress_);
  row->addWidget(holder, 0, Qt::AlignRight);
}

UpdateBanner::~UpdateBanner() {
  std::unique_lock lock(mailbox_->mutex);
  mailbox_->cancelled = true;
  // An install under way finishes first: cut short, it would leave the program half old,
  // half new. A download just stops.
  mailbox_->idle.wait(lock, [this] { return !mailbox_->installing; });
}

void UpdateBanner::do_update() {
  if (installs_here_) {
    start_install();
    return;
  }
  if (env_.open_url) {
    env_.open_url(target_);
  } else {
    QDesktopServices::openUrl(target_);
  }
}

void UpdateBanner::start_install() {
  show_progress(UpdateStage::downloading, 0);
  const std::shared_ptr<Mailbox> box = mailbox_;
  // A download may wait long on the network: the program never waits for it on closing
  // (the install itself is waited for, by the destructor).
  install_job_->start(
      [this, box, reply = reply_, app_dir = env_.app_dir, host = env_.service_host,
       connection = env_.connection, console = env_.console](const JobControl& control) {
        AutoUpdater updater(app_dir, std::string(CURRENT_VERSION), connection);
        int shown = -2;  // the last percentage sent, so that only changes cross threads
        const auto step = [&](UpdateStage stage, int percent) {
          if (stage == UpdateStage::installing) {
            {
              std::lock_guard lock(box->mutex);
              if (box->cancelled || control.cancelled()) return false;
              box->installing = true;  // the banner now waits for the end before it goes
            }
            control.post([this] { show_progress(UpdateStage::installing, 100); });
            return true;
          }
          if (percent != shown) {
            shown = percent;
            control.post([this, stage, percent] { show_progress(stage, percent); });
          }
          return !box->cancelled.load() && !control.cancelled();
        };
        Status result = install_update(updater, reply, host, step, console);
        {
          std::lock_guard lock(box->mutex);
          box->installing = false;
        }
        box->idle.notify_all();
        return result;
      },
      [this](const Status& result) { show_result(result); });
}

void UpdateBanner::show_progress(UpdateStage stage, int percent) {
  button_->hide();  // no second install meanwhile
  progress_->show();
  show_line(QStringLiteral("🔄 Actualizando a la versión %1…").arg(text_member(reply_, "version")),
            false);
  if (stage == UpdateStage::installing) {
    progress_->setRange(0, 100);
    progress_->setValue(100);
    progress_->setFormat(QStringLiteral("Instalando…"));
  } else if (percent < 0) {
    progress_->setRange(0, 0);  // size unknown: a busy bar
  } else {
    progress_->setRange(0, 100);
    progress_->setValue(percent);
    progress_->setFormat(QStringLiteral("Descargando… %p%"));
  }
}

void UpdateBanner::show_result(const Status& result) {
  progress_->hide();
  QString line;
  if (result.ok()) {
    button_->hide();  // installed: nothing more to do here
    line = QStringLiteral("✅ Actualizado a la versión %1. Reinicia %2 para usarla.")
               .arg(text_member(reply_, "version"),
                    QString::fromUtf8(APP_NAME.data(), static_cast<qsizetype>(APP_NAME.size())));
  } else {
    // The client's reason reads on after the colon: a leading capital is lowered unless it
    // starts an acronym.
    QString why = QString::fromStdString(result.detail());
    if (why.size() > 1 && why[0].isUpper() && why[1].isLower()) why[0] = why[0].toLower();
    line = QStringLiteral("❌ No se pudo actualizar: %1").arg(why);
    button_->show();  // a network failure may pass: the owner can try again
  }
  show_line(line, true);
}

void UpdateBanner::show_line(const QString& text, bool outcome) {
  // An outcome is read whole: two smaller lines rather than one cut short.
  QFont font = label_->font();
  font.setPointSize(outcome ? 10 : 12);
  label_->setFont(font);
  label_->setWordWrap(outcome);
  label_->setContentsMargins(16, outcome ? 0 : 10, 16, outcome ? 0 : 10);
  label_->setText(text);
  label_->setToolTip(outcome ? text : QString());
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

void check_for_updates_later(QObject* context, std::function<void(const Json&)> on_update_available,
                             int delay_ms, std::function<Json()> check) {
  if (context == nullptr) return;
  // Owned by the context: gone with it, and then nothing of the check reaches anything.
  // The server may take its time: closing the window never waits for the answer.
  auto* job = new BackgroundJob<Json>(context, detached_pool());
  QTimer::singleShot(
      delay_ms, job, [job, on_update = std::move(on_update_available), check = std::move(check)] {
        job->start(
            [check](const JobControl&) {
              try {
                return check();
              } catch (...) {
                return Json();
              }
            },
            [job, on_update](const Json& reply) {
              job->deleteLater();
              const bool available = reply.is_object() && reply.contains("update_available") &&
                                     reply["update_available"].is_boolean() &&
                                     reply["update_available"].get<bool>();
              if (!available) return;
              try {
                on_update(reply);
              } catch (...) {
                // The banner is a courtesy: a failure shows nothing.
              }
            });
      });
}

}  // namespace fondalia::gui
