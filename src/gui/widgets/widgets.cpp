#include "gui/widgets/widgets.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/shell/theme.hpp"

namespace fondalia::gui {

TableHeader make_table_header() {
  auto* header = new QFrame();
  header->setObjectName(QStringLiteral("TableHeader"));
  header->setAttribute(Qt::WA_StyledBackground, true);
  header->setStyleSheet(
      QStringLiteral("QFrame#TableHeader { background-color: %1; border-radius: 6px; }")
          .arg(hex("bg_light")));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(8, 6, 8, 6);
  row->setSpacing(6);
  return {header, row};
}

Card::Card(QWidget* parent, const QString& title) : QFrame(parent) {
  setProperty("panel", QStringLiteral("card"));
  setAttribute(Qt::WA_StyledBackground, true);
  setStyleSheet(
      QStringLiteral("QFrame[panel=\"card\"] { background-color: %1; border: 1px solid %2; "
                     "border-radius: %3px; }")
          .arg(hex("card_bg"), hex("card_border"))
          .arg(AppStyles::CARD_CORNER));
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
  body_->setContentsMargins(16, title.isEmpty() ? 12 : 4, 16, 12);
  body_->setSpacing(4);
  outer->addLayout(body_);
}

MetricCard::MetricCard(QWidget* parent, const QString& label, const QString& value,
                       const QString& unit, const QString& color_hex)
    : QFrame(parent) {
  setProperty("panel", QStringLiteral("metric"));
  setAttribute(Qt::WA_StyledBackground, true);
  setStyleSheet(QStringLiteral("QFrame[panel=\"metric\"] { background-color: %1; border: 1px solid "
                               "%2; border-radius: 10px; }")
                    .arg(hex("card_bg"), hex("card_border")));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 10, 14, 12);
  layout->setSpacing(2);
  label_ = make_label(label, AppStyles::FONT_SMALL, "text_muted", this);
  label_->setObjectName(QStringLiteral("MetricLabel"));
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
  // The field with the focus has a gold outline; a field whose text cannot be read has a
  // red one (property "invalido", set by the form that reads it).
  setStyleSheet(QStringLiteral("QLineEdit { background-color: %1; border: 1px solid %2; "
                               "border-radius: 8px; color: %3; padding: 0 8px; }"
                               "QLineEdit:focus { border: 2px solid %4; }"
                               "QLineEdit[invalido=\"true\"] { border: 2px solid %5; }")
                    .arg(hex("input_bg"), hex("input_border"), hex("text_white"), hex("gold"),
                         hex("danger")));
  QPalette p = palette();
  p.setColor(QPalette::PlaceholderText, qcolor("text_muted"));
  setPalette(p);
}

namespace {

struct ButtonColors {
  PaletteColor face;
  PaletteColor hover;
};

ButtonColors colors_for(ButtonStyle style) {
  if (style == button_style::secondary) return {"bg_light", "card_border"};
  if (style == button_style::gold) return {"gold", "gold_light"};
  if (style == button_style::success) return {"success", "success_pressed"};
  if (style == button_style::danger) return {"danger", "danger_pressed"};
  return {"accent", "accent_hover"};
}

}  // namespace

StyledButton::StyledButton(QWidget* parent, const QString& text, std::function<void()> command,
                           ButtonStyle style, int width)
    : QPushButton(text, parent) {
  const ButtonColors c = colors_for(style);
  const std::string_view name = style.name();
  style_ = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  const bool gold = style == button_style::gold;
  const QString face = hex(c.face);
  const QString fg = gold ? hex("bg_dark") : hex("text_white");
  setProperty("style_name", style_);
  setProperty("face", face);
  setProperty("fg", fg);
  setFixedSize(width, AppStyles::BUTTON_HEIGHT);
  setFont(make_font("Segoe UI", 13, true));
  setCursor(Qt::PointingHandCursor);
  setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; "
                               "border-radius: %4px; padding: 0 10px; }"
                               "QPushButton:hover { background-color: %3; }"
                               "QPushButton:pressed { background-color: %3; }"
                               "QPushButton:focus { border: 2px solid %5; }")
                    .arg(face, fg, hex(c.hover))
                    .arg(AppStyles::BUTTON_CORNER)
                    .arg(gold ? hex("text_white") : hex("gold")));
  if (command)
    QObject::connect(this, &QPushButton::clicked, this, [cmd = std::move(command)] { cmd(); });
}

// Return and Enter press the focused button, as Space does.
void StyledButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    animateClick();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void mark_invalid(QLineEdit* entry, bool invalid) {
  if (entry->property("invalido").toBool() == invalid) return;
  entry->setProperty("invalido", invalid);
  entry->style()->unpolish(entry);
  entry->style()->polish(entry);
}

}  // namespace fondalia::gui
