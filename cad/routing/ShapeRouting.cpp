#include "cad/routing/ShapeRouting.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "cad/MyCAD.h"
#include "cad/ShapeClasses.h"
#include "cad/shapes/LinkLine.h"

bool IsRouteObstacle(const TMyCAD& CAD, const TMyShape& Shape) {
  if (!Shape.Visible() || !CAD.IsLayerVisible(Shape.LayerId()) || Shape.IsConnector()) return false;
  return !ClassIsOneOf(&Shape, {"TMyLine", "TMyRuleLine", "TMyPolyLine", "TMyPolyBezier", "TMyLinkPoint", "TMyLineLinkLine",
                                "TMyGroup"});
}

namespace {

// The end of a connector: on an obstacle it leaves by the side nearest its point.
TRouteEnd EndOf(const TMyShape* Shape, int Link, const TMyPoint& Free,
                const std::map<int, TRouteBox>& Boxes) {
  if (!Shape || Link < 0 || Link >= Shape->LinkPointCount()) return {{Free.X, Free.Y}, TRouteSide::rsNone, -1};
  const TMyPoint P = Shape->GetLinkPoint(Link);
  auto It = Boxes.find(int(Shape->ShapeId()));
  if (It == Boxes.end()) return {{P.X, P.Y}, TRouteSide::rsNone, -1};
  const TRouteBox& B = It->second;
  const double D[4] = {std::fabs(P.X - B.Left), std::fabs(P.Y - B.Top), std::fabs(B.Right - P.X), std::fabs(B.Bottom - P.Y)};
  const int Near = int(std::min_element(D, D + 4) - D);
  return {{P.X, P.Y}, TRouteSide(Near + 1), It->first};
}

}  // namespace

int TShapeRouting::Reroute(TMyCAD& CAD, bool Everything) {
  if (Everything) FRouter.Clear();
  FRouter.SetMargin(CAD.RouteMargin());
  std::map<int, TRouteBox> Boxes;
  std::vector<TMyLinkLine*> Lines;
  for (int I = 0; I < CAD.ShapeCount(); ++I) {
    TMyShape* S = CAD.ShapeByIndex(I);
    if (auto* L = dynamic_cast<TMyLinkLine*>(S); L && L->LinkLineDrawStyle() == TLinkLineDrawStyle::lldsHV && L->PointCount() >= 2)
      Lines.push_back(L);
    if (!IsRouteObstacle(CAD, *S)) continue;
    const TMyShapeRect R = CAD.ShapesBounds({S}, 0);
    Boxes[int(S->ShapeId())] = {R.MinX, R.MinY, R.MaxX, R.MaxY};
  }
  // Forget what went away, then tell the router what is there now.
  for (int Id : FKnownObstacles) if (!Boxes.count(Id)) FRouter.RemoveObstacle(Id);
  FKnownObstacles.clear();
  for (const auto& [Id, B] : Boxes) FRouter.SetObstacle(Id, B), FKnownObstacles.push_back(Id);
  std::vector<int> LineIds;
  for (TMyLinkLine* L : Lines) {
    const TRouteEnd Start = EndOf(L->GetStartShape(), L->StartLink(), L->GetPoint(0), Boxes);
    const TRouteEnd End = EndOf(L->GetEndShape(), L->EndLink(), L->GetPoint(L->PointCount() - 1), Boxes);
    FRouter.SetConnector(int(L->ShapeId()), {Start, End});
    LineIds.push_back(int(L->ShapeId()));
  }
  for (int Id : FKnownLines)
    if (std::find(LineIds.begin(), LineIds.end(), Id) == LineIds.end()) FRouter.RemoveConnector(Id);
  FKnownLines = LineIds;
  FRouter.Update();
  // Every connector takes its route, also one another router laid out since.
  int Changed = 0;
  for (TMyLinkLine* L : Lines) {
    TArrMyPoint P;
    for (const TRoutePoint& Q : FRouter.Route(int(L->ShapeId()))) P.push_back({float(Q.X), float(Q.Y)});
    if (P.size() < 2 || P == L->Vertices()) continue;
    L->SetVertices(P);
    ++Changed;
  }
  return Changed;
}
