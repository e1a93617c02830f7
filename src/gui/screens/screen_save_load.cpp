/*
 * Builds the screen with the save and load cards, and holds the routine that writes a session
 * file. The screen itself neither writes nor reads a session: its buttons go through do_save and
 * do_load to the callbacks in SessionActions, so the window stays in charge of the month and of
 * what counts as saved. Loading has a fixed order: unsaved changes first, then the choice of file,
 * then the hand-over of its path. save_session_as stands apart from the class and works on a
 * MonthSession directly.
 */
#include "gui/screens/screen_save_load.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "core/io/file_io.hpp"
#include "core/model/config.hpp"
#include "core/session/data_persistence.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

// `datos` is read here for the status line and not kept, so that line shows the state at the time
// the screen was built. `dialogs` is kept by reference and must outlive the screen.
SaveLoadScreen::SaveLoadScreen(const DatosRestaurante& datos, DialogService& dialogs,
                               SessionActions actions)
    : Screen(Frame::plain), dialogs_(dialogs), actions_(std::move(actions)) {
  QVBoxLayout* v = column();

  auto* title = make_label(QStringLiteral("💾 Guardar / Cargar Análisis"), AppStyles::FONT_TITLE,
                           "text_white");
  title->setContentsMargins(0, 0, 0, 20);
  v->addWidget(title);

  auto* save = new Card(nullptr, QStringLiteral("Guardar sesión actual"));
  const bool has_dishes = !datos.platos.empty();
  // The restaurant's name is put in last, so a "%1" typed inside it stays as text and is not
  // replaced by the dish count.
  auto* status =
      make_label(has_dishes ? QStringLiteral("✅ %1 — %2")
                                  .arg(count_text(static_cast<long long>(datos.platos.size()),
                                                  "plato cargado", "platos cargados"))
                                  .arg(qs(datos.nombre_restaurante))
                            : QStringLiteral("⚠️ No hay datos cargados"),
                 AppStyles::FONT_BODY, has_dishes ? palette::success : palette::warning);
  status->setObjectName(QStringLiteral("SaveStatus"));
  save->body()->addWidget(status);
  save->body()->addSpacing(6);
  // Without dishes the button just changes its style; it can still be pressed, and it is
  // save_session_as that refuses an empty month.
  auto* save_button = new StyledButton(
      nullptr, QStringLiteral("💾 Guardar como..."), [this] { do_save(); },
      has_dishes ? button_style::gold : button_style::secondary, 200);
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
      nullptr, QStringLiteral("📂 Abrir archivo..."), [this] { do_load(); }, "primary", 200);
  load_button->setObjectName(QStringLiteral("load_session"));
  load->body()->addWidget(load_button);
  load->body()->addSpacing(4);
  v->addWidget(load);

  auto* info = new Card(nullptr, QStringLiteral("ℹ️ Información"));
  auto* text = make_label(
      QStringLiteral(
          "Los archivos .json guardan todos los datos del restaurante, platos y "
          "costes.\nPuedes compartirlos, hacer backup, o cargarlos en otro equipo con %1.")
          .arg(qs(APP_NAME)),
      AppStyles::FONT_BODY, "text_light");
  text->setAlignment(Qt::AlignLeft);
  info->body()->addWidget(text);
  info->body()->addSpacing(4);
  v->addWidget(info);
  v->addStretch(1);
}

// Returns false in three cases: no dishes, a cancelled dialog and a failed write. The first and
// the last show a message.
bool save_session_as(MonthSession& month, DialogService& dialogs) {
  const DatosRestaurante& datos = month.datos();
  if (datos.platos.empty()) {
    dialogs.message(MessageKind::warning, QStringLiteral("Sin datos"),
                    QStringLiteral("No hay datos para guardar."));
    return false;
  }
  // A month without a restaurant name still gets a usable proposal, "sesion_<yyyyMMdd>.json".
  const QString nombre =
      datos.nombre_restaurante.empty() ? QStringLiteral("sesion") : qs(datos.nombre_restaurante);
  const QString proposed =
      QStringLiteral("%1_%2.json")
          .arg(nombre, qt_date(month.clock().today()).toString(QStringLiteral("yyyyMMdd")));
  const auto path = dialogs.save_file(QStringLiteral("Guardar sesión"), proposed,
                                      {{QStringLiteral("JSON"), QStringLiteral("*.json")}},
                                      QStringLiteral(".json"));
  // Cancelling is the user's own choice, so it ends without a message.
  if (!path) return false;
  // The status lives just for this test; on failure its detail goes into the error box, and the
  // success message below is not reached.
  if (const Status w = month.save(path->toStdString()); !w) {
    dialogs.message(MessageKind::error, QStringLiteral("Error"),
                    QStringLiteral("No se pudo guardar.\n%1").arg(qs(w.detail())));
    return false;
  }
  dialogs.message(MessageKind::information, QStringLiteral("Guardado"),
                  QStringLiteral("Sesión guardada en:\n%1").arg(*path));
  return true;
}

void SaveLoadScreen::do_save() {
  actions_.save();
}

void SaveLoadScreen::do_load() {
  // Asked before the file dialog opens, so nobody picks a file for a load that is then refused.
  // Cancelling the dialog afterwards ends here too, without calling load.
  if (!actions_.may_load()) return;
  const auto path = dialogs_.open_file(QStringLiteral("Cargar sesión"),
                                       {{QStringLiteral("JSON"), QStringLiteral("*.json")},
                                        {QStringLiteral("Todos"), QStringLiteral("*.*")}});
  if (!path) return;
  actions_.load(*path);
}

}  // namespace fondalia::gui
