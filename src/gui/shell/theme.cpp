/*
 * Turns named palette colours and font styles into Qt values, builds coloured labels from them and
 * dresses the whole application. Colours pass through hex as "#rrggbb" text, which fills
 * stylesheets and label properties directly and becomes a QColor for palettes. apply_theme
 * installs the fonts, style, palette and stylesheet on the application, including the rules from
 * combo_box_style. Those rules match only lists that style_combo_box has marked.
 */
#include "gui/shell/theme.hpp"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPalette>
#include <QStyleFactory>

#include "core/model/config.hpp"
#include "gui/widgets/measured_label.hpp"
#include "gui/widgets/widgets.hpp"

namespace fondalia::gui {

QString hex(const PaletteColor& color) {
  const std::string_view h = color.hex();
  // The length goes along because a string_view need not end in a zero byte. The QString holds its
  // own copy, so it may outlive the colour.
  return QString::fromLatin1(h.data(), static_cast<qsizetype>(h.size()));
}

QColor qcolor(const PaletteColor& color) {
  return QColor(hex(color));
}

QFont make_font(const char* family, int size, bool bold) {
  QFont f(QString::fromUtf8(family));
  // Sizes are design pixels: the fixed widths of buttons, columns and entries were laid
  // out for them, so text keeps fitting whatever the screen's dots per inch.
  f.setPixelSize(size);
  f.setBold(bold);
  return f;
}

QFont make_font(const FontStyle& style) {
  return make_font(style.family, style.size, style.bold);
}

// Writes the "fg" property and the palette together; changing the palette alone would leave the
// property reporting the old colour.
void set_label_color(QLabel* label, const QString& color_hex) {
  label->setProperty("fg", color_hex);
  // A palette colour rather than a per-label style sheet: screens hold hundreds of labels
  // and each style sheet costs a style of its own.
  QPalette p = label->palette();
  // Without a colour group, setColor fills the active, inactive and disabled groups alike, so a
  // disabled label keeps this colour instead of the application's muted one.
  p.setColor(QPalette::WindowText, QColor(color_hex));
  p.setColor(QPalette::Text, QColor(color_hex));
  label->setPalette(p);
}

QLabel* make_label_hex(const QString& text, const FontStyle& font, const QString& color_hex,
                       QWidget* parent) {
  auto* label = new MeasuredLabel(text, parent);
  label->setFont(make_font(font));
  set_label_color(label, color_hex);
  // Under Qt's default automatic format, a text such as "<b>x</b>" would be read as markup; here
  // it shows exactly as given.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* make_label(const QString& text, const FontStyle& font, const PaletteColor& color,
                   QWidget* parent) {
  return make_label_hex(text, font, hex(color), parent);
}

void apply_theme(QApplication& app) {
  // Where the design fonts are missing, DejaVu stands in at the same sizes; colour emoji
  // come from Noto Color Emoji whatever the main family.
  const QString emoji = QStringLiteral("Noto Color Emoji");
  const QStringList families = QFontDatabase::families();
  // Each family is checked on its own: a system with Consolas but no Segoe UI gets only this
  // substitution. The substitutes are tried in list order, so the text font stands before the
  // emoji font.
  if (!families.contains(QStringLiteral("Segoe UI")))
    QFont::insertSubstitutions(QStringLiteral("Segoe UI"), {QStringLiteral("DejaVu Sans"), emoji});
  if (!families.contains(QStringLiteral("Consolas")))
    QFont::insertSubstitutions(QStringLiteral("Consolas"),
                               {QStringLiteral("DejaVu Sans Mono"), emoji});

  // The application takes ownership of the style object. Fusion draws its controls from the
  // palette, so the roles set below also colour widgets that no stylesheet rule reaches.
  app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

  QPalette p;
  const QColor window = qcolor("bg_dark");
  const QColor base = qcolor("input_bg");
  const QColor text = qcolor("text_white");
  const QColor accent = qcolor("toolkit_accent");  // every part no screen colours itself
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, qcolor("card_bg"));
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::PlaceholderText, qcolor("text_muted"));
  p.setColor(QPalette::Button, qcolor("bg_light"));
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::BrightText, qcolor("accent"));
  p.setColor(QPalette::Highlight, accent);
  p.setColor(QPalette::HighlightedText, text);
  p.setColor(QPalette::ToolTipBase, qcolor("card_bg"));
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::Link, qcolor("gold"));
  // The disabled colours must come after the general ones: setColor without a group also writes
  // the disabled group, so setting Text later would replace text_muted with text_white.
  p.setColor(QPalette::Disabled, QPalette::Text, qcolor("text_muted"));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, qcolor("text_muted"));
  p.setColor(QPalette::Disabled, QPalette::WindowText, qcolor("text_muted"));
  app.setPalette(p);

  QFont body = make_font(AppStyles::FONT_BODY);
  app.setFont(body);

  // The markers are filled before the other two sheets are joined on, so numbering is local to
  // each sheet: %4 is bg_dark here but bg_light in combo_box_style. A sheet added to this sum must
  // arrive with its own markers already replaced.
  app.setStyleSheet(
      QStringLiteral("QToolTip { color: %1; background-color: %2; border: 1px solid %3; "
                     "padding: 4px; }"
                     "QScrollArea { background: %4; border: none; }"
                     "QScrollBar:vertical { background: %4; width: 12px; margin: 0; }"
                     "QScrollBar::handle:vertical { background: %3; border-radius: 6px; "
                     "min-height: 30px; }"
                     "QScrollBar::handle:vertical:hover { background: %5; }"
                     "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { "
                     "height: 0; }"
                     "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { "
                     "background: none; }"
                     "QScrollBar:horizontal { background: %4; height: 12px; margin: 0; }"
                     "QScrollBar::handle:horizontal { background: %3; border-radius: 6px; "
                     "min-width: 30px; }"
                     "QScrollBar::handle:horizontal:hover { background: %5; }"
                     "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { "
                     "width: 0; }"
                     "QWidget#ScrollContent { background-color: %4; }")
          .arg(hex("text_white"), hex("card_bg"), hex("card_border"), hex("bg_dark"),
               hex("bg_light")) +
      shared_widget_style() + combo_box_style());
}

