#!/usr/bin/python3
"""Writes the document corpus the extraction rules are measured against: menus, till
reports, supplier invoices and costing sheets, each PDF beside a .json file holding the
record `fondalia-cli extraer` should give for it.

Three producers write the PDFs, so the rules meet the layouts and text orders of more
than one program:
  * reportlab (python3-reportlab) draws pages directly: ruled and borderless tables,
    dot leaders, narrow monospaced till rolls;
  * LibreOffice Writer converts HTML documents headless (soffice --convert-to pdf);
  * Chromium prints HTML documents headless (--print-to-pdf).

Install the two converters with `scripts/setup --generators`, then run from anywhere:
    /usr/bin/python3 tests/data/pdf/corpus/generate_corpus.py [--solo-verdad] [NAME...]
The PDFs and truth files are committed; the tests never run this script. Documents are
made from fixed seeds, so running it again rewrites the same contents; --solo-verdad
rewrites the truth files only and leaves the PDFs as they are.

A costing sheet also gets NAME.cocina.json: the recipe the kitchen store should hold after
importing it (`fondalia-cli cocina importar`), one line per ingredient with its gross
quantity per portion in its unit of use (kg, l, ud), the price of that unit and the
waste. score_kitchen.py compares the store with it.
"""
import html
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

HERE = os.path.dirname(os.path.abspath(__file__))
DEJAVU = "/usr/share/fonts/truetype/dejavu/"

# ---------------------------------------------------------------------------------------
# Amounts as Spanish documents print them.


def es(v, thousands=True, euro=""):
    s = f"{v:,.2f}"  # 1,234.56
    s = s.replace(",", "X").replace(".", ",").replace("X", "." if thousands else "")
    return s + euro


def r2(v):
    return round(v + 1e-9, 2)


# ---------------------------------------------------------------------------------------
# Document model: a list of blocks every producer can draw.
#   ("title", text)                      big heading
#   ("text", [lines])                    plain lines
#   ("kv", [(label, value)], style)      labelled values; style inline | twocol | stacked | table
#   ("table", header_rows, rows, opts)   opts: ruled, align, widths, bold_last
#   ("leaders", [(name, price)])         name ....... price
#   ("gap", [(name, price)])             name            price (right aligned, no leader)
#   ("columns", [blocks_left, blocks_right])
#   ("mono", [lines])                    preformatted monospaced lines
#   ("section", text)                    small heading


class Doc:
    def __init__(self, name, kind, truth, blocks, font="Helvetica", narrow=False, cocina=None):
        self.name, self.kind, self.truth, self.blocks = name, kind, truth, blocks
        self.font, self.narrow = font, narrow
        self.cocina = cocina  # the recipe the kitchen store should hold (costing sheets)


# ---------------------------------------------------------------------------------------
# What a costing sheet's lines mean to the kitchen: quantities in a unit of use.

USE_UNITS = {"kg": ("kg", 1.0), "g": ("kg", 0.001), "l": ("l", 1.0), "ml": ("l", 0.001),
             "cl": ("l", 0.01), "ud": ("ud", 1.0), "sobre": ("ud", 1.0), "manojo": ("ud", 1.0)}


def kitchen_line(name, qty, unit, price, merma, portions):
    """A recipe line from what the sheet printed: `qty` of `unit` for the whole batch of
    `portions`, `price` per `unit`, `merma` in percent."""
    use, factor = USE_UNITS[unit.lower()]
    return {"ingrediente": name, "cantidad": round(qty * factor / max(portions, 1), 6), "unidad": use,
            "precio": round(price / factor, 6), "merma": merma}


def kitchen_truth(dish, portions, lines):
    return {"plato": dish, "raciones": portions, "lineas": lines}


# ---------------------------------------------------------------------------------------
# reportlab producer

_registered = set()


def rl_font(name):
    """Standard PDF fonts by name; DejaVu faces registered on first use."""
    if name.startswith("DejaVu") and name not in _registered:
        pdfmetrics.registerFont(TTFont(name, DEJAVU + name + ".ttf"))
        _registered.add(name)
    return name


def bold_of(font):
    return {"Helvetica": "Helvetica-Bold", "Times-Roman": "Times-Bold", "Courier": "Courier-Bold",
            "DejaVuSans": "DejaVuSans-Bold", "DejaVuSerif": "DejaVuSerif-Bold",
            "DejaVuSansMono": "DejaVuSansMono-Bold"}.get(font, font)


