// The predictive engine as the month session feeds it: one engine for the program's life,
// started over whenever another month is loaded.
#pragma once

#include "core/io/clock.hpp"
#include "core/session/month_session.hpp"
#include "ml/kitchora_engine.hpp"

namespace fondalia {

class KitchoraMonthEngine final : public MonthEngine {
 public:
  // `clock` dates the forecasts.
  explicit KitchoraMonthEngine(Clock clock = {});

  // The engine itself (the predictions screen and the command line read it); its address
  // never changes.
  KitchoraEngine& engine() { return engine_; }
  const KitchoraEngine& engine() const { return engine_; }

  const PredictionSource* predictions() const override { return &engine_; }
  void start_month(const DatosRestaurante* datos) override;
  void train() override;

 private:
  Clock clock_;
  KitchoraEngine engine_;
};

}  // namespace fondalia
