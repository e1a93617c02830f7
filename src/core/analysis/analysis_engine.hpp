// AnalisisFinanciero: the financial diagnosis of one restaurant month. It borrows the
// caller's DatosRestaurante and recomputes every figure on each call, so a change to the
// data shows in the next call without building a new analysis.
#pragma once

#include <utility>

#include "core/analysis/analysis_records.hpp"
#include "core/io/clock.hpp"
#include "core/model/restaurant_data.hpp"

namespace fondalia {

class AnalisisFinanciero {
 public:
  // `clock` dates the complete report.
  explicit AnalisisFinanciero(const DatosRestaurante& datos, Clock clock = {})
      : datos_(datos), clock_(std::move(clock)) {}

  const DatosRestaurante& datos() const { return datos_; }

  EstructuraCostes analisis_costes() const;
  Result<PuntoMuerto> punto_muerto() const;
  Result<MenuEngineering> menu_engineering() const;
  AnalisisStock analisis_stock() const;
  // Economic order quantity for a yearly demand D, an ordering cost S and a holding cost H.
  Result<ModeloWilson> modelo_wilson(double D, double S, double H) const;
  CortoPlazo analisis_corto_plazo() const;
  MedioPlazo analisis_medio_plazo() const;
  LargoPlazo analisis_largo_plazo() const;
  InformeCompleto generar_informe_completo() const;

 private:
  const DatosRestaurante& datos_;
  Clock clock_;
};

}  // namespace fondalia
