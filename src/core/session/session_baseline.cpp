#include "core/session/session_baseline.hpp"

#include "core/session/data_persistence.hpp"

namespace fondalia {

namespace {

// The session text without its time stamp, which changes on every save.
std::string session_text(const DatosRestaurante& datos) {
  return session_file_text(datos, "");
}

}  // namespace

void SessionBaseline::mark(const DatosRestaurante& datos) {
  text_ = session_text(datos);
}

bool SessionBaseline::differs(const DatosRestaurante& datos) const {
  return session_text(datos) != text_;
}

}  // namespace fondalia
