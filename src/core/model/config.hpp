// Application settings and the hospitality sector's reference tables.
// Everything here is read-only and shared by every part of the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fondalia {

inline constexpr std::string_view APP_NAME = "Fondalia";
inline constexpr std::string_view APP_VERSION = "1.1.0";
inline constexpr std::string_view APP_SUBTITLE = "Inteligencia Financiera para tu Restaurante";

inline constexpr std::string_view AUTHOR_1 = "Lucía Herrero Campos";
inline constexpr std::string_view AUTHOR_1_TITLE = "Dirección financiera y hostelería";
inline constexpr std::string_view AUTHOR_2 = "Daniel Ortega Vidal";
inline constexpr std::string_view AUTHOR_2_TITLE = "Ingeniería de software";
inline constexpr std::string_view YEAR = "2026";
inline constexpr std::string_view CONTACT_EMAIL = "soporte@fondalia.es";
inline constexpr std::string_view CONTACT_PHONE = "+34 910 000 000";

// Update service: base address (HTTPS, no trailing slash), the page the banner opens,
// and the Ed25519 public key (base64) that signs update packages.
inline constexpr std::string_view UPDATE_SERVER = "https://actualizaciones.fondalia.es";
inline constexpr std::string_view DOWNLOAD_PAGE = "https://fondalia.es/descargas";
inline constexpr std::string_view UPDATE_PUBLIC_KEY =
    "Cg/up1btZi89NQa35AJCKePXzLRaXIMSZrWp5kTUzk8=";
// The version this build reports to the update service.
inline constexpr std::string_view CURRENT_VERSION = APP_VERSION;
// The only host whose (HTTPS) addresses the update banner opens or downloads from; the
// service's own host, the one UPDATE_SERVER names.
inline constexpr std::string_view UPDATE_HOST = "actualizaciones.fondalia.es";
// A package download gives up after this long in all, or when it stays below
// UPDATE_STALL_BYTES_PER_SECOND for UPDATE_STALL_SECONDS.
inline constexpr int UPDATE_DOWNLOAD_DEADLINE_SECONDS = 15 * 60;
inline constexpr int UPDATE_STALL_BYTES_PER_SECOND = 1024;
inline constexpr int UPDATE_STALL_SECONDS = 30;
// Largest package accepted, and the most its entries may take once unpacked (signed or
// not: a mistake on the server must not fill the disk).
inline constexpr std::int64_t UPDATE_MAX_PACKAGE_BYTES = std::int64_t{512} * 1024 * 1024;
inline constexpr std::int64_t UPDATE_MAX_UNPACKED_BYTES = std::int64_t{2} * 1024 * 1024 * 1024;

// The report's logo: larger files or images are left out of the title page.
inline constexpr std::uintmax_t LOGO_MAX_BYTES = std::uintmax_t{20} * 1024 * 1024;
// A logo of up to 5000 × 5000 pixels (25 million) is decoded; a larger one is refused
// with this limit in the message, before any pixel is read.
inline constexpr long long LOGO_MAX_SIDE = 5000;
inline constexpr long long LOGO_MAX_PIXELS = LOGO_MAX_SIDE * LOGO_MAX_SIDE;

// Reading one PDF document. A document that goes past any of these bounds is refused as
// too complex instead of holding the program for minutes or gigabytes: the wall-clock
// time to read it, its pages, its words, the text they make, and the memory the reader
// may take beyond what the program already uses.
inline constexpr int PDF_READ_DEADLINE_SECONDS = 20;
inline constexpr int PDF_MAX_PAGES = 500;
inline constexpr long long PDF_MAX_WORDS = 200'000;
inline constexpr std::size_t PDF_MAX_TEXT_BYTES = std::size_t{16} * 1024 * 1024;
inline constexpr std::size_t PDF_READER_MEMORY_BYTES = std::size_t{1024} * 1024 * 1024;

