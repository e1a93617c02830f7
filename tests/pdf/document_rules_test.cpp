// Kind detection and the till-report, invoice and costing-sheet readers.
#include <gtest/gtest.h>

#include "pdf/document_rules.hpp"

namespace fondalia::pdf_rules {
namespace {

TEST(DetectType, OrderAndThresholds) {
  struct Case {
    const char* text;
    DocumentKind tipo;
  } cases[] = {
      // An invoice that names its payment methods stays an invoice; a closing report that
      // mentions simplified invoices and VAT stays a till report.
      {"Factura nº 12. Forma de pago: efectivo o tarjeta. Base imponible 100,00",
       DocumentKind::factura},
      {"Cierre de caja. Facturas simplificadas: 84. Factura nº 12. NIF B12345678. Base "
       "imponible 700,00. Efectivo 300,00. Tarjeta 500,00",
       DocumentKind::tpv},
      // A card of dishes and prices without any menu word is a menu.
      {"Brunch de domingo\nHuevos Benedict   9,80\nTortitas con sirope   7,50\n"
       "Bagel de salmón ahumado   11,00\nShakshuka   10,50\nFlat white   2,80",
       DocumentKind::menu},
      {"Steak tartar ........ 18\nMoules frites ........ 16,50\nCrème brûlée ........ 7\n"
       "Soupe à l'oignon ........ 9,50\nLe soir, depuis 1998",
       DocumentKind::menu},
      {"Llamar al 912 345 678\nHorario 9 a 14\nCerrado lunes", DocumentKind::generico},
      {"FACTURA 2025/11\nIVA 21 %\nTotal factura 121,00 €", DocumentKind::factura},
      // Substrings count: "mesa" in "mesas", "iva" in "privada", "carta" in "descartar".
      {"Tenemos mesas y caja para el turno", DocumentKind::tpv},
      {"Zona privada. Factura. Proveedor habitual", DocumentKind::factura},
      {"Escandallo de la casa. Ingrediente principal", DocumentKind::escandallo},
      {"Precio por persona: 30 €", DocumentKind::menu},
      {"Descartar lo que sobre", DocumentKind::generico},
      {"Solo dice Precio", DocumentKind::generico},
      {"MENÚ DEL DÍA · PRIMERO Y SEGUNDO", DocumentKind::menu},
      {"Informe Z · total ventas", DocumentKind::generico},
      {"Informe Z · total ventas · cajatpv.es", DocumentKind::tpv},
      {"", DocumentKind::generico},
  };
  for (const Case& c : cases)
    EXPECT_EQ(detect_type(c.text), c.tipo) << c.text;
}

TEST(ExtractTpv, LabelledFigures) {
  const ResumenTpv r = extract_tpv(
      "INFORME Z\nTotal ventas: 1.234,56\nNº de tickets: 34\nEfectivo: 300,00\n"
      "Tarjeta 550,00\nServicio comida 600,00\nCenas: 634,56\n",
      {});
  EXPECT_EQ(r.total_ventas, 1234.56);  // read whole, thousands point and all
  EXPECT_EQ(r.num_operaciones, 34);
  EXPECT_DOUBLE_EQ(r.ticket_medio, 1234.56 / 34);
  ASSERT_EQ(r.formas_pago.size(), 2u);
  EXPECT_EQ(r.formas_pago[0], (std::pair<std::string, double>{"efectivo", 300.0}));
  EXPECT_EQ(r.formas_pago[1], (std::pair<std::string, double>{"tarjeta", 550.0}));
  ASSERT_EQ(r.servicios.size(), 2u);
  EXPECT_EQ(r.servicios[0], (std::pair<std::string, double>{"comida", 600.0}));
  EXPECT_EQ(r.servicios[1], (std::pair<std::string, double>{"cena", 634.56}));
}

TEST(ExtractTpv, TotalsAndCounts) {
  struct Case {
    const char* text;
    double total;
    long long ops;
    double ticket;
  } cases[] = {
      {"Total: 850,00 €\n34 tickets", 850.0, 34, 850.0 / 34},
      {"Total ventas 1234,56", 1234.56, 0, 0},
      {"TOTAL VENTAS ........ 1 234,56\nOperaciones: 40\nTicket medio: 30,86", 1234.56, 40, 30.86},
      {"Ventas totales: 2.000,00\nNº tickets: 50", 2000.0, 50, 40.0},
      {"Importe total 99,90\n3 comandas", 99.9, 3, 33.3},
      // The count never comes from an amount on the line above.
      {"Total ventas: 850,00\nTicket medio: 25,00", 850.0, 0, 25.0},
      {"Media por comensal: 18,50", 0, 0, 18.5},
      {"Total ventas (IVA incl.): 1.234,56\nTickets emitidos: 40", 1234.56, 40, 1234.56 / 40},
      {"Nada que leer", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const ResumenTpv r = extract_tpv(c.text, {});
    EXPECT_EQ(r.total_ventas, c.total) << c.text;
    EXPECT_EQ(r.num_operaciones, c.ops) << c.text;
    EXPECT_DOUBLE_EQ(r.ticket_medio, c.ticket) << c.text;
  }
}

TEST(ExtractTpv, PaymentVariantsAndSoldDishes) {
  const ResumenTpv r =
      extract_tpv("Tarjeta de crédito: 850,00\nBizum 50,00\nTransferencia bancaria 20,00\n", {});
  ASSERT_EQ(r.formas_pago.size(), 3u);
  EXPECT_EQ(r.formas_pago[0].first, "tarjeta");
  EXPECT_EQ(r.formas_pago[0].second, 850.0);
  EXPECT_EQ(r.formas_pago[2].first, "transferencia");

  const Table sold = {{"Artículo", "Uds", "Importe"},
                      {"Croquetas caseras", "12", "102,00"},
                      {"Efectivo", "", "334,56"},
                      {"Total", "", "204,50"}};
  const ResumenTpv t = extract_tpv("", {sold});
  ASSERT_EQ(t.platos_vendidos.size(), 1u);
  EXPECT_EQ(t.platos_vendidos[0].nombre, "Croquetas caseras");
  EXPECT_EQ(t.platos_vendidos[0].unidades, 12);

  // A till roll printed as plain lines.
  const ResumenTpv roll = extract_tpv("2 x Croquetas 17,00\n1 x Tarta de queso 6,50\n", {});
  ASSERT_EQ(roll.platos_vendidos.size(), 2u);
  EXPECT_EQ(roll.platos_vendidos[0].nombre, "Croquetas");
  EXPECT_EQ(roll.platos_vendidos[0].unidades, 2);
  EXPECT_EQ(roll.platos_vendidos[1].precio, 6.5);
}

TEST(ExtractInvoice, HeaderFields) {
  struct Case {
    const char* text;
    const char* nif;
    const char* fecha;
    double base, iva, total;
  } cases[] = {
      {"NIF: B12345678\nFecha: 03/11/2025\nBase imponible: 100,00\nIVA 21%: 21,00\n"
       "Total factura: 121,00 €",
       "B12345678", "03/11/2025", 100.0, 21.0, 121.0},
      {"C.I.F.: B-39123456\nFecha factura: 3-11-25\nBase imponible 1.234,56 €\n"
       "IVA (10 %) 123,46 €\nTOTAL A PAGAR 1.358,02 €",
       "B39123456", "3-11-25", 1234.56, 123.46, 1358.02},
      {"CIF B12345678\nBase imponible (EUR): 50,00\nTOTAL FACTURA (EUR): 60,50", "B12345678", "",
       50.0, 0, 60.5},
      {"NIF-IVA ESB12345678\nFecha de emisión 12.03.2025\nSubtotal: 100,00 €\nTotal: 110,00 €",
       "B12345678", "12.03.2025", 0, 0, 110.0},
      // Two VAT rates: the sums are taken when they make the total add up.
      {"Base imponible 10%: 100,00\nIVA 10%: 10,00\nBase imponible 21%: 50,00\n"
       "IVA 21%: 10,50\nTotal factura: 170,50",
       "", "", 150.0, 20.5, 170.5},
      // A printed VAT total next to the rate lines is not counted twice.
      {"Base imponible: 150,00\nIVA 10%: 10,00\nIVA 21%: 10,50\nTotal IVA: 20,50\n"
       "Total factura: 170,50",
       "", "", 150.0, 20.5, 170.5},
      // The word "especificaciones" holds "cif" but no identifier follows it.
      {"Especificaciones del pedido\ncif 12345678Z", "12345678Z", "", 0, 0, 0},
      {"Sin datos", "", "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const Factura f = extract_invoice(c.text, {});
    EXPECT_EQ(f.proveedor, "") << c.text;  // no company name in these texts
    EXPECT_EQ(f.nif, c.nif) << c.text;
    EXPECT_EQ(f.fecha, c.fecha) << c.text;
    EXPECT_EQ(f.base_imponible, c.base) << c.text;
    EXPECT_EQ(f.iva, c.iva) << c.text;
    EXPECT_EQ(f.total, c.total) << c.text;
  }
}

TEST(ExtractInvoice, IssuerNotCustomer) {
  struct Case {
    const char* text;
    const char* nif;
    const char* proveedor;
  } cases[] = {
      // The customer's block comes first; the issuer's identifier follows it.
      {"Factura\nCliente:\nCasa Lucía Hostelería S.L.\nCIF: B12312312\nC/ Mayor 14\n"
       "Pescados Cantábrico S.A.\nCIF: A39876543\nFactura nº: A-2026/55",
       "A39876543", "Pescados Cantábrico S.A."},
      // The issuer's identifier only in the footer, its name as the heading.
      {"Lácteos del Norte S.Coop.\nFACTURA\nFacturar a: Taberna La Parra C.B. · CIF "
       "E98765432\nBase imponible 100,00\nLácteos del Norte S.Coop. · CIF F33222111 · Registro "
       "Mercantil",
       "F33222111", "Lácteos del Norte S.Coop."},
      // No company form: the name above the identifier.
      {"Panadería Obrador San Juan\nNIF: 12345678Z\nCliente: Bar Pepe\nNIF 87654321X", "12345678Z",
       "Panadería Obrador San Juan"},
      // "Nº de cliente" is the supplier's reference, not the customer's block.
      {"Nº de cliente: 4432\nDistribuciones Ruiz S.L.\nCIF B41234567", "B41234567",
       "Distribuciones Ruiz S.L."},
      // Only the customer's identifier: better that than none.
      {"Cliente: Bar Pepe\nNIF 87654321X\nTotal 12,00 €", "87654321X", ""},
  };
  for (const Case& c : cases) {
    const Factura f = extract_invoice(c.text, {});
    EXPECT_EQ(f.nif, c.nif) << c.text;
    EXPECT_EQ(f.proveedor, c.proveedor) << c.text;
  }
}

TEST(ExtractInvoice, SeveralRatesAreSummed) {
  // Rates never read as amounts; one base and one VAT amount per rate.
  const Factura block = extract_invoice(
      "Base 10 %      1.053,83\nIVA 10 %        105,38\nBase 21 %        847,22\n"
      "IVA 21 %        177,92\nTOTAL      2.184,35 €",
      {});
  EXPECT_DOUBLE_EQ(block.base_imponible, 1053.83 + 847.22);
  EXPECT_DOUBLE_EQ(block.iva, 105.38 + 177.92);
  EXPECT_EQ(block.total, 2184.35);

  // A summary table: one row per rate under "Base imponible | % IVA | Cuota IVA"; its text
  // ("Cuota IVA" followed by the next line's base) must not be read as the VAT.
  const Table summary = {{"Base imponible", "% IVA", "Cuota IVA"},
                         {"939,02", "10 %", "93,90"},
                         {"845,50", "21 %", "177,56"}};
  const Factura table = extract_invoice(
      "Base imponible  % IVA  Cuota IVA\n939,02  10 %  93,90\n845,50  21 %  177,56\n"
      "Total factura 2.055,98 €",
      {summary});
  EXPECT_DOUBLE_EQ(table.base_imponible, 939.02 + 845.50);
  EXPECT_DOUBLE_EQ(table.iva, 93.90 + 177.56);
  EXPECT_EQ(table.total, 2055.98);

  // "IVA 21 %" with its amount on the next line.
  const Factura stacked = extract_invoice("Base imponible\n100,00\nIVA 21 %\n21,00\n", {});
  EXPECT_EQ(stacked.base_imponible, 100.0);
  EXPECT_EQ(stacked.iva, 21.0);
}

TEST(ExtractInvoice, LinesTable) {
  const Table lines = {
      {"Código", "Descripción", "Cant.", "Precio", "IVA %", "Importe"},
      {"A-1023", "Aceite de oliva", "5", "4,20", "10 %", "21,00"},
      {"C-0410", "Merluza (kg)", "8", "14,90", "10 %", std::nullopt},
      {std::nullopt, "Portes", std::nullopt, std::nullopt, std::nullopt, "12,00"},
      {std::nullopt, "Base imponible", std::nullopt, std::nullopt, std::nullopt, "33,00"},
      {std::nullopt, "IVA", std::nullopt, std::nullopt, "21 %", "6,93"},
      {std::nullopt, "Sin importe", std::nullopt, std::nullopt, std::nullopt, "0,00"},
  };
  const Factura f = extract_invoice("", {lines});
  ASSERT_EQ(f.items.size(), 3u);
  EXPECT_EQ(f.items[0].item, "Aceite de oliva");
  EXPECT_EQ(f.items[0].importe, 21.0);
  EXPECT_EQ(f.items[1].item, "Merluza (kg)");
  EXPECT_EQ(f.items[1].importe, 119.2);  // no line amount written: 8 × 14,90
  EXPECT_EQ(f.items[2].item, "Portes");

  const Table simple = {{"Producto", "Cant", "Precio", "Total"},
                        {"Aceite de oliva", "5", "4,20", "21,00"}};
  const Factura g = extract_invoice("", {simple});
  ASSERT_EQ(g.items.size(), 1u);
  EXPECT_EQ(g.items[0].importe, 21.0);

  // A summary laid out as a table.
  const Table summary = {{"Base imponible", "% IVA", "Cuota IVA", "Total"},
                         {"100,00", "21 %", "21,00", "121,00"}};
  const Factura h = extract_invoice("", {summary});
  EXPECT_EQ(h.base_imponible, 100.0);
  EXPECT_EQ(h.iva, 21.0);
  EXPECT_EQ(h.total, 121.0);
  EXPECT_TRUE(h.items.empty());
}

TEST(ExtractEscandallo, SheetFields) {
  const Table ingredients = {{"Ingrediente", "Cantidad", "Coste"}, {"Tomate", "1 kg", "3,20"},
                             {"Cebolla", "0,5 kg", "1,80"},        {"Sal", "5 g", "0"},
                             {"COSTE TOTAL", "", "5,00"},          {"X", "", "9,00"}};
  const Escandallo e = extract_escandallo("Plato: Gazpacho andaluz\nRaciones: 4\n", {ingredients});
  EXPECT_EQ(e.plato, "Gazpacho andaluz");
  EXPECT_EQ(e.raciones, 4);
  ASSERT_EQ(e.ingredientes.size(), 3u);
  EXPECT_EQ(e.ingredientes[2].ingrediente, "Sal");
  EXPECT_EQ(e.ingredientes[2].coste, 0.0);
  EXPECT_DOUBLE_EQ(e.coste_total, 5.0);  // the printed total row is not an ingredient
  EXPECT_DOUBLE_EQ(e.coste_racion, 1.25);
}

TEST(ExtractEscandallo, NamesAndPortions) {
  struct Case {
    const char* text;
    const char* plato;
    long long raciones;
  } cases[] = {
      {"FICHA TÉCNICA\nMerluza a la vasca\nRendimiento: 6 raciones", "Merluza a la vasca", 6},
      {"Ficha técnica: Arroz negro\n4 raciones", "Arroz negro", 4},
      {"Escandallo de Lentejas estofadas\nPara 8 personas", "Lentejas estofadas", 8},
      {"Receta: Flan de huevo\nPorciones: 10\nCoste por ración: 0,45", "Flan de huevo", 10},
      {"Ficha técnica\nRaciones: 2", "", 2},
      {"Coste por ración: 2,15", "", 0},
      {"Plato: Un nombre muy largo de plato que pasa de los sesenta caracteres de sobra",
       "Un nombre muy largo de plato que pasa de los sesenta caracte", 0},
  };
  for (const Case& c : cases) {
    const Escandallo e = extract_escandallo(c.text, {});
    EXPECT_EQ(e.plato, c.plato) << c.text;
    EXPECT_EQ(e.raciones, c.raciones) << c.text;
    EXPECT_EQ(e.coste_racion, 0.0) << c.text;  // no ingredients, no cost
  }
}

}  // namespace
}  // namespace fondalia::pdf_rules
