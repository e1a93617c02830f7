/*
 * Reads electronic invoices in the Facturae and UBL formats into one invoice record plus a short
 * plain text of its contents. The root element's name decides which of the two readers runs. Both
 * take parties, totals, taxes by rate and lines from the XML tree, and share the helpers for
 * numbers, dates, tax numbers and units. Quantities and unit prices are converted together to a
 * small set of kept units. Facturae may hold several invoices, which are added up into one record,
 * while UBL holds one, whose amounts change sign when it is a credit note.
 */
#include "data_files/einvoice.hpp"

#include <charconv>
#include <cmath>
#include <map>

#include "core/text/format.hpp"
#include "data_files/safe_xml.hpp"

namespace fondalia::data_files {

namespace {

// XML numbers use a point and no grouping ("1234.50").
std::optional<double> number_of(const pugi::xml_node& node) {
  std::string t = text_of(node);
  if (t.empty()) return std::nullopt;
  // from_chars does not accept a leading plus sign, so "+5.00" has to lose it first.
  if (t.front() == '+') t.erase(0, 1);
  double v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // The whole text must be a number: "12 kg" and "1,5" stop early and give nothing. The finite
  // test is needed because from_chars also accepts "inf" and "nan".
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Absent and unreadable amounts both count as zero, which suits sums. Where a missing value must
// lead to another choice, number_of is used instead.
double number_or_0(const pugi::xml_node& node) {
  return number_of(node).value_or(0.0);
}

// "2024-03-05" (possibly with a time or zone) → "05/03/2024"; other texts as written.
std::string spanish_date(const std::string& iso) {
  // The length is tested first, which keeps the indexing and the substr calls within the text.
  if (iso.size() >= 10 && iso[4] == '-' && iso[7] == '-')
    return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4);
  return iso;
}

// A Spanish VAT number written with its country prefix ("ESB12345678") as the tax number
// printed on Spanish invoices ("B12345678").
std::string spanish_tax_number(const std::string& id) {
  std::string out;
  for (char c : id)
    if (c != ' ' && c != '-' && c != '.') out += c;
  // Separators are removed before the length is measured: "ES B-12345678" becomes "ESB12345678",
  // 11 characters, and then "B12345678". Numbers of another length or prefix keep all their
  // letters and digits.
  if (out.size() == 11 && (out.rfind("ES", 0) == 0 || out.rfind("es", 0) == 0)) out.erase(0, 2);
  return out;
}

void add_line_text(std::string& text, const LineaFactura& l) {
  text += l.item;
  if (l.cantidad) text += " " + fmt_fixed(*l.cantidad, 3) + " " + l.unidad.value_or("");
  text += " " + fmt_fixed(l.importe, 2) + "\n";
}

// Quantity and unit price in the kept unit.
void set_quantity(LineaFactura& l, std::optional<double> quantity, std::string_view unit_code,
                  std::optional<double> unit_price) {
  // Quantity is multiplied and price divided by the same factor, so their product stays the same:
  // 75 "CLT" at 0.02 become 750 ml at 0.002. An unknown code has factor 1 and sets an empty unit,
  // whereas an empty code leaves the unit unset; the Facturae reader relies on that difference for
  // its default.
  const UnidadMedida u = unit_code.empty() ? UnidadMedida{"", 1.0} : unit_of_measure(unit_code);
  if (!unit_code.empty()) l.unidad = u.unidad;
  if (quantity) l.cantidad = *quantity * u.factor;
  if (unit_price) l.precio_unitario = *unit_price / u.factor;
}

// ---- Facturae -------------------------------------------------------------------------

std::string facturae_party_name(const pugi::xml_node& party) {
  // A legal entity is looked for before an individual. Its trade name serves only when the
  // corporate name is empty, and a party with neither element gives an empty name.
  if (const auto legal = child(party, "LegalEntity")) {
    std::string name = text_of(child(legal, "CorporateName"));
    if (!name.empty()) return name;
    return text_of(child(legal, "TradeName"));
  }
  if (const auto person = child(party, "Individual")) {
    std::string name = text_of(child(person, "Name"));
    for (const char* part : {"FirstSurname", "SecondSurname"}) {
      const std::string p = text_of(child(person, part));
      if (!p.empty()) name += " " + p;
    }
    return name;
  }
  return {};
}

// Totals, taxes and lines are added up over all invoices in the file, then the numbers are joined
// and missing totals are worked out from the taxes.
Outcome<FacturaElectronica> read_facturae(const pugi::xml_node& root) {
  FacturaElectronica out;
  Factura& f = out.factura;
  const pugi::xml_node parties = child(root, "Parties");
  const pugi::xml_node seller = child(parties, "SellerParty");
  const pugi::xml_node buyer = child(parties, "BuyerParty");
  f.proveedor = facturae_party_name(seller);
  f.nif = spanish_tax_number(text_of(path(seller, "TaxIdentification/TaxIdentificationNumber")));
  const std::string customer =
      spanish_tax_number(text_of(path(buyer, "TaxIdentification/TaxIdentificationNumber")));
  // The customer's number stays unset, not empty, when the file has none.
  if (!customer.empty()) f.nif_cliente = customer;

  const std::vector<pugi::xml_node> invoices = descendants(child(root, "Invoices"), "Invoice");
  if (invoices.empty())
    return Failure{FailureKind::unreadable, "La factura electrónica no contiene ninguna factura"};
  out.texto = "Factura electrónica (Facturae)\n" + f.proveedor + " NIF " + f.nif + "\n";
  // Keyed by rate, so equal rates from different invoices merge: bases of 100 and 50 at 10 %
  // become one entry of 150. The map's order also leaves the final list sorted by rising rate.
  std::map<double, IvaPorTipo> rates;
  std::vector<std::string> numbers;
  bool corrective = false;
  // A batch of several invoices from one supplier becomes one record with all their lines.
  for (const pugi::xml_node& inv : invoices) {
    const pugi::xml_node header = child(inv, "InvoiceHeader");
    std::string number = text_of(child(header, "InvoiceSeriesCode"));
    const std::string n = text_of(child(header, "InvoiceNumber"));
    // Series "A" and number "12" give "A-12"; without a series the number stands alone.
    number = number.empty() ? n : number + "-" + n;
    if (!number.empty()) numbers.push_back(number);
    const std::string cls = text_of(child(header, "InvoiceClass"));
    // One corrective invoice marks the whole record, since the batch is kept as one.
    if (cls == "OR" || cls == "CR" || child(header, "Corrective")) corrective = true;
    // The first issue date found in the batch is kept for the record.
    if (f.fecha.empty()) f.fecha = spanish_date(text_of(path(inv, "InvoiceIssueData/IssueDate")));

    const pugi::xml_node totals = child(inv, "InvoiceTotals");
    f.base_imponible += number_or_0(child(totals, "TotalGrossAmountBeforeTaxes"));
    f.iva += number_or_0(child(totals, "TotalTaxOutputs"));
    // The invoice total; what is withheld (IRPF) is still part of the purchase's cost.
    f.total += number_or_0(child(totals, "InvoiceTotal"));

    // The search starts at the invoice's own TaxesOutputs. Lines carry an element of the same
    // name, and searching the whole invoice would count their taxes a second time.
    for (const pugi::xml_node& tax : descendants(child(inv, "TaxesOutputs"), "Tax")) {
      const double rate = number_or_0(child(tax, "TaxRate"));
      IvaPorTipo& t = rates[rate];
      t.tipo = rate;
      t.base += number_or_0(path(tax, "TaxableBase/TotalAmount"));
      t.cuota += number_or_0(path(tax, "TaxAmount/TotalAmount"));
    }

    for (const pugi::xml_node& line : descendants(child(inv, "Items"), "InvoiceLine")) {
      LineaFactura l;
      l.item = text_of(child(line, "ItemDescription"));
      const std::optional<double> gross = number_of(child(line, "GrossAmount"));
      const std::optional<double> cost = number_of(child(line, "TotalCost"));
      // The gross amount wins whenever it can be read, even when it is zero; the total cost is
      // only for lines without it.
      l.importe = gross ? *gross : cost.value_or(0.0);
      set_quantity(l, number_of(child(line, "Quantity")), text_of(child(line, "UnitOfMeasure")),
                   number_of(child(line, "UnitPriceWithoutTax")));
      if (l.cantidad && !l.unidad) l.unidad = "ud";  // Facturae's default unit is units
      double discount = 0;
      bool any_discount = false;
      for (const pugi::xml_node& d : descendants(child(line, "DiscountsAndRebates"), "Discount")) {
        discount += number_or_0(child(d, "DiscountAmount"));
        any_discount = true;
      }
      // The flag keeps a stated discount of zero apart from a line with no discount at all.
      if (any_discount) l.descuento = discount;
      const std::string code = text_of(child(line, "ArticleCode"));
      if (!code.empty()) l.codigo = code;
      if (const auto rate = number_of(path(line, "TaxesOutputs/Tax/TaxRate"))) l.tipo_iva = *rate;
      // A line with neither a description nor an amount is dropped before it reaches the text or
      // the items. One with only an amount is kept.
      if (l.item.empty() && l.importe == 0.0) continue;
      add_line_text(out.texto, l);
      f.items.push_back(std::move(l));
    }
  }
  if (!numbers.empty()) {
    std::string joined;
    // Numbers are joined in file order, as in "A-12, A-13".
    for (const auto& n : numbers)
      joined += (joined.empty() ? "" : ", ") + n;
    f.numero = joined;
  }
  if (!rates.empty()) {
    std::vector<IvaPorTipo> list;
    list.reserve(rates.size());
    for (const auto& [rate, t] : rates)
      list.push_back(t);
    // Totals left out by the issuing program are the sums of the taxes by rate.
    if (f.base_imponible == 0.0 && f.iva == 0.0) {
      // With a base of 100 and tax of 10 at one rate, and 50 and 10.50 at another, the base
      // becomes 150 and the tax 20.50. A total of zero then becomes 170.50, while a stated total
      // is left alone.
      for (const IvaPorTipo& t : list) {
        f.base_imponible += t.base;
        f.iva += t.cuota;
      }
      if (f.total == 0.0) f.total = f.base_imponible + f.iva;
    }
    // The list is moved away here, so the sums above have to be finished first.
    f.iva_por_tipo = std::move(list);
  }
  // A corrective invoice writes its amounts with their own sign.
  f.rectificativa = corrective || f.total < 0;
  return out;
}

// ---- UBL -----------------------------------------------------------------------------

std::string ubl_party_tax_number(const pugi::xml_node& party) {
  // The places are tried in this order and the first one with text wins, so the tax scheme's
  // number comes before the general identifiers.
  for (const char* p :
       {"PartyTaxScheme/CompanyID", "PartyLegalEntity/CompanyID", "PartyIdentification/ID"}) {
    const std::string id = text_of(path(party, p));
    if (!id.empty()) return spanish_tax_number(id);
  }
  return {};
}

std::string ubl_party_name(const pugi::xml_node& party) {
  // The registered name is preferred, and the commercial name is used only when that is empty.
  for (const char* p : {"PartyLegalEntity/RegistrationName", "PartyName/Name"}) {
    std::string n = text_of(path(party, p));
    if (!n.empty()) return n;
  }
  return {};
}

Outcome<FacturaElectronica> read_ubl(const pugi::xml_node& root, bool credit_note_root) {
  FacturaElectronica out;
  Factura& f = out.factura;
  // Credit notes state positive amounts; the record keeps them with a minus sign, so that
  // they take away from purchases.
  const std::string type = text_of(child(root, "InvoiceTypeCode"));
  // Either the root element or the type code can make the document a credit. An Invoice root with
  // type "381" therefore gets the minus sign too.
  const bool credit = credit_note_root || type == "381" || type == "396";
  const double sign = credit ? -1.0 : 1.0;
  f.rectificativa = credit;

  const pugi::xml_node seller = path(root, "AccountingSupplierParty/Party");
  const pugi::xml_node buyer = path(root, "AccountingCustomerParty/Party");
  f.proveedor = ubl_party_name(seller);
  f.nif = ubl_party_tax_number(seller);
  const std::string customer = ubl_party_tax_number(buyer);
  if (!customer.empty()) f.nif_cliente = customer;
  const std::string number = text_of(child(root, "ID"));
  if (!number.empty()) f.numero = number;
  f.fecha = spanish_date(text_of(child(root, "IssueDate")));

  const pugi::xml_node totals = child(root, "LegalMonetaryTotal");
  f.base_imponible = sign * number_or_0(child(totals, "TaxExclusiveAmount"));
  const std::optional<double> inclusive = number_of(child(totals, "TaxInclusiveAmount"));
  // The amount with taxes is preferred because in UBL the payable amount can already have
  // prepayments taken off. The payable amount is used only when the other cannot be read.
  f.total = sign * (inclusive ? *inclusive : number_or_0(child(totals, "PayableAmount")));

  std::vector<IvaPorTipo> rates;
  // The tax total in the document's currency comes first; a second one (in the tax
  // currency) would repeat it.
  if (const pugi::xml_node tax_total = child(root, "TaxTotal")) {
    f.iva = sign * number_or_0(child(tax_total, "TaxAmount"));
    // Only direct children of the chosen tax total are visited, and each subtotal stays an entry
    // of its own, in document order.
    for (pugi::xml_node s = tax_total.first_child(); s; s = s.next_sibling()) {
      if (local_name(s) != "TaxSubtotal") continue;
      IvaPorTipo t;
      t.tipo = number_or_0(path(s, "TaxCategory/Percent"));
      t.base = sign * number_or_0(child(s, "TaxableAmount"));
      t.cuota = sign * number_or_0(child(s, "TaxAmount"));
      rates.push_back(t);
    }
  }
  if (!rates.empty()) f.iva_por_tipo = std::move(rates);
  // A base of zero is worked out from the total and the tax, so both must be set and signed by
  // now: 121 and 21 give 100, and for a credit -121 and -21 give -100.
  if (f.base_imponible == 0.0 && f.total != 0.0) f.base_imponible = f.total - f.iva;

  out.texto = std::string(credit ? "Abono" : "Factura") + " electrónica (UBL) " +
              f.numero.value_or("") + "\n" + f.proveedor + " NIF " + f.nif + "\n";
  // Element names follow the root, not the credit flag: an Invoice root with a credit type code
  // still has InvoiceLine elements.
  const char* line_name = credit_note_root ? "CreditNoteLine" : "InvoiceLine";
  const char* quantity_name = credit_note_root ? "CreditedQuantity" : "InvoicedQuantity";
  for (pugi::xml_node line = root.first_child(); line; line = line.next_sibling()) {
    if (local_name(line) != line_name) continue;
    LineaFactura l;
    const pugi::xml_node item = child(line, "Item");
    l.item = text_of(child(item, "Name"));
    if (l.item.empty()) l.item = text_of(child(item, "Description"));
    l.importe = sign * number_or_0(child(line, "LineExtensionAmount"));
    const pugi::xml_node qty = child(line, quantity_name);
    std::optional<double> quantity = number_of(qty);
    // The quantity takes the sign and the unit price does not, so their product agrees with the
    // signed amount: -2 at 5.00 is -10.00.
    if (quantity) *quantity *= sign;
    // The price may be given for a base quantity ("2,40 per 1 KGM").
    const pugi::xml_node price = child(line, "Price");
    std::optional<double> unit_price = number_of(child(price, "PriceAmount"));
    if (unit_price) {
      const std::optional<double> base_qty = number_of(child(price, "BaseQuantity"));
      // A price of 2.40 for a base quantity of 10 becomes 0.24 each. A base quantity that is
      // absent, zero or negative leaves the price as written. This has to come before
      // set_quantity, which then converts the price to the kept unit.
      if (base_qty && *base_qty > 0) *unit_price /= *base_qty;
    }
    // In pugixml a missing node or attribute yields an empty value, so a line without a unit code
    // leaves its unit unset.
    set_quantity(l, quantity, qty.attribute("unitCode").value(), unit_price);
    double discount = 0;
    bool any_discount = false;
    for (pugi::xml_node ac = line.first_child(); ac; ac = ac.next_sibling()) {
      if (local_name(ac) != "AllowanceCharge") continue;
      // Allowances and charges share one element, and only an indicator of exactly "false" marks
      // an allowance. Charges and entries without an indicator are not counted as discounts.
      if (text_of(child(ac, "ChargeIndicator")) != "false") continue;
      discount += number_or_0(child(ac, "Amount"));
      any_discount = true;
    }
    if (any_discount) l.descuento = discount;
    for (const char* p : {"SellersItemIdentification/ID", "StandardItemIdentification/ID",
                          "BuyersItemIdentification/ID"}) {
      // The seller's own code is preferred, then the standard one, then the buyer's; the first
      // with text ends the search.
      const std::string code = text_of(path(item, p));
      if (!code.empty()) {
        l.codigo = code;
        break;
      }
    }
    if (const auto rate = number_of(path(item, "ClassifiedTaxCategory/Percent")))
      l.tipo_iva = *rate;
    // As in Facturae, a line with neither text nor amount is left out of both the text and the
    // items.
    if (l.item.empty() && l.importe == 0.0) continue;
    add_line_text(out.texto, l);
    f.items.push_back(std::move(l));
  }
  return out;
}

}  // namespace

// Gives the kept unit for a code and the factor that takes a quantity into it: 3 "DZN" have factor
// 12 and become 36 ud. Both code lists share one table, built on the first call.
UnidadMedida unit_of_measure(std::string_view code) {
  static const std::map<std::string, UnidadMedida, std::less<>> units = {
      // Facturae's codes
      {"01", {"ud", 1}},
      {"03", {"kg", 1}},
      {"04", {"l", 1}},
      {"06", {"ud", 1}},  // boxes, trays, barrels, drums, bags, cylinders, bottles, tins,
      {"07", {"ud", 1}},  // cartons, buckets, cases, carafes, cans and packets are
      {"08", {"ud", 1}},  // counted as units
      {"09", {"ud", 1}},
      {"10", {"ud", 1}},
      {"11", {"ud", 1}},
      {"12", {"ud", 1}},
      {"13", {"ud", 1}},
      {"14", {"ud", 1}},
      {"15", {"ml", 10}},  // centilitres
      {"17", {"ud", 1}},
      {"18", {"ud", 12}},  // dozens
      {"19", {"ud", 1}},
      {"20", {"ud", 1}},
      {"21", {"g", 1}},
      {"23", {"ud", 1}},
      {"24", {"ud", 1}},
      // UN/ECE Recommendation 20
      {"KGM", {"kg", 1}},
      {"GRM", {"g", 1}},
      {"MGM", {"g", 0.001}},
      {"TNE", {"kg", 1000}},
      {"LTR", {"l", 1}},
      {"MLT", {"ml", 1}},
      {"CLT", {"ml", 10}},
      {"DLT", {"ml", 100}},
      {"HLT", {"l", 100}},
      {"C62", {"ud", 1}},
      {"H87", {"ud", 1}},
      {"EA", {"ud", 1}},
      {"NAR", {"ud", 1}},
      {"NMP", {"ud", 1}},
      {"PR", {"ud", 2}},
      {"DZN", {"ud", 12}},
      {"XBX", {"ud", 1}},
      {"XBO", {"ud", 1}},
      {"XCA", {"ud", 1}},
      {"XPK", {"ud", 1}},
      {"XPA", {"ud", 1}},
      {"XBG", {"ud", 1}},
      {"XCT", {"ud", 1}},
      {"XTY", {"ud", 1}},
      {"XBA", {"ud", 1}},
      {"XCS", {"ud", 1}},
      {"BX", {"ud", 1}},
      {"BO", {"ud", 1}},
      {"CA", {"ud", 1}},
      {"PK", {"ud", 1}},
      {"BG", {"ud", 1}},
  };
  std::string key;
  // Spaces go and letters are raised, so " kgm" finds "KGM". The cast to unsigned char is needed
  // because toupper is undefined for negative char values.
  for (char c : code)
    if (c != ' ') key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto it = units.find(key);
  // An unknown code gives an empty unit and factor 1, which leaves quantity and price as the
  // invoice states them.
  if (it == units.end()) return {"", 1.0};
  return it->second;
}

Outcome<FacturaElectronica> read_einvoice(std::string_view bytes) {
  auto doc = parse_safe_xml(bytes, kMaxInvoiceBytes, "La factura");
  if (!doc) return doc.failure();
  // The nodes are handles into the parsed document, which must stay alive until the chosen reader
  // returns. The resulting record holds its own strings and does not depend on it.
  const pugi::xml_node root = (*doc)->document_element();
  const std::string_view name = local_name(root);
  // The match is on the root's local name and is case-sensitive. The flag passed to the UBL reader
  // selects the names of its line and quantity elements as well as the sign.
  if (name == "Facturae") return read_facturae(root);
  if (name == "Invoice") return read_ubl(root, false);
  if (name == "CreditNote") return read_ubl(root, true);
  return Failure{FailureKind::unreadable,
                 "El XML no es una factura electrónica reconocida (Facturae o UBL)"};
}

}  // namespace fondalia::data_files
