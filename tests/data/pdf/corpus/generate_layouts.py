#!/usr/bin/python3
"""Writes the second half of the document corpus: layouts as businesses print them today
(costing sheets with a label block over a ruled table, sheets with mermas, back-office
sales reports made of figure cards, closing reports with other labels, tableware invoices
with reference codes and descriptions over two lines, two-page cash-and-carry invoices,
menus with allergens or a description under each dish), and scanned copies of some of
them as photos.

Four producers: reportlab (rl), LibreOffice (lo), Chromium (ch) and groff (gr); the
scans (_foto) are pages of those, rasterised, turned a little, noised and saved as JPEG.
Every document is built from one small page model (below) that each producer draws its
own way, so the same content meets different text orders and word boxes.

    scripts/setup --generators && /usr/bin/python3 tests/data/pdf/corpus/generate_layouts.py [--solo-verdad] [NAME...]

Costing sheets also get NAME.cocina.json, the recipe the kitchen store should hold (see
generate_corpus.py); --solo-verdad rewrites the truth files only.

The tests read the committed files and never run this script.
"""
import html
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generate_corpus import HERE, RL, Doc, es, r2, rl_font, bold_of, kitchen_line, kitchen_truth, write_truth  # noqa: E402

# ---------------------------------------------------------------------------------------
# Page model, in addition to the blocks of generate_corpus:
#   ("labels", [(label, value)], ncols)   "Label: value" pairs set in ncols columns
#   ("grid", header, rows, opts)          table; a cell may hold "\n" (two lines)
#   ("cards", [(label, value)], where)    figure cards in a row; label "above" or "below"
#   ("dish", name, desc, price, extra)    a dish line, an optional description under it;
#                                         extra is an allergen note set between them
#   ("small", [lines])                    small print


class RL2(RL):
    def b_kv(self, pairs, style="twocol"):
        super().b_kv(pairs, style)

    def b_labels(self, pairs, ncols):
        w = (self.right - self.left) / ncols
        for i in range(0, len(pairs), ncols):
            self.need(14)
            for j, (label, value) in enumerate(pairs[i:i + ncols]):
                x = self.left + j * w
                self.c.setFont(self.bold, self.fs)
                self.c.drawString(x, self.y, label + ":")
                lw = self.c.stringWidth(label + ":", self.bold, self.fs)
                self.c.setFont(self.font, self.fs)
                self.c.drawString(x + lw + 4, self.y, value)
            self.y -= self.fs + 5
        self.y -= 4

    def b_grid(self, header, rows, opts):
        ncol = len(header)
        total = self.right - self.left
        widths = opts.get("widths") or [2] + [1] * (ncol - 1)
        s = sum(widths)
        widths = [w * total / s for w in widths]
        align = opts.get("align", "l" + "r" * (ncol - 1))
        ruled = opts.get("ruled", True)
        fs = self.fs - (1 if opts.get("small") else 0)
        line_h = fs + 3
        top = self.y + fs + 3
        ys = [top]
        for i, row in enumerate([header] + rows):
            bold = i == 0 or (opts.get("bold_last") and i == len(rows))
            nlines = max(len(str(c).split("\n")) for c in row)
            self.need(nlines * line_h + 6)
            if self.y + fs + 3 > ys[-1] + 1:  # new page
                top = self.y + fs + 3
                ys = [top]
            x = self.left
            for j, cell in enumerate(row):
                font = self.bold if bold else self.font
                for k, part in enumerate(str(cell).split("\n")):
                    f = font if k == 0 else self.font
                    sz = fs if k == 0 else fs - 1
                    self.c.setFont(f, sz)
                    yy = self.y - k * line_h
                    if align[j] == "r":
                        self.c.drawRightString(x + widths[j] - 4, yy, part)
                    elif align[j] == "c":
                        self.c.drawCentredString(x + widths[j] / 2, yy, part)
                    else:
                        self.c.drawString(x + 4, yy, part)
                x += widths[j]
            self.y -= nlines * line_h + 5
            ys.append(self.y + fs + 3)
            if ruled:
                self.c.setLineWidth(0.5)
                self.c.line(self.left, ys[-2], self.right, ys[-2])
                self.c.line(self.left, ys[-1], self.right, ys[-1])
                x = self.left
                for w in widths + [0]:
                    self.c.line(x, ys[-2], x, ys[-1])
                    x += w
            elif i == 0:
                self.c.line(self.left, ys[-1] + 1, self.right, ys[-1] + 1)
        self.y -= 8

    def b_cards(self, cards, where):
        n = len(cards)
        gap = 10
        w = (self.right - self.left - gap * (n - 1)) / n
        self.need(60)
        top = self.y + 12
        for i, (label, value) in enumerate(cards):
            x = self.left + i * (w + gap)
            self.c.setLineWidth(0.8)
            self.c.roundRect(x, top - 52, w, 52, 6)
            small, big = (self.y - 2, self.y - 30) if where == "above" else (self.y - 36, self.y - 14)
            self.c.setFont(self.font, 7.5)
            self.c.drawString(x + 8, small, label.upper() if where == "above" else label)
            self.c.setFont(self.bold, 17)
            self.c.drawString(x + 8, big, value)
        self.y = top - 70

    def b_dish(self, name, desc, price, extra):
        self.need(30)
        self.c.setFont(self.bold, self.fs + 1)
        self.c.drawString(self.left, self.y, name)
        if extra:
            w = self.c.stringWidth(name, self.bold, self.fs + 1)
            self.c.setFont(self.font, self.fs - 2)
            self.c.drawString(self.left + w + 8, self.y, extra)
        self.c.setFont(self.bold, self.fs + 1)
        self.c.drawRightString(self.right, self.y, price)
        self.y -= self.fs + 4
        if desc:
            self.c.setFont("Helvetica-Oblique" if self.font == "Helvetica" else self.font, self.fs - 1)
            self.c.drawString(self.left + 6, self.y, desc)
            self.y -= self.fs + 3
        self.y -= 4

    def b_small(self, lines):
        for t in lines:
            self.line(t, size=self.fs - 2)


def h(t):
    return html.escape(str(t)).replace("\n", "<br>")


def html_body(blocks, for_lo):
    out = []
    for b in blocks:
        kind = b[0]
        if kind == "title":
            out.append(f"<h1>{h(b[1])}</h1>")
        elif kind == "section":
            out.append(f"<h3>{h(b[1])}</h3>")
        elif kind == "text":
            out.append("<p>" + "<br>".join(h(t) for t in b[1]) + "</p>")
        elif kind == "small":
            out.append('<p style="font-size:8pt">' + "<br>".join(h(t) for t in b[1]) + "</p>")
        elif kind == "labels":
            pairs, ncols = b[1], b[2]
            out.append('<table width="100%" cellpadding="2">')
            for i in range(0, len(pairs), ncols):
                out.append("<tr>" + "".join(f"<td><b>{h(a)}:</b> {h(v)}</td>" for a, v in pairs[i:i + ncols])
                           + "</tr>")
            out.append("</table>")
        elif kind == "grid":
            header, rows, opts = b[1], b[2], b[3]
            align = opts.get("align", "l" + "r" * (len(header) - 1))
            css = {"l": "left", "r": "right", "c": "center"}
            ruled = opts.get("ruled", True)
            bd = "border:1px solid #555;" if ruled else ""
            widths = opts.get("widths")
            fs = "font-size:9pt;" if opts.get("small") else ""
            out.append(f'<table width="100%" cellspacing="0" cellpadding="4" border="{1 if ruled else 0}" '
                       f'style="border-collapse:collapse;{fs}">')
            out.append("<tr>" + "".join(
                f'<th style="{bd}text-align:{css[align[j]]}"'
                + (f' width="{int(100 * widths[j] / sum(widths))}%"' if widths else "")
                + f">{h(c)}</th>" for j, c in enumerate(header)) + "</tr>")
            for i, row in enumerate(rows):
                bold = opts.get("bold_last") and i == len(rows) - 1
                cells = []
                for j, c in enumerate(row):
                    parts = str(c).split("\n")
                    inner = h(parts[0]) + "".join(f'<br><span style="font-size:8pt">{h(p)}</span>'
                                                   for p in parts[1:])
                    if bold:
                        inner = f"<b>{inner}</b>"
                    cells.append(f'<td valign="top" style="{bd}text-align:{css[align[j]]}">{inner}</td>')
                out.append("<tr>" + "".join(cells) + "</tr>")
            out.append("</table>")
        elif kind == "cards":
            cards, where = b[1], b[2]
            if for_lo:
                # Writer's HTML import knows no flex boxes: cards are cells of a bordered table.
                out.append('<table width="100%" cellspacing="8" cellpadding="8"><tr>')
                for label, value in cards:
                    lab = f'<font size="1">{h(label)}</font>'
                    val = f'<font size="5"><b>{h(value)}</b></font>'
                    inner = f"{lab}<br>{val}" if where == "above" else f"{val}<br>{lab}"
                    out.append(f'<td style="border:1px solid #888">{inner}</td>')
                out.append("</tr></table>")
            else:
                out.append('<div style="display:flex;gap:12px;margin:10px 0">')
                for label, value in cards:
                    lab = (f'<div style="font-size:7.5pt;color:#555;text-transform:uppercase;'
                           f'letter-spacing:.5px">{h(label)}</div>')
                    val = f'<div style="font-size:19pt;font-weight:700">{h(value)}</div>'
                    inner = lab + val if where == "above" else val + lab
                    out.append(f'<div style="flex:1;border:1px solid #ccc;border-radius:8px;'
                               f'padding:10px">{inner}</div>')
                out.append("</div>")
        elif kind == "dish":
            name, desc, price, extra = b[1:]
            ex = f' <span style="font-size:7pt;color:#666">{h(extra)}</span>' if extra else ""
            ds = f'<br><i style="font-size:9pt">{h(desc)}</i>' if desc else ""
            out.append(f'<table width="100%" cellpadding="1"><tr><td><b>{h(name)}</b>{ex}{ds}</td>'
                       f'<td align="right" valign="top" nowrap><b>{h(price)}</b></td></tr></table>')
        elif kind == "kv":
            out.append('<table width="100%">' + "".join(
                f'<tr><td>{h(a)}</td><td align="right" nowrap>{h(v)}</td></tr>' for a, v in b[1])
                + "</table>")
        else:
            raise ValueError(kind)
    return "\n".join(out)


