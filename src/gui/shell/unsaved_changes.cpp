// The window never drops the owner's month without asking: loading the demo, loading a
// session and closing the window first offer to save what no session file holds yet.
#include <QCloseEvent>

#include "gui/screens/screen_save_load.hpp"
#include "gui/shell/kitchora_app.hpp"

namespace fondalia::gui {

bool KitchoraApp::_save_session() {
  return save_session_as(month_, dialogs());
}

bool KitchoraApp::_settle_unsaved_changes() {
  if (!month_.modified()) return true;
  const SaveChoice choice = dialogs().ask_save_changes(
      QStringLiteral("¿Guardar los cambios?"),
      QStringLiteral("Los datos de este mes tienen cambios que no se han guardado en un archivo "
                     "de sesión. ¿Quieres guardarlos antes de continuar?"));
  switch (choice) {
    case SaveChoice::save:
      return _save_session();
    case SaveChoice::discard:
      return true;
    case SaveChoice::cancel:
      break;
  }
  return false;
}

void KitchoraApp::closeEvent(QCloseEvent* event) {
  if (_settle_unsaved_changes())
    event->accept();
  else
    event->ignore();
}

}  // namespace fondalia::gui
