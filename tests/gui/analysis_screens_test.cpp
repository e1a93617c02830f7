// Review screen, analysis run, analysis screen and its medium/long-term panel.
#include <QThreadPool>
#include "gui/screens/screen_analysis.hpp"
#include "gui/shell/theme.hpp"
#include "gui/widgets/widgets.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

// Returns a marker text when the named card is missing, so a comparison fails with a readable
// message instead of a null dereference. The same marker never equals a figure, which is why
// callers need no separate existence check.
QString metric_value(QWidget* screen, const char* name) {
  auto* card = screen->findChild<MetricCard*>(QString::fromUtf8(name));
  return card ? card->value_label()->text() : QStringLiteral("<ausente>");
}
// The colour is read from the widget's dynamic "fg" property, not from its palette or style sheet,
// and is compared with hex(...). A missing card or an unset property gives an empty string, which
// matches no colour.
QString metric_color(QWidget* screen, const char* name) {
  auto* card = screen->findChild<MetricCard*>(QString::fromUtf8(name));
  return card ? card->value_label()->property("fg").toString() : QString();
}

// Samples both sides of each colour step of cost ÷ price: 8/20 = 40.0% is still success and 9/20 =
// 45.0% is warning, 10/20 = 50.0% is still warning and 11/20 = 55.0% is danger. A price of 0 has
// no quotient and must show 0.0% in the success colour.
TEST_F(GuiTest, ReviewColoursTheRawMaterialShare) {
  struct Case {
    double precio, coste;
    const char* shown;
    PaletteColor color;
  };
  const Case cases[] = {{20, 6, "30.0%", "success"}, {20, 8, "40.0%", "success"},
                        {20, 9, "45.0%", "warning"}, {20, 10, "50.0%", "warning"},
                        {20, 11, "55.0%", "danger"}, {0, 3, "0.0%", "success"}};
  // The rows are matched to the cases by position further down, so the dishes go in with the same
  // order as the table. Each one has 10 units, so only price and cost vary.
  for (const Case& c : cases)
    app->month().datos().platos.emplace_back("Plato", c.precio, c.coste, 10);
  app->show_section(QStringLiteral("revision"));
  settle();
  const auto rows = screen()->findChildren<QWidget*>(QStringLiteral("ReviewRow"));
  // This has to be an ASSERT because the loop below indexes rows by case number, and a shorter
  // list would be read past its end.
  ASSERT_EQ(rows.size(), static_cast<qsizetype>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    auto* pct = rows[static_cast<qsizetype>(i)]->findChild<QLabel*>(QStringLiteral("pct_mp"));
    ASSERT_NE(pct, nullptr);
    EXPECT_EQ(pct->text(), QString::fromUtf8(cases[i].shown));
    EXPECT_EQ(pct->property("fg").toString(), hex(cases[i].color)) << cases[i].shown;
  }
  // Margins are green whatever their sign; the price-0 dish has margin -3.00.
  EXPECT_NE(label_with_text(QStringLiteral("-3.00")), nullptr);
  EXPECT_EQ(label_with_text(QStringLiteral("-3.00"))->property("fg").toString(), hex("success"));
  EXPECT_NE(label_with_text(QStringLiteral("🍽️ Carta (6 platos)")), nullptr);
}

// The rent is the only fixed cost, so it appears both in its own line and as the fixed total. The
// raw-material cost is set to the remainder so that the sum comes back to 1234567.891, which must
// be shown with grouped thousands and cut to 1,234,567.89.
TEST_F(GuiTest, ReviewCostLinesAreGroupedToTheCent) {
  app->month().datos().alquiler = 1234.5;
  app->month().datos().coste_mp_total = 1234567.891 - 1234.5;
  app->show_section(QStringLiteral("revision"));
  settle();
  EXPECT_NE(label_with_text(QStringLiteral("Alquiler: 1,234.50€")), nullptr);
  QLabel* total = label_with_text(QStringLiteral("TOTAL COSTES: 1,234,567.89€"));
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->property("fg").toString(), hex("accent"));
  EXPECT_EQ(label_with_text(QStringLiteral("Total fijos: 1,234.50€"))->property("fg").toString(),
            hex("gold"));
}

