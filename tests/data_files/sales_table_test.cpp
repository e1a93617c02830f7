// Sales exports as till reports: which column is what, and the month added up by item.
#include <gtest/gtest.h>

#include "core/model/config.hpp"
#include "data_files/csv_reader.hpp"
#include "data_files/sales_table.hpp"

namespace fondalia::data_files {
namespace {

// Follows a sales export from its heading words to the month's summary. Header cells are first
// sorted into column kinds, then a header row is looked for in a parsed sheet, and numbers and
// family names are tested cell by cell. The month tests run the whole chain through one helper:
// parse_csv, then find_header, then sales_from_sheet, which needs both the sheet and the header
// found in it. This enum gives the column kinds a name that a table of cases can hold.
enum class Kind { item, family, units, amount, base, vat, price, free_items, date, ops, none };

// Classifies the header as if it stood in column 0, then looks for the member of the mapping that
// received that 0. This works because members that were not set hold something other than 0. A
// column kind missing from the list below would come out as none.
Kind kind_of(const std::string& header) {
  ColumnMapping m;
  classify_header_cell(header, 0, m);
  const std::pair<int ColumnMapping::*, Kind> members[] = {
      {&ColumnMapping::item, Kind::item},   {&ColumnMapping::family, Kind::family},
      {&ColumnMapping::units, Kind::units}, {&ColumnMapping::amount, Kind::amount},
      {&ColumnMapping::base, Kind::base},   {&ColumnMapping::vat, Kind::vat},
      {&ColumnMapping::price, Kind::price}, {&ColumnMapping::free_items, Kind::free_items},
      {&ColumnMapping::date, Kind::date},   {&ColumnMapping::operations, Kind::ops},
  };
  for (const auto& [member, kind] : members)
    if (m.*member == 0) return kind;
  return Kind::none;
}

// Headers as tills, back offices and owners' own spreadsheets write them.
TEST(SalesHeader, ColumnsAreKnownByTheirWords) {
  // Near misses matter most here. IVA alone or with a percent sign is a rate, but Cuota IVA and
  // Total IVA are sums of tax and must not be taken for a rate or for sales. Cód. artículo
  // contains an item word and Ticket medio a ticket word, yet neither is that column. Con IVA
  // keeps a total as an amount, while sin IVA makes it a base.
  const std::pair<const char*, Kind> cases[] = {
      {"Artículo", Kind::item},
      {"ARTICULO", Kind::item},
      {"Descripción", Kind::item},
      {"Nombre del plato", Kind::item},
      {"Producto", Kind::item},
      {"Concepto", Kind::item},
      {"Familia", Kind::family},
      {"Categoría", Kind::family},
      {"Sección", Kind::family},
      {"Grupo", Kind::family},
      {"Uds.", Kind::units},
      {"Unidades vendidas", Kind::units},
      {"Cantidad", Kind::units},
      {"Cant.", Kind::units},
      {"Nº platos", Kind::units},
      {"Importe", Kind::amount},
      {"Total", Kind::amount},
      {"Total (€)", Kind::amount},
      {"Facturación", Kind::amount},
      {"Ventas", Kind::amount},
      {"Total con IVA", Kind::amount},
      {"Importe IVA incl.", Kind::amount},
      {"Base imponible", Kind::base},
      {"Total sin IVA", Kind::base},
      {"Ventas netas", Kind::base},
      {"Importe neto", Kind::base},
      {"% IVA", Kind::vat},
      {"IVA", Kind::vat},
      {"Tipo IVA", Kind::vat},
      {"Cuota IVA", Kind::none},
      {"Total IVA", Kind::none},
      {"PVP", Kind::price},
      {"Precio", Kind::price},
      {"Precio medio", Kind::price},
      {"Invitaciones", Kind::free_items},
      {"Fecha", Kind::date},
      {"Día", Kind::date},
      {"Periodo", Kind::date},
      {"Nº tickets", Kind::ops},
      {"Operaciones", Kind::ops},
      {"Ticket medio", Kind::none},
      {"Código", Kind::none},
      {"Cód. artículo", Kind::none},
      {"PLU", Kind::none},
      {"Observaciones", Kind::none},
  };
  for (const auto& [header, kind] : cases) {
    SCOPED_TRACE(header);
    EXPECT_EQ(kind_of(header), kind);
  }
}

TEST(SalesHeader, TheHeaderIsFoundUnderTitleAndPeriodLines) {
  const Outcome<Sheet> s = parse_csv(
      "Restaurante El Puerto;;\nVentas del 01/03/2026 al 31/03/2026;;\n;;\n"
      "Artículo;Cantidad;Importe\nCaña;10;25,00\n");
  ASSERT_TRUE(s.ok());
  const auto h = find_header(*s);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->row, 2);  // the blank line is not a row
  EXPECT_EQ(h->columns.item, 0);
  EXPECT_EQ(h->columns.units, 1);
  EXPECT_EQ(h->columns.amount, 2);
}

TEST(SalesHeader, WordsThatNameNoSalesColumnAreNotAHeader) {
  const Outcome<Sheet> s = parse_csv("PLU;Texto;Vend;Bruto\n101;CAÑA;120;300,00\n");
  ASSERT_TRUE(s.ok());
  EXPECT_FALSE(find_header(*s));
  // When no header is recognised, the sheet still offers a likely row and a signature: the folded
  // cell texts joined by bars, so case and accents make no difference to it.
  EXPECT_EQ(likely_header_row(*s), 0);
  EXPECT_EQ(header_signature(s->rows[0]), "plu|texto|vend|bruto");
}

TEST(SalesNumbers, CellsReadInTheFilesOwnDecimalMark) {
  struct Case {
    const char* text;
    bool comma_decimal;
    std::optional<double> value;
  };
  // The flag decides only where the text is ambiguous: 1.500 is 1500 with a decimal comma, but
  // 12.5 stays 12.5 because one digit cannot be a group of thousands. Brackets or a trailing minus
  // make a number negative, and 10% reads as 10, not 0.1. Empty cells, words and dates give no
  // value, which is different from zero.
  const Case cases[] = {
      {"25,00", true, 25.0},
      {"1.234,56", true, 1234.56},
      {"1.500", true, 1500.0},
      {"12.5", true, 12.5},
      {"1,234.56", false, 1234.56},
      {"1,500", false, 1500.0},
      {"12,5", false, 12.5},
      {"25,00 €", true, 25.0},
      {"€ 25.00", false, 25.0},
      {"10%", true, 10.0},
      {"-3,20", true, -3.2},
      {"(3,20)", true, -3.2},
      {"3,20-", true, -3.2},
      {"1 234,56", true, 1234.56},
      {"12 EUR", true, 12.0},
      {"", true, std::nullopt},
      {"n/d", true, std::nullopt},
      {"Caña", true, std::nullopt},
      {"01/03/2026", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> v = cell_number(SheetCell{c.text, std::nullopt}, c.comma_decimal);
    // Stops here if only one side has a value, so the comparison below never reads an empty
    // optional.
    ASSERT_EQ(v.has_value(), c.value.has_value());
    if (v) {
      EXPECT_DOUBLE_EQ(*v, *c.value);
    }
  }
  // A number stored by a spreadsheet is never re-read from its text.
  EXPECT_EQ(cell_number(SheetCell{"1.234", 1.234}, true), 1.234);
}

TEST(SalesFamilies, AFamilyGivesTheDishCategoryWhenItNamesOne) {
  // An unknown or empty family gives no category, so the caller can tell this from a real match.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"ENTRANTES", "entrante"},
      {"Para compartir", "entrante"},
      {"Raciones", "entrante"},
      {"Principales", "principal"},
      {"Carnes", "principal"},
      {"Pescados", "principal"},
      {"Arroces", "principal"},
      {"Postres", "postre"},
      {"Bebidas", "bebida"},
      {"Vinos", "bebida"},
      {"Cafés e infusiones", "bebida"},
      {"Menú del día", "menu"},
      {"Varios", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [family, category] : cases) {
    SCOPED_TRACE(family);
    EXPECT_EQ(category_of_family(family), category);
  }
}

// Runs the chain for one literal export, which must contain a recognisable header. It uses EXPECT
// because ASSERT cannot be used in a function that returns a value; if the last step fails, the
// caller gets an empty summary.
ResumenTpv sales(const char* csv) {
  const Outcome<Sheet> s = parse_csv(csv);
  EXPECT_TRUE(s.ok());
  const auto h = find_header(*s);
  EXPECT_TRUE(h);
  Outcome<ResumenTpv> t = sales_from_sheet(*s, *h);
  EXPECT_TRUE(t.ok()) << t.detail();
  return t.ok() ? *t : ResumenTpv{};
}

TEST(SalesMonth, DaysAreAddedUpByItemAndTotalsAreNotCountedTwice) {
  const ResumenTpv t = sales(
      "Fecha;Artículo;Uds;Importe\n"
      "01/03;Caña;10;25,00\n01/03;Flan;2;9,00\n"
      ";Total día;12;34,00\n"
      "02/03;CAÑA;6;15,00\n02/03;Flan;1;4,50\n"
      "Subtotal;;7;19,50\n"
      ";;19;53,50\n"
      "TOTAL GENERAL;;19;53,50\n");
  // Only the four item rows count: 25 + 9 + 15 + 4.50. The totals rows carry their label in the
  // item column, in the date column or nowhere, and adding any of them would count sales twice.
  EXPECT_DOUBLE_EQ(t.total_ventas, 53.5);
  ASSERT_EQ(t.platos_vendidos.size(), 2u);
  EXPECT_EQ(t.platos_vendidos[0].nombre, "Caña");
  EXPECT_EQ(t.platos_vendidos[0].unidades, 16);
  // The price is the average over all rows of the item: 40.00 for 16 units. Caña and CAÑA are one
  // item and keep the spelling seen first.
  EXPECT_DOUBLE_EQ(t.platos_vendidos[0].precio, 2.5);
  EXPECT_EQ(t.platos_vendidos[0].categoria, "principal");
  EXPECT_EQ(t.platos_vendidos[1].unidades, 3);
  EXPECT_DOUBLE_EQ(t.platos_vendidos[1].precio, 4.5);
  EXPECT_EQ(t.platos_vendidos[1].categoria, "postre");
}

TEST(SalesMonth, HeadingRowsNameTheFamilyOfTheItemsBelow) {
  const ResumenTpv t =
      sales("Descripción;Cantidad;Total\nBEBIDAS;;\nCaña;10;25,00\nPOSTRES;;\nTorrija;3;18,00\n");
  ASSERT_EQ(t.platos_vendidos.size(), 2u);
  // A row with a name but no units or amount is a heading, and it holds until the next one.
  // Without a family, the same Caña is filed as principal in the test above.
  EXPECT_EQ(t.platos_vendidos[0].categoria, "bebida");
  EXPECT_EQ(t.platos_vendidos[1].categoria, "postre");
}

TEST(SalesMonth, AmountsWithoutVatAreTurnedIntoWhatTheCustomerPaid) {
  // With the row's rate, and with the hospitality rate when the file gives none.
  ResumenTpv t = sales("Artículo;Uds;Base imponible;% IVA\nVino;10;30,00;21%\nPulpo;2;30,00;0,1\n");
  ASSERT_EQ(t.platos_vendidos.size(), 2u);
  // 30.00 plus 21 % is 36.30, over 10 units 3.63. The second rate is written as the fraction 0,1
  // and means 10 %, so 33.00 over 2 units gives 16.50.
  EXPECT_NEAR(t.platos_vendidos[0].precio, 3.63, 1e-9);
  EXPECT_NEAR(t.platos_vendidos[1].precio, 16.5, 1e-9);
  EXPECT_NEAR(t.total_ventas, 69.3, 1e-9);
  t = sales("Artículo;Uds;Neto\nPulpo;2;30,00\n");
  EXPECT_NEAR(t.total_ventas, 30.0 * (1 + IVA_HOSTELERIA), 1e-9);
}

TEST(SalesMonth, PriceAndUnitsGiveTheAmountWhenNoTotalIsWritten) {
  const ResumenTpv t = sales("Producto;Unidades;PVP\nCaña;10;2,50\nFlan;4;4,50\n");
  // 10 at 2.50 and 4 at 4.50 make 25 + 18.
  EXPECT_DOUBLE_EQ(t.total_ventas, 43.0);
  EXPECT_DOUBLE_EQ(t.platos_vendidos[1].precio, 4.5);
}

TEST(SalesMonth, DailyTotalsWithoutItemsGiveTheMonthsTakingsAndTickets) {
  const ResumenTpv t = sales(
      "Fecha;Nº "
      "tickets;Ventas\n01/03/2026;84;1.250,40\n02/03/2026;61;940,10\nTotal;145;2.190,50\n");
  // The two days add up to 1250.40 + 940.10 and to 84 + 61 tickets. The Total row repeats those
  // sums and must be left out although the file has no item column.
  EXPECT_DOUBLE_EQ(t.total_ventas, 2190.5);
  EXPECT_EQ(t.num_operaciones, 145);
  EXPECT_DOUBLE_EQ(t.ticket_medio, 2190.5 / 145);
  EXPECT_TRUE(t.platos_vendidos.empty());
}

TEST(SalesMonth, ReturnsTakeUnitsAwayAndFreeItemsAreNotSales) {
  const ResumenTpv t = sales(
      "Artículo;Uds;Importe;Invitaciones\nCaña;10;25,00;2\nCaña;-1;-2,50;0\nChupito;0;0,00;6\n");
  ASSERT_EQ(t.platos_vendidos.size(), 1u);
  // The return takes one unit and 2.50 off, leaving 9 and 22.50. The two free ones are not
  // subtracted from the units, and Chupito, with no units sold and no amount, gets no entry.
  EXPECT_EQ(t.platos_vendidos[0].unidades, 9);
  EXPECT_DOUBLE_EQ(t.total_ventas, 22.5);
}

TEST(SalesMonth, AHeaderWithNoRowsBelowIsNotASalesReport) {
  const Outcome<Sheet> s = parse_csv("Artículo;Uds;Importe\n");
  const auto h = find_header(*s);
  ASSERT_TRUE(h);
  // Finding a header is not enough: with no rows below it the result is a failure, not a month
  // with zero sales.
  const Outcome<ResumenTpv> t = sales_from_sheet(*s, *h);
  ASSERT_FALSE(t.ok());
  EXPECT_EQ(t.kind(), FailureKind::unreadable);
}

}  // namespace
}  // namespace fondalia::data_files