class RL:
    def __init__(self, path, doc):
        self.doc = doc
        if doc.narrow:
            self.size = (230, 842)
            self.left, self.right = 12, 218
        else:
            self.size = A4
            self.left, self.right = 50, 545
        self.c = canvas.Canvas(path, pagesize=self.size, invariant=1, pageCompression=1)
        self.c.setAuthor("Fondalia corpus")
        self.font = rl_font(doc.font)
        self.bold = rl_font(bold_of(doc.font))
        self.fs = 8 if doc.narrow else 10
        self.y = self.size[1] - 50

    def need(self, h):
        if self.y - h < 40:
            self.c.showPage()
            self.y = self.size[1] - 50

    def line(self, text, x=None, font=None, size=None):
        self.need(14)
        self.c.setFont(font or self.font, size or self.fs)
        self.c.drawString(self.left if x is None else x, self.y, text)
        self.y -= (size or self.fs) + 4

    def draw(self, blocks, left=None, right=None):
        saved = (self.left, self.right)
        if left is not None:
            self.left, self.right = left, right
        for b in blocks:
            getattr(self, "b_" + b[0])(*b[1:])
        self.left, self.right = saved

    def b_title(self, text):
        size = 13 if self.doc.narrow else 18
        self.line(text, font=self.bold, size=size)
        self.y -= 4

    def b_section(self, text):
        self.y -= 4
        self.line(text, font=self.bold, size=self.fs + 2)

    def b_text(self, lines):
        for t in lines:
            self.line(t)

    def b_mono(self, lines):
        for t in lines:
            self.line(t, font=rl_font("Courier") if self.font != "DejaVuSansMono" else self.font)

    def b_kv(self, pairs, style):
        if style == "table":
            self.b_table([["Concepto", "Importe"]], [[a, b] for a, b in pairs],
                         {"ruled": True, "align": "lr"})
            return
        for label, value in pairs:
            if style == "inline":
                self.line(f"{label}: {value}")
            elif style == "twocol":
                self.need(14)
                self.c.setFont(self.font, self.fs)
                self.c.drawString(self.left, self.y, label)
                self.c.drawRightString(self.right, self.y, value)
                self.y -= self.fs + 4
            else:  # stacked
                self.line(label, font=self.bold)
                self.line(value, x=self.left + 10)

    def b_leaders(self, items):
        for name, price in items:
            self.need(14)
            self.c.setFont(self.font, self.fs + 1)
            w = self.c.stringWidth(name, self.font, self.fs + 1)
            pw = self.c.stringWidth(price, self.font, self.fs + 1)
            dot = self.c.stringWidth(".", self.font, self.fs + 1)
            n = int((self.right - self.left - w - pw - 8) / dot)
            self.c.drawString(self.left, self.y, name + " " + "." * max(n, 3))
            self.c.drawRightString(self.right, self.y, price)
            self.y -= self.fs + 6

    def b_gap(self, items):
        for name, price in items:
            self.need(14)
            self.c.setFont(self.font, self.fs + 1)
            self.c.drawString(self.left, self.y, name)
            self.c.drawRightString(self.right, self.y, price)
            self.y -= self.fs + 6

    def b_side(self, left, right):
        top = self.y
        for i, lines in enumerate((left, right)):
            self.y = top
            x = self.left if i == 0 else (self.left + self.right) / 2 + 20
            for t in lines:
                self.line(t, x=x)
        self.y = min(self.y, top - (self.fs + 4) * max(len(left), len(right)))

    def b_columns(self, parts):
        top = self.y
        mid = (self.left + self.right) / 2
        ends = []
        for i, blocks in enumerate(parts):
            self.y = top
            self.draw(blocks, *((self.left, mid - 15) if i == 0 else (mid + 15, self.right)))
            ends.append(self.y)
        self.y = min(ends)

    def b_table(self, header_rows, rows, opts):
        widths = opts.get("widths")
        ncol = len(header_rows[0]) if header_rows else len(rows[0])
        total = self.right - self.left
        if not widths:
            widths = [total * 0.4] + [total * 0.6 / (ncol - 1)] * (ncol - 1)
        else:
            s = sum(widths)
            widths = [w * total / s for w in widths]
        align = opts.get("align", "l" + "r" * (ncol - 1))
        ruled = opts.get("ruled", False)
        rh = self.fs + 8
        all_rows = [(r, True) for r in header_rows] + [(r, False) for r in rows]
        if opts.get("bold_last"):
            all_rows[-1] = (all_rows[-1][0], True)
        self.need(rh * min(len(all_rows), 10))
        top = self.y + self.fs + 2
        for i, (row, bold) in enumerate(all_rows):
            self.need(rh)
            x = self.left
            for j, cell in enumerate(row):
                font = self.bold if bold else self.font
                self.c.setFont(font, self.fs)
                if align[j] == "r":
                    self.c.drawRightString(x + widths[j] - 4, self.y, cell)
                elif align[j] == "c":
                    self.c.drawCentredString(x + widths[j] / 2, self.y, cell)
                else:
                    self.c.drawString(x + 4, self.y, cell)
                x += widths[j]
            if ruled:
                self.c.setLineWidth(0.5)
                self.c.line(self.left, self.y + self.fs + 2, self.right, self.y + self.fs + 2)
            elif i == len(header_rows) - 1:
                self.c.line(self.left, self.y - 3, self.right, self.y - 3)
            self.y -= rh
        if ruled:
            bottom = self.y + self.fs + 2
            self.c.line(self.left, bottom, self.right, bottom)
            x = self.left
            for w in widths + [0]:
                self.c.line(x, top, x, bottom)
                x += w
        self.y -= 6

    def save(self):
        self.draw(self.doc.blocks)
        self.c.save()


# ---------------------------------------------------------------------------------------
# HTML for the two converters


def h(t):
    return html.escape(t)


def html_blocks(blocks):
    out = []
    for b in blocks:
        kind = b[0]
        if kind == "title":
            out.append(f"<h1>{h(b[1])}</h1>")
        elif kind == "section":
            out.append(f"<h3>{h(b[1])}</h3>")
        elif kind == "text":
            out.append("<p>" + "<br>".join(h(t) for t in b[1]) + "</p>")
        elif kind == "side":
            cells = "".join(f'<td width="50%" valign="top">' + "<br>".join(h(t) for t in part) + "</td>"
                            for part in b[1:])
            out.append(f'<table width="100%"><tr>{cells}</tr></table>')
        elif kind == "mono":
            out.append("<pre>" + "\n".join(h(t) for t in b[1]) + "</pre>")
        elif kind == "kv":
            pairs, style = b[1], b[2]
            if style == "inline":
                out.append("<p>" + "<br>".join(f"{h(a)}: {h(v)}" for a, v in pairs) + "</p>")
            elif style == "stacked":
                out.append("".join(f"<p><b>{h(a)}</b><br>{h(v)}</p>" for a, v in pairs))
            elif style == "table":
                out.append(html_table([["Concepto", "Importe"]], [list(p) for p in pairs],
                                      {"ruled": True, "align": "lr"}))
            else:
                out.append(html_table([], [list(p) for p in pairs], {"align": "lr", "kv": True}))
        elif kind in ("leaders", "gap"):
            out.append(html_table([], [[a, p] for a, p in b[1]], {"align": "lr", "kv": True}))
        elif kind == "columns":
            # One table of four columns (name, price, name, price), as word processors set
            # a two-column card.
            sides = []
            for part in b[1]:
                rows = []
                for blk in part:
                    if blk[0] == "section":
                        rows.append((f"<b>{h(blk[1])}</b>", ""))
                    else:
                        rows += [(h(n), h(p)) for n, p in blk[1]]
                sides.append(rows)
            n = max(len(x) for x in sides)
            for x in sides:
                x += [("", "")] * (n - len(x))
            out.append('<table width="100%" cellpadding="3">')
            for (a, pa), (c, pc) in zip(*sides):
                out.append(f'<tr><td width="36%">{a}</td><td width="12%" nowrap align="right">{pa}</td>'
                           f'<td width="4%"></td><td width="36%">{c}</td>'
                           f'<td width="12%" nowrap align="right">{pc}</td></tr>')
            out.append("</table>")
        elif kind == "table":
            out.append(html_table(b[1], b[2], b[3]))
    return "\n".join(out)


def html_table(header_rows, rows, opts):
    ncol = len(header_rows[0]) if header_rows else len(rows[0])
    align = opts.get("align", "l" + "r" * (ncol - 1))
    ruled = opts.get("ruled", False)
    border = "border:1px solid #444;" if ruled else ""
    width = ' width="100%"'
    css = {"l": "left", "r": "right", "c": "center"}
    out = [f'<table cellspacing="0" cellpadding="4"{width} border="{1 if ruled else 0}">']
    if opts.get("kv"):
        # Label and amount: the amount never wraps.
        for a, v in rows:
            out.append(f'<tr><td width="72%">{h(a)}</td>'
                       f'<td width="28%" nowrap style="text-align:right;white-space:nowrap">{h(v)}</td></tr>')
        out.append("</table>")
        return "\n".join(out)
    widths = opts.get("widths")
    for row in header_rows:
        out.append("<tr>" + "".join(
            f'<th style="{border}text-align:{css[align[j]]}"'
            + (f' width="{int(100 * widths[j] / sum(widths))}%"' if widths else "")
            + f">{h(c)}</th>" for j, c in enumerate(row)) + "</tr>")
    for i, row in enumerate(rows):
        bold = opts.get("bold_last") and i == len(rows) - 1
        out.append("<tr>" + "".join(
            f'<td style="{border}text-align:{css[align[j]]}">'
            + (f"<b>{h(c)}</b>" if bold else h(c)) + "</td>" for j, c in enumerate(row)) + "</tr>")
    out.append("</table>")
    return "\n".join(out)


