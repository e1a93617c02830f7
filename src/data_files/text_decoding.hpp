// Text files from tills come in whatever encoding the till's computer used: UTF-8 with or
// without a byte-order mark, UTF-16 ("Unicode text" from spreadsheets) or the Windows
// code page of Spanish Windows (1252, where "é" is one byte 0xE9).
#pragma once

#include <string>
#include <string_view>

namespace fondalia::data_files {

// The bytes as UTF-8: a UTF-8 or UTF-16 byte-order mark decides; without one, well-formed
// UTF-8 is kept and anything else is read as Windows-1252.
std::string to_utf8(std::string_view bytes);

// Lower case without accents and with single spaces, for comparing header words
// ("Descripción  " → "descripcion", "% I.V.A." → "% i.v.a.").
std::string fold(std::string_view utf8);

}  // namespace fondalia::data_files
