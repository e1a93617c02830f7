// The window's look in one place: palette colours by name, the fonts and sizes every
// screen uses, and the application-wide dark theme (Fusion style, palette, stylesheet).
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <concepts>

#include "core/model/config.hpp"

class QApplication;
class QComboBox;
class QLabel;
class QWidget;

namespace fondalia::gui {

// "#rrggbb" of a palette colour.
QString hex(const PaletteColor& color);
QColor qcolor(const PaletteColor& color);

struct FontStyle {
  const char* family;
  int size;  // design size, drawn as pixels
  bool bold;
};

namespace AppStyles {
inline constexpr FontStyle FONT_TITLE{"Segoe UI", 28, true};
inline constexpr FontStyle FONT_SUBTITLE{"Segoe UI", 18, false};
inline constexpr FontStyle FONT_HEADING{"Segoe UI", 16, true};
inline constexpr FontStyle FONT_BODY{"Segoe UI", 13, false};
inline constexpr FontStyle FONT_SMALL{"Segoe UI", 11, false};
inline constexpr FontStyle FONT_TINY{"Segoe UI", 9, false};
inline constexpr FontStyle FONT_MONO{"Consolas", 12, false};
inline constexpr int PADDING = 20;
inline constexpr int CARD_CORNER = 12;
inline constexpr int BUTTON_CORNER = 8;
inline constexpr int BUTTON_HEIGHT = 40;
}  // namespace AppStyles

QFont make_font(const FontStyle& style);
QFont make_font(const char* family, int size, bool bold = false);

// A label in the given font and text colour. The colour is kept in the label's "fg"
// property as "#rrggbb" so that callers (and tests) can read which colour a rule chose.
// It is a MeasuredLabel (gui/widgets/measured_label.hpp): its sizes are measured once per
// text, font and box.
QLabel* make_label(const QString& text, const FontStyle& font, const PaletteColor& color,
                   QWidget* parent = nullptr);
// The same with a colour worked out while running ("#rrggbb").
QLabel* make_label_hex(const QString& text, const FontStyle& font, const QString& color_hex,
                       QWidget* parent = nullptr);
// make_label with a run-time "#rrggbb". It takes a QString only, never a quoted text, so that a
// quoted name always goes to the palette overload above and is checked when built.
template <std::same_as<QString> Hex>
QLabel* make_label(const QString& text, const FontStyle& font, const Hex& color_hex,
                   QWidget* parent = nullptr) {
  return make_label_hex(text, font, color_hex, parent);
}
// Changes the text colour of a label made by make_label.
void set_label_color(QLabel* label, const QString& color_hex);

// The drop-down lists' look: style_combo_box marks a new list (before it is made editable or
// shown) for the rules of combo_box_style, which apply_theme puts in the application's
// stylesheet (once for every list, rather than a stylesheet on each). The arrow is the
// program's own picture (:/assets).
void style_combo_box(QComboBox* combo);
QString combo_box_style();

// Fusion style, the dark palette with a blue accent, the font substitutes (DejaVu for
// Segoe UI / Consolas, colour emoji after them) and the shared stylesheet.
void apply_theme(QApplication& app);

}  // namespace fondalia::gui