def html_page(doc, for_lo):
    font = doc.font
    return f"""<!DOCTYPE html>
<html lang="es"><head><meta charset="utf-8"><title>{h(doc.name)}</title>
<style>
body {{ font-family: {font}; font-size: 10pt; margin: 0; }}
h1 {{ font-size: 17pt; margin: 0 0 6px 0; }}
h3 {{ font-size: 11pt; margin: 12px 0 4px 0; }}
p {{ margin: 4px 0; }}
</style></head><body>
{html_body(doc.blocks, for_lo)}
</body></html>
"""


_LO_PROFILE = []


def via_libreoffice(doc, pdf_path):
    if not _LO_PROFILE:
        _LO_PROFILE.append(tempfile.mkdtemp())
    tmp = tempfile.mkdtemp()
    src = os.path.join(tmp, doc.name + ".html")
    with open(src, "w", encoding="utf-8") as f:
        f.write(html_page(doc, True))
    subprocess.run(["soffice", "--headless", f"-env:UserInstallation=file://{_LO_PROFILE[0]}",
                    "--infilter=HTML (StarWriter)", "--convert-to", "pdf:writer_pdf_Export",
                    "--outdir", tmp, src], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    shutil.move(os.path.join(tmp, doc.name + ".pdf"), pdf_path)
    shutil.rmtree(tmp, ignore_errors=True)


def via_chromium(doc, pdf_path):
    tmp = tempfile.mkdtemp()
    src = os.path.join(tmp, doc.name + ".html")
    with open(src, "w", encoding="utf-8") as f:
        f.write(html_page(doc, False))
    subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", f"--user-data-dir={tmp}/profile",
                    "--no-pdf-header-footer", f"--print-to-pdf={pdf_path}", "file://" + src],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.rmtree(tmp, ignore_errors=True)


# ---------------------------------------------------------------------------------------
# groff (ms macros, tbl tables), typeset to PDF by gropdf.


def g(t):
    t = str(t).replace("\\", "\\e")
    if t.startswith(".") or t.startswith("'"):
        t = "\\&" + t
    return t


def groff_source(doc):
    out = [".nr PS 10", ".nr VS 12", ".nr HM 0.6i", ".nr LL 6.5i", ".ds CH", ".nr HY 0", ".LP", ".nh"]
    for b in doc.blocks:
        kind = b[0]
        if kind == "title":
            out += [".LP", f"\\s+6\\fB{g(b[1])}\\fP\\s-6", ".sp 0.4"]
        elif kind == "section":
            out += [".sp 0.5", f"\\fB{g(b[1])}\\fP", ".br"]
        elif kind in ("text", "small"):
            down, up = ("\\s-2", "\\s+2") if kind == "small" else ("", "")
            out += [".LP"] + [down + g(t) + up + "\n.br" for t in b[1]]
        elif kind == "labels":
            pairs, ncols = b[1], b[2]
            out += [".TS", "tab(@);", " ".join(["l"] * ncols) + "."]
            for i in range(0, len(pairs), ncols):
                out.append("@".join(f"\\fB{g(a)}:\\fP {g(v)}" for a, v in pairs[i:i + ncols]))
            out += [".TE"]
        elif kind == "grid":
            header, rows, opts = b[1], b[2], b[3]
            align = opts.get("align", "l" + "r" * (len(header) - 1))
            ruled = opts.get("ruled", True)
            column_format = " ".join(("l" if a == "l" else "r" if a == "r" else "c") for a in align)
            if "\n" in "".join(str(c) for r in rows for c in r):
                column_format = column_format.replace("l", "lx", 1)
            out += [".TS", ("box tab(@);" if ruled else "tab(@);"),
                    " ".join("cB" for _ in header), column_format + "."]
            if any("\n" in str(c) for c in header):
                out.append("@".join("T{\n" + "\n.br\n".join(g(p) for p in str(c).split("\n")) + "\nT}"
                                    for c in header))
            else:
                out.append("@".join(g(c) for c in header))
            out.append("_")
            for i, row in enumerate(rows):
                if any("\n" in str(c) for c in row):
                    cells = []
                    for c in row:
                        parts = str(c).split("\n")
                        cells.append("T{\n" + g(parts[0]) + "".join("\n.br\n\\s-1" + g(p) + "\\s+1" for p in parts[1:])
                                     + "\nT}")
                    out.append("@".join(cells))
                else:
                    bold = opts.get("bold_last") and i == len(rows) - 1
                    out.append("@".join((f"\\fB{g(c)}\\fP" if bold and c else g(c)) for c in row))
                if ruled:
                    out.append("_")
            out += [".TE"]
        elif kind == "cards":
            cards, where = b[1], b[2]
            out += [".TS", "allbox expand tab(@);", " ".join(["lx"] * len(cards)) + "."]
            labs = "@".join(f"\\s-3{g(l)}\\s+3" for l, _ in cards)
            vals = "@".join(f"\\s+5\\fB{g(v)}\\fP\\s-5" for _, v in cards)
            cells = []
            for l, v in cards:
                lab, val = f"\\s-3{g(l)}\\s+3", f"\\s+5\\fB{g(v)}\\fP\\s-5"
                first, second = (lab, val) if where == "above" else (val, lab)
                cells.append(f"T{{\n{first}\n.br\n{second}\nT}}")
            out.append("@".join(cells))
            out += [".TE"]
            del labs, vals
        elif kind == "dish":
            name, desc, price, extra = b[1:]
            ex = f" \\s-3{g(extra)}\\s+3" if extra else ""
            out += [".TS", "tab(@) expand;", "lx r.", f"\\fB{g(name)}\\fP{ex}@\\fB{g(price)}\\fP"]
            if desc:
                out += [f"\\s-1\\fI{g(desc)}\\fP\\s+1@"]
            out += [".TE"]
        elif kind == "kv":
            out += [".TS", "tab(@) expand;", "lx r."] + [f"{g(a)}@{g(v)}" for a, v in b[1]] + [".TE"]
        else:
            raise ValueError(kind)
    return "\n".join(out) + "\n"


def via_groff(doc, pdf_path):
    src = groff_source(doc)
    pdf = subprocess.run(["groff", "-k", "-Kutf8", "-t", "-ms", "-Tpdf", "-P-pa4"], input=src.encode("utf-8"),
                         check=True, capture_output=True).stdout
    with open(pdf_path, "wb") as f:
        f.write(pdf)


# ---------------------------------------------------------------------------------------
# Scans: the first page at 150-200 dpi, turned 1-3 degrees, a little noise, JPEG.


def scan_of(pdf_path, out_path, seed):
    from PIL import Image, ImageFilter
    import numpy as np
    rnd = random.Random(seed)
    dpi = rnd.choice([150, 160, 175])
    tmp = tempfile.mkdtemp()
    subprocess.run(["pdftoppm", "-r", str(dpi), "-gray", "-f", "1", "-l", "1", "-png", pdf_path,
                    os.path.join(tmp, "p")], check=True)
    page = Image.open(os.path.join(tmp, os.listdir(tmp)[0])).convert("L")
    angle = rnd.choice([-1, 1]) * rnd.uniform(1.0, 3.0)
    page = page.rotate(angle, resample=Image.BICUBIC, expand=True, fillcolor=235)
    a = np.asarray(page).astype("float32")
    nrnd = np.random.default_rng(zlib.crc32(seed.encode()))
    a = a * rnd.uniform(0.85, 0.95) + 14 + nrnd.normal(0, 6, a.shape)
    page = Image.fromarray(a.clip(0, 255).astype("uint8")).filter(ImageFilter.GaussianBlur(0.5))
    page.save(out_path, "JPEG", quality=rnd.choice([45, 55, 60]))
    shutil.rmtree(tmp, ignore_errors=True)


