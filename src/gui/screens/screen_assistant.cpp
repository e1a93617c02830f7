// Assistant screen: the note buttons, the conversation view (monospaced, so the columns of
// the sector and what-if answers line up) and the question entry.
#include "gui/screens/screen_assistant.hpp"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <exception>

#include "core/model/config.hpp"
#include "core/text/text.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

namespace {

// An answer of the assistant, or one Spanish line saying it could not be computed.
QString ask(const std::function<std::string()>& compute) {
  // The callers run inside Qt event handling, which exceptions must not pass through, so whatever
  // the computation throws is turned into a line of the conversation.
  try {
    return qs(compute());
  } catch (const std::exception& e) {
    return QStringLiteral(
               "⚠️ No he podido calcular la respuesta (%1). Revisa los datos y vuelve "
               "a intentarlo.")
        .arg(qs(e.what()));
  } catch (...) {
    // Catches what does not derive from std::exception; such an object has no message to quote.
    return QStringLiteral(
        "⚠️ No he podido calcular la respuesta. Revisa los datos y vuelve a "
        "intentarlo.");
  }
}

// The cursor is a copy, moved to the end before inserting, so the text lands after the
// conversation even if the user has clicked or selected something higher up. insertText adds no
// line break of its own; the callers supply theirs.
void append_to_view(QPlainTextEdit* view, const QString& text) {
  QTextCursor cursor = view->textCursor();
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
  view->setTextCursor(cursor);
  view->ensureCursorVisible();
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
}

}  // namespace

// The transcript pointer is borrowed and used without a null test, so it must be valid and outlive
// the screen. The assistant is stored as a function, not as a pointer, and each use calls it
// again.
AssistantScreen::AssistantScreen(std::function<const RestaurantChatbot*()> assistant,
                                 QString* transcript)
    : Screen(Frame::plain), assistant_(std::move(assistant)), transcript_(transcript) {
  setObjectName(QStringLiteral("ChatScreen"));
  QVBoxLayout* v = column();
  v->setContentsMargins(20, 20, 20, 20);
  v->setSpacing(10);

  auto* heading = new QWidget();
  heading->setFixedHeight(50);
  auto* hrow = new QHBoxLayout(heading);
  hrow->setContentsMargins(0, 0, 0, 0);
  hrow->setSpacing(3);
  hrow->addWidget(make_label(QStringLiteral("💬 Asistente %1").arg(qs(APP_NAME)),
                             AppStyles::FONT_HEADING, "text_white"));
  hrow->addStretch(1);
  struct Note {
    const char* name;
    const char* text;
    // A pointer to a member function lets one loop serve the three notes; they must share this
    // signature, const and without arguments.
    std::string (RestaurantChatbot::*note)() const;
  };
  const Note notes[] = {
      {"chat_diario", "📅 Diario", &RestaurantChatbot::get_soporte_diario},
      {"chat_semanal", "📊 Semanal", &RestaurantChatbot::get_soporte_semanal},
      {"chat_mensual", "📈 Mensual", &RestaurantChatbot::get_soporte_mensual},
  };
  for (const Note& n : notes) {
    // The handler captures this copy, because the array of notes is a local that no longer exists
    // when the button is clicked.
    const auto note = n.note;
    auto* button = new StyledButton(
        nullptr, QString::fromUtf8(n.text),
        [this, note] {
          // The assistant held at the moment of the click (an analysis run replaces it).
          const RestaurantChatbot* bot = assistant_();
          if (!bot) return;
          insert_answer(ask([bot, note] { return (bot->*note)(); }));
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
  // Must be set before the greeting below, since insert_answer writes through this member and not
  // through the local variable.
  display_ = view;
  v->addWidget(view, 1);

  // An empty transcript means a first visit: the greeting is the assistant's own reply to "hola",
  // and insert_answer stores it, so the next visit takes the other branch.
  if (transcript_->isEmpty()) {
    const RestaurantChatbot* bot = assistant_();
    insert_answer(ask([bot] { return bot->chat("hola"); }));
  } else {
    // The stored text already has its speaker headings, so it goes into the view as it is;
    // insert_answer would put one more heading in front.
    append_to_view(view, *transcript_);
  }

  auto* entry_row = new QWidget();
  entry_row->setFixedHeight(50);
  auto* erow = new QHBoxLayout(entry_row);
  erow->setContentsMargins(0, 0, 0, 0);
  erow->setSpacing(10);
  auto* entry = new StyledEntry(nullptr, QStringLiteral("Escribe tu pregunta aquí..."), 800);
  entry->setObjectName(QStringLiteral("chat_input"));
  entry->setMinimumWidth(200);
  // The upper limit is lifted so that the expanding policy and the stretch can give the entry the
  // whole row; it may shrink to 200 pixels.
  entry->setMaximumWidth(QWIDGETSIZE_MAX);
  entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QObject::connect(entry, &QLineEdit::returnPressed, entry, [this] { send(); });
  input_ = entry;
  erow->addWidget(entry, 1);
  auto* send_button = new StyledButton(
      nullptr, QStringLiteral("Enviar →"), [this] { send(); }, "primary", 100);
  send_button->setObjectName(QStringLiteral("chat_send"));
  erow->addWidget(send_button);
  v->addWidget(entry_row);
}

void AssistantScreen::on_shown() {
  // The user can type straight away each time the screen appears.
  input_->setFocus();
}

void AssistantScreen::send() {
  const std::string question = trim(input_->text().toStdString());
  // A blank question returns before anything is written, so view, entry and transcript stay as
  // they were.
  if (question.empty()) return;
  append_to_view(display_, QStringLiteral("👤 Tú:\n%1\n\n").arg(qs(question)));
  // The question is already in the view and in a local string, so clearing the entry loses
  // nothing. The answer is computed in this same call, and the transcript is saved once both parts
  // are in the view.
  input_->clear();
  const RestaurantChatbot* bot = assistant_();
  // Capturing the question by reference is fine because ask runs the function before it returns.
  const QString answer = bot ? ask([bot, &question] { return bot->chat(question); })
                             : QStringLiteral("⚠️ El asistente no está disponible.");
  append_to_view(display_, QStringLiteral("🤖 Asistente:\n%1\n\n").arg(answer));
  *transcript_ = display_->toPlainText();
}

// The transcript is replaced by the full text of the view instead of being extended, so the two
// cannot drift apart.
void AssistantScreen::insert_answer(const QString& text) {
  append_to_view(display_, QStringLiteral("🤖 Asistente:\n%1\n\n").arg(text));
  *transcript_ = display_->toPlainText();
}

}  // namespace fondalia::gui
