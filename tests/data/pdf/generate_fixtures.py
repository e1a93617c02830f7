#!/usr/bin/python3
"""Writes the PDF documents the import tests read, and the demo menu of examples/.

Run by hand after changing a document: /usr/bin/python3 tests/data/pdf/generate_fixtures.py
(needs python3-reportlab). The PDFs are committed; tests never run this script.
"""
import os
import zlib

from reportlab.lib.pagesizes import A4
from reportlab.lib.units import mm
from reportlab.pdfgen import canvas
from reportlab.lib import pdfencrypt

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))


def new(name, size=A4, encrypt=None):
    c = canvas.Canvas(os.path.join(HERE, name), pagesize=size, encrypt=encrypt,
                      invariant=1, pageCompression=1)
    c.setAuthor("Fondalia tests")
    return c


def ruled_table(c, x, y, widths, rows, row_h=18, font="Helvetica", size=10,
                align=None, header_font="Helvetica-Bold"):
    """Draws a grid table; align is a list of 'l' / 'r' per column."""
    align = align or ["l"] * len(widths)
    total_w = sum(widths)
    for i, row in enumerate(rows):
        top = y - i * row_h
        c.line(x, top, x + total_w, top)
        cx = x
        for j, (w, cell) in enumerate(zip(widths, row)):
            c.setFont(header_font if i == 0 else font, size)
            if align[j] == "r":
                c.drawRightString(cx + w - 4, top - row_h + 5, cell)
            else:
                c.drawString(cx + 4, top - row_h + 5, cell)
            cx += w
    bottom = y - len(rows) * row_h
    c.line(x, bottom, x + total_w, bottom)
    cx = x
    for w in widths + [0]:
        c.line(cx, y, cx, bottom)
        cx += w


def menu_table():
    c = new("menu_tabla.pdf")
    c.setFont("Helvetica-Bold", 20)
    c.drawString(60, 780, "Restaurante La Encina")
    c.setFont("Helvetica", 11)
    c.drawString(60, 760, "Carta de otoño · precios con IVA incluido")
    rows = [
        ["Plato", "Descripción", "PVP"],
        ["Croquetas caseras", "De jamón ibérico, 8 unidades", "8,50 €"],
        ["Pulpo a la gallega", "Con cachelos y pimentón de la Vera", "18,50 €"],
        ["Merluza a la Vasca", "Con almejas y espárragos", "19,50 €"],
        ["Cachopo asturiano", "Para compartir", "22,00 €"],
        ["Paletilla de cordero", "Asada al horno de leña", "24,50 €"],
        ["Tarta de Queso", "Receta de la casa", "6,50 €"],
        ["Flan de huevo", "Con nata", "5,00 €"],
        ["Agua mineral", "50 cl", "2,20 €"],
    ]
    ruled_table(c, 60, 730, [150, 250, 70], rows, align=["l", "l", "r"])
    c.save()


def menu_text():
    c = new("menu_texto.pdf")
    y = 790
    c.setFont("Helvetica-Bold", 22)
    c.drawCentredString(297, y, "CASA PEPA")
    y -= 22
    c.setFont("Helvetica-Oblique", 11)
    c.drawCentredString(297, y, "Carta de mediodía")
    y -= 36

    def section(title):
        nonlocal y
        c.setFont("Helvetica-Bold", 13)
        c.drawString(70, y, title)
        y -= 22

    def dish(name, price, leader=True, euro=True):
        nonlocal y
        c.setFont("Helvetica", 11)
        c.drawString(70, y, name)
        text = price + (" €" if euro else "")
        c.drawRightString(520, y, text)
        if leader:
            start = 70 + c.stringWidth(name, "Helvetica", 11) + 6
            end = 520 - c.stringWidth(text, "Helvetica", 11) - 6
            dots = "." * int((end - start) / c.stringWidth(".", "Helvetica", 11))
            c.drawString(start, y, dots)
        y -= 18

    section("Entrantes")
    dish("Ensalada de tomate y ventresca", "11,00")
    dish("Pimientos de Padrón", "7,00")
    dish("Salmorejo cordobés", "7,50")
    y -= 8
    section("PRINCIPALES")
    dish("Merluza a la Vasca", "19,50")
    dish("Bacalao al pil-pil", "21,00")
    dish("ARROZ NEGRO CON ALIOLI", "16,00")
    dish("Solomillo al Pedro Ximénez", "24,00")
    y -= 8
    section("Postres")
    dish("Tarta de Queso", "6,50")
    dish("Torrija con helado", "6,00")
    y -= 16
    c.setFont("Helvetica", 9)
    c.drawString(70, y, "Pan y servicio incluidos. IVA incluido.")
    c.save()


