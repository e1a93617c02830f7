// What a document reader in a child process sends back to the program: the read content
// (or why it could not be read) as plain bytes.
#pragma once

#include <optional>
#include <string>

#include "pdf/pdf_reader.hpp"

namespace fondalia {

std::string encode_pdf_content(const Outcome<PdfContent>& content);

// Nothing when the bytes are not a whole, well-formed encoding.
std::optional<Outcome<PdfContent>> decode_pdf_content(const std::string& bytes);

}  // namespace fondalia
