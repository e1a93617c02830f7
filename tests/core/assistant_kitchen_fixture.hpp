// The kitchen and the month the assistant's kitchen questions are asked about: the demo
// taberna and a small record of fifteen ingredients (a few moved in March 2026) and six
// recipes, five of them dishes of the menu and one (Arroz negro) a costing sheet for a dish
// the month does not sell.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/analysis/analysis_engine.hpp"
#include "core/analysis/prediction_source.hpp"
#include "core/analysis/what_if.hpp"
#include "core/assistant/chatbot.hpp"
#include "core/model/kitchen_facts.hpp"
#include "core/model/restaurant_data.hpp"
#include "core/session/data_persistence.hpp"
#include "core/text/format.hpp"

namespace fondalia::cocina_de_prueba_ns {

// --- The kitchen ---------------------------------------------------------------------

struct Ingr {
  const char* nombre;
  const char* unidad;
  std::optional<double> antes;  // the price before the newest one
  std::optional<double> ahora;  // the newest price
  double merma;                 // %
  const char* proveedor;
  const char* fecha;
};

// clang-format off
inline const std::vector<Ingr> kIngredientes = {
    {"Aceite de oliva virgen extra", "l", 7.20, 8.10, 0, "Aceites Sierra Sur", "2026-03-10"},
    {"Almejas", "kg", std::nullopt, 18.00, 0, "Mariscos Rías Baixas", "2026-02-20"},
    {"Arroz bomba", "kg", 2.00, 2.04, 0, "Distribuciones Martín", "2026-02-15"},
    {"Bogavante", "kg", 28.00, 30.80, 40, "Mariscos Rías Baixas", "2026-03-04"},
    {"Filete de ternera", "kg", 15.40, 15.71, 0, "Cárnicas Asturias", "2026-03-02"},
    {"Harina de trigo", "kg", std::nullopt, 0.85, 0, "Distribuciones Martín", "2026-02-15"},
    {"Huevos", "ud", std::nullopt, 0.22, 0, "Granja La Esperanza", "2026-02-25"},
    {"Jamón ibérico", "kg", 44.00, 41.36, 0, "Ibéricos Guijuelo", "2026-03-08"},
    {"Leche entera", "l", 0.91, 0.92, 0, "Distribuciones Martín", "2026-02-15"},
    {"Merluza", "kg", 12.50, 13.50, 20, "Pescados del Cantábrico", "2026-03-06"},
    {"Patata", "kg", 0.98, 0.95, 12, "Frutas Paco", "2026-03-01"},
    {"Pimentón de la Vera", "kg", std::nullopt, std::nullopt, 0, "", ""},
    {"Pulpo", "kg", 14.50, 16.24, 10, "Mariscos Rías Baixas", "2026-03-04"},
    {"Sepia", "kg", 10.00, 10.60, 15, "Pescados del Cantábrico", "2026-03-06"},
    {"Tinta de calamar", "ud", std::nullopt, 1.20, 0, "Distribuciones Martín", "2026-01-20"},
};

struct Linea {
  const char* ingrediente;
  double bruta;
};
struct Rec {
  const char* plato;
  double pvp;  // the month's price, or the sheet's for a dish not on the menu
  std::vector<Linea> lineas;
};
inline const std::vector<Rec> kRecetas = {
    {"Arroz con bogavante (2 pers.)", 38.00, {{"Bogavante", 0.600}, {"Arroz bomba", 0.200}, {"Aceite de oliva virgen extra", 0.040}}},
    {"Arroz negro", 16.00, {{"Sepia", 0.250}, {"Arroz bomba", 0.100}, {"Tinta de calamar", 0.25}, {"Aceite de oliva virgen extra", 0.030}}},
    {"Cachopo asturiano", 22.00, {{"Filete de ternera", 0.350}, {"Harina de trigo", 0.030}, {"Huevos", 1}, {"Aceite de oliva virgen extra", 0.060}}},
    {"Croquetas caseras de jamón", 8.50, {{"Jamón ibérico", 0.030}, {"Leche entera", 0.150}, {"Harina de trigo", 0.040}, {"Aceite de oliva virgen extra", 0.050}, {"Huevos", 1}}},
    {"Merluza a la vasca", 19.50, {{"Merluza", 0.250}, {"Almejas", 0.080}, {"Aceite de oliva virgen extra", 0.025}}},
    {"Pulpo a la gallega", 18.50, {{"Pulpo", 0.500}, {"Patata", 0.200}, {"Aceite de oliva virgen extra", 0.030}, {"Pimentón de la Vera", 0.003}}},
};
// clang-format on

inline const Ingr& ingr(const std::string& nombre) {
  for (const Ingr& i : kIngredientes)
    if (nombre == i.nombre) return i;
  throw std::logic_error("ingrediente desconocido: " + nombre);
}

// The record the kitchen would give for this month, with the kitchen's own rules: cost per
// portion = Σ gross × current price, the dishes an ingredient's move hits with every other
// line at its current price, the alert at ±5 %, the month's rises within 2026-03.
inline CocinaDelMes cocina_de_prueba() {
  CocinaDelMes c;
  c.mes = "2026-03";
  for (const Ingr& i : kIngredientes) {
    PrecioActual p{i.nombre, i.unidad, i.ahora, std::nullopt, i.proveedor, i.fecha};
    if (i.antes && i.ahora) p.cambio_pct = (*i.ahora / *i.antes - 1) * 100;
    c.ingredientes.push_back(p);
  }
  for (const Rec& r : kRecetas) {
    CosteReceta cr;
    cr.plato = r.plato;
    cr.precio_venta = r.pvp;
    for (const Linea& l : r.lineas) {
      const Ingr& i = ingr(l.ingrediente);
      LineaCosteReceta lc{i.nombre, l.bruta,     i.unidad, l.bruta * (1 - i.merma / 100),
                          i.ahora,  std::nullopt};
      if (i.ahora) {
        lc.coste = l.bruta * *i.ahora;
        cr.coste_racion += *lc.coste;
      } else {
        cr.completa = false;
      }
      cr.lineas.push_back(lc);
    }
    cr.food_cost_pct = cr.coste_racion / cr.precio_venta * 100;
    c.recetas.push_back(cr);
  }
  auto mueve = [&](const Ingr& i) {
    MovimientoPrecio m;
    m.ingrediente = i.nombre;
    m.unidad = i.unidad;
    m.precio_anterior = *i.antes;
    m.precio_nuevo = *i.ahora;
    m.cambio_pct = (*i.ahora / *i.antes - 1) * 100;
    m.proveedor = i.proveedor;
    m.fecha = i.fecha;
    for (const CosteReceta& r : c.recetas) {
      double cantidad = 0, resto = r.coste_racion;
      for (const LineaCosteReceta& l : r.lineas)
        if (l.ingrediente == i.nombre && l.coste) {
          cantidad += l.cantidad_bruta;
          resto -= *l.coste;
        }
      if (cantidad == 0) continue;
      const double antes = resto + cantidad * m.precio_anterior;
      const double despues = resto + cantidad * m.precio_nuevo;
      m.platos.push_back({r.plato, antes / r.precio_venta * 100, despues / r.precio_venta * 100,
                          r.precio_venta * despues / antes});
    }
    std::sort(m.platos.begin(), m.platos.end(), [](const auto& a, const auto& b) {
      return a.coste_pct_despues - a.coste_pct_antes > b.coste_pct_despues - b.coste_pct_antes;
    });
    m.texto = std::string(m.cambio_pct > 0 ? "Sube " : "Baja ") + i.nombre + " un " +
              fmt_fixed(std::abs(m.cambio_pct), 0) + "% (" + i.proveedor + ")";
    for (const PlatoEncarecido& p : m.platos)
      m.texto += "; " + p.plato + " al " + fmt_fixed(p.coste_pct_despues, 0) + "%";
    m.texto += ".";
    return m;
  };
  for (const Ingr& i : kIngredientes) {
    if (!i.antes || !i.ahora) continue;
    const double pct = (*i.ahora / *i.antes - 1) * 100;
    if (std::abs(pct) >= 5) c.alertas.push_back(mueve(i));
    if (pct >= 0.5 && std::string(i.fecha).starts_with(c.mes)) c.subidas_mes.push_back(mueve(i));
  }
  auto mayor = [](const MovimientoPrecio& a, const MovimientoPrecio& b) {
    return std::abs(a.cambio_pct) > std::abs(b.cambio_pct);
  };
  std::stable_sort(c.alertas.begin(), c.alertas.end(), mayor);
  std::stable_sort(c.subidas_mes.begin(), c.subidas_mes.end(), mayor);
  return c;
}

// --- The month ------------------------------------------------------------------------

class MotorDeMes : public PredictionSource {
 public:
  explicit MotorDeMes(const DatosRestaurante& d) : d_(d) {}
  bool is_trained() const override { return true; }
  std::vector<PrediccionIngresosMes> predict_revenue(int months_ahead) const override {
    std::vector<PrediccionIngresosMes> v;
    for (int i = 0; i < months_ahead; ++i)
      v.push_back({"Mes " + std::to_string(i + 1), d_.ingresos_totales(), d_.clientes_mes, 80});
    return v;
  }
  ResultadoSimulacion whatif_simulation(const CambiosSimulacion& c) const override {
    return simular_cambios(d_, c);
  }

