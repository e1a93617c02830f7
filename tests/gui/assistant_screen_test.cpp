// Assistant screen: greeting, the note buttons, Return and "Enviar →", trimming and the
// conversation kept while the program runs.
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "gui/screens/screen_assistant.hpp"
#include "gui/shell/theme.hpp"
#include "gui/widgets/widgets.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

// Helpers that look the screen and its widgets up again on each call, so they can still be used
// after a test has left the assistant and come back. They keep no widget pointers of their own.
class AssistantTest : public GuiTest {
 protected:
  QString view_text() const {
    const auto* shown = app->current_screen_as<AssistantScreen>();
    // Gives a marker text when another screen is showing, so the comparison fails visibly instead
    // of following a null pointer.
    return shown ? shown->display()->toPlainText() : QStringLiteral("<sin vista>");
  }
  QPlainTextEdit* display() const { return on_screen<AssistantScreen>().display(); }
  StyledEntry* input() const { return on_screen<AssistantScreen>().input(); }
  // Sends a question by either of the two ways a user has, so a test can put both through the same
  // checks.
  void ask(const QString& text, bool with_return) {
    input()->setText(text);
    if (with_return) {
      // sendEvent delivers the key at once and does not take ownership, so an event on the stack
      // is enough; postEvent would need one on the heap.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(input(), &press);
    } else
      click(QStringLiteral("chat_send"));
    settle();
  }
  // Only fills in the record. The analysis is left to the test, since some checks depend on
  // whether it has run.
  void load_small_restaurant() {
    app->month().datos().nombre_restaurante = "Casa Pepa";
    app->month().datos().platos.emplace_back("Croquetas", 9.5, 2.5, 300);
    app->month().datos().platos.emplace_back("Bacalao", 19, 7, 150);
    app->month().datos().clientes_mes = 900;
  }
};

TEST_F(AssistantTest, BeforeAnyAnalysisTheAssistantAsksForData) {
  app->show_section(QStringLiteral("chatbot"));
  settle();
  EXPECT_EQ(app->current_nav(), QStringLiteral("chatbot"));
  ASSERT_NE(&app->month().assistant(), nullptr);
  // The expected greeting is taken from the assistant itself, so the test fixes where the text
  // appears and not its full wording.
  const QString greeting = QString::fromStdString(app->month().assistant().chat("hola"));
  EXPECT_TRUE(greeting.contains(QStringLiteral("tu restaurante")));
  EXPECT_EQ(view_text(), QStringLiteral("🤖 Asistente:\n%1\n\n").arg(greeting));
  EXPECT_EQ(display()->font().family(), make_font(AppStyles::FONT_MONO).family());
  EXPECT_FALSE(display()->isReadOnly());
  EXPECT_EQ(input()->placeholderText(), QStringLiteral("Escribe tu pregunta aquí..."));

  ask(QStringLiteral("resumen"), true);
  // A note button adds only the assistant's answer, whereas a typed question is first echoed under
  // "Tú". The full transcript below shows both forms.
  click(QStringLiteral("chat_diario"));
  EXPECT_EQ(
      view_text(),
      QStringLiteral("🤖 Asistente:\n%1\n\n"
                     "👤 Tú:\nresumen\n\n"
                     "🤖 Asistente:\nCarga los datos de tu restaurante para ver el resumen.\n\n"
                     "🤖 Asistente:\nCarga datos para el soporte diario.\n\n")
          .arg(greeting));
  EXPECT_TRUE(input()->text().isEmpty());
}

// Blank input is tried with nothing, spaces and a tab, through Return and the button, because both
// ways must apply the same trimming.
TEST_F(AssistantTest, BlankQuestionsAddNothingAndOthersAreTrimmed) {
  app->show_section(QStringLiteral("chatbot"));
  settle();
  const QString start = view_text();
  struct Case {
    const char* typed;
    bool with_return;
  };
  for (const Case& c : {Case{"", true}, Case{"", false}, Case{"   ", true}, Case{" \t  ", false}}) {
    ask(QString::fromUtf8(c.typed), c.with_return);
    EXPECT_EQ(view_text(), start) << '"' << c.typed << '"';
  }
  for (const bool with_return : {true, false}) {
    // The conversation grows with each round, so only the part added after this point is compared.
    // The outer spaces must go, while the inner ones and the capitals stay as typed.
    const QString before = view_text();
    ask(QStringLiteral("   ¿Qué tal el RESUMEN?  "), with_return);
    EXPECT_EQ(
        view_text().mid(before.size()),
        QStringLiteral("👤 Tú:\n¿Qué tal el RESUMEN?\n\n🤖 Asistente:\n%1\n\n")
            .arg(QString::fromStdString(app->month().assistant().chat("¿Qué tal el RESUMEN?"))));
    EXPECT_TRUE(input()->text().isEmpty());
  }
}

// The conversation stays while the program runs: leaving the screen and coming back shows
// it whole, without a second greeting.
TEST_F(AssistantTest, AfterAnalysisGreetsByNameAndComingBackKeepsTheConversation) {
  load_small_restaurant();
  run_analysis();
  settle();
  const RestaurantChatbot* bot = &app->month().assistant();
  ASSERT_NE(bot, nullptr);
  app->show_section(QStringLiteral("chatbot"));
  settle();
  EXPECT_EQ(&app->month().assistant(), bot);  // the window's assistant is kept
  EXPECT_TRUE(view_text().contains(QStringLiteral("Casa Pepa")));
  const QString greeting_only = view_text();
  ask(QStringLiteral("costes"), false);
  click(QStringLiteral("chat_mensual"));
  EXPECT_GT(view_text().size(), greeting_only.size());
  // Taken before leaving, after a typed question and a button answer, so that both kinds of entry
  // must survive the change of screen.
  const QString conversation = view_text();

  app->show_section(QStringLiteral("inicio"));
  settle();
  app->show_section(QStringLiteral("chatbot"));
  settle();
  EXPECT_EQ(view_text(), conversation);
  ask(QStringLiteral("punto muerto"), true);
  // A new question must extend the restored text. The prefix check fails if coming back had
  // started an empty conversation.
  EXPECT_TRUE(view_text().startsWith(conversation));
  EXPECT_EQ(view_text().count(QStringLiteral("¡Hola!")), 1);
}

TEST_F(AssistantTest, EachAnswerScrollsTheViewToItsEnd) {
  load_small_restaurant();
  run_analysis();
  // The window is really shown so that the layout gives the text view its size; the scroll range
  // depends on it.
  app->show();
  app->show_section(QStringLiteral("chatbot"));
  settle();
  for (const char* q : {"resumen", "costes", "menu", "compara con el sector", "consejos"}) {
    ask(QString::fromUtf8(q), false);
    QScrollBar* bar = display()->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum()) << q;
  }
  // Proves that the answers overflowed the view. Without overflow the position and the maximum
  // would both be 0 and the checks in the loop would pass with no scrolling at all.
  EXPECT_GT(display()->verticalScrollBar()->maximum(), 0);
}

}  // namespace
}  // namespace fondalia::gui::testing
