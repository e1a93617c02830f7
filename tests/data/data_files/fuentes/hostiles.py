# Writes the hostile files of hostiles/: what an attacker (or a broken program) could hand
# the owner as an invoice or a sales export. Run with python3 from this folder.
import io
import zipfile

lol = ['<?xml version="1.0"?>', '<!DOCTYPE lolz [', ' <!ENTITY lol "lol">']
for i in range(1, 10):
    prev = "&lol;" if i == 1 else "&lol%d;" % (i - 1)
    lol.append(' <!ENTITY lol%d "%s">' % (i, prev * 10))
lol.append("]>")
open("hostiles/billion_laughs.xml", "w").write(
    "\n".join(lol) + '\n<Invoice xmlns="urn:oasis:names:&#115;pecification:ubl:schema:xsd:Invoice-2">'
    "<ID>&lol9;</ID></Invoice>\n")

open("hostiles/entidad_externa.xml", "w").write(
    '<?xml version="1.0"?>\n<!DOCTYPE fe [<!ENTITY xxe SYSTEM "file:///etc/passwd">]>\n'
    "<Facturae><Parties><SellerParty><LegalEntity><CorporateName>&xxe;</CorporateName>"
    "</LegalEntity></SellerParty></Parties></Facturae>\n")

open("hostiles/anidado_profundo.xml", "w").write(
    "<Facturae>" + "<a>" * 5000 + "</a>" * 5000 + "</Facturae>\n")

CT = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
      'package/2006/content-types"><Override PartName="/xl/workbook.xml" ContentType="application/'
      'vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>')
WB = ('<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/'
      'spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/'
      'relationships"><sheets><sheet name="Ventas" sheetId="1" r:id="rId1"/></sheets></workbook>')
RELS = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.'
        'org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats'
        '.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
        '</Relationships>')


def xlsx(path, sheet, shared=None):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        z.writestr("[Content_Types].xml", CT)
        z.writestr("xl/workbook.xml", WB)
        z.writestr("xl/_rels/workbook.xml.rels", RELS)
        if shared is not None:
            z.writestr("xl/sharedStrings.xml", shared)
        z.writestr("xl/worksheets/sheet1.xml", sheet)


head = ('<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/'
        'spreadsheetml/2006/main"><sheetData>')
# 300 MB of blanks inside the sheet: a ZIP bomb of a few hundred kilobytes.
bomb = head + '<row r="1"><c r="A1" t="inlineStr"><is><t>' + " " * (300 << 20) + "</t></is></c></row></sheetData></worksheet>"
xlsx("hostiles/bomba_zip.xlsx", bomb)
# The entities of the billion laughs inside the shared strings.
xlsx("hostiles/entidades.xlsx", head + '<row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>',
     "\n".join(lol) + '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>&lol9;</t></si></sst>')
# Three million empty cells, well within a sensible compressed size.
cells = head + '<row r="1">' + "<c/>" * 3_000_000 + "</row></sheetData></worksheet>"
xlsx("hostiles/celdas_sin_fin.xlsx", cells)
# A workbook cut in half, as an interrupted download leaves it.
good = open("ventas/xlsxwriter_mes.xlsx", "rb").read()
open("ventas/danado_cortado.xlsx", "wb").write(good[: len(good) // 2])
