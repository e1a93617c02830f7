// The start-up update check and the banner, with a real offscreen window toolkit.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

#include "core/model/config.hpp"
#include "event_loop.hpp"
#include "gui/shell/theme.hpp"
#include "gui/shell/update_banner.hpp"
#include "test_support.hpp"
#include "update/auto_updater.hpp"

namespace fondalia::gui {
namespace {

Json parse(const char* text) {
  return parse_json(text).value();
}

// Receives what the banner asks the desktop to open.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  // setUrlHandler is given this method's name as text and calls it through the meta-object, so it
  // must stay a slot that takes one QUrl; renaming it breaks the link without a compile error.
  void open(const QUrl& url) { opened.append(url); }
};

// While one of these lives, https addresses opened through QDesktopServices go to the recorder and
// not to a browser; other schemes are not caught. The handler is global to the process, so the
// destructor removes it, and does so before recorder, a member, is destroyed.
class OpenedUrls {
 public:
  OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "open"); }
  ~OpenedUrls() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
  const QList<QUrl>& list() const { return recorder.opened; }

 private:
  UrlRecorder recorder;
};

using test::spin_until;

TEST(UpdateBanner, ShowsVersionAndNotesInTheLayoutGiven) {
  struct Case {
    const char* reply;
    QString text;
  };
  // A missing version and a null one both read as empty text, which leaves two spaces in the line
  // and nothing after the dash.
  const std::vector<Case> cases = {
      {R"({"update_available": true, "version": "1.2.0", "changelog": "Informe PDF más rápido"})",
       QStringLiteral("🔄 Nueva versión 1.2.0 disponible — Informe PDF más rápido")},
      {R"({"update_available": true})", QStringLiteral("🔄 Nueva versión  disponible — ")},
      {R"({"update_available": true, "version": null, "changelog": ""})",
       QStringLiteral("🔄 Nueva versión  disponible — ")},
  };
  for (const Case& c : cases) {
    UpdateBanner banner(parse(c.reply));
    EXPECT_EQ(banner.label()->text(), c.text) << c.reply;
  }

  UpdateBanner banner(parse(R"({"version": "1.2.0"})"));
  EXPECT_EQ(banner.frame()->minimumHeight(), 50);
  EXPECT_EQ(banner.frame()->maximumHeight(), 50);
  const QMargins outer = banner.layout()->contentsMargins();
  EXPECT_EQ(outer, QMargins(20, 5, 20, 0));
  EXPECT_TRUE(banner.frame()->styleSheet().contains(gui::hex(palette::bg_light)));
  EXPECT_TRUE(banner.frame()->styleSheet().contains(QStringLiteral("border-radius: 10px")));
  EXPECT_TRUE(banner.label()->styleSheet().contains(gui::hex(palette::gold)));
  EXPECT_EQ(banner.label()->font().pointSize(), 12);
  EXPECT_EQ(banner.label()->font().families().value(0), QStringLiteral("Segoe UI"));
  EXPECT_EQ(banner.label()->contentsMargins(), QMargins(16, 10, 16, 10));
  EXPECT_EQ(banner.button()->text(), QStringLiteral("Actualizar"));
  EXPECT_EQ(banner.button()->width(), 100);
  EXPECT_EQ(banner.button()->parentWidget()->layout()->contentsMargins(), QMargins(16, 8, 16, 8));
}

