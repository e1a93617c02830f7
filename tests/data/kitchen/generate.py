#!/usr/bin/python3
"""Writes a quarter of one small restaurant's kitchen paperwork: the invoices of a
fishmonger and a greengrocer from January to March 2026 (supplier codes, packs such as
"malla 5 kg", "caja 6 × 1 l" and "docena", some prices moving by 5 % or more), the
greengrocer's March invoice as a UBL electronic invoice, and the costing sheets
(escandallos) of the ten dishes of its menu, dated before the first invoice.

Producers: reportlab (rl), LibreOffice from HTML (lo), headless Chromium (ch) and groff
(gr), ruled and borderless tables, column heads on one line and over two. The page model
and the producers are those of the PDF corpus (tests/data/pdf/corpus/generate_layouts.py).

    scripts/setup --generators && /usr/bin/python3 tests/data/kitchen/generate.py

The tests read the committed files and never run this script.
"""
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "pdf", "corpus"))
import generate_layouts as gl  # noqa: E402
from generate_corpus import Doc, es, r2  # noqa: E402

RESTAURANT = ("Taberna La Caleta", "B11223344", "Calle Real 12, 11001 Cádiz")

FISH = ("Pescados del Sur, S.L.", "B41234567", "Mercado Central de Abastos, puesto 23",
        "41007 Sevilla")
VEG = ("Frutas y Verduras La Vega, S.L.", "B18765432", "Camino de la Vega 4", "18015 Granada")

# (code, product as invoiced, unit column, quantity, price per invoiced unit in Jan, Feb, Mar,
#  VAT %). The greengrocer's packs carry their content in the description.
FISH_LINES = [
    ("1042", "Sepia", "kg", 4.5, (10.50, 10.60, 11.80), 10),
    ("1107", "Calamar", "kg", 3.0, (14.20, 14.20, 14.60), 10),
    ("2015", "Merluza", "kg", 5.0, (13.80, 12.90, 12.90), 10),
    ("2210", "Pulpo cocido", "kg", 2.5, (21.00, 21.00, 22.60), 10),
    ("3050", "Boquerón", "kg", 3.0, (6.50, 6.40, 6.40), 10),
    ("2040", "Lubina", "kg", 4.0, (9.80, 9.80, 10.10), 10),
    ("9900", "Caja porexpán retornable", "ud", 2, (1.50, 1.50, 1.50), 21),
]
VEG_LINES = [
    ("PT05", "Patata gallega malla 5 kg", "malla", 4, (4.50, 4.50, 4.75), 4),
    ("CB05", "Cebolla malla 5 kg", "malla", 2, (4.00, 4.00, 4.00), 4),
    ("TP01", "Tomate pera", "kg", 10, (1.45, 1.45, 1.60), 4),
    ("HV12", "Huevos camperos docena", "docena", 5, (3.00, 3.00, 3.30), 4),
    ("AC06", "Aceite de oliva virgen extra caja 6 × 1 l", "caja", 1, (50.40, 50.40, 52.20), 4),
    ("PV01", "Pimiento verde", "kg", 2, (2.20, 2.30, 2.30), 4),
    ("PR01", "Pimiento rojo", "kg", 2, (2.60, 2.60, 2.90), 4),
    ("CL01", "Calabacín", "kg", 3, (1.30, 1.25, 1.25), 4),
    ("AJ01", "Ajo morado", "kg", 0.5, (5.80, 5.80, 5.80), 4),
    ("PP01", "Pepino", "kg", 1.5, (1.20, 1.20, 1.20), 4),
    ("LM01", "Limón", "kg", 1, (1.90, 1.90, 1.90), 4),
]

# Price per unit of use the chef costed the menu with (December), by ingredient.
SHEET_PRICE = {
    "Sepia": 10.50, "Calamar": 14.20, "Merluza": 13.80, "Pulpo cocido": 21.00, "Boquerón": 6.50,
    "Lubina": 9.80, "Patata": 0.90, "Cebolla": 0.80, "Tomate pera": 1.45, "Huevos camperos": 0.25,
    "Aceite de oliva virgen extra": 8.40, "Pimiento verde": 2.20, "Pimiento rojo": 2.60,
    "Calabacín": 1.30, "Ajo": 5.80, "Pepino": 1.20, "Limón": 1.90, "Arroz bomba": 3.60,
    "Fumet de pescado": 2.20, "Harina de trigo": 0.85, "Aceite de girasol": 2.10,
    "Pimentón de la Vera": 18.00, "Sal gruesa": 0.60, "Pan de barra": 2.40, "Vinagre de Jerez": 4.50,
}
UNIT = {"Huevos camperos": "ud", "Aceite de oliva virgen extra": "L", "Fumet de pescado": "L",
        "Aceite de girasol": "L", "Vinagre de Jerez": "L"}
