/*
 * Works out what a portion costs from a recipe's lines and the current prices, and puts price
 * changes into Spanish sentences. costear() overwrites the results inside the recipe it is given.
 * texto_alerta() takes names from con_articulo() and verb numbers from es_plural(); both judge a
 * name by its first word alone.
 */
#include "kitchen/costing.hpp"

#include <QString>
#include <QStringList>

#include <cmath>
#include <set>

#include "core/text/format.hpp"
#include "kitchen/kitchen_store.hpp"
#include "kitchen/names.hpp"

namespace fondalia::kitchen {

namespace {

QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Empty for a blank name, which es_plural() then takes as singular and con_articulo() as masculine
// ("el").
QString first_word(std::string_view nombre) {
  const QStringList words = qs(sin_acentos(nombre)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  return words.isEmpty() ? QString() : words.front();
}

// The word lists are asked before the endings, since they hold the exceptions: "agua" ends in "a"
// but takes "el", while "carnes" is found through its singular "carne". "gambas" is in neither
// list and is feminine by its ending.
bool feminine(const QString& w) {
  static const std::set<QString> feminine_words =
      word_set({"leche", "sal", "carne", "miel", "nuez", "col", "coliflor", "flor", "piel",
                "mostaza", "clara", "yema", "costilla", "codorniz", "perdiz"});
  static const std::set<QString> masculine_words =
      word_set({"agua", "dia", "mapa", "atun", "arroz", "pan", "ajo"});
  QString singular = w;
  if (singular.endsWith(QLatin1Char('s')) && singular.size() > 3) singular.chop(1);
  if (masculine_words.count(w) || masculine_words.count(singular)) return false;
  if (feminine_words.count(w) || feminine_words.count(singular)) return true;
  if (w.endsWith(QStringLiteral("as")) || w.endsWith(QLatin1Char('a'))) return true;
  return w.endsWith(QStringLiteral("ion")) || w.endsWith(QStringLiteral("iones")) ||
         w.endsWith(QStringLiteral("dad")) || w.endsWith(QStringLiteral("dades"));
}

std::string pct(double v) {
  return fmt_fixed(v, 0) + "%";
}

}  // namespace

// Cost is taken on the gross quantity, because the waste is paid for too. For example, 0.2 kg with
// 10 % waste at 20 € per kg is 0.18 kg net and costs 4.00 €; sold at 16 €, that is a food cost of
// 25 %.
void costear(Receta& receta, const std::map<long long, PrecioIngrediente>& precios) {
  receta.coste_racion = 0.0;
  receta.completa = true;
  for (LineaReceta& l : receta.lineas) {
    // Cleared first, so costing a recipe again leaves no price from an earlier run on a line that
    // no longer has one.
    l.precio.reset();
    l.coste.reset();
    const auto it = precios.find(l.ingrediente_id);
    const double merma = it != precios.end() ? it->second.merma : 0.0;
    // Set before the price check, so lines that cannot be costed still get a net quantity; without
    // a price entry the waste counts as 0.
    l.cantidad_neta = l.cantidad_bruta * (1.0 - merma / 100.0);
    if (it == precios.end() || it->second.unidad != l.unidad) {
      receta.completa = false;
      continue;
    }
    l.precio = it->second.precio;
    l.coste = l.cantidad_bruta * it->second.precio;
    receta.coste_racion += *l.coste;
  }
  receta.food_cost_pct =
      receta.precio_venta > 0 ? receta.coste_racion / receta.precio_venta * 100.0 : 0.0;
}

bool es_plural(std::string_view nombre) {
  const QString w = first_word(nombre);
  if (w.size() <= 3) return false;
  static const std::set<QString> singular_words =
      word_set({"arroz", "anis", "ananas", "mais", "cus", "cous"});
  if (singular_words.count(w)) return false;
  return w.endsWith(QLatin1Char('s'));
}

std::string con_articulo(std::string_view nombre, bool al_principio, bool nombre_en_minuscula) {
  QString name = qs(nombre).simplified();
  // The second test leaves out names without letters, such as "33", which equal their own upper
  // case.
  if (name == name.toUpper() && name != name.toLower()) {
    name = name.toLower();
  } else if (nombre_en_minuscula && name.size() > 1 && name.at(1).isLower()) {
    // A lower-case second letter marks an ordinary word: "Sepia" becomes "sepia", but "IPA
    // tostada" keeps its capitals.
    name[0] = name.at(0).toLower();
  }
  const QString w = first_word(nombre);
  const bool plural = es_plural(nombre);
  QString article = feminine(w) ? (plural ? QStringLiteral("las") : QStringLiteral("la"))
                                : (plural ? QStringLiteral("los") : QStringLiteral("el"));
  if (al_principio) article[0] = article.at(0).toUpper();
  return (article + QLatin1Char(' ') + name).toStdString();
}

std::string texto_alerta(const AlertaPrecio& a) {
  const bool up = a.cambio_pct > 0;
  const bool plural = es_plural(a.ingrediente);
  std::string t = con_articulo(a.ingrediente, true, true) + (plural ? " han " : " ha ") +
                  (up ? "subido" : "bajado") + " un " + pct(std::fabs(a.cambio_pct)) + " (";
  if (!a.proveedor.empty()) t += a.proveedor + ", ";
  t += fecha_texto(a.fecha) + ")";
  std::string clauses;
  for (const PlatoAfectado& p : a.platos) {
    if (!clauses.empty()) clauses += "; ";
    const std::string dish = con_articulo(p.plato, false, false);
    const bool dish_plural = es_plural(p.plato);
    clauses += dish + (dish_plural ? " pasan del " : " pasa del ") + pct(p.coste_pct_antes) +
               " al " + pct(p.coste_pct_despues) + " de coste";
    // A new sale price is suggested only after a rise.
    if (up) clauses += "; para mantener su margen, PVP " + fmt_fixed(p.pvp_para_mantener, 2) + "€";
  }
  if (!clauses.empty()) t += ": " + clauses;
  return t + ".";
}

}  // namespace fondalia::kitchen
