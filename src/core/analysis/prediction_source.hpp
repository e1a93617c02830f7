// What the core asks of the predictive engine: a revenue forecast and a what-if simulation.
// The core never links the machine-learning library; the engine (or a thin adapter around
// it) implements this interface, and the assistant holds it by pointer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/analysis/what_if.hpp"

namespace fondalia {

// One month of the revenue forecast, in month order.
struct PrediccionIngresosMes {
  std::string mes;  // "Ene 2027"
  double ingresos_predichos = 0;
  long long clientes_estimados = 0;
  long long confianza = 0;  // percent
};

class PredictionSource {
 public:
  virtual ~PredictionSource() = default;
  // True once the models have been fitted on the current data.
  virtual bool is_trained() const = 0;
  // Revenue forecast for the coming months; empty when no forecast can be given.
  virtual std::vector<PrediccionIngresosMes> predict_revenue(int months_ahead) const = 0;
  // Real stored months the forecasts learnt from; 0 when they come from a history
  // simulated out of the current month.
  virtual std::size_t real_history_months() const { return 0; }
  // Needs no training: the engine gives simular_cambios on the data it reads.
  virtual ResultadoSimulacion whatif_simulation(const CambiosSimulacion& cambios) const = 0;
};

// Which history a forecast rests on, for the owner: "Basado en 14 meses reales" or
// "Basado en una historia simulada a partir de este mes".
inline std::string texto_base_prevision(std::size_t meses_reales) {
  if (meses_reales == 0) return "Basado en una historia simulada a partir de este mes";
  return "Basado en " + std::to_string(meses_reales) + " meses reales";
}

}  // namespace fondalia
