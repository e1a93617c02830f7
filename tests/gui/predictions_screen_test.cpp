// Predictions screen: the no-analysis notice, the health-score colour rules, the price
// table, the models line and the what-if panel fed with the exact slider positions.
#include <QProgressBar>
#include <QSlider>
#include <memory>

#include "core/text/format.hpp"
#include "gui/screens/prediction_panels.hpp"
#include "gui/screens/screen_predictions.hpp"
#include "gui/screens/whatif_panel.hpp"
#include "gui/shell/theme.hpp"
#include "gui/widgets/widgets.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

TEST_F(GuiTest, PredictionsNeedAnAnalysisFirst) {
  app->show_section(QStringLiteral("ia"));
  settle();
  EXPECT_EQ(app->current_nav(), QStringLiteral("ia"));
  const QStringList texts = label_texts();
  // Asserted before texts[0] is read, and it also shows that the notice is the only label on the
  // screen.
  ASSERT_EQ(texts.size(), 1);
  EXPECT_EQ(texts[0], QStringLiteral("Primero carga datos y ejecuta el análisis."));
  // Colours are checked through the "fg" property the widgets carry, not through painted pixels.
  // The other tests here do the same.
  EXPECT_EQ(label_with_text(texts[0])->property("fg").toString(), hex("warning"));
}

// The total and the factor bars treat their limits differently. A total of exactly 60 or 40
// already earns the better colour, while a bar has to go beyond 70 % or 40 % of its maximum.
TEST(HealthCard, ScoreAndBarColoursFollowTheirThresholds) {
  struct Case {
    double score;
    PaletteColor color;
  };
  // The colour follows the exact score, not the rounded text: 59.9 is shown as "60/100" but stays
  // in the warning colour, and 39.9 is shown as "40/100" in the danger colour.
  for (const Case c : {Case{60, "success"}, Case{92.4, "success"}, Case{59.9, "warning"},
                       Case{40, "warning"}, Case{39.9, "danger"}, Case{0, "danger"}}) {
    HealthScore h;
    h.score = c.score;
    h.nivel = "Bueno";
    std::unique_ptr<QWidget> card(make_health_card(h));
    auto* score = card->findChild<QLabel*>(QStringLiteral("health_score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->text(),
              QString::fromStdString(fmt_fixed(c.score, 0)) + QStringLiteral("/100"));
    EXPECT_EQ(score->property("fg").toString(), hex(c.color)) << c.score;
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("health_level"))->property("fg").toString(),
              hex(c.color));
  }
  struct Bar {
    double score;
    int max;
    PaletteColor color;
  };
  // 14 of 20 is exactly 70 % and still a warning, while 14.1 is 70.5 % and a success. 8 of 20 is
  // exactly 40 % and still danger, while 8.1 is 40.5 % and a warning. A factor with a maximum of 0
  // has no ratio and must come out as danger.
  const Bar bars[] = {{14, 20, "warning"},  {14.1, 20, "success"}, {8, 20, "danger"},
                      {8.1, 20, "warning"}, {25, 25, "success"},   {0, 0, "danger"}};
  HealthScore h;
  h.score = 50;
  for (const Bar& b : bars)
    h.details.push_back({"Factor", b.score, b.max, "x", "y"});
  std::unique_ptr<QWidget> card(make_health_card(h));
  const auto shown = card->findChildren<QProgressBar*>(QStringLiteral("health_bar"));
  ASSERT_EQ(shown.size(), static_cast<qsizetype>(std::size(bars)));
  for (std::size_t i = 0; i < std::size(bars); ++i)
    EXPECT_EQ(shown[static_cast<qsizetype>(i)]->property("fill").toString(), hex(bars[i].color))
        << bars[i].score << "/" << bars[i].max;
  // The bar counts in thousandths of its maximum: 14 / 20 = 0.7, shown as 700.
  EXPECT_EQ(shown[0]->value(), 700);
}

