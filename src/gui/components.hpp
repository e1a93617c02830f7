// The window's analysis companions: the predictive engine (one for the program's life) and
// the assistant, rebuilt over the record and its analysis on every analysis run.
#pragma once

#include <memory>

#include "core/analysis_engine.hpp"
#include "core/chatbot.hpp"
#include "core/clock.hpp"
#include "core/restaurant_data.hpp"
#include "ml/kitchora_engine.hpp"

namespace fondalia::gui {

struct Components {
  // `clock` dates the engine's forecasts and the assistant's briefing.
  explicit Components(Clock clock);
  ~Components();
  Components(const Components&) = delete;
  Components& operator=(const Components&) = delete;

  // The predictive engine, created without data.
  std::unique_ptr<KitchoraEngine> ai_engine;

  // The current assistant: none until the first analysis run.
  std::unique_ptr<RestaurantChatbot> chatbot;

  Clock clock;

  // The analysis run: hands the record to the engine and trains it, then builds a fresh
  // assistant over the record, the analysis and the engine.
  void after_analysis_run(DatosRestaurante& datos, AnalisisFinanciero& analisis);
  // A session load: the engine gets the record (it trains on the next run).
  void after_session_load(DatosRestaurante& datos);
};

}  // namespace fondalia::gui
