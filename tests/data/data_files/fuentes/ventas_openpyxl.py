# Writes ventas/openpyxl_texto.xlsx as spreadsheets typed by hand often are: amounts typed
# as text with a decimal comma ("1.276,00"), a merged title over the header and the VAT
# rate as a percentage number. Run with /usr/bin/python3 (python3-openpyxl).
import sys
from openpyxl import Workbook

wb = Workbook()
ws = wb.active
ws.title = "Marzo"
ws["A1"] = "CIERRES DE CAJA POR PLATO"
ws.merge_cells("A1:E1")
ws.append([])
ws.append(["Plato", "Sección", "Nº platos", "Base imponible", "IVA"])
for name, sec, n, base in [
    ("Pulpo a la gallega", "Entrantes", "31", "521,36"),
    ("Cachopo asturiano", "Carnes", "44", "880,00"),
    ("Bacalao al pil-pil", "Pescados", "19", "362,73"),
    ("Torrija con helado", "Postres", "27", "147,27"),
    ("Arroz con bogavante (2 pers.)", "Arroces", "6", "1.207,27"),
]:
    ws.append([name, sec, n, base, 0.10])
for row in ws.iter_rows(min_row=4, min_col=5, max_col=5):
    row[0].number_format = "0%"
wb.save(sys.argv[1] if len(sys.argv) > 1 else "openpyxl_texto.xlsx")
