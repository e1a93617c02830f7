/*
 * Builds comparison keys from product and dish names and scores how alike two product keys are.
 * Text is folded first to lower case without accents, and the word lists are written in that same
 * form, so a lookup on unfolded text would miss. clave_nombre then splits the text into words,
 * expands or drops some, takes the rest to the singular and lets a sorted set put them in order.
 * parecido cuts two such keys back into words with palabras and counts the pairs that same_word
 * accepts. The word lists are built on first use and shared by later calls.
 */
#include "kitchen/names.hpp"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>
#include <set>

namespace fondalia::kitchen {

namespace {

QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Canonical decomposition splits an accented letter into its base letter and a combining mark, so
// skipping the marks leaves the plain letter: "jamón" gives "jamon".
QString fold(const QString& s) {
  const QString d = s.toLower().normalized(QString::NormalizationForm_D);
  QString out;
  out.reserve(d.size());
  for (QChar c : d) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    out += c;
  }
  // "ñ" decomposes to n + tilde; keeping "n" is what a supplier's upper-case ASCII does too.
  return out;
}

// Words that never tell one product from another.
const std::set<QString>& common_words() {
  // clave_nombre looks words up here after folding and before singular(), so an entry needs lower
  // case, no accents, and its plural listed apart ("caja" and "cajas").
  static const std::set<QString> s = [] {
    std::set<QString> w;
    for (const char* x :
         {"de",       "del",     "la",      "el",      "los",      "las",     "al",     "a",
          "en",       "con",     "y",       "e",       "para",     "sin",     "tipo",   "aprox",
          "kg",       "kgs",     "kilo",    "kilos",   "g",        "gr",      "grs",    "gramos",
          "l",        "lt",      "lts",     "litro",   "litros",   "ml",      "cl",     "cc",
          "dl",       "ud",      "uds",     "u",       "un",       "und",     "unds",   "unidad",
          "unidades", "pieza",   "piezas",  "pza",     "x",        "caja",    "cajas",  "malla",
          "saco",     "bolsa",   "garrafa", "botella", "botellas", "lata",    "latas",  "pack",
          "paquete",  "bandeja", "barril",  "docena",  "docenas",  "estuche", "lote",   "fardo",
          "bote",     "tarro",   "brick",   "brik",    "formato",  "envase",  "granel", "ref",
          "cod",      "aprox",   "n",       "no",      "nº",       "media",   "doc",    "dz"})
      w.insert(QString::fromUtf8(x));
    return w;
  }();
  return s;
}

// Abbreviations found on supplier invoices, each expanded to the full words.
const std::map<QString, QString>& abbreviations() {
  // Keys are matched whole against folded words. The expansions go into the key as they stand,
  // without passing through singular() or common_words(), so they must be written singular and
  // without accents. An empty expansion drops the word, as with "cja".
  static const std::map<QString, QString> m = [] {
    std::map<QString, QString> a;
    const std::pair<const char*, const char*> list[] = {
        {"aove", "aceite oliva virgen extra"},
        {"ac", "aceite"},
        {"acte", "aceite"},
        {"aceit", "aceite"},
        {"ol", "oliva"},
        {"oliv", "oliva"},
        {"virg", "virgen"},
        {"v", "virgen"},
        {"ext", "extra"},
        {"ve", "virgen extra"},
        {"extr", "extra"},
        {"tom", "tomate"},
        {"tomat", "tomate"},
        {"pim", "pimiento"},
        {"pimto", "pimiento"},
        {"ceb", "cebolla"},
        {"pat", "patata"},
        {"pta", "patata"},
        {"ptas", "patata"},
        {"zanah", "zanahoria"},
        {"zan", "zanahoria"},
        {"cong", "congelado"},
        {"congel", "congelado"},
        {"fco", "fresco"},
        {"fres", "fresco"},
        {"fresc", "fresco"},
        {"lech", "leche"},
        {"qso", "queso"},
        {"jam", "jamon"},
        {"ib", "iberico"},
        {"iber", "iberico"},
        {"tern", "ternera"},
        {"gbas", "gamba"},
        {"lang", "langostino"},
        {"langost", "langostino"},
        {"mzna", "manzana"},
        {"nja", "naranja"},
        {"az", "azucar"},
        {"azuc", "azucar"},
        {"har", "harina"},
        {"hvo", "huevo"},
        {"hvos", "huevo"},
        {"lim", "limon"},
        {"bac", "bacalao"},
        {"bacal", "bacalao"},
        {"merl", "merluza"},
        {"calam", "calamar"},
        {"champ", "champinon"},
        {"champi", "champinon"},
        {"mant", "mantequilla"},
        {"mantq", "mantequilla"},
        {"nata", "nata"},
        {"vgre", "vinagre"},
        {"vinag", "vinagre"},
        {"sol", "solomillo"},
        {"solom", "solomillo"},
        {"pech", "pechuga"},
        {"choriz", "chorizo"},
        {"bot", ""},
        {"blsa", ""},
        {"cja", ""},
        {"pq", ""},
    };
    for (const auto& [k, v] : list)
      a.emplace(QString::fromUtf8(k), QString::fromUtf8(v));
    return a;
  }();
  return m;
}

bool is_vowel(QChar c) {
  return QStringLiteral("aeiou").contains(c);
}

// Spanish plural endings: "calamares" → "calamar", "nueces" → "nuez", "tomates" →
// "tomate", "gambas" → "gamba". Short words and words that only look plural keep theirs.
QString singular(const QString& w) {
  static const std::set<QString> keep = word_set(
      {"anis", "ananas", "arroz", "mas", "gas", "tres", "seis", "pais", "lunes", "cous", "cus"});
  if (w.size() <= 3 || keep.count(w)) return w;
  // This has to come before the "es" and "s" rules: the last rule would turn "nueces" into
  // "nuece", which never meets "nuez".
  if (w.endsWith(QStringLiteral("ces"))) return w.left(w.size() - 3) + QLatin1Char('z');
  if (w.endsWith(QStringLiteral("iones"))) return w.left(w.size() - 5) + QStringLiteral("ion");
  if (w.endsWith(QStringLiteral("es")) && w.size() > 4) {
    const QChar before = w.at(w.size() - 3);
    // "verdes" is "verde" and "redes" "red": after a "d" the "e" stays unless a vowel
    // comes before it.
    const bool stem_ends_in_d = before == QLatin1Char('d') && is_vowel(w.at(w.size() - 4));
    // "calamares" has "r" before the ending and loses "es". "tomates" has "t", so it falls through
    // to the next rule and loses the "s" alone. The size check above keeps the index four from the
    // end valid.
    if (QStringLiteral("lnrjy").contains(before) || stem_ends_in_d) return w.left(w.size() - 2);
  }
  if (w.endsWith(QLatin1Char('s')) && !w.endsWith(QStringLiteral("ss")) &&
      is_vowel(w.at(w.size() - 2)))
    return w.left(w.size() - 1);
  return w;
}

// Accepts equal words or a cut word that begins the longer one. "toma" matches "tomate" (four
// letters, two missing), while "cebo" fails against "cebolla" because three are missing and it is
// under five. Sizes are UTF-8 bytes, which equal letters for plain ASCII words.
bool same_word(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const std::string& shorter = a.size() < b.size() ? a : b;
  const std::string& longer = a.size() < b.size() ? b : a;
  // A cut word ("merluz", "pimient") is near its whole one; a short word that only starts
  // another ("cebo", "cebolla") is not.
  const bool near = shorter.size() >= 5 || longer.size() - shorter.size() <= 2;
  return shorter.size() >= 4 && near && longer.compare(0, shorter.size(), shorter) == 0;
}

}  // namespace

