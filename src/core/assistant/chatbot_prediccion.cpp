// The answers that go beyond the month's analysis: the engine's forecast and simulation,
// and the comparison with the sector's reference row.
#include <QList>
#include <QString>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/assistant/chatbot.hpp"
#include "core/assistant/chatbot_comprension.hpp"
#include "core/assistant/chatbot_texto.hpp"
#include "core/model/config.hpp"

namespace fondalia {

using namespace chatbot_texto;

namespace {

// The percentage of a what-if question: the first run of consecutive decimal digits (any
// script's digits) read as a whole number, or `por_defecto` when the text holds none. A minus
// sign (ASCII or U+2212) right before the run makes it negative. A run too long for any sane
// percentage saturates far above the accepted range instead of wrapping round.
struct Porcentaje {
  // Magnitude only. The sign is kept apart so the caller can weigh it together with words such as
  // «bajo» or «subo» before settling a direction.
  long long valor = 0;
  bool negativo = false;
};

// For «-15%» the scan meets 1, sees the minus before it, builds 1 and then 15, and stops at the
// percent sign: valor 15, negativo true. Only the first run counts and a decimal separator ends
// it, so «2,5» gives 2.
Porcentaje primer_numero(std::string_view texto, long long por_defecto) {
  const QString q = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
  constexpr long long kTope = 1'000'000'000;
  // Code points, not UTF-16 units: digits of some scripts lie outside the basic plane and would
  // otherwise be split into two surrogates that don't test as digits.
  const QList<uint> cps = q.toUcs4();
  Porcentaje p;
  bool dentro = false;
  for (qsizetype i = 0; i < cps.size(); ++i) {
    const uint cp = cps[i];
    const int cifra = QChar::isDigit(cp) ? QChar::digitValue(cp) : -1;
    if (cifra < 0) {
      if (dentro) break;
      continue;
    }
    // Looked at only on the first digit of the run, so in «5-10» the hyphen, which comes after the
    // 5, has no effect. A space between sign and number also breaks the link. The i > 0 test keeps
    // the index in bounds when the text opens with a digit.
    if (!dentro) p.negativo = i > 0 && (cps[i - 1] == '-' || cps[i - 1] == 0x2212);
    dentro = true;
    // Clamping at each digit bounds the next step: at most 1,000,000,000 × 10 + 9, which fits a
    // long long however many digits follow.
    p.valor = std::min(kTope, p.valor * 10 + cifra);
  }
  // Decided by whether a digit was seen, not by the value, so a written 0 stays 0 and does not
  // turn into the default.
  if (!dentro) p.valor = por_defecto;
  return p;
}

// True when one of the whole words of `texto` (runs of letters) is in `palabras`: «trabajo»
// does not hold the word «bajo».
bool tiene_palabra(std::string_view texto, std::initializer_list<std::string_view> palabras) {
  const QString q = QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
  qsizetype inicio = -1;
  // Runs one position past the end, where letra is false, so that a word touching the end of the
  // text is closed and compared like the others. inicio is -1 while outside a word.
  for (qsizetype i = 0; i <= q.size(); ++i) {
    const bool letra = i < q.size() && q[i].isLetter();
    if (letra && inicio < 0) inicio = i;
    if (letra || inicio < 0) continue;
    // The comparison is exact, capitals and accents included, so the text has to arrive in lower
    // case to match the lists below.
    const std::string palabra = q.sliced(inicio, i - inicio).toStdString();
    inicio = -1;
    for (std::string_view w : palabras)
      if (palabra == w) return true;
  }
  return false;
}

// Whole words, unlike the contiene tests that pick the kind of change: here a chance hit inside a
// longer word would reverse the sign of the simulation.
bool palabra_de_bajada(std::string_view msg) {
  return tiene_palabra(msg, {"bajo", "bajar", "bajamos", "bajada", "rebajo", "rebajar", "reduzco",
                             "reducir", "pierdo", "perder", "menos"});
}

// Also holds forms said of costs, such as «encarece», since cambios_por_palabras_clave needs a
// plain rise to turn its cost case from a saving into an increase.
bool palabra_de_subida(std::string_view msg) {
  return tiene_palabra(msg, {"subo", "subir", "sube", "suben", "subida", "aumento", "aumenta",
                             "aumentan", "encarece", "encarecen"});
}

// Twelve columns plus the euro sign and two spaces make the 15 of the «Antes» heading in
// _whatif_cambios_chat; changing a width here means changing it there.
std::string fila_whatif(std::string_view etiqueta, double antes, double despues) {
  return izquierda(etiqueta, 20) + " " + derecha(euros0(antes), 12) + "€  " +
         derecha(euros0(despues), 12) + "€";
}

}  // namespace

std::string RestaurantChatbot::_predicciones_chat() const {
  // The model is asked only once it is trained. An untrained engine and an empty forecast end in
  // the same notice.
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
  // Which months the models learnt from, once the owner keeps a history of months.
  if (datos_ && !datos_->historico_mensual.empty())
    lineas.push_back("📚 " + texto_base_prevision(ai_->real_history_months()) + ".");
  return unir(lineas);
}

// Answers for a single calendar month by finding how many steps ahead it lies and reading that
// entry of the forecast. A number outside 1 to 12 falls back to the general three-month answer.
std::string RestaurantChatbot::_prevision_mes_chat(int mes) const {
  static constexpr std::array<std::string_view, 12> kNombres = {
      "ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
      "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
  // Has to come before the name table is used, as mes - 1 is its index.
  if (mes < 1 || mes > 12) return _predicciones_chat();
  if (!ai_ || !ai_->is_trained()) return std::string(AVISO_PREDICCION_NO_DISPONIBLE);
  // The forecast starts with this month: the named month is the next time it comes.
  const unsigned hoy = static_cast<unsigned>(clock_.today().month());
  // Adding 12 keeps the left side positive, since the C++ remainder keeps the sign of a negative
  // operand. In November, asking for February gives (2 - 11 + 12) % 12 = 3; asking for November
  // gives 0, this very month; October gives 11. The result stays within 0 and 11.
  const int paso = (mes - static_cast<int>(hoy) + 12) % 12;
  // The forecast is a run of consecutive months, so reaching step 3 means asking for 4 months and
  // taking the last.
  const std::vector<PrediccionIngresosMes> meses = ai_->predict_revenue(paso + 1);
  // A forecast shorter than requested ends in the notice rather than in a read past the end of the
  // vector.
  if (static_cast<int>(meses.size()) <= paso) return std::string(AVISO_PREDICCION_NO_DISPONIBLE);
  const PrediccionIngresosMes& m = meses[static_cast<std::size_t>(paso)];
  std::vector<std::string> lineas = {
      "🔮 PREDICCIÓN IA PARA " + std::string(kNombres[static_cast<std::size_t>(mes - 1)]) + ":", "",
      "  " + m.mes + ": " + euros0(m.ingresos_predichos) + "€ (" + entero(m.clientes_estimados) +
          " clientes, " + entero(m.confianza) + "% confianza)"};
  if (paso > 0)
    lineas.push_back(paso == 1 ? "  Es el mes que viene."
                               : "  Queda a " + std::to_string(paso) +
                                     " meses: cuanto más lejos, menos confianza.");
  lineas.emplace_back("");
  lineas.emplace_back("📊 Modelo: Gradient Boosting con datos estacionales");
  if (datos_ && !datos_->historico_mensual.empty())
    lineas.push_back("📚 " + texto_base_prevision(ai_->real_history_months()) + ".");
  return unir(lineas);
}

// Costs and results are judged in opposite directions. The two cost shares may exceed the
// reference by a tenth: with 30 as reference, up to 33 passes. Net margin and ticket may fall a
// fifth short: with 10 as reference, 8 still passes.
std::string RestaurantChatbot::_benchmark_chat() const {
  if (!datos_ || !analisis_) return "Carga datos primero.";
  const std::string tipo = to_lower(datos_->tipo_restaurante);
  const Benchmark& ref = benchmark_for(tipo);
  const EstructuraCostes c = analisis_->analisis_costes();
  const double ticket = datos_->ticket_medio();

  // The verdict arrives already decided because the favourable side differs from row to row; the
  // lambda only lays out the columns under the heading.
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

std::optional<CambiosSimulacion> cambios_por_palabras_clave(std::string_view msg) {
  enum class Tipo { precio, costes, clientes, fijo };
  // The first matching kind wins and only one is simulated. Price goes first so that «bajo precios
  // un 10%» is a price change although it also holds «bajo»; the fall is then recovered from the
  // direction words, giving -10.
  const Tipo tipo = contiene(msg, {"subo", "subir", "precio"})                        ? Tipo::precio
                    : contiene(msg, {"bajo", "bajar", "reduzco", "reducir", "coste"}) ? Tipo::costes
                    : contiene(msg, {"cliente", "aumento"}) ? Tipo::clientes
                                                            : Tipo::fijo;
  // The size of the change comes from the number, its direction from a sign right before it
  // and from the words of the question.
  const Porcentaje leido = primer_numero(msg, 10);
  // The limit applies only where the number is used. The standard scenario ignores it, so a year
  // in a question that names no kind doesn't cause a refusal.
  if (tipo != Tipo::fijo && leido.valor > kMaxPorcentajeWhatIf) return std::nullopt;
  const auto pct = static_cast<double>(leido.valor);
  const bool baja = palabra_de_bajada(msg);
  const bool sube = palabra_de_subida(msg);
  // A written minus decides by itself. Otherwise the change is negative only if the words speak of
  // a fall and not of a rise too: «pierdo un 10% de clientes» gives -10, while a text with both
  // kinds of word stays positive.
  const double con_sentido = leido.negativo || (baja && !sube) ? -pct : pct;
  CambiosSimulacion cambios;
  switch (tipo) {
    case Tipo::precio:
      cambios.precio_cambio_pct = con_sentido;
      break;
    // con_sentido isn't used here because its default is a rise. «Reduzco costes un 10%» gives -10
    // and «suben los costes un 8%» gives +8; a minus sign or a word of lowering keeps it a saving.
    case Tipo::costes:  // a cost question means a saving unless it plainly says a rise
      cambios.costes_mp_cambio_pct = sube && !baja && !leido.negativo ? pct : -pct;
      break;
    case Tipo::clientes:
      cambios.clientes_cambio_pct = con_sentido;
      break;
    case Tipo::fijo:  // no kind named: a standard scenario, whatever number the question holds
      cambios.precio_cambio_pct = 5;
      cambios.clientes_cambio_pct = 10;
      break;
  }
  return cambios;
}

// Picks its branch with the same word groups, in the same order, as cambios_por_palabras_clave, so
// the two lists have to change together. Here the branch itself fixes the direction, and a result
// is returned for any text.
CambiosSimulacion cambios_descritos(std::string_view msg) {
  CambiosSimulacion cambios;
  const auto pct = static_cast<double>(primer_numero(msg, 10).valor);
  if (contiene(msg, {"subo", "subir", "precio"})) {
    cambios.precio_cambio_pct = pct;
  } else if (contiene(msg, {"bajo", "bajar", "reduzco", "reducir", "coste"})) {
    cambios.costes_mp_cambio_pct = -pct;
  } else if (contiene(msg, {"cliente", "aumento"})) {
    cambios.clientes_cambio_pct = pct;
  } else {
    cambios.precio_cambio_pct = 5;
    cambios.clientes_cambio_pct = 10;
  }
  return cambios;
}

// Path for questions read by keywords. The engine is checked first, so its absence is reported
// before any objection to the percentage; an empty optional can only mean a number over the limit.
std::string RestaurantChatbot::_whatif_chat(std::string_view msg) const {
  if (!ai_) return std::string(AVISO_SIMULACION_NO_DISPONIBLE);
  const std::optional<CambiosSimulacion> cambios = cambios_por_palabras_clave(msg);
  if (!cambios) return std::string(AVISO_PORCENTAJE_FUERA_DE_RANGO);
  return _whatif_cambios_chat(*cambios, "");
}

// Takes changes already worked out, whoever read them from the question, and therefore checks the
// engine for itself. escenario is an optional line under the title; the keyword path passes it
// empty.
std::string RestaurantChatbot::_whatif_cambios_chat(const CambiosSimulacion& cambios,
                                                    const std::string& escenario) const {
  if (!ai_) return std::string(AVISO_SIMULACION_NO_DISPONIBLE);
  const ResultadoSimulacion r = ai_->whatif_simulation(cambios);
  std::vector<std::string> lineas = {"🔮 SIMULACIÓN WHAT-IF:"};
  if (!escenario.empty()) lineas.push_back(escenario);
  // Taken by value because the elements of an initializer list are const and can't be moved from;
  // the copy can. The margin row pads to 11 plus a percent sign and three spaces, which gives the
  // same 15 columns as the euro rows.
  for (std::string linea : {
           std::string(),
           izquierda("Métrica", 20) + " " + izquierda("Antes", 15) + " " + izquierda("Después", 15),
           repetir("—", 50),
           fila_whatif("Ingresos", r.ingresos_antes, r.ingresos_despues),
           fila_whatif("Costes", r.costes_antes, r.costes_despues),
           fila_whatif("Beneficio", r.beneficio_antes, r.beneficio_despues),
           izquierda("Margen", 20) + " " + derecha(dec1(r.margen_antes), 11) + "%   " +
               derecha(dec1(r.margen_despues), 11) + "%",
           std::string(),
           "Impacto: " + std::string(r.impacto > 0 ? "+" : "") + euros0(r.impacto) + "€/mes",
       })
    lineas.push_back(std::move(linea));
  return unir(lineas);
}

}  // namespace fondalia
