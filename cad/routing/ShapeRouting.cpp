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

// The end of a connector: on an obstacle it leaves by the side nearest its point. (DX, DY)
// moves the end with its shape, or with the connector itself when it is free.
TRouteEnd EndOf(const TMyShape* Shape, const TMyShape* Points, int Link, const TMyPoint& Free,
                const std::map<int, TRouteBox>& Boxes, double DX, double DY) {
  if (!Shape || Link < 0 || Link >= Points->LinkPointCount()) return {{Free.X + DX, Free.Y + DY}, TRouteSide::rsNone, -1};
  const TMyPoint Q = Points->GetLinkPoint(Link);
  const TRoutePoint P{Q.X + DX, Q.Y + DY};
  auto It = Boxes.find(int(Shape->ShapeId()));
  if (It == Boxes.end()) return {P, TRouteSide::rsNone, -1};
  const TRouteBox& B = It->second;
  const double D[4] = {std::fabs(P.X - B.Left), std::fabs(P.Y - B.Top), std::fabs(B.Right - P.X), std::fabs(B.Bottom - P.Y)};
  const int Near = int(std::min_element(D, D + 4) - D);
  return {P, TRouteSide(Near + 1), It->first};
}

}  // namespace

std::vector<TMyLinkLine*> TShapeRouting::Feed(TMyCAD& CAD, bool Adopt, const TRouteShift* Shift) {
  const auto Moves = [&](const TMyShape* S) { return Shift && S && Shift->Shapes.count(S) != 0; };
  const auto As = [&](TMyShape* S) {
    if (!Shift || !S) return S;
    const auto It = Shift->Stand.find(S);
    return It == Shift->Stand.end() ? S : It->second;
  };
  FRouter.SetMargin(CAD.RouteMargin());
  std::map<int, TRouteBox> Boxes;
  std::vector<TMyLinkLine*> Lines;
  for (int I = 0; I < CAD.ShapeCount(); ++I) {
    TMyShape* S = CAD.ShapeByIndex(I);
    if (auto* L = dynamic_cast<TMyLinkLine*>(S); L && L->LinkLineDrawStyle() == TLinkLineDrawStyle::lldsHV && L->PointCount() >= 2)
      Lines.push_back(L);
    if (!IsRouteObstacle(CAD, *S)) continue;
    const TMyShapeRect R = CAD.ShapesBounds({As(S)}, 0);
    const double DX = Moves(S) ? Shift->DX : 0, DY = Moves(S) ? Shift->DY : 0;
    Boxes[int(S->ShapeId())] = {R.MinX + DX, R.MinY + DY, R.MaxX + DX, R.MaxY + DY};
  }
  // Forget what went away, then tell the router what is there now.
  for (int Id : FKnownObstacles) if (!Boxes.count(Id)) FRouter.RemoveObstacle(Id);
  FKnownObstacles.clear();
  for (const auto& [Id, B] : Boxes) FRouter.SetObstacle(Id, B), FKnownObstacles.push_back(Id);
  std::vector<int> LineIds;
  for (TMyLinkLine* L : Lines) {
    const auto EndAt = [&](TMyShape* On, int Link, int Vertex) {
      const bool Attached = On && Link >= 0 && Link < As(On)->LinkPointCount();
      const bool Shifted = Attached ? Moves(On) : Moves(L);
      return EndOf(On, As(On), Link, L->GetPoint(Vertex), Boxes, Shifted ? Shift->DX : 0, Shifted ? Shift->DY : 0);
    };
    const TRouteEnd Start = EndAt(L->GetStartShape(), L->StartLink(), 0);
    const TRouteEnd End = EndAt(L->GetEndShape(), L->EndLink(), L->PointCount() - 1);
    // A route whose segments the user dragged stays as it is.
    if (Adopt || !L->AutoRoute()) {
      TArrRoutePoint Route;
      for (const TMyPoint& P : L->Vertices()) Route.push_back({P.X, P.Y});
      FRouter.AdoptRoute(int(L->ShapeId()), {Start, End}, Route, !L->AutoRoute());
    } else {
      FRouter.SetConnector(int(L->ShapeId()), {Start, End});
    }
    LineIds.push_back(int(L->ShapeId()));
  }
  for (int Id : FKnownLines)
    if (std::find(LineIds.begin(), LineIds.end(), Id) == LineIds.end()) FRouter.RemoveConnector(Id);
  FKnownLines = LineIds;
  if (Adopt) FRouter.Settle();
  return Lines;
}

void TShapeRouting::Adopt(TMyCAD& CAD) {
  Feed(CAD, true);
  FFed = true;
}

std::vector<std::pair<TMyLinkLine*, TArrRoutePoint>> TShapeRouting::Preview(TMyCAD& CAD, const TRouteShift& Shift) {
  if (!FFed) Adopt(CAD);
  // A copy of this router as it stands, so that the preview is what the release gives.
  TShapeRouting Copy;
  Copy.FRouter = FRouter;
  Copy.FKnownObstacles = FKnownObstacles;
  Copy.FKnownLines = FKnownLines;
  Copy.FFed = true;
  const std::vector<TMyLinkLine*> Lines = Copy.Feed(CAD, false, &Shift);
  Copy.FRouter.Update();
  std::vector<std::pair<TMyLinkLine*, TArrRoutePoint>> Out;
  for (TMyLinkLine* L : Lines) {
    const TArrRoutePoint& R = Copy.FRouter.Route(int(L->ShapeId()));
    bool Same = R.size() == L->Vertices().size();
    for (size_t I = 0; Same && I < R.size(); ++I) Same = float(R[I].X) == L->Vertices()[I].X && float(R[I].Y) == L->Vertices()[I].Y;
    if (R.size() >= 2 && !Same) Out.push_back({L, R});
  }
  return Out;
}

int TShapeRouting::Reroute(TMyCAD& CAD, bool Everything) {
  if (Everything) FRouter.Clear();
  else if (!FFed) Feed(CAD, true);
  FFed = true;
  const std::vector<TMyLinkLine*> Lines = Feed(CAD, false);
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