// Largest files the program reads: session files and the daily register, and PDF documents
// (logo images have their own cap above). A bigger file (or a device that never ends) is refused
// with a message instead of filling the memory.
inline constexpr std::size_t MAX_DATA_FILE_BYTES = std::size_t{64} << 20;
inline constexpr std::size_t MAX_PDF_FILE_BYTES = std::size_t{100} << 20;

// Reference shares of revenue, as fractions (0.38 means 38 %).
inline constexpr double REF_MATERIA_PRIMA = 0.38;
inline constexpr double REF_PERSONAL = 0.30;
inline constexpr double REF_GASTOS_GENERALES = 0.12;
inline constexpr double IVA_HOSTELERIA = 0.10;

struct MenuCategory {
  std::string_view key;
  std::string_view label;
  std::string_view desc;
  std::string_view color;
  std::string_view action;
};

// The four menu-engineering categories, in the order they are always listed.
inline constexpr std::array<MenuCategory, 4> MENU_CATEGORIES = {{
    {"estrella", "⭐ Estrella", "Alta popularidad + Alto margen", "#2ecc71",
     "Mantener y promocionar"},
    {"vaca", "🐄 Vaca", "Alta popularidad + Bajo margen", "#f39c12", "Subir precio o reducir coste"},
    {"puzzle", "🧩 Puzzle", "Baja popularidad + Alto margen", "#3498db",
     "Promocionar más o reposicionar"},
    {"perro", "🐕 Perro", "Baja popularidad + Bajo margen", "#e74c3c", "Eliminar o reformular"},
}};

// Index into MENU_CATEGORIES.
enum class Categoria { estrella = 0, vaca = 1, puzzle = 2, perro = 3 };

inline const MenuCategory& menu_category(Categoria c) {
  return MENU_CATEGORIES[static_cast<std::size_t>(c)];
}

// Sector reference figures by restaurant type; every value is a whole number.
struct Benchmark {
  std::string_view key;
  int pct_mp;
  int pct_personal;
  int pct_gastos;
  int margen_neto;
  int ticket_medio;
  int rotacion_stock;
};

inline constexpr std::array<Benchmark, 6> BENCHMARKS = {{
    {"tradicional", 35, 30, 15, 12, 18, 30},
    {"fast food", 30, 25, 18, 15, 10, 50},
    {"gastronómico", 38, 35, 12, 8, 45, 25},
    {"bufé", 32, 28, 18, 14, 15, 45},
    {"cafetería", 28, 32, 15, 18, 8, 40},
    {"delivery", 32, 20, 22, 10, 14, 55},
}};

// Looks a restaurant type up by exact match after full Unicode lower-casing; an unknown
// type (also one written without its accents) gets the "tradicional" row.
const Benchmark& benchmark_for(std::string_view tipo_restaurante);

struct NamedColor {
  std::string_view name;
  std::string_view hex;
};

// The palette every screen takes its colours from, by name.
inline constexpr std::array<NamedColor, 19> COLORS = {{
    {"bg_dark", "#1a1a2e"},       {"bg_medium", "#16213e"},    {"bg_light", "#0f3460"},
    {"accent", "#e94560"},        {"accent_hover", "#ff6b81"}, {"gold", "#d4a574"},
    {"gold_light", "#e8c9a0"},    {"text_white", "#ffffff"},   {"text_light", "#b8c5d6"},
    {"text_muted", "#6b7b8d"},    {"success", "#2ecc71"},      {"warning", "#f39c12"},
    {"danger", "#e74c3c"},        {"card_bg", "#1e2a3a"},      {"card_border", "#2a3a4a"},
    {"input_bg", "#0d1b2a"},      {"input_border", "#1b2838"}, {"sidebar_bg", "#0d1117"},
    {"sidebar_hover", "#161b22"},
}};

