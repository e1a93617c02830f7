// The window's menu map names its dishes without one name covering another or leaving the
// plot.
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <memory>
#include <string>

#include "core/analysis/analysis_engine.hpp"
#include "gui/charts/charts.hpp"
#include "gui_fixture.hpp"

namespace fondalia::gui::testing {
namespace {

// The boxes of the dish names shown, in the chart's coordinates.
std::vector<QRectF> shown_names(QChart* chart) {
  std::vector<QRectF> out;
  for (QGraphicsItem* item : chart->childItems())
    if (item->data(0).toString() == QStringLiteral("dish_label") && item->isVisible())
      out.push_back(item->mapRectToParent(item->boundingRect()));
  return out;
}

TEST(MenuMap, NamesNeverOverlapNorLeaveThePlot) {
  const struct Case {
    int dishes;
    double price_step;  // how far apart the dishes are
    int at_least_named;
  } cases[] = {
      {30, 0.05, 3},  // a dense menu: margins and sales nearly alike
      {4, 6.0, 4},    // a short menu far apart: every dish is named
  };
  for (const Case& c : cases) {
    DatosRestaurante d;
    for (int i = 0; i < c.dishes; ++i)
      d.platos.emplace_back("Plato de la casa " + std::to_string(i + 1), 12 + c.price_step * i, 4.0,
                            100 + (i % 5) * (c.dishes > 4 ? 2 : 60));
    const Result<MenuEngineering> me = AnalisisFinanciero(d).menu_engineering();
    ASSERT_TRUE(std::holds_alternative<MenuEngineering>(me));
    std::unique_ptr<QWidget> map(make_menu_map(std::get<MenuEngineering>(me)));
    ASSERT_NE(map, nullptr);
    map->resize(760, map->height());
    map->show();
    settle();
    settle();
    QChart* chart = static_cast<QChartView*>(map.get())->chart();
    const QRectF plot = chart->plotArea();
    const std::vector<QRectF> names = shown_names(chart);
    EXPECT_GE(static_cast<int>(names.size()), c.at_least_named) << c.dishes;
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_TRUE(plot.contains(names[i])) << c.dishes << " dishes, name " << i;
      for (std::size_t j = i + 1; j < names.size(); ++j)
        EXPECT_FALSE(names[i].intersects(names[j])) << c.dishes << " dishes: " << i << ", " << j;
    }
  }
}

}  // namespace
}  // namespace fondalia::gui::testing
