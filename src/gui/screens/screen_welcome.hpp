// Welcome screen: greeting, the two ways in (documents or the form), the example
// restaurant and what the application analyses.
#pragma once

#include "gui/shell/screen.hpp"

namespace fondalia::gui {

class WelcomeScreen : public Screen {
 public:
  explicit WelcomeScreen(const Navigation& nav);
};

}  // namespace fondalia::gui
