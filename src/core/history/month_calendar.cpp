/*
 * Does month arithmetic by turning the text into a count of months and back, and builds the names
 * shown to the owner. Functions that take a month text check its form before cutting it up, and an
 * empty text signals a month that cannot be expressed.
 */
#include "core/history/month_calendar.hpp"

#include <cstdio>

#include "core/history/month_archive.hpp"
#include "core/register/register_month.hpp"

namespace fondalia {

namespace {

// Months counted from year 0, so that stepping back crosses years with plain arithmetic.
long long month_index(const std::string& mes) {
  // Needs a text already accepted by is_month_text, since the positions are fixed and stoi throws
  // on non-digits.
  const int año = std::stoi(mes.substr(0, 4));
  const int m = std::stoi(mes.substr(5, 2));
  return static_cast<long long>(año) * 12 + (m - 1);
}

}  // namespace

std::string texto_mes(int año, int mes) {
  if (año < 1 || año > 9999 || mes < 1 || mes > 12) return "";
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d", año, mes);
  return buffer;
}

std::string mes_menos(const std::string& mes, int n) {
  if (!is_month_text(mes)) return "";
  // "2026-01" is 2026 * 12 + 0 = 24312; one month less is 24311, which splits into year 2025 and
  // remainder 11, hence "2025-12".
  const long long i = month_index(mes) - n;
  if (i < 0) return "";
  return texto_mes(static_cast<int>(i / 12), static_cast<int>(i % 12) + 1);
}

std::vector<std::string> meses_hacia_atras(const std::string& ultimo, std::size_t n) {
  std::vector<std::string> out;
  for (std::size_t k = 0; k < n; ++k) {
    std::string m = mes_menos(ultimo, static_cast<int>(k));
    // Ends the list early at the first month that cannot be expressed; an invalid `ultimo` gives
    // an empty list.
    if (m.empty()) break;
    out.push_back(std::move(m));
  }
  return out;
}

std::string nombre_mes_y_año(const std::string& mes) {
  if (!is_month_text(mes)) return mes;
  return nombre_del_mes(mes) + " " + mes.substr(0, 4);
}

std::string etiqueta_mes_corta(const std::string& mes) {
  if (!is_month_text(mes)) return mes;
  return mes.substr(5, 2) + "/" + mes.substr(2, 2);
}

}  // namespace fondalia
