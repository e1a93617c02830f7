// Desktop window timings: cold start to the welcome screen, the analysis screen's build
// for the demo restaurant (widgets, three live charts, layout and first paint), and the
// resident memory across repeated visits. Run by hand; figures go in the issue notes.
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_gui
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <QPushButton>

#include "gui/shell/kitchora_app.hpp"
#include "gui/shell/theme.hpp"

using fondalia::gui::AppOptions;
using fondalia::gui::KitchoraApp;

namespace {

// Presses a button of the screen shown, as the owner would.
void press(KitchoraApp& app, const char* name) {
  if (auto* b = app.main_area()->findChild<QPushButton*>(QString::fromUtf8(name))) b->click();
}
void load_demo(KitchoraApp& app) {
  app.show_section(QStringLiteral("inicio"));
  press(app, "welcome_demo");
}
void run_analysis(KitchoraApp& app) {
  app.show_section(QStringLiteral("revision"));
  press(app, "review_launch");
}

// Dialogs never block in a benchmark: messages are dropped, file dialogs cancelled.
class SilentDialogs : public fondalia::gui::DialogService {
 public:
  void message(fondalia::gui::MessageKind, const QString&, const QString&) override {}
  std::optional<QString> save_file(const QString&, const QString&,
                                   const QList<fondalia::gui::FileFilter>&,
                                   const QString&) override {
    return std::nullopt;
  }
  bool confirm(const QString&, const QString&, const QString&) override { return false; }
  fondalia::gui::SaveChoice ask_save_changes(const QString&, const QString&) override {
    return fondalia::gui::SaveChoice::cancel;
  }
  std::optional<QString> open_file(const QString&,
                                   const QList<fondalia::gui::FileFilter>&) override {
    return std::nullopt;
  }
};

AppOptions options() {
  AppOptions o;
  o.dialogs = std::make_shared<SilentDialogs>();
  o.check_updates = false;
  // Never the user's own daily register.
  static QTemporaryDir register_dir;
  o.register_dir = register_dir.path();
  return o;
}

void settle() {
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

long rss_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

void BM_WindowToWelcome(benchmark::State& state) {
  for (auto _ : state) {
    KitchoraApp app(options());
    app.show();
    settle();
    benchmark::DoNotOptimize(app.main_area());
  }
}
BENCHMARK(BM_WindowToWelcome)->Unit(benchmark::kMillisecond);

void BM_AnalysisScreenDemo(benchmark::State& state) {
  KitchoraApp app(options());
  app.show();
  load_demo(app);
  settle();
  for (auto _ : state) {
    app.show_section(QStringLiteral("analisis"));
    settle();  // layout and first paint of the three charts
    state.PauseTiming();
    app.show_section(QStringLiteral("inicio"));
    settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AnalysisScreenDemo)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const auto t0 = std::chrono::steady_clock::now();
  if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  fondalia::gui::apply_theme(qapp);
  {
    KitchoraApp app(options());
    app.show();
    settle();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("Arranque en frío hasta la pantalla de bienvenida: %.1f ms\n", ms);

    load_demo(app);
    settle();
    app.show_section(QStringLiteral("analisis"));
    settle();
    app.show_section(QStringLiteral("inicio"));
    settle();
    // Memory must stay flat: each visit releases the previous screen and its charts.
    std::printf("Memoria residente tras 1 visita al análisis: %ld KiB\n", rss_kib());
    for (int round = 1; round <= 3; ++round) {
      for (int i = 0; i < 50; ++i) {
        app.show_section(QStringLiteral("analisis"));
        settle();
      }
      app.show_section(QStringLiteral("inicio"));
      settle();
      std::printf("  tras %d visitas más: %ld KiB\n", round * 50, rss_kib());
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
