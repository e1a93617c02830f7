// The what-if card of the predictions screen: three sliders (prices, clients, raw-material
// cost), the "Simular" button and the before/after rows of the last simulation.
#pragma once

#include <QString>
#include <map>

#include "core/model/restaurant_data.hpp"
#include "gui/widgets/widgets.hpp"
#include "ml/kitchora_engine.hpp"

class QSlider;

namespace fondalia::gui {

class WhatIfPanel : public Card {
 public:
  // Slider positions are kept in hundredths of a percent: the sliders are continuous as far
  // as the user can tell, and the simulation gets the exact position.
  static constexpr int kSliderSteps = 100;

  WhatIfPanel(const DatosRestaurante& datos, KitchoraEngine& engine);

  // Simulates the sliders' changes on the record and shows the outcome.
  void run();

  // The sliders by key: "precio", "clientes", "mp".
  const std::map<QString, QSlider*>& sliders() const { return sliders_; }

 private:
  double percent(const QString& key) const;

  const DatosRestaurante& datos_;
  KitchoraEngine& engine_;
  std::map<QString, QSlider*> sliders_;
  QWidget* result_ = nullptr;
};

}  // namespace fondalia::gui