 private:
  const DatosRestaurante& d_;
};

struct MesDeLaDemo {
  DatosRestaurante datos;
  std::unique_ptr<AnalisisFinanciero> analisis;
  std::unique_ptr<MotorDeMes> motor;
  CocinaDelMes cocina = cocina_de_prueba();
  std::unique_ptr<RestaurantChatbot> bot;
};

// The demo month with the kitchen above, answered by one assistant for every test.
inline const RestaurantChatbot& asistente_de_la_demo() {
  static const std::unique_ptr<MesDeLaDemo> m = [] {
    auto x = std::make_unique<MesDeLaDemo>();
    const Outcome<Json> sesion =
        read_session(FONDALIA_TEST_DATA "/../../examples/demo_session.json");
    EXPECT_TRUE(sesion.ok());
    if (sesion.ok()) {
      EXPECT_TRUE(static_cast<bool>(apply_session(x->datos, sesion.value())));
    }
    x->analisis = std::make_unique<AnalisisFinanciero>(x->datos);
    x->motor = std::make_unique<MotorDeMes>(x->datos);
    x->bot =
        std::make_unique<RestaurantChatbot>(&x->datos, x->analisis.get(), x->motor.get(),
                                            Clock::fixed_day(std::chrono::year{2026} / 3 / 20));
    x->bot->set_cocina(&x->cocina);
    return x;
  }();
  return *m->bot;
}

// --- Checking answers ------------------------------------------------------------------

// One owner's question and what its answer must hold: every entry must appear ("a|b": one of
// them); "=q" asks that the answer be the one the assistant gives to the plain question q (a
// simulation whose table says it all).
struct Caso {
  const char* pregunta;
  std::vector<std::string> debe;
};

inline bool contiene_alguna(const std::string& respuesta, const std::string& esperado,
                            const RestaurantChatbot& bot = asistente_de_la_demo()) {
  std::size_t inicio = 0;
  while (true) {
    const std::size_t barra = esperado.find('|', inicio);
    const std::string una = esperado.substr(inicio, barra - inicio);
    if (una.starts_with("=") ? respuesta == bot.chat(una.substr(1))
                             : respuesta.find(una) != std::string::npos)
      return true;
    if (barra == std::string::npos) return false;
    inicio = barra + 1;
  }
}

// "nan" or "inf" standing as a figure would ("nan€", "inf%"), not inside a word ("influye").
inline bool cifra_rota(const std::string& r) {
  auto letra = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  for (const std::string_view mala : {"nan", "inf", "NaN", "Inf"}) {
    for (std::size_t at = r.find(mala); at != std::string::npos; at = r.find(mala, at + 1)) {
      const bool antes = at > 0 && letra(r[at - 1]);
      const bool despues = at + mala.size() < r.size() && letra(r[at + mala.size()]);
      if (!antes && !despues) return true;
    }
  }
  return false;
}

// How many of the questions get an answer that is empty, shows a broken figure, is the
// fallback or misses what it must hold; each one is reported.
inline int comprobar(const std::vector<Caso>& casos,
                     const RestaurantChatbot& bot = asistente_de_la_demo()) {
  int fallos = 0;
  for (const Caso& c : casos) {
    const std::string r = bot.chat(c.pregunta);
    bool bien = !r.empty() && !cifra_rota(r) && r.find("No he entendido") == std::string::npos;
    for (const std::string& d : c.debe)
      bien = bien && contiene_alguna(r, d, bot);
    if (!bien) {
      ++fallos;
      ADD_FAILURE() << "«" << c.pregunta << "»\n--- respuesta:\n" << r.substr(0, 1500);
    }
  }
  return fallos;
}

}  // namespace fondalia::cocina_de_prueba_ns