// Returns rules with their colours filled in, ready to join a larger stylesheet. The drop-down
// repeats the list's 8 px radius on its right corners, since its own background would otherwise
// paint square corners over the rounded border.
QString combo_box_style() {
  return QStringLiteral(
             "QComboBox[styled_combo=\"true\"] { background-color: %1; border: 1px solid %2; "
             "border-radius: 8px; color: %3; padding: 0 8px; }"
             "QComboBox[styled_combo=\"true\"]::drop-down { background-color: %4; width: 24px; "
             "border: none; border-top-right-radius: 8px; border-bottom-right-radius: 8px; }"
             "QComboBox[styled_combo=\"true\"]::down-arrow { image: url(:/assets/arrow_down.png); "
             "width: 12px; height: 8px; }"
             "QComboBox[styled_combo=\"true\"] QAbstractItemView { background-color: %5; "
             "color: %3; selection-background-color: %4; border: 1px solid %6; }")
      .arg(hex("input_bg"), hex("input_border"), hex("text_white"), hex("bg_light"), hex("card_bg"),
           hex("card_border"));
}

void style_combo_box(QComboBox* combo) {
  // Marked before it is made editable or shown, the list styles its parts (the entry, the
  // drop-down) with these rules from the start.
  Q_ASSERT(!combo->isEditable() && !combo->testAttribute(Qt::WA_WState_Polished));
  // The selector compares the property as text, and a bool true reads as "true". Qt matches such
  // selectors when it polishes a widget, so a mark set later would not show until the widget is
  // polished again. Builds with Q_ASSERT disabled do not check this order, so callers must keep to
  // it.
  combo->setProperty("styled_combo", true);
}

}  // namespace fondalia::gui
