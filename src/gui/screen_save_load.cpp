// Save and load screen: session files of the month's data.
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>
#include <iostream>

#include "core/data_persistence.hpp"
#include "gui/kitchora_app.hpp"
#include "gui/ui_helpers.hpp"
#include "gui/widgets.hpp"

namespace fondalia::gui {

// The status line and the button colour are worked out once, from `datos` at the moment the screen
// is built. The work itself is in _do_save() and _do_load().
void KitchoraApp::_show_save_load() {
  _clear_main();
  _highlight_nav(QStringLiteral("guardar"));
  QWidget* frame = create_plain_frame();
  QVBoxLayout* v = vbox(frame);

  auto* title = make_label(QStringLiteral("💾 Guardar / Cargar Análisis"), AppStyles::FONT_TITLE,
                           "text_white");
  title->setContentsMargins(0, 0, 0, 20);
  v->addWidget(title);

  auto* save = new Card(nullptr, QStringLiteral("Guardar sesión actual"));
  // Decides the status text and the colours only. The save button stays clickable without dishes,
  // and _do_save() makes the check again and answers with a warning.
  const bool has_dishes = !datos.platos.empty();
  // The name is inserted last, so a "%1" inside a restaurant's name is not taken for a
  // placeholder.
  auto* status = make_label(has_dishes ? QStringLiteral("✅ %1 platos cargados — %2")
                                             .arg(datos.platos.size())
                                             .arg(qs(datos.nombre_restaurante))
                                       : QStringLiteral("⚠️ No hay datos cargados"),
                            AppStyles::FONT_BODY, has_dishes ? "success" : "warning");
  status->setObjectName(QStringLiteral("SaveStatus"));
  save->body()->addWidget(status);
  save->body()->addSpacing(6);
  auto* save_button = new StyledButton(
      nullptr, QStringLiteral("💾 Guardar como..."), [this] { _do_save(); },
      has_dishes ? "gold" : "secondary", 200);
  save_button->setObjectName(QStringLiteral("save_session"));
  save->body()->addWidget(save_button);
  save->body()->addSpacing(4);
  v->addWidget(save);

  auto* load = new Card(nullptr, QStringLiteral("Cargar sesión guardada"));
  load->body()->addWidget(
      make_label(QStringLiteral("Carga un archivo .json con datos de un análisis anterior."),
                 AppStyles::FONT_BODY, "text_light"));
  load->body()->addSpacing(6);
  auto* load_button = new StyledButton(
      nullptr, QStringLiteral("📂 Abrir archivo..."), [this] { _do_load(); }, "primary", 200);
  load_button->setObjectName(QStringLiteral("load_session"));
  load->body()->addWidget(load_button);
  load->body()->addSpacing(4);
  v->addWidget(load);

  auto* info = new Card(nullptr, QStringLiteral("ℹ️ Información"));
  auto* text = make_label(
      QStringLiteral("Los archivos .json guardan todos los datos del restaurante, platos y "
                     "costes.\nPuedes compartirlos, hacer backup, o cargarlos en otro equipo con "
                     "Fondalia."),
      AppStyles::FONT_BODY, "text_light");
  text->setAlignment(Qt::AlignLeft);
  info->body()->addWidget(text);
  info->body()->addSpacing(4);
  v->addWidget(info);
  v->addStretch(1);
}

// Saves in three steps: check that there are dishes, ask for a path, write the file. Having no
// dishes, a failed write and a successful one each give a message; leaving the dialog without a
// path ends silently.
void KitchoraApp::_do_save() {
  if (datos.platos.empty()) {
    dialogs().message(MessageKind::warning, QStringLiteral("Sin datos"),
                      QStringLiteral("No hay datos para guardar."));
    return;
  }
  // An unnamed restaurant gets "sesion", so the proposed name never starts with the underscore. A
  // restaurant called "Mesa" gives "Mesa_", the date as eight digits and ".json".
  const QString nombre =
      datos.nombre_restaurante.empty() ? QStringLiteral("sesion") : qs(datos.nombre_restaurante);
  const QString proposed =
      QStringLiteral("%1_%2.json").arg(nombre, today().toString(QStringLiteral("yyyyMMdd")));
  const auto path = dialogs().save_file(QStringLiteral("Guardar sesión"), proposed,
                                        {{QStringLiteral("JSON"), QStringLiteral("*.json")}},
                                        QStringLiteral(".json"));
  if (!path) return;
  if (save_session(datos, path->toStdString())) {
    dialogs().message(MessageKind::information, QStringLiteral("Guardado"),
                      QStringLiteral("Sesión guardada en:\n%1").arg(*path));
  } else {
    dialogs().message(MessageKind::error, QStringLiteral("Error"),
                      QStringLiteral("No se pudo guardar."));
  }
}

// Shared by the file dialog and the demo. The order matters: read the document, apply it to
// `datos`, build the analysis from the new data, let the components follow, then show the review.
// Errors are reported whatever `announce` says; it only controls the success message. True means
// that the data were replaced.
bool KitchoraApp::load_session_from(const QString& path, bool announce) {
  const std::optional<Json> doc = load_session(path.toStdString());
  // An empty object is treated like a file that could not be read. Documents of another shape go
  // on to apply_session(), which reports what does not fit.
  if (!doc || (doc->is_object() && doc->empty())) {
    dialogs().message(MessageKind::error, QStringLiteral("Error"),
                      QStringLiteral("No se pudo cargar el archivo."));
    return false;
  }
  // All or nothing: a document that does not fit leaves the current data as they were.
  const std::string problem = apply_session(datos, *doc);
  // An empty text means success. Otherwise the reason goes to the error stream and to the user,
  // and the function returns before the analysis is touched.
  if (!problem.empty()) {
    std::cerr << "Error cargando sesión: " << problem << '\n';
    dialogs().message(MessageKind::error, QStringLiteral("Error"),
                      QStringLiteral("No se pudo cargar el archivo.\n%1").arg(qs(problem)));
    return false;
  }
  // Has to follow apply_session(), since the analysis is built from `datos`. The assignment
  // destroys the former analysis, so a plain pointer taken from it earlier must not be used after
  // this line.
  analisis = std::make_unique<AnalisisFinanciero>(datos);
  components.after_session_load(datos);
  if (announce) {
    dialogs().message(MessageKind::information, QStringLiteral("Cargado"),
                      QStringLiteral("Sesión cargada: %1\n%2 platos recuperados.")
                          .arg(qs(datos.nombre_restaurante))
                          .arg(datos.platos.size()));
  }
  // Moves on to the review, which is built from the data just loaded; the screen left behind would
  // still show the old status.
  _show_review();
  return true;
}

// The second filter lets the user pick a file with another extension; its content decides whether
// it loads. The result is not needed here because load_session_from() has already told the user of
// a failure.
void KitchoraApp::_do_load() {
  const auto path = dialogs().open_file(QStringLiteral("Cargar sesión"),
                                        {{QStringLiteral("JSON"), QStringLiteral("*.json")},
                                         {QStringLiteral("Todos"), QStringLiteral("*.*")}});
  if (!path) return;
  load_session_from(*path, true);
}

// Takes the same route as a chosen file and so replaces the current data too. With `announce`
// false a success goes straight to the review, while a failure still shows its message.
void KitchoraApp::_load_demo() {
  load_session_from(base_dir + QStringLiteral("/examples/demo_session.json"), false);
}

}  // namespace fondalia::gui
