// The jargon on the screens carries its plain-Spanish explanation as a tooltip.
#include <QChartView>
#include <QGraphicsSimpleTextItem>

#include <algorithm>

#include "core/model/config.hpp"
#include "gui/widgets/glossary.hpp"
#include "gui/widgets/ui_helpers.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

// The tooltip of a widget by object name; for a card, the tooltip of its title.
QString tip_of(QWidget* screen, const char* name) {
  // A missing widget gives a marker text instead of a null pointer, so the caller's comparison
  // fails and prints it rather than crashing.
  auto* w = screen->findChild<QWidget*>(QString::fromUtf8(name));
  if (!w) return QStringLiteral("<ausente>");
  if (auto* card = dynamic_cast<Card*>(w)) return card->title_label()->toolTip();
  return w->toolTip();
}

// The demo month is loaded and analysed first, so that the analysis and AI screens have results to
// show. Each widget's tooltip is then compared with the glossary entry for its term.
TEST_F(GuiTest, JargonCarriesItsPlainSpanishTooltip) {
  load_demo();
  run_analysis();
  settle();
  const struct Case {
    const char* nav;
    const char* widget;
    Term term;
  } cases[] = {
      {"analisis", "metric_cashflow", Term::cash_flow},
      {"analisis", "BreakEvenCard", Term::punto_muerto},
      {"analisis", "pm_unidades", Term::punto_muerto},
      {"analisis", "pm_euros", Term::punto_muerto},
      {"analisis", "pm_seguridad", Term::margen_seguridad},
      {"analisis", "MenuEngineeringCard", Term::menu_engineering},
      {"analisis", "tile_estrella", Term::estrella},
      {"analisis", "tile_vaca", Term::vaca},
      {"analisis", "tile_puzzle", Term::puzzle},
      {"analisis", "tile_perro", Term::perro},
      {"analisis", "lp_roi", Term::roi},
      {"analisis", "lp_payback", Term::payback},
      {"ia", "ia_models", Term::r2},
      {"ia", "HealthCard", Term::health_score},
  };
  for (const Case& c : cases) {
    app->nav_button(QString::fromUtf8(c.nav))->click();
    // The screen is fetched again after each change, so no widget is kept from one case to the
    // next.
    settle();
    EXPECT_EQ(tip_of(screen(), c.widget), glossary_tip(c.term)) << c.widget;
    // Without this, a widget with no tooltip would match a term with no explanation.
    EXPECT_FALSE(glossary_tip(c.term).isEmpty()) << c.widget;
  }

  // Each group's name in the table and on the map explains that group.
  app->nav_button(QStringLiteral("analisis"))->click();
  settle();
  const auto cells = screen()->findChildren<QLabel*>(QStringLiteral("menu_category"));
  ASSERT_FALSE(cells.isEmpty());
  for (QLabel* cell : cells) {
    // Goes from the label shown in the cell back to its category, whose key then gives the
    // expected term.
    const auto* cat =
        std::find_if(MENU_CATEGORIES.begin(), MENU_CATEGORIES.end(),
                     [&](const MenuCategory& m) { return qs(m.label) == cell->text(); });
    // Must stop here when no label matches, because cat is dereferenced next.
    ASSERT_NE(cat, MENU_CATEGORIES.end()) << cell->text().toStdString();
    EXPECT_EQ(cell->toolTip(), glossary_tip(category_term(cat->key))) << cat->key;
  }
  auto* map = screen()->findChild<QChartView*>(QStringLiteral("MenuMap"));
  ASSERT_NE(map, nullptr);
  QStringList quadrant_tips;
  // Only the chart's direct children are looked at, and those tagged "quadrant" under data key 0
  // are kept. The lists are compared in order, so a missing, extra or swapped quadrant fails.
  for (QGraphicsItem* item : map->chart()->childItems())
    if (item->data(0).toString() == QStringLiteral("quadrant")) quadrant_tips << item->toolTip();
  EXPECT_EQ(quadrant_tips, (QStringList{glossary_tip(Term::estrella), glossary_tip(Term::vaca),
                                        glossary_tip(Term::puzzle), glossary_tip(Term::perro)}));
}

}  // namespace
}  // namespace fondalia::gui::testing
