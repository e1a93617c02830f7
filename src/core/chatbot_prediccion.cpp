// The answers that go beyond the month's analysis: the engine's forecast and simulation,
// and the comparison with the sector's reference row.
#include <QList>
#include <QString>
#include <limits>
#include <string>
#include <vector>

#include "core/chatbot.hpp"
#include "core/chatbot_texto.hpp"
#include "core/config.hpp"

namespace fondalia {

using namespace chatbot_texto;

namespace {

// The first run of consecutive decimal digits (any script's digits) read as a whole number,
// or `por_defecto` when the text holds none. A run too long for the integer type saturates
// at its largest value instead of wrapping round.
long long primer_numero(std::string_view texto, long long por_defecto) {
  // Digits are tested by code point, so the bytes are decoded first: a digit outside ASCII takes
  // several bytes in UTF-8.
  const QString q = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
  constexpr long long kMax = std::numeric_limits<long long>::max();
  bool dentro = false;
  long long valor = 0;
  for (const uint cp : q.toUcs4()) {
    const int cifra = QChar::isDigit(cp) ? QChar::digitValue(cp) : -1;
    if (cifra < 0) {
      // The first character after the run ends the reading, so «de 15 a 20» gives 15 and the 20 is
      // not looked at.
      if (dentro) break;
      continue;
    }
    dentro = true;
    // The test comes before the multiplication because signed overflow is undefined. The largest
    // value ends in 7, so 922337203685477580 followed by a 7 still fits exactly, and followed by
    // an 8 it saturates. Once saturated, `valor` exceeds every limit computed here, so further
    // digits leave it unchanged.
    if (valor > (kMax - cifra) / 10)
      valor = kMax;
    else
      valor = valor * 10 + cifra;
  }
  return dentro ? valor : por_defecto;
}

std::string fila_whatif(std::string_view etiqueta, double antes, double despues) {
  return izquierda(etiqueta, 20) + " " + derecha(euros0(antes), 12) + "€  " +
         derecha(euros0(despues), 12) + "€";
}

}  // namespace

std::string RestaurantChatbot::_predicciones_chat() const {
  // A missing engine, an untrained one and an empty forecast all end in the same notice. The null
  // test has to come first because the second test dereferences `ai_`.
  if (!ai_ || !ai_->is_trained()) return std::string(AVISO_PREDICCION_NO_DISPONIBLE);
  const std::vector<PrediccionIngresosMes> meses = ai_->predict_revenue(3);
  if (meses.empty()) return std::string(AVISO_PREDICCION_NO_DISPONIBLE);
  std::vector<std::string> lineas = {"🔮 PREDICCIÓN IA (próximos 3 meses):", ""};
  for (const PrediccionIngresosMes& m : meses) {
    lineas.push_back("  " + m.mes + ": " + euros0(m.ingresos_predichos) + "€ (" +
                     entero(m.clientes_estimados) + " clientes, " + entero(m.confianza) +
                     "% confianza)");
  }
  lineas.emplace_back("");
  lineas.emplace_back("📊 Modelo: Gradient Boosting con datos estacionales");
  return unir(lineas);
}

// Sets the restaurant's own figures against the reference row for its type. The type is
// lower-cased for the lookup and upper-cased again only for the heading.
std::string RestaurantChatbot::_benchmark_chat() const {
  if (!datos_ || !analisis_) return "Carga datos primero.";
  const std::string tipo = to_lower(datos_->tipo_restaurante);
  const Benchmark& ref = benchmark_for(tipo);
  const EstructuraCostes c = analisis_->analisis_costes();
  const double ticket = datos_->ticket_medio();

  // The caller works out `ok` because the good direction differs by row: the two cost shares pass
  // up to 10 % above the reference, the margin and the ticket from 80 % of it. With a reference of
  // 30, a cost share passes up to about 33 and a ticket from 24.
  auto fila = [](std::string_view etiqueta, const std::string& valor, int sector, bool ok) {
    return izquierda(etiqueta, 20) + " " + izquierda(valor, 12) + " " +
           izquierda(entero(sector), 12) + " " + (ok ? "✅" : "⚠️");
  };
  return unir({
             "📊 BENCHMARKING vs SECTOR (" + to_upper(tipo) + "):",
             "",
             izquierda("Métrica", 20) + " " + izquierda("Tu dato", 12) + " " +
                 izquierda("Sector", 12) + " Estado",
             repetir("—", 56),
             fila("% Mat. prima", dec1(c.pct_materia_prima), ref.pct_mp,
                  c.pct_materia_prima <= ref.pct_mp * 1.1),
             fila("% Personal", dec1(c.pct_personal), ref.pct_personal,
                  c.pct_personal <= ref.pct_personal * 1.1),
             fila("Margen neto", dec1(c.margen_neto_pct), ref.margen_neto,
                  c.margen_neto_pct >= ref.margen_neto * 0.8),
             fila("Ticket medio", dec2(ticket), ref.ticket_medio, ticket >= ref.ticket_medio * 0.8),
         }) +
         "\n";
}

// The words of the question choose what changes and its first number chooses by how much. The word
// groups are tried in order and the first match wins, so «subo el precio un 5» sets only the price
// change, to 5.
std::string RestaurantChatbot::_whatif_chat(std::string_view msg) const {
  if (!ai_) return std::string(AVISO_SIMULACION_NO_DISPONIBLE);
  // A question without a number simulates a change of 10 %.
  const auto pct = static_cast<double>(primer_numero(msg, 10));
  CambiosSimulacion cambios;
  if (contiene(msg, {"subo", "subir", "precio"})) {
    cambios.precio_cambio_pct = pct;
  } else if (contiene(msg, {"bajo", "bajar", "reduzco", "reducir", "coste"})) {
    // The number is read without a sign, so the reduction gets its minus here: «reduzco el coste
    // un 8» becomes -8.
    cambios.costes_mp_cambio_pct = -pct;
  } else if (contiene(msg, {"cliente", "aumento"})) {
    cambios.clientes_cambio_pct = pct;
  } else {
    // No kind named: a standard scenario, whatever number the question holds.
    cambios.precio_cambio_pct = 5;
    cambios.clientes_cambio_pct = 10;
  }
  const ResultadoSimulacion r = ai_->whatif_simulation(cambios);
  return unir({
      "🔮 SIMULACIÓN WHAT-IF:",
      "",
      izquierda("Métrica", 20) + " " + izquierda("Antes", 15) + " " + izquierda("Después", 15),
      repetir("—", 50),
      fila_whatif("Ingresos", r.ingresos_antes, r.ingresos_despues),
      fila_whatif("Costes", r.costes_antes, r.costes_despues),
      fila_whatif("Beneficio", r.beneficio_antes, r.beneficio_despues),
      izquierda("Margen", 20) + " " + derecha(dec1(r.margen_antes), 11) + "%   " +
          derecha(dec1(r.margen_despues), 11) + "%",
      "",
      "Impacto: " + std::string(r.impacto > 0 ? "+" : "") + euros0(r.impacto) + "€/mes",
  });
}

}  // namespace fondalia