def menu_descriptions():
    """Names in bold, a description under most of them, whole-euro prices far right."""
    c = new("menu_descripciones.pdf")
    c.setFont("Helvetica-Bold", 20)
    c.drawString(60, 790, "El Rincón de Marta")
    y = 750
    items = [
        ("ENTRANTES", None, None),
        ("Croquetas de jamón ibérico", "9 €", "Ocho unidades, bechamel suave"),
        ("Ensalada de burrata", "12 €", "Tomate rosa, albahaca y pesto de pistacho"),
        ("PRINCIPALES", None, None),
        ("Chuletón de vaca (1 kg)", "48 €", "Con patatas fritas y pimientos asados"),
        ("Lubina a la sal", "21,50 €", None),
        ("POSTRES", None, None),
        ("Tarta de Queso al horno", "6,50 €", "Con frutos rojos"),
        ("Coulant de chocolate", "6 €", None),
        ("Menú del día", "14,50 €", "Primero, segundo, postre, pan y bebida"),
    ]
    for name, price, desc in items:
        if price is None:
            y -= 6
            c.setFont("Helvetica-Bold", 13)
            c.drawString(60, y, name)
            y -= 20
            continue
        c.setFont("Helvetica-Bold", 11)
        c.drawString(60, y, name)
        c.setFont("Helvetica", 11)
        c.drawRightString(530, y, price)
        y -= 14
        if desc:
            c.setFont("Helvetica-Oblique", 9)
            c.drawString(60, y, desc)
            y -= 16
        else:
            y -= 4
    c.save()


def menu_two_columns():
    """Two pages; each page has two columns of dishes, prices far right, no euro sign."""
    c = new("menu_dos_columnas.pdf")
    pages = [
        ("Carta · Tapas y raciones",
         [("Patatas bravas", "5,50"), ("Calamares a la romana", "9,00"),
          ("Gambas al ajillo", "12,50"), ("Oreja a la plancha", "7,00")],
         [("Chopitos fritos", "8,50"), ("Boquerones en vinagre", "6,50"),
          ("Tortilla de patata", "6,00"), ("Morcilla de Burgos", "7,50")]),
        ("Carta · Postres y bebidas",
         [("Arroz con leche", "4,50"), ("Natillas caseras", "4,00"),
          ("Tiramisú", "5,50")],
         [("Caña de cerveza", "2,50"), ("Copa de Rioja crianza", "3,80"),
          ("Café con leche", "1,80")]),
    ]
    for title, left, right in pages:
        c.setFont("Helvetica-Bold", 18)
        c.drawString(50, 790, title)
        for col_x, items in ((50, left), (310, right)):
            y = 740
            for name, price in items:
                c.setFont("Helvetica", 11)
                c.drawString(col_x, y, name)
                c.drawRightString(col_x + 230, y, price)
                y -= 22
        c.showPage()
    c.save()


def till_report():
    width = 80 * mm
    c = new("informe_z.pdf", size=(width, 200 * mm))
    y = 200 * mm - 30
    lh = 12

    def line(left, right="", bold=False):
        nonlocal y
        c.setFont("Courier-Bold" if bold else "Courier", 8)
        c.drawString(10, y, left)
        if right:
            c.drawRightString(width - 10, y, right)
        y -= lh

    line("BAR RESTAURANTE EL PUERTO", bold=True)
    line("C/ Mayor 12 - 39001 Santander")
    line("INFORME Z  Nº 0457", bold=True)
    line("Cierre de caja: 14/11/2025 23:55")
    line("Turno: completo   Camarero: Luis")
    line("-" * 40)
    line("Servicio comida", "612,40")
    line("Servicio cena", "622,16")
    line("-" * 40)
    line("Nº de tickets:", "34")
    line("Total ventas:", "1.234,56", bold=True)
    line("Ticket medio:", "36,31")
    line("-" * 40)
    line("Forma de pago", bold=True)
    line("Efectivo", "334,56")
    line("Tarjeta de crédito", "850,00")
    line("Bizum", "50,00")
    line("-" * 40)
    c.setFont("Courier-Bold", 8)
    c.drawString(10, y, "Artículo")
    c.drawRightString(150, y, "Uds")
    c.drawRightString(width - 10, y, "Importe")
    y -= lh
    for name, units, amount in [("Croquetas caseras", "12", "102,00"),
                                ("Pulpo a la gallega", "5", "92,50"),
                                ("Merluza a la vasca", "4", "78,00"),
                                ("Tarta de queso", "9", "58,50"),
                                ("Caña de cerveza", "41", "102,50")]:
        c.setFont("Courier", 8)
        c.drawString(10, y, name)
        c.drawRightString(150, y, units)
        c.drawRightString(width - 10, y, amount)
        y -= lh
    line("-" * 40)
    line("Gracias por su visita")
    c.save()


