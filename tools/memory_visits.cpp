// Memory check of the analysis screen: loads the demo restaurant, runs the analysis, then
// visits the analysis screen N times (default 50), printing the resident set size as it goes.
// Run it under valgrind or heaptrack to look for leaks; without them it shows whether the
// resident size stays flat.
//   QT_QPA_PLATFORM=offscreen fondalia-memory-visits [N]
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <cstdlib>
#include <iostream>

#include <QPushButton>
#include "gui/shell/dialog_service.hpp"

#include "gui/shell/kitchora_app.hpp"
#include "gui/shell/theme.hpp"

namespace {

// Presses a button of the screen shown, as the owner would.
void press(fondalia::gui::KitchoraApp& app, const char* name) {
  if (auto* b = app.main_area()->findChild<QPushButton*>(QString::fromUtf8(name))) b->click();
}
void load_demo(fondalia::gui::KitchoraApp& app) {
  app.show_section(QStringLiteral("inicio"));
  press(app, "welcome_demo");
}
void run_analysis(fondalia::gui::KitchoraApp& app) {
  app.show_section(QStringLiteral("revision"));
  press(app, "review_launch");
}

using namespace fondalia::gui;

// Message boxes answered at once, file dialogs cancelled: nothing waits for a person.
class SilentDialogs : public DialogService {
 public:
  void message(MessageKind, const QString&, const QString& text) override {
    std::cerr << "aviso: " << text.toStdString() << '\n';
  }
  bool confirm(const QString&, const QString&, const QString&) override { return false; }
  SaveChoice ask_save_changes(const QString&, const QString&) override {
    return SaveChoice::discard;
  }
  std::optional<QString> save_file(const QString&, const QString&, const QList<FileFilter>&,
                                   const QString&) override {
    return std::nullopt;
  }
  std::optional<QString> open_file(const QString&, const QList<FileFilter>&) override {
    return std::nullopt;
  }
};

long rss_kib() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
  return -1;
}

void settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  apply_theme(qapp);
  const int visits = argc > 1 ? std::atoi(argv[1]) : 50;
  {
    AppOptions options;
    options.dialogs = std::make_shared<SilentDialogs>();
    options.clock = fondalia::Clock::fixed_day(std::chrono::year{2026} / 3 / 15);
    options.check_updates = false;
    KitchoraApp app(options);
    app.show();
    settle();
    load_demo(app);
    settle();
    run_analysis(app);
    settle();
    std::cout << "RSS tras el primer análisis: " << rss_kib() << " KiB\n";
    for (int i = 1; i <= visits; ++i) {
      app.show_section(QStringLiteral("inicio"));
      settle();
      app.show_section(QStringLiteral("analisis"));
      settle();
      if (i == 1 || i == 10 || i == visits / 2 || i == visits)
        std::cout << "RSS tras " << i << (i == 1 ? " visita: " : " visitas: ") << rss_kib()
                  << " KiB\n";
    }
  }
  settle();
  return 0;
}