MERMA = {"Sepia": 20, "Calamar": 25, "Merluza": 35, "Lubina": 45, "Patata": 15, "Cebolla": 10,
         "Tomate pera": 8, "Pimiento verde": 15, "Pimiento rojo": 15, "Calabacín": 5, "Ajo": 12,
         "Pepino": 10, "Limón": 30, "Boquerón": 40}

# (dish, portions, [(ingredient, gross quantity for the batch)]).
MENU = [
    ("Arroz negro", 4, [("Sepia", 0.8), ("Arroz bomba", 0.4), ("Fumet de pescado", 1.2), ("Cebolla", 0.2),
                        ("Ajo", 0.02), ("Aceite de oliva virgen extra", 0.06)]),
    ("Calamares a la romana", 4, [("Calamar", 0.8), ("Harina de trigo", 0.15), ("Huevos camperos", 2),
                                  ("Limón", 0.2), ("Aceite de girasol", 0.5)]),
    ("Merluza a la gallega", 4, [("Merluza", 1.0), ("Patata", 0.6), ("Pimentón de la Vera", 0.01),
                                 ("Ajo", 0.02), ("Aceite de oliva virgen extra", 0.06)]),
    ("Pulpo a la gallega", 4, [("Pulpo cocido", 0.8), ("Patata", 0.5), ("Pimentón de la Vera", 0.01),
                               ("Aceite de oliva virgen extra", 0.05), ("Sal gruesa", 0.02)]),
    ("Gazpacho andaluz", 8, [("Tomate pera", 2.0), ("Pepino", 0.3), ("Pimiento verde", 0.2), ("Ajo", 0.01),
                             ("Aceite de oliva virgen extra", 0.15), ("Pan de barra", 0.2),
                             ("Vinagre de Jerez", 0.05)]),
    ("Tortilla de patatas", 8, [("Patata", 1.5), ("Huevos camperos", 10), ("Cebolla", 0.3),
                                ("Aceite de oliva virgen extra", 0.25)]),
    ("Boquerones en vinagre", 6, [("Boquerón", 1.0), ("Vinagre de Jerez", 0.3), ("Ajo", 0.02),
                                  ("Aceite de oliva virgen extra", 0.1)]),
    ("Pisto con huevo", 6, [("Calabacín", 0.8), ("Pimiento rojo", 0.3), ("Pimiento verde", 0.3),
                            ("Tomate pera", 1.0), ("Cebolla", 0.4), ("Huevos camperos", 6),
                            ("Aceite de oliva virgen extra", 0.1)]),
    ("Lubina a la espalda", 2, [("Lubina", 1.2), ("Ajo", 0.02), ("Patata", 0.4),
                                ("Aceite de oliva virgen extra", 0.05), ("Limón", 0.1)]),
    ("Ensalada de tomate", 4, [("Tomate pera", 0.8), ("Cebolla", 0.1), ("Aceite de oliva virgen extra", 0.04),
                               ("Sal gruesa", 0.01)]),
]

PRODUCERS = ["rl", "lo", "ch", "gr"]


def qty(q, unit):
    return str(int(q)) if unit == "ud" else f"{q:.3f}".replace(".", ",")


def sheet_doc(i, dish, portions, ings):
    prod = PRODUCERS[i % 4]
    rnd = random.Random(f"cocina-escandallo{i}")
    font = rnd.choice(gl.FONTS[prod])
    lines = []
    for name, q in ings:
        unit = UNIT.get(name, "kg")
        price = SHEET_PRICE[name]
        lines.append((name, q, unit, price, r2(q * price), MERMA.get(name, 0)))
    total = r2(sum(l[4] for l in lines))
    date = f"{10 + i:02d}/12/2025"
    layout = i % 3
    ruled = i % 2 == 0
    if layout == 0:
        head = ["Ingrediente", "Cantidad", "Unidad", "Precio unitario", "Coste"]
        rows = [[n, qty(q, u), u, es(p), es(c)] for n, q, u, p, c, m in lines]
        align, widths = "lrcrr", [3.2, 1.1, 0.9, 1.5, 1.3]
    elif layout == 1:
        head = ["Ingrediente", "Cantidad\nbruta", "Unidad", "Merma\n(%)", "Precio\n€/ud.", "Coste\ntotal"]
        rows = [[n, qty(q, u), u, str(m), es(p), es(c)] for n, q, u, p, c, m in lines]
        align, widths = "lrcrrr", [3, 1.1, 0.9, 0.9, 1.1, 1.1]
    else:
        head = ["Género", "Cant. bruta", "Merma", "Precio/ud.", "Importe"]
        rows = [[n, f"{qty(q, u)} {u}", f"{m} %", es(p) + " €", es(c) + " €"] for n, q, u, p, c, m in lines]
        align, widths = "lrrrr", [3, 1.3, 0.9, 1.2, 1.2]
    rows.append(["Coste total"] + [""] * (len(head) - 2) + [es(total)])
    labels = [("Plato", dish), ("Raciones", str(portions)), ("Fecha", date), ("Elaborado por", "Jefe de cocina")]
    blocks = [("title", rnd.choice(["Escandallo", "Ficha de escandallo", "ESCANDALLO"])),
              ("labels", labels, 2),
              ("grid", head, rows, {"align": align, "widths": widths, "bold_last": True, "ruled": ruled}),
              ("text", [f"Coste por ración: {es(r2(total / portions))} €"])]
    slug = dish.lower().replace(" ", "_").replace("á", "a").replace("ó", "o").replace("í", "i")
    return Doc(f"escandallo_{i + 1:02d}_{slug}_{prod}", "escandallo", {}, blocks, font=font), prod


