#!/usr/bin/python3
"""Writes the hostile PDF documents the reader's limits are tested with.

Each one is small on disk but costs the PDF library's text layout far more than a real
menu or invoice does. Run by hand after changing a document:
/usr/bin/python3 tests/data/pdf/hostile/generate.py (standard library only). The PDFs are
committed; tests never run this script.
"""
import os
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_pdf(name, streams, page_streams):
    """One Helvetica font, the given content streams, one page per entry of
    `page_streams` (the index of the stream it shows; pages may share a stream)."""
    objects = []

    def add(body):
        objects.append(body)
        return len(objects)

    catalog = add(None)
    pages = add(None)
    font = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    stream_ids = []
    for s in streams:
        z = zlib.compress(s, 9)
        stream_ids.append(add(b"<< /Length %d /Filter /FlateDecode >>\nstream\n" % len(z)
                              + z + b"\nendstream"))
    kids = [add(b"<< /Type /Page /Parent %d 0 R /Contents %d 0 R >>" % (pages, stream_ids[i]))
            for i in page_streams]
    objects[catalog - 1] = b"<< /Type /Catalog /Pages %d 0 R >>" % pages
    objects[pages - 1] = (b"<< /Type /Pages /Count %d /MediaBox [0 0 595 842]"
                          b" /Resources << /Font << /F1 %d 0 R >> >> /Kids [" % (len(kids), font)
                          + b" ".join(b"%d 0 R" % k for k in kids) + b"] >>")
    out = bytearray(b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += (b"trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n"
            % (len(objects) + 1, catalog, xref))
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(out)


def words_page(count, size=8):
    """`count` short words laid out in lines across an A4 page, none overlapping."""
    parts = [b"BT /F1 %d Tf" % size]
    per_line = 560 // (size * 3)
    for i in range(count):
        x = 20 + (i % per_line) * size * 3
        y = 820 - (i // per_line) * (size + 2) % 800
        parts.append(b"1 0 0 1 %d %d Tm (p%d) Tj" % (x, y, i % 10))
    parts.append(b"ET")
    return b" ".join(parts)


# The same line of a menu drawn 20,000 times at one spot: the layout compares every
# character with every other one it overlaps.
write_pdf("texto_superpuesto.pdf",
          [b"BT /F1 10 Tf " + b"1 0 0 1 100 400 Tm (Paella 12,50) Tj " * 20000 + b"ET"], [0])

# A short page repeated more times than any real document has pages.
write_pdf("demasiadas_paginas.pdf", [b"BT /F1 12 Tf 60 780 Td (Carta de la casa 9,50) Tj ET"],
          [0] * 600)

# 300 pages of 1,000 words each: every page is quick, the document as a whole is not.
write_pdf("demasiadas_palabras.pdf", [words_page(1000)], [0] * 300)

# One page with 120,000 tiny words piled in rows: the layout takes minutes and hundreds of
# megabytes.
write_pdf("pagina_abarrotada.pdf", [words_page(120000, size=2)], [0])