def html_page(doc, font_css):
    return f"""<!DOCTYPE html>
<html lang="es"><head><meta charset="utf-8"><title>{h(doc.name)}</title>
<style>
body {{ font-family: {font_css}; font-size: 10pt; margin: 0; }}
h1 {{ font-size: 16pt; margin: 0 0 8px 0; }}
h3 {{ font-size: 11pt; margin: 10px 0 4px 0; }}
p {{ margin: 4px 0; }}
pre {{ font-family: 'DejaVu Sans Mono', monospace; font-size: 9pt; }}
table {{ border-collapse: collapse; margin: 6px 0; }}
th {{ border-bottom: 1px solid #000; }}
</style></head><body>
{html_blocks(doc.blocks)}
</body></html>
"""


_LO_PROFILE = []


def via_libreoffice(doc, pdf_path, font_css):
    # One profile for the whole run: creating one takes LibreOffice a minute.
    if not _LO_PROFILE:
        _LO_PROFILE.append(tempfile.mkdtemp())
    tmp = tempfile.mkdtemp()
    src = os.path.join(tmp, doc.name + ".html")
    with open(src, "w", encoding="utf-8") as f:
        f.write(html_page(doc, font_css))
    subprocess.run(["soffice", "--headless", f"-env:UserInstallation=file://{_LO_PROFILE[0]}",
                    "--infilter=HTML (StarWriter)", "--convert-to", "pdf:writer_pdf_Export",
                    "--outdir", tmp, src], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    shutil.move(os.path.join(tmp, doc.name + ".pdf"), pdf_path)
    shutil.rmtree(tmp, ignore_errors=True)


def via_chromium(doc, pdf_path, font_css):
    tmp = tempfile.mkdtemp()
    src = os.path.join(tmp, doc.name + ".html")
    with open(src, "w", encoding="utf-8") as f:
        f.write(html_page(doc, font_css))
    subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", f"--user-data-dir={tmp}/profile",
                    "--no-pdf-header-footer", f"--print-to-pdf={pdf_path}", "file://" + src],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.rmtree(tmp, ignore_errors=True)


# ---------------------------------------------------------------------------------------
# Menus

DISHES = {
    "Entrantes": ["Croquetas caseras de jamón", "Ensalada de tomate rosa", "Gazpacho andaluz",
                  "Pimientos de Padrón", "Salmorejo cordobés", "Burrata con pesto",
                  "Tabla de quesos manchegos", "Alcachofas confitadas", "Huevos rotos con chistorra",
                  "Provolone a la plancha", "Mejillones al vapor", "Pulpo a la gallega"],
    "Principales": ["Solomillo de ternera", "Merluza en salsa verde", "Arroz negro con alioli",
                    "Carrillada ibérica al Pedro Ximénez", "Lubina a la espalda",
                    "Secreto ibérico a la brasa", "Bacalao al pil pil", "Cochinillo asado",
                    "Risotto de boletus", "Entrecot de vaca gallega", "Paella de marisco",
                    "Confit de pato con peras"],
    "Postres": ["Tarta de queso", "Flan de huevo casero", "Coulant de chocolate",
                "Torrija caramelizada", "Arroz con leche", "Helado artesano",
                "Tiramisú de la casa", "Crema catalana"],
    "Bebidas": ["Agua mineral", "Cerveza de barril", "Copa de vino tinto", "Refresco",
                "Café solo", "Zumo de naranja natural"],
}
BRUNCH = ["Tostada de aguacate y huevo poché", "Huevos Benedict", "Tortitas con sirope de arce",
          "Bagel de salmón ahumado", "Granola con yogur griego", "Shakshuka", "Croissant de mantequilla",
          "Bowl de açaí", "Sándwich club", "Zumo verde detox", "Flat white", "Mimosa"]
BISTRO = ["Steak tartar", "Soupe à l'oignon", "Quiche lorraine", "Magret de canard",
          "Croque monsieur", "Moules frites", "Tarte tatin", "Crème brûlée", "Escargots de Bourgogne",
          "Boeuf bourguignon"]


def price_for(section, rnd):
    lo, hi = {"Entrantes": (6, 16), "Principales": (14, 28), "Postres": (4.5, 8),
              "Bebidas": (1.8, 4.5)}.get(section, (5, 15))
    return round(rnd.uniform(lo, hi) * 2) / 2 if rnd.random() < 0.6 else round(rnd.uniform(lo, hi), 2)


def pick_menu(rnd, sections, per):
    menu = []
    for s in sections:
        for n in rnd.sample(DISHES[s], per):
            menu.append((s, n, price_for(s, rnd)))
    return menu


def menu_truth(items):
    return {"tipo_documento": "menu",
            "platos": [{"nombre": n, "precio": p} for _, n, p in items]}


def menu_docs():
    docs = []
    styles = [
        # name, producer, font, layout, title, price format
        ("menu_leaders_rl", "rl", "Times-Roman", "leaders", "Carta de invierno", "plain"),
        ("menu_tabla_pvp_rl", "rl", "Helvetica", "table_ruled", "Restaurante El Olivo", "euro"),
        ("menu_dos_columnas_rl", "rl", "DejaVuSans", "two_columns", "Carta", "plain"),
        ("menu_brunch_rl", "rl", "Helvetica", "brunch", "Brunch de domingo", "plain"),
        ("menu_secciones_lo", "lo", "Liberation Serif", "sections_gap", "Casa Lucía", "euro"),
        ("menu_tabla_lo", "lo", "DejaVu Sans", "table_borderless", "Taberna La Parra", "euro_tight"),
        ("menu_dos_columnas_lo", "lo", "Liberation Sans", "two_columns", "Menú degustación", "plain"),
        ("menu_bistro_ch", "ch", "Georgia, serif", "bistro", "Bistrot Marcel", "plain"),
        ("menu_tabla_ch", "ch", "Arial, sans-serif", "table_ruled", "Mesón del Puerto", "euro"),
        ("menu_dos_columnas_ch", "ch", "DejaVu Serif", "two_columns", "Nuestra cocina", "euro"),
        ("menu_descripciones_rl", "rl", "DejaVuSerif", "descriptions", "La Huerta de Pepa", "euro"),
        ("menu_brunch_ch", "ch", "Verdana, sans-serif", "brunch", "Sunday Brunch", "plain"),
    ]
    for i, (name, prod, font, layout, title, pf) in enumerate(styles):
        rnd = random.Random(1000 + i)
        fmtp = {"plain": lambda v: es(v), "euro": lambda v: es(v, euro=" €"),
                "euro_tight": lambda v: es(v, euro="€")}[pf]
        blocks = [("title", title)]
        if layout in ("brunch", "bistro"):
            pool = BRUNCH if layout == "brunch" else BISTRO
            items = [("", n, round(rnd.uniform(3, 16) * 2) / 2) for n in rnd.sample(pool, 8)]
            blocks.append(("text", ["De 10:00 a 13:30" if layout == "brunch" else "Le soir, depuis 1998"]))
            blocks.append(("gap" if layout == "brunch" else "leaders",
                           [(n, fmtp(p)) for _, n, p in items]))
        elif layout == "two_columns":
            items = pick_menu(rnd, ["Entrantes", "Principales", "Postres", "Bebidas"], 4)
            left = [b for s in ("Entrantes", "Principales") for b in
                    (("section", s), ("gap", [(n, fmtp(p)) for ss, n, p in items if ss == s]))]
            right = [b for s in ("Postres", "Bebidas") for b in
                     (("section", s), ("gap", [(n, fmtp(p)) for ss, n, p in items if ss == s]))]
            blocks.append(("columns", [left, right]))
        elif layout in ("table_ruled", "table_borderless"):
            items = pick_menu(rnd, ["Entrantes", "Principales", "Postres"], 5)
            head = rnd.choice([["Plato", "PVP"], ["Descripción", "Precio"], ["Nuestros platos", "€"]])
            blocks.append(("table", [head], [[n, fmtp(p)] for _, n, p in items],
                           {"ruled": layout == "table_ruled", "widths": [3, 1]}))
            blocks.append(("text", ["IVA incluido. Pan y aperitivo 1,80 por persona."
                                    if rnd.random() < 0.5 else "Precios con IVA incluido."]))
        elif layout == "descriptions":
            items = pick_menu(rnd, ["Entrantes", "Principales", "Postres"], 4)
            for s in ("Entrantes", "Principales", "Postres"):
                blocks.append(("section", s.upper()))
                for ss, n, p in items:
                    if ss == s:
                        blocks.append(("gap", [(n, fmtp(p))]))
                        blocks.append(("text", ["con productos de temporada y aceite de la casa"]))
        else:  # leaders / sections_gap
            items = pick_menu(rnd, ["Entrantes", "Principales", "Postres", "Bebidas"], 4)
            for s in ("Entrantes", "Principales", "Postres", "Bebidas"):
                blocks.append(("section", s))
                blocks.append(("leaders" if layout == "leaders" else "gap",
                               [(n, fmtp(p)) for ss, n, p in items if ss == s]))
        docs.append((Doc(name, "menu", menu_truth(items), blocks, font=font), prod))
    return docs