// Checks that launching with an empty menu only warns. An analysis is run first so there is
// something the refused launch could wrongly discard or replace.
TEST_F(GuiTest, EmptyMenuReviewAndRunWarn) {
  app->month().datos().platos.emplace_back("X", 10, 3, 5);
  run_analysis();
  settle();
  // Kept as an address only: comparing it after the refused launch shows whether the month still
  // holds the very same analysis object.
  const AnalisisFinanciero* before = app->month().analisis();
  ASSERT_NE(before, nullptr);
  app->month().datos().platos.clear();
  // The menu was emptied directly in the record, so the section is shown again to have the review
  // built from the changed data.
  app->show_section(QStringLiteral("revision"));
  settle();
  EXPECT_NE(label_with_text(QStringLiteral("🍽️ Carta (0 platos)")), nullptr);
  QLabel* line =
      label_with_text(QStringLiteral("No hay platos cargados. Vuelve a la sección de datos."));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->property("fg").toString(), hex("warning"));
  // Drops whatever earlier steps recorded, so the count below covers this click alone.
  dialogs->messages.clear();
  click(QStringLiteral("review_launch"));
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].kind, MessageKind::warning);
  EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Sin datos"));
  EXPECT_EQ(dialogs->messages[0].text, QStringLiteral("Introduce datos antes de analizar."));
  EXPECT_EQ(app->month().analisis(), before);
  EXPECT_EQ(app->current_nav(), QStringLiteral("revision"));
}

// After an import that read a menu but no costing sheet or till report for some dishes, the
// review names them and the launch asks before analysing zeros as if they were facts.
TEST_F(GuiTest, ReviewNamesDishesWithoutCostOrUnitsAndLaunchAsksFirst) {
  // The four dishes cover each combination: complete, without cost, without units, and without
  // both. Vermut lacks both, so it has to be named in the two lists and counted in each.
  app->month().datos().platos = {Plato("Paella", 14, 4.2, 120), Plato("Croquetas", 8.5, 0, 60),
                                 Plato("Tarta de queso", 6.5, 1.8, 0), Plato("Vermut", 3, 0, 0)};
  app->show_section(QStringLiteral("revision"));
  settle();
  QStringList gaps;
  // Whole lists are compared, so the order counts too: the cost gap comes before the units gap,
  // and the names follow the order of the menu.
  for (QLabel* l : screen()->findChildren<QLabel*>(QStringLiteral("review_gap")))
    gaps << l->text();
  EXPECT_EQ(gaps, (QStringList{
                      QStringLiteral("Sin coste de materia prima (2 platos): Croquetas, Vermut"),
                      QStringLiteral("Sin unidades vendidas (2 platos): Tarta de queso, Vermut"),
                  }));

  struct Answer {
    bool anyway;
    const char* screen_after;
    bool analysed;
  };
  // The refusal comes first because the month still has no analysis at that point. After the
  // accepted run one exists, and expecting none would no longer tell whether the refusal was
  // respected.
  for (const Answer a : {Answer{false, "datos", false}, Answer{true, "analisis", true}}) {
    app->show_section(QStringLiteral("revision"));
    settle();
    dialogs->questions.clear();
    // Scripts the reply to the single question this click should raise; it must be in place before
    // the click, since the handler needs its answer while it runs.
    dialogs->confirmations = {a.anyway};
    click(QStringLiteral("review_launch"));
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0].title, QStringLiteral("Datos incompletos"));
    EXPECT_EQ(dialogs->questions[0].accept_label, QStringLiteral("Analizar igualmente"));
    EXPECT_TRUE(dialogs->questions[0].text.contains(
        QStringLiteral("2 platos sin coste de materia prima y 2 platos sin unidades vendidas")));
    // Refusing leads to the data form, where the gaps can be filled, and not back to the review.
    // Accepting leads to the analysis.
    EXPECT_EQ(app->current_nav(), QString::fromUtf8(a.screen_after));
    EXPECT_EQ(app->month().analisis() != nullptr, a.analysed);
  }

  // A complete month shows no such card and is analysed without a question.
  app->month().datos().platos = {Plato("Paella", 14, 4.2, 120)};
  app->show_section(QStringLiteral("revision"));
  settle();
  EXPECT_TRUE(screen()->findChildren<QLabel*>(QStringLiteral("review_gap")).isEmpty());
  EXPECT_NE(label_with_text(QStringLiteral("🍽️ Carta (1 plato)")), nullptr);
  // Without this the question recorded in the last round would still be there and the emptiness
  // check would fail.
  dialogs->questions.clear();
  click(QStringLiteral("review_launch"));
  EXPECT_TRUE(dialogs->questions.empty());
  EXPECT_EQ(app->current_nav(), QStringLiteral("analisis"));
}

