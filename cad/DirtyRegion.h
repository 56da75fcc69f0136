#pragma once
// Where a change of some shapes shows on the screen: what their parts covered before the
// change and cover after it, as a few rectangles. One box around a shape and its connectors
// would do, but a hub's connectors reach across the drawing and its box would take in most
// of the other shapes; each connector segment's own strip takes in only its neighbours.

#include <vector>

#include "cad/LineJumps.h"
#include "cad/platform/Types.h"

class TMyCAD;
class TMyShape;
class TMyLinkLine;

class TDirtyRegion {
 public:
  // Adds where Shape, its members and the connectors attached to any of them paint now,
  // handles included: AddBefore before the change, AddAfter after it, for the same shapes.
  // The connectors' routes are tidied first, as the next paint would. Of an upright segment
  // that kept its line only the ends that changed count: the rest paints the same pixels,
  // and the long upright runs of connectors fanning out from a shape would otherwise take in
  // every shape along them.
  void AddBefore(TMyCAD& CAD, const TMyShape& Shape) { AddShape(CAD, Shape, false); }
  void AddAfter(TMyCAD& CAD, const TMyShape& Shape) { AddShape(CAD, Shape, true); }
  // Adds where the tree of Shape paints, moved by (DX, DY) device pixels: an outline that
  // was drawn there while dragging.
  void AddShifted(const TMyCAD& CAD, const TMyShape& Shape, int DX, int DY);
  // Adds where the tree of Shape paints with its handles: what selecting it changes.
  void AddMarked(const TMyCAD& CAD, const TMyShape& Shape);
  void Add(const TRect& R);
  // Adds where the route of Line paints, segment by segment: with After false before the
  // route changes, with After true once it has.
  void AddConnector(TMyCAD& CAD, TMyLinkLine& Line, bool After);

  // The rectangles to repaint. Rectangles that mostly overlap are merged, and there are never
  // more than MaxRects. Any connector's flat segment that crosses a changed steep segment is
  // taken whole: its humps leave out a crossing too close to the one before, so a new
  // crossing can change humps anywhere along it.
  std::vector<TRect> Rects(TMyCAD& CAD) const;

  static constexpr size_t MaxRects = 24;

 private:
  struct TRoute {
    int Index;
    TArrMyPoint Points;
    bool Matched;
  };
  void AddShape(TMyCAD& CAD, const TMyShape& Shape, bool After);
  void AddTree(const TMyCAD& CAD, const TMyShape& Shape);
  void AddSegment(const TMyPoint& A, const TMyPoint& B, int Reach);
  // The segments of Route that Other does not paint the same way.
  void AddChangedSegments(const TArrMyPoint& Route, const TArrMyPoint& Other, int Reach);
  // The label's handle, which a shape without a label shown may still draw.
  void AddInfoHandle(const TMyCAD& CAD, const TMyShape& Shape);

  std::vector<TRect> FRects;
  std::vector<TRoute> FRoutes;
  std::vector<int> FAfter;
  TLineJumps FSteep;
};
