// The window's kitchen: the store opened on demand, its screen, and its price alerts on
// the analysis screen.
#include <QFileInfo>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/screens/screen_kitchen.hpp"
#include "gui/shell/kitchora_app.hpp"
#include "gui/widgets/ui_helpers.hpp"

namespace fondalia::gui {

kitchen::KitchenStore* KitchoraApp::open_kitchen(bool create) {
  if (kitchen_store) return kitchen_store.get();
  if (kitchen_db_path_.isEmpty()) {
    kitchen_error = QStringLiteral("No se encuentra la carpeta personal.");
    return nullptr;
  }
  if (!create && !QFileInfo::exists(kitchen_db_path_)) return nullptr;
  auto opened = kitchen::KitchenStore::open(kitchen_db_path_.toStdString(), clock_);
  if (!opened) {
    kitchen_error =
        QStringLiteral("No se pudo abrir la base de datos de cocina: %1").arg(qs(opened.detail()));
    return nullptr;
  }
  kitchen_error.clear();
  kitchen_store = std::move(*opened);
  if (!kitchen_store->aviso().empty() && console_) console_(kitchen_store->aviso());
  return kitchen_store.get();
}

void KitchoraApp::_show_kitchen() {
  _clear_main();
  _highlight_nav(QStringLiteral("cocina"));
  kitchen::KitchenStore* store = open_kitchen(true);
  // The analysis reads the dishes afresh on every call and "modified" compares with the
  // saved month, so new costs need no further notice.
  mount(new KitchenScreen(store, kitchen_error, month_.datos(), dialogs(), {}));
}

void KitchoraApp::_add_kitchen_alerts(Screen* analysis_screen) {
  kitchen::KitchenStore* store = open_kitchen(false);
  if (!store || !analysis_screen) return;
  if (QWidget* card = make_kitchen_alerts_card(*store, month_.datos())) {
    // After the title and the metric cards, before the long tables.
    QVBoxLayout* v = analysis_screen->column();
    v->insertWidget(std::min(2, v->count()), card);
  }
}

}  // namespace fondalia::gui