# ---------------------------------------------------------------------------------------
# Content

RESTAURANTS = ["Taberna El Rincón de Martina", "Casa Benigna", "Bar Restaurante Los Arcos",
               "Mesón La Bodeguilla", "Restaurante Alameda", "Asador Peña Blanca",
               "La Cantina de Javi", "Marisquería O Porto", "Gastrobar Sal y Brasa",
               "Restaurante Villa Lola", "Casa Pepe Cocina Tradicional", "El Patio de Triana"]

PRODUCERS = ["rl", "lo", "ch", "gr"]
FONTS = {"rl": ["Helvetica", "Times-Roman", "DejaVuSans"],
         "lo": ["'Liberation Sans'", "'DejaVu Serif'", "'Liberation Serif'"],
         "ch": ["'DejaVu Sans'", "Georgia, serif", "'Liberation Sans', Arial"],
         "gr": ["T"]}

# Costing sheets: (dish, category, portions, minutes, [(ingredient, qty, unit, unit price)]).
SHEETS = [
    ("Lasaña de carne", "Principales", 8, 90,
     [("Placas de lasaña", 0.5, "kg", 3.40), ("Carne picada mixta", 1.2, "kg", 7.90),
      ("Tomate triturado", 0.8, "kg", 1.35), ("Cebolla", 0.3, "kg", 1.10), ("Leche entera", 1.0, "L", 0.98),
      ("Mantequilla", 0.08, "kg", 9.50), ("Harina de trigo", 0.08, "kg", 0.85),
      ("Queso rallado", 0.25, "kg", 11.20), ("Nuez moscada", 1, "sobre", 0.45)]),
    ("Crema de calabaza", "Entrantes", 6, 45,
     [("Calabaza", 1.5, "kg", 1.20), ("Puerro", 0.3, "kg", 2.40), ("Patata", 0.4, "kg", 0.95),
      ("Nata para cocinar", 0.2, "L", 3.10), ("Caldo de verduras", 1.0, "L", 1.45),
      ("Pipas de calabaza", 0.05, "kg", 14.00), ("Aceite de oliva virgen extra", 0.04, "L", 9.20)]),
    ("Tataki de atún", "Principales", 4, 25,
     [("Lomo de atún rojo", 0.6, "kg", 28.50), ("Sésamo tostado", 0.03, "kg", 8.00),
      ("Salsa de soja", 0.05, "L", 6.20), ("Jengibre fresco", 0.02, "kg", 7.50),
      ("Cebollino", 1, "manojo", 0.90), ("Wakame", 0.05, "kg", 22.00)]),
    ("Tarta de manzana", "Postres", 10, 70,
     [("Masa quebrada", 0.4, "kg", 4.60), ("Manzana golden", 1.2, "kg", 1.75), ("Azúcar", 0.15, "kg", 1.05),
      ("Huevos", 4, "ud", 0.22), ("Nata líquida 35%", 0.25, "L", 4.30), ("Mermelada de albaricoque", 0.1, "kg", 5.40)]),
    ("Arroz meloso de bogavante", "Principales", 4, 60,
     [("Bogavante", 1.0, "kg", 32.00), ("Arroz bomba", 0.35, "kg", 3.60), ("Fumet de pescado", 1.2, "L", 2.20),
      ("Tomate rallado", 0.2, "kg", 1.90), ("Ñora", 2, "ud", 0.35), ("Ajo", 0.02, "kg", 6.00),
      ("Azafrán", 0.2, "g", 7.50)]),
    ("Ensaladilla rusa", "Entrantes", 6, 40,
     [("Patata", 1.0, "kg", 0.95), ("Zanahoria", 0.2, "kg", 0.90), ("Guisantes", 0.15, "kg", 3.20),
      ("Atún en aceite", 0.25, "kg", 12.80), ("Mayonesa", 0.3, "kg", 4.10), ("Huevo", 3, "ud", 0.22),
      ("Aceitunas", 0.08, "kg", 5.50)]),
    ("Rabo de toro estofado", "Principales", 6, 240,
     [("Rabo de toro", 2.0, "kg", 14.90), ("Vino tinto", 0.5, "L", 4.20), ("Cebolla", 0.4, "kg", 1.10),
      ("Zanahoria", 0.3, "kg", 0.90), ("Pimiento rojo", 0.2, "kg", 2.60), ("Laurel", 1, "sobre", 0.60),
      ("Caldo de carne", 0.8, "L", 1.80)]),
    ("Pollo al curry con arroz basmati", "Principales", 5, 50,
     [("Muslo de pollo deshuesado", 1.0, "kg", 6.80), ("Arroz basmati", 0.4, "kg", 2.90),
      ("Leche de coco", 0.4, "L", 3.70), ("Curry en polvo", 1, "sobre", 0.85), ("Cebolla", 0.25, "kg", 1.10),
      ("Cilantro", 1, "manojo", 0.75)]),
    ("Flan de huevo", "Postres", 8, 60,
     [("Leche entera", 1.0, "L", 0.98), ("Huevos", 6, "ud", 0.22), ("Azúcar", 0.2, "kg", 1.05),
      ("Vainilla en rama", 1, "ud", 1.90)]),
    ("Hamburguesa de vaca madurada", "Principales", 10, 35,
     [("Carne de vaca madurada picada", 1.8, "kg", 15.50), ("Pan brioche", 10, "ud", 0.48),
      ("Queso cheddar", 0.2, "kg", 10.40), ("Bacon ahumado", 0.3, "kg", 9.80), ("Lechuga", 1, "ud", 0.70),
      ("Tomate", 0.5, "kg", 1.90), ("Cebolla morada", 0.2, "kg", 1.60)]),
    ("Salmorejo", "Entrantes", 8, 20,
     [("Tomate pera", 2.0, "kg", 1.45), ("Pan de telera", 0.3, "kg", 2.20), ("Aceite de oliva virgen extra", 0.2, "L", 9.20),
      ("Ajo", 0.01, "kg", 6.00), ("Jamón serrano", 0.1, "kg", 16.00), ("Huevo", 2, "ud", 0.22)]),
    ("Pulpo a la brasa con parmentier", "Principales", 4, 75,
     [("Pata de pulpo cocida", 0.8, "kg", 31.00), ("Patata", 0.6, "kg", 0.95), ("Mantequilla", 0.05, "kg", 9.50),
      ("Pimentón de la Vera", 1, "sobre", 0.55), ("Aceite de oliva virgen extra", 0.05, "L", 9.20)]),
]

# Merma sheets: (ingredient, gross kg, merma %, price per kg).
MERMA_SHEETS = [
    ("Lubina al horno con verduras", 4,
     [("Lubina entera", 2.0, 45, 12.50), ("Patata", 0.8, 18, 0.95), ("Cebolla", 0.3, 10, 1.10),
      ("Pimiento rojo", 0.3, 20, 2.60), ("Limón", 0.2, 30, 1.90)]),
    ("Alcachofas con jamón", 4,
     [("Alcachofa", 2.0, 60, 3.20), ("Jamón serrano", 0.12, 5, 16.00), ("Ajo", 0.02, 15, 6.00),
      ("Vino blanco", 0.1, 0, 3.40)]),
    ("Solomillo Wellington", 6,
     [("Solomillo de vaca", 1.4, 12, 34.00), ("Champiñón", 0.5, 8, 3.90), ("Hojaldre", 0.4, 0, 5.20),
      ("Jamón cocido", 0.15, 0, 9.60), ("Huevo", 0.06, 12, 3.70)]),
    ("Merluza a la romana", 5,
     [("Merluza fresca", 1.6, 40, 13.80), ("Harina de trigo", 0.15, 0, 0.85), ("Huevo", 0.2, 12, 3.70),
      ("Limón", 0.2, 30, 1.90), ("Lechuga", 0.3, 25, 1.80)]),
    ("Ensalada de piña y langostinos", 4,
     [("Piña natural", 1.2, 45, 1.90), ("Langostino cocido", 0.5, 50, 14.00), ("Lechuga iceberg", 0.4, 22, 1.60),
      ("Salsa rosa", 0.12, 0, 4.80)]),
]


def money(v, euro):
    return es(v) + (" €" if euro else "")


def qty_text(q, unit):
    if unit in ("ud", "sobre", "manojo") or float(q).is_integer() and q >= 1 and unit != "kg":
        return str(int(q)) if float(q).is_integer() else es(q).rstrip("0").rstrip(",")
    return f"{q:.3f}".replace(".", ",")


