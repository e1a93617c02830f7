// Renders every screen of the window to PNG files, for looking at the screens without
// clicking through them: loads the demo restaurant, runs the analysis and visits each
// sidebar item. Usage: fondalia-screenshots OUTDIR (run under a display, e.g. xvfb-run).
#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTimer>
#include <iostream>

#include "gui/kitchora_app.hpp"
#include "gui/theme.hpp"

using namespace fondalia::gui;

namespace {

// Answers every dialog by cancelling and prints messages instead of showing them.
class ConsoleDialogs : public DialogService {
 public:
  void message(MessageKind, const QString& title, const QString& text) override {
    std::cerr << "[mensaje] " << title.toStdString() << ": " << text.toStdString() << '\n';
  }
  std::optional<QString> save_file(const QString&, const QString&, const QList<FileFilter>&,
                                   const QString&) override {
    return std::nullopt;
  }
  std::optional<QString> open_file(const QString&, const QList<FileFilter>&) override {
    return std::nullopt;
  }
};

void settle() {
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

bool save(KitchoraApp& app, const QString& dir, const QString& name) {
  settle();
  QWidget* screen = app.current_screen();
  if (!screen) return false;
  if (QScrollArea* scroll = app.current_scroll()) {
    // The whole scrollable content, laid out at the viewport's width.
    QWidget* content = scroll->widget();
    content->resize(scroll->viewport()->width(), content->sizeHint().height());
    settle();
  }
  const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
  const QPixmap shot = screen->grab();
  const bool ok = shot.save(path);
  // Tall screens are also cut into pieces for viewers that shrink large pictures.
  if (qEnvironmentVariableIsSet("FONDALIA_SHOT_TILES") && shot.height() > 1000) {
    QDir().mkpath(dir + QStringLiteral("/trozos"));
    for (int y = 0, i = 1; y < shot.height(); y += 900, ++i)
      shot.copy(0, y, shot.width(), std::min(1000, shot.height() - y))
          .save(QStringLiteral("%1/trozos/%2-%3.png").arg(dir, name).arg(i));
  }
  std::cout << (ok ? "✔ " : "✘ ") << path.toStdString() << '\n';
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  if (argc != 2) {
    std::cerr << "Uso: fondalia-screenshots CARPETA\n";
    return 2;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(dir);
  apply_theme(qapp);
  AppOptions options;
  options.base_dir = find_base_dir();
  options.dialogs = std::make_shared<ConsoleDialogs>();
  options.check_updates = false;
  KitchoraApp app(options);
  app.show();
  settle();

  bool ok = true;
  ok &= app.grab().save(dir + QStringLiteral("/ventana-inicio.png"));
  app._load_demo();
  app._run_analysis();
  settle();
  ok &= app.grab().save(dir + QStringLiteral("/ventana-analisis.png"));

  const std::pair<const char*, std::function<void()>> screens[] = {
      {"inicio", [&] { app._show_welcome(); }},
      {"datos", [&] { app._show_data_input(QStringLiteral("manual")); }},
      {"datos-pdf", [&] { app._show_data_input(QStringLiteral("pdf")); }},
      {"revision", [&] { app._show_review(); }},
      {"analisis", [&] { app._show_analysis(); }},
      {"ia", [&] { app._show_predictions(); }},
      {"registro", [&] { app._show_register(); }},
      {"chatbot", [&] { app._show_chatbot(); }},
      {"guardar", [&] { app._show_save_load(); }},
      {"acerca", [&] { app._show_about(); }},
  };
  for (const auto& [name, show] : screens) {
    show();
    ok &= save(app, dir, QString::fromUtf8(name));
  }
  return ok ? 0 : 1;
}