def invoice():
    c = new("factura.pdf")
    c.setFont("Helvetica-Bold", 16)
    c.drawString(50, 790, "DISTRIBUCIONES CÁNTABRAS DEL NORTE S.L.")
    c.setFont("Helvetica", 10)
    c.drawString(50, 774, "C.I.F.: B-39123456 · Polígono Industrial Raos, nave 4 · Santander")
    c.setFont("Helvetica-Bold", 14)
    c.drawString(50, 735, "FACTURA")
    c.setFont("Helvetica", 10)
    c.drawString(50, 718, "Nº factura: FV-2025/1187")
    c.drawString(50, 704, "Fecha factura: 03/11/2025")
    c.drawString(320, 718, "Cliente: Bar Restaurante El Puerto")
    c.drawString(320, 704, "NIF cliente: 13987654Z")
    rows = [
        ["Código", "Descripción", "Cant.", "Precio", "IVA %", "Importe"],
        ["A-1023", "Aceite de oliva virgen extra 5 l", "2", "32,50", "10 %", "65,00"],
        ["C-0410", "Merluza del Cantábrico (kg)", "8", "14,90", "10 %", "119,20"],
        ["L-0077", "Leche entera 1 l (caja 6)", "3", "5,40", "10 %", "16,20"],
        ["V-2201", "Vino Rioja crianza 75 cl", "12", "6,25", "21 %", "75,00"],
    ]
    ruled_table(c, 50, 670, [55, 190, 40, 60, 50, 65], rows,
                align=["l", "l", "r", "r", "r", "r"])
    y = 560
    for label, value in [("Base imponible:", "275,40 €"), ("IVA 10%:", "20,04 €"),
                         ("IVA 21%:", "15,75 €"), ("Total factura:", "311,19 €")]:
        c.setFont("Helvetica-Bold" if label.startswith("Total") else "Helvetica", 10)
        c.drawString(340, y, label)
        c.drawRightString(510, y, value)
        y -= 16
    c.setFont("Helvetica", 9)
    c.drawString(50, 470, "Forma de pago: transferencia a 30 días. Vencimiento: 03/12/2025")
    c.save()


def costing_sheet():
    c = new("escandallo.pdf")
    c.setFont("Helvetica-Bold", 18)
    c.drawString(50, 790, "FICHA TÉCNICA")
    c.setFont("Helvetica-Bold", 14)
    c.drawString(50, 768, "Merluza a la vasca")
    c.setFont("Helvetica", 10)
    c.drawString(50, 748, "Rendimiento: 6 raciones")
    c.drawString(250, 748, "Fecha: 02/11/2025")
    rows = [
        ["Ingrediente", "Cantidad", "Precio/kg", "Coste"],
        ["Merluza en lomos", "1,2 kg", "14,90", "17,88"],
        ["Almejas", "0,4 kg", "16,00", "6,40"],
        ["Espárragos blancos", "0,3 kg", "9,00", "2,70"],
        ["Aceite de oliva", "0,1 l", "6,50", "0,65"],
        ["Sal", "5 g", "0,60", "0,00"],
        ["COSTE TOTAL", "", "", "27,63"],
    ]
    ruled_table(c, 50, 720, [170, 80, 80, 80], rows, align=["l", "r", "r", "r"])
    c.setFont("Helvetica", 10)
    c.drawString(50, 560, "Coste por ración: 4,61 €     PVP recomendado: 19,50 €")
    c.save()


def encrypted():
    enc = pdfencrypt.StandardEncryption("clave-usuario", ownerPassword="clave-propietario",
                                        strength=128)
    c = new("cifrado.pdf", encrypt=enc)
    c.setFont("Helvetica", 12)
    c.drawString(60, 780, "Carta privada: Paella valenciana 14,50 €")
    c.save()


