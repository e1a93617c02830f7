// Names of chart points: never over each other, never outside the plot.
#include <gtest/gtest.h>

#include <vector>

#include "core/analysis/label_placement.hpp"

namespace fondalia {
namespace {

void expect_apart_and_inside(const std::vector<std::optional<QRectF>>& boxes, const QRectF& bounds,
                             const char* why) {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (!boxes[i]) continue;
    EXPECT_TRUE(bounds.contains(*boxes[i])) << why << ": label " << i << " leaves the plot";
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      if (boxes[j]) {
        EXPECT_FALSE(boxes[i]->intersects(*boxes[j])) << why << ": " << i << "/" << j;
      }
  }
}

TEST(LabelPlacement, NamesNeverOverlapNorLeaveThePlot) {
  const QRectF plot(0, 0, 400, 300);
  const QSizeF name(60, 10);
  struct Case {
    const char* why;
    std::vector<QPointF> points;
  } cases[] = {
      {"five dishes with the same popularity and margin",
       {{200, 150}, {200, 150}, {200, 150}, {200, 150}, {200, 150}}},
      {"points in the four corners", {{0, 0}, {400, 0}, {0, 300}, {400, 300}}},
      {"a row of close points", {{100, 100}, {110, 100}, {120, 100}, {130, 100}, {140, 100}}},
  };
  for (const Case& c : cases) {
    std::vector<LabelRequest> requests;
    for (const QPointF& p : c.points)
      requests.push_back({p, name, 5});
    const auto boxes = place_labels(requests, plot);
    ASSERT_EQ(boxes.size(), c.points.size());
    expect_apart_and_inside(boxes, plot, c.why);
    for (const auto& b : boxes)
      EXPECT_TRUE(b.has_value()) << c.why << ": room enough for every name";
  }
}

TEST(LabelPlacement, PrefersAboveAndLeavesOutWhatCannotFit) {
  const QRectF plot(0, 0, 400, 300);
  const auto lone = place_labels({{{200, 150}, {60, 10}, 5}}, plot);
  ASSERT_TRUE(lone[0]);
  EXPECT_LT(lone[0]->bottom(), 145.0);  // above the point, clear of its edge
  EXPECT_DOUBLE_EQ(lone[0]->center().x(), 200.0);

  // Twenty names crowded into a small plot: some are left out, none overlap.
  const QRectF small(0, 0, 80, 40);
  std::vector<LabelRequest> crowd(20, LabelRequest{{40, 20}, {50, 10}, 3});
  const auto boxes = place_labels(crowd, small);
  expect_apart_and_inside(boxes, small, "crowded");
  EXPECT_TRUE(boxes[0].has_value());
  EXPECT_FALSE(boxes[19].has_value());

  // A name wider than the plot has nowhere to go.
  EXPECT_FALSE(place_labels({{{40, 20}, {100, 10}, 3}}, small)[0].has_value());
}

}  // namespace
}  // namespace fondalia
