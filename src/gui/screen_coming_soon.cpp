// Screens whose tools are not in this version yet: predictions, assistant and register.
#include <QVBoxLayout>

#include "gui/kitchora_app.hpp"
#include "gui/ui_helpers.hpp"
#include "gui/widgets.hpp"

namespace fondalia::gui {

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
  v->addStretch(1);
}

void KitchoraApp::_show_predictions() {
  show_coming_soon(QStringLiteral("ia"), QStringLiteral("🤖 IA Predictiva"),
                   QStringLiteral("Aquí verás la previsión de ingresos y demanda, los precios "
                                  "sugeridos, la salud financiera y las simulaciones What-If. "
                                  "Esta función estará disponible en una próxima versión."));
}

void KitchoraApp::_show_chatbot() {
  show_coming_soon(QStringLiteral("chatbot"), QStringLiteral("💬 Asistente"),
                   QStringLiteral("Aquí podrás preguntar en español por tus cifras y recibir "
                                  "cada cálculo explicado paso a paso. Esta función estará "
                                  "disponible en una próxima versión."));
}

void KitchoraApp::_show_register() {
  show_coming_soon(QStringLiteral("registro"), QStringLiteral("📅 Registro Diario"),
                   QStringLiteral("Aquí podrás anotar cada día los cubiertos, la facturación y "
                                  "los costes, y ver tendencias y recomendaciones. Esta función "
                                  "estará disponible en una próxima versión."));
}

}  // namespace fondalia::gui