// Colours that are not part of the window's theme but still belong to the program's look:
// the chart blue (fixed costs, revenue, the puzzle quadrant), the pressed shades of the
// success and danger buttons, the toolkit's default accent, and the inks of the printed report,
// which is read on white paper and so needs its own darker and lighter greys.
inline constexpr std::array<NamedColor, 11> EXTRA_COLORS = {{
    {"chart_blue", "#3498db"},
    {"success_pressed", "#27ae60"},
    {"danger_pressed", "#c0392b"},
    {"toolkit_accent", "#1f6aa5"},
    {"print_title", "#1a1a2e"},
    {"print_text", "#333333"},
    {"print_faint", "#999999"},
    {"print_rule", "#cccccc"},
    {"print_grid", "#e6e6e6"},
    {"print_group", "#e8e8e8"},
    {"print_zebra", "#f5f5f5"},
}};

// A palette colour named in the code, e.g. PaletteColor("gold"). The name is looked up while
// the program is built, so a misspelt name stops the build instead of drawing nothing.
class PaletteColor {
 public:
  // Implicit on purpose: a quoted name reads as the colour it names.
  consteval PaletteColor(const char* name) : hex_(find(name)) {}
  constexpr std::string_view hex() const { return hex_; }
  constexpr bool operator==(const PaletteColor&) const = default;

  // The colour a stored record names (an analysis state's "color"); nothing for another name.
  static constexpr std::optional<PaletteColor> named(std::string_view name) {
    for (const NamedColor& c : COLORS) {
      if (c.name == name) return PaletteColor(c);
    }
    return std::nullopt;
  }

 private:
  constexpr explicit PaletteColor(const NamedColor& c) : hex_(c.hex) {}
  static consteval std::string_view find(std::string_view name) {
    for (const NamedColor& c : COLORS) {
      if (c.name == name) return c.hex;
    }
    for (const NamedColor& c : EXTRA_COLORS) {
      if (c.name == name) return c.hex;
    }
    throw "not a palette colour";  // reached only at build time, where it is the error shown
  }
  std::string_view hex_;
};

// The palette as constants, for colours chosen by a rule: cond ? palette::success : ...
namespace palette {
inline constexpr PaletteColor bg_dark{"bg_dark"};
inline constexpr PaletteColor bg_medium{"bg_medium"};
inline constexpr PaletteColor bg_light{"bg_light"};
inline constexpr PaletteColor accent{"accent"};
inline constexpr PaletteColor accent_hover{"accent_hover"};
inline constexpr PaletteColor gold{"gold"};
inline constexpr PaletteColor gold_light{"gold_light"};
inline constexpr PaletteColor text_white{"text_white"};
inline constexpr PaletteColor text_light{"text_light"};
inline constexpr PaletteColor text_muted{"text_muted"};
inline constexpr PaletteColor success{"success"};
inline constexpr PaletteColor warning{"warning"};
inline constexpr PaletteColor danger{"danger"};
inline constexpr PaletteColor card_bg{"card_bg"};
inline constexpr PaletteColor card_border{"card_border"};
inline constexpr PaletteColor input_bg{"input_bg"};
inline constexpr PaletteColor input_border{"input_border"};
inline constexpr PaletteColor sidebar_bg{"sidebar_bg"};
inline constexpr PaletteColor sidebar_hover{"sidebar_hover"};
inline constexpr PaletteColor chart_blue{"chart_blue"};
}  // namespace palette

// The four cost groups as every chart and report colours them, in the order the cost structure
// lists them: raw material, staff, other fixed costs, other variable costs.
inline constexpr std::array<PaletteColor, 4> COST_GROUP_COLORS = {
    palette::accent, palette::gold, palette::chart_blue, palette::success};

// The menu-engineering quadrants as the menu map colours them: estrella, vaca, puzzle, perro.
inline constexpr std::array<PaletteColor, 4> QUADRANT_COLORS = {
    palette::success, palette::warning, palette::chart_blue, palette::danger};

// The three series of the yearly projection: revenue, costs, profit.
inline constexpr std::array<PaletteColor, 3> PROJECTION_COLORS = {
    palette::chart_blue, palette::accent, palette::success};

}  // namespace fondalia
