// Documents read by their structure: figure cards, label blocks above tables, cost
// columns chosen by the sheet's own total, descriptions over two lines, allergen notes,
// and the doubt a reading carries when its figures do not add up.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <fstream>

#include "pdf/document_rules.hpp"
#include "pdf/figure_pairs.hpp"
#include "pdf/line_tables.hpp"
#include "pdf/menu_rules.hpp"
#include "pdf/pdf_extractor.hpp"
#include "pdf/table_builder.hpp"

namespace fondalia::pdf_rules {
namespace {

TableRow row(std::initializer_list<const char*> cells) {
  TableRow r;
  for (const char* c : cells)
    r.push_back(c ? Cell(c) : Cell());
  return r;
}

std::vector<std::pair<std::string, std::string>> pairs_of(const std::vector<LabelledFigure>& v) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& p : v)
    out.emplace_back(p.label, p.value);
  return out;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(CardFigures, LabelsAboveOrBelowPairWithTheirOwnFigure) {
  // Labels above: a card's label and figure may fall into different columns; as many
  // labels as figures pair in order.
  const Table above = {row({"Ventas totales", nullptr, "Tickets", "Ticket medio"}),
                       row({"2.037,10 €", "87", nullptr, "23,41 €"}),
                       row({"Cobros por forma de pago", nullptr, nullptr, nullptr}),
                       row({"Tarjeta", "Efectivo", nullptr, nullptr}),
                       row({"1.500,00 €", nullptr, "537,10 €", nullptr})};
  EXPECT_EQ(pairs_of(card_figures({above})), (Pairs{{"Ventas totales", "2.037,10 €"},
                                                    {"Tickets", "87"},
                                                    {"Ticket medio", "23,41 €"},
                                                    {"Tarjeta", "1.500,00 €"},
                                                    {"Efectivo", "537,10 €"}}));
  // Labels below: the label row after a figure row belongs to it, not to the next one.
  const Table below = {row({"1.241,63 €", "102"}), row({"Total ventas", "Nº tickets"}),
                       row({"747,67 €", "493,96 €"}), row({"Tarjeta", "Efectivo"})};
  EXPECT_EQ(pairs_of(card_figures({below})), (Pairs{{"Total ventas", "1.241,63 €"},
                                                    {"Nº tickets", "102"},
                                                    {"Tarjeta", "747,67 €"},
                                                    {"Efectivo", "493,96 €"}}));
}

TEST(CardFigures, OrdinaryTablesGiveNoPairsAndKeepTheirRows) {
  // A list of items sold: every row mixes a name with figures, so nothing pairs; the rows
  // are handed on whole.
  const Table sold = {row({"Producto", "Unidades", "Importe"}), row({"Torrija", "22", "110,00"}),
                      row({"Caña", "40", "88,00"})};
  std::vector<Table> rest;
  EXPECT_TRUE(card_figures({sold}, &rest).empty());
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0], sold);
  // Cards above a list: the paired rows leave, the list's own header stays its header.
  const Table both = {row({"Facturación", "Nº tickets", "Importe medio"}),
                      row({"2.679,67 €", "104", "25,77 €"}), sold[0], sold[1]};
  rest.clear();
  EXPECT_EQ(card_figures({both}, &rest).size(), 3u);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0], (Table{sold[0], sold[1]}));
  // A date or a time is no figure: "Fecha / 12/05/2026" is not a card.
  EXPECT_TRUE(card_figures({{row({"Fecha", "Hora"}), row({"12/05/2026", "23:41"})}}).empty());
}

TEST(CardFigures, LaidOutTextPairsLinesOfEqualLength) {
  const std::string above =
      "Informe de ventas · 15/05/2026\n"
      "VENTAS TOTALES      TICKETS      TICKET MEDIO\n\n"
      "2.037,10 €          87           23,41 €\n"
      "Cobros por forma de pago\n"
      "Tarjeta             Efectivo\n"
      "1.500,00 €          537,10 €\n";
  EXPECT_EQ(pairs_of(text_card_figures(above)), (Pairs{{"VENTAS TOTALES", "2.037,10 €"},
                                                       {"TICKETS", "87"},
                                                       {"TICKET MEDIO", "23,41 €"},
                                                       {"Tarjeta", "1.500,00 €"},
                                                       {"Efectivo", "537,10 €"}}));
  // Label and amount on one line are read by the label rules, not here.
  EXPECT_TRUE(text_card_figures("Total ventas   1.234,56\nEfectivo   300,00\n").empty());
}

