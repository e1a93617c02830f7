// The daily, weekly and monthly support notes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/assistant/chatbot.hpp"
#include "core/assistant/chatbot_texto.hpp"
#include "core/model/config.hpp"

namespace fondalia {

using namespace chatbot_texto;

namespace {

// dd/mm/yyyy
std::string fecha_dia_mes_año(const std::chrono::year_month_day& f) {
  // Day and month are zero-padded to two digits and the year to four, so 5 March 2025 gives
  // 05/03/2025. snprintf never writes past the 32 bytes and always ends the text.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", static_cast<unsigned>(f.day()),
                static_cast<unsigned>(f.month()), static_cast<int>(f.year()));
  return buf;
}

}  // namespace

// Needs only the analysis; the supplier block is added when cocina_ is set and holds alerts, so a
// missing kitchen shortens the note instead of stopping it.
std::string RestaurantChatbot::get_soporte_diario() const {
  if (!analisis_) return "Carga datos para el soporte diario.";
  const CortoPlazo corto = analisis_->analisis_corto_plazo();
  // Formatted once because the opening and closing lines both quote it and must show the same
  // figure.
  const std::string objetivo = euros0(corto.ingreso_diario);
  std::vector<std::string> lineas = {
      "📅 BRIEFING DIARIO — " + fecha_dia_mes_año(clock_.today()),
      "",
      "🎯 Objetivo de ventas hoy: " + objetivo + "€",
      "👥 Clientes esperados por servicio: " + dec0(corto.clientes_por_servicio),
  };
  // Strict limit: 49.9 brings the midday tip, exactly 50 does not.
  if (corto.ocupacion_media < 50)
    lineas.emplace_back("💡 Ocupación baja: considera oferta especial para mediodía");
  if (!corto.liquidez_ok) lineas.emplace_back("⚠️ Cash flow negativo. Prioriza cobros hoy.");
  if (cocina_ && !cocina_->alertas.empty()) {
    // The kitchen's largest price moves, at most three.
    std::vector<const MovimientoPrecio*> alertas;
    // Collecting pointers lets the sort reorder the alerts without copying them or touching the
    // kitchen's own list, which must stay unchanged until the texts are read.
    for (const MovimientoPrecio& m : cocina_->alertas)
      alertas.push_back(&m);
    // Stable, so alerts with equal moves keep the kitchen's order and the choice of three is
    // repeatable.
    std::stable_sort(alertas.begin(), alertas.end(),
                     [](const MovimientoPrecio* a, const MovimientoPrecio* b) {
                       // Size counts, not direction: a fall of 12 % ranks above a rise of 8 %.
                       return std::abs(a->cambio_pct) > std::abs(b->cambio_pct);
                     });
    lineas.emplace_back("");
    lineas.emplace_back("🧺 Precios de proveedores:");
    for (std::size_t i = 0; i < alertas.size() && i < 3; ++i)
      lineas.push_back("  " + alertas[i]->texto);
  }
  lineas.emplace_back("");
  lineas.push_back("✅ Objetivo: superar " + objetivo + "€ en ventas");
  return unir(lineas);
}

// The margin comes from the cost analysis, so it is shown even when the menu analysis returns an
// error.
std::string RestaurantChatbot::get_soporte_semanal() const {
  if (!analisis_) return "Carga datos para el informe semanal.";
  const Result<MenuEngineering> me = analisis_->menu_engineering();
  const EstructuraCostes costes = analisis_->analisis_costes();
  std::vector<std::string> lineas = {
      "📊 INFORME SEMANAL",
      "",
      "Margen actual: " + dec1(costes.margen_neto_pct) + "%",
  };
  // Null when the result holds an error; the category rows and the recommendations are then left
  // out.
  const auto* menu = std::get_if<MenuEngineering>(&me);
  if (menu) {
    // The index pairs label and summary, so MENU_CATEGORIES and resumen must keep the same order
    // and resumen must be at least as long.
    for (std::size_t c = 0; c < MENU_CATEGORIES.size(); ++c) {
      const ResumenCategoria& r = menu->resumen[c];
      lineas.push_back("  " + std::string(MENU_CATEGORIES[c].label) + ": " + entero(r.count) +
                       " platos (" + euros0(r.beneficio) + "€)");
    }
  }
  lineas.emplace_back("");
  lineas.emplace_back("Acciones esta semana:");
  if (menu) {
    // At most two actions; a shorter list is used whole.
    for (std::size_t i = 0; i < menu->recomendaciones.size() && i < 2; ++i)
      lineas.push_back("  " + menu->recomendaciones[i]);
  }
  return unir(lineas);
}

// All figures come from one full report, so costs and break-even describe the same calculation.
std::string RestaurantChatbot::get_soporte_mensual() const {
  if (!analisis_) return "Carga datos para el informe mensual.";
  const InformeCompleto informe = analisis_->generar_informe_completo();
  // Refers into informe, which therefore has to stay a named local while the lines are built.
  const EstructuraCostes& c = informe.estructura_costes;
  std::vector<std::string> lineas = {
      "📈 INFORME MENSUAL COMPLETO",
      std::string(40, '='),
      "",
      "💰 Ingresos: " + euros2(c.ingresos) + "€",
      "📉 Costes: " + euros2(c.costes_totales) + "€",
      "💵 Beneficio: " + euros2(c.beneficio_neto) + "€",
      "📊 Margen: " + dec1(c.margen_neto_pct) + "%",
      "",
      "% MP: " + dec1(c.pct_materia_prima) + "% " + (c.ref_mp_ok ? "✅" : "⚠️"),
      "% Personal: " + dec1(c.pct_personal) + "% " + (c.ref_personal_ok ? "✅" : "⚠️"),
  };
  // The break-even section appears only when it could be calculated; otherwise the report ends
  // with the staff line.
  if (const auto* pm = std::get_if<PuntoMuerto>(&informe.punto_muerto)) {
    lineas.emplace_back("");
    lineas.push_back("Punto muerto: " + dec0(pm->punto_muerto_unidades) + " platos");
    lineas.push_back("Margen seguridad: " + dec1(pm->margen_seguridad_pct) + "%");
  }
  return unir(lineas);
}

}  // namespace fondalia