// Covers the three ways an invoice can be listed: by its taxable base, by its total when the base
// is 0, and as unreadable when both are 0. The amounts counted are 1250.40 + 96.80 = 1,347.20.
TEST_F(GuiTest, ReviewListsThePurchasesBroughtInFromInvoices) {
  app->month().datos().platos = {Plato("Paella", 14, 4.2, 120)};
  // The purchases are written by hand as 3000 from before plus the two invoice amounts, 4,347.20
  // in all, because the merge below is given a callback that adds nothing to the record.
  app->month().datos().compras_periodo = 3000 + 1250.4 + 96.8;
  // Builds one document in the JSON shape the import hands over. The VAT is derived as total minus
  // base, so for an invoice with base 0 the whole total ends up there.
  const auto invoice = [](const char* proveedor, const char* fecha, double base, double total) {
    Json f = Json::object();
    f["proveedor"] = proveedor;
    f["nif"] = "";
    f["fecha"] = fecha;
    f["base_imponible"] = base;
    f["iva"] = total - base;
    f["total"] = total;
    Json doc = Json::object();
    doc["tipo_documento"] = "factura";
    doc["factura"] = f;
    return doc;
  };
  Json read = Json::object();
  // The first invoice has both amounts, and the base of 1250.4 must win over the total of 1375.44.
  // The second has no supplier, date or base, so it falls back to the word "Factura" and its
  // total. The third has a supplier but no amount and stays out of the sum.
  read["facturas"] = Json::array({invoice("Makro Valencia", "03/03/2026", 1250.4, 1375.44),
                                  invoice("", "", 0, 96.8), invoice("Frutas Pepe", "", 0, 0)});
  // The callback normally receives the record to fill in. Here it is left empty, so the test
  // isolates what the month remembers about the documents read.
  app->month().import_merge(std::move(read), [](DatosRestaurante&) {});
  app->show_section(QStringLiteral("revision"));
  settle();
  QStringList lines;
  for (QLabel* l : screen()->findChildren<QLabel*>(QStringLiteral("review_invoice")))
    lines << l->text();
  EXPECT_EQ(lines, (QStringList{
                       QStringLiteral("• Makro Valencia (03/03/2026): 1,250.40€ (base imponible)"),
                       QStringLiteral("• Factura: 96.80€"),
                       QStringLiteral("• Frutas Pepe: sin importe legible, no se ha sumado"),
                   }));
  auto* total = named<QLabel>(QStringLiteral("review_invoices_total"));
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->text(),
            QStringLiteral("Sumado a las compras: 1,347.20€ · Compras del periodo: 4,347.20€"));

  // Loading another month forgets the documents of the one replaced.
  dialogs->save_choices = {SaveChoice::discard};
  load_demo();
  settle();
  // With the documents forgotten the total line is not built at all, so its absence is checked and
  // not a zero amount.
  EXPECT_EQ(named<QLabel>(QStringLiteral("review_invoices_total")), nullptr);
}

