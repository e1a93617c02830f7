// Small text helpers shared by the assistant's answer builders.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/format.hpp"
#include "core/text/text.hpp"

namespace fondalia::chatbot_texto {

// Lines joined by single line breaks, none after the last.
inline std::string unir(const std::vector<std::string>& lineas) {
  std::string out;
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    if (i > 0) out.push_back('\n');
    out += lineas[i];
  }
  return out;
}

inline bool contiene(std::string_view msg, std::initializer_list<std::string_view> claves) {
  for (std::string_view clave : claves) {
    if (msg.find(clave) != std::string_view::npos) return true;
  }
  return false;
}

// Column helpers: widths count code points; a longer value is never cut.
inline std::string izquierda(std::string_view valor, std::size_t ancho) {
  std::string out(valor);
  const std::size_t n = code_points(valor);
  if (n < ancho) out.append(ancho - n, ' ');
  return out;
}

inline std::string derecha(std::string_view valor, std::size_t ancho) {
  const std::size_t n = code_points(valor);
  std::string out;
  if (n < ancho) out.append(ancho - n, ' ');
  out += valor;
  return out;
}

inline std::string repetir(std::string_view trozo, std::size_t veces) {
  std::string out;
  for (std::size_t i = 0; i < veces; ++i)
    out += trozo;
  return out;
}

// Number formats of the answers.
inline std::string euros2(double v) {  // grouped, two decimals
  return fmt_fixed(v, 2, true);
}
inline std::string euros0(double v) {  // grouped, no decimals
  return fmt_fixed(v, 0, true);
}
inline std::string dec0(double v) {
  return fmt_fixed(v, 0);
}
inline std::string dec1(double v) {
  return fmt_fixed(v, 1);
}
inline std::string dec2(double v) {
  return fmt_fixed(v, 2);
}
inline std::string entero(long long v) {
  return fmt_int(v);
}

}  // namespace fondalia::chatbot_texto
