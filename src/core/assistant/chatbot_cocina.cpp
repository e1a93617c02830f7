// The assistant's answers about the kitchen: what the suppliers raised this month, what a
// dish costs to make from its recipe, which dishes the rises leave with less margin and the
// price of one ingredient. They read the kitchen the month was handed (never the database)
// and write its figures as the other answers do: euros with two decimals, percentages with
// one, dates as day/month/year.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/assistant/chatbot.hpp"
#include "core/assistant/chatbot_comprension.hpp"
#include "core/assistant/chatbot_texto.hpp"

namespace fondalia {

using namespace chatbot_texto;

namespace {

// The reply of the kitchen handlers when sin_datos holds. _cocina_recetas_chat also appends it
// below the month's own dish costs, so the text has to read well both alone and as a closing
// paragraph.
constexpr std::string_view kSinCocina =
    "🧺 Todavía no tengo datos de tu cocina: importa las facturas de tus proveedores y las "
    "fichas de escandallo de tus platos en «🧺 Cocina» y podré decirte qué ha subido, "
    "cuánto "
    "te "
    "cuesta hacer cada plato y cuáles pierden margen.";

// Closing tip shared by two answers: the recipe sheet adds it when the recipe costs more than the
// month's figure, and the margin answer ends with it whenever it has something to list.
constexpr std::string_view kActualizar =
    "💡 En «🧺 Cocina», «Actualizar costes desde recetas» pone en tu mes el coste de cada "
    "receta.";

// A null kitchen and an empty one get the same treatment. The handlers below test this before they
// dereference cocina_, so the check must stay ahead of that line in each of them.
bool sin_datos(const CocinaDelMes* c) {
  return c == nullptr || c->vacia();
}

// AAAA-MM-DD as dd/mm/aaaa; anything else as it came.
std::string fecha_texto(const std::string& f) {
  // Only the length and the two dashes are checked, which is enough for the substr calls to stay
  // in range. "2026-03-05" gives "05/03/2026"; an empty date comes back empty.
  if (f.size() != 10 || f[4] != '-' || f[7] != '-') return f;
  return f.substr(8, 2) + "/" + f.substr(5, 2) + "/" + f.substr(0, 4);
}

// AAAA-MM as «marzo de 2026».
std::string mes_texto(const std::string& mes) {
  static const char* const nombres[] = {"enero",      "febrero", "marzo",     "abril",
                                        "mayo",       "junio",   "julio",     "agosto",
                                        "septiembre", "octubre", "noviembre", "diciembre"};
  if (mes.size() != 7 || mes[4] != '-') return mes;
  // The digits are not validated, so the range test that follows is what keeps the table index
  // legal. "2026-03" gives m = 3, nombres[2], hence «marzo de 2026»; "2026-13" is returned as it
  // came.
  const int m = (mes[5] - '0') * 10 + (mes[6] - '0');
  if (m < 1 || m > 12) return mes;
  return std::string(nombres[m - 1]) + " de " + mes.substr(0, 4);
}

// The plus sign is written by hand because number formatting adds none: 12 gives "+12.0%". A fall
// carries its own minus and zero stays unsigned.
std::string con_signo_pct(double v) {
  return (v > 0 ? "+" : "") + dec1(v) + "%";
}

std::string precio_por(double precio, const std::string& unidad) {
  return dec2(precio) + "€/" + unidad;
}

// Quantities of a recipe line: grams and millilitres show in kg and l with three decimals;
// units as whole numbers when they are.
std::string cantidad(double v, const std::string& unidad) {
  // The tolerance lets a count that floating point left a hair off a whole number still print
  // whole: 2 gives "2 ud", while 0.5 gives "0.50 ud".
  if (unidad == "ud") return (std::abs(v - std::round(v)) < 1e-9 ? dec0(v) : dec2(v)) + " ud";
  return fmt_fixed(v, 3) + " " + unidad;
}

// Names compared the way the kitchen compares dishes: case, accents and blanks aside.
std::string clave(std::string_view nombre) {
  // Used as a lookup key, so both sides of a comparison must go through it. Leading blanks are
  // dropped, inner runs of spaces or tabs shrink to one space and trailing blanks are cut: "
  // Pulpo   a la  Gallega " gives "pulpo a la gallega".
  std::string out;
  for (char ch : fold_for_matching(nombre)) {
    if (ch == ' ' || ch == '\t') {
      if (!out.empty() && out.back() != ' ') out.push_back(' ');
    } else {
      out.push_back(ch);
    }
  }
  while (!out.empty() && out.back() == ' ')
    out.pop_back();
  return out;
}

std::string lista(const std::vector<std::string>& nombres) {
  std::string out;
  // The separator goes before each name: nothing before the first, " y " before the last, ", "
  // before the others. Three names give "a, b y c", two give "a y b", and one name has no
  // separator because the k == 0 test comes first.
  for (std::size_t k = 0; k < nombres.size(); ++k)
    out += (k == 0 ? "" : k + 1 == nombres.size() ? " y " : ", ") + nombres[k];
  return out;
}

// A dish that one ingredient's rise hits.
struct Golpe {
  // Written in the answer as it stands; the dish comparison against the month is done with clave()
  // elsewhere, not with this field.
  std::string plato;
  std::string causas;  // «Pulpo +12.0%, Aceite de oliva virgen extra +12.5%»
  // The food cost before and after the rise, which decides the order of the list, and the price
  // that would keep the margin.
  PlatoEncarecido efecto;
};

// Every rise the kitchen knows (the alerts first, then the month's smaller rises), each
// ingredient once.
std::vector<const MovimientoPrecio*> subidas(const CocinaDelMes& k) {
  // The pointers refer to movements inside `k`, so the result must not outlive the kitchen it was
  // built from.
  std::vector<const MovimientoPrecio*> out;
  std::set<std::string> vistos;
  // The order of the two lists matters: an ingredient present in both keeps its alert and the
  // month's entry is dropped. The sign is tested before the insert, so a price fall does not use
  // up the name and a later rise of the same ingredient still gets in.
  for (const auto* lista_mov : {&k.alertas, &k.subidas_mes})
    for (const MovimientoPrecio& m : *lista_mov)
      if (m.cambio_pct > 0 && vistos.insert(m.ingrediente).second) out.push_back(&m);
  return out;
}

}  // namespace

std::string RestaurantChatbot::_cocina_subidas_chat(std::string_view proveedor) const {
  if (sin_datos(cocina_)) return std::string(kSinCocina);
  const CocinaDelMes& k = *cocina_;
  const std::string mes = mes_texto(k.mes);
  // The supplier is compared exactly, without folding, so the caller must pass the name in the
  // kitchen's own spelling. An empty name keeps the whole list.
  std::vector<const MovimientoPrecio*> suben;
  for (const MovimientoPrecio& m : k.subidas_mes)
    if (proveedor.empty() || m.proveedor == proveedor) suben.push_back(&m);
  if (!proveedor.empty() && suben.empty()) {
    // One supplier that raised nothing: what it charges now.
    std::vector<std::string> lineas = {"✅ En " + mes + " " + std::string(proveedor) +
                                       " no te ha subido ningún precio."};
    // Ingredients of this supplier that have no price yet are left out, and the sentence is
    // dropped altogether if none remains.
    std::vector<std::string> precios;
    for (const PrecioActual& i : k.ingredientes)
      if (i.proveedor == proveedor && i.precio)
        precios.push_back(i.ingrediente + " " + precio_por(*i.precio, i.unidad) +
                          (i.fecha.empty() ? "" : " (" + fecha_texto(i.fecha) + ")"));
    if (!precios.empty())
      lineas.push_back("Lo último que te ha facturado: " + lista(precios) + ".");
    return unir(lineas);
  }
  // Reached with an empty list only when no supplier was named, since the branch above has already
  // answered for a supplier without rises. The latest alert may come from an earlier month, which
  // is why it is offered as the last notice rather than as a rise of this one.
  if (k.subidas_mes.empty()) {
    std::vector<std::string> lineas = {"✅ En " + mes +
                                       " ningún ingrediente ha subido de precio en las facturas "
                                       "de tus proveedores."};
    if (!k.alertas.empty()) lineas.push_back("Último aviso de precio: " + k.alertas.front().texto);
    return unir(lineas);
  }
  // Nothing is sorted here: the rows follow the order of k.subidas_mes, so the heading's "de mayor
  // a menor" depends on that list arriving sorted by rise.
  std::vector<std::string> lineas = {"📈 LO QUE TE HA SUBIDO EN " + to_upper(mes) +
                                         (proveedor.empty() ? "" : " — " + std::string(proveedor)) +
                                         " (de mayor a menor subida):",
                                     ""};
  for (const MovimientoPrecio* mov : suben) {
    const MovimientoPrecio& m = *mov;
    std::string l = "  • " + m.ingrediente + ": " + dec2(m.precio_anterior) + "€ → " +
                    precio_por(m.precio_nuevo, m.unidad) + " (" + con_signo_pct(m.cambio_pct) + ")";
    if (!m.proveedor.empty()) l += ", " + m.proveedor;
    if (!m.fecha.empty()) l += ", " + fecha_texto(m.fecha);
    lineas.push_back(l);
    // A rise that touches no dish keeps its price line and gets no "Afecta a" line.
    if (m.platos.empty()) continue;
    std::string platos;
    // Three dishes at most are spelled out to keep the line readable and the rest are counted:
    // with five dishes the line ends in "y 2 más".
    for (std::size_t i = 0; i < m.platos.size() && i < 3; ++i) {
      const PlatoEncarecido& p = m.platos[i];
      if (i > 0) platos += "; ";
      platos += p.plato + " " + dec1(p.coste_pct_antes) + "% → " + dec1(p.coste_pct_despues) +
                "% de coste, PVP para mantener su margen " + dec2(p.pvp_para_mantener) + "€";
    }
    if (m.platos.size() > 3) platos += " y " + entero(std::ssize(m.platos) - 3) + " más";
    lineas.push_back("    Afecta a: " + platos);
  }
  lineas.emplace_back("");
  lineas.emplace_back(
      "💡 Pregúntame «¿qué platos pierden margen?» para ver qué precio mantiene cada uno.");
  return unir(lineas);
}

std::string RestaurantChatbot::_cocina_receta_chat(int receta, int plato,
                                                   std::string_view pedido) const {
  if (sin_datos(cocina_)) return std::string(kSinCocina);
  const CocinaDelMes& k = *cocina_;
  // The answer needs two records, the month's dish and the kitchen's recipe, and the question may
  // have named just one. Each index is range-checked, with -1 meaning not named, and then
  // whichever record was found is used to look up the other by name.
  const Plato* del_mes = nullptr;
  if (datos_ && plato >= 0 && static_cast<std::size_t>(plato) < datos_->platos.size())
    del_mes = &datos_->platos[static_cast<std::size_t>(plato)];
  const CosteReceta* r = nullptr;
  if (receta >= 0 && static_cast<std::size_t>(receta) < k.recetas.size())
    r = &k.recetas[static_cast<std::size_t>(receta)];
  if (!r && del_mes) {
    const std::string buscada = clave(del_mes->nombre);
    for (const CosteReceta& x : k.recetas)
      if (clave(x.plato) == buscada) r = &x;
  }
  // The reverse lookup: starting from the recipe, find the dish in the month. Without it the price
  // fallback and the cost comparison further down would have nothing to work with.
  if (r && !del_mes && datos_) {
    const std::string buscado = clave(r->plato);
    for (const Plato& p : datos_->platos)
      if (clave(p.nombre) == buscado) del_mes = &p;
  }
  // With no recipe there are two replies: a dish of the month shows the cost it has there, while
  // an unknown name is echoed back as the owner wrote it. Both go on to list the recipes that do
  // exist.
  if (!r) {
    std::vector<std::string> tengo;
    for (const CosteReceta& x : k.recetas)
      tengo.push_back(x.plato);
    std::vector<std::string> lineas;
    if (del_mes) {
      lineas.push_back("🧺 " + del_mes->nombre +
                       " todavía no tiene receta (escandallo), así que no sé lo que te cuesta "
                       "hacerlo con los precios de tus proveedores.");
      // Both figures must be positive, because the percentage divides by the price: a cost of
      // 3.50€ on a price of 14€ shows as 25.0%.
      if (del_mes->coste_mp > 0 && del_mes->precio_venta > 0)
        lineas.push_back("En tu mes figura con un coste de " + dec2(del_mes->coste_mp) + "€ (" +
                         dec1(del_mes->coste_mp / del_mes->precio_venta * 100) + "% de su PVP de " +
                         dec2(del_mes->precio_venta) + "€).");
    } else {
      lineas.push_back("🧺 No tengo ninguna receta de «" +
                       std::string(pedido.empty() ? "ese plato" : pedido) + "» en tu cocina.");
    }
    if (!tengo.empty()) lineas.push_back("Recetas que tengo: " + lista(tengo) + ".");
    lineas.emplace_back(
        "Añade la receta en «🧺 Cocina»: importa su ficha de escandallo o créala en el "
        "editor "
        "de recetas con sus ingredientes y cantidades por ración.");
    return unir(lineas);
  }

  std::vector<std::string> lineas = {"🧺 ESCANDALLO — " + r->plato + " (por ración):", ""};
  std::vector<std::string> sin_precio;
  for (const LineaCosteReceta& l : r->lineas) {
    std::string t = "  • " + l.ingrediente + ": " + cantidad(l.cantidad_bruta, l.unidad) +
                    " bruto (" + cantidad(l.cantidad_neta, l.unidad) + " neto)";
    // A line is worked out in full only if it has both a price and a cost. Otherwise it still
    // appears with its quantities, and its ingredient is remembered for the incomplete-recipe
    // warning below.
    if (l.precio && l.coste) {
      t += " × " + precio_por(*l.precio, l.unidad) + " = " + dec2(*l.coste) + "€";
    } else {
      t += " — sin precio en " + l.unidad;
      sin_precio.push_back(l.ingrediente);
    }
    lineas.push_back(t);
  }
  lineas.emplace_back("");
  lineas.push_back("Coste por ración: " + dec2(r->coste_racion) +
                   "€ (Σ cantidad bruta × precio actual; neto = bruto × (1 − merma))");
  // The recipe's own selling price wins; the month's is the fallback, and 0 means neither is
  // known. That 0 skips the division, so a ration of 4.20€ at 14€ gives 30.0% and a dish without a
  // price gets a request for one.
  const double pvp = r->precio_venta > 0 ? r->precio_venta : del_mes ? del_mes->precio_venta : 0;
  if (pvp > 0)
    lineas.push_back("Food cost: " + dec1(r->coste_racion / pvp * 100) + "% de su PVP de " +
                     dec2(pvp) + "€");
  else
    lineas.emplace_back("Sin PVP no puedo darte su food cost: pon su precio de venta.");
  // Either sign is enough to warn: the recipe's own flag or a line without a price found above.
  // When only the flag says so there is no ingredient to name, hence the generic wording.
  if (!r->completa || !sin_precio.empty())
    lineas.push_back("⚠️ Receta incompleta: " +
                     (sin_precio.empty()
                          ? std::string("falta algún precio")
                          : lista(sin_precio) +
                                (sin_precio.size() == 1 ? " no tiene" : " no tienen") +
                                " precio en su unidad") +
                     ", así que el coste real es mayor.");
  if (del_mes && del_mes->coste_mp > 0) {
    // Positive when the recipe costs more than the month says. Half a cent is the threshold
    // because amounts print with two decimals, so a smaller gap would show as 0.00€. A recipe of
    // 4.32€ against 4.10€ reads "0.22€ más" and brings the update tip; 3.88€ against 4.10€ reads
    // "0.22€ menos" without it.
    const double d = r->coste_racion - del_mes->coste_mp;
    if (std::abs(d) >= 0.005)
      lineas.push_back("En tu mes figura con un coste de " + dec2(del_mes->coste_mp) +
                       "€: la receta cuesta " + dec2(std::abs(d)) + "€ " +
                       (d > 0 ? "más" : "menos") + " por ración.");
    if (d >= 0.005) lineas.emplace_back(kActualizar);
  }
  return unir(lineas);
}

std::string RestaurantChatbot::_cocina_recetas_chat() const {
  if (sin_datos(cocina_)) {
    // Without recipes, the cost each dish has in the month, and where recipes come from.
    if (!datos_ || datos_->platos.empty()) return std::string(kSinCocina);
    std::vector<std::string> lineas = {
        "🧺 COSTE DE MATERIA PRIMA DE CADA PLATO (el que tiene tu mes, aún sin escandallos):",
        ""};
    for (const Plato& p : datos_->platos) {
      std::string t = "  • " + p.nombre + ": " + dec2(p.coste_mp) + "€";
      if (p.precio_venta > 0) t += " (" + dec1(p.pct_coste_mp()) + "% de su PVP)";
      lineas.push_back(t);
    }
    lineas.emplace_back("");
    lineas.emplace_back(kSinCocina);
    return unir(lineas);
  }
  const CocinaDelMes& k = *cocina_;
  // A kitchen can hold data, such as ingredient prices, and still have no recipe, so this case is
  // separate from the empty kitchen above.
  if (k.recetas.empty())
    return "🧺 Todavía no tienes ninguna receta: importa las fichas de escandallo de tus platos "
           "en «🧺 Cocina» o créalas en su editor de recetas.";
  std::vector<std::string> lineas = {
      "🧺 TUS ESCANDALLOS (coste por ración = Σ cantidad bruta × precio actual):", ""};
  // Folded names of the dishes that have a recipe, filled while the recipes are listed and then
  // used to find the menu dishes that have none.
  std::set<std::string> con_receta;
  for (const CosteReceta& r : k.recetas) {
    con_receta.insert(clave(r.plato));
    std::string t = "  • " + r.plato + ": " + dec2(r.coste_racion) + "€ por ración";
    if (r.precio_venta > 0)
      t += ", food cost " + dec1(r.food_cost_pct) + "% (PVP " + dec2(r.precio_venta) + "€)";
    if (!r.completa) t += " ⚠️ incompleta: le falta algún precio";
    lineas.push_back(t);
  }
  if (datos_) {
    std::vector<std::string> faltan;
    for (const Plato& p : datos_->platos)
      if (!con_receta.contains(clave(p.nombre))) faltan.push_back(p.nombre);
    if (!faltan.empty()) {
      lineas.emplace_back("");
      lineas.push_back("Platos de tu carta sin receta (" + entero(std::ssize(faltan)) +
                       "): " + lista(faltan) + ". Añádelas en «🧺 Cocina».");
    }
  }
  return unir(lineas);
}

std::string RestaurantChatbot::_cocina_margen_chat(int ingrediente, int receta, int plato) const {
  if (sin_datos(cocina_)) return std::string(kSinCocina);
  const CocinaDelMes& k = *cocina_;
  // What the owner asked about, if anything: one ingredient's rise or one dish.
  std::string foco_ingrediente, foco_plato;
  // The two focuses are independent and can both apply: one ingredient's rise within one dish. An
  // index out of range leaves its focus empty, which means no filter. A recipe index takes
  // precedence over a dish index.
  if (ingrediente >= 0 && static_cast<std::size_t>(ingrediente) < k.ingredientes.size())
    foco_ingrediente = k.ingredientes[static_cast<std::size_t>(ingrediente)].ingrediente;
  if (receta >= 0 && static_cast<std::size_t>(receta) < k.recetas.size())
    foco_plato = clave(k.recetas[static_cast<std::size_t>(receta)].plato);
  else if (datos_ && plato >= 0 && static_cast<std::size_t>(plato) < datos_->platos.size())
    foco_plato = clave(datos_->platos[static_cast<std::size_t>(plato)].nombre);

  std::vector<Golpe> golpes;
  const std::vector<const MovimientoPrecio*> suben = subidas(k);
  // With an ingredient in focus the effects already stored in the movement are used as they are.
  // Without one, a dish may suffer several rises at once, and those separate effects cannot simply
  // be listed, so the combined effect is worked out from the recipe.
  if (!foco_ingrediente.empty()) {
    // One ingredient's rise: the dishes it hits, every other line at its current price.
    for (const MovimientoPrecio* m : suben) {
      if (m->ingrediente != foco_ingrediente) continue;
      for (const PlatoEncarecido& p : m->platos)
        if (foco_plato.empty() || clave(p.plato) == foco_plato)
          golpes.push_back({p.plato, m->ingrediente + " " + con_signo_pct(m->cambio_pct), p});
    }
  } else {
    // Each dish once, with every rise of its ingredients: its cost at the prices before them
    // against its cost now.
    for (const CosteReceta& r : k.recetas) {
      // The price is a divisor below. Writing the test as a negated "greater than" also turns away
      // a NaN.
      if (!(r.precio_venta > 0)) continue;
      if (!foco_plato.empty() && clave(r.plato) != foco_plato) continue;
      double subida = 0;
      std::string causas;
      for (const MovimientoPrecio* m : suben) {
        // An ingredient may appear on more than one line of a recipe, so its gross quantities are
        // added up. Lines without a cost are left out, and a total of zero means this rise does
        // not touch the dish.
        double cantidad = 0;
        for (const LineaCosteReceta& l : r.lineas)
          if (l.ingrediente == m->ingrediente && l.coste) cantidad += l.cantidad_bruta;
        if (!(cantidad > 0)) continue;
        subida += cantidad * (m->precio_nuevo - m->precio_anterior);
        causas +=
            (causas.empty() ? "" : ", ") + m->ingrediente + " " + con_signo_pct(m->cambio_pct);
      }
      // Removing the rises from today's cost gives the cost before them. With 0.2 kg of an
      // ingredient going from 18€ to 20€, subida is 0.40€; a ration of 4.40€ cost 4.00€ before. At
      // a price of 16€ the food cost goes from 25.0% to 27.5%, and 16 × 4.40 / 4.00 = 17.60€
      // brings it back to 25.0%.
      const double antes = r.coste_racion - subida;
      // Besides skipping dishes without a rise, this protects the division by `antes` in the price
      // that keeps the margin.
      if (causas.empty() || !(antes > 0)) continue;
      golpes.push_back({r.plato,
                        causas,
                        {r.plato, antes / r.precio_venta * 100, r.food_cost_pct,
                         r.precio_venta * r.coste_racion / antes}});
    }
  }
  // Sorted by percentage points of food cost gained, largest first, not by the final food cost: 25
  // to 27.5 goes ahead of 40 to 41. Ties keep the order in which they were added.
  std::stable_sort(golpes.begin(), golpes.end(), [](const Golpe& a, const Golpe& b) {
    return a.efecto.coste_pct_despues - a.efecto.coste_pct_antes >
           b.efecto.coste_pct_despues - b.efecto.coste_pct_antes;
  });

  // Recipes that already cost more than the cost the month has for their dish.
  std::vector<std::string> por_encima;
  // Skipped when the question is about one ingredient, because this gap compares whole recipe
  // costs and says nothing about a single rise.
  if (datos_ && foco_ingrediente.empty()) {
    // Index of the month's dishes by folded name. emplace keeps the first dish when two names fold
    // alike, and the pointers stay valid because the dishes are not modified here.
    std::unordered_map<std::string, const Plato*> del_mes;
    for (const Plato& p : datos_->platos)
      del_mes.emplace(clave(p.nombre), &p);
    for (const CosteReceta& r : k.recetas) {
      const std::string nombre = clave(r.plato);
      if (!foco_plato.empty() && nombre != foco_plato) continue;
      const auto it = del_mes.find(nombre);
      if (it != del_mes.end()) {
        const Plato& p = *it->second;
        if (!(p.coste_mp > 0)) continue;
        const double d = r.coste_racion - p.coste_mp;
        // Same half-cent threshold as in the recipe sheet, and only upwards: 4.40€ against 4.10€
        // is listed with "+0.30€", while a recipe cheaper than the month's cost is not mentioned.
        if (d >= 0.005)
          por_encima.push_back("  • " + r.plato + ": la receta cuesta " + dec2(r.coste_racion) +
                               "€ por ración y tu mes le da " + dec2(p.coste_mp) + "€ (+" +
                               dec2(d) + "€)");
      }
    }
  }

  std::vector<std::string> lineas;
  if (golpes.empty() && por_encima.empty()) {
    if (!foco_ingrediente.empty())
      return "✅ La subida de " + foco_ingrediente +
             " no toca ningún plato con receta y precio de venta: ningún margen cambia por ella.";
    return "✅ Ningún plato con receta pierde margen por las subidas de tus proveedores, y "
           "ninguna receta cuesta más que el coste que tiene tu mes.";
  }
  if (!golpes.empty()) {
    // In the single-ingredient case each entry carries the same cause, since subidas() yields an
    // ingredient once, so the first entry can supply the heading. front() relies on the non-empty
    // test just above.
    lineas.push_back(foco_ingrediente.empty()
                         ? "📉 PLATOS QUE PIERDEN MARGEN POR LAS SUBIDAS DE TUS PROVEEDORES:"
                         : "📉 PLATOS QUE TOCA LA SUBIDA DE " + to_upper(golpes.front().causas) +
                               ":");
    lineas.emplace_back("");
    for (const Golpe& g : golpes)
      lineas.push_back("  • " + g.plato + ": food cost " + dec1(g.efecto.coste_pct_antes) + "% → " +
                       dec1(g.efecto.coste_pct_despues) + "% (" + g.causas +
                       "); para mantener su margen, PVP " + dec2(g.efecto.pvp_para_mantener) + "€");
  }
  if (!por_encima.empty()) {
    // The blank line separates the two lists, so it is added only when the first one was written.
    if (!lineas.empty()) lineas.emplace_back("");
    lineas.emplace_back("Recetas que ya cuestan más que el coste que tiene tu mes:");
    lineas.insert(lineas.end(), por_encima.begin(), por_encima.end());
  }
  lineas.emplace_back("");
  lineas.emplace_back(kActualizar);
  return unir(lineas);
}

std::string RestaurantChatbot::_cocina_ingrediente_chat(int ingrediente,
                                                        std::string_view pedido) const {
  if (sin_datos(cocina_)) return std::string(kSinCocina);
  const CocinaDelMes& k = *cocina_;
  if (ingrediente < 0 || static_cast<std::size_t>(ingrediente) >= k.ingredientes.size()) {
    // The nearest names the kitchen has, by the closest word.
    const std::string buscado = fold_for_matching(pedido);
    // Pairs of distance and ingredient name. Ingredients without a price are passed over, because
    // the names are offered as ones whose price can be given.
    std::vector<std::pair<int, std::string>> cerca;
    for (const PrecioActual& i : k.ingredientes) {
      if (!i.precio) continue;
      // Starting value for a name with no word long enough to compare, which sends it to the end
      // of the suggestions.
      int d = 99;
      std::string w;
      // The added space closes the last word, which would otherwise never be compared.
      for (char ch : fold_for_matching(i.ingrediente) + " ") {
        if (ch == ' ') {
          // Words under three characters, such as "de", are ignored so they cannot pass for a near
          // match. The whole request is compared with one word at a time, and the smallest
          // distance stands for the ingredient.
          if (w.size() >= 3) d = std::min(d, distancia_edicion(buscado, w, 20));
          w.clear();
        } else {
          w.push_back(ch);
        }
      }
      cerca.emplace_back(d, i.ingrediente);
    }
    // Stable, so equally close names keep the kitchen's order and the same question gets the same
    // suggestions.
    std::stable_sort(cerca.begin(), cerca.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> nombres;
    for (std::size_t n = 0; n < cerca.size() && n < 3; ++n)
      nombres.push_back(cerca[n].second);
    std::vector<std::string> lineas = {"🔎 No tengo precio de «" +
                                       std::string(pedido.empty() ? "ese ingrediente" : pedido) +
                                       "»: no sale en las facturas que has importado."};
    if (!nombres.empty()) lineas.push_back("Ingredientes con precio: " + lista(nombres) + "…");
    lineas.emplace_back("Importa la factura de su proveedor en «🧺 Cocina» y te lo diré.");
    return unir(lineas);
  }
  const PrecioActual& i = k.ingredientes[static_cast<std::size_t>(ingrediente)];
  // A known ingredient may still lack a price; answering here is what allows the lines below to
  // dereference it.
  if (!i.precio)
    return "🧺 " + i.ingrediente +
           ": todavía no tengo su precio (ninguna factura lo trae). Importa la factura de su "
           "proveedor en «🧺 Cocina».";
  std::string primera = "🧺 " + i.ingrediente + ": " + precio_por(*i.precio, i.unidad);
  // Supplier and date are each optional: the parentheses appear if at least one is present, and
  // the comma only if both are.
  if (!i.proveedor.empty() || !i.fecha.empty()) {
    primera += " (";
    if (!i.proveedor.empty()) primera += i.proveedor;
    if (!i.proveedor.empty() && !i.fecha.empty()) primera += ", ";
    if (!i.fecha.empty()) primera += fecha_texto(i.fecha);
    primera += ")";
  }
  std::vector<std::string> lineas = {primera};
  // A change under 0.05 in size would print as 0.0%, so it is told as the same price.
  if (i.cambio_pct && std::abs(*i.cambio_pct) < 0.05) {
    lineas.emplace_back("Mismo precio que en la compra anterior.");
  } else if (i.cambio_pct && std::isfinite(*i.cambio_pct) && *i.cambio_pct > -100) {
    // Recovers the earlier price by undoing the percentage: 11.20€ after +12% gives 11.20 / 1.12 =
    // 10.00€. The condition above excludes -100, which would make the divisor zero, and anything
    // lower, which would give a negative price.
    const double antes = *i.precio / (1 + *i.cambio_pct / 100);
    lineas.push_back("Último cambio: " + con_signo_pct(*i.cambio_pct) + " (antes " +
                     precio_por(antes, i.unidad) + ").");
  } else {
    lineas.emplace_back("Es el único precio que tengo: todavía no ha cambiado.");
  }
  std::vector<std::string> usan;
  for (const CosteReceta& r : k.recetas)
    for (const LineaCosteReceta& l : r.lineas)
      if (l.ingrediente == i.ingrediente) {
        usan.push_back(r.plato);
        // Stops at the first matching line, so a recipe that uses the ingredient twice is named
        // once.
        break;
      }
  if (!usan.empty()) lineas.push_back("Lo usan tus recetas de " + lista(usan) + ".");
  return unir(lineas);
}

}  // namespace fondalia
