// Where to write the names of the points of a chart so that no two names overlap and none
// leaves the plot. Pure geometry, shared by the window's charts and the report's.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace fondalia {

struct LabelRequest {
  QPointF anchor;     // the point's centre
  QSizeF size;        // the name's box
  double radius = 0;  // the point's radius: the name keeps clear of it
};

// One box per request, in request order: the first free place around its point (above,
// below, beside, then further away), preferring places that cover no other point. A name
// with no free place inside `bounds` gets no box and is left out.
std::vector<std::optional<QRectF>> place_labels(const std::vector<LabelRequest>& requests,
                                                const QRectF& bounds);

}  // namespace fondalia