// Goes through the real navigation button, because the refusal has to work for a user who clicks
// straight to the analysis. The visit ends on the data section in manual mode, after one
// informative message.
TEST_F(GuiTest, AnalysisWithoutRunRedirectsToTheForm) {
  app->nav_button(QStringLiteral("analisis"))->click();
  settle();
  ASSERT_EQ(dialogs->messages.size(), 1u);
  EXPECT_EQ(dialogs->messages[0].kind, MessageKind::information);
  EXPECT_EQ(dialogs->messages[0].title, QStringLiteral("Sin análisis"));
  EXPECT_EQ(dialogs->messages[0].text,
            QStringLiteral("Primero introduce datos y lanza el análisis."));
  EXPECT_EQ(app->current_nav(), QStringLiteral("datos"));
  EXPECT_EQ(on_screen<DataInputScreen>().mode(), QStringLiteral("manual"));
}

// Revenue 1000 from one dish (price 10, 100 units); the costs decide the rest.
void one_dish_month(DatosRestaurante& d, double fijos, double variables) {
  // Starts from a default record so that nothing of the previous case survives, since several
  // tests call this in a loop on the same month. Profit is then 1000 − fijos − variables; the dish
  // cost of 4 is not what the variable cost is taken from.
  d = DatosRestaurante();
  d.nombre_restaurante = "Prueba";
  d.platos.emplace_back("Menú", 10, 4, 100);
  d.alquiler = fijos;
  d.coste_mp_total = variables;
}

TEST_F(GuiTest, AnalysisKeyFiguresFollowTheirThresholds) {
  struct Case {
    // Streamed into each check, as the failing line number is the same for all the cases.
    const char* name;
    double fijos, variables;
    const char* beneficio;
    PaletteColor beneficio_color;
    const char* margen;
    PaletteColor margen_color;
    const char* seguridad;
    PaletteColor seguridad_color;
  };
  // The limits are exclusive. A net margin of 10.0% and a safety margin of 20.0% are still
  // warning, and a profit of 0 is already danger. With 100 fixed and 300 variable, break-even is
  // 100 ÷ 0.7 = 142.86 and the safety margin 85.7%.
  const Case cases[] = {
      // Profit 100: net margin exactly 10.0 % is not above 10.
      {"margen 10", 500, 400, "100€", "success", "10.0%", "warning", "16.7%", "warning"},
      // Safety margin exactly 20 %: break-even at 80 of 100 dishes.
      {"seguridad 20", 800, 0, "200€", "success", "20.0%", "success", "20.0%", "warning"},
      {"beneficio 0", 600, 400, "0€", "danger", "0.0%", "warning", "0.0%", "warning"},
      {"holgado", 100, 300, "600€", "success", "60.0%", "success", "85.7%", "success"},
  };
  for (const Case& c : cases) {
    one_dish_month(app->month().datos(), c.fijos, c.variables);
    run_analysis();
    settle();
    EXPECT_EQ(metric_value(screen(), "metric_ingresos"), QStringLiteral("1,000€")) << c.name;
    EXPECT_EQ(metric_value(screen(), "metric_beneficio"), QString::fromUtf8(c.beneficio)) << c.name;
    EXPECT_EQ(metric_color(screen(), "metric_beneficio"), hex(c.beneficio_color)) << c.name;
    EXPECT_EQ(metric_value(screen(), "metric_margen"), QString::fromUtf8(c.margen)) << c.name;
    EXPECT_EQ(metric_color(screen(), "metric_margen"), hex(c.margen_color)) << c.name;
    EXPECT_EQ(metric_value(screen(), "pm_seguridad"), QString::fromUtf8(c.seguridad)) << c.name;
    EXPECT_EQ(metric_color(screen(), "pm_seguridad"), hex(c.seguridad_color)) << c.name;
    // Cash flow adds nothing back here (no depreciation): same colour rule as profit.
    EXPECT_EQ(metric_color(screen(), "metric_cashflow"), hex(c.beneficio_color)) << c.name;
  }
}

