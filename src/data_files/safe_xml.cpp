/*
 * Turns XML bytes into a pugixml tree and supplies the helpers used to walk it. parse_safe_xml
 * settles the encoding, refuses declarations of document types and entities, parses, and then
 * measures the depth, in that order. The lookup helpers return pugixml handles, which own nothing,
 * so the document must stay alive while nodes taken from it are in use. A failed lookup gives an
 * empty node, which can be passed straight on to the next helper.
 */
#include "data_files/safe_xml.hpp"

#include "core/text/text.hpp"
#include "data_files/text_decoding.hpp"

namespace fondalia::data_files {

namespace {

// UTF-16 without a byte-order mark still starts with "<" and a zero byte.
bool looks_utf16(std::string_view b) {
  return b.size() >= 4 && ((b[0] == '<' && b[1] == '\0') || (b[0] == '\0' && b[1] == '<'));
}

// Needs bytes that looks_utf16 accepted, since the first byte alone tells the byte order: "<"
// first means little-endian. The mark is put in front because to_utf8 takes its UTF-16 branch only
// when it sees one.
std::string utf16_to_utf8(std::string_view b) {
  std::string with_bom = (b[0] == '<') ? std::string("\xFF\xFE") : std::string("\xFE\xFF");
  with_bom.append(b);
  return to_utf8(with_bom);
}

// The declared encoding of the XML declaration, folded ("iso-8859-1"), or "".
std::string declared_encoding(std::string_view b) {
  if (b.substr(0, 5) != "<?xml") return {};
  const auto end = b.find("?>");
  const std::string_view decl = b.substr(0, end);
  const auto at = decl.find("encoding");
  if (at == std::string_view::npos) return {};
  const auto q = decl.find_first_of("\"'", at);
  if (q == std::string_view::npos) return {};
  // The closing quote must be of the same kind as the opening one: encoding='ISO-8859-1' gives
  // "iso-8859-1".
  const auto q2 = decl.find(decl[q], q + 1);
  if (q2 == std::string_view::npos) return {};
  return fold(decl.substr(q + 1, q2 - q - 1));
}

}  // namespace

Outcome<std::unique_ptr<pugi::xml_document>> parse_safe_xml(std::string_view bytes,
                                                            std::size_t max_bytes,
                                                            std::string_view what) {
  const std::string lead(what);
  if (bytes.size() > max_bytes)
    return Failure{FailureKind::too_large, lead + " es demasiado grande para leerla"};
  // Everything is turned into UTF-8 first, so that the checks below see the real text.
  std::string text;
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    text = to_utf8(bytes);
  } else if (looks_utf16(bytes)) {
    text = utf16_to_utf8(bytes);
  } else {
    // The mark is removed first because declared_encoding expects "<?xml" at the very start.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    const std::string enc = declared_encoding(bytes);
    if (!enc.empty() && enc != "utf-8" && enc != "utf8")
      text = to_utf8(bytes);  // Latin-1 and Windows-1252 declared files
    else
      text.assign(bytes);
  }
  // A document type declaration is where entities are declared; invoices and spreadsheets
  // never need one.
  if (text.find("<!DOCTYPE") != std::string::npos || text.find("<!ENTITY") != std::string::npos)
    return Failure{FailureKind::unreadable,
                   lead +
                       " contiene una declaración DTD o de entidades, que no se admite por "
                       "seguridad"};
  auto doc = std::make_unique<pugi::xml_document>();
  const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
  // The text is UTF-8 by now even if its declaration still names another encoding, so the encoding
  // is given outright instead of being left to detection. load_buffer parses its own copy, so
  // `text` need not outlive this function.
  const pugi::xml_parse_result r =
      doc->load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  if (!r)
    return Failure{FailureKind::unreadable, lead + " no es un XML válido (está dañado o cortado)"};

  // Nesting depth, walked without recursion.
  std::vector<std::pair<pugi::xml_node, std::size_t>> stack{{doc->document_element(), 1}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    // The root element has depth 1, so 256 nested levels pass and the 257th is refused.
    if (depth > kMaxXmlDepth)
      return Failure{FailureKind::too_large, lead + " tiene un anidamiento excesivo"};
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) stack.emplace_back(c, depth + 1);
  }
  return doc;
}

std::string_view local_name(const pugi::xml_node& node) {
  std::string_view n = node.name();
  const auto colon = n.rfind(':');
  return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

pugi::xml_node child(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && local_name(c) == name) return c;
  return {};
}

pugi::xml_node descendant(const pugi::xml_node& node, std::string_view name) {
  std::vector<pugi::xml_node> stack;
  // Children are pushed last to first, so the first is popped first and the walk follows document
  // order. `node` itself is not a candidate.
  for (pugi::xml_node c = node.last_child(); c; c = c.previous_sibling())
    stack.push_back(c);
  while (!stack.empty()) {
    pugi::xml_node n = stack.back();
    stack.pop_back();
    if (n.type() != pugi::node_element) continue;
    if (local_name(n) == name) return n;
    for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling())
      stack.push_back(c);
  }
  return {};
}

std::vector<pugi::xml_node> descendants(const pugi::xml_node& node, std::string_view name) {
  std::vector<pugi::xml_node> found;
  std::vector<pugi::xml_node> stack;
  for (pugi::xml_node c = node.last_child(); c; c = c.previous_sibling())
    stack.push_back(c);
  while (!stack.empty()) {
    pugi::xml_node n = stack.back();
    stack.pop_back();
    if (n.type() != pugi::node_element) continue;
    if (local_name(n) == name) {
      found.push_back(n);
      continue;
    }
    for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling())
      stack.push_back(c);
  }
  return found;
}

std::string text_of(const pugi::xml_node& node) {
  if (!node) return {};
  std::string s;
  // Only text directly inside the element counts: pieces split by a child element or held in CDATA
  // are joined, and the child's own text is left out.
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
  return trim(s);
}

pugi::xml_node path(const pugi::xml_node& node, std::string_view names) {
  pugi::xml_node n = node;
  while (n && !names.empty()) {
    const auto slash = names.find('/');
    // With no slash left, substr(0, npos) takes the whole remaining name. A missing step yields an
    // empty node, which ends the loop and is returned; an empty path returns `node` itself.
    n = child(n, names.substr(0, slash));
    names = slash == std::string_view::npos ? std::string_view{} : names.substr(slash + 1);
  }
  return n;
}

}  // namespace fondalia::data_files