def sheet_docs():
    docs = []
    for i in range(len(SHEETS) + 6):
        dish, cat, portions, minutes, ings = SHEETS[i % len(SHEETS)]
        prod = PRODUCERS[(i + i // len(SHEETS)) % 4]
        rnd = random.Random(f"sheet{i}")
        font = rnd.choice(FONTS[prod])
        lines = [(n, q, u, p, r2(q * p)) for n, q, u, p in ings]
        total = r2(sum(l[4] for l in lines))
        euro = rnd.random() < 0.5
        truth = {"tipo_documento": "escandallo", "escandallo": {
            "plato": dish, "raciones": portions, "coste_total": total, "coste_racion": total / portions,
            "ingredientes": [{"ingrediente": l[0], "coste": l[4]} for l in lines]}}
        layout = (i + i // len(SHEETS)) % 3
        if layout == 0:
            # Label block over a ruled table with a unit column and a total row.
            labels = [("Plato", dish), ("Categoría", cat), ("Raciones", str(portions)),
                      ("Tiempo de elaboración", f"{minutes} min")]
            head = ["Ingrediente", "Cantidad", "Unidad", "Precio unitario", "Coste"]
            rows = [[n, qty_text(q, u), u, money(p, euro), money(c, euro)] for n, q, u, p, c in lines]
            rows.append(["COSTE TOTAL", "", "", "", money(total, euro)])
            blocks = [("title", "Ficha de escandallo"), ("labels", labels, 2),
                      ("grid", head, rows, {"align": "lrcrr", "widths": [3.2, 1.1, 0.9, 1.5, 1.3], "bold_last": True}),
                      ("text", [f"Coste por ración: {money(r2(total / portions), True)}",
                                f"Precio de venta recomendado: {money(r2(total / portions * 3.6), True)}"])]
        elif layout == 1:
            # The dish name as title, portions under it, a short head, a total line under the table.
            head = ["Ingrediente", "Cant.", "Ud.", "€/ud.", "Importe"]
            rows = [[n, qty_text(q, u), u, es(p), es(c)] for n, q, u, p, c in lines]
            blocks = [("title", dish), ("text", [f"Porciones: {portions}", f"Familia: {cat}"]),
                      ("grid", head, rows, {"align": "lrlrr", "ruled": rnd.random() < 0.5,
                                             "widths": [3, 1, 0.8, 1.1, 1.2]}),
                      ("kv", [("Coste total de la receta", money(total, True)),
                              ("Coste por porción", money(r2(total / portions), True))]),
                      ("small", [f"Revisado por cocina · {rnd.randint(1, 28):02d}/0{rnd.randint(1, 9)}/2026"])]
        else:
            # Two columns of labels, quantities in grams, an elaboration note under the table.
            labels = [("Receta", dish), ("Nº de raciones", str(portions)), ("Sección", cat),
                      ("Elaborado por", rnd.choice(["Chef Marta Ruiz", "Jefe de cocina: A. Prieto", "Lucía G."]))]
            head = ["Ingrediente", "Unidad", "Cantidad", "Precio unitario", "Coste"]
            rows = [[n, u, qty_text(q, u), money(p, euro), money(c, euro)] for n, q, u, p, c in lines]
            rows.append(["Total", "", "", "", money(total, euro)])
            blocks = [("title", "Escandallo"), ("labels", labels, 2),
                      ("grid", head, rows, {"align": "llrrr", "widths": [3, 0.9, 1, 1.5, 1.2], "bold_last": True}),
                      ("section", "Elaboración"),
                      ("text", ["Preparar la mise en place y cocinar según la ficha.",
                                f"Tiempo total: {minutes} minutos."])]
        cocina = kitchen_truth(dish, portions, [kitchen_line(n, q, u, p, 0, portions) for n, q, u, p, c in lines])
        docs.append((Doc(f"escandallo_bloque_{i:02d}_{prod}", "escandallo", truth, blocks, font=font,
                         cocina=cocina), prod))

    for i, (dish, portions, ings) in enumerate(MERMA_SHEETS):
        prod = PRODUCERS[(i + 1) % 4]
        rnd = random.Random(f"merma{i}")
        font = rnd.choice(FONTS[prod])
        lines = []
        for n, gross, merma, price in ings:
            net = r2(gross * (100 - merma) / 100)
            cost = r2(gross * price)  # the gross weight is what is bought
            lines.append((n, gross, merma, net, price, cost))
        total = r2(sum(l[5] for l in lines))
        truth = {"tipo_documento": "escandallo", "escandallo": {
            "plato": dish, "raciones": portions, "coste_total": total, "coste_racion": total / portions,
            "ingredientes": [{"ingrediente": l[0], "coste": l[5]} for l in lines]}}
        if i % 2 == 0:
            head = ["Ingrediente", "Peso bruto (kg)", "Merma %", "Peso neto (kg)", "Precio €/kg", "Coste €"]
            rows = [[n, es(gr_), f"{m} %", es(nt), es(p), es(c)] for n, gr_, m, nt, p, c in lines]
            rows.append(["Coste total", "", "", "", "", es(total)])
        else:
            head = ["Género", "P. bruto", "Rend. %", "P. neto", "Coste bruto", "Precio kg"]
            rows = [[n, es(gr_), f"{100 - m}%", es(nt), es(c), es(p)] for n, gr_, m, nt, p, c in lines]
            rows.append(["TOTAL", "", "", "", es(total), ""])
        blocks = [("title", f"Ficha técnica: {dish}"), ("labels", [("Raciones", str(portions)),
                                                                  ("Fecha", f"1{i}/10/2026")], 2),
                  ("grid", head, rows, {"align": "lrrrrr", "widths": [3, 1.2, 1, 1.2, 1.2, 1.1], "bold_last": True}),
                  ("text", [f"Coste por ración: {es(r2(total / portions))} €"])]
        cocina = kitchen_truth(dish, portions, [kitchen_line(n, gr_, "kg", p, m, portions)
                                                for n, gr_, m, nt, p, c in lines])
        docs.append((Doc(f"escandallo_merma_{i:02d}_{prod}", "escandallo", truth, blocks, font=font,
                         cocina=cocina), prod))
    return docs + two_line_header_docs()


def two_line_header_docs():
    """Costing sheets whose column heads are printed over two lines ("Cantidad" above
    "bruta (kg)"), next to heads of one line that each producer sets at the top, the middle
    or the foot of the header. The truth also holds each line's quantity, unit and waste as
    printed (the extraction's JSON leaves them out; tests/pdf reads them)."""
    docs = []
    for i in range(8):
        prod = PRODUCERS[i % 4]
        rnd = random.Random(f"dos_lineas{i}")
        font = rnd.choice(FONTS[prod])
        layout = i % 3
        if layout == 0:
            # All in kilos: the unit is told once, in the head.
            dish, portions, ings = MERMA_SHEETS[i % len(MERMA_SHEETS)]
            lines = [(n, gr_, m, p, r2(gr_ * p)) for n, gr_, m, p in ings]
            head = ["Ingrediente", "Cantidad\nbruta (kg)", "Merma\n(%)", "Precio\n€/kg", "Coste\ntotal"]
            rows = [[n, f"{q:.3f}".replace(".", ","), str(m), es(p), es(c)] for n, q, m, p, c in lines]
            details = [{"cantidad": f"{q:.3f}".replace(".", ","), "medida": "kg", "merma": str(m)}
                       for n, q, m, p, c in lines]
            align, widths = "lrrrr", [3, 1.3, 1, 1.1, 1.1]
            labels = [("Plato", dish), ("Raciones", str(portions)), ("Fecha", f"{10 + i:02d}/02/2026")]
        elif layout == 1:
            dish, cat, portions, minutes, ings = SHEETS[(i * 5) % len(SHEETS)]
            lines = [(n, q, u, p, r2(q * p)) for n, q, u, p in ings]
            head = ["Ingrediente", "Cantidad\nbruta", "Unidad\nde compra", "Precio\nunitario (€)",
                    "Coste\ntotal (€)"]
            rows = [[n, qty_text(q, u), u, es(p), es(c)] for n, q, u, p, c in lines]
            details = [{"cantidad": qty_text(q, u), "medida": u, "merma": ""} for n, q, u, p, c in lines]
            align, widths = "lrcrr", [3, 1.1, 1.1, 1.3, 1.2]
            labels = [("Plato", dish), ("Raciones", str(portions)), ("Familia", cat),
                      ("Fecha", f"0{1 + i % 9}/03/2026")]
        else:
            dish, portions, ings = MERMA_SHEETS[(i + 2) % len(MERMA_SHEETS)]
            lines = [(n, gr_, m, p, r2(gr_ * p)) for n, gr_, m, p in ings]
            head = ["Género", "Peso\nbruto", "Merma", "Peso\nneto", "Precio\n€/kg", "Coste\n€"]
            rows = [[n, f"{es(q)} kg", f"{m} %", f"{es(r2(q * (100 - m) / 100))} kg", es(p), es(c)]
                    for n, q, m, p, c in lines]
            details = [{"cantidad": f"{es(q)} kg", "medida": "", "merma": f"{m} %"} for n, q, m, p, c in lines]
            align, widths = "lrrrrr", [3, 1.1, 0.9, 1.1, 1, 1]
            labels = [("Plato", dish), ("Raciones", str(portions)), ("Fecha", f"2{i % 8}/01/2026")]
        total = r2(sum(l[-1] for l in lines))
        rows.append(["Coste total"] + [""] * (len(head) - 2) + [es(total)])
        truth = {"tipo_documento": "escandallo", "escandallo": {
            "plato": dish, "raciones": portions, "coste_total": total, "coste_racion": total / portions,
            "ingredientes": [dict({"ingrediente": l[0], "coste": l[-1]}, **d) for l, d in zip(lines, details)]}}
        blocks = [("title", rnd.choice(["Escandallo", "Ficha de escandallo", "ESCANDALLO"])),
                  ("labels", labels, 2),
                  ("grid", head, rows, {"align": align, "widths": widths, "bold_last": True,
                                        "ruled": i % 2 == 0}),
                  ("text", [f"Coste por ración: {money(r2(total / portions), True)}"])]
        docs.append((Doc(f"escandallo_dos_lineas_{i:02d}_{prod}", "escandallo", truth, blocks, font=font), prod))


# ---------------------------------------------------------------------------------------
# Costing sheets as owners lay out the quantities: grams under a price per kilo, a unit
# column with the price of that unit, yields instead of waste, whole batches, the unit
# written in the quantity cell, gross and net weights side by side.
# Each line: (ingredient, quantity in its unit of use for the batch, unit of use, price of
# that unit, waste %).

KITCHEN_RECIPES = {
    "croquetas": ("Croquetas de boletus", 10,
                  [("Harina de trigo", 0.12, "kg", 0.85, 0), ("Mantequilla", 0.1, "kg", 9.50, 0),
                   ("Boletus", 0.25, "kg", 24.00, 0), ("Cebolla", 0.15, "kg", 1.10, 0),
                   ("Pan rallado", 0.2, "kg", 2.10, 0), ("Queso parmesano", 0.04, "kg", 22.00, 0)]),
    "solomillo": ("Solomillo de cerdo a la mostaza", 4,
                  [("Solomillo de cerdo", 0.7, "kg", 8.90, 0), ("Mostaza antigua", 0.06, "kg", 7.20, 0),
                   ("Chalota", 0.1, "kg", 4.50, 0), ("Patata", 0.4, "kg", 0.95, 0),
                   ("Mantequilla", 0.03, "kg", 9.50, 0)]),
    "albondigas": ("Albóndigas en salsa", 8,
                   [("Carne picada de ternera", 1.0, "kg", 9.80, 0), ("Pan rallado", 0.08, "kg", 2.10, 0),
                    ("Huevo", 2, "ud", 0.22, 0), ("Ajo", 0.015, "kg", 6.00, 0), ("Perejil", 0.01, "kg", 12.00, 0),
                    ("Tomate triturado", 0.6, "kg", 1.35, 0), ("Vino blanco", 0.15, "l", 3.40, 0)]),
    "pollo": ("Pollo al ajillo", 5,
              [("Pollo de corral troceado", 1.8, "kg", 6.90, 0), ("Ajo", 0.05, "kg", 6.00, 0),
               ("Vino fino", 0.15, "l", 7.50, 0), ("Aceite de oliva", 0.12, "l", 6.40, 0),
               ("Guindilla", 2, "ud", 0.10, 0)]),
    "lubina": ("Lubina a la sal", 4,
               [("Lubina", 1.6, "kg", 12.50, 50), ("Sal gorda", 2.0, "kg", 0.45, 0),
                ("Limón", 0.2, "kg", 1.90, 30), ("Aceite de oliva virgen extra", 0.06, "l", 9.20, 0)]),
    "cordero": ("Paletilla de cordero asada", 6,
                [("Paletilla de cordero", 2.4, "kg", 16.50, 35), ("Patata", 1.0, "kg", 0.95, 15),
                 ("Ajo", 0.03, "kg", 6.00, 15), ("Romero fresco", 0.02, "kg", 18.00, 30),
                 ("Cebolla", 0.3, "kg", 1.10, 10)]),
    "tortilla": ("Tortilla de patatas", 8,
                 [("Patata agria", 1.5, "kg", 0.95, 0), ("Huevo", 10, "ud", 0.22, 0),
                  ("Cebolla", 0.3, "kg", 1.10, 0), ("Aceite de oliva", 0.25, "l", 6.40, 0),
                  ("Sal", 0.01, "kg", 0.60, 0)]),
    "risotto": ("Risotto de setas", 6,
                [("Arroz carnaroli", 0.45, "kg", 4.80, 0), ("Setas variadas", 0.5, "kg", 14.00, 0),
                 ("Parmesano", 0.12, "kg", 22.00, 0), ("Caldo de verduras", 1.5, "l", 1.45, 0),
                 ("Mantequilla", 0.06, "kg", 9.50, 0), ("Vino blanco", 0.1, "l", 3.40, 0)]),
    "ventresca": ("Ensalada de ventresca", 4,
                  [("Tomate de temporada", 0.8, "kg", 2.60, 0), ("Ventresca de atún", 0.2, "kg", 32.00, 0),
                   ("Cebolleta", 0.15, "kg", 1.80, 0), ("Huevo", 2, "ud", 0.22, 0),
                   ("Aceitunas negras", 0.06, "kg", 5.50, 0), ("Aceite de oliva virgen extra", 0.05, "l", 9.20, 0)]),
    "pimientos": ("Pimientos rellenos de bacalao", 6,
                  [("Pimiento del piquillo", 0.5, "kg", 9.60, 0), ("Bacalao desalado", 0.6, "kg", 18.00, 10),
                   ("Cebolla", 0.2, "kg", 1.10, 10), ("Harina de trigo", 0.05, "kg", 0.85, 0),
                   ("Gamba pelada", 0.25, "kg", 15.00, 4)]),
    "puerros": ("Crema de puerros", 6,
                [("Puerro", 0.9, "kg", 2.40, 30), ("Patata", 0.5, "kg", 0.95, 15), ("Cebolla", 0.2, "kg", 1.10, 10),
                 ("Mantequilla", 0.04, "kg", 9.50, 0), ("Nata para cocinar", 0.2, "l", 3.10, 0),
                 ("Caldo de pollo", 1.2, "l", 1.60, 0)]),
}


def grams(q):
    return str(int(round(q * 1000)))


def in_cell(q, u):
    """The quantity with its unit, as a person writes it: "250 g", "0,5 l", "2 ud"."""
    if u == "ud":
        return f"{int(q)} ud"
    if q < 1:
        small = "g" if u == "kg" else "ml"
        return f"{grams(q)} {small}"
    return f"{es(q).rstrip('0').rstrip(',')} {u}"


def kitchen_sheet_docs():
    docs = []
    # name, producer, recipe, layout
    variants = [
        ("escandallo_gramos_00_rl", "rl", "croquetas", "gramos"),
        ("escandallo_gramos_01_gr", "gr", "solomillo", "gramos_peso"),
        ("escandallo_importe_00_lo", "lo", "albondigas", "importe_kg"),
        ("escandallo_importe_01_ch", "ch", "pollo", "importe_g"),
        ("ficha_rendimiento_00_ch", "ch", "lubina", "rendimiento"),
        ("ficha_rendimiento_01_gr", "gr", "cordero", "aprovechamiento"),
        ("escandallo_tanda_00_lo", "lo", "tortilla", "tanda"),
        ("escandallo_celda_00_gr", "gr", "risotto", "celda"),
        ("escandallo_celda_01_rl", "rl", "ventresca", "celda_corta"),
        ("ficha_bruto_neto_00_lo", "lo", "pimientos", "bruto_neto"),
        ("ficha_bruto_neto_01_rl", "rl", "puerros", "peso_bruto_neto"),
    ]
    for name, prod, key, layout in variants:
        dish, portions, ings = KITCHEN_RECIPES[key]
        rnd = random.Random(name)
        font = rnd.choice(FONTS[prod])
        waste_told = layout in ("rendimiento", "aprovechamiento", "bruto_neto", "peso_bruto_neto")
        lines = [(n, q, u, p, m if waste_told else 0, r2(q * p)) for n, q, u, p, m in ings]
        total = r2(sum(l[5] for l in lines))
        truth = {"tipo_documento": "escandallo", "escandallo": {
            "plato": dish, "raciones": portions, "coste_total": total, "coste_racion": total / portions,
            "ingredientes": [{"ingrediente": l[0], "coste": l[5]} for l in lines]}}
        cocina = kitchen_truth(dish, portions, [kitchen_line(n, q, u, p, m, portions) for n, q, u, p, m, c in lines])
        per_portion = f"Coste por ración: {es(r2(total / portions))} €"
        if layout in ("gramos", "gramos_peso"):
            head = (["Ingrediente", "Cantidad (g)", "Precio/kg", "Coste (€)"] if layout == "gramos"
                    else ["Producto", "Peso (g)", "€/kg", "Importe"])
            rows = [[n, grams(q), es(p), es(c)] for n, q, u, p, m, c in lines]
            rows.append(["Total", "", "", es(total)])
            blocks = [("title", "Escandallo"), ("labels", [("Plato", dish), ("Raciones", str(portions))], 2),
                      ("grid", head, rows, {"align": "lrrr", "widths": [3, 1.2, 1.1, 1.1], "bold_last": True}),
                      ("text", [per_portion])]
        elif layout in ("importe_kg", "importe_g"):
            # A unit column: grams and millilitres where the cook weighs them. The price is
            # the purchase price per kilo on one sheet, per gram on the other.
            rows = []
            for n, q, u, p, m, c in lines:
                if u != "ud" and q < 0.1:
                    small = "g" if u == "kg" else "ml"
                    price = es(p) if layout == "importe_kg" else f"{p / 1000:.4f}".replace(".", ",")
                    rows.append([n, grams(q), small, price, es(c)])
                else:
                    rows.append([n, in_cell(q, u).split()[0] if u == "ud" else f"{q:.3f}".replace(".", ","),
                                 u, es(p), es(c)])
            rows.append(["TOTAL", "", "", "", es(total)])
            blocks = [("title", dish), ("text", [f"Raciones: {portions}", "Familia: Principales"]),
                      ("grid", ["Ingrediente", "Cantidad", "Ud.", "Precio ud.", "Importe"], rows,
                       {"align": "lrcrr", "widths": [3, 1, 0.7, 1.1, 1.1], "bold_last": True}),
                      ("text", [per_portion])]
        elif layout in ("rendimiento", "aprovechamiento"):
            if layout == "rendimiento":
                head = ["Ingrediente", "Cantidad", "Rend. %", "Precio", "Coste"]
                rows = [[n, in_cell(q, u), f"{100 - m} %", es(p), es(c)] for n, q, u, p, m, c in lines]
            else:
                head = ["Género", "P. bruto (kg)", "Aprovechamiento", "€ kg", "Coste"]
                rows = [[n, f"{q:.3f}".replace(".", ","), f"{100 - m}%", es(p), es(c)]
                        for n, q, u, p, m, c in lines]
            rows.append(["Coste total", "", "", "", es(total)])
            blocks = [("title", f"Ficha técnica: {dish}"), ("labels", [("Raciones", str(portions)),
                                                                      ("Fecha", "21/10/2026")], 2),
                      ("grid", head, rows, {"align": "lrrrr", "widths": [3, 1.2, 1.2, 1, 1], "bold_last": True}),
                      ("text", [per_portion])]
        elif layout == "tanda":
            rows = [[n, in_cell(q, u).split()[0] if u == "ud" else f"{q:.3f}".replace(".", ","), u,
                     es(p) + " €", es(c) + " €"] for n, q, u, p, m, c in lines]
            blocks = [("title", "ESCANDALLO DE COCINA"),
                      ("text", [f"Plato: {dish}", f"Raciones: {portions}",
                                f"Cantidades para la elaboración completa ({portions} raciones)"]),
                      ("grid", ["Ingrediente", "Cantidad total", "Unidad", "Precio unitario", "Coste total"], rows,
                       {"align": "lrcrr", "widths": [3, 1.2, 0.8, 1.3, 1.2]}),
                      ("kv", [("Coste total de la receta", es(total) + " €"), ("Coste por ración",
                                                                               es(r2(total / portions)) + " €")])]
        elif layout in ("celda", "celda_corta"):
            head = (["Ingrediente", "Cantidad", "Precio", "Coste"] if layout == "celda"
                    else ["Producto", "Cant.", "€", "Total"])
            rows = [[n, in_cell(q, u), es(p), es(c)] for n, q, u, p, m, c in lines]
            blocks = [("title", "Ficha de escandallo"), ("labels", [("Plato", dish), ("Nº de raciones", str(portions))], 2),
                      ("grid", head, rows, {"align": "lrrr", "widths": [3, 1.1, 1, 1]}),
                      ("text", [f"Coste total: {es(total)} €", per_portion])]
        else:
            # Gross and net weights side by side, the waste left for the reader to work out.
            nets = [r2(q * (100 - m) / 100) if u != "ud" else q for n, q, u, p, m, c in lines]
            cocina["lineas"] = [dict(l, merma=round((1 - nt / q) * 100, 4)) for l, nt, (n, q, u, p, m, c)
                                in zip(cocina["lineas"], nets, lines)]
            if layout == "bruto_neto":
                head = ["Ingrediente", "P. bruto", "P. neto", "Precio kg", "Coste"]
                rows = [[n, f"{q:.3f}".replace(".", ","), f"{nt:.3f}".replace(".", ","), es(p), es(c)]
                        for (n, q, u, p, m, c), nt in zip(lines, nets)]
            else:
                head = ["Ingrediente", "Peso bruto", "Peso neto", "Precio", "Coste €"]
                rows = [[n, f"{q:.3f}".replace(".", ",") + f" {u}", f"{nt:.3f}".replace(".", ",") + f" {u}",
                         es(p), es(c)] for (n, q, u, p, m, c), nt in zip(lines, nets)]
            rows.append(["Total", "", "", "", es(total)])
            blocks = [("title", "Ficha técnica"), ("labels", [("Plato", dish), ("Raciones", str(portions)),
                                                              ("Elaborado por", "Jefe de cocina")], 2),
                      ("grid", head, rows, {"align": "lrrrr", "widths": [3, 1.1, 1.1, 1, 1], "bold_last": True}),
                      ("text", [per_portion])]
        docs.append((Doc(name, "escandallo", truth, blocks, font=font, cocina=cocina), prod))
    return docs


SOLD = [("Menú del día", 13.50), ("Croquetas de jamón", 9.00), ("Calamares a la romana", 11.50),
        ("Entrecot a la brasa", 22.00), ("Tarta de queso", 5.50), ("Caña", 2.20), ("Copa de vino", 3.20),
        ("Café con leche", 1.60), ("Agua 50 cl", 1.80), ("Ensalada mixta", 8.50), ("Hamburguesa completa", 12.90),
        ("Patatas bravas", 6.50), ("Pulpo a la gallega", 18.00), ("Torrija", 5.00)]


def till_docs():
    docs = []
    # Figure cards: a back-office report, no table of totals.
    for i in range(16):
        prod = PRODUCERS[i % 4]
        rnd = random.Random(f"cards{i}")
        font = rnd.choice(FONTS[prod])
        sold = rnd.sample(SOLD, rnd.randint(0, 6))
        total = r2(rnd.uniform(900, 4200))
        ops = rnd.randint(40, 160)
        card = r2(total * rnd.uniform(0.55, 0.8))
        bizum = r2(total * 0.04) if rnd.random() < 0.4 else 0
        cash = r2(total - card - bizum)
        lunch = r2(total * rnd.uniform(0.35, 0.6))
        dinner = r2(total - lunch)
        where = "above" if i % 3 else "below"
        pay = {"tarjeta": card, "efectivo": cash}
        if bizum:
            pay["bizum"] = bizum
        truth_tpv = {"total_ventas": total, "num_operaciones": ops, "ticket_medio": r2(total / ops),
                     "formas_pago": pay, "servicios": {"comida": lunch, "cena": dinner}}
        labels_total = rnd.choice(["Ventas totales", "Total ventas", "Facturación", "Ventas (IVA incl.)"])
        labels_ops = rnd.choice(["Tickets", "Nº tickets", "Operaciones", "Transacciones"])
        labels_avg = rnd.choice(["Ticket medio", "Importe medio", "Ticket promedio"])
        day = f"{rnd.randint(1, 28):02d}/{rnd.randint(1, 12):02d}/2026"
        blocks = [("title", rnd.choice(RESTAURANTS)),
                  ("small", [f"Informe de ventas · {day} · Generado desde el panel de gestión"]),
                  ("cards", [(labels_total, money(total, True)), (labels_ops, str(ops)),
                             (labels_avg, money(r2(total / ops), True))], where),
                  ("section", "Cobros por forma de pago"),
                  ("cards", [("Tarjeta", money(card, True)), ("Efectivo", money(cash, True))]
                   + ([("Bizum", money(bizum, True))] if bizum else []), where),
                  ("section", "Ventas por servicio"),
                  ("cards", [("Comidas", money(lunch, True)), ("Cenas", money(dinner, True))], where)]
        sold_truth = []
        if sold:
            rows = []
            for n, p in sold:
                u = rnd.randint(2, 40)
                rows.append([n, str(u), es(r2(u * p))])
                sold_truth.append({"nombre": n, "unidades": u, "precio": p})
            blocks += [("section", "Productos más vendidos"),
                       ("grid", ["Producto", "Unidades", "Importe"], rows,
                        {"align": "lrr", "ruled": False, "widths": [3, 1, 1]})]
        truth_tpv["platos_vendidos"] = sold_truth
        docs.append((Doc(f"tpv_tarjetas_{i:02d}_{prod}", "tpv", {"tipo_documento": "tpv", "tpv": truth_tpv},
                         blocks, font=font), prod))

    # Closing reports with other labels for totals, counts, payments and services.
    variants = [
        ("Venta bruta", "Nº de cobros", "Metálico", "Tarjeta", "Mediodía", "Noche"),
        ("Total facturado", "Nº de ventas", "Contado", "TPV bancario", "Turno de comidas", "Turno de cenas"),
        ("Recaudación total", "Nº de tickets", "Efectivo", "Datáfono", "Servicio de mediodía", "Servicio de noche"),
        ("TOTAL CAJA", "Tickets emitidos", "En efectivo", "Con tarjeta", "Almuerzos", "Cenas"),
        ("Total del día", "Documentos", "Efectivo", "Tarjetas", "Comida", "Cena"),
        ("Importe cobrado", "Nº operaciones", "Cash", "Visa/Mastercard", "Mediodía", "Noche"),
    ]
    for i in range(16):
        prod = PRODUCERS[(i + 2) % 4]
        rnd = random.Random(f"cierre{i}")
        font = rnd.choice(FONTS[prod])
        lt, lo_, lcash, lcard, l1, l2 = variants[i % len(variants)]
        total = r2(rnd.uniform(700, 3800))
        ops = rnd.randint(30, 140)
        card = r2(total * rnd.uniform(0.5, 0.85))
        cash = r2(total - card)
        s1 = r2(total * rnd.uniform(0.3, 0.6))
        s2 = r2(total - s1)
        first = "almuerzo" if l1.lower().startswith("almuerzo") else "comida"
        truth_tpv = {"total_ventas": total, "num_operaciones": ops, "ticket_medio": r2(total / ops),
                     "formas_pago": {"efectivo": cash, "tarjeta": card},
                     "servicios": {first: s1, "cena": s2}, "platos_vendidos": []}
        day = f"{rnd.randint(1, 28):02d}/{rnd.randint(1, 12):02d}/2026"
        header = [("title", "CIERRE DE CAJA"),
                  ("text", [rnd.choice(RESTAURANTS), f"Fecha: {day}   Caja: {rnd.randint(1, 3)}",
                            f"Responsable: {rnd.choice(['Ana', 'Jorge', 'Pilar', 'Iván'])}"])]
        if i % 2 == 0:
            body = [("section", "Resumen"),
                    ("kv", [(lt, money(total, True)), (lo_, str(ops)), ("Base imponible", es(r2(total / 1.1))),
                            ("IVA 10%", es(r2(total - total / 1.1)))]),
                    ("section", "Desglose por forma de cobro"),
                    ("kv", [(lcash, es(cash)), (lcard, es(card))]),
                    ("section", "Desglose por turno"),
                    ("kv", [(l1, es(s1)), (l2, es(s2))]),
                    ("small", ["Arqueo conforme. Diferencia: 0,00"])]
        else:
            body = [("grid", ["Concepto", "Importe"],
                     [[lcash, es(cash)], [lcard, es(card)], [l1, es(s1)], [l2, es(s2)],
                      [lo_, str(ops)], [lt, es(total)]],
                     {"align": "lr", "widths": [3, 1], "bold_last": True}),
                    ("small", ["Fondo de caja inicial: 150,00", "Firma del encargado: ______"])]
        docs.append((Doc(f"tpv_cierre_{i:02d}_{prod}", "tpv", {"tipo_documento": "tpv", "tpv": truth_tpv},
                         header + body, font=font), prod))
    return docs


TABLEWARE = [("VJ-2210", "Plato llano porcelana 27 cm", "Serie Hostelería blanco, apilable", 6.40),
             ("VJ-2214", "Plato hondo porcelana 23 cm", "Serie Hostelería blanco", 5.90),
             ("CP-0480", "Copa vino tinto 47 cl", "Cristal templado, caja 6 uds.", 19.80),
             ("CP-0350", "Copa agua 35 cl", "Cristal templado, caja 6 uds.", 16.50),
             ("CB-1120", "Cubierto mesa acero 18/10", "Tenedor modelo Bistró", 1.35),
             ("CB-1121", "Cuchillo chuletero mango madera", "Hoja dentada, modelo Bistró", 2.10),
             ("MN-0095", "Mantel antimanchas 140x140", "Color crudo, lavable 60 ºC", 14.90),
             ("SV-3300", "Servilleta papel 40x40", "Doble capa, paquete 50 uds.", 3.25),
             ("BN-0712", "Bandeja antideslizante GN 1/1", "Polipropileno negro", 11.60),
             ("TZ-0101", "Taza café 10 cl con plato", "Porcelana reforzada", 3.80),
             ("JR-0040", "Jarra agua 1 L", "Vidrio, con tapa", 4.95),
             ("PZ-0800", "Pizarra presentación 30x20", "Pizarra natural con asas", 7.20)]
SUPPLIERS = [("Menaje Hostelero del Sur S.L.", "B91827364"), ("Equipamientos Hosteleros Levante S.A.", "A46123987"),
             ("Distribuciones Mesa y Mantel S.L.", "B28765412")]
CUSTOMER = [("Restaurante La Alameda S.L.", "B19283746"), ("Casa Benigna Restauración S.L.", "B06473829")]
CASH_CARRY = [("10234", "Aceite oliva virgen extra 5 L", 4, 38.90, 10), ("10877", "Harina trigo 1 kg", 10, 0.79, 4),
              ("20451", "Leche entera brik 1 L", 24, 0.92, 4), ("30012", "Tomate triturado 2,5 kg", 6, 3.15, 10),
              ("30580", "Atún claro aceite 1 kg", 4, 11.40, 10), ("40021", "Arroz redondo 5 kg", 3, 7.60, 4),
              ("40330", "Azúcar blanco 1 kg", 10, 1.05, 10), ("50120", "Detergente lavavajillas 10 L", 2, 21.30, 21),
              ("50128", "Abrillantador 5 L", 2, 16.80, 21), ("60410", "Papel secamanos 6 rollos", 3, 12.40, 21),
              ("70033", "Cerveza lata 33 cl pack 24", 5, 14.60, 21), ("70210", "Refresco cola 2 L pack 6", 4, 9.30, 21),
              ("70455", "Agua mineral 1,5 L pack 6", 8, 2.35, 10), ("80002", "Huevos L bandeja 30", 3, 6.90, 4),
              ("80115", "Queso semicurado 3 kg", 2, 24.60, 10), ("80340", "Jamón cocido extra 4 kg", 1, 27.80, 10),
              ("90012", "Café grano 1 kg", 4, 15.20, 10), ("90201", "Sal fina 1 kg", 5, 0.42, 10),
              ("90377", "Vinagre vino 1 L", 6, 0.95, 10), ("91020", "Film transparente 300 m", 2, 8.70, 21),
              ("91120", "Bolsas basura 100 L rollo 10", 6, 2.10, 21), ("92040", "Patata congelada 2,5 kg", 8, 4.30, 10),
              ("92111", "Calamar a la romana 1 kg", 4, 8.95, 10), ("92300", "Helado vainilla 5 L", 1, 13.80, 10),
              ("93001", "Servilletas 33x33 pack 100", 6, 1.95, 21), ("93222", "Guantes nitrilo caja 100", 2, 6.40, 21),
              ("94010", "Lejía 5 L", 3, 3.10, 21), ("94500", "Pan precocido barra 60 uds", 2, 14.20, 4)]


def invoice_docs():
    docs = []
    for i in range(12):
        prod = PRODUCERS[i % 4]
        rnd = random.Random(f"menaje{i}")
        font = rnd.choice(FONTS[prod])
        sup, nif = SUPPLIERS[i % 3]
        cust, cnif = CUSTOMER[i % 2]
        lines = []
        for ref, name, desc, price in rnd.sample(TABLEWARE, rnd.randint(4, 7)):
            q = rnd.choice([6, 12, 24, 36, 48, 2, 4])
            dto = rnd.choice([0, 0, 5, 10])
            amount = r2(q * price * (100 - dto) / 100)
            lines.append((ref, name, desc, q, price, dto, amount))
        base = r2(sum(l[6] for l in lines))
        iva = r2(base * 0.21)
        total = r2(base + iva)
        date = f"{rnd.randint(1, 28):02d}/{rnd.randint(1, 12):02d}/2026"
        truth = {"tipo_documento": "factura", "factura": {
            "nif": nif, "fecha": date, "base_imponible": base, "iva": iva, "total": total,
            "items": [{"item": l[1] + " " + l[2], "importe": l[6]} for l in lines]}}
        head = ["Ref.", "Descripción", "Cant.", "Precio", "Dto.", "Importe"]
        rows = [[ref, f"{n}\n{d}", str(q), es(p), f"{dto}%" if dto else "", es(a)]
                for ref, n, d, q, p, dto, a in lines]
        blocks = [("title", sup), ("text", [f"CIF: {nif}", "Polígono Industrial La Red, nave 14",
                                            "41500 Alcalá de Guadaíra (Sevilla)"]),
                  ("labels", [("Factura nº", f"F26-{rnd.randint(100, 999)}"), ("Fecha", date),
                              ("Cliente", cust), ("NIF cliente", cnif)], 2),
                  ("grid", head, rows, {"align": "llrrrr", "widths": [1, 4, 0.7, 1, 0.7, 1.2], "small": True}),
                  ("kv", [("Base imponible", es(base) + " €"), ("IVA 21%", es(iva) + " €"),
                          ("Total factura", es(total) + " €")]),
                  ("small", ["Forma de pago: transferencia a 30 días", "Vencimiento: " + date])]
        docs.append((Doc(f"factura_menaje_{i:02d}_{prod}", "factura", truth, blocks, font=font), prod))

    for i in range(8):
        prod = PRODUCERS[(i + 3) % 4]
        rnd = random.Random(f"cashcarry{i}")
        font = rnd.choice(FONTS[prod])
        picks = rnd.sample(CASH_CARRY, rnd.randint(22, 28))
        lines = [(c, n, q, p, v, r2(q * p)) for c, n, q, p, v in picks]
        by_rate = {}
        for l in lines:
            by_rate[l[4]] = r2(by_rate.get(l[4], 0) + l[5])
        base = r2(sum(by_rate.values()))
        iva = r2(sum(r2(b * r / 100) for r, b in by_rate.items()))
        total = r2(base + iva)
        date = f"{rnd.randint(1, 28):02d}-{rnd.randint(1, 12):02d}-2026"
        truth = {"tipo_documento": "factura", "factura": {
            "nif": "A28123456", "fecha": date, "base_imponible": base, "iva": iva, "total": total,
            "items": [{"item": l[1], "importe": l[5]} for l in lines]}}
        head = ["Código", "Artículo", "Uds.", "P. unit.", "% IVA", "Importe"]
        rows = [[c, n, str(q), es(p), str(v), es(a)] for c, n, q, p, v, a in lines]
        summary = [[es(b), f"{r} %", es(r2(b * r / 100)), es(r2(b + r2(b * r / 100)))]
                   for r, b in sorted(by_rate.items())]
        blocks = [("title", "CASH DIPLOMÁTICO ALIMENTACIÓN MAYORISTA S.A."),
                  ("text", ["CIF A28123456 · Autovía A-4 km 12 · Getafe (Madrid)",
                            f"FACTURA SIMPLIFICADA Nº {rnd.randint(100000, 999999)}   Fecha: {date}",
                            f"Cliente: {CUSTOMER[i % 2][0]}  NIF: {CUSTOMER[i % 2][1]}   Tarjeta cliente 0045-{rnd.randint(1000, 9999)}"]),
                  ("grid", head, rows, {"align": "llrrrr", "widths": [0.9, 4, 0.6, 1, 0.7, 1.1], "small": True,
                                        "ruled": False}),
                  ("grid", ["Base imponible", "Tipo IVA", "Cuota IVA", "Total"], summary,
                   {"align": "rrrr", "ruled": True}),
                  ("kv", [("TOTAL A PAGAR", es(total) + " €")]),
                  ("small", ["Pago al contado con tarjeta. Gracias por su compra."])]
        docs.append((Doc(f"factura_mayorista_{i:02d}_{prod}", "factura", truth, blocks, font=font), prod))
    return docs


MENU_DISHES = {
    "Entrantes": [("Croquetas caseras de jamón ibérico", "Bechamel de leche fresca, ocho unidades", "1, 3, 7", 9.50),
                  ("Ensalada de burrata y tomate raf", "Con pesto de albahaca y piñones", "7, 8", 12.80),
                  ("Gazpacho de fresas", "Con queso fresco y albahaca", "7", 7.50),
                  ("Tartar de salmón", "Aguacate, mango y sésamo", "4, 11", 14.50),
                  ("Huevos rotos con jamón", "Patata gallega y huevo de corral", "3", 11.00),
                  ("Alcachofas a la plancha", "Con lascas de foie", "", 13.20),
                  ("Zamburiñas gratinadas", "Seis piezas, ajo y perejil", "14", 15.90)],
    "Principales": [("Arroz negro con chipirones", "Alioli suave de la casa", "3, 14", 17.50),
                    ("Presa ibérica a la brasa", "Patatas panaderas y pimientos", "", 21.00),
                    ("Lomo de bacalao confitado", "Sobre pisto manchego", "4", 19.80),
                    ("Carrillera de ternera al vino tinto", "Puré de patata trufado", "7, 12", 18.50),
                    ("Merluza de pincho a la gallega", "Cachelos y ajada", "4", 22.50),
                    ("Canelones de pato", "Bechamel de boletus", "1, 7", 16.00),
                    ("Chuletón de vaca (1 kg)", "Para compartir, con guarnición", "", 48.00)],
    "Postres": [("Tarta de queso al horno", "Con frutos rojos", "1, 3, 7", 6.50),
                ("Torrija caramelizada", "Helado de vainilla", "1, 3, 7", 6.00),
                ("Coulant de chocolate", "Corazón fundente", "1, 3, 6, 7", 7.00),
                ("Fruta de temporada", "", "", 4.50)],
}
ALLERGEN_WORDS = {"1": "gluten", "3": "huevo", "4": "pescado", "6": "soja", "7": "lácteos", "8": "frutos de cáscara",
                  "11": "sésamo", "12": "sulfitos", "14": "moluscos"}


def menu_docs():
    docs = []
    for i in range(20):
        prod = PRODUCERS[i % 4]
        rnd = random.Random(f"carta{i}")
        font = rnd.choice(FONTS[prod])
        items = []
        for section, dishes in MENU_DISHES.items():
            for n, d, a, p in rnd.sample(dishes, rnd.randint(3, min(5, len(dishes)))):
                items.append((section, n, d, a, r2(p + rnd.choice([0, 0, 0.5, -0.5, 1]))))
        truth = {"tipo_documento": "menu", "platos": [{"nombre": n, "precio": p} for _, n, _, _, p in items]}
        euro = rnd.random() < 0.6
        style = i % 4
        blocks = [("title", rnd.choice(RESTAURANTS)), ("text", [rnd.choice(["Nuestra carta", "Carta de temporada",
                                                                             "Cocina de mercado · Carta"])])]
        if style == 0:
            # Table with an allergen column, numbers.
            for section in MENU_DISHES:
                rows = [[n, a, money(p, euro)] for s, n, d, a, p in items if s == section]
                blocks += [("section", section), ("grid", ["Plato", "Alérgenos", "Precio"], rows,
                                                  {"align": "lcr", "ruled": False, "widths": [4, 1.4, 1]})]
            blocks.append(("small", ["Alérgenos: 1 gluten · 3 huevo · 4 pescado · 6 soja · 7 lácteos · "
                                     "8 frutos de cáscara · 11 sésamo · 12 sulfitos · 14 moluscos",
                                     "IVA incluido"]))
        elif style == 1:
            # Dish name and price, a description on the next line.
            for section in MENU_DISHES:
                blocks.append(("section", section.upper()))
                for s, n, d, a, p in items:
                    if s == section:
                        blocks.append(("dish", n, d, money(p, euro), ""))
            blocks.append(("small", ["Consulte a nuestro personal sobre alérgenos."]))
        elif style == 2:
            # Allergens written as words next to the name, descriptions below.
            for section in MENU_DISHES:
                blocks.append(("section", section))
                for s, n, d, a, p in items:
                    if s == section:
                        words = ", ".join(ALLERGEN_WORDS[x.strip()] for x in a.split(",") if x.strip())
                        blocks.append(("dish", n, d, money(p, euro), f"({words})" if words else ""))
        else:
            # Table: dish with its description in the same cell, allergens, price.
            for section in MENU_DISHES:
                rows = [[f"{n}\n{d}" if d else n, a.replace(" ", ""), money(p, euro)]
                        for s, n, d, a, p in items if s == section]
                blocks += [("section", section), ("grid", ["Plato", "Alérg.", "PVP"], rows,
                                                  {"align": "lcr", "ruled": rnd.random() < 0.5,
                                                   "widths": [4, 1, 1]})]
        docs.append((Doc(f"menu_alergenos_{i:02d}_{prod}", "menu", truth, blocks, font=font), prod))
    return docs


def write(doc, prod, truth_only=False):
    pdf = os.path.join(HERE, doc.name + ".pdf")
    if truth_only:
        pass
    elif prod == "rl":
        if doc.font.startswith("DejaVu"):
            rl_font(doc.font)
            rl_font(bold_of(doc.font))
        RL2(pdf, doc).save()
    elif prod == "lo":
        via_libreoffice(doc, pdf)
    elif prod == "ch":
        via_chromium(doc, pdf)
    else:
        via_groff(doc, pdf)
    write_truth(doc)
    return pdf


SCANS = ["menu_alergenos_01_lo", "menu_alergenos_04_rl", "menu_alergenos_06_ch", "menu_alergenos_11_gr",
         "tpv_cierre_01_gr", "factura_menaje_02_ch"]


def main():
    args = sys.argv[1:]
    truth_only = "--solo-verdad" in args
    want = set(a for a in args if a != "--solo-verdad")
    docs = sheet_docs() + kitchen_sheet_docs() + till_docs() + invoice_docs() + menu_docs()
    for doc, prod in docs:
        if want and doc.name not in want and not (doc.name in SCANS and doc.name + "_foto" in want):
            continue
        pdf = write(doc, prod, truth_only)
        print(doc.name, prod)
        if doc.name in SCANS and not truth_only:
            scan_of(pdf, os.path.join(HERE, doc.name + "_foto.jpg"), doc.name)
            with open(os.path.join(HERE, doc.name + "_foto.json"), "w", encoding="utf-8") as f:
                json.dump(doc.truth, f, ensure_ascii=False, indent=1)
                f.write("\n")


if __name__ == "__main__":
    main()
