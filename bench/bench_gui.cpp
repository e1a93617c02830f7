// Desktop window timings: cold start to the welcome screen, the analysis screen's build
// for the demo restaurant (widgets, three live charts, layout and first paint), every
// sidebar screen change on the demo month (the previous item's screen taken down, the next
// one built, laid out and painted), and the resident memory across repeated visits. Run by
// hand; figures go in the issue notes.
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_gui
// On a real display server (the paint then reaches the X server as well):
//   xvfb-run -a -s "-screen 0 1920x1080x24" ./build/bench/bench_gui
// FONDALIA_BENCH_ONLY=1 leaves out the start, first-visit and memory figures (for profilers).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <QPointer>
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
  o.kitchen_db = register_dir.filePath(QStringLiteral("cocina.sqlite"));
  return o;
}

void settle() {
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

// Watches for the first paint of a widget or anything inside it.
class PaintSeen : public QObject {
 public:
  explicit PaintSeen(QWidget* target) : target_(target) { qApp->installEventFilter(this); }
  ~PaintSeen() override { qApp->removeEventFilter(this); }
  bool seen() const { return seen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_ && target_ && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (w == target_ || target_->isAncestorOf(w)) seen_ = true;
    }
    return false;
  }

 private:
  QPointer<QWidget> target_;
  bool seen_ = false;
};

// Shows a section and runs the event loop until its screen has been painted (at most 2 s),
// then deletes what the previous screen left behind.
// Returns the milliseconds the build took (the rest is layout and paint).
double show_and_paint(KitchoraApp& app, const QString& key) {
  QElapsedTimer built;
  built.start();
  app.show_section(key);
  const double build_ms = static_cast<double>(built.nsecsElapsed()) / 1e6;
  PaintSeen paint(app.current_screen());
  QElapsedTimer waited;
  waited.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  } while (!paint.seen() && waited.elapsed() < 2000);
  settle();
  return build_ms;
}

// Every sidebar item in order, each entered from the item above it (the first from the
// last), on the demo month.
void BM_SectionChange(benchmark::State& state, QString from, QString to) {
  KitchoraApp app(options());
  app.show();
  load_demo(app);
  settle();
  show_and_paint(app, to);  // first visits open what stays open (the kitchen store, fonts)
  for (auto _ : state) {
    state.PauseTiming();
    show_and_paint(app, from);
    state.ResumeTiming();
    show_and_paint(app, to);
  }
}

void register_section_changes() {
  constexpr std::size_t n = std::size(fondalia::gui::NAV_ITEMS);
  for (std::size_t i = 0; i < n; ++i) {
    const QString from = QString::fromUtf8(fondalia::gui::NAV_ITEMS[(i + n - 1) % n].key);
    const QString to = QString::fromUtf8(fondalia::gui::NAV_ITEMS[i].key);
    benchmark::RegisterBenchmark(("BM_SectionChange/" + from + "->" + to).toStdString().c_str(),
                                 BM_SectionChange, from, to)
        ->Unit(benchmark::kMillisecond);
  }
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
  // Under a profiler only the benchmarks asked for are of interest.
  if (!qEnvironmentVariableIsSet("FONDALIA_BENCH_ONLY")) {
    KitchoraApp app(options());
    app.show();
    settle();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("Arranque en frío hasta la pantalla de bienvenida: %.1f ms (%s)\n", ms,
                qPrintable(QGuiApplication::platformName()));

    load_demo(app);
    settle();
    // The first visit of each screen also loads what later visits reuse (fonts, glyphs).
    for (const fondalia::gui::NavItem& item : fondalia::gui::NAV_ITEMS) {
      QElapsedTimer timer;
      timer.start();
      const double build_ms = show_and_paint(app, QString::fromUtf8(item.key));
      std::printf("Primera visita a %s: %lld ms (construcción %.1f ms)\n", item.key,
                  timer.elapsed(), build_ms);
    }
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
  register_section_changes();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
