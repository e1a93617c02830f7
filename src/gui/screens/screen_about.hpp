// About screen: name, version, credits, contact and the technology behind the program.
#pragma once

#include <QPixmap>
#include <optional>

#include "gui/shell/screen.hpp"

namespace fondalia::gui {

class AboutScreen : public Screen {
 public:
  explicit AboutScreen(const std::optional<QPixmap>& logo_image);
};

}  // namespace fondalia::gui
