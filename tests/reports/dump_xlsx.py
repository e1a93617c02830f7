"""Prints a workbook as JSON (values, types, fonts, fills, borders, alignment, number
formats, widths, merged ranges) so that the C++ tests can check what a real reader sees."""
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def color(c):
    if c is None or c.type != "rgb":
        return None
    return c.rgb


def side(s):
    return {"style": s.style, "color": color(s.color) if s.color is not None else None}


wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": []}
for ws in wb.worksheets:
    sheet = {
        "name": ws.title,
        "max_row": ws.max_row,
        "merged": sorted(str(r) for r in ws.merged_cells.ranges),
        "widths": {},
        "cells": {},
    }
    for dim in ws.column_dimensions.values():  # one entry may cover a range of columns
        for i in range(dim.min, dim.max + 1):
            sheet["widths"][get_column_letter(i)] = dim.width
    for row in ws.iter_rows():
        for cell in row:
            if cell.value is None and not cell.has_style:
                continue
            sheet["cells"][cell.coordinate] = {
                "value": cell.value,
                "type": type(cell.value).__name__,
                "font": {"name": cell.font.name, "bold": bool(cell.font.bold),
                         "size": cell.font.sz, "color": color(cell.font.color)},
                "fill": {"type": cell.fill.fill_type, "color": color(cell.fill.fgColor)},
                "border": {k: side(getattr(cell.border, k))
                           for k in ("left", "right", "top", "bottom")},
                "align": {"h": cell.alignment.horizontal, "v": cell.alignment.vertical},
                "number_format": cell.number_format,
            }
    out["sheets"].append(sheet)
json.dump(out, sys.stdout, ensure_ascii=False)
