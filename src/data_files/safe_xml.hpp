// XML from outside the program (suppliers' invoices, the parts of a spreadsheet) parsed
// the safe way: no document type declaration at all, so no entity can be declared,
// expanded or fetched (a "billion laughs" file is refused before parsing), a cap on size
// and on nesting depth, and elements matched by their local name whatever the namespace.
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/failure.hpp"

namespace fondalia::data_files {

inline constexpr std::size_t kMaxXmlDepth = 256;

// The parsed document. `what` names the file in messages ("La factura", "La hoja").
// Fails as unreadable (not XML, a DTD or entity declaration) or too_large.
Outcome<std::unique_ptr<pugi::xml_document>> parse_safe_xml(std::string_view bytes,
                                                            std::size_t max_bytes,
                                                            std::string_view what);

// The element's name without its namespace prefix ("cbc:ID" → "ID").
std::string_view local_name(const pugi::xml_node& node);

// The first child element with that local name (an empty node when none).
pugi::xml_node child(const pugi::xml_node& node, std::string_view name);

// The first element below `node` (at any depth) with that local name.
pugi::xml_node descendant(const pugi::xml_node& node, std::string_view name);

// Every element below `node` (at any depth) with that local name, in document order,
// without looking inside the ones found.
std::vector<pugi::xml_node> descendants(const pugi::xml_node& node, std::string_view name);

// The element's text, trimmed; "" for an empty node.
std::string text_of(const pugi::xml_node& node);

// Follows a path of local names from `node` ("TaxIdentification/TaxIdentificationNumber").
pugi::xml_node path(const pugi::xml_node& node, std::string_view names);

}  // namespace fondalia::data_files
