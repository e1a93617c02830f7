/*
 * Turns a Term into its tooltip text, and a menu group's key into its Term. A screen that holds
 * only a key can chain the two: "vaca" gives Term::vaca, whose tip advises a higher price or a
 * cheaper recipe. Neither function keeps state.
 */
#include "gui/widgets/glossary.hpp"

namespace fondalia::gui {

QString glossary_tip(Term term) {
  // There is no default case: a Term added without its own text falls through to the empty string
  // at the end.
  switch (term) {
    case Term::menu_engineering:
      return QStringLiteral(
          "Menu Engineering: clasifica cada plato por lo que deja (margen) y lo que se vende "
          "(popularidad) para saber cuál promocionar, cambiar o quitar.");
    // The four groups pair high or low sales with high or low margin, so a change to one text
    // should keep its contrast with the other three.
    case Term::estrella:
      return QStringLiteral(
          "Estrella: se vende mucho y deja buen margen. Manténlo y destácalo en la carta.");
    case Term::vaca:
      return QStringLiteral(
          "Vaca: se vende mucho pero deja poco margen. Sube un poco el precio o abarata la "
          "receta.");
    case Term::puzzle:
      return QStringLiteral(
          "Puzzle: deja buen margen pero se vende poco. Dale visibilidad o recomiéndalo en sala.");
    case Term::perro:
      return QStringLiteral(
          "Perro: se vende poco y deja poco margen. Cámbialo o sácalo de la carta.");
    case Term::punto_muerto:
      return QStringLiteral(
          "Punto muerto: lo que hay que vender al mes para cubrir todos los costes. Por encima "
          "se gana dinero; por debajo se pierde.");
    case Term::margen_seguridad:
      return QStringLiteral(
          "Margen de seguridad: cuánto pueden bajar las ventas antes de empezar a perder "
          "dinero.");
    case Term::cash_flow:
      return QStringLiteral(
          "Cash flow: el dinero que queda de verdad en caja al mes: el beneficio más las "
          "amortizaciones, que no son un pago.");
    case Term::health_score:
      return QStringLiteral(
          "Health Score: nota de 0 a 100 de la salud del negocio, hecha con el margen, la "
          "materia prima, la carta, la ocupación y la caja.");
    // As worded here, a yearly gain of 12000 € on 60000 € invested is a ROI of 20.
    case Term::roi:
      return QStringLiteral(
          "ROI (retorno de la inversión): lo que gana el negocio al año por cada 100 € "
          "invertidos.");
    case Term::payback:
      return QStringLiteral("Payback: los meses que tarda el beneficio en devolver lo invertido.");
    case Term::r2:
      return QStringLiteral(
          "R²: cuánto se ajusta el modelo a los datos pasados, de 0 (nada) a 1 (del todo). "
          "Cuanto más cerca de 1, más fiable la previsión.");
  }
  return {};
}

// The comparison is exact and case-sensitive: "Vaca" or an empty key gets menu_engineering.
Term category_term(std::string_view key) {
  if (key == "estrella") return Term::estrella;
  if (key == "vaca") return Term::vaca;
  if (key == "puzzle") return Term::puzzle;
  if (key == "perro") return Term::perro;
  return Term::menu_engineering;
}

}  // namespace fondalia::gui