// The reply is not signed: its address is opened only when it leads to the update service
// itself; anything else (another scheme, host or port, a look-alike name) gives the
// product's download page.
TEST(UpdateBanner, ButtonOpensOnlyTheServicesOwnAddresses) {
  const std::string page(DOWNLOAD_PAGE);
  const std::string service = "https://actualizaciones.fondalia.es/paquetes/f-1.2.0.zip";
  struct Case {
    const char* download_url;  // null: the reply has none
    bool trusted;
  };
  // The scheme, host and port must all match. Upper-case letters in the host are accepted, and
  // QUrl lowers them, so the same address is expected back. In the entry with @ the service's name
  // is just the user part: the host is descargas.example.
  const std::vector<Case> cases = {
      {"https://actualizaciones.fondalia.es/paquetes/f-1.2.0.zip", true},
      {"https://ACTUALIZACIONES.fondalia.es/paquetes/f-1.2.0.zip", true},
      {nullptr, false},
      {"", false},
      {"file:///home/usuario/.bashrc", false},
      {"file://actualizaciones.fondalia.es/paquetes/f-1.2.0.zip", false},
      {"http://actualizaciones.fondalia.es/paquetes/f-1.2.0.zip", false},
      {"https://descargas.example/f-1.2.0.zip", false},
      {"https://actualizaciones.fondalia.es.descargas.example/f-1.2.0.zip", false},
      {"https://descargas.example/actualizaciones.fondalia.es/f-1.2.0.zip", false},
      {"https://actualizaciones.fondalia.es@descargas.example/f-1.2.0.zip", false},
      {"https://actualizaciones.fondalia.es:8443/paquetes/f-1.2.0.zip", false},
      {"javascript:alert(1)", false},
      {"smb://actualizaciones.fondalia.es/f-1.2.0.zip", false},
  };
  test::TempDir portable;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.download_url ? c.download_url : "(none)");
    Json reply = parse(R"({"update_available": true, "version": "1.2.0"})");
    if (c.download_url != nullptr) reply["download_url"] = c.download_url;
    QList<QUrl> opened;
    // service_host keeps its default here, so the addresses are judged against the product's own
    // service and not a local one.
    BannerEnvironment env;
    env.open_url = [&](const QUrl& url) { opened.append(url); };

    // Installed by the package manager: the browser, and only to the service or the page.
    env.app_dir = "/usr/bin";
    UpdateBanner packaged(reply, nullptr, {}, env);
    EXPECT_FALSE(packaged.installs_here());
    packaged.button()->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().toString().toStdString(), c.trusted ? service : page);

    // A portable copy installs the service's package itself (not clicked here: that would
    // download) and sends anything else to the page.
    opened.clear();
    env.app_dir = portable.path();
    UpdateBanner own(reply, nullptr, {}, env);
    // This banner is expected to install only when two things hold: a folder it may change, which
    // this one is, and an address of the service.
    EXPECT_EQ(own.installs_here(), c.trusted);
    if (!c.trusted) {
      own.button()->click();
      ASSERT_EQ(opened.size(), 1);
      EXPECT_EQ(opened.front().toString().toStdString(), page);
    }
  }
}

TEST(UpdateBanner, UsesTheButtonTheWindowMakes) {
  QList<QUrl> opened;
  BannerEnvironment env;
  env.open_url = [&](const QUrl& url) { opened.append(url); };
  QString asked;
  UpdateBanner banner(
      parse(R"({"version": "1.2.0"})"), nullptr,
      [&](QWidget* parent, const QString& text, const std::function<void()>& command) {
        asked = text;
        auto* b = new QPushButton(QStringLiteral("propio"), parent);
        // command is a reference that ends with this call, so the lambda keeps its own copy for
        // later clicks.
        QObject::connect(b, &QPushButton::clicked, b, [command] { command(); });
        return b;
      },
      env);
  EXPECT_EQ(asked, QStringLiteral("Actualizar"));
  EXPECT_EQ(banner.button()->text(), QStringLiteral("propio"));
  banner.button()->click();
  EXPECT_EQ(opened.size(), 1);
}

TEST(UpdateBanner, GoesAboveWhatTheMainAreaShows) {
  QWidget area;
  auto* layout = new QVBoxLayout(&area);
  auto* screen = new QLabel(QStringLiteral("Bienvenida"), &area);
  layout->addWidget(screen);
  UpdateBanner* banner = show_update_banner(&area, parse(R"({"version": "1.2.0"})"));
  ASSERT_NE(banner, nullptr);
  // The label was added first and held index 0; the banner must be inserted before it, not
  // appended.
  EXPECT_EQ(layout->indexOf(banner), 0);
  EXPECT_EQ(layout->indexOf(screen), 1);

  QWidget empty;  // an area without a layout gets one, holding the banner alone
  UpdateBanner* alone = show_update_banner(&empty, parse(R"({})"));
  ASSERT_NE(empty.layout(), nullptr);
  EXPECT_EQ(empty.layout()->count(), 1);
  EXPECT_EQ(empty.layout()->indexOf(alone), 0);
}

