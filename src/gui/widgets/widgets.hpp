// The shared widgets every screen is built from.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <concepts>
#include <functional>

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

// Button in one of the five styles ("primary", "secondary", "gold", "success", "danger");
// an unknown style looks like "primary". The chosen style and face colour are readable
// from the "style_name" and "face" properties.
class StyledButton : public QPushButton {
 public:
  StyledButton(QWidget* parent, const QString& text, std::function<void()> command,
               const QString& style = QStringLiteral("primary"), int width = 180);
  QString style_name() const { return style_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString style_;
};

// Outlines an entry in red while its text cannot be read (and clears the outline).
void mark_invalid(QLineEdit* entry, bool invalid);

}  // namespace fondalia::gui
