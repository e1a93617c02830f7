// Shared pieces of the report tests: a small restaurant month with known figures, a fixed
// date, a scratch folder and a way to run the real readers (pdftotext, openpyxl).
#pragma once

#include <unistd.h>

#include <QTemporaryDir>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/model/kitchen_facts.hpp"
#include "core/model/restaurant_data.hpp"

namespace fondalia::testing {

// Revenue 30000 from two dishes, fixed costs 12000 (amortisation 1000), variable costs
// 12000 (raw material 9000), 26 days, 2 services, 1300 covers, 50 seats: net margin 20 %,
// cash flow 7000, payback 48 months, no alert of any kind.
inline DatosRestaurante healthy_month() {
  DatosRestaurante d;
  d.nombre_restaurante = "Bar & Grill";
  d.tipo_restaurante = "tradicional";
  d.platos = {Plato("Entrecot a la brasa", 20, 6, 1000), Plato("Ensalada César", 10, 4, 1000)};
  d.clientes_mes = 1300;
  d.dias_apertura_mes = 26;
  d.servicios_por_dia = 2;
  d.asientos = 50;
  d.alquiler = 3000;
  d.salarios_fijos = 6000;
  d.seguridad_social = 1500;
  d.seguros = 200;
  d.suministros_fijos = 300;
  d.amortizaciones = 1000;
  d.coste_mp_total = 9000;
  d.salarios_variables = 2000;
  d.suministros_variables = 1000;
  return d;
}

// The kitchen of healthy_month() in March 2026: beef up 20 % (the entrecot goes from 30 % to
// 34.5 % food cost), romaine lettuce up 12.5 % (the Caesar salad from 40 % to 41 %), olive oil
// up 3.5 % in no recipe; the recipes of the two dishes and of a cheesecake that is not on the
// month's menu and lacks a price for its cheese.
inline CocinaDelMes kitchen_month() {
  CocinaDelMes k;
  k.mes = "2026-03";
  MovimientoPrecio vaca{"Lomo de vaca",
                        "kg",
                        18.00,
                        21.60,
                        20.0,
                        "Carnes Ruiz",
                        "2026-03-04",
                        {{"Entrecot a la brasa", 30.0, 34.5, 23.00}},
                        ""};
  MovimientoPrecio lechuga{"Lechuga romana",
                           "ud",
                           0.80,
                           0.90,
                           12.5,
                           "Huerta del Sur",
                           "2026-03-10",
                           {{"Ensalada César", 40.0, 41.0, 10.25}},
                           ""};
  MovimientoPrecio aceite{"Aceite de oliva", "l",          8.50, 8.7975, 3.5,
                          "Almazara Sur",    "2026-03-12", {},   ""};
  k.subidas_mes = {vaca, lechuga, aceite};
  k.alertas = {vaca, lechuga};
  k.recetas = {{"Entrecot a la brasa", 20.0, 6.90, 34.5, true, {}},
               {"Ensalada César", 10.0, 4.10, 41.0, true, {}},
               {"Tarta de queso", 0.0, 1.20, 0.0, false, {}}};
  k.ingredientes = {{"Lomo de vaca", "kg", 21.60, 20.0, "Carnes Ruiz", "2026-03-04"}};
  return k;
}

// 15/03/2026 at noon UTC: the same local date in every time zone from UTC-11 to UTC+11.
inline std::chrono::system_clock::time_point fixed_now() {
  return std::chrono::system_clock::from_time_t(1773576000);
}

inline bool have_program(const std::string& path) {
  return ::access(path.c_str(), X_OK) == 0;
}

// Runs a shell command built only from our own paths and returns its standard output.
inline std::string capture(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0)
    out.append(buf.data(), n);
  const int rc = ::pclose(pipe);
  if (status) *status = rc;
  return out;
}

inline std::string pdftotext(const std::string& pdf, int first = 0, int last = 0,
                             bool layout = false) {
  std::string cmd = "/usr/bin/pdftotext -enc UTF-8";
  if (layout) cmd += " -layout";
  if (first > 0) cmd += " -f " + std::to_string(first);
  if (last > 0) cmd += " -l " + std::to_string(last);
  return capture(cmd + " '" + pdf + "' - 2>/dev/null");
}

inline bool have_openpyxl() {
  if (!have_program("/usr/bin/python3")) return false;
  int status = -1;
  capture("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null", &status);
  return status == 0;
}

inline std::size_t files_in(const std::string& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
    ++n;
  return n;
}

}  // namespace fondalia::testing
