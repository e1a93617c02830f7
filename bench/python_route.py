"""The Python route an owner's adviser might script instead of the export: the same tables
and texts written with reportlab (PDF, without the three charts) and openpyxl (workbook),
from the figures of `fondalia-cli informe`. Prints the median time of each export, to set
beside bench_reports.

    /usr/bin/python3 bench/python_route.py build/src/cli/fondalia-cli examples/demo_session.json [--dishes 200]
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from reportlab.lib import colors
from reportlab.lib.enums import TA_CENTER
from reportlab.lib.pagesizes import A4
from reportlab.lib.styles import ParagraphStyle
from reportlab.lib.units import cm
from reportlab.platypus import PageBreak, Paragraph, SimpleDocTemplate, Spacer, Table, TableStyle

RUNS = 15


def money(v):
    return f"{v:,.2f}€"


def pdf(report, path):
    title = ParagraphStyle("t", fontName="Helvetica-Bold", fontSize=24, alignment=TA_CENTER, spaceAfter=20)
    sub = ParagraphStyle("s", fontName="Helvetica", fontSize=14, alignment=TA_CENTER, spaceAfter=12)
    sec = ParagraphStyle("h", fontName="Helvetica-Bold", fontSize=16, spaceBefore=20, spaceAfter=10)
    body = ParagraphStyle("b", fontName="Helvetica", fontSize=11, leading=14, spaceAfter=8)
    grid = TableStyle([("BACKGROUND", (0, 0), (-1, 0), colors.HexColor("#1a1a2e")),
                       ("TEXTCOLOR", (0, 0), (-1, 0), colors.white),
                       ("FONTNAME", (0, 0), (-1, 0), "Helvetica-Bold"),
                       ("GRID", (0, 0), (-1, -1), 0.5, colors.HexColor("#cccccc"))])
    c, s = report["estructura_costes"], report["corto_plazo"]
    m, l = report["menu_engineering"], report["largo_plazo"]
    flow = [Spacer(1, 3 * cm), Paragraph("Informe", title), Paragraph(report["restaurante"], sub), PageBreak()]
    flow += [Paragraph("1. Resumen Ejecutivo", sec),
             Table([["Indicador", "Valor", "Estado"],
                    ["Ingresos mensuales", money(c["ingresos"]), "-"],
                    ["Costes totales", money(c["costes_totales"]), "-"],
                    ["Beneficio neto", money(c["beneficio_neto"]), "-"],
                    ["Margen neto", f"{c['margen_neto_pct']:.1f}%", "-"],
                    ["Ticket medio", f"{s['ticket_medio']:.2f}€", "-"],
                    ["Cash flow mensual", money(s["cash_flow_mensual"]), "-"]],
                   colWidths=[7 * cm, 5 * cm, 3 * cm], style=grid)]
    flow += [Paragraph("• " + a, body) for a in c["alertas"]] + [PageBreak()]
    if "clasificacion" in m:
        rows = [["Plato", "Categoría", "PV(€)", "Margen(€)", "Uds", "IP(%)", "IM"]]
        rows += [[p["plato"][:25], p["categoria"], f"{p['precio']:.2f}", f"{p['margen_bruto']:.2f}",
                  str(p["unidades"]), f"{p['indice_popularidad']:.1f}", f"{p['indice_margen']:.2f}"]
                 for p in m["clasificacion"]]
        flow += [Paragraph("4. Menu Engineering", sec),
                 Table(rows, colWidths=[4.5 * cm, 3 * cm, 2 * cm, 2.5 * cm, 1.5 * cm, 1.5 * cm, 1.5 * cm],
                       style=grid)]
        flow += [Paragraph("• " + r, body) for r in m["recomendaciones"]] + [PageBreak()]
    flow += [Paragraph("7. Análisis a Largo Plazo", sec),
             Table([["Indicador", "Valor"], ["Beneficio anual estimado", money(l["beneficio_anual"])],
                    ["ROI", f"{l['roi']:.1f}%"]], colWidths=[8 * cm, 6 * cm], style=grid)]
    flow += [Paragraph(p, body) for p in l["plan_accion"]]
    SimpleDocTemplate(path, pagesize=A4, leftMargin=2 * cm, rightMargin=2 * cm,
                      topMargin=2 * cm, bottomMargin=2 * cm).build(flow)


def xlsx(report, path):
    head_font = Font(name="Calibri", bold=True, size=12, color="FFFFFF")
    head_fill = PatternFill("solid", fgColor="1A1A2E")
    thin = Side(style="thin", color="CCCCCC")
    border = Border(left=thin, right=thin, top=thin, bottom=thin)
    wb = Workbook()

    def table(ws, first_row, header, rows):
        for j, h in enumerate(header, 1):
            cell = ws.cell(row=first_row, column=j, value=h)
            cell.font, cell.fill, cell.border = head_font, head_fill, border
            cell.alignment = Alignment(horizontal="center", vertical="center")
        for i, row in enumerate(rows, first_row + 1):
            for j, v in enumerate(row, 1):
                cell = ws.cell(row=i, column=j, value=v)
                cell.border = border
                cell.alignment = Alignment(horizontal="left" if j == 1 else "center")

    c, s = report["estructura_costes"], report["corto_plazo"]
    ws = wb.active
    ws.title = "Resumen"
    ws["A1"] = "Informe Financiero"
    ws.merge_cells("A1:D1")
    table(ws, 5, ["Indicador", "Valor", "Referencia", "Estado"],
          [["Ingresos mensuales", c["ingresos"], "—", "—"], ["Costes totales", c["costes_totales"], "—", "—"],
           ["Beneficio neto", c["beneficio_neto"], "—", "OK"], ["Margen neto %", c["margen_neto_pct"], ">10%", "OK"],
           ["Ticket medio", s["ticket_medio"], "—", "—"], ["Cash flow mensual", s["cash_flow_mensual"], ">0", "OK"]])
    ws = wb.create_sheet("Menu Engineering")
    m = report["menu_engineering"]
    table(ws, 3, ["Plato", "Categoría", "PV (€)", "Coste MP (€)", "Margen (€)", "Uds vendidas", "IP (%)", "IM",
                  "Beneficio total"],
          [[p["plato"], p["categoria_info"]["label"], p["precio"], p["coste_mp"], p["margen_bruto"], p["unidades"],
            round(p["indice_popularidad"], 1), round(p["indice_margen"], 2), p["beneficio_total"]]
           for p in m.get("clasificacion", [])])
    ws = wb.create_sheet("Costes Detallados")
    table(ws, 3, ["Concepto", "Importe (€)", "% sobre ingresos"],
          [["TOTAL COSTES", c["costes_totales"], c["pct_costes_totales"]], ["INGRESOS", c["ingresos"], 100]])
    ws = wb.create_sheet("Proyección")
    table(ws, 3, ["Año", "Ingresos (€)", "Costes (€)", "Beneficio (€)", "Margen (%)"],
          [[f"Año {y['año']}", y["ingresos"], y["costes"], y["beneficio"], round(y["margen"], 1)]
           for y in report["largo_plazo"]["proyeccion_3_años"]])
    wb.save(path)


def median_ms(fn, report, path):
    """Median wall-clock and CPU milliseconds (the CPU figure is steadier on a busy machine)."""
    wall, cpu = [], []
    for _ in range(RUNS):
        start, start_cpu = time.perf_counter(), time.process_time()
        fn(report, path)
        wall.append((time.perf_counter() - start) * 1000)
        cpu.append((time.process_time() - start_cpu) * 1000)
    return f"{statistics.median(wall):.1f} ms (CPU {statistics.median(cpu):.1f} ms)"


def main():
    cli, session = sys.argv[1], sys.argv[2]
    dishes = int(sys.argv[4]) if len(sys.argv) > 4 and sys.argv[3] == "--dishes" else 0
    with tempfile.TemporaryDirectory() as tmp:
        if dishes:
            with open(session, encoding="utf-8") as f:
                data = json.load(f)
            data["platos"] = [{"nombre": f"Plato de la casa número {i}", "precio_venta": 8.0 + i % 17,
                               "coste_mp": 2.0 + i % 7, "unidades_vendidas": 20 + (i * 37) % 300,
                               "categoria": "principal"} for i in range(dishes)]
            session = os.path.join(tmp, "sesion.json")
            with open(session, "w", encoding="utf-8") as f:
                json.dump(data, f, ensure_ascii=False)
        report = json.loads(subprocess.run([cli, "informe", session], check=True, capture_output=True).stdout)
        label = f"{dishes} platos" if dishes else "demo"
        print(f"reportlab PDF ({label}): {median_ms(pdf, report, os.path.join(tmp, 'r.pdf'))}")
        print(f"openpyxl XLSX ({label}): {median_ms(xlsx, report, os.path.join(tmp, 'r.xlsx'))}")


if __name__ == "__main__":
    main()
