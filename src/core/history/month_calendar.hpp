// Month texts "AAAA-MM" as the history of analysed months uses them: stepping back from a
// month, and the names the owner reads ("noviembre 2026", "11/26").
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fondalia {

// "2026-11" for year 2026, month 11; empty for a month outside 1–12 or a year outside 1–9999.
std::string texto_mes(int año, int mes);

// The month `n` months before `mes` ("2026-01", 1 → "2025-12"); empty when `mes` is not a
// month text or the result would fall before year 1.
std::string mes_menos(const std::string& mes, int n);

// `n` months ending at `ultimo`, newest first ("2026-11", "2026-10", …).
std::vector<std::string> meses_hacia_atras(const std::string& ultimo, std::size_t n);

// "noviembre 2026"; the text itself when it is not a month text.
std::string nombre_mes_y_año(const std::string& mes);

// "11/26", short enough for a chart axis; the text itself when it is not a month text.
std::string etiqueta_mes_corta(const std::string& mes);

}  // namespace fondalia
