#!/usr/bin/python3
"""Writes a quarter of one small restaurant's kitchen paperwork: the invoices of a
fishmonger and a greengrocer from January to March 2026 (supplier codes, packs such as
"malla 5 kg", "caja 6 × 1 l" and "docena", some prices moving by 5 % or more), the
greengrocer's March invoice as a UBL electronic invoice, and the costing sheets
(escandallos) of the ten dishes of its menu, dated before the first invoice.

Producers: reportlab (rl), LibreOffice from HTML (lo), headless Chromium (ch) and groff
(gr), ruled and borderless tables, column heads on one line and over two. The page model
and the producers are those of the PDF corpus (tests/data/pdf/corpus/generate_layouts.py).

Later invoices come from two more suppliers and two more formats: a cash and carry that
prints abbreviated capitals ("ACEITE OLIVA V.E. 5L GARRAFA", "HUEVO CAMPERO M DOC") and takes
a discount per line, a second greengrocer with its own names for the same products, a
charcutería selling pieces by weight, and a Facturae and a UBL invoice. Beside each invoice
NAME.cocina.json tells what the kitchen should make of every line: the ingredient of the
costing sheets it prices (null for a product the sheets do not know, "duda" for a near name
the owner should confirm), the price per unit of use paid and that unit
(tests/data/pdf/corpus/score_kitchen_invoices.py scores them).

    scripts/setup --generators && /usr/bin/python3 tests/data/kitchen/generate.py [--solo-verdad] [NAME...]

--solo-verdad rewrites only the truth files; NAME... limits the run to those documents. The
tests read the committed files and never run this script.
"""
import fnmatch
import json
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


# What the kitchen should make of the first suppliers' lines, by code: (ingredient of the
# sheets or None, units of use in one invoiced unit, unit of use, near name only).
FIRST_TRUTH = {
    "1042": ("Sepia", 1, "kg", False), "1107": ("Calamar", 1, "kg", False),
    "2015": ("Merluza", 1, "kg", False), "2210": ("Pulpo cocido", 1, "kg", False),
    "3050": ("Boquerón", 1, "kg", False), "2040": ("Lubina", 1, "kg", False),
    "9900": (None, 1, "ud", False),
    "PT05": ("Patata", 5, "kg", True), "CB05": ("Cebolla", 5, "kg", False),
    "TP01": ("Tomate pera", 1, "kg", False), "HV12": ("Huevos camperos", 12, "ud", False),
    "AC06": ("Aceite de oliva virgen extra", 6, "l", False),
    "PV01": ("Pimiento verde", 1, "kg", False), "PR01": ("Pimiento rojo", 1, "kg", False),
    "CL01": ("Calabacín", 1, "kg", False), "AJ01": ("Ajo", 1, "kg", True),
    "PP01": ("Pepino", 1, "kg", False), "LM01": ("Limón", 1, "kg", False),
    "HB01": (None, 1, "ud", False),
}

BAHIA = ("Cash & Carry Bahía, S.A.", "A11887766", "Polígono El Trocadero, calle B 3",
         "11510 Puerto Real (Cádiz)")
RUIZ = ("Huerta Hermanos Ruiz, S.C.", "J11554433", "Carretera de Chiclana km 2",
        "11130 Chiclana de la Frontera")
CHARCU = ("Charcutería y Carnes Montenegro, S.L.", "B11990022", "Calle Sagasta 40",
          "11004 Cádiz")