// Covers two reasons for having no break-even. Variable costs of 2000 on revenue of 1000 leave a
// negative contribution, so no volume of sales could cover the fixed costs; later there are no
// sales to work with.
TEST_F(GuiTest, BreakEvenAndMenuEngineeringErrorsShowTheirText) {
  one_dish_month(app->month().datos(), 500, 2000);  // variable cost above revenue
  run_analysis();
  settle();
  auto* err = named<QLabel>(QStringLiteral("BreakEvenError"));
  ASSERT_NE(err, nullptr);
  EXPECT_EQ(err->text(), QStringLiteral("Margen de contribución negativo"));
  EXPECT_EQ(err->property("fg").toString(), hex("warning"));
  // The error takes the place of the break-even cards, so none of them may be left showing a
  // figure.
  EXPECT_EQ(named<MetricCard>(QStringLiteral("pm_estado")), nullptr);

  // No sales at all: the menu-engineering card keeps only its title.
  app->month().datos().platos[0].unidades_vendidas = 0;
  // The section is only shown again, with no new run. The changed error text below shows that the
  // screen works its figures out from the current record and not from values stored at the time of
  // the run.
  app->show_section(QStringLiteral("analisis"));
  settle();
  EXPECT_TRUE(screen()->findChildren<QWidget*>(QStringLiteral("MenuRow")).isEmpty());
  EXPECT_EQ(named<QWidget>(QStringLiteral("tile_estrella")), nullptr);
  EXPECT_EQ(named<QWidget>(QStringLiteral("RecommendationsCard")), nullptr);
  EXPECT_EQ(named<QLabel>(QStringLiteral("BreakEvenError"))->text(),
            QStringLiteral("No hay datos de ventas"));
}

// Fills every part of the analysis screen at once: one dish for each of the four categories, plus
// the seats, customers and costs that the other cards draw on.
TEST_F(GuiTest, MenuEngineeringTilesTableAndRecommendations) {
  DatosRestaurante& d = app->month().datos();
  // The margins are 14, 9, 18 and 4 and the units 100, 60, 20 and 20. Averages are 11.25 and 50,
  // so A is high in both, B sells well with a low margin, C has a high margin but sells little,
  // and the last is low in both. When changing a number, keep one dish in each quadrant.
  d.platos = {Plato("A", 20, 6, 100), Plato("B", 15, 6, 60), Plato("C", 25, 7, 20),
              Plato("Un nombre de treinta letras xx", 10, 6, 20)};
  d.asientos = 50;
  d.alquiler = 800;
  d.coste_mp_total = 900;
  d.clientes_mes = 5000;
  run_analysis();
  settle();
  const char* keys[] = {"estrella", "vaca", "puzzle", "perro"};
  for (const char* k : keys)
    EXPECT_NE(named<QWidget>(QStringLiteral("tile_") + QString::fromUtf8(k)), nullptr) << k;
  EXPECT_NE(label_with_text(QStringLiteral("1 plato")), nullptr);
  const auto rows = screen()->findChildren<QWidget*>(QStringLiteral("MenuRow"));
  ASSERT_EQ(rows.size(), 4);
  // Whole name in the table, category label and action in the category colour.
  EXPECT_NE(label_with_text(QStringLiteral("Un nombre de treinta letras xx")), nullptr);
  QLabel* cow = label_with_text(QStringLiteral("Subir precio o reducir coste"));
  ASSERT_NE(cow, nullptr);
  // The category colour is written out as a literal here, not taken from the palette names used
  // elsewhere, so a change of that colour has to be made in this line too.
  EXPECT_EQ(cow->property("fg").toString(), QStringLiteral("#f39c12"));
  auto* rec = named<QWidget>(QStringLiteral("RecommendationsCard"));
  ASSERT_NE(rec, nullptr);
  // Texts are gathered from inside the recommendations card alone, so the same words elsewhere on
  // the screen cannot satisfy the check. B's margin is 15 − 6 = 9.00.
  QStringList texts;
  for (QLabel* l : rec->findChildren<QLabel*>())
    texts << l->text();
  EXPECT_TRUE(texts.contains(
      QStringLiteral("🔄 VACA 'B': Margen bajo (9.00€). Considerar subir a ~15.79€.")));
  // Both export rows, one above and one below the panel.
  EXPECT_NE(named<QWidget>(QStringLiteral("ExportRow1")), nullptr);
  EXPECT_NE(named<QWidget>(QStringLiteral("ExportRow2")), nullptr);
  EXPECT_NE(named<QWidget>(QStringLiteral("MenuMap")), nullptr);
  EXPECT_NE(named<QWidget>(QStringLiteral("CostPie")), nullptr);
  EXPECT_NE(named<QWidget>(QStringLiteral("ProjectionChart")), nullptr);
}

