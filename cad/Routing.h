#pragma once
// TLinkRouter: what ties connectors to the rest of the drawing. It finds the connection
// point or connector segment under a point, attaches connector ends (both sides: the
// connector's end fields and the shape's FLinkedLines), builds junctions by splitting
// connectors, lays out orthogonal routes that leave shapes at right angles and walk around
// combined shapes, and re-routes the connectors of a shape after it changed. It keeps only
// the obstacles it has looked up, which hold while no shape but connectors changes: make one
// on the control whenever it is needed.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cad/geometry.h"
#include "cad/platform/Graphics.h"

class TMyCAD;
class TMyShape;
class TMyLinkLine;
class TMyLineLinkLine;

class TLinkRouter {
 public:
  explicit TLinkRouter(TMyCAD& CAD) : FCAD(CAD) {}

  // The first shape in list order with a connection point within 5 pixels of Pt (device);
  // with several shapes selected, the selected ones are skipped. (-1, -1) and False for none.
  bool FindLinkPointAt(const TMyPoint& Pt, int& ShapeIndex, int& LinkIndex);
  // Which: 0 the start, 1 the end. The end attaches to the connection point under Pt, or
  // becomes free; the vertices stay where they are.
  void AttachLinkLineEnd(TMyLinkLine& Line, uint8_t Which, const TMyPoint& Pt);
  // The first connector segment within HotSize logical units of P (logical); P is moved
  // onto it. The index of the segment's first vertex, or -1 with Line nullptr.
  int FindLinkLineAt(TMyPoint& P, TMyLinkLine*& Line);
  // Cuts Target at P (logical) on segment Seg into two connectors that both end on Junction.
  void SplitLinkLineAtPoint(const TMyPoint& P, TMyLinkLine& Target, int Seg, TMyLineLinkLine& Junction);
  // Ends NewLine on a new junction at P (device) that splits Target's segment Seg.
  void ConnectToLinkLine(TMyLinkLine& NewLine, const TMyPoint& P, int Seg, TMyLinkLine& Target);
  // Replaces Line's vertices by the route from StartPt to EndPt (zoomed) and draws it on
  // Canvas as an XOR rubber band, removing the band of the previous call. Dir is the
  // orientation preference of OrthogonalLegs (4: horizontal first).
  void RouteLinkLine(TCanvas& Canvas, TMyLinkLine& Line, TMyShape* StartShape, const TMyPoint& StartPt,
                     TMyShape* EndShape, const TMyPoint& EndPt, uint8_t Dir);
  // Re-routes the connectors attached to Shape and to its members. No rubber band is drawn:
  // the caller repaints anyway. With Routed, a connector routed anew from its ends that is in
  // Routed already is left as it is, and one routed here joins it: within one batch of shapes
  // moved before any routing, its second route would be its first again.
  void UpdateLinkLines(TMyShape& Shape, std::unordered_set<const TMyShape*>* Routed = nullptr);

 private:
  TMyShape* ObstacleAt(const TPoint& Pt);
  TDirAndPoint DetourLeg(TMyShape& Obstacle, const TMyPoint& W, const TMyPoint& G, uint8_t Dir) const;
  void RerouteKeepingMiddle(TMyLinkLine& Line, TMyShape& Shape);
  // RouteLinkLine; without a canvas nothing is drawn.
  void Route(TCanvas* Canvas, TMyLinkLine& Line, TMyShape* StartShape, const TMyPoint& StartPt, TMyShape* EndShape,
             const TMyPoint& EndPt, uint8_t Dir);
  void Number(TMyShape& Shape) const;
  void TakeOverEnd(TMyLinkLine& Target, TMyLinkLine& Piece, int PieceIndex) const;
  // Callers have made sure that there is a layer, so the list takes the shape.
  void Add(std::unique_ptr<TMyShape> Shape);

  TMyCAD& FCAD;
  // The shapes near a probe, from the control's index: re-routing a connector must not
  // cost a walk over the drawing.
  TMyShapeNo FNear;
  struct TObstacle {
    TMyShape* Shape;
    TRect Box;
  };
  // The combined shapes that could stand in each tile of the control probed so far, in list
  // order. Obstacles do not move while a router lives.
  std::unordered_map<int64_t, std::vector<TObstacle>> FObstacleTiles;
};
