// The optional parts of the window: each one is present only when the build has it
// (the predictive engine, the assistant, the daily register). The window runs without
// any of them.
#pragma once

#include <memory>

#include "core/analysis_engine.hpp"
#include "core/chatbot.hpp"
#include "core/restaurant_data.hpp"

#ifdef FONDALIA_HAVE_ML
#include "ml/kitchora_engine.hpp"
#endif

namespace fondalia::gui {

struct Components {
  Components();
  ~Components();
  Components(const Components&) = delete;
  Components& operator=(const Components&) = delete;

#ifdef FONDALIA_HAVE_ML
  // The predictive engine, created without data.
  std::unique_ptr<KitchoraEngine> ai_engine;
#endif

  // The current assistant: none until the first analysis run.
  std::unique_ptr<RestaurantChatbot> chatbot;

  // The analysis run: hands the record to the engine and trains it, then builds a fresh
  // assistant over the record, the analysis and the engine.
  void after_analysis_run(DatosRestaurante& datos, AnalisisFinanciero& analisis);
  // A session load: the engine gets the record (it trains on the next run).
  void after_session_load(DatosRestaurante& datos);
};

}  // namespace fondalia::gui