# ---------------------------------------------------------------------------------------
# Till reports

TILL_ITEMS = [("Menú del día", "MENU DEL DIA", 12.50), ("Croquetas caseras", "CROQ. CASERAS", 8.50),
              ("Calamares a la romana", "CALAMARES ROMANA", 11.00), ("Caña de cerveza", "CAÑA", 2.20),
              ("Copa de vino tinto", "COPA VINO TTO", 3.50), ("Tarta de queso", "TARTA QUESO", 5.50),
              ("Entrecot a la brasa", "ENTRECOT BRASA", 22.00), ("Café con leche", "CAFE C/LECHE", 1.60),
              ("Agua mineral", "AGUA 50CL", 2.00), ("Patatas bravas", "BRAVAS", 6.00),
              ("Pulpo a la gallega", "PULPO GALLEGA", 16.50), ("Ensalada mixta", "ENS. MIXTA", 9.00)]


def till_docs():
    variants = [
        # name, producer, font, items layout, block layout, ticket-medio printed, thousands
        ("tpv_articulo_uds_rl", "rl", "Helvetica", "art_uds_imp", "twocol", True, True),
        ("tpv_uds_primero_rl", "rl", "Helvetica", "uds_art_imp", "twocol", False, True),
        ("tpv_ticket_mono_rl", "rl", "Courier", "mono_x", "mono", True, True),
        ("tpv_ticket_mono2_rl", "rl", "DejaVuSansMono", "mono_units_first", "mono", False, False),
        ("tpv_tabla_lo", "lo", "Liberation Sans", "uds_art_pu_imp", "table", True, True),
        ("tpv_apilado_lo", "lo", "DejaVu Sans", "art_uds_imp", "stacked", False, True),
        ("tpv_uds_primero_lo", "lo", "Liberation Serif", "uds_art_imp", "inline", True, False),
        ("tpv_tabla_ch", "ch", "Arial, sans-serif", "art_uds_pu_imp", "table", True, True),
        ("tpv_apilado_ch", "ch", "DejaVu Sans", "uds_art_imp", "stacked", False, True),
        ("tpv_ticket_ch", "ch", "monospace", "mono_units_first", "mono", True, True),
    ]
    docs = []
    for i, (name, prod, font, items_layout, block_layout, print_medio, thousands) in enumerate(variants):
        rnd = random.Random(2000 + i)
        chosen = rnd.sample(TILL_ITEMS, rnd.randint(5, 8))
        abbreviated = items_layout.startswith("mono") or rnd.random() < 0.3
        sold = []
        for full, short, price in chosen:
            units = rnd.randint(3, 60)
            sold.append((short if abbreviated else full, units, price, r2(units * price)))
        total = r2(sum(s[3] for s in sold))
        comida = r2(total * rnd.uniform(0.35, 0.65))
        cena = r2(total - comida)
        tarjeta = r2(total * rnd.uniform(0.55, 0.8))
        bizum = r2(total * 0.05) if rnd.random() < 0.5 else 0.0
        efectivo = r2(total - tarjeta - bizum)
        ops = rnd.randint(40, 160)
        medio = r2(total / ops)
        fmt = (lambda v: es(v, thousands=thousands))
        truth_items = [{"nombre": n, "unidades": u, "precio": p} for n, u, p, _ in sold]
        pagos = {"efectivo": efectivo, "tarjeta": tarjeta}
        if bizum:
            pagos["bizum"] = bizum
        truth = {"tipo_documento": "tpv", "tpv": {
            "total_ventas": total, "num_operaciones": ops,
            "ticket_medio": medio if print_medio else total / ops,
            "formas_pago": pagos, "servicios": {"comida": comida, "cena": cena},
            "platos_vendidos": truth_items}}
        title = rnd.choice(["INFORME Z", "Cierre de caja", "Resumen de ventas diario", "Informe diario"])
        header = [f"Bar Restaurante {rnd.choice(['El Faro', 'Los Arcos', 'La Plaza', 'Casa Pepe'])}",
                  f"Fecha: {rnd.randint(1, 28):02d}/{rnd.randint(1, 12):02d}/2026   Terminal {rnd.randint(1, 3)}"]
        pay_pairs = [("Efectivo", fmt(efectivo)), ("Tarjeta", fmt(tarjeta))] + \
            ([("Bizum", fmt(bizum))] if bizum else [])
        serv_pairs = [("Comida", fmt(comida)), ("Cena", fmt(cena))]
        totals = [("Total ventas", fmt(total)), ("Nº tickets", str(ops))]
        if print_medio:
            totals.append(("Ticket medio", fmt(medio)))
        if block_layout == "mono":
            w = 40
            def row(a, b):
                return a + " " * max(1, w - len(a) - len(b)) + b
            lines = [title.upper(), *header, "-" * w]
            if items_layout == "mono_x":
                lines += [row(f"{u} x {n}", fmt(a)) for n, u, p, a in sold]
            else:
                lines += [row("UDS ARTICULO", "IMPORTE")]
                lines += [row(f"{u:>3}  {n}", fmt(a)) for n, u, p, a in sold]
            lines += ["-" * w, "VENTAS POR SERVICIO"] + [row(a.upper(), b) for a, b in serv_pairs]
            lines += ["-" * w, "FORMAS DE PAGO"] + [row(a.upper(), b) for a, b in pay_pairs]
            lines += ["-" * w] + [row(a.upper() + ":", b) for a, b in totals]
            blocks = [("mono", lines)]
            doc = Doc(name, "tpv", truth, blocks, font=font, narrow=(prod == "rl"))
        else:
            if items_layout == "art_uds_imp":
                head, rows = ["Artículo", "Uds", "Importe"], [[n, str(u), fmt(a)] for n, u, p, a in sold]
                al = "lrr"
            elif items_layout == "uds_art_imp":
                head, rows = ["Uds", "Artículo", "Importe"], [[str(u), n, fmt(a)] for n, u, p, a in sold]
                al = "rlr"
            elif items_layout == "uds_art_pu_imp":
                head, rows = ["Uds.", "Producto", "P. unit.", "Importe"], \
                    [[str(u), n, fmt(p), fmt(a)] for n, u, p, a in sold]
                al = "rlrr"
            else:
                head, rows = ["Artículo", "Cantidad", "Precio", "Total"], \
                    [[n, str(u), fmt(p), fmt(a)] for n, u, p, a in sold]
                al = "lrrr"
            blocks = [("title", title), ("text", header), ("section", "Artículos vendidos"),
                      ("table", [head], rows, {"ruled": block_layout == "table", "align": al,
                                               "widths": [1, 4, 1.3, 1.3][:len(head)] if head[0].startswith("Uds") else None})]
            blocks += [("section", "Ventas por servicio"), ("kv", serv_pairs, block_layout),
                       ("section", "Formas de pago"), ("kv", pay_pairs, block_layout),
                       ("section", "Totales"), ("kv", totals, "inline" if block_layout == "table" else block_layout)]
            doc = Doc(name, "tpv", truth, blocks, font=font)
        docs.append((doc, prod))
    return docs


