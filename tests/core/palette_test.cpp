// Palette colours: names in the code are checked when built, names in stored records at run time.
#include <gtest/gtest.h>

#include "core/model/config.hpp"

namespace fondalia {
namespace {

static_assert(palette::gold.hex() == "#d4a574");
static_assert(PaletteColor("danger") == palette::danger);

TEST(Palette, ARecordsColourNameFindsItsColourAndAnyOtherNameNothing) {
  EXPECT_EQ(PaletteColor::named("warning"), palette::warning);
  EXPECT_EQ(PaletteColor::named("sidebar_hover"), palette::sidebar_hover);
  for (const char* other : {"", "Danger", "gold ", "#e74c3c", "verde"})
    EXPECT_FALSE(PaletteColor::named(other).has_value()) << '"' << other << '"';
}

}  // namespace
}  // namespace fondalia
