#include "pdf/dish_names.hpp"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>

#include "core/text/text.hpp"

namespace fondalia {

namespace {

// Lower case, no accents, punctuation as spaces ("CAFÉ C/LECHE" → "cafe c leche").
QString folded(const std::string& s) {
  const QString nfd = QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()))
                          .toLower()
                          .normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(nfd.size());
  for (QChar c : nfd) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    out += c.isLetterOrNumber() ? c : QLatin1Char(' ');
  }
  return out.simplified();
}

bool is_filler(const QString& w) {
  static const std::array<const char*, 12> words = {"de", "del", "la", "las", "el",  "los",
                                                    "a",  "al",  "y",  "en",  "con", "e"};
  return std::any_of(words.begin(), words.end(),
                     [&](const char* f) { return w == QLatin1String(f); });
}

// "croq" for "croquetas", "tto" for "tinto", "c" for "con": the short word starts like the
// long one and its letters appear in the long one in order.
bool abbreviates(const QString& shorter, const QString& longer) {
  if (shorter.isEmpty() || shorter.size() > longer.size() || shorter[0] != longer[0]) return false;
  qsizetype j = 0;
  for (QChar c : shorter) {
    while (j < longer.size() && longer[j] != c)
      ++j;
    if (j == longer.size()) return false;
    ++j;
  }
  return true;
}

// Every meaningful word of `shorter` abbreviates a word of `longer`, in order (words of
// `longer` may be left out); words with digits on a till ("AGUA 50CL") are sizes, not
// names, and may stand alone.
bool abbreviated_name(const QStringList& shorter, const QStringList& longer) {
  int matched = 0;
  qsizetype j = 0;
  for (const QString& w : shorter) {
    qsizetype k = j;
    while (k < longer.size() && !abbreviates(w, longer[k]))
      ++k;
    if (k == longer.size()) {
      if (std::any_of(w.begin(), w.end(), [](QChar c) { return c.isDigit(); }) || is_filler(w) ||
          w.size() == 1)
        continue;
      return false;
    }
    if (longer[k].size() >= 3 && w.size() >= 3) ++matched;
    j = k + 1;
  }
  return matched > 0;
}

QStringList words(const QString& s) {
  QStringList out;
  for (const QString& w : s.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    if (!is_filler(w)) out << w;
  return out;
}

}  // namespace

Coincidencia comparar_nombres(const std::string& documento, const std::string& plato) {
  if (trim(documento).empty() || trim(plato).empty()) return Coincidencia::ninguna;
  if (trim(documento) == trim(plato)) return Coincidencia::exacta;
  const QString a = folded(documento), b = folded(plato);
  if (a.isEmpty() || b.isEmpty()) return Coincidencia::ninguna;
  if (a == b) return Coincidencia::sin_acentos;
  const QStringList wa = words(a), wb = words(b);
  if (wa.isEmpty() || wb.isEmpty()) return Coincidencia::ninguna;
  if (abbreviated_name(wa, wb) || abbreviated_name(wb, wa)) return Coincidencia::abreviada;
  return Coincidencia::ninguna;
}

int buscar_plato(const std::vector<Plato>& platos, const std::string& nombre) {
  std::vector<Coincidencia> fit;
  fit.reserve(platos.size());
  for (const Plato& p : platos)
    fit.push_back(comparar_nombres(nombre, p.nombre));
  for (const Coincidencia level :
       {Coincidencia::exacta, Coincidencia::sin_acentos, Coincidencia::abreviada}) {
    int found = -1, count = 0;
    for (std::size_t i = 0; i < platos.size(); ++i) {
      if (fit[i] != level) continue;
      if (found < 0) found = static_cast<int>(i);
      ++count;
    }
    if (count == 1) return found;
    if (count > 1 && level != Coincidencia::abreviada) return found;  // same name twice: the first
    if (count > 1) {
      // Several shortened names fit: the one whose name has the fewest words left over.
      const QStringList doc = words(folded(nombre));
      int best = -1, best_extra = 1 << 20, ties = 0;
      for (std::size_t i = 0; i < platos.size(); ++i) {
        if (fit[i] != level) continue;
        const int extra =
            std::abs(static_cast<int>(words(folded(platos[i].nombre)).size() - doc.size()));
        if (extra < best_extra) {
          best_extra = extra;
          best = static_cast<int>(i);
          ties = 1;
        } else if (extra == best_extra) {
          ++ties;
        }
      }
      return ties == 1 ? best : -1;
    }
  }
  return -1;
}

}  // namespace fondalia