TEST(PriceCard, ShowsFifteenRowsWithSignsAndColours) {
  std::vector<PriceSuggestion> list;
  // Five more suggestions than the card shows. The plain ones raise a price from 10 to 11.50 (+15
  // %) and a profit from 100 to 120 (+20 %).
  for (int i = 0; i < 20; ++i)
    list.push_back({"Plato " + std::to_string(i), 10, 11.5, 15, 100, 120, 20});
  // The first row covers a long name, cut to 25 characters, and falling figures: 38 to 30.40 is
  // -20 %, and 100 to 90 is -10 %. The second covers no change at all, where zero gets no plus
  // sign and is not coloured as a rise.
  list[0] = {"Arroz con bogavante del señorío", 38, 30.4, -20, 100, 90, -10};
  list[1] = {"Croquetas", 8.5, 8.5, 0, 100, 100, 0};
  std::unique_ptr<QWidget> card(make_price_card(list));
  const auto rows = card->findChildren<QWidget*>(QStringLiteral("PriceRow"));
  ASSERT_EQ(rows.size(), 15);
  // Joins each label's text and colour, so that one comparison covers both. The order in a row is
  // name, current price, suggested price, price change and improvement.
  auto cells = [&](int r) {
    QStringList out;
    for (QLabel* l : rows[r]->findChildren<QLabel*>())
      out << l->text() + QLatin1Char('|') + l->property("fg").toString();
    return out;
  };
  // The two falls are coloured differently: a lower price takes the danger colour, a lower profit
  // only the muted one.
  EXPECT_EQ(cells(0), (QStringList{QStringLiteral("Arroz con bogavante del s|") + hex("text_white"),
                                   QStringLiteral("38.00€|") + hex("text_light"),
                                   QStringLiteral("30.40€|") + hex("danger"),
                                   QStringLiteral("-20.0%|") + hex("danger"),
                                   QStringLiteral("-10.0%|") + hex("text_muted")}));
  EXPECT_EQ(cells(1)[3], QStringLiteral("0.0%|") + hex("danger"));
  EXPECT_EQ(cells(1)[4], QStringLiteral("0.0%|") + hex("text_muted"));
  EXPECT_EQ(cells(2)[2], QStringLiteral("11.50€|") + hex("success"));
  EXPECT_EQ(cells(2)[3], QStringLiteral("+15.0%|") + hex("success"));
  EXPECT_EQ(cells(2)[4], QStringLiteral("+20.0%|") + hex("success"));

  std::unique_ptr<QWidget> empty(make_price_card({}));
  EXPECT_EQ(empty->findChildren<QLabel*>().size(), 1);  // the title alone
}

