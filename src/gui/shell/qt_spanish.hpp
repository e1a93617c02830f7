// Qt's own texts (standard dialog buttons, file dialogs) in Spanish.
#pragma once

class QCoreApplication;
class QTranslator;

namespace fondalia::gui {

// Loads Qt's Spanish catalogue into `app` ("Aceptar", "Cancelar", "Buscar en:"). Returns
// the installed translator (owned by `app`), or null when the catalogue is not installed:
// Qt's texts then stay in English.
QTranslator* install_qt_spanish(QCoreApplication& app);

}  // namespace fondalia::gui
