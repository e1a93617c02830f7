/*
 * Builds the shared panels, entry and buttons, and writes the one stylesheet that draws them. The
 * constructors set sizes, fonts, object names and dynamic properties such as "panel" and
 * "style_name", while shared_widget_style() holds the rules that select on those names, so the two
 * sides must change together. Button colours come from colors_for() in both places, which keeps a
 * button's "face" property equal to the colour its rule paints.
 */
#include "gui/widgets/widgets.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/shell/theme.hpp"

namespace fondalia::gui {

// The frame is made without a parent, so the caller has to place it in a layout or give it an
// owner. The row layout belongs to the frame and goes with it.
TableHeader make_table_header() {
  auto* header = new QFrame();
  header->setObjectName(QStringLiteral("TableHeader"));
  header->setAttribute(Qt::WA_StyledBackground, true);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(8, 6, 8, 6);
  row->setSpacing(6);
  return {header, row};
}

// Without a title no heading is made and title_label() returns null, while body() can be used
// either way.
Card::Card(QWidget* parent, const QString& title) : QFrame(parent) {
  setProperty("panel", QStringLiteral("card"));
  setAttribute(Qt::WA_StyledBackground, true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  if (!title.isEmpty()) {
    title_ = make_label(title, AppStyles::FONT_HEADING, "gold", this);
    title_->setObjectName(QStringLiteral("CardTitle"));
    title_->setContentsMargins(16, 12, 0, 4);
    outer->addWidget(title_);
  }
  body_ = new QVBoxLayout();
  // Under a heading, which brings its own 12 pixels above and 4 below, the content needs only 4
  // more; without one it keeps the 12 pixels from the card's edge itself.
  body_->setContentsMargins(16, title.isEmpty() ? 12 : 4, 16, 12);
  body_->setSpacing(4);
  outer->addLayout(body_);
}

MetricCard::MetricCard(QWidget* parent, const QString& label, const QString& value,
                       const QString& unit, const QString& color_hex)
    : QFrame(parent) {
  setProperty("panel", QStringLiteral("metric"));
  setAttribute(Qt::WA_StyledBackground, true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 10, 14, 12);
  layout->setSpacing(2);
  label_ = make_label(label, AppStyles::FONT_SMALL, "text_muted", this);
  label_->setObjectName(QStringLiteral("MetricLabel"));
  // The unit is joined without a space: "24" and "%" show as "24%", so a unit that needs a gap
  // must bring it.
  const QString shown = unit.isEmpty() ? value : value + unit;
  value_ = make_label(shown, FontStyle{"Segoe UI", 22, true},
                      color_hex.isEmpty() ? hex("text_white") : color_hex, this);
  value_->setObjectName(QStringLiteral("MetricValue"));
  layout->addWidget(label_);
  layout->addWidget(value_);
}

StyledEntry::StyledEntry(QWidget* parent, const QString& placeholder, int width)
    : QLineEdit(parent) {
  setPlaceholderText(placeholder);
  setFixedHeight(38);
  setFixedWidth(width);
  setFont(make_font(AppStyles::FONT_BODY));
  setProperty("styled_entry", true);  // its look: shared_widget_style()
  // palette() is read into a copy, so the changed colour takes effect only once the copy is set
  // back.
  QPalette p = palette();
  p.setColor(QPalette::PlaceholderText, qcolor("text_muted"));
  setPalette(p);
}

namespace {

// Palette names for one button style. There is no pressed colour: the stylesheet uses `hover` for
// both states.
struct ButtonColors {
  PaletteColor face;
  PaletteColor hover;
  PaletteColor fg;     // the text
  PaletteColor focus;  // the outline of the focused button
};

// Primary is the fallthrough, so a style added to ButtonStyle::NAMES takes the primary colours
// until it gets a line here.
ButtonColors colors_for(ButtonStyle style) {
  if (style == button_style::secondary) return {"bg_light", "card_border", "text_white", "gold"};
  if (style == button_style::gold) return {"gold", "gold_light", "bg_dark", "text_white"};
  if (style == button_style::success) return {"success", "success_pressed", "text_white", "gold"};
  if (style == button_style::danger) return {"danger", "danger_pressed", "text_white", "gold"};
  return {"accent", "accent_hover", "text_white", "gold"};
}

}  // namespace

// Each block fills its own placeholders before it is appended, so numbering restarts at %1. The
// order of the entry rules matters: the ":focus" and "invalido" selectors weigh the same, and the
// later one wins, which keeps an unreadable entry red even while it has the focus.
QString shared_widget_style() {
  QString rules = QStringLiteral("QFrame#TableHeader { background-color: %1; border-radius: 6px; }")
                      .arg(hex("bg_light"));
  // The dish table of the data form: its header strip and each row's delete button.
  rules += QStringLiteral(
               "QFrame#DishHeader { background-color: %1; border-radius: 6px; }"
               "QPushButton#delete_row { background-color: %2; color: %3; border: "
               "none; border-radius: 6px; }"
               "QPushButton#delete_row:hover { background-color: #c0392b; }")
               .arg(hex("bg_light"), hex("danger"), hex("text_white"));
  rules += QStringLiteral(
               "QFrame[panel=\"card\"] { background-color: %1; border: 1px solid %2; "
               "border-radius: %3px; }")
               .arg(hex("card_bg"), hex("card_border"))
               .arg(AppStyles::CARD_CORNER);
  rules += QStringLiteral(
               "QFrame[panel=\"metric\"] { background-color: %1; border: 1px solid "
               "%2; border-radius: 10px; }")
               .arg(hex("card_bg"), hex("card_border"));
  // The entry with the focus has a gold outline; one whose text cannot be read has a red one
  // (property "invalido", set by the form that reads it).
  rules +=
      QStringLiteral(
          "QLineEdit[styled_entry=\"true\"] { background-color: %1; border: 1px "
          "solid %2; border-radius: 8px; color: %3; padding: 0 8px; }"
          "QLineEdit[styled_entry=\"true\"]:focus { border: 2px solid %4; }"
          "QLineEdit[styled_entry=\"true\"][invalido=\"true\"] { border: 2px "
          "solid %5; }")
          .arg(hex("input_bg"), hex("input_border"), hex("text_white"), hex("gold"), hex("danger"));
  // The styles are listed by hand; one left out here would get no rule and lose its look.
  for (const ButtonStyle style :
       {button_style::primary, button_style::secondary, button_style::gold, button_style::success,
        button_style::danger}) {
    const ButtonColors c = colors_for(style);
    const std::string_view name = style.name();
    const QString button =
        QStringLiteral("QPushButton[style_name=\"%1\"]")
            .arg(QLatin1StringView(name.data(), static_cast<qsizetype>(name.size())));
    // arg() fills the lowest numbers still open, so the calls must stay in this order: the first
    // takes %1 to %4, the corner radius %5 and the focus colour %6. Hover changes only the
    // background and focus only the border, so a button in both states shows both.
    rules += QStringLiteral(
                 "%1 { background-color: %2; color: %3; border: none; "
                 "border-radius: %5px; padding: 0 10px; }"
                 "%1:hover { background-color: %4; }"
                 "%1:pressed { background-color: %4; }"
                 "%1:focus { border: 2px solid %6; }")
                 .arg(button, hex(c.face), hex(c.fg), hex(c.hover))
                 .arg(AppStyles::BUTTON_CORNER)
                 .arg(hex(c.focus));
  }
  return rules;
}

StyledButton::StyledButton(QWidget* parent, const QString& text, std::function<void()> command,
                           ButtonStyle style, int width)
    : QPushButton(text, parent) {
  const ButtonColors c = colors_for(style);
  const std::string_view name = style.name();
  style_ = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  // Its look comes from shared_widget_style() by the "style_name" property.
  setProperty("style_name", style_);
  // No rule selects on "face" or "fg"; they only make the colours readable from the button.
  setProperty("face", hex(c.face));
  setProperty("fg", hex(c.fg));
  setFixedSize(width, AppStyles::BUTTON_HEIGHT);
  setFont(make_font("Segoe UI", 13, true));
  setCursor(Qt::PointingHandCursor);
  // Calling an empty std::function throws, so a button without a command is left unconnected.
  if (command)
    QObject::connect(this, &QPushButton::clicked, this, [cmd = std::move(command)] { cmd(); });
}

// Return and Enter press the focused button, as Space does.
void StyledButton::keyPressEvent(QKeyEvent* event) {
  // Key_Enter is the keypad's key. animateClick() shows the button going down and emits clicked on
  // release, a moment later. Returning here leaves the event accepted, so the key does not go on
  // to the parent widget.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    animateClick();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void mark_invalid(QLineEdit* entry, bool invalid) {
  // A property that was never set reads as false, so clearing an unmarked entry does nothing, and
  // repeated calls with the same state cost no restyling.
  if (entry->property("invalido").toBool() == invalid) return;
  entry->setProperty("invalido", invalid);
  // Qt matches property selectors when a widget is polished, so a changed property alone would
  // leave the old outline in place.
  entry->style()->unpolish(entry);
  entry->style()->polish(entry);
}

}  // namespace fondalia::gui
