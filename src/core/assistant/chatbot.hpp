// RestaurantChatbot: the rule-based assistant. A question is lower-cased and trimmed, matched
// against fixed keyword lists in a fixed order, and the first list that matches picks the
// handler that writes the whole answer from the figures as they stand at that moment.
//
// The assistant borrows the window's data, analysis and engine (each may be absent), never
// changes them and keeps no copy or cache of any result.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "core/analysis/analysis_engine.hpp"
#include "core/analysis/prediction_source.hpp"
#include "core/io/clock.hpp"
#include "core/model/kitchen_facts.hpp"
#include "core/model/restaurant_data.hpp"

namespace fondalia {

struct Comprension;

// The topics a question can be routed to, in the order they are tested.
enum class Intencion {
  explicacion,
  resumen,
  menu,
  whatif,
  costes,
  precios,
  punto_muerto,
  stock,
  clientes,
  predicciones,
  benchmark,
  liquidez,
  consejos,
  saludo,
  ninguna,  // nothing matched: the fallback text
};

// Fixed notices given when the engine cannot answer.
inline constexpr std::string_view AVISO_PREDICCION_NO_DISPONIBLE =
    "🔮 Las predicciones no están disponibles en este momento. Lanza el análisis con tu "
    "carta y tus ventas para activarlas.";
inline constexpr std::string_view AVISO_SIMULACION_NO_DISPONIBLE =
    "🔮 La simulación no está disponible en este momento. Lanza el análisis para activarla.";
// A what-if question asking for a change beyond this many percent is not simulated.
inline constexpr long long kMaxPorcentajeWhatIf = 300;
inline constexpr std::string_view AVISO_PORCENTAJE_FUERA_DE_RANGO =
    "⚠️ Porcentaje fuera de rango: usa un valor entre 0 y 300.";

class RestaurantChatbot {
 public:
  // `clock` dates the daily briefing.
  explicit RestaurantChatbot(const DatosRestaurante* datos_restaurante = nullptr,
                             const AnalisisFinanciero* analisis = nullptr,
                             const PredictionSource* ai_engine = nullptr, Clock clock = {});

  // What the kitchen tells of the month (may be null or empty: no kitchen kept); it must
  // outlive the assistant.
  void set_cocina(const CocinaDelMes* cocina) { cocina_ = cocina; }
  const CocinaDelMes* cocina() const { return cocina_; }

  // The answer to a question; never empty.
  std::string chat(std::string_view mensaje) const;

  // Lower-casing (full Unicode) and trimming, as every question is read.
  static std::string normalizar(std::string_view mensaje);
  // The topic of an already normalised question.
  static Intencion intencion(std::string_view normalizado);
  // The same keyword reading on text folded for matching (no accents, no ¿?¡!).
  static Intencion intencion_plegada(std::string_view plegado);
  // With stored months, a question goes to the month-by-month evolution when it names the
  // evolution, the previous month or a past month or season ("desde el verano"), or when
  // it talks about sales, months or progress and no other topic takes it. Without stored
  // months every question is routed exactly as `intencion` says.
  static bool es_pregunta_de_evolucion(std::string_view normalizado, Intencion intencion);

  // Topic handlers. Those taking `msg` expect the normalised question.
  std::string _explain_calculation(std::string_view msg) const;
  std::string _resumen_general() const;
  std::string _menu_engineering_chat(std::string_view msg) const;
  std::string _costes_chat(std::string_view msg) const;
  std::string _precios_chat(std::string_view msg) const;
  std::string _punto_muerto_chat() const;
  std::string _stock_chat() const;
  std::string _clientes_chat() const;
  std::string _liquidez_chat() const;
  std::string _consejos_chat() const;
  std::string _predicciones_chat() const;
  std::string _benchmark_chat() const;
  std::string _whatif_chat(std::string_view msg) const;
  std::string _saludo() const;
  std::string _respuesta_generica(std::string_view msg) const;
  // From the record's monthly history; empty when it holds no month.
  std::string _evolucion_chat(std::string_view msg) const;

  // Answers to questions read in the owner's own words (see chatbot_comprension.hpp).
  std::string _beneficio_chat() const;
  std::string _alertas_chat() const;
  std::string _roi_chat() const;
  std::string _salud_chat() const;
  std::string _desglose_chat() const;
  std::string _suministros_chat() const;
  std::string _definicion_chat(std::string_view termino) const;
  std::string _plato_chat(std::size_t indice) const;
  std::string _plato_ausente_chat(std::string_view pedido) const;
  std::string _fuera_de_ambito_chat() const;
  std::string _whatif_no_simulable_chat(std::string_view partida) const;
  // One day against another: the assistant reads the month as a whole and says where the
  // days are kept.
  std::string _registro_diario_chat() const;
  // The forecast of one named month (1–12), the next time it comes from today on.
  std::string _prevision_mes_chat(int mes) const;
  // A new price for one dish; only that dish changes.
  std::string _whatif_plato_chat(std::size_t indice, double precio_nuevo) const;
  // A simulation whose change record was read from the owner's words; `escenario` is the
  // line that says what was simulated, empty when the keyword reading gives that change.
  std::string _whatif_cambios_chat(const CambiosSimulacion& cambios,
                                   const std::string& escenario) const;

  // The kitchen's answers (supplier prices and recipes); each says in one line where the
  // kitchen comes from when none is kept. `receta` indexes the kitchen's recipes, `plato` the
  // month's dishes, `ingrediente` the kitchen's ingredients; -1 when the question names none.
  // `proveedor` (as the kitchen spells it) keeps only that supplier's rises; empty: all.
  std::string _cocina_subidas_chat(std::string_view proveedor = {}) const;
  std::string _cocina_receta_chat(int receta, int plato, std::string_view pedido) const;
  std::string _cocina_recetas_chat() const;
  std::string _cocina_margen_chat(int ingrediente, int receta, int plato) const;
  std::string _cocina_ingrediente_chat(int ingrediente, std::string_view pedido) const;

  // Support notes, asked for directly (never routed through chat).
  std::string get_soporte_diario() const;
  std::string get_soporte_semanal() const;
  std::string get_soporte_mensual() const;

 private:
  // The answer of one keyword topic to the (normalised) question `msg`.
  std::string responder(Intencion tema, const std::string& msg) const;
  std::string whatif_comprendido(const Comprension& c, const std::string& msg) const;

  const DatosRestaurante* datos_;
  const AnalisisFinanciero* analisis_;
  const PredictionSource* ai_;
  Clock clock_;
  const CocinaDelMes* cocina_ = nullptr;
};

}  // namespace fondalia
