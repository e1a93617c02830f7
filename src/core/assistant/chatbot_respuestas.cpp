// Answers to the questions owners ask in their own words: how much they make, the alerts,
// the return on what they put in, what a word on the screen means, one dish, a new price
// for one dish, and the polite line for what lies outside the restaurant's figures.
// Short, with the month's own figures, formatted as the keyword answers format them.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/analysis/health_score.hpp"
#include "core/analysis/what_if.hpp"
#include "core/assistant/chatbot.hpp"
#include "core/assistant/chatbot_comprension.hpp"
#include "core/assistant/chatbot_texto.hpp"
#include "core/model/config.hpp"

namespace fondalia {

using namespace chatbot_texto;

namespace {

constexpr std::string_view kCargaDatos = "Carga datos primero.";

struct Partida {
  std::string nombre;
  double importe = 0;
};

// The month's costs item by item, largest first (equal amounts keep this order).
std::vector<Partida> partidas(const DatosRestaurante& d) {
  // Grouped the way an owner thinks of them: supplies and other expenses join their fixed and
  // variable halves. All seven entries are returned even at zero, and _beneficio_chat relies on
  // that when it reads the first two without checking the size.
  std::vector<Partida> v = {
      {"Personal", d.coste_personal()},
      {"Materia prima", d.coste_mp_total},
      {"Alquiler", d.alquiler},
      {"Suministros", d.suministros_fijos + d.suministros_variables},
      {"Seguros", d.seguros},
      {"Amortizaciones", d.amortizaciones},
      {"Otros gastos", d.otros_fijos + d.otros_variables},
  };
  std::stable_sort(v.begin(), v.end(),
                   [](const Partida& a, const Partida& b) { return a.importe > b.importe; });
  return v;
}

// Without a positive total there is nothing to compare with, so the share is given as zero instead
// of dividing. 3000 of 12000 gives 25 %.
std::string pct_de(double parte, double total) {
  return dec1(total > 0 ? parte / total * 100 : 0.0) + "%";
}

// The share is of revenue and not of total costs, so in a month with losses the items together
// exceed 100 %.
std::string partida_texto(const Partida& p, double ingresos) {
  return p.nombre + " " + euros0(p.importe) + "€ (" + pct_de(p.importe, ingresos) +
         " de los ingresos)";
}

// Only the plus has to be added, as a negative number brings its own sign; zero goes without one.
std::string con_signo_euros(double v) {
  return std::string(v > 0 ? "+" : "") + euros0(v) + "€";
}

// Folded words of a name, for the nearest-names search.
std::vector<std::string> palabras(std::string_view nombre) {
  std::vector<std::string> out;
  std::string w;
  // The added space closes the last word, which would otherwise be left in w when the text runs
  // out.
  for (char c : fold_for_matching(nombre) + " ") {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters and stay inside the word. Digits,
    // spaces and punctuation separate, so «pizza 4 quesos» gives «pizza» and «quesos». The cast
    // matters because char may be signed and such bytes would then compare as negative.
    if ((u >= 'a' && u <= 'z') || u >= 0x80) {
      w.push_back(c);
    } else if (!w.empty()) {
      out.push_back(w);
      w.clear();
    }
  }
  return out;
}

}  // namespace

// States the result, the subtraction behind it and the two largest costs, then adds at most one
// tip: the break-even sales when there is a loss, the 10 % reference when the margin is positive
// but thin. From 10 % upwards there is no tip.
std::string RestaurantChatbot::_beneficio_chat() const {
  if (!datos_ || !analisis_) return std::string(kCargaDatos);
  const EstructuraCostes e = analisis_->analisis_costes();
  const double b = e.beneficio_neto;
  std::vector<std::string> lineas;
  // A result of exactly zero counts as a gain of 0 €. In the loss branch the amount is negated,
  // since «pierdes» already carries the sign, while the margin keeps its minus.
  if (b >= 0)
    lineas.push_back("💵 Este mes ganas " + euros0(b) + "€ (" + dec1(e.margen_neto_pct) +
                     "% de los ingresos).");
  else
    lineas.push_back("🚨 Este mes pierdes " + euros0(-b) + "€ (" + dec1(e.margen_neto_pct) +
                     "% de los ingresos).");
  lineas.push_back("Ingresos " + euros0(e.ingresos) + "€ − costes " + euros0(e.costes_totales) +
                   "€.");
  const std::vector<Partida> p = partidas(*datos_);
  lineas.push_back("Tus dos mayores costes: " + partida_texto(p[0], e.ingresos) + " y " +
                   partida_texto(p[1], e.ingresos) + ".");
  if (b < 0) {
    // Worked out only when there is a loss. If the break-even point can't be calculated the tip is
    // left out and the rest of the answer stands.
    const Result<PuntoMuerto> pm = analisis_->punto_muerto();
    if (const auto* r = std::get_if<PuntoMuerto>(&pm))
      lineas.push_back("💡 Para no perder tendrías que vender " + euros0(r->punto_muerto_euros) +
                       "€ al mes (tu punto muerto).");
  } else if (e.margen_neto_pct < 10) {
    lineas.push_back("💡 Un margen neto por encima del 10% es lo saludable en hostelería.");
  }
  return unir(lineas);
}

// The title gives total costs, but the percentages are of revenue, as in _beneficio_chat, so the
// same item shows the same share in both answers.
std::string RestaurantChatbot::_desglose_chat() const {
  if (!datos_ || !analisis_) return std::string(kCargaDatos);
  const EstructuraCostes e = analisis_->analisis_costes();
  std::vector<std::string> lineas = {
      "💰 EN QUÉ SE VA EL DINERO (costes del mes: " + euros0(e.costes_totales) + "€):", ""};
  for (const Partida& p : partidas(*datos_)) {
    // Empty items are dropped here, not in partidas, whose other caller counts on the full list.
    if (p.importe == 0) continue;
    lineas.push_back("  " + p.nombre + ": " + euros0(p.importe) + "€ (" +
                     pct_de(p.importe, e.ingresos) + " de los ingresos)");
  }
  lineas.emplace_back("");
  lineas.push_back("Ingresos del mes: " + euros0(e.ingresos) + "€.");
  return unir(lineas);
}

// The utilities alone, then every cost item around them.
std::string RestaurantChatbot::_suministros_chat() const {
  // The analysis isn't used directly in this method, but _desglose_chat needs it. Asking for both
  // here prevents a supplies heading followed by the «load data first» line.
  if (!datos_ || !analisis_) return std::string(kCargaDatos);
  const double fijos = datos_->suministros_fijos;
  const double variables = datos_->suministros_variables;
  const double ingresos = datos_->ingresos_totales();
  return unir({
      "💡 SUMINISTROS DEL MES (luz, agua, gas): " + euros0(fijos + variables) + "€ (" +
          pct_de(fijos + variables, ingresos) + " de los ingresos)",
      "  Suministros fijos (potencia, cuotas): " + euros0(fijos) + "€",
      "  Suministros variables (lo que gastas al trabajar): " + euros0(variables) + "€",
      "",
      _desglose_chat(),
  });
}

// Cost alerts come first, then those of the short-term analysis that aren't already listed. The
// comparison is on the full text, so an alert raised by both analyses is shown and counted once,
// while two wordings of one problem would count as two.
std::string RestaurantChatbot::_alertas_chat() const {
  if (!analisis_) return std::string(kCargaDatos);
  std::vector<std::string> alertas = analisis_->analisis_costes().alertas;
  for (const std::string& a : analisis_->analisis_corto_plazo().alertas)
    if (std::find(alertas.begin(), alertas.end(), a) == alertas.end()) alertas.push_back(a);
  if (alertas.empty())
    return "✅ No hay ninguna alerta en el análisis de este mes: costes, personal, liquidez y "
           "ocupación están dentro de sus referencias.";
  std::vector<std::string> lineas = {
      alertas.size() == 1 ? "🔔 Tienes 1 alerta este mes:"
                          : "🔔 Tienes " + entero(std::ssize(alertas)) + " alertas este mes:",
      ""};
  for (const std::string& a : alertas)
    lineas.push_back("  " + a);
  return unir(lineas);
}

std::string RestaurantChatbot::_roi_chat() const {
  if (!datos_ || !analisis_) return std::string(kCargaDatos);
  const LargoPlazo lp = analisis_->analisis_largo_plazo();
  // Worked out here just to show what the ROI and the payback are measured against, so the 24 has
  // to agree with the one used by the long-term analysis. Fixed costs of 5000 a month give 120000
  // €; a yearly profit of 24000 on that is 20 % and comes back in 60 months.
  const double inversion = datos_->costes_fijos_total() * 24;
  std::vector<std::string> lineas = {
      "📈 RENTABILIDAD DE LA INVERSIÓN:",
      "",
      "ROI: " + dec1(lp.roi) + "% al año",
  };
  // An infinite payback stands for a business that doesn't recover the money, and it gets a
  // sentence because there is no number of months to print.
  if (std::isinf(lp.payback_meses))
    lineas.emplace_back("Payback: no se recupera mientras el negocio dé pérdidas");
  else
    lineas.push_back("Payback: " + dec0(lp.payback_meses) + " meses");
  lineas.emplace_back("");
  lineas.push_back("Se miden contra una inversión estimada de " + euros0(inversion) +
                   "€ (24 meses de tus costes fijos) y un beneficio anual de " +
                   euros0(lp.beneficio_anual) + "€ (el de este mes × 12).");
  return unir(lineas);
}

// Needs only the data: the score is calculated from them on the spot, so this answer works without
// the analysis.
std::string RestaurantChatbot::_salud_chat() const {
  if (!datos_) return std::string(kCargaDatos);
  const HealthScore h = puntuacion_salud(*datos_);
  std::vector<std::string> lineas = {
      "🩺 Salud financiera: " + dec1(h.score) + "/100 (" + h.nivel + ")", ""};
  for (const HealthFactor& f : h.details)
    lineas.push_back("  " + f.factor + ": " + dec1(f.score) + "/" + entero(f.max) + " (" + f.valor +
                     "; ideal " + f.ideal + ")");
  if (!h.recomendaciones.empty()) {
    lineas.emplace_back("");
    // Two recommendations at most, in the order the score gives them, to keep the answer short.
    for (std::size_t i = 0; i < h.recomendaciones.size() && i < 2; ++i)
      lineas.push_back(h.recomendaciones[i]);
  }
  return unir(lineas);
}

// indice is the dish's position in the menu and is also used on the classification, so both lists
// must share the same order. The classification is an extra: without an analysis, or if it returns
// an error, the dish's own figures are still given and only the group and the advice drop out.
std::string RestaurantChatbot::_plato_chat(std::size_t indice) const {
  if (!datos_ || indice >= datos_->platos.size()) return std::string(kCargaDatos);
  const Plato& p = datos_->platos[indice];
  const double margen = p.margen_bruto();
  std::vector<std::string> lineas;
  // Points into the vector held by me, which is why me is declared out here and not inside the if:
  // it has to outlive the block that fills it and stay unchanged while c is in use.
  const PlatoClasificado* c = nullptr;
  std::optional<MenuEngineering> me;
  if (analisis_) {
    Result<MenuEngineering> r = analisis_->menu_engineering();
    if (auto* m = std::get_if<MenuEngineering>(&r)) {
      me = std::move(*m);
      // Leaves c null when the classification is shorter than the menu; the steps below take null
      // as «no group known».
      if (indice < me->clasificacion.size()) c = &me->clasificacion[indice];
    }
  }
  lineas.push_back("🍽️ " + p.nombre +
                   (c ? " — " + std::string(c->categoria_info().label) : ""));
  lineas.push_back("Precio: " + dec2(p.precio_venta) + "€ · Coste: " + dec2(p.coste_mp) +
                   "€ · Margen: " + dec2(margen) + "€ por plato (" + dec1(p.pct_coste_mp()) +
                   "% de coste)");
  // With no units sold on the whole menu, pct_de gives zero for the share, so a new menu needs no
  // separate case.
  const long long total = datos_->unidades_totales();
  lineas.push_back("Vendes " + entero(p.unidades_vendidas) + " uds/mes (" +
                   pct_de(static_cast<double>(p.unidades_vendidas), static_cast<double>(total)) +
                   " de los platos vendidos) y te deja " +
                   euros0(margen * static_cast<double>(p.unidades_vendidas)) +
                   "€ de margen al mes.");
  // The price at which the raw material would be exactly the reference share: cost divided by that
  // share, so a dish costing 3.50 with a reference of 0.35 would be priced at 10 €. Without a cost
  // the result would be 0 €, hence the check.
  if (p.coste_mp > 0)
    lineas.push_back("Precio con la materia prima al " + dec0(REF_MATERIA_PRIMA * 100) +
                     "%: " + dec2(p.coste_mp / REF_MATERIA_PRIMA) + "€.");
  if (c) {
    // The analysis' own advice for this dish, else what its group calls for.
    std::string consejo;
    // me holds a value here, since c is set only after it is filled. The name is searched with its
    // quotes so that «Sopa» doesn't pick up the advice for «Sopa de ajo»; the first match is
    // enough.
    for (const std::string& r : me->recomendaciones) {
      if (r.find("'" + p.nombre + "'") != std::string::npos) {
        consejo = r;
        break;
      }
    }
    if (consejo.empty())
      consejo = "💡 " + std::string(c->categoria_info().desc) + ": " +
                std::string(c->categoria_info().action) + ".";
    lineas.push_back(consejo);
  }
  return unir(lineas);
}

// Answers for a dish that isn't on the menu by offering up to three that resemble it. A dish's
// distance is that of its closest word to the whole request, so one shared word is enough to bring
// it near.
std::string RestaurantChatbot::_plato_ausente_chat(std::string_view pedido) const {
  const std::string nombre(pedido);
  if (!datos_ || datos_->platos.empty())
    return "🔎 «" + nombre +
           "» no está en tu carta: todavía no tienes platos. Añádelos en los "
           "datos del restaurante.";
  // The nearest names: by the closest word, then menu order.
  std::vector<std::pair<int, std::size_t>> cerca;
  const std::string buscado = fold_for_matching(pedido);
  for (std::size_t i = 0; i < datos_->platos.size(); ++i) {
    // Starting value for a dish without usable words, such as a name made of digits; being high,
    // it sends the dish to the end of the list.
    int d = 99;
    for (const std::string& w : palabras(datos_->platos[i].nombre)) {
      // Links such as «de» or «al» turn up inside many requests and would make unrelated dishes
      // look close.
      if (w.size() < 3) continue;
      int dw = distancia_edicion(buscado, w, 20);
      // One text inside the other counts as nearly equal: asked for «tortilla francesa», the word
      // «tortilla» would be nine edits away but is lowered to 1. Taking the minimum leaves an
      // exact match at 0.
      if (w.find(buscado) != std::string::npos || buscado.find(w) != std::string::npos)
        dw = std::min(dw, 1);
      d = std::min(d, dw);
    }
    cerca.emplace_back(d, i);
  }
  // Compares the distance alone and relies on the stable sort to keep equal dishes in menu order.
  std::stable_sort(cerca.begin(), cerca.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> nombres;
  for (std::size_t k = 0; k < cerca.size() && k < 3; ++k)
    nombres.push_back(datos_->platos[cerca[k].second].nombre);
  // There is at least one name, because an empty menu was answered at the top of the method. The
  // last name is joined with « y » and the earlier ones with commas: «A, B y C».
  std::string lista = nombres[0];
  for (std::size_t k = 1; k < nombres.size(); ++k)
    lista += (k + 1 == nombres.size() ? " y " : ", ") + nombres[k];
  return unir({
      "🔎 «" + nombre + "» no está en tu carta, así que no tengo sus cifras.",
      "Los platos más parecidos que tienes: " + lista + ".",
      "Pregúntame por cualquiera de ellos, por ejemplo «¿qué tal va " + nombres[0] + "?».",
  });
}

// Uses no figures, so it can be given before any data are loaded.
std::string RestaurantChatbot::_fuera_de_ambito_chat() const {
  return unir({
      "🙏 No puedo ayudarte con eso: solo trabajo con las cifras de tu restaurante (impuestos, "
      "leyes laborales, el tiempo o recetas quedan fuera; para eso, tu gestoría o la fuente "
      "adecuada).",
      "Sí puedo decirte cuánto ganas, tu punto muerto, cómo va cada plato, tus costes y "
      "personal, o simular cambios como «¿y si subo precios un 5%?».",
  });
}

// partida is both printed and compared with fixed phrases, article included, so callers must pass
// exactly the wording tested below. Any other phrase still gets the refusal and the examples, just
// without an amount.
std::string RestaurantChatbot::_whatif_no_simulable_chat(std::string_view partida) const {
  std::vector<std::string> lineas = {
      (partida == "el cierre de un día" ? "🔮 No puedo simular " + std::string(partida)
                                        : "🔮 No puedo simular cambios en " + std::string(partida)) +
          ": la simulación solo mueve los precios, el coste de materia prima, los clientes y "
          "el personal.",
  };
  if (datos_ && analisis_) {
    const double ingresos = datos_->ingresos_totales();
    // Minus one means that no amount belongs to the phrase. Zero can't serve for that, because a
    // rent of 0 € is a real figure and is shown.
    double importe = -1;
    if (partida == "el alquiler") importe = datos_->alquiler;
    if (partida == "la luz y los suministros")
      importe = datos_->suministros_fijos + datos_->suministros_variables;
    if (partida == "los seguros") importe = datos_->seguros;
    if (partida == "las amortizaciones") importe = datos_->amortizaciones;
    // Closing a day has no cost item of its own, so average sales per open day are given instead:
    // 30000 € over 25 days is 1200 €. importe stays at -1 and the monthly line is skipped. Both
    // conditions avoid a division by zero and an average of nothing.
    if (partida == "el cierre de un día" && datos_->dias_apertura_mes > 0 && ingresos > 0) {
      const double dia = ingresos / static_cast<double>(datos_->dias_apertura_mes);
      lineas.push_back("De media facturas " + euros0(dia) + "€ por día abierto (" +
                       euros0(ingresos) + "€ en " + entero(datos_->dias_apertura_mes) +
                       " días): es lo que dejarías de vender cada día que cierres, menos lo que "
                       "ahorres ese día en personal y suministros.");
    }
    if (importe >= 0)
      lineas.push_back("Hoy son " + euros0(importe) + "€ al mes (" + pct_de(importe, ingresos) +
                       " de tus ingresos): cada euro más sale directamente de tu beneficio.");
  }
  lineas.emplace_back(
      "Prueba, por ejemplo: «¿y si subo precios un 5%?», «¿y si la materia prima sube un "
      "10%?» o «¿y si contrato un camarero más?».");
  return unir(lineas);
}

// Worked out here from the dish's own data, without the engine or the analysis. Take 200 units at
// 10 € with 3 € of raw material, raised to 11 €, and suppose an elasticity of -0.5: sales drop to
// 190 units and the dish's revenue goes from 2000 to 2090.
std::string RestaurantChatbot::_whatif_plato_chat(std::size_t indice, double nuevo) const {
  if (!datos_ || indice >= datos_->platos.size()) return std::string(kCargaDatos);
  const Plato& p = datos_->platos[indice];
  // Written as a negation so that NaN, for which any comparison is false, is refused too. The
  // ceiling of four times the price plus 100 stops mistyped amounts: for a dish at 12 € it is 148
  // €.
  if (!(nuevo > 0) || !std::isfinite(nuevo) || nuevo > p.precio_venta * 4 + 100)
    return "⚠️ Ese precio para " + p.nombre +
           " no es válido: dime un precio en euros mayor que "
           "0, por ejemplo «¿y si pongo " +
           p.nombre + " a " + dec2(p.precio_venta + 1) + " euros?».";
  // Must come before the relative change, which divides by the current price.
  if (p.precio_venta <= 0)
    return "⚠️ " + p.nombre +
           " no tiene precio de venta en tus datos: complétalo para simular.";
  const double u = static_cast<double>(p.unidades_vendidas);
  const double cambio = nuevo / p.precio_venta - 1;
  // A steep rise could push the formula below zero units; the floor makes that «no sales».
  const double u2 = std::max(0.0, u * (1 + ELASTICIDAD_PRECIO * cambio));
  const double ingresos_antes = p.precio_venta * u;
  const double ingresos_despues = nuevo * u2;
  // The dish's raw material follows its units, and so does its share of the variable wages,
  // supplies and other variable costs.
  const long long total = datos_->unidades_totales();
  // The variable wages, supplies and other costs are shared equally among all units sold, whatever
  // the dish: 3000 € over 1500 units adds 2 € to each. With no units sold there is nothing to
  // share out.
  const double otros_por_plato =
      total > 0
          ? (datos_->salarios_variables + datos_->suministros_variables + datos_->otros_variables) /
                static_cast<double>(total)
          : 0.0;
  // Negative when sales fall, and therefore a saving. Continuing the example, (3 + 2) × (190 -
  // 200) = -50, so the profit rises by the 90 € of extra revenue plus those 50 €: 140 € in all.
  const double delta_costes = (p.coste_mp + otros_por_plato) * (u2 - u);
  // Whole-restaurant profit taken straight from the data; the rest of the menu is assumed to sell
  // the same, so only this dish's differences are added to it.
  const double antes = datos_->ingresos_totales() - datos_->costes_totales();
  const double despues = antes + (ingresos_despues - ingresos_antes) - delta_costes;
  const double pct = cambio * 100;
  return unir({
      "🔮 SIMULACIÓN: " + p.nombre + " de " + dec2(p.precio_venta) + "€ a " + dec2(nuevo) + "€ (" +
          (pct > 0 ? "+" : "") + dec1(pct) + "%)",
      "",
      "Solo cambia este plato; sus ventas reaccionan al precio (elasticidad " +
          dec1(ELASTICIDAD_PRECIO) + "):",
      "  Unidades/mes: " + dec0(u) + " → " + dec0(u2),
      "  Ingresos del plato: " + euros0(ingresos_antes) + "€ → " + euros0(ingresos_despues) + "€",
      "  Margen por plato: " + dec2(p.margen_bruto()) + "€ → " + dec2(nuevo - p.coste_mp) + "€",
      "",
      "Beneficio del mes: " + euros0(antes) + "€ → " + euros0(despues) + "€",
      "Impacto: " + con_signo_euros(despues - antes) + "/mes",
  });
}

}  // namespace fondalia

namespace fondalia {

using namespace chatbot_texto;

// The first sentence holds with or without data. The daily average is added only when there are
// open days and revenue, which also protects the division: 26000 € over 26 days gives 1000 € a
// day.
std::string RestaurantChatbot::_registro_diario_chat() const {
  std::string linea =
      "📅 Yo trabajo con las cifras del mes en conjunto, así que no distingo un día de otro: "
      "las ventas de cada día las tienes en «📅 Registro Diario».";
  if (datos_ && datos_->dias_apertura_mes > 0 && datos_->ingresos_totales() > 0) {
    const double dia = datos_->ingresos_totales() / static_cast<double>(datos_->dias_apertura_mes);
    linea += "\nDe media, este mes facturas " + euros0(dia) + "€ por día abierto (" +
             euros0(datos_->ingresos_totales()) + "€ en " + entero(datos_->dias_apertura_mes) +
             " días).";
  }
  return linea;
}

}  // namespace fondalia
