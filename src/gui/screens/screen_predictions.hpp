// Predictions screen: the engine retrained on the record at every visit, then its models,
// the health score, the six-month revenue forecast, the price suggestions and the what-if
// panel (or the training error alone).
#pragma once

#include <QString>

#include "core/model/restaurant_data.hpp"
#include "gui/shell/screen.hpp"
#include "ml/kitchora_engine.hpp"

namespace fondalia::gui {

class WhatIfPanel;

class PredictionsScreen : public Screen {
 public:
  PredictionsScreen(const DatosRestaurante& datos, KitchoraEngine& engine);

  // Null when the training failed.
  WhatIfPanel* whatif() const { return whatif_; }

 private:
  WhatIfPanel* whatif_ = nullptr;
};

// The plain screen shown instead when there is nothing to predict from yet.
Screen* make_predictions_notice(const QString& text);

}  // namespace fondalia::gui