TEST(StartupCheck, RunsOffTheInterfaceThreadAndAnswersOnIt) {
  struct Case {
    const char* what;
    std::function<Json()> reply;
    bool shown;
  };
  // A banner appears only when the reply is an object whose update_available is the boolean true.
  // The last case throws inside the check and must end like the other refusals: no banner, and the
  // helper gone.
  const std::vector<Case> cases = {
      {"newer version", [] { return parse(R"({"update_available": true, "version": "1.2.0"})"); },
       true},
      {"up to date", [] { return parse(R"({"update_available": false})"); }, false},
      {"error record",
       [] { return parse(R"({"update_available": false, "error": "Sin conexión al servidor"})"); },
       false},
      {"flag that is not a boolean", [] { return parse(R"({"update_available": "sí"})"); }, false},
      {"not an object", [] { return parse("[true]"); }, false},
      {"check throws", []() -> Json { throw std::runtime_error("fallo"); }, false},
  };
  const std::thread::id ui = std::this_thread::get_id();
  for (const Case& c : cases) {
    QObject context;
    // Written on the checking thread and read here. check_thread is set before it and read only
    // after it is seen true, and that order is what lets a plain variable pass between threads.
    std::atomic<bool> checked{false};
    std::thread::id check_thread;
    int shown = 0;
    std::thread::id shown_thread;
    check_for_updates_later(
        &context,
        [&](const Json&) {
          ++shown;
          shown_thread = std::this_thread::get_id();
        },
        0,
        [&] {
          check_thread = std::this_thread::get_id();
          checked = true;
          return c.reply();
        });
    // Even a delay of 0 needs a turn of the event loop, and none has run since the call.
    EXPECT_FALSE(checked) << c.what << ": nothing happens before the timer fires";
    ASSERT_TRUE(spin_until([&] { return checked.load(); })) << c.what;
    // Let the answer come back; the helper removes itself once done.
    spin_until([&] { return context.children().isEmpty(); });
    EXPECT_TRUE(context.children().isEmpty()) << c.what;
    EXPECT_NE(check_thread, ui) << c.what;
    EXPECT_EQ(shown, c.shown ? 1 : 0) << c.what;
    if (c.shown) {
      EXPECT_EQ(shown_thread, ui) << c.what;
    }
  }
}

TEST(StartupCheck, NothingArrivesOnceTheWindowIsGone) {
  std::atomic<bool> started{false}, release{false}, finished{false};
  int shown = 0;
  {
    QObject context;
    check_for_updates_later(
        &context, [&](const Json&) { ++shown; }, 0,
        [&] {
          started = true;
          // Holds the check until release is set, so that context is sure to be destroyed while it
          // runs.
          while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          finished = true;
          return parse(R"({"update_available": true, "version": "9.0.0"})");
        });
    ASSERT_TRUE(spin_until([&] { return started.load(); }));
  }  // the window closes while the check is still running
  // Set only after context is destroyed: if that destruction waited for the check, the test would
  // never get this far.
  release = true;
  ASSERT_TRUE(spin_until([&] { return finished.load(); }));
  // finished is set before the reply is returned, so the answer needs a little longer to come
  // back; the full 200 ms run because the condition is never met.
  spin_until([] { return false; }, 200);
  EXPECT_EQ(shown, 0);
}

TEST(StartupCheck, ShowsTheBannerFromARealHttpsService) {
  const std::string missing = test::LocalUpdateService::missing_tools();
  if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing;
  test::LocalUpdateService service;
  ASSERT_TRUE(service.started()) << service.start_error();
  service.set_releases(parse(R"([{"version": "1.2.0", "changelog": "Copias de seguridad",
                                  "download_url": "https://fondalia.es/descargas/1.2.0"}])"));
  UpdateConnection connection;
  connection.base_url = service.base_url();
  connection.ca_file = service.ca_file().string();

  QWidget area;
  auto* layout = new QVBoxLayout(&area);
  layout->addWidget(new QLabel(QStringLiteral("Bienvenida"), &area));
  // Empty until the callback stores the banner, which makes it the signal to wait for; it would
  // also turn null again if the banner were deleted.
  QPointer<UpdateBanner> banner;
  check_for_updates_later(
      &area, [&](const Json& info) { banner = show_update_banner(&area, info); }, 0,
      [connection] {
        // Version 1.1.0 is older than the 1.2.0 on offer, so the service has something to report.
        // connection is captured by value because this runs on another thread.
        return AutoUpdater(default_app_dir(), "1.1.0", connection).check_for_updates();
      });
  ASSERT_TRUE(spin_until([&] { return !banner.isNull(); }));
  EXPECT_EQ(banner->label()->text(),
            QStringLiteral("🔄 Nueva versión 1.2.0 disponible — Copias de seguridad"));
  EXPECT_EQ(layout->indexOf(banner), 0);
  // The banner was made without an environment, so its button uses QDesktopServices; the handler
  // must be in place before the click or a real browser could open.
  OpenedUrls urls;
  banner->button()->click();
  ASSERT_EQ(urls.list().size(), 1);
  // Not the update service's host: the product's download page instead.
  EXPECT_EQ(urls.list().front().toString(),
            QString::fromUtf8(DOWNLOAD_PAGE.data(), DOWNLOAD_PAGE.size()));
}

}  // namespace
}  // namespace fondalia::gui

int main(int argc, char** argv) {
  if (getenv("DISPLAY") == nullptr && getenv("WAYLAND_DISPLAY") == nullptr) {
    // The last argument keeps a platform already chosen by whoever runs the tests. The variable
    // must be set before QApplication is built, which loads the platform plugin.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  // Takes Qt's own options out of argc and argv before GoogleTest reads the rest, and has to live
  // as long as the tests, since widgets cannot be made without it.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

#include "banner_test.moc"
