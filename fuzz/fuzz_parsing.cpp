// Amounts, whole numbers, percentages and dish categories read from document text.
#include "fuzz_support.hpp"
#include "pdf/price_parsing.hpp"

using namespace fondalia;
using namespace fondalia::pdf_rules;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::as_text(data, size);
  (void)parse_price(text);
  (void)parse_int(text);
  (void)parse_price(Cell(std::string(text)));
  (void)find_price_in_text(text);
  (void)extract_numbers(text);
  (void)guess_category(text);
  (void)is_percentage(text);
  return 0;
}