// A dish that earns nothing (or next to nothing) today: its improvement in percent would read
// "+15829%", so the cell says "—" and the change in euros.
TEST(PriceCard, ImprovementOnAProfitNearZeroIsToldInEuros) {
  struct Case {
    double beneficio_actual, beneficio_estimado, mejora_pct;
    const char* cell;
    // The amount is the estimated profit minus today's: 30.27 - 0.19 = 30.08, and from a loss
    // 25.50 - (-50) = 75.50. A profit of 0.50 today is still told in euros, while 1 is enough for
    // a percentage. With no change the amount has no sign and is muted.
    PaletteColor color;
  } cases[] = {
      {0.19, 30.27, 15829.5, "— (+30.08€)", "success"},
      {0, 12, 1200, "— (+12.00€)", "success"},
      {-50, 25.5, 7550, "— (+75.50€)", "success"},
      {0.5, 0.5, 0, "— (0.00€)", "text_muted"},
      {1, 2, 100, "+100.0%", "success"},
      {240, 288, 20, "+20.0%", "success"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QWidget> card(make_price_card(
        {{"Tarta", 6.5, 7.2, 10.8, c.beneficio_actual, c.beneficio_estimado, c.mejora_pct}}));
    const auto rows = card->findChildren<QWidget*>(QStringLiteral("PriceRow"));
    ASSERT_EQ(rows.size(), 1);
    // Index 4 is the improvement, the last of the row's five labels.
    QLabel* cell = rows[0]->findChildren<QLabel*>().at(4);
    EXPECT_EQ(cell->text(), QString::fromUtf8(c.cell)) << c.beneficio_actual;
    EXPECT_EQ(cell->property("fg").toString(), hex(c.color)) << c.beneficio_actual;
  }
}

class PredictionsTest : public GuiTest {
 protected:
  // The order matters: the analysis needs the month loaded, and the screen is shown last so that
  // it finds the results instead of the notice asking for an analysis.
  void analyse_demo() {
    load_demo();
    run_analysis();
    app->show_section(QStringLiteral("ia"));
    settle();
  }
  // A result row is made of several labels; joining their texts with spaces gives one line to
  // compare with expected_rows().
  QStringList result_rows() const {
    QStringList out;
    for (QWidget* row : screen()->findChildren<QWidget*>(QStringLiteral("WhatIfRow"))) {
      QStringList cells;
      for (QLabel* l : row->findChildren<QLabel*>())
        cells << l->text();
      out << cells.join(QLatin1Char(' '));
    }
    return out;
  }
  // Writes the engine's figures as the panel should show them: amounts without decimals, margins
  // with one. Both values go into a single arg() call, which replaces the markers in one pass, so
  // a "%" inside the first value cannot be taken for a marker.
  static QStringList expected_rows(const WhatIfResult& r) {
    auto eur = [](double v) { return QString::fromStdString(fmt_fixed(v, 0, true)) + "€"; };
    auto pct = [](double v) { return QString::fromStdString(fmt_fixed(v, 1)) + "%"; };
    return {
        QStringLiteral("Ingresos: %1 → %2").arg(eur(r.ingresos_antes), eur(r.ingresos_despues)),
        QStringLiteral("Costes: %1 → %2").arg(eur(r.costes_antes), eur(r.costes_despues)),
        QStringLiteral("Beneficio: %1 → %2").arg(eur(r.beneficio_antes), eur(r.beneficio_despues)),
        QStringLiteral("Margen %: %1 → %2").arg(pct(r.margen_antes), pct(r.margen_despues))};
  }
};

TEST_F(PredictionsTest, SlidersShowRoundedLabelsAndPassTheirExactValues) {
  analyse_demo();
  const auto& sliders = on_screen<PredictionsScreen>().whatif()->sliders();
  ASSERT_EQ(sliders.size(), 3u);
  struct Move {
    const char* key;
    int position;  // hundredths of a percent
    const char* label;
  };
  // Position 1230 is 12.30 %, labelled "+12%", and -520 is -5.20 %, labelled "-5%". The "mp"
  // slider goes to 20 % and back to 0, so it plays no part in the run below, and "exact" leaves it
  // unset.
  for (const Move m : {Move{"precio", 1230, "+12%"}, Move{"clientes", -520, "-5%"},
                       Move{"mp", 2000, "+20%"}, Move{"mp", 0, "+0%"}}) {
    sliders.at(QString::fromUtf8(m.key))->setValue(m.position);
    EXPECT_EQ(named<QLabel>(QStringLiteral("slider_value_") + m.key)->text(),
              QString::fromUtf8(m.label));
  }
  // Moving the sliders calculates nothing; rows appear only after the button is clicked.
  EXPECT_TRUE(screen()->findChildren<QWidget*>(QStringLiteral("WhatIfRow")).isEmpty());
  click(QStringLiteral("whatif_run"));
  WhatIfChanges exact;
  exact.precio_cambio_pct = 12.3;
  exact.clientes_cambio_pct = -5.2;
  const WhatIfResult r = app->engine().whatif_simulation(exact);
  EXPECT_EQ(result_rows(), expected_rows(r));
  WhatIfChanges rounded;
  rounded.precio_cambio_pct = 12;
  rounded.clientes_cambio_pct = -5;
  // Shows that the comparison above can tell the two apart: with 12 and -5 the rows would differ,
  // so the panel must have passed 12.3 and -5.2.
  EXPECT_NE(result_rows(), expected_rows(app->engine().whatif_simulation(rounded)));
  auto* impact = named<QLabel>(QStringLiteral("whatif_impact"));
  // Only the plus is added here; a negative amount brings its own minus, and zero has no sign.
  const QString sign = r.impacto > 0 ? QStringLiteral("+") : QString();
  EXPECT_EQ(impact->text(), QStringLiteral("Impacto mensual: %1%2€")
                                .arg(sign, QString::fromStdString(fmt_fixed(r.impacto, 0, true))));

  // Why a 5 % rise here and in the analysis' scenario give different margins, said once.
  const auto notes = screen()->findChildren<QLabel*>(QStringLiteral("whatif_assumption"));
  ASSERT_EQ(notes.size(), 1);
  EXPECT_TRUE(notes[0]->text().contains(QStringLiteral("1% que suben los precios")));
  EXPECT_TRUE(notes[0]->text().contains(QStringLiteral("0.3% menos de clientes")));

  // A second run replaces the first.
  click(QStringLiteral("whatif_run"));
  EXPECT_EQ(result_rows().size(), 4);
  EXPECT_EQ(screen()->findChildren<QLabel*>(QStringLiteral("whatif_assumption")).size(), 1);
}

TEST_F(PredictionsTest, UnchangedSimulationShowsTheSameFiguresInRed) {
  analyse_demo();
  click(QStringLiteral("whatif_run"));
  const QStringList rows = result_rows();
  ASSERT_EQ(rows.size(), 4);
  // Default changes stand for sliders nobody has moved, so before and after are the same figures.
  EXPECT_EQ(rows, expected_rows(app->engine().whatif_simulation({})));
  // Only an improvement escapes the danger colour, so a figure that stays equal is coloured like
  // one that got worse.
  for (QLabel* after : screen()->findChildren<QLabel*>(QStringLiteral("whatif_after")))
    EXPECT_EQ(after->property("fg").toString(), hex("danger")) << after->text().toStdString();
  EXPECT_EQ(named<QLabel>(QStringLiteral("whatif_impact"))->text(),
            QStringLiteral("Impacto mensual: 0€"));
}

TEST_F(PredictionsTest, DemoShowsEveryCardAndThreeDishesListThreeModels) {
  analyse_demo();
  for (const char* card : {"ModelsCard", "HealthCard", "ForecastCard", "PriceCard", "WhatIfCard"})
    EXPECT_NE(named<QWidget>(QString::fromUtf8(card)), nullptr) << card;
  EXPECT_NE(named<QWidget>(QStringLiteral("ForecastChart")), nullptr);
  EXPECT_TRUE(named<QLabel>(QStringLiteral("ia_models"))
                  ->text()
                  .startsWith(QStringLiteral("Modelos: revenue, demand, clustering, price_opt\n"
                                             "Precisión ingresos (R²): ")));

  // A window whose engine has only ever seen three dishes.
  make_app();
  load_demo();
  // Cut before the analysis, because the models listed are those trained on the dishes the engine
  // receives.
  app->month().datos().platos.resize(3);
  run_analysis();
  app->show_section(QStringLiteral("ia"));
  settle();
  // With the demo, "clustering" stands between "demand" and "price_opt"; finding those two side by
  // side shows that it was left out for three dishes.
  EXPECT_TRUE(named<QLabel>(QStringLiteral("ia_models"))
                  ->text()
                  .startsWith(QStringLiteral("Modelos: revenue, demand, price_opt")))
      << named<QLabel>(QStringLiteral("ia_models"))->text().toStdString();
  EXPECT_EQ(screen()->findChildren<QWidget*>(QStringLiteral("PriceRow")).size(), 3);
}

}  // namespace
}  // namespace fondalia::gui::testing