# ---------------------------------------------------------------------------------------
# Invoices

SUPPLIERS = [("Distribuciones Hermanos García S.L.", "B41234567"), ("Pescados Cantábrico S.A.", "A39876543"),
             ("Frutas y Verduras La Vega S.L.", "B30111222"), ("Carnes Selectas Ruiz S.L.", "B45555123"),
             ("Bodegas Valdemoro S.A.", "A28765432"), ("Lácteos del Norte S.Coop.", "F33222111"),
             ("Suministros Hosteleros Levante S.L.", "B46987654"), ("Panadería Obrador San Juan", "12345678Z"),
             ("Congelados Mediterráneo S.L.", "B03456789"), ("Aceites Sierra Sur S.L.", "B23456781")]
CUSTOMERS = [("Restaurante El Olivo S.L.", "B87654321"), ("Casa Lucía Hostelería S.L.", "B12312312"),
             ("Taberna La Parra C.B.", "E98765432")]
PRODUCTS = {4: ["Pan de barra", "Leche entera 1 L", "Huevos camperos docena", "Tomate pera",
                "Patata agria saco 10 kg", "Aceite de oliva virgen extra 5 L", "Harina de trigo 25 kg",
                "Lechuga romana", "Queso manchego curado"],
            10: ["Merluza de pincho", "Solomillo de ternera", "Gambas rojas", "Pollo de corral",
                 "Agua mineral 1,5 L caja", "Zumo de naranja 1 L", "Secreto ibérico", "Bacalao desalado"],
            21: ["Cerveza barril 30 L", "Vino tinto crianza caja 6", "Detergente lavavajillas",
                 "Servilletas de papel", "Refresco de cola caja 24", "Film transparente"]}


def invoice_docs():
    variants = [
        # name, producer, font, issuer position, columns, summary, rates
        ("factura_cabecera_rl", "rl", "Helvetica", "header", "desc_cant_precio_importe", "single", [10]),
        ("factura_cliente_primero_rl", "rl", "Times-Roman", "customer_first", "cod_desc_cant_precio_dto_importe", "multi_block", [10, 21]),
        ("factura_pie_rl", "rl", "DejaVuSans", "footer", "desc_cant_precio_iva_importe", "multi_block", [4, 10]),
        ("factura_tabla_resumen_lo", "lo", "Liberation Sans", "header", "concepto_uds_punit_iva_total", "summary_table", [10, 21]),
        ("factura_cliente_primero_lo", "lo", "DejaVu Sans", "customer_first", "desc_cant_precio_dto_importe", "single", [21]),
        ("factura_pie_lo", "lo", "Liberation Serif", "footer", "cod_desc_cant_precio_importe", "multi_block", [4, 10, 21]),
        ("factura_cabecera_ch", "ch", "Arial, sans-serif", "header", "desc_cant_precio_iva_importe", "summary_table", [4, 21]),
        ("factura_cliente_primero_ch", "ch", "Georgia, serif", "customer_first", "cod_desc_cant_precio_dto_importe", "multi_block", [10, 21]),
        ("factura_pie_ch", "ch", "DejaVu Sans", "footer", "concepto_uds_punit_iva_total", "single", [10]),
        ("factura_grande_rl", "rl", "Helvetica", "customer_first", "desc_cant_precio_iva_importe", "summary_table", [10, 21]),
    ]
    docs = []
    for i, (name, prod, font, issuer_pos, cols, summary, rates) in enumerate(variants):
        rnd = random.Random(3000 + i)
        sup, sup_nif = SUPPLIERS[i]
        cust, cust_nif = CUSTOMERS[i % len(CUSTOMERS)]
        big = name == "factura_grande_rl"
        lines = []
        for rate in rates:
            for prod_name in rnd.sample(PRODUCTS[rate], rnd.randint(2, 3)):
                qty = rnd.randint(2, 40) if not big else rnd.randint(40, 120)
                price = round(rnd.uniform(0.8, 35), 2)
                dto = rnd.choice([0, 0, 5, 10]) if "dto" in cols else 0
                amount = r2(qty * price * (1 - dto / 100))
                lines.append((prod_name, qty, price, dto, rate, amount, f"{rnd.randint(100, 9999):04d}"))
        bases = {rate: r2(sum(l[5] for l in lines if l[4] == rate)) for rate in rates}
        vats = {rate: r2(bases[rate] * rate / 100) for rate in rates}
        base, iva = r2(sum(bases.values())), r2(sum(vats.values()))
        total = r2(base + iva)
        day, month = rnd.randint(1, 28), rnd.randint(1, 12)
        fecha = rnd.choice([f"{day:02d}/{month:02d}/2026", f"{day}-{month}-2026", f"{day:02d}.{month:02d}.26"])
        number = f"{rnd.choice(['A', 'F', 'FV'])}-2026/{rnd.randint(100, 9999)}"
        fmt = (lambda v: es(v))
        truth = {"tipo_documento": "factura", "factura": {
            "proveedor": sup, "nif": sup_nif, "fecha": fecha, "base_imponible": base, "iva": iva,
            "total": total, "items": [{"item": l[0], "importe": l[5]} for l in lines]}}
        issuer_block = ("text", [sup, f"CIF: {sup_nif}" if sup_nif[0].isalpha() else f"NIF: {sup_nif}",
                                 "Polígono Industrial Sur, nave 12", "28900 Getafe (Madrid)"])
        issuer_name_only = ("text", [sup, "Polígono Industrial Sur, nave 12 · Tel. 916 555 123"])
        customer_block = ("text", ["Cliente:", cust, f"CIF: {cust_nif}", "C/ Mayor 14, Valencia"])
        meta = ("kv", [("Factura nº", number), ("Fecha", fecha), ("Forma de pago", "Transferencia 30 días")], "inline")
        blocks = []
        if issuer_pos == "header":
            blocks += [("title", "FACTURA"), issuer_block, customer_block, meta]
        elif issuer_pos == "customer_first":
            blocks += [("title", "Factura"), customer_block, issuer_block, meta]
        else:
            blocks += [("title", sup), ("text", ["FACTURA"]), customer_block, meta]
        if cols == "desc_cant_precio_importe":
            head = ["Descripción", "Cant.", "Precio", "Importe"]
            rows = [[l[0], str(l[1]), fmt(l[2]), fmt(l[5])] for l in lines]
        elif cols == "cod_desc_cant_precio_dto_importe":
            head = ["Código", "Descripción", "Cant.", "Precio", "Dto. %", "Importe"]
            rows = [[l[6], l[0], str(l[1]), fmt(l[2]), (f"{l[3]}" if l[3] else ""), fmt(l[5])] for l in lines]
        elif cols == "desc_cant_precio_dto_importe":
            head = ["Artículo", "Unidades", "P. unit.", "Desc. %", "Importe"]
            rows = [[l[0], str(l[1]), fmt(l[2]), (f"{l[3]} %" if l[3] else "0 %"), fmt(l[5])] for l in lines]
        elif cols == "desc_cant_precio_iva_importe":
            head = ["Descripción", "Cantidad", "Precio", "Importe", "% IVA"]
            rows = [[l[0], str(l[1]), fmt(l[2]), fmt(l[5]), f"{l[4]} %"] for l in lines]
        elif cols == "cod_desc_cant_precio_importe":
            head = ["Ref.", "Concepto", "Cant.", "€/ud", "Importe", "IVA"]
            rows = [[l[6], l[0], str(l[1]), fmt(l[2]), fmt(l[5]), str(l[4])] for l in lines]
        else:
            head = ["Concepto", "Uds.", "P. unit.", "IVA", "Total"]
            rows = [[l[0], str(l[1]), fmt(l[2]), f"{l[4]}%", fmt(l[5])] for l in lines]
        widths = [3 if h_ in ("Descripción", "Concepto", "Artículo") else 1 for h_ in head]
        blocks.append(("table", [head], rows, {"ruled": i % 2 == 0, "widths": widths,
                                               "align": "".join("l" if w == 3 or h_ in ("Código", "Ref.") else "r"
                                                                for w, h_ in zip(widths, head))}))
        if summary == "single":
            rate = rates[0]
            blocks.append(("kv", [("Base imponible", fmt(base)), (f"IVA {rate} %", fmt(iva)),
                                  ("Total factura", fmt(total) + " €")], "twocol"))
        elif summary == "multi_block":
            pairs = []
            for rate in rates:
                pairs += [(f"Base {rate} %", fmt(bases[rate])), (f"IVA {rate} %", fmt(vats[rate]))]
            pairs.append(("TOTAL", fmt(total) + " €"))
            blocks.append(("kv", pairs, "twocol"))
        else:
            rows = [[fmt(bases[r]), f"{r} %", fmt(vats[r])] for r in rates]
            blocks.append(("table", [["Base imponible", "% IVA", "Cuota IVA"]], rows, {"ruled": True, "align": "rrr"}))
            blocks.append(("kv", [("Total factura", fmt(total) + " €")], "twocol"))
        if issuer_pos == "footer":
            blocks.append(("text", [f"{sup} · CIF {sup_nif} · Inscrita en el Registro Mercantil, tomo 1234, folio 56"]))
        docs.append((Doc(name, "factura", truth, blocks, font=font), prod))
    return docs


