/*
 * Reads printed quantities and pack descriptions and states them in the units of use: kg, l or ud.
 * Regular expressions find the figures and unit words, number() settles what commas and points
 * mean, and scale_of() gives the unit and the factor to multiply by. leer_cantidad accepts a text
 * that is wholly a quantity, while leer_envase searches inside a description, trying the most
 * specific forms first. Text that cannot be read gives an empty optional, not a zero.
 */
#include "kitchen/units.hpp"

#include <QRegularExpression>
#include <QString>

#include <cmath>

namespace fondalia::kitchen {

namespace {

QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QRegularExpression rx(const QString& pattern) {
  return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption |
                                         QRegularExpression::CaseInsensitiveOption);
}

// Decoding as UTF-8 matters for the patterns that hold "ó" or "½". Descriptions are lowered but
// keep their accents, hence "cart[oó]n".
QRegularExpression rx(const char* pattern) {
  return rx(QString::fromUtf8(pattern));
}

// A number as a person prints it on a quantity: "1,5" and "1.5" are decimals, "1.200" and
// "1.234,5" group thousands, "0.150" (a scale ticket's weight) is a decimal.
std::optional<double> number(const QString& text) {
  QString t = text;
  t.remove(QLatin1Char(' '));
  const qsizetype comma = t.lastIndexOf(QLatin1Char(','));
  const qsizetype point = t.lastIndexOf(QLatin1Char('.'));
  if (comma >= 0 && point >= 0) {
    // With both signs present, the last one is the decimal mark: "1.234,5" and "1,234.5" both
    // become 1234.5.
    if (comma > point) {
      t.remove(QLatin1Char('.'));
      t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else {
      t.remove(QLatin1Char(','));
    }
  } else if (comma >= 0) {
    if (t.count(QLatin1Char(',')) > 1)
      t.remove(QLatin1Char(','));
    else
      t.replace(QLatin1Char(','), QLatin1Char('.'));
  } else if (point >= 0) {
    // The first digit may not be zero, which is what keeps "0.150" a decimal while "1.200" becomes
    // 1200. Several points that do not form groups of three, as in "1.2.3", are refused.
    static const QRegularExpression grouped(QStringLiteral(R"(^[1-9]\d{0,2}(?:\.\d{3})+$)"));
    if (t.count(QLatin1Char('.')) > 1 || grouped.match(t).hasMatch()) {
      if (!grouped.match(t).hasMatch()) return std::nullopt;
      t.remove(QLatin1Char('.'));
    }
  }
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The factor is how many units of use one written unit holds: 0.001 for "g" in kg, 12 for "docena"
// in ud.
struct Scale {
  Unidad unidad;
  double factor;
};

// Every spelling of a measure unit, with what it is worth in a unit of use.
std::optional<Scale> scale_of(const QString& word) {
  // Points are removed so that "Kg." and "kg" find the same entry. A unit word added to the
  // patterns below needs an entry in this table too, or its match is discarded.
  const QString w = word.toLower().remove(QLatin1Char('.'));
  static const std::pair<const char*, Scale> table[] = {
      {"kg", {Unidad::kg, 1}},      {"kgs", {Unidad::kg, 1}},       {"kilo", {Unidad::kg, 1}},
      {"kilos", {Unidad::kg, 1}},   {"kilogramo", {Unidad::kg, 1}}, {"kilogramos", {Unidad::kg, 1}},
      {"k", {Unidad::kg, 1}},       {"g", {Unidad::kg, 0.001}},     {"gr", {Unidad::kg, 0.001}},
      {"grs", {Unidad::kg, 0.001}}, {"gramo", {Unidad::kg, 0.001}}, {"gramos", {Unidad::kg, 0.001}},
      {"l", {Unidad::l, 1}},        {"lt", {Unidad::l, 1}},         {"lts", {Unidad::l, 1}},
      {"litro", {Unidad::l, 1}},    {"litros", {Unidad::l, 1}},     {"ml", {Unidad::l, 0.001}},
      {"cl", {Unidad::l, 0.01}},    {"cc", {Unidad::l, 0.001}},     {"dl", {Unidad::l, 0.1}},
      {"ud", {Unidad::ud, 1}},      {"uds", {Unidad::ud, 1}},       {"u", {Unidad::ud, 1}},
      {"un", {Unidad::ud, 1}},      {"und", {Unidad::ud, 1}},       {"unds", {Unidad::ud, 1}},
      {"unidad", {Unidad::ud, 1}},  {"unidades", {Unidad::ud, 1}},  {"pieza", {Unidad::ud, 1}},
      {"piezas", {Unidad::ud, 1}},  {"pza", {Unidad::ud, 1}},       {"pzas", {Unidad::ud, 1}},
      {"docena", {Unidad::ud, 12}}, {"docenas", {Unidad::ud, 12}},  {"dz", {Unidad::ud, 12}},
      {"doc", {Unidad::ud, 12}},
  };
  for (const auto& [name, s] : table)
    if (w == QString::fromUtf8(name)) return s;
  return std::nullopt;
}

// This piece and kNumber hold one capturing group each, and leer_envase reads its captures by
// position, so another capturing group here would shift them.
const char* const kMeasureUnits =
    R"((kgs?|kilos?|kilogramos?|gr?s?|gramos?|lts?|l|litros?|ml|cl|cc|dl)\.?)";
const char* const kNumber = R"((\d+(?:[.,]\d+)?))";

}  // namespace

std::string_view unidad_nombre(Unidad u) {
  switch (u) {
    case Unidad::kg:
      return "kg";
    case Unidad::l:
      return "l";
    case Unidad::ud:
      break;
  }
  // These names are spellings that unidad_de_texto reads back to the same unit.
  return "ud";
}

std::optional<Unidad> unidad_de_texto(std::string_view text) {
  const auto s = scale_of(qs(text).trimmed());
  // Only a unit is returned, so a spelling with another factor is refused: accepting "g" as kg
  // would make the caller's figure a thousand times too large.
  if (!s || s->factor != 1.0) return std::nullopt;
  return s->unidad;
}

std::optional<CantidadLeida> leer_cantidad(std::string_view text) {
  // The whole text must be one number with an optional unit word, and no sign is admitted, so "-2"
  // reads as nothing.
  static const QRegularExpression re = rx(R"(^\s*(\d+(?:[.,]\d+)*)\s*([\p{L}.]+)?\s*$)");
  const auto m = re.match(qs(text));
  if (!m.hasMatch()) return std::nullopt;
  const auto n = number(m.captured(1));
  if (!n || *n < 0) return std::nullopt;
  CantidadLeida out{*n, std::nullopt};
  if (m.hasCaptured(2) && !m.captured(2).isEmpty()) {
    const auto s = scale_of(m.captured(2));
    // An unknown word voids the reading instead of leaving a bare number whose unit was lost.
    // Known ones are scaled: "250 g" gives 0.25 kg and "2 docenas" 24 ud.
    if (!s) return std::nullopt;
    out.cantidad = *n * s->factor;
    out.unidad = s->unidad;
  }
  return out;
}

std::optional<Envase> leer_envase(std::string_view descripcion) {
  const QString d = qs(descripcion).toLower();
  const QString num = QString::fromUtf8(kNumber);
  const QString unit = QString::fromUtf8(kMeasureUnits);
  const QString times = QStringLiteral(R"(\s*[x×*]\s*)");

  // "6 × 1 l", "12x330ml"
  static const QRegularExpression count_then_size =
      rx(QStringLiteral(R"((?<![\d.,])(\d{1,3}))") + times + num + QStringLiteral(R"(\s*)") + unit +
         QStringLiteral(R"((?!\p{L}))"));
  // "1 l × 6", "330 ml x 24"
  static const QRegularExpression size_then_count =
      rx(num + QStringLiteral(R"(\s*)") + unit + times + QStringLiteral(R"((\d{1,3})(?![\d.,]))"));
  // "5 kg", "1,5 L", "75 cl"
  static const QRegularExpression size =
      rx(QStringLiteral(R"((?<![\d.,]))") + num + QStringLiteral(R"(\s*)") + unit +
         QStringLiteral(R"((?!\p{L}))"));
  // "caja 24", "caja de 6", "pack 12 uds", "24 latas", "6 botellas"
  static const QRegularExpression pack_count = rx(
      R"((?:caja|cajas|pack|paquete|bandeja|estuche|lote|fardo|retractilado|cart[oó]n|bolsa|malla|saco|red)\s*(?:de\s*)?(\d{1,3})(?![\d.,]|\s*(?:kgs?|kilos?|gr?s?|gramos?|lts?|l|litros?|ml|cl)(?!\p{L})))");
  static const QRegularExpression count_of_items = rx(
      R"((?<![\d.,])(\d{1,3})\s*(?:uds?|unidades|unds?|u\.|botellas?|latas?|botes?|tarros?|piezas?|bricks?|briks?|sobres?|porciones)(?!\p{L}))");
  // "docena", "2 docenas", "media docena", "1/2 docena", "½ docena", "HUEVO CAMPERO M DOC".
  static const QRegularExpression dozen = rx(
      R"((?:(\d{1,2}\s*/\s*\d{1,2}|\d{1,2}|media|½)\s*)?(?<!\p{L})(?:docenas?|doc|dz)\.?(?!\p{L}))");
  static const QRegularExpression pack_word =
      rx(R"((?<!\p{L})(?:caja|cajas|pack|paquete|bandeja|estuche|lote|fardo|cart[oó]n)(?!\p{L}))");
  // Packs that hold several items: a measure beside them is each item's ("agua 1,5 L caja").
  // A tray, a bag or a sack holds the measure itself ("bandeja 500 g", "saco 25 kg").
  static const QRegularExpression multi_pack =
      rx(R"((?<!\p{L})(?:caja|cajas|pack|estuche|lote|fardo|cart[oó]n)(?!\p{L}))");

  const auto scale = [](const QString& word) { return scale_of(word); };

  // The two multiplied forms go first, because the plain size pattern would see just the "330 ml"
  // of "12x330ml". Here it gives 12 × 330 × 0.001 = 3.96 l.
  if (auto m = count_then_size.match(d); m.hasMatch()) {
    const auto n = number(m.captured(1));
    const auto s = number(m.captured(2));
    const auto sc = scale(m.captured(3));
    if (n && s && sc && *n > 0 && *s > 0) return Envase{{*n * *s * sc->factor, sc->unidad}, false};
  }
  if (auto m = size_then_count.match(d); m.hasMatch()) {
    const auto s = number(m.captured(1));
    const auto sc = scale(m.captured(2));
    const auto n = number(m.captured(3));
    if (n && s && sc && *n > 0 && *s > 0) return Envase{{*n * *s * sc->factor, sc->unidad}, false};
  }
  // A count beside an item word wins over a number after a pack word. pack_count refuses a number
  // followed by a measure; otherwise "saco 25 kg" would count 25 items of 25 kg, 625 kg.
  std::optional<double> items;
  if (auto m = count_of_items.match(d); m.hasMatch())
    items = number(m.captured(1));
  else if (auto p = pack_count.match(d); p.hasMatch())
    items = number(p.captured(1));
  // The lookahead after the unit stops "6 gambas" from reading as 6 g, and the lookbehind stops a
  // match from starting inside a longer number. With a count, "24 latas 33 cl" gives 24 × 33 ×
  // 0.01 = 7.92 l.
  if (auto m = size.match(d); m.hasMatch()) {
    const auto s = number(m.captured(1));
    const auto sc = scale(m.captured(2));
    if (s && sc && *s > 0) {
      if (items && *items > 0) return Envase{{*items * *s * sc->factor, sc->unidad}, false};
      // A box or pack around a measure that is each item's ("agua 1,5 L caja").
      const bool loose_pack = multi_pack.match(d).hasMatch();
      // The flag is true when a multi-item pack is named without a count: "agua 1,5 l caja" gives
      // 1.5 l flagged, "bandeja 500 g" 0.5 kg unflagged.
      return Envase{{*s * sc->factor, sc->unidad}, loose_pack};
    }
  }
  // Dozens are tested before the bare count because "caja 30 docenas" also sets items to 30; this
  // branch makes it 360 ud.
  if (auto m = dozen.match(d); m.hasMatch()) {
    double n = 1;
    const QString count = m.captured(1).remove(QLatin1Char(' '));
    if (count == QStringLiteral("media") || count == QStringLiteral("½")) {
      n = 0.5;
    } else if (const qsizetype slash = count.indexOf(QLatin1Char('/')); slash > 0) {
      const double den = count.mid(slash + 1).toDouble();
      // A zero denominator gives 0, which fails the check below and lets the remaining forms be
      // tried.
      n = den > 0 ? count.left(slash).toDouble() / den : 0;
    } else if (!count.isEmpty()) {
      n = count.toDouble();
    }
    if (n > 0) return Envase{{12 * n, Unidad::ud}, false};
  }
  if (items && *items > 0) return Envase{{*items, Unidad::ud}, false};
  // A pack word with no figure counts as one unit, flagged like the uncounted pack above. "saco"
  // and "bolsa" are not in pack_word, so alone they give nothing.
  if (pack_word.match(d).hasMatch()) return Envase{{1, Unidad::ud}, true};
  return std::nullopt;
}

// Grams, centilitres and dozens were already scaled when read, so equal units need no arithmetic.
// Weight, volume and pieces do not convert into one another here, and the caller must handle the
// empty result.
std::optional<double> convertir(double cantidad, Unidad de, Unidad a) {
  if (de != a) return std::nullopt;
  return cantidad;
}

}  // namespace fondalia::kitchen
