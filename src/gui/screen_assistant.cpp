// Assistant screen: the note buttons, the conversation view (monospaced, so the columns of
// the sector and what-if answers line up) and the question entry.
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <exception>

#include "core/text.hpp"
#include "gui/kitchora_app.hpp"
#include "gui/ui_helpers.hpp"
#include "gui/widgets.hpp"

namespace fondalia::gui {

namespace {

// An answer of the assistant, or one Spanish line saying it could not be computed.
QString ask(const std::function<std::string()>& compute) {
  // Button and return-key handlers reach this from Qt's event handling, where an escaping
  // exception is not supported, so a failure is turned into text here and callers can print the
  // result either way.
  try {
    return qs(compute());
  } catch (const std::exception& e) {
    return QStringLiteral(
               "⚠️ No he podido calcular la respuesta (%1). Revisa los datos y vuelve "
               "a intentarlo.")
        .arg(qs(e.what()));
  } catch (...) {
    // Something thrown that does not derive from std::exception carries no message, so this text
    // leaves out the reason in brackets.
    return QStringLiteral(
        "⚠️ No he podido calcular la respuesta. Revisa los datos y vuelve a "
        "intentarlo.");
  }
}

// Adds `text` exactly as given: insertText() starts no paragraph of its own, so callers supply the
// line breaks and the blank line between messages.
void append_to_view(QPlainTextEdit* view, const QString& text) {
  QTextCursor cursor = view->textCursor();
  // textCursor() returns a copy that stands wherever the user last clicked. Without this move the
  // text would land in the middle of the conversation; the view itself follows only at
  // setTextCursor().
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
  view->setTextCursor(cursor);
  view->ensureCursorVisible();
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
}

}  // namespace

// Builds the screen anew on each visit, in the order heading, conversation, question entry. The
// assistant has to exist and chat_display has to be set before the greeting goes in.
void KitchoraApp::_show_chatbot() {
  _clear_main();
  _highlight_nav(QStringLiteral("chatbot"));

  // An assistant already held is kept, but the conversation text is not restored: the new view
  // starts with just the greeting.
  if (!components.chatbot) {
    if (analisis) {
      // Stays null in a build without FONDALIA_HAVE_ML. The assistant gets plain pointers, and
      // ownership stays with the app's own members.
      const PredictionSource* engine = nullptr;
#ifdef FONDALIA_HAVE_ML
      engine = components.ai_engine.get();
#endif
      components.chatbot = std::make_unique<RestaurantChatbot>(&datos, analisis.get(), engine);
    } else {
      components.chatbot = std::make_unique<RestaurantChatbot>();
    }
  }

  QWidget* frame = create_plain_frame();
  frame->setObjectName(QStringLiteral("ChatScreen"));
  QVBoxLayout* v = vbox(frame);
  v->setContentsMargins(20, 20, 20, 20);
  v->setSpacing(10);

  auto* heading = new QWidget();
  heading->setFixedHeight(50);
  auto* hrow = new QHBoxLayout(heading);
  hrow->setContentsMargins(0, 0, 0, 0);
  hrow->setSpacing(3);
  hrow->addWidget(
      make_label(QStringLiteral("💬 Asistente Kitchora"), AppStyles::FONT_HEADING, "text_white"));
  hrow->addStretch(1);
  // The member pointer lets one handler serve the three buttons. A further note needs just a row
  // in the table, provided its method is const, takes no arguments and returns a std::string.
  struct Note {
    const char* name;
    const char* text;
    std::string (RestaurantChatbot::*note)() const;
  };
  const Note notes[] = {
      {"chat_diario", "📅 Diario", &RestaurantChatbot::get_soporte_diario},
      {"chat_semanal", "📊 Semanal", &RestaurantChatbot::get_soporte_semanal},
      {"chat_mensual", "📈 Mensual", &RestaurantChatbot::get_soporte_mensual},
  };
  for (const Note& n : notes) {
    // Copied so that the click handler owns its value; the `notes` array is gone by the time a
    // button is pressed.
    const auto note = n.note;
    auto* button = new StyledButton(
        nullptr, QString::fromUtf8(n.text),
        [this, note] {
          // The assistant held at the moment of the click (an analysis run replaces it).
          RestaurantChatbot* bot = components.chatbot.get();
          if (!bot) return;
          _chat_insert(ask([bot, note] { return (bot->*note)(); }));
        },
        "secondary", 90);
    button->setObjectName(QString::fromUtf8(n.name));
    // The three notes share a narrow corner: a slightly smaller face keeps the words whole.
    button->setFont(make_font("Segoe UI", 11, true));
    hrow->addWidget(button);
  }
  v->addWidget(heading);

  auto* view = new QPlainTextEdit();
  view->setObjectName(QStringLiteral("chat_display"));
  view->setFont(make_font(AppStyles::FONT_MONO));
  view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  view->setStyleSheet(QStringLiteral("QPlainTextEdit { background-color: %1; color: %2; "
                                     "border: 1px solid %3; border-radius: 10px; padding: 8px; }")
                          .arg(hex("card_bg"), hex("text_light"), hex("card_border")));
  chat_display = view;
  v->addWidget(view, 1);

  const RestaurantChatbot* bot = components.chatbot.get();
  // The greeting is the assistant's own reply to "hola"; the word itself is not shown as a
  // question. The pointer cannot be null, since the block above creates an assistant when there is
  // none.
  _chat_insert(ask([bot] { return bot->chat("hola"); }));

  auto* entry_row = new QWidget();
  entry_row->setFixedHeight(50);
  auto* erow = new QHBoxLayout(entry_row);
  erow->setContentsMargins(0, 0, 0, 0);
  erow->setSpacing(10);
  auto* entry = new StyledEntry(nullptr, QStringLiteral("Escribe tu pregunta aquí..."), 800);
  entry->setObjectName(QStringLiteral("chat_input"));
  entry->setMinimumWidth(200);
  // Lifts the upper width limit, so that the Expanding policy and the stretch of 1 give the entry
  // the room the send button leaves, down to 200 pixels.
  entry->setMaximumWidth(QWIDGETSIZE_MAX);
  entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QObject::connect(entry, &QLineEdit::returnPressed, entry, [this] { _send_chat(); });
  chat_input = entry;
  erow->addWidget(entry, 1);
  auto* send = new StyledButton(
      nullptr, QStringLiteral("Enviar →"), [this] { _send_chat(); }, "primary", 100);
  send->setObjectName(QStringLiteral("chat_send"));
  erow->addWidget(send);
  v->addWidget(entry_row);
  entry->setFocus();
}

// Shows the question, empties the entry, then computes the answer in the same call, so the window
// waits until the assistant returns. A question that is empty after trimming is ignored and the
// entry stays as it was.
void KitchoraApp::_send_chat() {
  if (!chat_input || !chat_display) return;
  const std::string question = trim(chat_input->text().toStdString());
  if (question.empty()) return;
  QPlainTextEdit* view = chat_display;
  append_to_view(view, QStringLiteral("👤 Tú:\n%1\n\n").arg(qs(question)));
  chat_input->clear();
  const RestaurantChatbot* bot = components.chatbot.get();
  // Capturing `question` by reference is fine because ask() runs the lambda before it returns.
  const QString answer = bot ? ask([bot, &question] { return bot->chat(question); })
                             : QStringLiteral("⚠️ El asistente no está disponible.");
  append_to_view(view, QStringLiteral("🤖 Asistente:\n%1\n\n").arg(answer));
}

// Used for text that answers no typed question, the greeting and the notes. Without a view it does
// nothing.
void KitchoraApp::_chat_insert(const QString& text) {
  if (!chat_display) return;
  append_to_view(chat_display, QStringLiteral("🤖 Asistente:\n%1\n\n").arg(text));
}

}  // namespace fondalia::gui