# ---------------------------------------------------------------------------------------
# Costing sheets

RECIPES = [
    ("Paella valenciana", [("Arroz bomba", "kg", 0.4, 3.20), ("Pollo troceado", "kg", 0.6, 6.50),
                           ("Conejo", "kg", 0.4, 9.80), ("Judía verde", "kg", 0.2, 4.10),
                           ("Garrofón", "kg", 0.1, 7.00), ("Azafrán", "g", 0.5, 6.00),
                           ("Aceite de oliva", "L", 0.1, 8.50)]),
    ("Croquetas caseras", [("Leche entera", "L", 1.0, 0.95), ("Harina", "kg", 0.12, 0.90),
                           ("Mantequilla", "kg", 0.1, 9.20), ("Jamón ibérico", "kg", 0.15, 38.00),
                           ("Pan rallado", "kg", 0.2, 2.10), ("Huevo", "ud", 2, 0.25)]),
    ("Merluza en salsa verde", [("Merluza", "kg", 1.2, 14.50), ("Almejas", "kg", 0.3, 16.00),
                                ("Ajo", "kg", 0.02, 5.00), ("Perejil", "manojo", 1, 0.60),
                                ("Vino blanco", "L", 0.1, 3.50)]),
    ("Tarta de queso", [("Queso crema", "kg", 0.6, 7.80), ("Nata 35 %", "L", 0.25, 4.20),
                        ("Azúcar", "kg", 0.15, 1.10), ("Huevo", "ud", 4, 0.25),
                        ("Galleta", "kg", 0.15, 3.40)]),
    ("Solomillo de ternera", [("Solomillo de ternera", "kg", 0.9, 32.00), ("Patata", "kg", 0.5, 1.10),
                              ("Pimiento de Padrón", "kg", 0.2, 8.00), ("Sal en escamas", "g", 10, 0.02)]),
    ("Gazpacho andaluz", [("Tomate pera", "kg", 1.5, 1.60), ("Pepino", "kg", 0.2, 1.30),
                          ("Pimiento verde", "kg", 0.15, 2.20), ("Aceite de oliva virgen", "L", 0.12, 8.90),
                          ("Vinagre de Jerez", "L", 0.03, 6.00), ("Pan del día", "kg", 0.1, 2.50)]),
    ("Carrillada ibérica", [("Carrillada de cerdo ibérico", "kg", 1.0, 12.50), ("Cebolla", "kg", 0.3, 1.00),
                            ("Zanahoria", "kg", 0.2, 0.90), ("Vino Pedro Ximénez", "L", 0.2, 11.00),
                            ("Caldo de carne", "L", 0.5, 1.80)]),
    ("Arroz con leche", [("Leche entera", "L", 1.0, 0.95), ("Arroz redondo", "kg", 0.1, 1.70),
                         ("Azúcar", "kg", 0.12, 1.10), ("Canela en rama", "ud", 1, 0.30),
                         ("Piel de limón", "ud", 1, 0.20)]),
    ("Pulpo a la gallega", [("Pulpo cocido", "kg", 0.8, 24.00), ("Patata gallega", "kg", 0.4, 1.20),
                            ("Pimentón de la Vera", "g", 8, 0.03), ("Aceite de oliva", "L", 0.05, 8.50)]),
    ("Bacalao al pil pil", [("Bacalao desalado", "kg", 0.8, 18.00), ("Aceite de oliva suave", "L", 0.3, 6.40),
                            ("Ajo", "kg", 0.03, 5.00), ("Guindilla", "ud", 2, 0.10)]),
]