def scanned():
    """A page that is only a picture: grey stripes as an inline image, no text layer."""
    from reportlab.lib.utils import ImageReader
    import io
    import struct

    w, h = 64, 32
    raw = b"".join(b"\x00" + bytes([(x * 4 + y * 2) % 256 for x in range(w)]) for y in range(h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
    c = new("escaneado.pdf")
    c.drawImage(ImageReader(io.BytesIO(png)), 60, 400, width=480, height=240)
    c.save()


def not_a_pdf():
    with open(os.path.join(HERE, "no_es_pdf.pdf"), "w", encoding="utf-8") as f:
        f.write("Carta del día\nPaella valenciana 14,50 €\n")


def demo_menu():
    path = os.path.join(ROOT, "examples", "carta_demo.pdf")
    c = canvas.Canvas(path, pagesize=A4, invariant=1, pageCompression=1)
    c.setFont("Helvetica-Bold", 24)
    c.drawCentredString(297, 790, "Taberna El Olivo")
    c.setFont("Helvetica-Oblique", 11)
    c.drawCentredString(297, 772, "Carta · cocina tradicional de temporada")
    sections = [
        ("ENTRANTES", [("Croquetas caseras de jamón", "8,50"),
                       ("Ensalada de tomate y ventresca", "11,00"),
                       ("Pimientos de Padrón", "7,00"), ("Pulpo a la gallega", "18,50"),
                       ("Salmorejo cordobés", "7,50")]),
        ("PRINCIPALES", [("Cachopo asturiano", "22,00"), ("Merluza a la vasca", "19,50"),
                         ("Arroz con bogavante (2 pers.)", "38,00"),
                         ("Solomillo al Pedro Ximénez", "24,00"),
                         ("Lentejas de la abuela", "10,50"), ("Bacalao al pil-pil", "21,00")]),
        ("POSTRES", [("Tarta de queso", "6,50"), ("Flan de huevo", "5,00"),
                     ("Torrija con helado", "6,00")]),
        ("BEBIDAS", [("Caña de cerveza", "2,50"), ("Copa de Rioja crianza", "3,80"),
                     ("Agua mineral", "2,20"), ("Café con leche", "1,80")]),
    ]
    y = 735
    for title, dishes in sections:
        c.setFont("Helvetica-Bold", 13)
        c.drawString(80, y, title)
        y -= 20
        for name, price in dishes:
            c.setFont("Helvetica", 11)
            c.drawString(90, y, name)
            c.drawRightString(510, y, price + " €")
            y -= 17
        y -= 12
    c.setFont("Helvetica", 8)
    c.drawCentredString(297, 60, "IVA incluido · Consulte alérgenos con nuestro personal")
    c.save()


def bench_documents():
    """A 10-page menu and a 50-page till report for bench/bench_pdf."""
    os.makedirs(os.path.join(HERE, "bench"), exist_ok=True)
    c = canvas.Canvas(os.path.join(HERE, "bench", "carta_10_paginas.pdf"), pagesize=A4,
                      invariant=1, pageCompression=1)
    words = ["Croquetas", "Pulpo", "Merluza", "Arroz", "Solomillo", "Tarta", "Ensalada",
             "Lubina", "Cordero", "Flan"]
    extras = ["de la casa", "a la brasa", "con verduras", "al horno", "de temporada"]
    for page in range(10):
        c.setFont("Helvetica-Bold", 18)
        c.drawString(60, 790, "Carta · página %d" % (page + 1))
        y = 750
        for i in range(30):
            name = "%s %s %d" % (words[(i + page) % 10], extras[i % 5], page * 30 + i)
            name = name.rsplit(" ", 1)[0] + " " + "abcdefghij"[i % 10] * 2
            c.setFont("Helvetica", 10)
            c.drawString(60, y, name)
            c.drawRightString(520, y, "%d,%02d €" % (5 + (i * 7 + page) % 30, (i * 25) % 100))
            y -= 22
        c.showPage()
    c.save()

    width = 80 * mm
    c = canvas.Canvas(os.path.join(HERE, "bench", "tpv_50_paginas.pdf"),
                      pagesize=(width, 200 * mm), invariant=1, pageCompression=1)
    for page in range(50):
        y = 200 * mm - 30
        c.setFont("Courier-Bold", 8)
        c.drawString(10, y, "INFORME Z  Nº %04d" % page)
        y -= 12
        for label, value in [("Total ventas:", "1.%03d,56" % page), ("Nº de tickets:", "34"),
                             ("Efectivo", "334,56"), ("Tarjeta", "850,00")]:
            c.setFont("Courier", 8)
            c.drawString(10, y, label)
            c.drawRightString(width - 10, y, value)
            y -= 12
        c.setFont("Courier-Bold", 8)
        c.drawString(10, y, "Artículo")
        c.drawRightString(150, y, "Uds")
        c.drawRightString(width - 10, y, "Importe")
        y -= 12
        for i in range(30):
            c.setFont("Courier", 8)
            c.drawString(10, y, "%s %s" % (words[i % 10], extras[i % 5]))
            c.drawRightString(150, y, str(1 + i % 9))
            c.drawRightString(width - 10, y, "%d,%02d" % (10 + i, (i * 13) % 100))
            y -= 12
        c.showPage()
    c.save()


if __name__ == "__main__":
    bench_documents()
    menu_table()
    menu_text()
    menu_descriptions()
    menu_two_columns()
    till_report()
    invoice()
    costing_sheet()
    encrypted()
    scanned()
    not_a_pdf()
    demo_menu()