// With all costs at 0 there are no slices to share out, so a placeholder stands where the pie
// would be. The bars are still drawn, as they need no division by the total.
TEST_F(GuiTest, CostPieIsLeftOutWhenThereAreNoCosts) {
  one_dish_month(app->month().datos(), 0, 0);
  run_analysis();
  settle();
  EXPECT_EQ(named<QWidget>(QStringLiteral("CostPie")), nullptr);
  EXPECT_NE(named<QWidget>(QStringLiteral("CostPieEmpty")), nullptr);
  EXPECT_NE(named<QWidget>(QStringLiteral("CostBars")), nullptr);
  EXPECT_EQ(named<QWidget>(QStringLiteral("AlertsCard")) != nullptr, true);  // occupancy alert
}

// The payback colour is decided on the exact value and not on the rounded text: 364 × 24 ÷ 240 =
// 36.4 shows "36 meses" in warning, while 300 × 24 ÷ 200 = 36 shows the same text in success. A
// loss has no payback and gives N/A.
TEST_F(GuiTest, LongTermPaybackAndHealthLine) {
  struct Case {
    const char* name;
    double fijos, variables;
    const char* payback;
    PaletteColor payback_color;
    PaletteColor beneficio_color;
  };
  const Case cases[] = {
      // Payback = fixed × 24 ÷ monthly profit.
      {"36.4 meses", 364, 396, "36 meses", "warning", "success"},
      {"36 meses", 300, 500, "36 meses", "success", "success"},
      {"sin beneficio", 700, 400, "N/A", "warning", "danger"},
  };
  // The loss-making case must stay last in the table, because the health line is read after the
  // loop from the screen that case leaves behind.
  for (const Case& c : cases) {
    one_dish_month(app->month().datos(), c.fijos, c.variables);
    run_analysis();
    settle();
    EXPECT_EQ(metric_value(screen(), "lp_payback"), QString::fromUtf8(c.payback)) << c.name;
    EXPECT_EQ(metric_color(screen(), "lp_payback"), hex(c.payback_color)) << c.name;
    EXPECT_EQ(metric_color(screen(), "lp_beneficio"), hex(c.beneficio_color)) << c.name;
  }
  // The last case runs at a loss: the verdict is CRÍTICO in the danger colour.
  auto* estado = named<QLabel>(QStringLiteral("SaludEstado"));
  ASSERT_NE(estado, nullptr);
  EXPECT_EQ(estado->text(), QStringLiteral("🏥 Salud financiera: CRÍTICO"));
  EXPECT_EQ(estado->property("fg").toString(), hex("danger"));
}

