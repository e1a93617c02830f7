#include "core/analysis/label_placement.hpp"

#include <array>

namespace fondalia {

namespace {

constexpr double kGap = 2;  // between a point's edge and its name

// Candidate boxes around one point, nearest first: above, below, right, left, the four
// corners, then the same ring pushed out by one and two label heights.
std::vector<QRectF> candidates(const LabelRequest& r) {
  const double w = r.size.width(), h = r.size.height();
  const double cx = r.anchor.x(), cy = r.anchor.y();
  const double reach = r.radius + kGap;
  std::vector<QRectF> out;
  for (int ring = 0; ring < 3; ++ring) {
    const double d = reach + ring * h;
    const std::array<QPointF, 8> top_lefts = {
        QPointF(cx - w / 2, cy - d - h),  // above
        QPointF(cx - w / 2, cy + d),      // below
        QPointF(cx + d, cy - h / 2),      // right
        QPointF(cx - d - w, cy - h / 2),  // left
        QPointF(cx + d * 0.7, cy - d * 0.7 - h),
        QPointF(cx - d * 0.7 - w, cy - d * 0.7 - h),
        QPointF(cx + d * 0.7, cy + d * 0.7),
        QPointF(cx - d * 0.7 - w, cy + d * 0.7),
    };
    for (const QPointF& tl : top_lefts)
      out.emplace_back(tl, r.size);
  }
  return out;
}

bool covers_point(const QRectF& box, const LabelRequest& r) {
  const QRectF disc(r.anchor.x() - r.radius, r.anchor.y() - r.radius, 2 * r.radius, 2 * r.radius);
  return box.intersects(disc);
}

}  // namespace

std::vector<std::optional<QRectF>> place_labels(const std::vector<LabelRequest>& requests,
                                                const QRectF& bounds) {
  std::vector<std::optional<QRectF>> placed(requests.size());
  std::vector<QRectF> taken;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const std::vector<QRectF> options = candidates(requests[i]);
    auto free_of_labels = [&](const QRectF& box) {
      if (!bounds.contains(box)) return false;
      for (const QRectF& t : taken)
        if (t.intersects(box)) return false;
      return true;
    };
    auto free_of_points = [&](const QRectF& box) {
      for (std::size_t j = 0; j < requests.size(); ++j)
        if (j != i && covers_point(box, requests[j])) return false;
      return true;
    };
    // Covering another point is better than no name at all; covering a name never is.
    for (bool strict : {true, false}) {
      for (const QRectF& box : options) {
        if (free_of_labels(box) && (!strict || free_of_points(box))) {
          placed[i] = box;
          break;
        }
      }
      if (placed[i]) break;
    }
    if (placed[i]) taken.push_back(*placed[i]);
  }
  return placed;
}

}  // namespace fondalia
