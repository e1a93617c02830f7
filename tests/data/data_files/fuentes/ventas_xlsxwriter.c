/* Writes ventas/xlsxwriter_mes.xlsx the way a back office using libxlsxwriter does: a
 * first "Resumen" sheet without a sales table, then the month's sales by day and item
 * with a merged title, numbers stored as numbers and a totals row with formulas. */
#include <xlsxwriter.h>

/* Builds a two-sheet workbook in memory and writes it to the path in the first argument, or to
   xlsxwriter_mes.xlsx in the current directory when none is given. Three formats are made first,
   because the cell writes on both sheets refer to them. The second sheet is filled from the rows
   table, with r as the running sheet row, and the totals row lands wherever r stops. The file is
   only produced by the closing call, whose result becomes the exit status, 0 for success. */
int main(int argc, char** argv) {
  lxw_workbook* wb = workbook_new(argc > 1 ? argv[1] : "xlsxwriter_mes.xlsx");
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  lxw_format* money = workbook_add_format(wb);
  format_set_num_format(money, "#,##0.00 \"€\"");
  lxw_format* date = workbook_add_format(wb);
  format_set_num_format(date, "dd/mm/yyyy");

  lxw_worksheet* res = workbook_add_worksheet(wb, "Resumen");
  worksheet_write_string(res, 0, 0, "Restaurante La Ribera", bold);
  worksheet_write_string(res, 1, 0, "Marzo 2026", NULL);
  worksheet_write_string(res, 3, 0, "Ventas del mes", NULL);
  worksheet_write_number(res, 3, 1, 2090.5, money);

  lxw_worksheet* ws = workbook_add_worksheet(wb, "Ventas por artículo");
  /* Rows and columns count from 0 here, so the title spans A1:F1, row 2 of the sheet stays blank
     and the headings go in row 3. */
  worksheet_merge_range(ws, 0, 0, 0, 5, "Ventas por artículo - marzo 2026", bold);
  const char* head[] = {"Fecha", "Familia", "Código", "Descripción", "Unidades", "Total"};
  for (int c = 0; c < 6; ++c) worksheet_write_string(ws, 2, c, head[c], bold);
  struct { int day; const char* fam; const char* code; const char* name; double u, t; } rows[] = {
      {1, "Entrantes", "E01", "Croquetas caseras de jamón", 20, 170.0},
      {1, "Principales", "P02", "Merluza a la vasca", 11, 214.5},
      {1, "Bebidas", "B01", "Caña de cerveza", 90, 225.0},
      {2, "Entrantes", "E01", "Croquetas caseras de jamón", 18, 153.0},
      {2, "Principales", "P05", "Lentejas de la abuela", 25, 262.5},
      {2, "Postres", "D02", "Flan de huevo", 14, 70.0},
      {2, "Bebidas", "B01", "Caña de cerveza", 75, 187.5},
      {3, "Principales", "P02", "Merluza a la vasca", 16, 312.0},
      {3, "Cafés", "B07", "Café con leche", 52, 93.6},
      {3, "Postres", "D09", "Coulant de chocolate", 8, 52.0},
      {3, "Principales", "P05", "Lentejas de la abuela", 33, 346.5},
  };
  int r = 3;
  for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i, ++r) {
    lxw_datetime d = {2026, 3, rows[i].day, 0, 0, 0};
    /* A date is stored as a plain serial number; only the date format makes it show as a day. */
    worksheet_write_datetime(ws, r, 0, &d, date);
    worksheet_write_string(ws, r, 1, rows[i].fam, NULL);
    worksheet_write_string(ws, r, 2, rows[i].code, NULL);
    worksheet_write_string(ws, r, 3, rows[i].name, NULL);
    worksheet_write_number(ws, r, 4, rows[i].u, NULL);
    worksheet_write_number(ws, r, 5, rows[i].t, money);
  }
  worksheet_write_string(ws, r, 3, "Total general", bold);
  /* The library does not calculate formulas, so the result is passed in for readers that do not
     recalculate. The eleven rows fill sheet rows 4 to 14 and r is now 14, which is sheet row 15. A
     changed row needs new ranges and new results: the units add up to 362, the amounts to 2086.6. */
  worksheet_write_formula_num(ws, r, 4, "=SUM(E4:E14)", bold, 362);
  worksheet_write_formula_num(ws, r, 5, "=SUM(F4:F14)", money, 2086.6);
  return workbook_close(wb);
}