// Checks the colour rule against the margin each label itself displays, so the simulated scenarios
// can change without new expected figures here.
TEST_F(GuiTest, ScenarioMarginsAboveFifteenAreGreen) {
  one_dish_month(app->month().datos(), 100, 300);
  run_analysis();
  settle();
  const auto sims = screen()->findChildren<QLabel*>(QStringLiteral("simulacion"));
  ASSERT_EQ(sims.size(), 3);
  for (QLabel* s : sims) {
    // Takes what follows "Nuevo margen: " and drops the final percent sign, so "42.0%" becomes
    // 42.0. The margin must therefore stay the last thing in the label, with a point as decimal
    // separator.
    const QString pct = s->text().section(QStringLiteral("Nuevo margen: "), 1).chopped(1);
    const double v = pct.toDouble();
    // Exactly 15 is still warning; only a margin above it is green.
    EXPECT_EQ(s->property("fg").toString(), hex(v > 15 ? palette::success : palette::warning))
        << s->text().toStdString();
  }
}

// Checks which objects survive a second run: the record stays at the same address and is shared by
// the analysis and the engine, while the assistant is built anew.
TEST_F(GuiTest, RunningTwiceBuildsAFreshAnalysisOverTheSameRecord) {
  app->month().datos().platos.emplace_back("X", 10, 3, 5);
  run_analysis();
  const AnalisisFinanciero* first = app->month().analisis();
  // Addresses are compared, not contents: the analysis must refer to the month's own record, since
  // a copy would miss later edits.
  EXPECT_EQ(&first->datos(), &app->month().datos());
  ASSERT_NE(&app->month().assistant(), nullptr);
  // Used after the second run only as an address to compare with. It must not be dereferenced
  // there, because the assistant it pointed to has been replaced.
  const RestaurantChatbot* first_bot = &app->month().assistant();
  EXPECT_FALSE(first_bot->chat("¿cuál es mi punto muerto?").empty());
  EXPECT_EQ(app->engine().datos(), &app->month().datos());
  run_analysis();
  ASSERT_NE(&app->month().assistant(), nullptr);
  EXPECT_NE(&app->month().assistant(), first_bot);
  EXPECT_NE(app->month().analisis(), nullptr);
  // Asks the month for its analysis again instead of using the earlier pointer, which belongs to
  // the first run.
  EXPECT_EQ(&app->month().analisis()->datos(), &app->month().datos());
  EXPECT_EQ(app->current_nav(), QStringLiteral("analisis"));
}