def invoice_lines(table, month):
    out = []
    for code, text, unit, q, prices, vat in table:
        price = prices[month]
        out.append((code, text, unit, q, price, r2(q * price), vat))
    return out


def totals(lines):
    by_rate = {}
    for l in lines:
        by_rate[l[6]] = r2(by_rate.get(l[6], 0) + l[5])
    base = r2(sum(by_rate.values()))
    vat = r2(sum(r2(b * r / 100) for r, b in by_rate.items()))
    return base, by_rate, vat, r2(base + vat)


def invoice_doc(supplier, number, date, lines, prod, ruled, name):
    rnd = random.Random(name)
    font = rnd.choice(gl.FONTS[prod])
    base, by_rate, vat, total = totals(lines)
    head = ["Código", "Descripción", "Cant.", "Ud.", "Precio", "Importe"]
    rows = [[c, t, (str(int(q)) if float(q).is_integer() else es(q)), u, es(p), es(a)]
            for c, t, u, q, p, a, v in lines]
    kv = [("Base imponible", es(base) + " €")]
    for r in sorted(by_rate):
        kv.append((f"IVA {r}%", es(r2(by_rate[r] * r / 100)) + " €"))
    kv.append(("Total factura", es(total) + " €"))
    blocks = [("title", supplier[0]),
              ("text", [f"CIF: {supplier[1]}", supplier[2], supplier[3]]),
              ("labels", [("Factura nº", number), ("Fecha", date), ("Cliente", RESTAURANT[0]),
                          ("NIF cliente", RESTAURANT[1])], 2),
              ("grid", head, rows, {"align": "llrlrr", "widths": [0.8, 4, 0.7, 0.8, 0.9, 1.1],
                                    "small": True, "ruled": ruled}),
              ("kv", kv),
              ("small", ["Forma de pago: transferencia a 30 días"])]
    return Doc(name, "factura", {}, blocks, font=font), prod


UBL_UNIT = {"kg": "KGM", "malla": "H87", "docena": "H87", "caja": "H87", "ud": "H87"}


