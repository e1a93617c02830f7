// "Actualizar" in a portable copy: the package is downloaded, its signature checked and
// installed on a worker thread while the banner shows how it goes; where the package
// manager owns the program, the banner says so and downloads nothing.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "event_loop.hpp"
#include "gui/shell/update_banner.hpp"
#include "service_fixture.hpp"

namespace fondalia::gui {
namespace {
namespace fs = std::filesystem;
using test::file_entry;
using test::spin_until;

// Bytes that do not compress, so that a package takes a while to arrive.
std::string noise(size_t n) {
  // A linear congruential generator: state wraps modulo 2^32 and its top byte is taken, since the
  // low bits of such a sequence repeat after a short period. The seed is fixed, so every run packs
  // the same bytes: 11 becomes 3548745448, whose top byte is 211.
  std::string bytes(n, '\0');
  std::uint32_t state = 11;
  for (char& ch : bytes) {
    state = state * 1103515245u + 12345u;
    ch = static_cast<char>(state >> 24);
  }
  return bytes;
}

// Tells the end of an install, good or bad, by the mark that show_result puts first in the label.
// The line a new banner starts with begins with 🔄, so it does not count as finished.
bool finished(const UpdateBanner& banner) {
  const QString text = banner.label()->text();
  return text.startsWith(QStringLiteral("✅")) || text.startsWith(QStringLiteral("❌"));
}

class BannerInstallTest : public test::ServiceFixture {
 protected:
  // The reply the start-up check gets for `release`, its package sent at `rate` bytes a
  // second (0: at once).
  Json reply_for(const Json& release, int rate = 0) {
    offer(release);
    Json reply = updater().check_for_updates();
    if (rate > 0) {
      // Same package, other route: 400'000 bytes at 200'000 a second take about two seconds, at
      // 20'000 about twenty. The address keeps the service's own host, so the banner still agrees
      // to install from it.
      reply["download_url"] = service->base_url() + "/drip/" + std::to_string(rate) + "/packages/" +
                              release["package"].get<std::string>();
    }
    return reply;
  }
  BannerEnvironment environment() {
    BannerEnvironment env;
    env.open_url = [this](const QUrl& url) { opened.append(url); };
    env.service_host = service_host();
    env.app_dir = app;
    env.connection = connection();
    env.console = [this](const std::string& line) {
      const std::lock_guard lock(console_mutex);  // the install's worker thread calls it
      console_lines.push_back(line);
    };
    return env;
  }
  std::vector<std::string> console() {
    const std::lock_guard lock(console_mutex);
    return console_lines;
  }
  QList<QUrl> opened;
  std::mutex console_mutex;
  std::vector<std::string> console_lines;
};

TEST_F(BannerInstallTest, AnOwnCopyDownloadsChecksAndInstallsWhileTheWindowGoesOn) {
  const std::string program = noise(400'000);
  const Json reply = reply_for(publish({file_entry("fondalia", program)}), 200'000);
  UpdateBanner banner(reply, nullptr, {}, environment());
  banner.resize(1000, 55);
  banner.show();
  ASSERT_TRUE(banner.installs_here());
  EXPECT_FALSE(banner.note()->isVisibleTo(&banner));
  std::set<int> percentages;
  // The lambda runs in whichever thread changes the bar. The set has no lock, so this relies on
  // the bar being changed on the interface thread.
  QObject::connect(banner.progress_bar(), &QProgressBar::valueChanged,
                   [&](int value) { percentages.insert(value); });
  int ticks = 0;  // the interface thread's own work, going on during the download
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(10);

  banner.button()->click();
  EXPECT_FALSE(finished(banner)) << "the click returns before the download is done";
  EXPECT_TRUE(banner.progress_bar()->isVisibleTo(&banner));
  EXPECT_FALSE(banner.button()->isVisibleTo(&banner)) << "no second install meanwhile";
  // The worker's reports reach the banner through the event loop, so the test must keep it
  // running; a plain sleep would never see the end.
  ASSERT_TRUE(spin_until([&] { return finished(banner); }));

  EXPECT_EQ(banner.label()->text(),
            QStringLiteral("✅ Actualizado a la versión 1.2.0. Reinicia Fondalia para usarla."));
  EXPECT_FALSE(banner.progress_bar()->isVisibleTo(&banner));
  EXPECT_FALSE(banner.button()->isVisibleTo(&banner));
  EXPECT_EQ(test::read_file(app / "fondalia"), program);
  EXPECT_EQ(test::read_file(app / "notas_usuario.txt"), "no tocar");
  EXPECT_TRUE(temp_folders().empty()) << "the download and its folder are gone";
  EXPECT_TRUE(opened.isEmpty()) << "no browser";
  EXPECT_EQ(console(), std::vector<std::string>{});
  // A 10 ms timer could fire some 200 times in two seconds; 50 leaves room for a slow machine,
  // while a blocked interface thread would give almost none.
  EXPECT_GT(ticks, 50) << "the window kept working through a two-second download";
  // 0 and 100 do not count: a bar that jumped from start to end would leave just those two in the
  // set.
  const bool partway =
      std::any_of(percentages.begin(), percentages.end(), [](int p) { return p > 0 && p < 100; });
  EXPECT_TRUE(partway) << "the bar showed the download's percentage as it came";
}

TEST_F(BannerInstallTest, APackageThatFailsItsSignatureInstallsNothing) {
  const Json release = publish({file_entry("fondalia", "programa 1.2.0")});
  // Signed with the same key but over other bytes, so its signature is well formed and still does
  // not fit the package that is sent.
  const Json other = publish({file_entry("fondalia", "programa malicioso")}, "6.6.6");
  Json reply = reply_for(release);
  reply["signature"] = other["signature"];
  // With no checksum in the reply, the refusal expected below has to come from the signature.
  reply.erase("sha256");
  const test::Snapshot before = test::snapshot(app);
  UpdateBanner banner(reply, nullptr, {}, environment());
  banner.show();
  banner.button()->click();
  ASSERT_TRUE(spin_until([&] { return finished(banner); }));
  EXPECT_EQ(banner.label()->text(),
            QStringLiteral("❌ No se pudo actualizar: la firma del paquete no es válida: el "
                           "paquete no procede de Fondalia o está dañado"));
  // Same message as in the label, but here it keeps its capital letter; after the label's colon it
  // is lowered.
  EXPECT_EQ(console(), std::vector<std::string>{"Error aplicando actualización: La firma del "
                                                "paquete no es válida: el paquete no procede de "
                                                "Fondalia o está dañado"});
  EXPECT_EQ(test::snapshot(app), before) << test::describe(test::snapshot(app));
  EXPECT_FALSE(fs::exists(work.path() / "Fondalia_backup")) << "nothing was even backed up";
  EXPECT_TRUE(temp_folders().empty());
  EXPECT_FALSE(banner.progress_bar()->isVisibleTo(&banner));
  EXPECT_TRUE(banner.button()->isVisibleTo(&banner)) << "the owner may try again";
}

TEST_F(BannerInstallTest, WhereThePackageManagerOwnsTheProgramItSaysSoAndDownloadsNothing) {
  const Json reply = reply_for(publish({file_entry("fondalia", "programa 1.2.0")}));
  BannerEnvironment env = environment();
  env.app_dir = "/usr/bin";  // the Debian package's place, read-only to its user
  UpdateBanner banner(reply, nullptr, {}, env);
  banner.show();
  EXPECT_FALSE(banner.installs_here());
  EXPECT_TRUE(banner.note()->isVisibleTo(&banner));
  EXPECT_EQ(
      banner.note()->text(),
      QStringLiteral("Instala la nueva versión con el gestor de paquetes del sistema (apt)."));
  banner.button()->click();
  // The condition is never met, so this runs the event loop for the full 300 ms and gives a
  // download started by mistake time to show.
  spin_until([] { return false; }, 300);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened.front().toString().toStdString(), reply["download_url"].get<std::string>());
  EXPECT_FALSE(banner.progress_bar()->isVisibleTo(&banner));
  EXPECT_TRUE(temp_folders().empty()) << "nothing was downloaded";
}

TEST_F(BannerInstallTest, ABannerThatGoesStopsItsDownload) {
  // About twenty seconds of download, against the ten allowed below for the folder to go: that
  // wait starts at roughly one percent, so a download left to run would still be going when it
  // ends.
  const Json reply = reply_for(publish({file_entry("fondalia", noise(400'000))}), 20'000);
  const test::Snapshot before = test::snapshot(app);
  auto banner =
      std::make_unique<UpdateBanner>(reply, nullptr, BannerButtonFactory{}, environment());
  banner->button()->click();
  ASSERT_TRUE(spin_until([&] { return banner->progress_bar()->value() > 0; }));
  banner.reset();  // the owner changes screen
  const bool cleaned = spin_until([&] { return temp_folders().empty(); }, 10'000);
  // Anything still queued for the destroyed banner gets its chance to arrive before the folder is
  // compared.
  spin_until([] { return false; }, 300);
  EXPECT_TRUE(cleaned) << "the download stopped and its folder went";
  EXPECT_EQ(test::snapshot(app), before);
}

TEST_F(BannerInstallTest, ABannerThatGoesDuringTheInstallWaitsForItsEnd) {
  // Enough files that replacing them takes a moment.
  std::vector<test::ZipEntry> entries = {file_entry("fondalia", "programa 1.2.0"),
                                         test::folder_entry("datos/")};
  for (int i = 0; i < 3000; ++i)
    entries.push_back(file_entry("datos/tabla" + std::to_string(i) + ".csv", "1;2;3"));
  const Json reply = reply_for(publish(entries));
  auto banner =
      std::make_unique<UpdateBanner>(reply, nullptr, BannerButtonFactory{}, environment());
  banner->button()->click();
  // The second condition covers an install so quick that its text is never caught; without it the
  // wait would run to its bound and fail.
  ASSERT_TRUE(spin_until([&] {
    return banner->progress_bar()->text() == QStringLiteral("Instalando…") || finished(*banner);
  }));
  // The destructor has to block until the worker is done: the checks below read the folder at
  // once, with no event loop in between.
  banner.reset();  // the owner changes screen, or closes the window, while files are replaced
  // Nothing half done: the whole new version is in place once the banner has gone.
  EXPECT_EQ(test::read_file(app / "fondalia"), "programa 1.2.0");
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(app / "datos"))
    ++files;
  EXPECT_EQ(files, 3000u);
  for (const auto& e : fs::directory_iterator(app)) {
    EXPECT_FALSE(e.path().filename().string().starts_with(".fondalia-new-")) << e.path();
  }
}

// Calls the two display methods directly, with no service or worker, and on one banner, so each
// result line must replace the one before.
TEST(UpdateBannerSteps, ReadAsAPercentageThenInstallingThenOneLine) {
  UpdateBanner banner(parse_json(R"({"version": "1.2.0"})").value());
  QProgressBar* bar = banner.progress_bar();
  banner.show_progress(UpdateStage::downloading, 42);
  EXPECT_EQ(bar->text(), QStringLiteral("Descargando… 42%"));
  banner.show_progress(UpdateStage::downloading, -1);
  EXPECT_EQ(bar->maximum(), 0) << "a size not yet known shows a busy bar";
  banner.show_progress(UpdateStage::installing, 100);
  EXPECT_EQ(bar->text(), QStringLiteral("Instalando…"));

  struct Case {
    std::string error;
    QString line;
  };
  // After the colon the message goes on in lower case, but SHA-256 keeps its capitals. Él checks a
  // letter that takes two bytes in UTF-8, where lowering a single ASCII byte would change nothing.
  const std::vector<Case> cases = {
      {"", QStringLiteral("✅ Actualizado a la versión 1.2.0. Reinicia Fondalia para usarla.")},
      {"No se pudo conectar con el servidor",
       QStringLiteral("❌ No se pudo actualizar: no se pudo conectar con el servidor")},
      {"SHA-256 distinto", QStringLiteral("❌ No se pudo actualizar: SHA-256 distinto")},
      {"Él", QStringLiteral("❌ No se pudo actualizar: él")},
  };
  for (const Case& c : cases) {
    banner.show_result(c.error.empty() ? Status() : Failure{FailureKind::failed, c.error});
    EXPECT_EQ(banner.label()->text().toStdString(), c.line.toStdString()) << c.error;
  }
}

}  // namespace
}  // namespace fondalia::gui