// The remembered sizes are those a plain label works out, and a label whose text, font,
// wrapping or width limit changes is measured afresh (two labels of one text and box share
// what was measured, whichever came first).
TEST_F(GuiTest, MeasuredLabelsSizeAsPlainLabels) {
  struct Case {
    const char* text;
    FontStyle font;
    bool wrap;
    int max_width;
  };
  // The texts mix emoji, accents, wrapped and unwrapped lines, narrow and wide limits and an empty
  // string, because each can take another path through the measuring. The plain QLabel serves as
  // the reference, so no pixel size is written down that would depend on the fonts installed.
  const Case cases[] = {
      {"📊 Análisis Financiero — Taberna El Olivo", AppStyles::FONT_TITLE, true, 800},
      {"🐄 Vaca", AppStyles::FONT_SMALL, false, 95},
      {"Subir precio o reducir coste", AppStyles::FONT_SMALL, true, 175},
      {"⚠️ Personal (35.5%) elevado (ref: 30%). 🚨 Costes >85% de ingresos. Margen muy "
       "ajustado.",
       AppStyles::FONT_BODY, true, 300},
      {"", AppStyles::FONT_BODY, true, 800},
  };
  // Both labels go through the same setup so that any difference comes from the measuring. The
  // fixed plain-text format keeps characters such as ">" from being considered as markup.
  auto configure = [](QLabel* l, const Case& c) {
    l->setFont(make_font(c.font));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(c.wrap);
    l->setMaximumWidth(c.max_width);
  };
  for (const Case& c : cases) {
    // The labels are new objects in each round, so what the second round reuses must be kept
    // outside the single label.
    for (int round = 0; round < 2; ++round) {  // the second round is answered from memory
      QLabel plain(QString::fromUtf8(c.text));
      MeasuredLabel measured(QString::fromUtf8(c.text));
      configure(&plain, c);
      configure(&measured, c);
      EXPECT_EQ(measured.sizeHint(), plain.sizeHint()) << c.text;
      EXPECT_EQ(measured.minimumSizeHint(), plain.minimumSizeHint()) << c.text;
      for (int width : {60, 150, 400})
        EXPECT_EQ(measured.heightForWidth(width), plain.heightForWidth(width))
            << c.text << " @" << width;
      // Each change gives the plain label's new answer, not the remembered one.
      plain.setText(plain.text() + QStringLiteral(" y más texto que antes"));
      // The changes pile up: the longer text stays when the font, the wrapping and the width limit
      // change in turn. A check follows each step, so a failure points to the property that did
      // not cause a new measurement.
      measured.setText(measured.text() + QStringLiteral(" y más texto que antes"));
      EXPECT_EQ(measured.sizeHint(), plain.sizeHint()) << c.text;
      EXPECT_EQ(measured.heightForWidth(150), plain.heightForWidth(150)) << c.text;
      plain.setFont(make_font(AppStyles::FONT_HEADING));
      measured.setFont(make_font(AppStyles::FONT_HEADING));
      EXPECT_EQ(measured.minimumSizeHint(), plain.minimumSizeHint()) << c.text;
      plain.setWordWrap(!c.wrap);
      measured.setWordWrap(!c.wrap);
      EXPECT_EQ(measured.sizeHint(), plain.sizeHint()) << c.text;
      plain.setMaximumWidth(c.max_width / 2);
      // Integer division turns a limit of 95 into 47, but both labels get the same value, so the
      // comparison holds.
      measured.setMaximumWidth(c.max_width / 2);
      EXPECT_EQ(measured.sizeHint(), plain.sizeHint()) << c.text;
    }
  }
}

// A report still being written when the owner leaves the analysis screen goes with the
// screen: its outcome reaches nobody and the window carries on. While one is on its way,
// a second press does nothing.
TEST_F(GuiTest, ReportOfAScreenLeftMeanwhileTellsNobody) {
  // The directory is deleted when the test ends, so the background work has to be over by then;
  // the wait further down sees to that.
  QTemporaryDir out;
  load_demo();
  run_analysis();
  settle();
  // This reference is good only while the analysis screen is shown. It must not be used after the
  // change of section below.
  auto& analysis = on_screen<AnalysisScreen>();
  dialogs->messages.clear();
  // Two paths are queued although only the first should be used. If the second press were accepted
  // it would take "segundo.pdf", and the last check would find that file.
  dialogs->answers.push_back(out.filePath(QStringLiteral("informe.pdf")));
  dialogs->answers.push_back(out.filePath(QStringLiteral("segundo.pdf")));
  analysis.export_pdf();
  // The rest of the test means something only if the report is still under way here, so it stops
  // at once otherwise.
  ASSERT_TRUE(analysis.exporting());
  analysis.export_pdf();  // refused: one report at a time
  app->show_section(QStringLiteral("inicio"));
  // Waits for the writing to end after the screen has gone, which is the order of events under
  // test.
  QThreadPool::globalInstance()->waitForDone();
  // An outcome sent from the worker reaches the window through the event loop. Without handling
  // events here, the empty message list below would prove nothing.
  settle();
  settle();
  EXPECT_TRUE(dialogs->messages.empty());
  EXPECT_EQ(app->current_nav(), QStringLiteral("inicio"));
  EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("segundo.pdf"))));
}

}  // namespace
}  // namespace fondalia::gui::testing