// The words are stored as given, without folding, so the caller must write them in the form it
// will look up.
std::set<QString> word_set(std::initializer_list<const char*> words) {
  std::set<QString> out;
  for (const char* w : words)
    out.insert(QString::fromUtf8(w));
  return out;
}

std::string sin_acentos(std::string_view texto) {
  return fold(qs(texto)).simplified().toStdString();
}

// Digits, common words and plurals stay in this key, unlike in clave_nombre, because they can be
// what separates two dishes.
std::string clave_plato(std::string_view nombre) {
  return fold(qs(nombre)).simplified().toStdString();
}

std::string clave_nombre(std::string_view nombre) {
  QString t = fold(qs(nombre));
  // Measures stuck to their number ("5kg", "1,5l", "6x1l") and codes go with the numbers.
  static const QRegularExpression non_word(QStringLiteral(R"([^\p{L}]+)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
  // "a.o.v.e." and "A.O.V.E" are the one abbreviation: join single letters split by points.
  static const QRegularExpression dotted(QStringLiteral(R"((?<!\p{L})(?:\p{L}\.){2,}\p{L}?\.?)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
  // The iterator works on the text as it was when matching began, so changing t inside the loop
  // does not disturb it. Without the joining, "a.o.v.e." would split into single letters and only
  // "v" would leave a word in the key.
  for (auto it = dotted.globalMatch(t); it.hasNext();) {
    const auto m = it.next();
    QString joined = m.captured(0);
    joined.remove(QLatin1Char('.'));
    t.replace(m.captured(0), QStringLiteral(" ") + joined + QStringLiteral(" "));
  }
  const QStringList raw = t.split(non_word, Qt::SkipEmptyParts);
  std::set<QString> words;
  for (const QString& w : raw) {
    // Abbreviations are tried before the common words and the length test, otherwise the
    // one-letter "v" would be dropped instead of becoming "virgen". "ACTE. OLIVA V.E. 5L" ends as
    // "aceite extra oliva virgen".
    const auto a = abbreviations().find(w);
    if (a != abbreviations().end()) {
      for (const QString& part : a->second.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words.insert(part);
      continue;
    }
    if (common_words().count(w)) continue;
    if (w.size() < 2) continue;
    words.insert(singular(w));
  }
  // The set has already sorted the words and removed repeats, so word order and a word printed
  // twice do not change the key.
  QStringList out(words.begin(), words.end());
  return out.join(QLatin1Char(' ')).toStdString();
}

std::vector<std::string> palabras(std::string_view clave) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < clave.size()) {
    const std::size_t end = clave.find(' ', start);
    const std::size_t stop = end == std::string_view::npos ? clave.size() : end;
    // An empty stretch between two blanks yields no word, so doubled or leading blanks are
    // harmless.
    if (stop > start) out.emplace_back(clave.substr(start, stop - start));
    start = stop + 1;
  }
  return out;
}

double parecido(std::string_view clave_a, std::string_view clave_b) {
  const auto a = palabras(clave_a);
  const auto b = palabras(clave_b);
  // A key without words resembles nothing, not even another empty key; this also avoids dividing
  // zero by zero below.
  if (a.empty() || b.empty()) return 0.0;
  std::vector<bool> used(b.size(), false);
  int common = 0;
  for (const auto& w : a) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      // Each word of b can be paired once, which keeps the score at 1 or below even when several
      // words of a begin alike.
      if (!used[j] && same_word(w, b[j])) {
        used[j] = true;
        ++common;
        break;
      }
    }
  }
  // "pera tomate" against "tomate" shares one word out of three in total: 2 × 1 / 3, about 0.67.
  return 2.0 * common / static_cast<double>(a.size() + b.size());
}

}  // namespace fondalia::kitchen