def ubl_invoice(supplier, number, iso_date, lines):
    base, by_rate, vat, total = totals(lines)
    ns = "urn:oasis:names:&#115;pecification:ubl:schema:xsd:"
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           f'<Invoice xmlns="{ns}Invoice-2" xmlns:cac="{ns}CommonAggregateComponents-2" '
           f'xmlns:cbc="{ns}CommonBasicComponents-2">',
           "  <cbc:UBLVersionID>2.1</cbc:UBLVersionID>",
           f"  <cbc:ID>{number}</cbc:ID>",
           f"  <cbc:IssueDate>{iso_date}</cbc:IssueDate>",
           "  <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>",
           "  <cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>",
           "  <cac:AccountingSupplierParty><cac:Party>",
           f"    <cac:PartyName><cbc:Name>{supplier[0]}</cbc:Name></cac:PartyName>",
           f"    <cac:PartyTaxScheme><cbc:CompanyID>ES{supplier[1]}</cbc:CompanyID>"
           "<cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>",
           f"    <cac:PartyLegalEntity><cbc:RegistrationName>{supplier[0]}</cbc:RegistrationName>"
           "</cac:PartyLegalEntity>",
           "  </cac:Party></cac:AccountingSupplierParty>",
           "  <cac:AccountingCustomerParty><cac:Party>",
           f"    <cac:PartyTaxScheme><cbc:CompanyID>ES{RESTAURANT[1]}</cbc:CompanyID>"
           "<cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>",
           f"    <cac:PartyLegalEntity><cbc:RegistrationName>{RESTAURANT[0]}</cbc:RegistrationName>"
           "</cac:PartyLegalEntity>",
           "  </cac:Party></cac:AccountingCustomerParty>",
           f'  <cac:TaxTotal><cbc:TaxAmount currencyID="EUR">{vat:.2f}</cbc:TaxAmount>']
    for r in sorted(by_rate):
        out += [f'    <cac:TaxSubtotal><cbc:TaxableAmount currencyID="EUR">{by_rate[r]:.2f}</cbc:TaxableAmount>'
                f'<cbc:TaxAmount currencyID="EUR">{r2(by_rate[r] * r / 100):.2f}</cbc:TaxAmount>'
                f"<cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>{r}</cbc:Percent>"
                "<cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>"]
    out += ["  </cac:TaxTotal>",
            "  <cac:LegalMonetaryTotal>",
            f'    <cbc:LineExtensionAmount currencyID="EUR">{base:.2f}</cbc:LineExtensionAmount>',
            f'    <cbc:TaxExclusiveAmount currencyID="EUR">{base:.2f}</cbc:TaxExclusiveAmount>',
            f'    <cbc:TaxInclusiveAmount currencyID="EUR">{total:.2f}</cbc:TaxInclusiveAmount>',
            f'    <cbc:PayableAmount currencyID="EUR">{total:.2f}</cbc:PayableAmount>',
            "  </cac:LegalMonetaryTotal>"]
    for n, (code, text, unit, q, price, amount, v) in enumerate(lines, 1):
        out += ["  <cac:InvoiceLine>",
                f"    <cbc:ID>{n}</cbc:ID>",
                f'    <cbc:InvoicedQuantity unitCode="{UBL_UNIT[unit]}">{q}</cbc:InvoicedQuantity>',
                f'    <cbc:LineExtensionAmount currencyID="EUR">{amount:.2f}</cbc:LineExtensionAmount>',
                "    <cac:Item>",
                f"      <cbc:Name>{text}</cbc:Name>",
                f"      <cac:SellersItemIdentification><cbc:ID>{code}</cbc:ID></cac:SellersItemIdentification>",
                f"      <cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>{v}</cbc:Percent>"
                "<cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory>",
                "    </cac:Item>",
                f'    <cac:Price><cbc:PriceAmount currencyID="EUR">{price:.2f}</cbc:PriceAmount></cac:Price>',
                "  </cac:InvoiceLine>"]
    out.append("</Invoice>")
    return "\n".join(out) + "\n"


def write_pdf(doc, prod):
    pdf = os.path.join(HERE, doc.name + ".pdf")
    if prod == "rl":
        if doc.font.startswith("DejaVu"):
            gl.rl_font(doc.font)
            gl.rl_font(gl.bold_of(doc.font))
        gl.RL2(pdf, doc).save()
    elif prod == "lo":
        gl.via_libreoffice(doc, pdf)
    elif prod == "ch":
        gl.via_chromium(doc, pdf)
    else:
        gl.via_groff(doc, pdf)
    print(os.path.basename(pdf), prod)


def main():
    for i, (dish, portions, ings) in enumerate(MENU):
        write_pdf(*sheet_doc(i, dish, portions, ings))
    # The fishmonger every month in PDF; the greengrocer in PDF, then its March invoice as
    # an electronic invoice. Extra lines now and then: a new product and the returnable box.
    fish_prod = [("rl", True), ("ch", False), ("gr", True)]
    veg_prod = [("lo", True), ("gr", False)]
    for m in range(3):
        lines = invoice_lines(FISH_LINES, m)
        prod, ruled = fish_prod[m]
        write_pdf(*invoice_doc(FISH, f"PS-2026/{m * 37 + 104:04d}", f"0{3 + m}/0{m + 1}/2026", lines, prod,
                               ruled, f"factura_pescados_2026_0{m + 1}_{prod}"))
        lines = invoice_lines(VEG_LINES, m)
        if m == 1:
            lines.append(("HB01", "Hierbabuena manojo", "ud", 4, 0.70, r2(4 * 0.70), 4))
        if m < 2:
            prod, ruled = veg_prod[m]
            write_pdf(*invoice_doc(VEG, f"V26-{m * 52 + 311}", f"1{m + 2}/0{m + 1}/2026", lines, prod, ruled,
                                   f"factura_verduras_2026_0{m + 1}_{prod}"))
        else:
            path = os.path.join(HERE, "factura_verduras_2026_03_ubl.xml")
            with open(path, "w", encoding="utf-8") as f:
                f.write(ubl_invoice(VEG, "V26-415", "2026-03-14", lines))
            print(os.path.basename(path), "ubl")


if __name__ == "__main__":
    main()
