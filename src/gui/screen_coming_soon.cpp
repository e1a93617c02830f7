// A placeholder screen for tools that are not in this version yet.
#include <QVBoxLayout>

#include "gui/kitchora_app.hpp"
#include "gui/ui_helpers.hpp"
#include "gui/widgets.hpp"

namespace fondalia::gui {

// One screen serves several tools: the caller's key picks the navigation entry to highlight, and
// title and text fill the page. The old content is cleared first, so the new frame is the one left
// in the main area.
void KitchoraApp::show_coming_soon(const QString& key, const QString& title, const QString& text) {
  _clear_main();
  _highlight_nav(key);
  QWidget* content = _create_scrollable_frame();
  QVBoxLayout* v = vbox(content);
  v->addWidget(make_label(title, AppStyles::FONT_TITLE, "text_white"));
  auto* card = new Card(nullptr, QStringLiteral("🚧 Disponible próximamente"));
  card->setObjectName(QStringLiteral("ComingSoonCard"));
  card->body()->addWidget(wrapped_label(text, AppStyles::FONT_BODY, "text_light"));
  card->body()->addSpacing(6);
  auto* back = new StyledButton(
      nullptr, QStringLiteral("📊 Ver el análisis"), [this] { _show_analysis(); }, "secondary", 200);
  card->body()->addWidget(back);
  card->body()->addSpacing(4);
  v->addWidget(card);
  // The stretch takes the spare height and keeps the card at the top.
  v->addStretch(1);
}

}  // namespace fondalia::gui
