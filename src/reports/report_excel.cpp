// The Excel workbook: four sheets of numbers (one more with the stored months when there are two
// or more, and one with the ingredient costs for an owner who keeps a kitchen; no formulas or
// charts), so that the owner can go on working with the figures in a
// spreadsheet. Amounts and percentages keep their exact values; only their display is
// formatted (euros with two decimals, percentages with one).
#include <xlsxwriter.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "core/analysis/cost_lines.hpp"
#include "core/model/config.hpp"
#include "core/text/format.hpp"
#include "reports/report_exporter.hpp"
#include "reports/report_internal.hpp"
#include "reports/report_kitchen.hpp"
#include "reports/report_text.hpp"

namespace fondalia::report {

namespace {

// Colours are written as 0xRRGGBB.
constexpr lxw_color_t kNavy = 0x1A1A2E;
constexpr lxw_color_t kGrid = 0xCCCCCC;

// Number formats; percentages are stored on the 0-100 scale, so the sign is literal text.
constexpr const char* kEurosFormat = "#,##0.00 \"€\"";
// Excel multiplies a value by 100 when its format has an unquoted percent sign: 38.5 would show as
// 3850.0. Quoted, the sign is only text after the number.
constexpr const char* kPercentFormat = "0.0 \"%\"";

// Stands for a cell with no value that still gets its border. As the first alternative it is also
// what a default-built Cell holds.
struct Empty {};
// Euros and Percent wrap a plain double in types of their own, so that body_row can choose the
// number format from the cell itself rather than from its column.
struct Euros {
  double value;
};
struct Percent {
  double value;
};
using Cell = std::variant<Empty, std::string, double, Euros, Percent>;

// Borrowed pointers: the workbook owns the formats and frees them when it is closed, so a Styles
// must not be used after that.
struct Styles {
  lxw_format* header;
  lxw_format* body_left;
  lxw_format* body_center;
  lxw_format* body_euros;
  lxw_format* body_percent;
  lxw_format* title_first;  // the first sheet's title
  lxw_format* title;        // the other sheets' titles
};

// Creates the formats once for the whole workbook, which must already be open; the sheets share
// them.
Styles make_styles(lxw_workbook* wb) {
  Styles s{};
  s.header = workbook_add_format(wb);
  format_set_font_name(s.header, "Calibri");
  format_set_bold(s.header);
  format_set_font_size(s.header, 12);
  format_set_font_color(s.header, 0xFFFFFF);
  format_set_pattern(s.header, LXW_PATTERN_SOLID);
  format_set_bg_color(s.header, kNavy);
  format_set_align(s.header, LXW_ALIGN_CENTER);
  format_set_align(s.header, LXW_ALIGN_VERTICAL_CENTER);
  format_set_border(s.header, LXW_BORDER_THIN);
  format_set_border_color(s.header, kGrid);

  s.body_left = workbook_add_format(wb);
  format_set_align(s.body_left, LXW_ALIGN_LEFT);
  format_set_border(s.body_left, LXW_BORDER_THIN);
  format_set_border_color(s.body_left, kGrid);

  s.body_center = workbook_add_format(wb);
  format_set_align(s.body_center, LXW_ALIGN_CENTER);
  format_set_border(s.body_center, LXW_BORDER_THIN);
  format_set_border_color(s.body_center, kGrid);

  // The pairs hold the addresses of the fields, so the loop can store a new format in each and
  // give both the same alignment and border, with only the number format differing.
  for (auto [fmt, number_format] :
       {std::pair{&s.body_euros, kEurosFormat}, std::pair{&s.body_percent, kPercentFormat}}) {
    *fmt = workbook_add_format(wb);
    format_set_align(*fmt, LXW_ALIGN_CENTER);
    format_set_border(*fmt, LXW_BORDER_THIN);
    format_set_border_color(*fmt, kGrid);
    format_set_num_format(*fmt, number_format);
  }

  for (auto [fmt, size] : {std::pair{&s.title_first, 16.0}, std::pair{&s.title, 14.0}}) {
    *fmt = workbook_add_format(wb);
    format_set_font_name(*fmt, "Calibri");
    format_set_bold(*fmt);
    format_set_font_size(*fmt, size);
    format_set_font_color(*fmt, kNavy);
  }
  return s;
}

// Writes one cell; empty cells and values that are not finite numbers stay empty but keep
// the style of their rectangle.
void put(lxw_worksheet* ws, lxw_row_t row, lxw_col_t col, const Cell& cell, lxw_format* fmt) {
  // Finds the number inside whichever numeric type the cell holds; it stays null for text and
  // Empty. The pointer leads into the cell itself and is used only within this call.
  const double* number = std::get_if<double>(&cell);
  if (const auto* e = std::get_if<Euros>(&cell)) number = &e->value;
  if (const auto* p = std::get_if<Percent>(&cell)) number = &p->value;
  if (const auto* text = std::get_if<std::string>(&cell); text && !text->empty()) {
    worksheet_write_string(ws, row, col, text->c_str(), fmt);
  } else if (number && std::isfinite(*number)) {
    // A NaN or an infinity, such as a ratio over zero can give, fails this test and falls through
    // to the blank branch, as does an empty string.
    worksheet_write_number(ws, row, col, *number, fmt);
  } else if (fmt) {
    // Without a format there is nothing to show, so the cell is not written at all.
    worksheet_write_blank(ws, row, col, fmt);
  }
}

void header_row(lxw_worksheet* ws, const Styles& st, lxw_row_t row,
                const std::vector<std::string>& titles) {
  for (std::size_t c = 0; c < titles.size(); ++c)
    put(ws, row, static_cast<lxw_col_t>(c), titles[c], st.header);
}

// A body row: column A left-aligned, the others centred; amounts and percentages carry their
// number format.
void body_row(lxw_worksheet* ws, const Styles& st, lxw_row_t row, const std::vector<Cell>& cells) {
  // Cell i goes to column i, so a row needs an Empty wherever a column has no value, or the later
  // cells shift left.
  for (std::size_t c = 0; c < cells.size(); ++c) {
    lxw_format* fmt = c == 0 ? st.body_left : st.body_center;
    // The cell's type overrides its position: an amount gets the euro format whatever its column.
    if (std::holds_alternative<Euros>(cells[c])) fmt = st.body_euros;
    if (std::holds_alternative<Percent>(cells[c])) fmt = st.body_percent;
    put(ws, row, static_cast<lxw_col_t>(c), cells[c], fmt);
  }
}

// Merges the first row from column A to last_col, counted from zero. last_col must be at least 1,
// because the library refuses to merge a single cell.
void title(lxw_worksheet* ws, lxw_col_t last_col, const std::string& text, lxw_format* fmt) {
  worksheet_merge_range(ws, 0, 0, 0, last_col, text.c_str(), fmt);
}

// Plain numbers carry no number format, so they show just as they are stored.
Cell num(double v) {
  return v;
}
// Counts are stored as doubles, exact up to 2^53. An int argument would be ambiguous between the
// two overloads, so callers pass a double or a long long.
Cell num(long long v) {
  return static_cast<double>(v);
}
Cell text(std::string v) {
  return v;
}
// The wrapper chosen at the call decides the display: euros(38) shows as 38.00 €, while
// percent(38) shows as 38.0 %.
Cell euros(double v) {
  return Euros{v};
}
Cell percent(double v) {
  return Percent{v};
}

// "Costes de ingredientes": the same three tables as the report's section, one under the
// other, with a line between them naming the next.
void ingredient_costs_sheet(lxw_workbook* wb, const Styles& st, const CocinaDelMes& cocina,
                            const DatosRestaurante& d) {
  const KitchenReport k = kitchen_report(cocina, d);
  lxw_worksheet* ws = workbook_add_worksheet(wb, kKitchenTitle);
  title(ws, 6, std::string(kKitchenTitle) + " — " + d.nombre_restaurante, st.title);
  put(ws, 1, 0, k.intro, nullptr);
  // The next free row, counted from zero, after the title, the introduction and an empty line. A
  // row++ inside a call writes and moves on; a ++row on its own leaves a blank line. With no price
  // rises the recipes start right here.
  lxw_row_t row = 3;
  if (!k.rises.empty()) {
    header_row(ws, st, row++,
               {"Ingrediente", "Proveedor", "Fecha", "Unidad", "Precio anterior (€)",
                "Precio nuevo (€)", "Cambio (%)"});
    for (const MovimientoPrecio* m : k.rises) {
      body_row(ws, st, row++,
               {text(m->ingrediente), text(m->proveedor), text(date_dmy(m->fecha)), text(m->unidad),
                euros(m->precio_anterior), euros(m->precio_nuevo), percent(m->cambio_pct)});
    }
    ++row;
    put(ws, row++, 0, std::string("Platos afectados"), nullptr);
    // A sentence takes the place of the table when no dish is affected, so a reader does not meet
    // headers with nothing below them.
    if (k.with_dishes.empty()) {
      put(ws, row++, 0, std::string(kNoDishHit), nullptr);
    } else {
      header_row(ws, st, row++,
                 {"Ingrediente", "Plato", "Food cost antes (%)", "Food cost después (%)",
                  "PVP para mantener margen (€)"});
      // One row for each pair of ingredient and dish, with the ingredient repeated, so that a row
      // still makes sense after sorting or filtering. An ingredient with three dishes takes three
      // rows.
      for (const MovimientoPrecio* m : k.with_dishes) {
        for (const PlatoEncarecido& p : m->platos)
          body_row(ws, st, row++,
                   {text(m->ingrediente), text(p.plato), percent(p.coste_pct_antes),
                    percent(p.coste_pct_despues), euros(p.pvp_para_mantener)});
      }
    }
    ++row;
  }
  if (!k.recipes.empty()) {
    // The label says so when the list is cut short: 20 recipes shown out of 35 add "(las 20 de
    // mayor food cost, de 35)". With all of them shown nothing is added.
    std::string label = "Coste de las recetas";
    if (k.recipes_total > k.recipes.size())
      label += " (las " + std::to_string(k.recipes.size()) + " de mayor food cost, de " +
               std::to_string(k.recipes_total) + ")";
    put(ws, row++, 0, label, nullptr);
    header_row(ws, st, row++,
               {"Plato", "Coste por ración receta (€)", "Coste del mes (€)", "Food cost (%)",
                "Receta completa"});
    const Cell e = Empty{};
    for (const RecipeCostRow& r : k.recipes) {
      // A missing monthly cost or food cost gives a bordered blank, not a 0 that would read as a
      // real figure.
      body_row(ws, st, row++,
               {text(r.plato), euros(r.coste_racion), r.coste_mes ? euros(*r.coste_mes) : e,
                r.food_cost_pct ? percent(*r.food_cost_pct) : e, text(r.completa ? "Sí" : "No")});
    }
  }
  // Names of ingredients, suppliers and dishes are long; the headers of the figures too.
  worksheet_set_column(ws, 0, 1, 32, nullptr);
  worksheet_set_column(ws, 2, 6, 26, nullptr);
}

}  // namespace

// Takes the figures from the analysis, fills the sheets in tab order and writes the file when the
// workbook is closed. cocina goes through kitchen_shown, and a null answer from it leaves the
// ingredient sheet out. Failures come back as a Status with a message in Spanish.
Status write_workbook(const DatosRestaurante& d, const AnalisisFinanciero& analisis,
                      const std::string& fecha, const std::string& path,
                      const CocinaDelMes* cocina) {
  const EstructuraCostes c = analisis.analisis_costes();
  const CortoPlazo s = analisis.analisis_corto_plazo();
  const Result<MenuEngineering> m = analisis.menu_engineering();
  const LargoPlazo l = analisis.analisis_largo_plazo();
  const std::string& nombre = d.nombre_restaurante;
  const std::string brand(APP_NAME);

  // Nothing is saved at this point: the library gathers the sheets and creates the file in
  // workbook_close, so a path that cannot be written shows up there.
  lxw_workbook* wb = workbook_new(path.c_str());
  // Returns before any sheet or format is made, so there is nothing to close.
  if (!wb) return Failure{FailureKind::failed, "no se pudo crear el libro de Excel"};
  const Styles st = make_styles(wb);

  // Resumen.
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Resumen");
  title(ws, 3, brand + " — Informe Financiero", st.title_first);
  put(ws, 1, 0, nombre, nullptr);
  put(ws, 2, 0, "Fecha: " + fecha, nullptr);
  header_row(ws, st, 4, {"Indicador", "Valor", "Referencia", "Estado"});
  // The comparisons made here are strict: a margin of exactly 10 reads "BAJO", and a profit or
  // cash flow of exactly 0 is not "OK". The states of raw material and staff come from flags set
  // by the analysis, so changing the "38%" or "30%" text does not move their limits.
  const std::vector<std::vector<Cell>> resumen = {
      {text("Ingresos mensuales"), euros(c.ingresos), text("—"), text("—")},
      {text("Costes totales"), euros(c.costes_totales), text("—"), text("—")},
      {text("Beneficio neto"), euros(c.beneficio_neto), text("—"),
       text(c.beneficio_neto > 0 ? "OK" : "ALERTA")},
      {text("Margen neto %"), percent(c.margen_neto_pct), text(">10%"),
       text(c.margen_neto_pct > 10 ? "OK" : "BAJO")},
      {text("% Materia prima"), percent(c.pct_materia_prima), text("38%"),
       text(c.ref_mp_ok ? "OK" : "ALTO")},
      {text("% Personal"), percent(c.pct_personal), text("30%"),
       text(c.ref_personal_ok ? "OK" : "ALTO")},
      {text("Ticket medio"), euros(s.ticket_medio), text("—"), text("—")},
      {text("Cash flow mensual"), euros(s.cash_flow_mensual), text(">0"),
       text(s.cash_flow_mensual > 0 ? "OK" : "NEGATIVO")},
  };
  // Rows count from zero and the header is at 4, so the first indicator goes to 5, which the
  // spreadsheet shows as row 6.
  for (std::size_t i = 0; i < resumen.size(); ++i)
    body_row(ws, st, static_cast<lxw_row_t>(5 + i), resumen[i]);
  worksheet_set_column(ws, 0, 3, 25, nullptr);

  // Menu Engineering.
  ws = workbook_add_worksheet(wb, "Menu Engineering");
  title(ws, 6, "Menu Engineering — " + nombre, st.title);
  header_row(ws, st, 2,
             {"Plato", "Categoría", "PV (€)", "Coste MP (€)", "Margen (€)", "Uds vendidas",
              "IP (%)", "IM", "Beneficio total"});
  // When the analysis gives no menu classification, the sheet still appears with its title and
  // headers, but without rows.
  if (const auto* me = std::get_if<MenuEngineering>(&m)) {
    lxw_row_t row = 3;
    for (const PlatoClasificado& p : me->clasificacion) {
      // The two indices are rounded in the stored value, not just on display: a margin index of
      // 1.234 is kept as 1.23, since its cell has no number format to shorten it. The amounts go
      // in unrounded.
      body_row(ws, st, row++,
               {text(p.plato), text(std::string(p.categoria_info().label)), euros(p.precio),
                euros(p.coste_mp), euros(p.margen_bruto), num(p.unidades),
                percent(round_to(p.indice_popularidad, 1)), num(round_to(p.indice_margen, 2)),
                euros(p.beneficio_total)});
    }
  }
  worksheet_set_column(ws, 0, 8, 16, nullptr);

  // Costes Detallados.
  ws = workbook_add_worksheet(wb, "Costes Detallados");
  title(ws, 2, "Estructura de Costes — " + nombre, st.title);
  header_row(ws, st, 2, {"Concepto", "Importe (€)", "% sobre ingresos"});
  const Cell e = Empty{};
  // The rows are gathered first and written in one loop, so headings, totals and separators need
  // no row numbers of their own, and a line added to the cost lists moves the rest down.
  std::vector<std::vector<Cell>> costes = {{text("COSTES FIJOS"), e, e}};
  for (const CostLine& line : fixed_cost_lines())
    costes.push_back({text(std::string(line.report_label)), euros(line.value(d)), e});
  // The total comes from the data's own method rather than from adding up the lines above, and it
  // is the one fixed-cost row with a share of revenue.
  costes.push_back(
      {text("Total fijos"), euros(d.costes_fijos_total()), percent(c.pct_costes_fijos)});
  // A separator made of three Empty cells keeps the borders running across the gap.
  costes.push_back({e, e, e});
  costes.push_back({text("COSTES VARIABLES"), e, e});
  for (const CostLine& line : variable_cost_lines()) {
    // Raw material is the one variable line measured against revenue on its own.
    const Cell share = line.field->name == "coste_mp_total" ? percent(c.pct_materia_prima) : e;
    // The other variable lines get a blank share instead of a zero.
    costes.push_back({text(std::string(line.report_label)), euros(line.value(d)), share});
  }
  costes.push_back({text("Total variables"), euros(d.costes_variables_total()),
                    percent(c.pct_costes_variables)});
  costes.push_back({e, e, e});
  costes.push_back({text("TOTAL COSTES"), euros(c.costes_totales), percent(c.pct_costes_totales)});
  // Revenue is the base of the shares in this column, so its own is written as a constant 100.
  costes.push_back({text("INGRESOS"), euros(c.ingresos), percent(100.0)});
  costes.push_back({text("BENEFICIO NETO"), euros(c.beneficio_neto), percent(c.margen_neto_pct)});
  for (std::size_t i = 0; i < costes.size(); ++i)
    body_row(ws, st, static_cast<lxw_row_t>(3 + i), costes[i]);
  worksheet_set_column(ws, 0, 2, 25, nullptr);

  // Proyección.
  ws = workbook_add_worksheet(wb, "Proyección");
  title(ws, 3, "Proyección a Largo Plazo — " + nombre, st.title);
  header_row(ws, st, 2, {"Año", "Ingresos (€)", "Costes (€)", "Beneficio (€)", "Margen (%)"});
  // This cursor is used again for the monthly sheet, which sets it back to 3, the first row under
  // its headers.
  lxw_row_t row = 3;
  for (const ProyeccionAnual& y : l.proyeccion_3_años) {
    // The margin is rounded to one decimal in the cell itself, while the three amounts are stored
    // as they come.
    body_row(ws, st, row++,
             {text("Año " + std::to_string(y.año)), euros(y.ingresos), euros(y.costes),
              euros(y.beneficio), percent(round_to(y.margen, 1))});
  }
  worksheet_set_column(ws, 0, 4, 18, nullptr);

  // Evolución: only once the history holds two months or more to compare.
  if (d.historico_mensual.size() >= 2) {
    ws = workbook_add_worksheet(wb, "Evolución");
    title(ws, 6, "Evolución mes a mes — " + nombre, st.title);
    header_row(ws, st, 2,
               {"Mes", "Ingresos (€)", "Costes (€)", "Beneficio (€)", "Margen (%)", "Clientes",
                "Cambio ingresos (%)"});
    row = 3;
    // The month before the current one, null on the first pass. It points into the history held by
    // d, which does not change here.
    const MesHistorico* prev = nullptr;
    for (const MesHistorico& m : d.historico_mensual) {
      const double beneficio = m.ingresos - m.costes;
      // Change against the previous stored entry, whichever month that is: from 20000 to 23000
      // gives 15. The first month, and one that follows a month with zero revenue, gets a blank
      // because there is nothing to divide by.
      const Cell cambio = prev && prev->ingresos != 0
                              ? percent((m.ingresos - prev->ingresos) / prev->ingresos * 100)
                              : Cell(Empty{});
      // The margin is worked out from the month's own figures: 20000 of revenue and 17000 of costs
      // give 15. Without positive revenue it is written as 0, which avoids dividing by zero.
      body_row(
          ws, st, row++,
          {text(m.mes), euros(m.ingresos), euros(m.costes), euros(beneficio),
           percent(m.ingresos > 0 ? beneficio / m.ingresos * 100 : 0.0), num(m.clientes), cambio});
      // Must come after the change is computed; moved earlier, each month would be compared with
      // itself and show 0.
      prev = &m;
    }
    worksheet_set_column(ws, 0, 6, 18, nullptr);
  }

  // Costes de ingredientes: only for an owner who keeps a kitchen.
  if (const CocinaDelMes* k = kitchen_shown(cocina)) ingredient_costs_sheet(wb, st, *k, d);

  // Closing writes the file and frees the workbook with its sheets and formats, on failure too, so
  // wb, ws and st must not be used from here on. The library's error code becomes one of three
  // messages, and success returns an empty Status.
  switch (workbook_close(wb)) {
    case LXW_NO_ERROR:
      return {};
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
      return Failure{FailureKind::failed, "no se pudo crear el archivo"};
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return Failure{FailureKind::failed, "no queda memoria suficiente"};
    default:
      // Compressing or writing the parts of the workbook failed: a full or busy disk.
      return Failure{FailureKind::failed,
                     "no se pudo escribir el libro (¿disco lleno o archivo en uso?)"};
  }
}

}  // namespace fondalia::report