# Later invoices: (code, product as printed, unit column, quantity, price per invoiced unit,
# discount %, VAT %, ingredient or None, units of use in one invoiced unit, unit of use,
# near name only). A product sold by weight has "kg" in the unit column and its weight as
# quantity; a piece invoiced as one unit carries its weight in the description.
LATER = [
    ("factura_bahia_2026_01_rl", "rl", True, BAHIA, "CC-26/00412", "08/01/2026", [
        ("400113", "ACEITE OLIVA V.E. 5L GARRAFA", "UD", 2, 42.50, 5, 10, "Aceite de oliva virgen extra", 5, "l", False),
        ("400220", "ACEITE GIRASOL CAJA 6X1L", "UD", 1, 12.60, 0, 10, "Aceite de girasol", 6, "l", False),
        ("310045", "HARINA TRIGO SACO 25KG", "UD", 1, 21.25, 0, 4, "Harina de trigo", 25, "kg", False),
        ("310870", "SAL GRUESA SACO 25KG", "UD", 1, 15.00, 0, 10, "Sal gruesa", 25, "kg", False),
        ("311002", "ARROZ BOMBA 1KG", "UD", 6, 3.60, 0, 4, "Arroz bomba", 1, "kg", False),
        ("120031", "HUEVO CAMPERO M DOC", "UD", 5, 3.00, 0, 4, "Huevos camperos", 12, "ud", False),
        ("330412", "PIMENTON VERA PACK 4 x 125 g", "UD", 2, 9.00, 0, 10, "Pimentón de la Vera", 0.5, "kg", False),
        ("500919", "AGUA MINERAL 12x330ml", "UD", 2, 4.20, 0, 10, None, 3.96, "l", False),
    ]),
    ("factura_bahia_2026_02_lo", "lo", True, BAHIA, "CC-26/00981", "05/02/2026", [
        ("400113", "ACEITE OLIVA V.E. 5L GARRAFA", "UD", 1, 43.00, 0, 10, "Aceite de oliva virgen extra", 5, "l", False),
        ("210004", "TOMATE PERA KG", "KG", 8.35, 1.52, 0, 4, "Tomate pera", 1, "kg", False),
        ("120036", "HUEVOS CAMPEROS 1/2 DOCENA", "UD", 4, 1.60, 0, 4, "Huevos camperos", 6, "ud", False),
        ("150210", "PAN BARRA 250G UD", "UD", 20, 0.60, 0, 4, "Pan de barra", 0.25, "kg", False),
        ("400230", "VINAGRE JEREZ 12X500ML", "UD", 1, 27.00, 10, 10, "Vinagre de Jerez", 6, "l", False),
        ("500920", "CERVEZA LATA 24x330ml", "UD", 1, 14.40, 0, 21, None, 7.92, "l", False),
    ]),
    ("factura_bahia_2026_04_gr", "gr", False, BAHIA, "CC-26/02207", "09/04/2026", [
        ("400113", "ACEITE OLIVA V.E. 5L GARRAFA", "UD", 2, 44.00, 5, 10, "Aceite de oliva virgen extra", 5, "l", False),
        ("310045", "HARINA TRIGO SACO 25KG", "UD", 1, 22.00, 0, 4, "Harina de trigo", 25, "kg", False),
        ("120031", "HUEVO CAMPERO M DOC", "UD", 6, 3.10, 0, 4, "Huevos camperos", 12, "ud", False),
        ("210004", "TOMATE PERA KG", "KG", 12.6, 1.49, 0, 4, "Tomate pera", 1, "kg", False),
        ("210118", "CEBOLLA MALLA 5 KG", "UD", 2, 4.10, 0, 4, "Cebolla", 5, "kg", False),
    ]),
    ("factura_ruiz_2026_01_ch", "ch", False, RUIZ, "HR-0087", "15/01/2026", [
        ("", "Cebollas Malla 5 kg", "ud", 2, 3.90, 0, 4, "Cebolla", 5, "kg", False),
        ("", "Patatas Saco 25kg", "ud", 1, 22.50, 0, 4, "Patata", 25, "kg", False),
        ("", "Pimiento rojo Bandeja 500 g", "ud", 4, 1.35, 0, 4, "Pimiento rojo", 0.5, "kg", False),
        ("", "Tomates pera", "kg", 6.5, 1.48, 0, 4, "Tomate pera", 1, "kg", False),
        ("", "Limones Malla 3 kg", "ud", 1, 5.70, 0, 4, "Limón", 3, "kg", False),
        ("", "Calabacines", "kg", 3.2, 1.28, 0, 4, "Calabacín", 1, "kg", False),
        ("", "Huevos camperos Docena", "ud", 3, 3.10, 0, 4, "Huevos camperos", 12, "ud", False),
        ("", "Hierbabuena manojo", "ud", 3, 0.75, 0, 4, None, 1, "ud", False),
    ]),
    ("factura_ruiz_2026_02_rl", "rl", False, RUIZ, "HR-0142", "12/02/2026", [
        ("", "A.O.V.E. garrafa 5 L", "ud", 1, 41.00, 0, 4, "Aceite de oliva virgen extra", 5, "l", False),
        ("", "Pepinos", "kg", 2.4, 1.15, 0, 4, "Pepino", 1, "kg", False),
        ("", "Pimientos verdes", "kg", 1.8, 2.25, 0, 4, "Pimiento verde", 1, "kg", False),
        ("", "Huevos camperos 1/2 docena", "ud", 6, 1.65, 0, 4, "Huevos camperos", 6, "ud", False),
        ("", "Ajos Malla 1 kg", "ud", 1, 5.60, 0, 4, "Ajo", 1, "kg", False),
        ("", "Patatas Saco 25kg", "ud", 1, 23.00, 5, 4, "Patata", 25, "kg", False),
    ]),
    ("factura_montenegro_2026_01_ch", "ch", True, CHARCU, "M-2026-031", "20/01/2026", [
        ("J01", "Jamón serrano reserva pieza 7,8 kg × 14,50 €/kg", "ud", 1, 113.10, 0, 10, None, 7.8, "kg", False),
        ("P07", "Paleta ibérica cebo", "kg", 4.65, 22.00, 0, 10, None, 1, "kg", False),
        ("C12", "Chorizo sarta dulce", "ud", 4, 3.75, 0, 10, None, 1, "ud", False),
        ("H02", "Huevos camperos Docena", "ud", 2, 3.20, 0, 4, "Huevos camperos", 12, "ud", False),
    ]),
    ("factura_montenegro_2026_02_gr", "gr", True, CHARCU, "M-2026-077", "17/02/2026", [
        ("J01", "Jamón serrano reserva pieza 8,1 kg × 14,50 €/kg", "ud", 1, 117.45, 0, 10, None, 8.1, "kg", False),
        ("L03", "Lomo embuchado", "kg", 1.235, 24.80, 10, 10, None, 1, "kg", False),
        ("S09", "Sal gruesa Saco 25kg", "ud", 1, 14.50, 0, 10, "Sal gruesa", 25, "kg", False),
    ]),
    ("factura_pescados_2026_04_lo", "lo", False, FISH, "PS-2026/0215", "07/04/2026", [
        ("2015", "Merluza", "kg", 3.45, 12.90, 0, 10, "Merluza", 1, "kg", False),
        ("2041", "Lubina pieza 2,35 kg", "ud", 1, 23.03, 0, 10, "Lubina", 2.35, "kg", False),
        ("3051", "Boquerón bandeja 500 g", "ud", 6, 3.25, 0, 10, "Boquerón", 0.5, "kg", False),
        ("1107", "Calamar", "kg", 2.78, 14.60, 0, 10, "Calamar", 1, "kg", False),
        ("1042", "Sepia", "kg", 4.0, 11.00, 10, 10, "Sepia", 1, "kg", False),
    ]),
]
# The same kind of paper as an electronic invoice: the cash and carry in Facturae, the
# greengrocer in UBL.
LATER_XML = [
    ("factura_bahia_2026_03_facturae", BAHIA, "CC-26/01544", "2026-03-06", [
        ("400113", "ACEITE OLIVA V.E. 5L GARRAFA", "UD", 2, 43.50, 5, 10, "Aceite de oliva virgen extra", 5, "l", False),
        ("210004", "TOMATE PERA KG", "KG", 9.8, 1.55, 0, 4, "Tomate pera", 1, "kg", False),
        ("120031", "HUEVO CAMPERO M DOC", "UD", 4, 3.05, 0, 4, "Huevos camperos", 12, "ud", False),
        ("310870", "SAL GRUESA SACO 25KG", "UD", 1, 15.00, 0, 10, "Sal gruesa", 25, "kg", False),
    ]),
    ("factura_ruiz_2026_03_ubl", RUIZ, "HR-0201", "2026-03-13", [
        ("RZ-CB", "Cebollas Malla 5 kg", "ud", 2, 4.00, 0, 4, "Cebolla", 5, "kg", False),
        ("RZ-TP", "Tomates pera", "kg", 7.25, 1.50, 0, 4, "Tomate pera", 1, "kg", False),
        ("RZ-LM", "Limones Malla 3 kg", "ud", 1, 5.85, 0, 4, "Limón", 3, "kg", False),
        ("RZ-HV", "Huevos camperos Docena", "ud", 2, 3.15, 0, 4, "Huevos camperos", 12, "ud", False),
    ]),
]
SHEETS = ["escandallo_*.pdf"]


