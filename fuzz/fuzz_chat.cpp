// The assistant's answer to any typed question about the demo restaurant, with and without its
// analysis at hand.
#include "core/analysis/analysis_engine.hpp"
#include "core/assistant/chatbot.hpp"
#include "core/io/clock.hpp"
#include "fuzz_support.hpp"

using namespace fondalia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const AnalisisFinanciero analisis(fuzz::demo());
  static const Clock day = Clock::fixed_day(std::chrono::year{2026} / 3 / 15);
  static const RestaurantChatbot with_analysis(&fuzz::demo(), &analisis, nullptr, day);
  static const RestaurantChatbot data_only(&fuzz::demo(), nullptr, nullptr, day);
  const std::string_view question = fuzz::as_text(data, size);
  if (with_analysis.chat(question).empty()) __builtin_trap();  // an answer is never empty
  if (data_only.chat(question).empty()) __builtin_trap();
  return 0;
}
