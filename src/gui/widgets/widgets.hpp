// The shared widgets every screen is built from.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

#include "gui/shell/theme.hpp"
#include "gui/widgets/measured_label.hpp"

class QHBoxLayout;
class QVBoxLayout;

namespace fondalia::gui {

// The shaded header strip over a table of rows; column titles go into its row layout.
struct TableHeader {
  QFrame* frame;
  QHBoxLayout* row;
};
TableHeader make_table_header();

// Rounded panel in the card colours, with an optional gold heading at its top left.
// Content goes into body().
class Card : public QFrame {
 public:
  explicit Card(QWidget* parent = nullptr, const QString& title = {});
  QVBoxLayout* body() const { return body_; }
  QLabel* title_label() const { return title_; }

 private:
  QVBoxLayout* body_ = nullptr;
  QLabel* title_ = nullptr;
};

// A key figure: a small muted label over a large value (already formatted) and its unit.
class MetricCard : public QFrame {
 public:
  MetricCard(QWidget* parent, const QString& label, const QString& value, const QString& unit = {},
             const QString& color_hex = {});
  QLabel* label() const { return label_; }
  QLabel* value_label() const { return value_; }

 private:
  QLabel* label_ = nullptr;
  QLabel* value_ = nullptr;
};

// One-line entry, 38 pixels high, in the input colours.
class StyledEntry : public QLineEdit {
 public:
  explicit StyledEntry(QWidget* parent = nullptr, const QString& placeholder = {}, int width = 200);
};

// One of the buttons' five looks, named in the code: "primary", "secondary", "gold",
// "success" or "danger". Like a palette colour, the name is looked up while the program is
// built, so a misspelt style stops the build instead of drawing another button.
class ButtonStyle {
 public:
  static constexpr std::array<std::string_view, 5> NAMES = {"primary", "secondary", "gold",
                                                            "success", "danger"};
  // Implicit on purpose: a quoted name reads as the style it names.
  consteval ButtonStyle(const char* name) : index_(find(name)) {}
  constexpr std::string_view name() const { return NAMES[index_]; }
  constexpr bool operator==(const ButtonStyle&) const = default;

 private:
  static consteval std::size_t find(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i) {
      if (NAMES[i] == name) return i;
    }
    throw "not a button style";  // reached only at build time, where it is the error shown
  }
  std::size_t index_;
};

// The styles as constants, for a style chosen by a rule: cond ? button_style::gold : ...
namespace button_style {
inline constexpr ButtonStyle primary{"primary"};
inline constexpr ButtonStyle secondary{"secondary"};
inline constexpr ButtonStyle gold{"gold"};
inline constexpr ButtonStyle success{"success"};
inline constexpr ButtonStyle danger{"danger"};
}  // namespace button_style

// A button in one of the five styles. The style and face colour are readable from the
// "style_name" and "face" properties.
class StyledButton : public QPushButton {
 public:
  StyledButton(QWidget* parent, const QString& text, std::function<void()> command,
               ButtonStyle style = button_style::primary, int width = 180);
  QString style_name() const { return style_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString style_;
};

// The looks of the widgets above (cards, metric cards, table headers, entries and the five
// button styles), selected by their properties and object names. Part of the application's
// stylesheet (apply_theme): kept there once rather than on each widget, a screen's widgets
// are styled once when shown instead of again each time a part of the screen is put into
// another while it is built.
QString shared_widget_style();

// Outlines an entry in red while its text cannot be read (and clears the outline).
void mark_invalid(QLineEdit* entry, bool invalid);

}  // namespace fondalia::gui