def sheet_docs():
    variants = [
        # name, producer, font, dish label, columns, printed total, ruled
        ("escandallo_plato_rl", "rl", "Helvetica", "Plato:", "ing_ud_cant_precio_coste", "right", True),
        ("escandallo_receta_rl", "rl", "Times-Roman", "Receta:", "ing_cant_ud_eurkg_coste", "wrong", False),
        ("ficha_tecnica_rl", "rl", "DejaVuSans", "Plato:", "two_line_header", "right", False),
        ("escandallo_codigo_rl", "rl", "Helvetica", "Nombre del plato:", "cod_ing_cant_precio_importe", "none", True),
        ("ficha_tecnica_lo", "lo", "Liberation Sans", "Receta:", "two_line_header", "wrong", True),
        ("escandallo_merma_lo", "lo", "DejaVu Sans", "Plato:", "ing_cant_merma_precio_coste", "right", False),
        ("escandallo_lo", "lo", "Liberation Serif", "Plato:", "ing_ud_cant_precio_coste", "right", True),
        ("ficha_tecnica_ch", "ch", "Arial, sans-serif", "Plato:", "ing_cant_ud_eurkg_coste", "right", True),
        ("escandallo_ch", "ch", "DejaVu Serif", "Receta:", "ing_ud_cant_precio_coste", "wrong", False),
        ("escandallo_codigo_ch", "ch", "Verdana, sans-serif", "Plato:", "cod_ing_cant_precio_importe", "right", False),
    ]
    docs = []
    for i, (name, prod, font, label, cols, printed, ruled) in enumerate(variants):
        rnd = random.Random(4000 + i)
        dish, ings = RECIPES[i]
        raciones = rnd.choice([1, 4, 6, 8, 10])
        rows_data = []
        for ing, unit, qty, price in ings:
            cost = r2(qty * price)
            rows_data.append((ing, unit, qty, price, cost, rnd.choice([0, 5, 10, 15])))
        total = r2(sum(r[4] for r in rows_data))
        fmt = (lambda v: es(v))
        qfmt = (lambda q: (f"{q:.3f}".replace(".", ",") if isinstance(q, float) else str(q)))
        truth = {"tipo_documento": "escandallo", "escandallo": {
            "plato": dish, "raciones": raciones, "coste_total": total, "coste_racion": total / raciones,
            "ingredientes": [{"ingrediente": r[0], "coste": r[4]} for r in rows_data]}}
        heading = "Ficha técnica" if "ficha" in name else rnd.choice(["Escandallo", "ESCANDALLO DE COCINA"])
        blocks = [("title", heading), ("text", [f"{label} {dish}", f"Raciones: {raciones}"
                                                if i % 3 else f"Rendimiento: {raciones} raciones",
                                                "Elaborado por: jefe de cocina"])]
        header_rows = None
        if cols == "ing_ud_cant_precio_coste":
            header_rows = [["Ingrediente", "Unidad", "Cantidad", "Precio/ud", "Coste"]]
            rows = [[r[0], r[1], qfmt(r[2]), fmt(r[3]), fmt(r[4])] for r in rows_data]
            al = "lcrrr"
        elif cols == "ing_cant_ud_eurkg_coste":
            header_rows = [["Ingrediente", "Cant.", "Ud.", "€/kg", "Coste (€)"]]
            rows = [[r[0], qfmt(r[2]), r[1], fmt(r[3]), fmt(r[4])] for r in rows_data]
            al = "lrcrr"
        elif cols == "two_line_header":
            header_rows = [["", "", "", "Precio", "Coste"], ["Ingrediente", "Cantidad", "Unidad", "€/kg", "total"]]
            rows = [[r[0], qfmt(r[2]), r[1], fmt(r[3]), fmt(r[4])] for r in rows_data]
            al = "lrcrr"
        elif cols == "cod_ing_cant_precio_importe":
            header_rows = [["Código", "Ingrediente", "Cantidad", "Precio", "Importe"]]
            rows = [[f"MP{rnd.randint(10, 999):03d}", r[0], f"{qfmt(r[2])} {r[1]}", fmt(r[3]), fmt(r[4])]
                    for r in rows_data]
            al = "llrrr"
        else:
            header_rows = [["Ingrediente", "Cantidad", "Merma %", "Precio €/kg", "Coste"]]
            rows = [[r[0], f"{qfmt(r[2])} {r[1]}", f"{r[5]} %", fmt(r[3]), fmt(r[4])] for r in rows_data]
            al = "lrrrr"
        if printed != "none":
            shown = total if printed == "right" else r2(total + rnd.choice([0.5, 1.2, -0.8]))
            truth["escandallo"]["coste_total_impreso"] = shown if printed == "wrong" else None
            rows.append([rnd.choice(["COSTE TOTAL", "Total", "TOTAL"])] + [""] * (len(rows[0]) - 2) + [fmt(shown)])
            if cols == "cod_ing_cant_precio_importe":
                rows[-1] = [""] + [rows[-1][0]] + [""] * (len(rows[0]) - 3) + [rows[-1][-1]]
        if truth["escandallo"].get("coste_total_impreso") is None:
            truth["escandallo"].pop("coste_total_impreso", None)
        widths = [1.2, 3, 1, 1, 1.2] if cols.startswith("cod") else [3, 1, 1, 1, 1.2]
        blocks.append(("table", header_rows, rows, {"ruled": ruled, "align": al, "widths": widths,
                                                    "bold_last": printed != "none"}))
        blocks.append(("text", [f"Coste por ración: {fmt(r2(total / raciones))} €" if printed == "right"
                                else "Observaciones: emplatar en caliente"]))
        merma_printed = cols == "ing_cant_merma_precio_coste"
        cocina = kitchen_truth(dish, raciones, [kitchen_line(r[0], r[2], r[1], r[3], r[5] if merma_printed else 0,
                                                             raciones) for r in rows_data])
        docs.append((Doc(name, "escandallo", truth, blocks, font=font, cocina=cocina), prod))
    return docs


# ---------------------------------------------------------------------------------------
# Layouts the first series leaves out: blocks side by side, other labels and columns.


