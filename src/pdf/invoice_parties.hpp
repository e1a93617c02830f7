// Who issued an invoice. An invoice names two parties, each with its tax identifier: the
// supplier who issued it and the customer it is addressed to. Billing programs put the
// customer's block first as often as not, and the supplier's identifier sometimes only in
// the footer, so the first identifier of the text is no answer.
#pragma once

#include <string>
#include <string_view>

namespace fondalia::pdf_rules {

struct InvoiceIssuer {
  std::string nif;        // as written, without spaces, points or hyphens
  std::string proveedor;  // empty when the text does not tell it
};

InvoiceIssuer read_issuer(std::string_view text);

}  // namespace fondalia::pdf_rules