TEST(ExtractTpv, FigureCardsGiveTheTotalsAndNoDish) {
  const std::string text =
      "Taberna El Rincón\n"
      "2.037,10 €        87          23,41 €\n"
      "Ventas totales    Tickets     Ticket medio\n"
      "Cobros por forma de pago\n"
      "1.500,00 €        537,10 €\n"
      "Tarjeta           Efectivo\n"
      "Ventas por servicio\n"
      "837,10 €          1.200,00 €\n"
      "Comidas           Cenas\n";
  const ResumenTpv r = extract_tpv(text, {});
  EXPECT_DOUBLE_EQ(r.total_ventas, 2037.10);
  EXPECT_EQ(r.num_operaciones, 87);
  EXPECT_DOUBLE_EQ(r.ticket_medio, 23.41);
  EXPECT_EQ(r.formas_pago, (ImportesNombrados{{"efectivo", 537.10}, {"tarjeta", 1500.00}}));
  EXPECT_EQ(r.servicios, (ImportesNombrados{{"comida", 837.10}, {"cena", 1200.00}}));
  EXPECT_TRUE(r.platos_vendidos.empty());
  EXPECT_EQ(r.dudoso, "");
}

TEST(ExtractTpv, OtherLabelsForTotalsPaymentsAndServices) {
  struct Case {
    const char* text;
    double total;
    long long ops;
    ImportesNombrados pagos, servicios;
  } cases[] = {
      {"CIERRE DE CAJA\nVenta bruta   1.432,30 €\nNº de cobros   64\nMetálico   335,50\n"
       "Tarjeta   1.096,80\nMediodía   462,80\nNoche   969,50\n",
       1432.30,
       64,
       {{"efectivo", 335.50}, {"tarjeta", 1096.80}},
       {{"comida", 462.80}, {"cena", 969.50}}},
      {"Cierre diario\nRecaudación total: 980,00\nDocumentos: 40\nContado 180,00\n"
       "TPV bancario 800,00\nServicio de mediodía 500,00\nServicio de noche 480,00\n",
       980.00,
       40,
       {{"efectivo", 180.00}, {"tarjeta", 800.00}},
       {{"comida", 500.00}, {"cena", 480.00}}},
      {"Arqueo de caja\nImporte cobrado 2.887,05\nNº operaciones 45\nCash 576,99\n"
       "Visa/Mastercard 2.310,06\nTurno de comidas 922,56\nTurno de cenas 1.964,49\n",
       2887.05,
       45,
       {{"efectivo", 576.99}, {"tarjeta", 2310.06}},
       {{"comida", 922.56}, {"cena", 1964.49}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ResumenTpv r = extract_tpv(c.text, {});
    EXPECT_DOUBLE_EQ(r.total_ventas, c.total);
    EXPECT_EQ(r.num_operaciones, c.ops);
    EXPECT_EQ(r.formas_pago, c.pagos);
    EXPECT_EQ(r.servicios, c.servicios);
    EXPECT_EQ(r.dudoso, "");
  }
}

TEST(ExtractTpv, TakingsInATableAreNoDishesSold) {
  const Table takings = {row({"Concepto", "Importe"}),        row({"Contado", "729,78"}),
                         row({"TPV bancario", "1.604,66"}),   row({"Turno de comidas", "1.014,32"}),
                         row({"Turno de cenas", "1.320,12"}), row({"Nº de ventas", "51"}),
                         row({"Total facturado", "2.334,44"})};
  const ResumenTpv r = extract_tpv(
      "CIERRE DE CAJA\nContado 729,78\nTPV bancario 1.604,66\nTurno de comidas 1.014,32\n"
      "Turno de cenas 1.320,12\nNº de ventas 51\nTotal facturado 2.334,44\n",
      {takings});
  EXPECT_TRUE(r.platos_vendidos.empty());
  EXPECT_DOUBLE_EQ(r.total_ventas, 2334.44);
}

TEST(ExtractTpv, SumsThatDisagreeMakeTheReadingDoubtful) {
  // Payments short of the total by 100 €: doubtful, and the message says by how much.
  const ResumenTpv short_pay = extract_tpv(
      "Cierre de caja\nTotal ventas: 1.000,00\nEfectivo: 200,00\nTarjeta: 700,00\n", {});
  EXPECT_NE(short_pay.dudoso.find("Las formas de pago suman 900,00 € y el total de ventas es "
                                  "1.000,00 €"),
            std::string::npos)
      << short_pay.dudoso;
  // No total at all.
  EXPECT_EQ(extract_tpv("Cierre de caja\nEfectivo: 200,00\nTarjeta: 700,00\n", {}).dudoso,
            "No se ha encontrado el total de ventas");
  // The first "total" was the till's float; payments and services agree with each other
  // on a figure that is printed: that figure is the total sales.
  const ResumenTpv fixed = extract_tpv(
      "Cierre de caja\nFondo de caja\nTotal: 150,00 €\nEfectivo: 300,00\nTarjeta: 700,00\n"
      "Comidas: 400,00\nCenas: 600,00\nVentas del día 1.000,00\n",
      {});
  EXPECT_DOUBLE_EQ(fixed.total_ventas, 1000.00);
  EXPECT_EQ(fixed.dudoso, "");
}

TEST(ExtractEscandallo, LabelBlockAndUnitColumn) {
  const std::string text =
      "Ficha de escandallo\nPlato: Lasaña de carne     Categoría: Principales\n"
      "Raciones: 8     Tiempo de elaboración: 90 min\n"
      "Ingrediente   Cantidad   Unidad   Precio unitario   Coste\n"
      "COSTE TOTAL   12,88 €\n";
  const Table t = {row({"Ingrediente", "Cantidad", "Unidad", "Precio unitario", "Coste"}),
                   row({"Placas de lasaña", "0,500", "kg", "3,40 €", "1,70 €"}),
                   row({"Carne picada mixta", "1,200", "kg", "7,90 €", "9,48 €"}),
                   row({"Nuez moscada", "1", "sobre", "0,45 €", "0,45 €"}),
                   row({"Leche entera", "1", "L", "1,25 €", "1,25 €"}),
                   row({"COSTE TOTAL", nullptr, nullptr, nullptr, "12,88 €"})};
  const Escandallo e = extract_escandallo(text, {t});
  EXPECT_EQ(e.plato, "Lasaña de carne");
  EXPECT_EQ(e.raciones, 8);
  ASSERT_EQ(e.ingredientes.size(), 4u);
  EXPECT_EQ(e.ingredientes[2].ingrediente, "Nuez moscada");
  EXPECT_DOUBLE_EQ(e.ingredientes[2].coste, 0.45);
  EXPECT_NEAR(e.coste_total, 12.88, 1e-9);
  EXPECT_NEAR(e.coste_racion, 1.61, 1e-9);
  EXPECT_FALSE(e.coste_total_impreso.has_value());
  EXPECT_EQ(e.dudoso, "");
}

TEST(ExtractEscandallo, TheSheetsTotalChoosesTheCostColumn) {
  // "P. neto" reads as an amount header, but the weights do not add up to the total;
  // the gross cost column does.
  const Table t = {row({"Género", "P. bruto", "Rend. %", "P. neto", "Coste bruto", "Precio kg"}),
                   row({"Lubina entera", "2,00", "55%", "1,10", "25,00", "12,50"}),
                   row({"Patata", "0,80", "82%", "0,66", "0,76", "0,95"}),
                   row({"Limón", "0,20", "70%", "0,14", "0,38", "1,90"}),
                   row({"TOTAL", nullptr, nullptr, nullptr, "26,14", nullptr})};
  const Escandallo e = extract_escandallo("Ficha técnica: Lubina al horno\nRaciones: 4\n", {t});
  EXPECT_EQ(e.plato, "Lubina al horno");
  ASSERT_EQ(e.ingredientes.size(), 3u);
  EXPECT_DOUBLE_EQ(e.ingredientes[0].coste, 25.00);
  EXPECT_NEAR(e.coste_total, 26.14, 1e-9);
  EXPECT_EQ(e.dudoso, "");

  // No column adds up to the printed total: the reading stays, marked doubtful.
  Table off = t;
  off.back() = row({"TOTAL", nullptr, nullptr, nullptr, "30,00", nullptr});
  const Escandallo d = extract_escandallo("Ficha técnica: Lubina al horno\nRaciones: 4\n", {off});
  EXPECT_EQ(d.coste_total_impreso, 30.00);
  EXPECT_NE(d.dudoso.find("suman"), std::string::npos) << d.dudoso;
  EXPECT_NE(d.dudoso.find("30,00 €"), std::string::npos) << d.dudoso;
}

TEST(ExtractEscandallo, DishAsTitleWithPortionsBelow) {
  const std::string text =
      "Crema de calabaza\nPorciones: 6\nFamilia: Entrantes\n"
      "Ingrediente   Cant.   Ud.   €/ud.   Importe\n"
      "Coste total de la receta   2,80 €\nCoste por porción   0,47 €\n";
  const Table t = {row({"Ingrediente", "Cant.", "Ud.", "€/ud.", "Importe"}),
                   row({"Calabaza", "1,500", "kg", "1,20", "1,80"}),
                   row({"Nata para cocinar", "0,200", "L", "5,00", "1,00"})};
  EXPECT_EQ(detect_type(text), DocumentKind::escandallo);
  const Escandallo e = extract_escandallo(text, {t});
  EXPECT_EQ(e.plato, "Crema de calabaza");
  EXPECT_EQ(e.raciones, 6);
  EXPECT_NEAR(e.coste_total, 2.80, 1e-9);
  EXPECT_EQ(e.dudoso, "");
  // A cost per portion that is not the total over the portions is doubtful.
  const std::string wrong = text.substr(0, text.find("Coste por")) + "Coste por porción   0,80 €\n";
  EXPECT_NE(extract_escandallo(wrong, {t}).dudoso.find("coste por ración"), std::string::npos);
}

TEST(InvoiceLines, CodeBesideTheNameAndDescriptionsOverTwoLines) {
  const Table t = {row({"Ref. Descripción", "Cant.", "Precio", "Dto.", "Importe"}),
                   row({"CP-0350 Copa agua 35 cl", "4", "16,50", "10%", "59,40"}),
                   row({"Cristal templado, caja 6 uds.", nullptr, nullptr, nullptr, nullptr}),
                   row({"10234 Aceite oliva virgen extra 5 L", "4", "38,90", nullptr, "155,60"}),
                   row({"Albarán 2231: pedido del lunes", nullptr, nullptr, nullptr, nullptr}),
                   row({"TZ-0101 Taza café 10 cl con plato", "4", "3,80", "10%", "13,68"})};
  const auto lines = invoice_lines_table(t);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 3u);
  // The name loses its final point, as every name read does.
  EXPECT_EQ((*lines)[0].item, "Copa agua 35 cl Cristal templado, caja 6 uds");
  EXPECT_DOUBLE_EQ((*lines)[0].importe, 59.40);
  EXPECT_EQ((*lines)[1].item, "Aceite oliva virgen extra 5 L");
  EXPECT_EQ((*lines)[2].item, "Taza café 10 cl con plato");
}

TEST(ExtractInvoice, FiguresThatDoNotAddUpAreDoubtful) {
  const Table t = {row({"Descripción", "Cant.", "Importe"}), row({"Harina", "10", "7,90"}),
                   row({"Aceite", "2", "77,80"})};
  const Factura ok = extract_invoice(
      "Factura nº 12\nNIF B12345678\nBase imponible 85,70\nIVA 10% 8,57\nTotal factura 94,27 €\n",
      {t});
  EXPECT_EQ(ok.dudoso, "");
  const Factura bad = extract_invoice(
      "Factura nº 12\nNIF B12345678\nBase imponible 95,70\nIVA 10% 8,57\nTotal factura 94,27 €\n",
      {t});
  EXPECT_NE(bad.dudoso.find("Las líneas suman 85,70 € y la base imponible es 95,70 €"),
            std::string::npos)
      << bad.dudoso;
  EXPECT_NE(bad.dudoso.find("no es el total (94,27 €)"), std::string::npos) << bad.dudoso;
}

TEST(CleanName, AllergenNotesAreNoPartOfTheName) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Croquetas caseras (gluten, huevo, lácteos)", "Croquetas caseras"},
      {"Tartar de salmón (4, 11)", "Tartar de salmón"},
      {"Zamburiñas gratinadas (moluscos)", "Zamburiñas gratinadas"},
      {"Pan de cristal Alérgenos: 1, 7", "Pan de cristal"},
      // A scan that lost the opening bracket and misread a word.
      {"Coulant de chocolate huevo, soja, lácteos)", "Coulant de chocolate"},
      // Brackets that say something about the dish stay.
      {"Chuletón de vaca (1 kg)", "Chuletón de vaca (1 kg)"},
      {"Arroz con bogavante (2 pers.)", "Arroz con bogavante (2 pers.)"},
      {"Huevos rotos (de corral)", "Huevos rotos (de corral)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(clean_name(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace fondalia::pdf_rules

namespace fondalia {
namespace {

void words(std::vector<PageWord>& out, double y,
           std::initializer_list<std::pair<const char*, double>> ws) {
  for (const auto& [text, x0] : ws) {
    const double width = 6.0 * static_cast<double>(std::string(text).size());
    out.push_back({text, x0, y, x0 + width, y + 10});
  }
}

TEST(BuildTables, ALabelBlockAboveATableStaysOutOfIt) {
  // "Plato: …   Categoría: …" lines right above the table would otherwise share its
  // columns and cut the unit column away from the names.
  std::vector<PageWord> w;
  words(w, 100, {{"Plato:", 50}, {"Lasaña", 90}, {"Categoría:", 300}, {"Principales", 366}});
  words(w, 114,
        {{"Tiempo", 50},
         {"de", 92},
         {"elaboración:", 108},
         {"90", 184},
         {"min", 200},
         {"Raciones:", 300},
         {"8", 360}});
  words(w, 128, {{"Ingrediente", 50}, {"Cantidad", 200}, {"Unidad", 280}, {"Coste", 450}});
  words(w, 142, {{"Placas", 50}, {"0,500", 210}, {"kg", 280}, {"1,70", 456}});
  words(w, 156, {{"Nuez", 50}, {"moscada", 80}, {"1", 234}, {"sobre", 280}, {"0,45", 456}});
  const auto tables = build_tables(w);
  ASSERT_EQ(tables.size(), 1u);
  const Table want = {{Cell("Ingrediente"), Cell("Cantidad"), Cell("Unidad"), Cell("Coste")},
                      {Cell("Placas"), Cell("0,500"), Cell("kg"), Cell("1,70")},
                      {Cell("Nuez moscada"), Cell("1"), Cell("sobre"), Cell("0,45")}};
  EXPECT_EQ(tables[0], want);
}

TEST(LayoutText, WordsBecomeLinesWithColumnsApart) {
  std::vector<PageWord> w;
  words(w, 100, {{"Carta", 50}});
  words(w, 120, {{"Paella", 50}, {"valenciana", 92}, {"14,50", 400}});
  words(w, 121, {{"€", 432}});  // a little lower, still on the same line
  EXPECT_EQ(layout_text(w), "Carta\nPaella valenciana   14,50 €\n");
}

}  // namespace
}  // namespace fondalia

namespace fondalia {
namespace {

TEST(Photos, BlankOrDamagedPicturesFailWithAReason) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A white picture has no text to read: the same answer as a scan without text.
  const QString blank = dir.filePath(QStringLiteral("en_blanco.png"));
  QImage white(400, 200, QImage::Format_Grayscale8);
  white.fill(255);
  ASSERT_TRUE(white.save(blank));
  const ExtractionOutcome none = PDFExtractor().extract(blank.toStdString());
  ASSERT_FALSE(none);
  EXPECT_EQ(none.detail(), "PDF vacío o escaneado (sin texto)");
  // A JPEG cut short after its first bytes is refused with its reason, never a crash.
  const std::string cut = dir.filePath(QStringLiteral("cortada.jpg")).toStdString();
  std::ofstream(cut, std::ios::binary)
      << std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) << std::string(64, '\x5A');
  const ExtractionOutcome bad = PDFExtractor().extract(cut);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.detail().rfind("Error leyendo PDF: ", 0), 0u) << bad.detail();
}

}  // namespace
}  // namespace fondalia
