// Small helpers shared by the screens.
#pragma once

#include <QLabel>
#include <QLayout>
#include <QString>
#include <string>
#include <string_view>

#include "gui/shell/theme.hpp"

namespace fondalia::gui {

inline QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline QString qs(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline QString qs(const char* s) {
  return QString::fromUtf8(s);
}

// "1 plato", "3 platos": a count with its noun in the number it takes.
inline QString count_text(long long n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

// A left-aligned label that wraps at `wrap` pixels.
inline QLabel* wrapped_label(const QString& text, const FontStyle& font, const PaletteColor& color,
                             int wrap = 800) {
  QLabel* l = make_label(text, font, color);
  l->setWordWrap(true);
  l->setMaximumWidth(wrap);
  l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return l;
}

}  // namespace fondalia::gui
