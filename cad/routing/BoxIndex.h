#pragma once
// A uniform bucket grid over a set of boxes: which box holds a point, where a ray first
// enters a box, and which boxes meet an area. The router rebuilds it whenever its boxes
// change; building is linear in the boxes and the cells they cover.

#include <functional>
#include <vector>

#include "cad/routing/RouteTypes.h"

class TBoxIndex {
 public:
  // Area bounds every query; rays that leave it stop at its border.
  void Build(const std::vector<TRouteBox>& Boxes, const TRouteBox& Area);
  const TRouteBox& Area() const { return FArea; }
  const std::vector<TRouteBox>& Boxes() const { return FBoxes; }

  // Whether some box holds P in its interior.
  bool Blocked(const TRoutePoint& P) const;
  // How far from P (not inside a box) the ray in direction D runs before it enters a
  // box's interior or leaves the area: the coordinate along D where it stops.
  double RayEnd(const TRoutePoint& P, TRouteDir D) const;
  // Calls Visit(box number) for every box whose closed extent meets the closed area R; a
  // box may be visited more than once.
  void ForEachMeeting(const TRouteBox& R, const std::function<void(int)>& Visit) const;

 private:
  int CellX(double X) const;
  int CellY(double Y) const;
  int Cell(int CX, int CY) const { return CY * FCols + CX; }

  std::vector<TRouteBox> FBoxes;
  TRouteBox FArea;
  double FCellSize = 64;
  int FCols = 1, FRows = 1;
  // Cell C's boxes are FItems[FStarts[C] .. FStarts[C + 1]).
  std::vector<int> FStarts;
  std::vector<int> FItems;
};
