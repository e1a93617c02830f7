// Renders every screen of the window to PNG files, for looking at the screens without
// clicking through them: loads the demo restaurant, runs the analysis and visits each
// sidebar item. Usage: fondalia-screenshots OUTDIR (run under a display, e.g. xvfb-run).
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <iostream>

#include <QPushButton>
#include "core/history/month_archive.hpp"
#include "core/history/month_calendar.hpp"

#include "gui/screens/pdf_import_panel.hpp"
#include "gui/screens/screen_assistant.hpp"
#include "gui/screens/screen_data_input.hpp"
#include "gui/screens/screen_kitchen.hpp"
#include "gui/screens/screen_predictions.hpp"
#include "gui/screens/whatif_panel.hpp"
#include "gui/shell/kitchora_app.hpp"
#include "gui/shell/theme.hpp"
#include "gui/shell/update_banner.hpp"
#include "gui/widgets/widgets.hpp"

using namespace fondalia::gui;

namespace {

// The sample documents the import screens are shown with come from the source tree.
QString source_root() {
  return QString::fromUtf8(FONDALIA_SOURCE_ROOT);
}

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

// Answers file dialogs by cancelling, confirmations with yes and the save-changes question
// with "Descartar", and prints messages instead of showing them.
class ConsoleDialogs : public DialogService {
 public:
  void message(MessageKind, const QString& title, const QString& text) override {
    std::cerr << "[mensaje] " << title.toStdString() << ": " << text.toStdString() << '\n';
  }
  bool confirm(const QString& title, const QString&, const QString&) override {
    std::cerr << "[pregunta] " << title.toStdString() << ": sí\n";
    return true;
  }
  SaveChoice ask_save_changes(const QString& title, const QString&) override {
    std::cerr << "[pregunta] " << title.toStdString() << ": descartar\n";
    return SaveChoice::discard;
  }
  std::optional<QString> save_file(const QString&, const QString&, const QList<FileFilter>&,
                                   const QString&) override {
    return std::nullopt;
  }
  std::optional<QString> open_file(const QString&, const QList<FileFilter>&) override {
    return std::nullopt;
  }
  // The files the next "open several files" dialog picks.
  QStringList next_files;
  std::optional<QStringList> open_files(const QString&, const QList<FileFilter>&) override {
    if (next_files.isEmpty()) return std::nullopt;
    QStringList out;
    out.swap(next_files);
    return out;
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

// The predictions screen with a simulation: prices +5%, covers +10%, raw material -3%.
void show_predictions_with_simulation(KitchoraApp& app) {
  app.show_section(QStringLiteral("ia"));
  const auto* screen = app.current_screen_as<PredictionsScreen>();
  WhatIfPanel* whatif = screen ? screen->whatif() : nullptr;
  if (!whatif) return;
  const std::pair<const char*, int> positions[] = {
      {"precio", 500}, {"clientes", 1000}, {"mp", -300}};
  for (const auto& [key, value] : positions) {
    auto it = whatif->sliders().find(QString::fromUtf8(key));
    if (it != whatif->sliders().end()) it->second->setValue(value);
  }
  whatif->run();
}

// The kitchen after a quarter of two suppliers' invoices and the menu's costing sheets
// (tests/data/kitchen) came in through the screen's import button, with the sepia's
// price history and the black rice's recipe shown.
void show_kitchen_with_documents(KitchoraApp& app, ConsoleDialogs& dialogs) {
  app.show_section(QStringLiteral("cocina"));
  auto* kitchen = app.current_screen_as<fondalia::gui::KitchenScreen>();
  if (!kitchen) return;
  const QDir docs(source_root() + QStringLiteral("/tests/data/kitchen"));
  QStringList files;
  for (const QString& f :
       docs.entryList({QStringLiteral("*.pdf"), QStringLiteral("*.xml")}, QDir::Files))
    files << docs.filePath(f);
  dialogs.next_files = files;
  kitchen->import_documents();
  for (QPointer<fondalia::gui::KitchenScreen> k = kitchen; k && k->importing();)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  QTableWidget* ingredients = kitchen->ingredients();
  for (int r = 0; r < ingredients->rowCount(); ++r)
    if (ingredients->item(r, 0)->text() == QStringLiteral("Sepia")) kitchen->show_history(r);
  kitchen->show_recipe(QStringLiteral("Arroz negro"));
  settle();
}

// Twenty days of a plausible month ending on the tool's today (2026-05-13).
void show_register_of_20_days(KitchoraApp& app) {
  if (app.daily_register() && app.daily_register()->registros().empty()) {
    const char* weekdays[] = {"lunes",   "martes", "miércoles", "jueves",
                              "viernes", "sábado", "domingo"};
    const char* weather[] = {"soleado", "nublado", "lluvioso", "soleado", "caluroso"};
    for (int i = 19; i >= 0; --i) {
      const QDate day = QDate(2026, 5, 13).addDays(-i);
      const bool weekend = day.dayOfWeek() >= 5;
      fondalia::DatosDia d;
      d.clientes_comida = (weekend ? 62 : 41) + (i * 7) % 11;
      d.clientes_cena = (weekend ? 78 : 35) + (i * 5) % 13;
      const double covers = static_cast<double>(*d.clientes_comida + *d.clientes_cena);
      d.ingresos = covers * (24.5 + (i % 4)) + (19 - i) * 6.0;
      d.costes_mp = *d.ingresos * 0.31;
      d.costes_personal = weekend ? 620.0 : 480.0;
      d.dia_semana = weekdays[day.dayOfWeek() - 1];
      d.clima = weather[i % 5];
      if (i == 2) d.notas = "Cena de empresa";
      app.daily_register()->add_entry(day.toString(QStringLiteral("yyyy-MM-dd")).toStdString(), d);
    }
  }
  app.show_section(QStringLiteral("registro"));
}

// Two years of months made from the demo restaurant (May 2024 to April 2026): seasonal
// covers and sales, costs that creep up, a bad January, and in the last month a dearer
// octopus that sells more, a dish taken off and a new one.
void store_two_years(KitchoraApp& app) {
  if (!app.month_archive()) return;
  const double season[] = {0.82, 0.78, 0.9, 0.95, 1.0, 1.08, 1.18, 1.22, 1.04, 0.96, 0.9, 1.12};
  const std::vector<std::string> meses = fondalia::meses_hacia_atras("2026-04", 24);
  for (std::size_t k = 0; k < meses.size(); ++k) {
    const std::string& mes = meses[meses.size() - 1 - k];  // oldest first
    const int month = std::stoi(mes.substr(5, 2));
    double f = season[month - 1] * (0.94 + 0.005 * static_cast<double>(k));
    if (mes == "2025-01") f *= 0.7;
    fondalia::DatosRestaurante d = app.month().datos();
    d.historico_mensual.clear();
    d.clientes_mes = static_cast<long long>(static_cast<double>(d.clientes_mes) * f);
    for (fondalia::Plato& p : d.platos)
      p.unidades_vendidas = static_cast<long long>(static_cast<double>(p.unidades_vendidas) * f);
    d.coste_mp_total *= f * (1 + 0.004 * static_cast<double>(k));
    d.salarios_variables *= f;
    d.salarios_fijos *= 1 + 0.003 * static_cast<double>(k);
    if (k + 1 == meses.size() && d.platos.size() > 2) {
      d.platos[0].precio_venta += 1.5;
      d.platos[0].unidades_vendidas = d.platos[0].unidades_vendidas * 3 / 2;
      d.platos.pop_back();
      d.platos.emplace_back("Coulant de chocolate", 6.5, 1.9, 140, "postre");
    }
    app.month_archive()->save(mes, d);
  }
  // The evolution screen reads the stored months into the month's history.
  app.show_section(QStringLiteral("evolucion"));
}

// Five questions, among them the sector comparison and a what-if.
// The update banner over the welcome screen in each of its states, as whole windows
// (ventana-actualizacion-*.png).
bool save_update_banners(KitchoraApp& app, const QString& dir) {
  const fondalia::Json reply = fondalia::parse_json(
                                   R"({"update_available": true, "version": "1.2.0",
              "changelog": "Historial de meses y copias de seguridad",
              "download_url": "https://actualizaciones.fondalia.es/paquetes/fondalia-1.2.0.zip"})")
                                   .value();
  const auto button = [](QWidget* parent, const QString& text, std::function<void()> command) {
    return new StyledButton(parent, text, std::move(command), "gold", 100);
  };
  QTemporaryDir portable;
  using fondalia::UpdateStage;
  const std::tuple<const char*, bool, std::function<void(UpdateBanner&)>> states[] = {
      {"aviso", true, [](UpdateBanner&) {}},
      {"descargando", true, [](UpdateBanner& b) { b.show_progress(UpdateStage::downloading, 42); }},
      {"instalando", true, [](UpdateBanner& b) { b.show_progress(UpdateStage::installing, 100); }},
      {"hecho", true, [](UpdateBanner& b) { b.show_result({}); }},
      {"error", true,
       [](UpdateBanner& b) {
         b.show_result(fondalia::Failure{
             fondalia::FailureKind::unreadable,
             "La firma del paquete no es válida: el paquete no procede de Fondalia o "
             "está dañado"});
       }},
      {"paquete", false, [](UpdateBanner&) {}},
  };
  app.show_section(QStringLiteral("inicio"));
  bool ok = true;
  for (const auto& [name, own_copy, set_state] : states) {
    BannerEnvironment env;
    env.app_dir = own_copy ? std::filesystem::path(portable.path().toStdString())
                           : std::filesystem::path("/usr/bin");
    UpdateBanner* banner = show_update_banner(app.main_area(), reply, button, env);
    set_state(*banner);
    settle();
    const QString path =
        dir + QStringLiteral("/ventana-actualizacion-%1.png").arg(QLatin1StringView(name));
    const bool saved = app.grab().save(path);
    std::cout << (saved ? "✔ " : "✘ ") << path.toStdString() << '\n';
    ok &= saved;
    delete banner;
  }
  return ok;
}

void show_conversation(KitchoraApp& app) {
  app.show_section(QStringLiteral("chatbot"));
  for (const char* q : {"Dame un resumen", "¿Qué platos son estrella?", "Compara con el sector",
                        "¿Qué pasa si subo precios un 10%?", "Dame consejos"}) {
    auto* screen = app.current_screen_as<AssistantScreen>();
    if (!screen) break;
    screen->input()->setText(QString::fromUtf8(q));
    screen->send();
  }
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
  auto dialogs = std::make_shared<ConsoleDialogs>();
  options.dialogs = dialogs;
  options.check_updates = false;
  // A register of its own in a temporary folder, never the user's.
  QTemporaryDir register_dir;
  options.register_dir = register_dir.path();
  QTemporaryDir month_dir;
  options.month_dir = month_dir.path();
  QTemporaryDir kitchen_dir;
  options.kitchen_db = kitchen_dir.path() + QStringLiteral("/cocina.sqlite");
  options.clock = fondalia::Clock::fixed_day(std::chrono::year{2026} / 5 / 13);
  KitchoraApp app(options);
  // FONDALIA_SHOT_SIZE=1100x700 renders at another window size (the minimum, for example).
  if (const QStringList size = qEnvironmentVariable("FONDALIA_SHOT_SIZE").split(QLatin1Char('x'));
      size.size() == 2)
    app.resize(size[0].toInt(), size[1].toInt());
  app.show();
  settle();

  bool ok = true;
  ok &= app.grab().save(dir + QStringLiteral("/ventana-inicio.png"));
  ok &= save_update_banners(app, dir);
  load_demo(app);
  run_analysis(app);
  settle();
  ok &= app.grab().save(dir + QStringLiteral("/ventana-analisis.png"));

  const std::pair<const char*, std::function<void()>> screens[] = {
      {"inicio", [&] { app.show_section(QStringLiteral("inicio")); }},
      {"datos", [&] { app.show_section(QStringLiteral("datos"), QStringLiteral("manual")); }},
      {"revision", [&] { app.show_section(QStringLiteral("revision")); }},
      {"analisis", [&] { app.show_section(QStringLiteral("analisis")); }},
      {"evolucion",
       [&] {
         store_two_years(app);
         app.show_section(QStringLiteral("evolucion"));
       }},
      {"ia", [&] { show_predictions_with_simulation(app); }},
      {"registro", [&] { show_register_of_20_days(app); }},
      {"cocina", [&] { show_kitchen_with_documents(app, *dialogs); }},
      // The data form again, now offering the register's month.
      {"datos-registro",
       [&] { app.show_section(QStringLiteral("datos"), QStringLiteral("manual")); }},
      {"chatbot", [&] { show_conversation(app); }},
      {"guardar", [&] { app.show_section(QStringLiteral("guardar")); }},
      {"acerca", [&] { app.show_section(QStringLiteral("acerca")); }},
  };
  for (const auto& [name, show] : screens) {
    show();
    ok &= save(app, dir, QString::fromUtf8(name));
  }

  // Last, as it replaces the demo's menu: the import screen with the demo documents chosen,
  // then the review of the month they fill.
  app.show_section(QStringLiteral("datos"), QStringLiteral("pdf"));
  PdfImportPanel* pdf_panel = app.current_screen_as<DataInputScreen>()->pdf_import();
  const QString docs = source_root() + QStringLiteral("/tests/data/pdf/");
  dialogs->next_files = {source_root() + QStringLiteral("/examples/carta_demo.pdf"),
                         docs + QStringLiteral("informe_z.pdf"),
                         docs + QStringLiteral("factura.pdf"),
                         docs + QStringLiteral("escandallo.pdf")};
  pdf_panel->add_pdf();
  const std::pair<const char*, const char*> extra[] = {
      {"nombre", "Casa Pepa"},  {"tipo", "tradicional"}, {"asientos", "60"},
      {"clientes_mes", "2150"}, {"alquiler", "2200"},    {"salarios", "9800"}};
  for (const auto& [key, text] : extra) {
    auto it = pdf_panel->extra_entries().find(QString::fromUtf8(key));
    if (it != pdf_panel->extra_entries().end()) it->second->setText(QString::fromUtf8(text));
  }
  ok &= save(app, dir, QStringLiteral("datos-pdf"));
  pdf_panel->extract();
  // The documents are read on a worker; the review follows once they are.
  for (QPointer<PdfImportPanel> reading = pdf_panel; reading && reading->reading();)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  ok &= save(app, dir, QStringLiteral("datos-pdf-revision"));
  return ok ? 0 : 1;
}
