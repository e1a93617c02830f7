#include "pdf/menu_sections.hpp"

#include <QStringList>
#include <algorithm>

#include "pdf/rule_support.hpp"

namespace fondalia::pdf_rules {

using namespace pdf_detail;

namespace {

struct Section {
  const char* category;
  std::initializer_list<const char*> words;  // lower case, whole words of the heading
};

// Words menus in Spain put over their sections, singular and plural, with and without
// accents as printers write them.
const Section kSections[] = {
    {"entrante",
     {"entrante", "entrantes", "primero", "primeros", "aperitivo", "aperitivos", "entremeses",
      "tapas", "raciones", "compartir", "picoteo", "ensaladas", "sopas", "starters"}},
    {"principal",
     {"principal", "principales", "segundo", "segundos", "carnes", "carne", "pescados", "pescado",
      "mariscos", "arroces", "pastas", "mar", "tierra", "brasa", "parrilla"}},
    {"postre", {"postre", "postres", "dulces", "desserts"}},
    {"bebida",
     {"bebida", "bebidas", "vinos", "vino", "bodega", "cervezas", "refrescos", "cafés", "cafes",
      "infusiones", "licores", "cócteles", "cocteles", "copas", "drinks", "tintos", "blancos"}},
};

// Words that may stand beside a section word in a heading without making it a dish name.
const char* const kHeadingFillers[] = {"nuestros", "nuestras", "los",         "las",       "el",
                                       "la",       "de",       "del",         "para",      "y",
                                       "e",        "a",        "al",          "platos",    "casa",
                                       "caseros",  "caseras",  "sugerencias", "selección", "carta"};

bool is_filler(const QString& word) {
  for (const char* f : kHeadingFillers)
    if (word == QString::fromUtf8(f)) return true;
  return false;
}

}  // namespace

namespace {

// What a line is: no heading (none), or a heading naming one category, or a heading over a
// mixed section ("Postres y bebidas": an empty category, the names decide there).
std::optional<std::string> heading(std::string_view line) {
  static const QRegularExpression non_letters = make_rx(QStringLiteral(R"([^\p{L}\s])"));
  const QString raw = qs(line).simplified();
  if (raw.isEmpty() || raw.size() > 40) return std::nullopt;
  for (QChar c : raw)
    if (c.isDigit()) return std::nullopt;  // a price or a quantity: a dish line
  QString letters = raw.toLower();
  letters.replace(non_letters, QStringLiteral(" "));
  const QStringList words = letters.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (words.isEmpty() || words.size() > 5) return std::nullopt;
  std::optional<std::string> found;
  bool mixed = false;
  for (const QString& w : words) {
    std::optional<std::string> here;
    for (const Section& s : kSections)
      for (const char* k : s.words)
        if (!here && w == QString::fromUtf8(k)) here = s.category;
    if (here) {
      if (found && *found != *here) mixed = true;
      if (!found) found = here;
    } else if (!is_filler(w) && w.size() > 3 && w != QLatin1String("día") &&
               w != QLatin1String("dia")) {
      // "Vinos tintos" and "Pescados del día" are headings; a word that is neither a section
      // nor a filler ("Ensaladilla", "Solomillo") makes the line a dish.
      return std::nullopt;
    }
  }
  if (!found) return std::nullopt;
  return mixed ? std::string() : *found;
}

}  // namespace

std::optional<std::string> section_category(std::string_view line) {
  std::optional<std::string> h = heading(line);
  if (!h || h->empty()) return std::nullopt;
  return h;
}

void apply_section_categories(std::string_view text, std::vector<PlatoExtraido>& dishes) {
  const QStringList lines = qs(text).split(QLatin1Char('\n'));
  // The heading in force on each line.
  std::vector<std::optional<std::string>> in_force(static_cast<std::size_t>(lines.size()));
  std::optional<std::string> current;
  std::vector<QString> folded(static_cast<std::size_t>(lines.size()));
  std::vector<bool> is_heading(static_cast<std::size_t>(lines.size()), false);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (auto h = heading(ss(lines[i]))) {
      current = h->empty() ? std::nullopt : h;
      is_heading[static_cast<std::size_t>(i)] = true;
    }
    in_force[static_cast<std::size_t>(i)] = current;
    folded[static_cast<std::size_t>(i)] = lines[i].simplified().toLower();
  }
  if (std::none_of(is_heading.begin(), is_heading.end(), [](bool h) { return h; })) return;
  for (PlatoExtraido& p : dishes) {
    // A set menu ("Menú del día") is a section of its own wherever it is printed.
    if (p.categoria == "menu") continue;
    // A long name may wrap onto the next line: its first words are enough to find it.
    QString name = qs(p.nombre).simplified().toLower();
    if (name.size() > 24) name.truncate(24);
    if (name.size() < 2) continue;
    for (std::size_t i = 0; i < folded.size(); ++i) {
      if (!folded[i].contains(name)) continue;
      if (in_force[i] && !is_heading[i]) p.categoria = *in_force[i];
      break;
    }
  }
}

}  // namespace fondalia::pdf_rules