def later_amount(q, price, dto):
    return r2(q * price * (1 - dto / 100))


def truth_of(lines):
    """lines: (text, amount, quantity, ingredient, content, unit, near)."""
    out = []
    for text, amount, q, ing, content, unit, near in lines:
        t = {"texto": text, "ingrediente": ing, "precio": round(amount / (q * content), 4), "unidad": unit}
        if near:
            t["duda"] = True
        out.append(t)
    return {"tipo": "factura", "escandallos": SHEETS, "lineas": out}


def write_truth(name, truth):
    path = os.path.join(HERE, name + ".cocina.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(truth, f, ensure_ascii=False, indent=1)
        f.write("\n")


def first_truth(lines):
    rows = []
    for code, text, unit, q, price, amount, vat in lines:
        ing, content, use, near = FIRST_TRUTH[code]
        rows.append((text, amount, q, ing, content, use, near))
    return truth_of(rows)


def later_truth(lines):
    return truth_of([(t, later_amount(q, p, d), q, ing, c, u, near)
                     for code, t, ucol, q, p, d, v, ing, c, u, near in lines])


def later_doc(name, prod, ruled, supplier, number, date, lines):
    rnd = random.Random(name)
    font = rnd.choice(gl.FONTS[prod])
    with_dto = any(l[5] for l in lines)
    by_rate = {}
    for l in lines:
        by_rate[l[6]] = r2(by_rate.get(l[6], 0) + later_amount(l[3], l[4], l[5]))
    base = r2(sum(by_rate.values()))
    vat = r2(sum(r2(b * r / 100) for r, b in by_rate.items()))
    code_col = any(l[0] for l in lines)
    head = (["Código"] if code_col else []) + ["Descripción", "Cant.", "Ud.", "Precio"] + \
        (["Dto. %"] if with_dto else []) + ["Importe"]
    rows = []
    for code, text, ucol, q, price, dto, v, *_ in lines:
        qtext = str(int(q)) if float(q).is_integer() and ucol.lower() != "kg" else f"{q:.3f}".replace(".", ",")
        row = ([code] if code_col else []) + [text, qtext, ucol, es(price)]
        if with_dto:
            row.append(es(dto) if dto else "")
        rows.append(row + [es(later_amount(q, price, dto))])
    align = ("l" if code_col else "") + "lrlr" + ("r" if with_dto else "") + "r"
    widths = ([0.8] if code_col else []) + [4, 0.8, 0.6, 0.9] + ([0.7] if with_dto else []) + [1.0]
    kv = [("Base imponible", es(base) + " €")]
    for r in sorted(by_rate):
        kv.append((f"IVA {r}%", es(r2(by_rate[r] * r / 100)) + " €"))
    kv.append(("Total factura", es(r2(base + vat)) + " €"))
    blocks = [("title", supplier[0]),
              ("text", [f"CIF: {supplier[1]}", supplier[2], supplier[3]]),
              ("labels", [("Factura nº", number), ("Fecha", date), ("Cliente", RESTAURANT[0]),
                          ("NIF cliente", RESTAURANT[1])], 2),
              ("grid", head, rows, {"align": align, "widths": widths, "small": True, "ruled": ruled}),
              ("kv", kv),
              ("small", ["Forma de pago: recibo domiciliado a 30 días"])]
    return Doc(name, "factura", {}, blocks, font=font), prod


FACTURAE_UNIT = {"kg": "03", "l": "04"}


def facturae_invoice(supplier, number, iso_date, lines):
    by_rate = {}
    items = []
    for code, text, ucol, q, price, dto, v, *_ in lines:
        gross = r2(q * price)
        amount = later_amount(q, price, dto)
        by_rate[v] = r2(by_rate.get(v, 0) + amount)
        unit = FACTURAE_UNIT.get(ucol.lower(), "01")
        disc = ""
        if dto:
            disc = ("          <DiscountsAndRebates><Discount><DiscountReason>Descuento</DiscountReason>"
                    f"<DiscountRate>{dto:.4f}</DiscountRate><DiscountAmount>{r2(gross - amount):.2f}"
                    "</DiscountAmount></Discount></DiscountsAndRebates>\n")
        items.append(
            "        <InvoiceLine>\n"
            f"          <ItemDescription>{text}</ItemDescription>\n"
            f"          <Quantity>{q}</Quantity>\n"
            f"          <UnitOfMeasure>{unit}</UnitOfMeasure>\n"
            f"          <UnitPriceWithoutTax>{price:.6f}</UnitPriceWithoutTax>\n"
            f"          <TotalCost>{gross:.2f}</TotalCost>\n" + disc +
            f"          <GrossAmount>{amount:.2f}</GrossAmount>\n"
            "          <TaxesOutputs><Tax><TaxTypeCode>01</TaxTypeCode>"
            f"<TaxRate>{v:.2f}</TaxRate><TaxableBase><TotalAmount>{amount:.2f}</TotalAmount></TaxableBase>"
            f"<TaxAmount><TotalAmount>{r2(amount * v / 100):.2f}</TotalAmount></TaxAmount></Tax></TaxesOutputs>\n"
            f"          <ArticleCode>{code}</ArticleCode>\n"
            "        </InvoiceLine>\n")
    base = r2(sum(by_rate.values()))
    vat = r2(sum(r2(b * r / 100) for r, b in by_rate.items()))
    total = r2(base + vat)
    series, num = number.split("/")
    taxes = "".join(
        "        <Tax><TaxTypeCode>01</TaxTypeCode>"
        f"<TaxRate>{r:.2f}</TaxRate><TaxableBase><TotalAmount>{b:.2f}</TotalAmount></TaxableBase>"
        f"<TaxAmount><TotalAmount>{r2(b * r / 100):.2f}</TotalAmount></TaxAmount></Tax>\n"
        for r, b in sorted(by_rate.items()))

    def party(p):
        return ("      <TaxIdentification><PersonTypeCode>J</PersonTypeCode><ResidenceTypeCode>R"
                f"</ResidenceTypeCode><TaxIdentificationNumber>{p[1]}</TaxIdentificationNumber>"
                "</TaxIdentification>\n"
                f"      <LegalEntity><CorporateName>{p[0]}</CorporateName><AddressInSpain>"
                f"<Address>{p[2]}</Address><PostCode>11000</PostCode><Town>Cádiz</Town>"
                "<Province>Cádiz</Province><CountryCode>ESP</CountryCode></AddressInSpain></LegalEntity>\n")

    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<fe:Facturae xmlns:ds="http://www.w3.org/2000/09/xmldsig#" '
            'xmlns:fe="http://www.facturae.gob.es/formato/Versiones/Facturaev3_2_2.xml">\n'
            "  <FileHeader><SchemaVersion>3.2.2</SchemaVersion><Modality>I</Modality>"
            "<InvoiceIssuerType>EM</InvoiceIssuerType>\n"
            f"    <Batch><BatchIdentifier>{supplier[1]}{series}{num}</BatchIdentifier>"
            f"<InvoicesCount>1</InvoicesCount><TotalInvoicesAmount><TotalAmount>{total:.2f}</TotalAmount>"
            f"</TotalInvoicesAmount><TotalOutstandingAmount><TotalAmount>{total:.2f}</TotalAmount>"
            f"</TotalOutstandingAmount><TotalExecutableAmount><TotalAmount>{total:.2f}</TotalAmount>"
            "</TotalExecutableAmount><InvoiceCurrencyCode>EUR</InvoiceCurrencyCode></Batch>\n"
            "  </FileHeader>\n  <Parties>\n    <SellerParty>\n" + party(supplier) +
            "    </SellerParty>\n    <BuyerParty>\n" + party((RESTAURANT[0], RESTAURANT[1], RESTAURANT[2])) +
            "    </BuyerParty>\n  </Parties>\n  <Invoices>\n    <Invoice>\n"
            f"      <InvoiceHeader><InvoiceNumber>{num}</InvoiceNumber><InvoiceSeriesCode>{series}"
            "</InvoiceSeriesCode><InvoiceDocumentType>FC</InvoiceDocumentType><InvoiceClass>OO"
            "</InvoiceClass></InvoiceHeader>\n"
            f"      <InvoiceIssueData><IssueDate>{iso_date}</IssueDate><InvoiceCurrencyCode>EUR"
            "</InvoiceCurrencyCode><TaxCurrencyCode>EUR</TaxCurrencyCode><LanguageName>es"
            "</LanguageName></InvoiceIssueData>\n"
            "      <TaxesOutputs>\n" + taxes + "      </TaxesOutputs>\n"
            f"      <InvoiceTotals><TotalGrossAmount>{base:.2f}</TotalGrossAmount>"
            f"<TotalGrossAmountBeforeTaxes>{base:.2f}</TotalGrossAmountBeforeTaxes>"
            f"<TotalTaxOutputs>{vat:.2f}</TotalTaxOutputs><TotalTaxesWithheld>0.00</TotalTaxesWithheld>"
            f"<InvoiceTotal>{total:.2f}</InvoiceTotal><TotalOutstandingAmount>{total:.2f}"
            f"</TotalOutstandingAmount><TotalExecutableAmount>{total:.2f}</TotalExecutableAmount>"
            "</InvoiceTotals>\n      <Items>\n" + "".join(items) + "      </Items>\n"
            "    </Invoice>\n  </Invoices>\n</fe:Facturae>\n")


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
    args = sys.argv[1:]
    truth_only = "--solo-verdad" in args
    wanted = [a for a in args if a != "--solo-verdad"]

    def chosen(name):
        return not wanted or any(fnmatch.fnmatch(name, w) for w in wanted)

    def pdf(doc, prod, truth=None):
        if not chosen(doc.name):
            return
        if truth is not None:
            write_truth(doc.name, truth)
        if not truth_only:
            write_pdf(doc, prod)

    def xml(name, text, truth):
        if not chosen(name):
            return
        write_truth(name, truth)
        if not truth_only:
            with open(os.path.join(HERE, name + ".xml"), "w", encoding="utf-8") as f:
                f.write(text)
            print(name + ".xml")

    for i, (dish, portions, ings) in enumerate(MENU):
        pdf(*sheet_doc(i, dish, portions, ings))
    # The fishmonger every month in PDF; the greengrocer in PDF, then its March invoice as
    # an electronic invoice. Extra lines now and then: a new product and the returnable box.
    fish_prod = [("rl", True), ("ch", False), ("gr", True)]
    veg_prod = [("lo", True), ("gr", False)]
    for m in range(3):
        lines = invoice_lines(FISH_LINES, m)
        prod, ruled = fish_prod[m]
        pdf(*invoice_doc(FISH, f"PS-2026/{m * 37 + 104:04d}", f"0{3 + m}/0{m + 1}/2026", lines, prod,
                         ruled, f"factura_pescados_2026_0{m + 1}_{prod}"), first_truth(lines))
        lines = invoice_lines(VEG_LINES, m)
        if m == 1:
            lines.append(("HB01", "Hierbabuena manojo", "ud", 4, 0.70, r2(4 * 0.70), 4))
        if m < 2:
            prod, ruled = veg_prod[m]
            pdf(*invoice_doc(VEG, f"V26-{m * 52 + 311}", f"1{m + 2}/0{m + 1}/2026", lines, prod, ruled,
                             f"factura_verduras_2026_0{m + 1}_{prod}"), first_truth(lines))
        else:
            xml("factura_verduras_2026_03_ubl", ubl_invoice(VEG, "V26-415", "2026-03-14", lines),
                first_truth(lines))
    for name, prod, ruled, supplier, number, date, lines in LATER:
        pdf(*later_doc(name, prod, ruled, supplier, number, date, lines), later_truth(lines))
    for name, supplier, number, iso_date, lines in LATER_XML:
        if name.endswith("_ubl"):
            ubl = ubl_invoice(supplier, number, iso_date,
                              [(c, t, u, q, p, later_amount(q, p, d), v) for c, t, u, q, p, d, v, *_ in lines])
            xml(name, ubl, later_truth(lines))
        else:
            xml(name, facturae_invoice(supplier, number, iso_date, lines), later_truth(lines))


if __name__ == "__main__":
    main()
