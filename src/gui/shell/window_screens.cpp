// The window's screen protocol: every _show_* clears the main area, highlights its sidebar
// item and builds its screen afresh, handing it only the objects it reads or changes. The
// steps that replace window-owned objects (the analysis run, a session load) live here too.
#include <QApplication>
#include <QFile>
#include <QTemporaryFile>

#include <memory>

#include "gui/screens/screen_about.hpp"
#include "gui/screens/screen_analysis.hpp"
#include "gui/screens/screen_assistant.hpp"
#include "gui/screens/screen_data_input.hpp"
#include "gui/screens/screen_predictions.hpp"
#include "gui/screens/screen_register.hpp"
#include "gui/screens/screen_review.hpp"
#include "gui/screens/screen_save_load.hpp"
#include "gui/screens/screen_welcome.hpp"
#include "gui/shell/kitchora_app.hpp"
#include "gui/widgets/ui_helpers.hpp"

namespace fondalia::gui {

Navigation KitchoraApp::navigation() {
  Navigation nav;
  nav.data_input = [this](const QString& mode) { _show_data_input(mode); };
  nav.review = [this] { _show_review(); };
  nav.review_import = [this](long long menu_dishes) {
    if (menu_dishes > 0) menu_prices_without_vat_ = true;
    _show_review();
  };
  nav.analysis = [this] { _show_analysis(); };
  nav.run_analysis = [this] { _run_analysis(); };
  nav.load_demo = [this] { _load_demo(); };
  return nav;
}

void KitchoraApp::_show_welcome() {
  _clear_main();
  _highlight_nav(QStringLiteral("inicio"));
  mount(new WelcomeScreen(navigation()));
}

void KitchoraApp::_show_data_input(const QString& mode) {
  _clear_main();
  _highlight_nav(QStringLiteral("datos"));
  mount(new DataInputScreen(mode, month_, dialogs(), navigation(), daily_register_.get(),
                            [this] { return today(); }));
}

void KitchoraApp::_show_review() {
  _clear_main();
  _highlight_nav(QStringLiteral("revision"));
  mount(new ReviewScreen(month_.datos(), navigation(), menu_prices_without_vat_,
                         &month_.extracted(), &dialogs()));
}

void KitchoraApp::_run_analysis() {
  // Training is the one slow step of the run.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool analysed = month_.analyse();
  if (analysed) _refresh_kitchen_facts();
  QApplication::restoreOverrideCursor();
  if (!analysed) {
    dialogs().message(MessageKind::warning, QStringLiteral("Sin datos"),
                      QStringLiteral("Introduce datos antes de analizar."));
    return;
  }
  _show_analysis();
}

void KitchoraApp::_show_analysis() {
  const AnalisisFinanciero* analisis = month_.analisis();
  if (!analisis) {
    dialogs().message(MessageKind::information, QStringLiteral("Sin análisis"),
                      QStringLiteral("Primero introduce datos y lanza el análisis."));
    _show_data_input(QStringLiteral("manual"));
    return;
  }
  _clear_main();
  _highlight_nav(QStringLiteral("analisis"));
  auto* shown = mount(new AnalysisScreen(
      month_.datos(), *analisis,
      ReportExport(month_.datos(), analisis, dialogs(), clock_, &month_.kitchen()),
      month_history_access()));
  _add_kitchen_alerts(shown);
}

void KitchoraApp::_show_predictions() {
  _clear_main();
  _highlight_nav(QStringLiteral("ia"));
  if (!month_.analisis()) {
    mount(make_predictions_notice(QStringLiteral("Primero carga datos y ejecuta el análisis.")));
    return;
  }
  mount(new PredictionsScreen(month_.datos(), engine_.engine()));
}

void KitchoraApp::_show_register() {
  _clear_main();
  _highlight_nav(QStringLiteral("registro"));
  if (!daily_register_) {
    mount(make_register_unavailable());
    return;
  }
  // A stored day rebuilds the screen, unless the user has moved on meanwhile.
  auto refresh = [this](const QWidget* shown) {
    if (shown == screen_ && current_nav_ == QLatin1String("registro")) _show_register();
  };
  mount(new RegisterScreen(
      *daily_register_, dialogs(), [this] { return today(); }, refresh));
}

void KitchoraApp::_show_chatbot() {
  _clear_main();
  _highlight_nav(QStringLiteral("chatbot"));
  _refresh_kitchen_facts();
  // Asked for on every question: the assistant of the month as it stands at that moment.
  mount(new AssistantScreen([this] { return &month_.assistant(); }, &chat_transcript));
}

void KitchoraApp::_show_save_load() {
  _clear_main();
  _highlight_nav(QStringLiteral("guardar"));
  SessionActions actions;
  actions.save = [this] { _save_session(); };
  actions.may_load = [this] { return _settle_unsaved_changes(); };
  actions.load = [this](const QString& path) { load_session_from(path, true); };
  mount(new SaveLoadScreen(month_.datos(), dialogs(), std::move(actions)));
}

void KitchoraApp::_show_about() {
  _clear_main();
  _highlight_nav(QStringLiteral("acerca"));
  mount(new AboutScreen(logo_image));
}

bool KitchoraApp::load_session_from(const QString& path, bool announce) {
  // The fixed first line, then why, as precisely as the reader knows it.
  auto fail = [this](const std::string& detail) {
    dialogs().message(MessageKind::error, QStringLiteral("Error"),
                      QStringLiteral("No se pudo cargar el archivo.\n%1").arg(qs(detail)));
    return false;
  };
  if (const Status loaded = month_.load(path.toStdString()); !loaded) return fail(loaded.detail());
  menu_prices_without_vat_ = false;
  // The conversation so far spoke of the month just dropped: a line says where the new one
  // starts, so no earlier answer is read as this month's.
  if (!chat_transcript.isEmpty()) {
    const QString name = qs(month_.datos().nombre_restaurante);
    chat_transcript +=
        QStringLiteral("──────────\n📂 Mes cargado: %1. Lo que sigue habla de este mes.\n\n")
            .arg(name.isEmpty() ? QStringLiteral("sin nombre") : name);
  }
  if (announce) {
    dialogs().message(MessageKind::information, QStringLiteral("Cargado"),
                      QStringLiteral("Sesión cargada: %1\n%2 platos recuperados.")
                          .arg(qs(month_.datos().nombre_restaurante))
                          .arg(month_.datos().platos.size()));
  }
  _show_review();
  return true;
}

void KitchoraApp::_load_demo() {
  if (!_settle_unsaved_changes()) return;
  // The demo month is built into the program; the session reader takes a file of its own.
  QFile demo(QStringLiteral(":/examples/demo_session.json"));
  const std::unique_ptr<QTemporaryFile> copy(QTemporaryFile::createNativeFile(demo));
  load_session_from(copy ? copy->fileName() : demo.fileName(), false);
}

}  // namespace fondalia::gui
