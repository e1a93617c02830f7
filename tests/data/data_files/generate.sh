#!/usr/bin/env bash
# Regenerates the sales exports written by other programs. The tests read the committed
# files and never run this. Needs libxlsxwriter-dev, python3-openpyxl and LibreOffice Calc
# (libreoffice-calc-nogui).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

cc -o "$tmp/ventas_xlsxwriter" "$here/fuentes/ventas_xlsxwriter.c" -lxlsxwriter
"$tmp/ventas_xlsxwriter" "$here/ventas/xlsxwriter_mes.xlsx"
/usr/bin/python3 "$here/fuentes/ventas_openpyxl.py" "$here/ventas/openpyxl_texto.xlsx"

# LibreOffice reads the Spanish CSV (";", UTF-8, Spanish locale) and saves it as XLSX, then
# saves the libxlsxwriter workbook's sales sheet as CSV in two ways: ";" in UTF-8, and ","
# in Windows-1252 with every text quoted.
lo() { soffice --headless -env:UserInstallation=file://"$tmp/lo" "$@" >/dev/null 2>&1; }
cp "$here/fuentes/ventas_libreoffice.csv" "$tmp/libreoffice_familias.csv"
lo --infilter="CSV:59,34,76,1,,3082" --convert-to xlsx --outdir "$tmp" "$tmp/libreoffice_familias.csv"
cp "$tmp/libreoffice_familias.xlsx" "$here/ventas/"
cp "$here/ventas/openpyxl_texto.xlsx" "$tmp/lo_src.xlsx"
lo --convert-to "csv:Text - txt - csv (StarCalc):59,34,76,1" --outdir "$tmp" "$tmp/lo_src.xlsx"
cp "$tmp/lo_src.csv" "$here/ventas/libreoffice_puntoycoma_utf8.csv"
cp "$here/ventas/xlsxwriter_mes.xlsx" "$tmp/lo_mes.xlsx"
# The sales sheet is the second one: LibreOffice writes the sheet chosen by number.
lo --convert-to "csv:Text - txt - csv (StarCalc):44,34,1,1,,0,true,true,false,false,false,2" \
   --outdir "$tmp" "$tmp/lo_mes.xlsx"
cp "$tmp/lo_mes.csv" "$here/ventas/libreoffice_coma_cp1252.csv" 2>/dev/null ||
  cp "$tmp"/lo_mes-*.csv "$here/ventas/libreoffice_coma_cp1252.csv"
