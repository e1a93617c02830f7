// Assistant screen: the three note buttons, the conversation view and the question entry.
// The conversation is kept by the window, so a new visit shows it again instead of a new
// greeting.
#pragma once

#include <functional>

#include "core/assistant/chatbot.hpp"
#include "gui/shell/screen.hpp"

class QPlainTextEdit;

namespace fondalia::gui {

class StyledEntry;

class AssistantScreen : public Screen {
 public:
  // `assistant` gives the window's assistant at the moment it is asked (an analysis run
  // replaces it); it is never null while the screen is built. `transcript` is the conversation so
  // far, kept by the window; the screen shows it and extends it.
  AssistantScreen(std::function<const RestaurantChatbot*()> assistant, QString* transcript);
  void on_shown() override;

  // Sends the entry's question (nothing when it is blank) and appends the answer.
  void send();
  // Appends an assistant message.
  void insert_answer(const QString& text);

  QPlainTextEdit* display() const { return display_; }
  StyledEntry* input() const { return input_; }

 private:
  std::function<const RestaurantChatbot*()> assistant_;
  QString* transcript_;
  QPlainTextEdit* display_ = nullptr;
  StyledEntry* input_ = nullptr;
};

}  // namespace fondalia::gui
