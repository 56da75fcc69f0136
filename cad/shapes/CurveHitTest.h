#pragma once
// The hit test of the curve shapes: a point hits when it lies near one of the vertices the
// curve is drawn through (not the segments between them).

#include <algorithm>
#include <vector>

#include "cad/geometry.h"

inline bool AnyVertexNear(const std::vector<TPoint>& Vertices, const TPoint& Pt) {
  const TMyPoint P = PointToMyPoint(Pt);
  return std::any_of(Vertices.begin(), Vertices.end(),
                     [&](const TPoint& V) { return MyPointDistance(P, PointToMyPoint(V)) < 10; });
}
