// Questions about how the business moves from month to month, answered from the stored
// months of the record's monthly history and the month on screen.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/assistant/chatbot.hpp"
#include "core/assistant/chatbot_texto.hpp"

namespace fondalia {

using namespace chatbot_texto;

namespace {

// January is at position 0, so a calendar month is its position plus one. Names are matched byte
// for byte, which means a question must be in lower case to hit them.
constexpr std::array<std::string_view, 12> kMeses = {
    "enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
    "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};

struct Estacion {
  std::string_view nombre;
  std::array<int, 3> meses;  // 1…12
};
// Winter crosses the year end, so its months are not in rising order. They are only used as a set
// to match against; the order in time comes from `Punto::indice`.
constexpr std::array<Estacion, 4> kEstaciones = {{{"primavera", {3, 4, 5}},
                                                  {"verano", {6, 7, 8}},
                                                  {"otoño", {9, 10, 11}},
                                                  {"invierno", {12, 1, 2}}}};

// Bytes from 0x80 up count as letters because UTF-8 writes accented letters and ñ with them;
// otherwise a word could seem to end in front of an accent.
bool es_letra(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

// `palabra` as a whole word of `msg` («mayo», not inside «mayor»).
bool nombra(std::string_view msg, std::string_view palabra) {
  // A rejected hit does not end the search. In "el mayor gasto de mayo" the hit at 3 fails because
  // an r follows, and the one at 18 is accepted because it ends the text.
  for (std::size_t at = msg.find(palabra); at != std::string_view::npos;
       at = msg.find(palabra, at + 1)) {
    const std::size_t fin = at + palabra.size();
    const bool antes = at == 0 || !es_letra(static_cast<unsigned char>(msg[at - 1]));
    const bool despues = fin == msg.size() || !es_letra(static_cast<unsigned char>(msg[fin]));
    if (antes && despues) return true;
  }
  return false;
}

// The calendar months a question names: one month, or the three of a season.
std::vector<int> meses_nombrados(std::string_view msg) {
  // Months are tried before seasons and in calendar order, not in the order typed: "de marzo a
  // enero" gives only January. An empty list means that no period was named.
  for (std::size_t i = 0; i < kMeses.size(); ++i) {
    if (nombra(msg, kMeses[i])) return {static_cast<int>(i) + 1};
  }
  for (const Estacion& e : kEstaciones) {
    if (nombra(msg, e.nombre)) return {e.meses.begin(), e.meses.end()};
  }
  return {};
}

bool pide_mes_anterior(std::string_view msg) {
  return contiene(msg, {"mes pasado", "mes anterior", "respecto al mes", "comparado con el mes",
                        "frente al mes", "último mes"});
}

// One month of figures: a stored month or the month on screen.
struct Punto {
  std::string etiqueta;
  double ingresos = 0, costes = 0;
  long long clientes = 0;
  // Counting months without a break across years lets a subtraction give the distance between two
  // of them. It stays 0 for the month on screen, so it must not be used to place that month in
  // time.
  int indice = 0;  // year × 12 + month − 1, for stored months
  double beneficio() const { return ingresos - costes; }
  double margen() const { return ingresos > 0 ? beneficio() / ingresos * 100 : 0.0; }
};

// Expects the year in the first four characters and a month from 01 to 12 at positions 5 and 6:
// "2024-03" becomes "marzo de 2024".
std::string nombre_mes(const std::string& mes) {
  const int m = std::stoi(mes.substr(5, 2));
  return std::string(kMeses[static_cast<std::size_t>(m - 1)]) + " de " + mes.substr(0, 4);
}

Punto punto(const MesHistorico& m) {
  Punto p;
  p.etiqueta = nombre_mes(m.mes);
  p.ingresos = m.ingresos;
  p.costes = m.costes;
  p.clientes = m.clientes;
  // For "2024-03" this is 2024 × 12 + 3 − 1 = 24290. The remainder by 12, plus one, gives back 3,
  // which is how the month is recovered later.
  p.indice = std::stoi(m.mes.substr(0, 4)) * 12 + std::stoi(m.mes.substr(5, 2)) - 1;
  return p;
}

// Adds only the plus sign, since the formatted text of a negative number already carries its
// minus.
std::string con_signo(double v, const std::string& texto) {
  return (v > 0 ? "+" : "") + texto;
}

// With nothing to compare against, the percentage is left out rather than divided by zero. From
// 8000 to 10000 it shows a rise of 25%.
std::string cambio_pct(double antes, double despues) {
  if (antes == 0) return "";
  const double pct = (despues - antes) / antes * 100;
  return " (" + con_signo(pct, dec1(pct)) + "%)";
}

std::string comparacion(const Punto& antes, const Punto& ahora) {
  // The verdict follows profit alone. Income going from 20000 to 22000 while costs go from 18000
  // to 21000 is reported as 1000€ worse, although sales grew by 10%.
  const double delta = ahora.beneficio() - antes.beneficio();
  std::string veredicto;
  if (delta > 0) {
    veredicto = "✅ Has mejorado: el beneficio sube " + euros0(delta) + "€ al mes.";
  } else if (delta < 0) {
    veredicto = "⚠️ El beneficio baja " + euros0(-delta) +
                "€ al mes: revisa los costes que más han crecido.";
  } else {
    veredicto = "➖ El beneficio se mantiene igual.";
  }
  return unir({
      "📈 EVOLUCIÓN: " + antes.etiqueta + " → " + ahora.etiqueta,
      "",
      "  Ingresos:    " + euros0(antes.ingresos) + "€ → " + euros0(ahora.ingresos) + "€" +
          cambio_pct(antes.ingresos, ahora.ingresos),
      "  Costes:      " + euros0(antes.costes) + "€ → " + euros0(ahora.costes) + "€" +
          cambio_pct(antes.costes, ahora.costes),
      "  Beneficio:   " + euros0(antes.beneficio()) + "€ → " + euros0(ahora.beneficio()) + "€ (" +
          con_signo(delta, euros0(delta)) + "€)",
      "  Margen neto: " + dec1(antes.margen()) + "% → " + dec1(ahora.margen()) + "%",
      "  Clientes:    " + entero(antes.clientes) + " → " + entero(ahora.clientes) +
          cambio_pct(static_cast<double>(antes.clientes), static_cast<double>(ahora.clientes)),
      "",
      veredicto,
  });
}

// The average month of a group of stored months, labelled with the first and last.
Punto media(const std::vector<Punto>& grupo) {
  // Needs a group that is not empty and runs from oldest to newest, because the label and the
  // index are taken from its ends.
  Punto p;
  for (const Punto& g : grupo) {
    p.ingresos += g.ingresos;
    p.costes += g.costes;
    p.clientes += g.clientes;
  }
  // Profit and margin are later derived from these averages, so the margin is that of the whole
  // period and not the mean of the monthly margins.
  const double n = static_cast<double>(grupo.size());
  p.ingresos /= n;
  p.costes /= n;
  p.clientes = static_cast<long long>(static_cast<double>(p.clientes) / n);
  p.etiqueta = grupo.size() == 1
                   ? grupo.front().etiqueta
                   : "media de " + grupo.front().etiqueta + " a " + grupo.back().etiqueta;
  p.indice = grupo.back().indice;
  return p;
}

}  // namespace

bool RestaurantChatbot::es_pregunta_de_evolucion(std::string_view msg, Intencion intencion) {
  // Named explicitly: these take the question whatever other topic it also mentions.
  if (contiene(msg, {"evolución", "evolucion", "mes a mes", "historial", "histórico"}) ||
      pide_mes_anterior(msg))
    return true;
  // Only a month named after "desde " counts here, and it claims the question even when another
  // topic was recognised.
  if (const std::size_t desde = msg.find("desde "); desde != std::string_view::npos) {
    if (!meses_nombrados(msg.substr(desde)).empty() || contiene(msg, {"año pasado"})) return true;
  }
  // Otherwise only questions that no other topic takes.
  if (intencion != Intencion::ninguna) return false;
  // These stems are broad enough to appear in questions on many subjects, which is why they are
  // tried only once no other topic has been found.
  return !meses_nombrados(msg).empty() ||
         contiene(msg, {"venta", "vend", "factur", "ingres", "benefici", "gan", "mejorado",
                        "empeorado", "crecido", "mes", "año"});
}

// Gives an empty text when there is no history. Otherwise it tries a named period first, then a
// comparison with the previous month, and finally the series of recent months. The history is
// expected from oldest to newest, as its last entry is taken as the latest.
std::string RestaurantChatbot::_evolucion_chat(std::string_view msg) const {
  if (!datos_ || datos_->historico_mensual.empty()) return "";
  std::vector<Punto> guardados;
  for (const MesHistorico& m : datos_->historico_mensual)
    guardados.push_back(punto(m));

  // The month on screen counts as the latest month unless it is the last one stored.
  const Punto& ultimo = guardados.back();
  std::optional<Punto> actual;
  if (!datos_->platos.empty()) {
    Punto p;
    p.etiqueta = "este mes";
    p.ingresos = datos_->ingresos_totales();
    p.costes = datos_->costes_totales();
    p.clientes = datos_->clientes_mes;
    // The month on screen carries no date, so it is recognised as the last stored one when income,
    // costs and clients are all equal. Only a difference makes it a separate month.
    if (p.ingresos != ultimo.ingresos || p.costes != ultimo.costes || p.clientes != ultimo.clientes)
      actual = p;
  }
  const Punto& reciente = actual ? *actual : ultimo;

  const std::vector<int> meses = meses_nombrados(msg);
  if (!meses.empty()) {
    // The most recent stored occurrence of the month or season named.
    std::vector<Punto> grupo;
    for (std::size_t i = guardados.size(); i-- > 0;) {
      const Punto& p = guardados[i];
      const int mes = p.indice % 12 + 1;
      if (std::find(meses.begin(), meses.end(), mes) == meses.end()) continue;
      // The front is the oldest month taken so far, and a gap of more than two belongs to an
      // earlier year. For winter, February 2025 (24301), January (24300) and December (24299) stay
      // together, while February 2024 (24289) stops the search.
      if (!grupo.empty() && grupo.front().indice - p.indice > 2) break;
      // Without a separate month on screen the latest stored month is the one compared against, so
      // it is skipped here to avoid comparing it with itself.
      if (p.indice == reciente.indice && !actual) continue;
      // The walk goes backwards, so inserting at the front keeps the group in time order, as
      // `media` and the gap test need.
      grupo.insert(grupo.begin(), p);
    }
    if (grupo.empty())
      return "📚 Ese periodo no está en tu historial. Meses guardados: de " +
             guardados.front().etiqueta + " a " + ultimo.etiqueta + ".";
    return comparacion(media(grupo), reciente);
  }

  if (pide_mes_anterior(msg) || contiene(msg, {"mejorado", "empeorado", "cómo voy"})) {
    if (actual) return comparacion(ultimo, *actual);
    if (guardados.size() < 2)
      return "📚 Solo tengo un mes en tu historial (" + ultimo.etiqueta +
             "). Guarda otro mes para poder compararlos.";
    return comparacion(guardados[guardados.size() - 2], ultimo);
  }

  // The evolution of the last stored months, and the month on screen after them.
  std::vector<Punto> serie(guardados.end() - std::min<std::ptrdiff_t>(6, std::ssize(guardados)),
                           guardados.end());
  // Has to happen before the pointers below are taken, because growing the vector could leave them
  // dangling.
  if (actual) serie.push_back(*actual);
  std::vector<std::string> lineas = {
      "📈 EVOLUCIÓN DE TUS VENTAS (" + entero(std::ssize(serie)) + " meses):", ""};
  const Punto* anterior = nullptr;
  const Punto* mejor = &serie.front();
  for (const Punto& p : serie) {
    std::string linea = "  " + izquierda(p.etiqueta, 22) + derecha(euros0(p.ingresos), 10) +
                        "€  beneficio " + euros0(p.beneficio()) + "€";
    if (anterior) linea += cambio_pct(anterior->ingresos, p.ingresos);
    lineas.push_back(linea);
    // The strict comparison keeps the earliest month when two share the best profit.
    if (p.beneficio() > mejor->beneficio()) mejor = &p;
    anterior = &p;
  }
  lineas.emplace_back("");
  // A single month has no change to report, and a first month without income would mean dividing
  // by zero.
  if (serie.size() >= 2 && serie.front().ingresos != 0) {
    const double pct =
        (serie.back().ingresos - serie.front().ingresos) / serie.front().ingresos * 100;
    lineas.push_back("  De " + serie.front().etiqueta + " a " + serie.back().etiqueta +
                     ", las ventas cambian un " + con_signo(pct, dec1(pct)) + "%.");
  }
  lineas.push_back("  🏆 Mejor beneficio: " + mejor->etiqueta + " (" + euros0(mejor->beneficio()) +
                   "€)");
  return unir(lineas);
}

}  // namespace fondalia
