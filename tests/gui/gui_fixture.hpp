// Shared pieces of the GUI tests: a scripted dialog service that records every message
// and answers file dialogs from a queue, and helpers to find widgets by text.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/screens/manual_form.hpp"
#include "gui/screens/screen_data_input.hpp"
#include "gui/shell/kitchora_app.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui::testing {

struct ShownMessage {
  MessageKind kind;
  QString title;
  QString text;
};

struct Question {
  QString title;
  QString text;
  QString accept_label;  // empty for "¿Guardar los cambios?"
};

struct FileAsk {
  QString title;
  QString proposed_name;
  QList<FileFilter> filters;
  QString default_suffix;
};

class FakeDialogs : public DialogService {
 public:
  std::vector<ShownMessage> messages;
  std::vector<FileAsk> asks;
  // Answers for the next file dialogs, in order; an empty queue cancels.
  std::deque<std::optional<QString>> answers;
  std::vector<Question> questions;
  // Answers for the next confirmations and save-changes questions, in order; an empty
  // queue cancels.
  std::deque<bool> confirmations;
  std::deque<SaveChoice> save_choices;
  // The sales exports whose columns were asked for (file name, header texts), and the
  // answers for the next ones, in order; an empty queue cancels.
  std::vector<std::pair<QString, QStringList>> column_asks;
  std::deque<ColumnChoice> column_answers;

  std::optional<ColumnChoice> choose_columns(const QString& file_name,
                                             const QStringList& columns) override {
    column_asks.emplace_back(file_name, columns);
    if (column_answers.empty()) return std::nullopt;
    const ColumnChoice c = column_answers.front();
    column_answers.pop_front();
    return c;
  }

  bool confirm(const QString& title, const QString& text, const QString& accept_label) override {
    questions.push_back({title, text, accept_label});
    if (confirmations.empty()) return false;
    const bool yes = confirmations.front();
    confirmations.pop_front();
    return yes;
  }
  SaveChoice ask_save_changes(const QString& title, const QString& text) override {
    questions.push_back({title, text, QString()});
    if (save_choices.empty()) return SaveChoice::cancel;
    const SaveChoice c = save_choices.front();
    save_choices.pop_front();
    return c;
  }

  void message(MessageKind kind, const QString& title, const QString& text) override {
    messages.push_back({kind, title, text});
  }
  std::optional<QString> save_file(const QString& title, const QString& proposed_name,
                                   const QList<FileFilter>& filters,
                                   const QString& default_suffix) override {
    asks.push_back({title, proposed_name, filters, default_suffix});
    return next();
  }
  std::optional<QString> open_file(const QString& title,
                                   const QList<FileFilter>& filters) override {
    asks.push_back({title, QString(), filters, QString()});
    return next();
  }

 private:
  std::optional<QString> next() {
    if (answers.empty() || !answers.front()) {
      if (!answers.empty()) answers.pop_front();
      return std::nullopt;
    }
    QString a = std::move(*answers.front());
    answers.pop_front();
    return a;
  }
};

inline void settle() {
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

// Runs the event loop until `done` holds (background work reporting back) or `seconds` pass;
// gives whether it held.
inline bool settle_until(const std::function<bool()>& done, int seconds = 60) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(2);
  }
  settle();
  return true;
}

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override { make_app(); }
  void TearDown() override {
    app.reset();
    settle();
  }
  // What the window wrote for the terminal, line by line.
  std::vector<std::string> console_lines;
  // The window's clock; a test may change it before calling make_app again.
  Clock clock = Clock::fixed_day(std::chrono::year{2026} / 3 / 15);
  void make_app() {
    app.reset();
    dialogs = std::make_shared<FakeDialogs>();
    AppOptions options;
    options.dialogs = dialogs;
    options.clock = clock;
    options.check_updates = false;
    // Never the user's own register.
    options.register_dir = register_dir.path();
    options.month_dir = month_dir.path();
    options.kitchen_db = kitchen_dir.path() + QStringLiteral("/cocina.sqlite");
    options.console = [this](const std::string& line) { console_lines.push_back(line); };
    app = std::make_unique<KitchoraApp>(options);
    settle();
  }

  QWidget* screen() const { return app->main_area(); }

  // The owner's two big moves, through the buttons that make them.
  void load_demo() {
    app->show_section(QStringLiteral("inicio"));
    settle();
    click(QStringLiteral("welcome_demo"));
  }
  // "🚀 Lanzar Análisis →" on the review of the month as it stands.
  void run_analysis() {
    app->show_section(QStringLiteral("revision"));
    settle();
    click(QStringLiteral("review_launch"));
  }

  // The screen shown, as the class a test expects; a different screen fails the test.
  template <class S>
  S& on_screen() const {
    S* shown = app->current_screen_as<S>();
    if (!shown) throw std::logic_error("the screen shown is not the expected one");
    return *shown;
  }
  // The manual form of the data screen shown.
  ManualForm& form() const {
    ManualForm* f = on_screen<DataInputScreen>().manual_form();
    if (!f) throw std::logic_error("the data screen shows no manual form");
    return *f;
  }

  // Every label text on the current screen.
  QStringList label_texts() const {
    QStringList out;
    for (QLabel* l : screen()->findChildren<QLabel*>())
      out << l->text();
    return out;
  }
  QLabel* label_with_text(const QString& text) const {
    for (QLabel* l : screen()->findChildren<QLabel*>())
      if (l->text() == text) return l;
    return nullptr;
  }

  // The screen shown fits the window's present width: nothing needs a horizontal scroll bar.
  void expect_no_sideways_scroll(const QString& where = {}) const {
    // The scroll bars follow the content's layout one round of events later.
    settle();
    settle();
    const QScrollArea* scroll = app->current_scroll();
    if (!scroll) {
      QWidget* shown = app->current_screen();
      ASSERT_NE(shown, nullptr) << where.toStdString();
      EXPECT_LE(shown->minimumSizeHint().width(), screen()->width()) << where.toStdString();
      return;
    }
    EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width())
        << where.toStdString();
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << where.toStdString();
  }
  template <class W = QWidget>
  W* named(const QString& name) const {
    return screen()->findChild<W*>(name);
  }
  void click(const QString& object_name) {
    auto* button = named<QPushButton>(object_name);
    ASSERT_NE(button, nullptr) << object_name.toStdString();
    button->click();
    settle();
  }
  void type(const QString& key, const QString& text) {
    const auto& entries = form().entries();
    auto it = entries.find(key);
    ASSERT_NE(it, entries.end()) << key.toStdString();
    it->second->setText(text);
  }
  void type_row(std::size_t i, const QString& nombre, const QString& precio, const QString& coste,
                const QString& unidades) {
    ASSERT_LT(i, form().rows().size());
    const PlatoRow& r = form().rows()[i];
    r.nombre->setText(nombre);
    r.precio->setText(precio);
    r.coste_mp->setText(coste);
    r.unidades->setText(unidades);
  }

  QTemporaryDir register_dir;
  QTemporaryDir month_dir;    // never the user's own history of months
  QTemporaryDir kitchen_dir;  // nor the user's own kitchen
  std::shared_ptr<FakeDialogs> dialogs;
  std::unique_ptr<KitchoraApp> app;
};

}  // namespace fondalia::gui::testing