def more_docs():
    docs = []
    # Invoice: supplier and customer blocks side by side, units first, discounts written.
    for name, prod, font, sup_i, cust_i in [("factura_dos_bloques_rl", "rl", "Helvetica", 2, 0),
                                             ("factura_dos_bloques_ch", "ch", "Arial, sans-serif", 5, 1)]:
        rnd = random.Random(name)
        sup, sup_nif = SUPPLIERS[sup_i]
        cust, cust_nif = CUSTOMERS[cust_i]
        lines = []
        for rate in (10, 21):
            for prod_name in rnd.sample(PRODUCTS[rate], 2):
                qty, price, dto = rnd.randint(2, 30), round(rnd.uniform(1, 30), 2), rnd.choice([0, 5, 12])
                lines.append((prod_name, qty, price, dto, rate, r2(qty * price * (1 - dto / 100))))
        bases = {r: r2(sum(l[5] for l in lines if l[4] == r)) for r in (10, 21)}
        vats = {r: r2(bases[r] * r / 100) for r in (10, 21)}
        base, iva = r2(sum(bases.values())), r2(sum(vats.values()))
        total = r2(base + iva)
        fecha = "07/11/2026"
        truth = {"tipo_documento": "factura", "factura": {
            "proveedor": sup, "nif": sup_nif, "fecha": fecha, "base_imponible": base, "iva": iva,
            "total": total, "items": [{"item": l[0], "importe": l[5]} for l in lines]}}
        blocks = [("title", "FACTURA"),
                  ("side", [sup, f"C.I.F. {sup_nif}", "Avda. de la Industria 7", "46000 Valencia"],
                   ["Datos del cliente", cust, f"NIF: {cust_nif}", "C/ Mayor 14, Valencia"]),
                  ("text", [f"Nº factura: 2026-{rnd.randint(100, 999)}     Fecha: {fecha}"]),
                  ("table", [["Cant.", "Descripción", "P. unit.", "Dto.", "Importe"]],
                   [[str(l[1]), l[0], es(l[2]), f"{l[3]} %" if l[3] else "", es(l[5])] for l in lines],
                   {"ruled": False, "widths": [0.8, 3, 1, 0.8, 1.2], "align": "rlrrr"}),
                  ("kv", [("Subtotal", es(base)), ("Base imponible 10 %", es(bases[10])),
                          ("Cuota IVA 10 %", es(vats[10])), ("Base imponible 21 %", es(bases[21])),
                          ("Cuota IVA 21 %", es(vats[21])), ("Total a pagar", es(total, euro=" €"))],
                   "twocol")]
        docs.append((Doc(name, "factura", truth, blocks, font=font), prod))

    # Till report: other labels, a sold-items table with its amount last, takings in a table.
    rnd = random.Random("tpv_etiquetas")
    chosen = rnd.sample(TILL_ITEMS, 6)
    sold = [(full, u, price, r2(u * price)) for (full, short, price), u in
            zip(chosen, [rnd.randint(2, 40) for _ in chosen])]
    total = r2(sum(x[3] for x in sold))
    comida = r2(total * 0.45)
    cena = r2(total - comida)
    tarjeta = r2(total * 0.7)
    efectivo = r2(total - tarjeta)
    ops = 93
    truth = {"tipo_documento": "tpv", "tpv": {
        "total_ventas": total, "num_operaciones": ops, "ticket_medio": r2(total / ops),
        "formas_pago": {"efectivo": efectivo, "tarjeta": tarjeta},
        "servicios": {"comida": comida, "cena": cena},
        "platos_vendidos": [{"nombre": n, "unidades": u, "precio": p} for n, u, p, _ in sold]}}
    blocks = [("title", "Cierre diario de caja"), ("text", ["Caja 1 · Turno: completo", "Fecha 02/10/2026"]),
              ("table", [["Descripción", "Cant.", "Total"]], [[n, str(u), es(a)] for n, u, p, a in sold],
               {"ruled": True, "align": "lrr"}),
              ("table", [["Servicio", "Importe"]], [["Servicio comida", es(comida)], ["Servicio cena", es(cena)]],
               {"ruled": True, "align": "lr"}),
              ("table", [["Forma de pago", "Importe"]], [["Tarjeta de crédito", es(tarjeta)], ["Efectivo", es(efectivo)]],
               {"ruled": True, "align": "lr"}),
              ("kv", [("TOTAL NETO", es(total)), ("Nº de operaciones", str(ops)),
                      ("Media por ticket", es(r2(total / ops)))], "twocol")]
    docs.append((Doc("tpv_etiquetas_rl", "tpv", truth, blocks, font="Times-Roman"), "rl"))

    # Costing sheet: dish and portions beside the heading, weights and prices per kilo.
    dish, ings = RECIPES[6]
    rows_data = [(i, u, q, p, r2(q * p)) for i, u, q, p in ings]
    total = r2(sum(r[4] for r in rows_data))
    truth = {"tipo_documento": "escandallo", "escandallo": {
        "plato": dish, "raciones": 5, "coste_total": total, "coste_racion": total / 5,
        "ingredientes": [{"ingrediente": r[0], "coste": r[4]} for r in rows_data]}}
    blocks = [("side", ["FICHA TÉCNICA", f"Plato: {dish}"], ["Nº raciones: 5", "Fecha: 03/09/2026"]),
              ("table", [["Producto", "Peso neto", "Precio (€/kg)", "Importe (€)"]],
               [[r[0], f"{r[2]:.3f}".replace(".", ",") + f" {r[1]}", es(r[3]), es(r[4])] for r in rows_data]
               + [["Coste total", "", "", es(total)]],
               {"ruled": False, "align": "lrrr", "bold_last": True}),
              ("text", [f"Coste/ración: {es(r2(total / 5))} €", "PVP recomendado: 18,50 €"])]
    # The only weight printed is headed "Peso neto": it is the quantity bought, no waste told.
    cocina = kitchen_truth(dish, 5, [kitchen_line(r[0], r[2], r[1], r[3], 0, 5) for r in rows_data])
    docs.append((Doc("escandallo_cabecera_ch", "escandallo", truth, blocks, font="Georgia, serif",
                     cocina=cocina), "ch"))

    # Menu: descriptions under each dish, prices with the euro sign first.
    rnd = random.Random("menu_eur")
    items = pick_menu(rnd, ["Entrantes", "Principales", "Postres"], 3)
    blocks = [("title", "La Tasca de Rosa"), ("text", ["Cocina de mercado"])]
    for s_ in ("Entrantes", "Principales", "Postres"):
        blocks.append(("section", s_))
        for ss, n, p in items:
            if ss == s_:
                blocks.append(("gap", [(n, "€ " + es(p))]))
                blocks.append(("text", ["receta de la casa, según temporada"]))
    docs.append((Doc("menu_euro_delante_lo", "menu", menu_truth(items), blocks, font="DejaVu Sans"), "lo"))
    return docs


# ---------------------------------------------------------------------------------------


def write_truth(doc):
    with open(os.path.join(HERE, doc.name + ".json"), "w", encoding="utf-8") as f:
        json.dump(doc.truth, f, ensure_ascii=False, indent=1)
        f.write("\n")
    if doc.cocina is not None:
        with open(os.path.join(HERE, doc.name + ".cocina.json"), "w", encoding="utf-8") as f:
            json.dump(doc.cocina, f, ensure_ascii=False, indent=1)
            f.write("\n")


def main():
    args = sys.argv[1:]
    truth_only = "--solo-verdad" in args
    want = set(a for a in args if a != "--solo-verdad")
    docs = menu_docs() + till_docs() + invoice_docs() + sheet_docs() + more_docs()
    css_of = lambda f: f"'{f}'" if " " in f and "," not in f else f
    for doc, prod in docs:
        if want and doc.name not in want:
            continue
        pdf = os.path.join(HERE, doc.name + ".pdf")
        if truth_only:
            pass
        elif prod == "rl":
            RL(pdf, doc).save()
        elif prod == "lo":
            via_libreoffice(doc, pdf, css_of(doc.font))
        else:
            via_chromium(doc, pdf, css_of(doc.font))
        write_truth(doc)
        print(doc.name, prod)


if __name__ == "__main__":
    main()
