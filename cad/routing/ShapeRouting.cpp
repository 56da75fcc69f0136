/*
 * Carries the drawing's shapes and connectors into the router and its routes back into the
 * connectors' vertices. Feed reads the whole drawing and withdraws what is gone; FeedTouched reads
 * only the shapes Touch collected, and Reroute falls back to Feed where that list cannot serve.
 * FBoxes and FKnownLines mirror what the router was told, so they change together with it. Boxes
 * go in before connectors, because an end finds its side from FBoxes. Preview takes the same path
 * on a copy and returns the routes instead of writing them.
 */
#include "cad/routing/ShapeRouting.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "cad/MyCAD.h"
#include "cad/ShapeClasses.h"
#include "cad/shapes/LinkLine.h"

bool IsRouteObstacle(const TMyCAD& CAD, const TMyShape& Shape) {
  if (!Shape.Visible() || !CAD.IsLayerVisible(Shape.LayerId()) || Shape.IsConnector()) return false;
  // A group is no obstacle itself, since its members are judged one by one and a box around them
  // would also close the gaps between them.
  return !ClassIsOneOf(&Shape, {"TMyLine", "TMyRuleLine", "TMyPolyLine", "TMyPolyBezier", "TMyLinkPoint", "TMyLineLinkLine",
                                "TMyGroup"});
}

namespace {

// The end of a connector: on an obstacle it leaves by the side nearest its point. (DX, DY)
// moves the end with its shape, or with the connector itself when it is free.
TRouteEnd EndOf(const TMyShape* Shape, const TMyShape* Points, int Link, const TMyPoint& Free,
                const std::map<int, TRouteBox>& Boxes, double DX, double DY) {
  // A link number out of range counts as unattached: the end is then the connector's own vertex.
  if (!Shape || Link < 0 || Link >= Points->LinkPointCount()) return {{Free.X + DX, Free.Y + DY}, TRouteSide::rsNone, -1};
  const TMyPoint Q = Points->GetLinkPoint(Link);
  const TRoutePoint P{Q.X + DX, Q.Y + DY};
  auto It = Boxes.find(int(Shape->ShapeId()));
  // On a shape that is no obstacle the end keeps its link point but may leave in any direction.
  if (It == Boxes.end()) return {P, TRouteSide::rsNone, -1};
  const TRouteBox& B = It->second;
  const double D[4] = {std::fabs(P.X - B.Left), std::fabs(P.Y - B.Top), std::fabs(B.Right - P.X), std::fabs(B.Bottom - P.Y)};
  // D follows the order of TRouteSide from rsLeft = 1, hence Near + 1. For a box 0,0 to 100,40 and
  // the point (100,20), D is {100, 20, 0, 20}, Near is 2 and the side is rsRight. On a tie the
  // earlier side wins, so a top left corner leaves by the left.
  const int Near = int(std::min_element(D, D + 4) - D);
  return {P, TRouteSide(Near + 1), It->first};
}

// The connector the router lays out, if S is one.
TMyLinkLine* RoutedLine(TMyShape* S) {
  auto* L = dynamic_cast<TMyLinkLine*>(S);
  return L && L->LinkLineDrawStyle() == TLinkLineDrawStyle::lldsHV && L->PointCount() >= 2 ? L : nullptr;
}

}  // namespace

// With Shift the drawing is read as if the shapes in Shapes stood DX, DY further, and a shape
// found in Stand is measured on the one mapped to it, while its id stays its own. With Adopt the
// connectors' present vertices are taken as their routes.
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
    if (auto* L = RoutedLine(S)) Lines.push_back(L);
    if (!IsRouteObstacle(CAD, *S)) continue;
    const TMyShapeRect R = CAD.ShapesBounds({As(S)}, 0);
    const double DX = Moves(S) ? Shift->DX : 0, DY = Moves(S) ? Shift->DY : 0;
    Boxes[int(S->ShapeId())] = {R.MinX + DX, R.MinY + DY, R.MaxX + DX, R.MaxY + DY};
  }
  // Forget what went away, then tell the router what is there now.
  for (const auto& [Id, B] : FBoxes)
    if (!Boxes.count(Id)) FRouter.RemoveObstacle(Id);
  for (const auto& [Id, B] : Boxes) FRouter.SetObstacle(Id, B);
  // Must follow the removal loop, which needs the old boxes, and precede FeedLine, which looks the
  // ends up in the new ones.
  FBoxes = std::move(Boxes);
  std::unordered_set<int> LineIds;
  for (TMyLinkLine* L : Lines) FeedLine(*L, Adopt, Shift), LineIds.insert(int(L->ShapeId()));
  for (int Id : FKnownLines)
    if (!LineIds.count(Id)) FRouter.RemoveConnector(Id);
  FKnownLines = std::move(LineIds);
  std::erase_if(FLineAt, [&](const auto& E) { return !FKnownLines.count(E.first); });
  // Without this the obstacles just set would count as changes and could re-route the routes just
  // adopted.
  if (Adopt) FRouter.Settle();
  FTouched.clear();
  FStale = false;
  return Lines;
}

void TShapeRouting::FeedLine(TMyLinkLine& L, bool Adopt, const TRouteShift* Shift) {
  const auto Moves = [&](const TMyShape* S) { return Shift && S && Shift->Shapes.count(S) != 0; };
  const auto As = [&](TMyShape* S) {
    if (!Shift || !S) return S;
    const auto It = Shift->Stand.find(S);
    return It == Shift->Stand.end() ? S : It->second;
  };
  const auto EndAt = [&](TMyShape* On, int Link, int Vertex) {
    // An attached end moves with its shape, a free one with the connector. When only the start
    // shape is shifted by 20, the start moves by 20 and the other end stays.
    const bool Attached = On && Link >= 0 && Link < As(On)->LinkPointCount();
    const bool Shifted = Attached ? Moves(On) : Moves(&L);
    return EndOf(On, As(On), Link, L.GetPoint(Vertex), FBoxes, Shifted ? Shift->DX : 0, Shifted ? Shift->DY : 0);
  };
  const TRouteEnd Start = EndAt(L.GetStartShape(), L.StartLink(), 0);
  const TRouteEnd End = EndAt(L.GetEndShape(), L.EndLink(), L.PointCount() - 1);
  // Lets Reroute find a connector by its id without going through the whole drawing.
  FLineAt[int(L.ShapeId())] = {&L, L.Index()};
  // A route whose segments the user dragged stays as it is.
  if (Adopt || !L.AutoRoute()) {
    TArrRoutePoint Route;
    for (const TMyPoint& P : L.Vertices()) Route.push_back({P.X, P.Y});
    FRouter.AdoptRoute(int(L.ShapeId()), {Start, End}, Route, !L.AutoRoute());
  } else {
    FRouter.SetConnector(int(L.ShapeId()), {Start, End});
  }
}

// Returns false, with the router still untouched, when a noted shape is no longer at its list
// position; the caller then reads the drawing whole.
bool TShapeRouting::FeedTouched(TMyCAD& CAD, std::vector<TMyLinkLine*>& Lines) {
  // A group stands for its members; list positions are checked before anything is read.
  std::vector<TMyShape*> Shapes;
  for (size_t K = 0; K < FTouched.size(); ++K) {
    TMyShape* S = CAD.ShapeByIndex(FTouched[K].second);
    // The noted pointer is only compared, not followed, as its shape may be gone by now.
    if (S != FTouched[K].first) return false;
    Shapes.push_back(S);
  }
  // Shapes grows while it is walked, so groups inside groups are opened too; indices stay valid
  // where iterators would not.
  for (size_t K = 0; K < Shapes.size(); ++K)
    for (int I : Shapes[K]->Children())
      if (TMyShape* Member = CAD.ShapeByIndex(I); Member && Member != Shapes[K]) Shapes.push_back(Member);
  FTouched.clear();
  FRouter.SetMargin(CAD.RouteMargin());
  for (TMyShape* S : Shapes) {
    const int Id = int(S->ShapeId());
    if (IsRouteObstacle(CAD, *S)) {
      const TMyShapeRect R = CAD.ShapesBounds({S}, 0);
      FBoxes[Id] = {R.MinX, R.MinY, R.MaxX, R.MaxY};
      // All boxes are brought up to date in this loop before any connector is read below, since a
      // connector may end on a shape later in the list.
      FRouter.SetObstacle(Id, FBoxes[Id]);
    } else if (FBoxes.erase(Id)) {
      FRouter.RemoveObstacle(Id);
    }
  }
  // The connectors touched and those on the touched shapes, their ends read anew.
  std::unordered_set<int> Seen;
  // Seen keeps a connector that was touched itself and also hangs on touched shapes from being fed
  // twice.
  const auto Line = [&](TMyShape* S) {
    if (!S || !S->IsConnector() || !Seen.insert(int(S->ShapeId())).second) return;
    if (TMyLinkLine* L = RoutedLine(S)) {
      FeedLine(*L, false, nullptr);
      FKnownLines.insert(int(L->ShapeId()));
      Lines.push_back(L);
    } else if (FKnownLines.erase(int(S->ShapeId()))) {
      FLineAt.erase(int(S->ShapeId()));
      FRouter.RemoveConnector(int(S->ShapeId()));
    }
  };
  for (TMyShape* S : Shapes) {
    Line(S);
    for (int I : S->LinkedLines()) Line(CAD.ShapeByIndex(I));
  }
  return true;
}

void TShapeRouting::Touch(const TMyShape& Shape) {
  if (!FTold || FStale) return;
  // Past a point, reading the drawing whole is cheaper than keeping the list.
  if (FTouched.size() >= 4096) return MarkStale();
  // The position is noted along with the pointer so that FeedTouched can tell whether the shape is
  // still there.
  FTouched.push_back({&Shape, Shape.Index()});
}

void TShapeRouting::MarkStale() {
  FStale = true;
  FTouched.clear();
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
  Copy.FBoxes = FBoxes;
  Copy.FKnownLines = FKnownLines;
  Copy.FFed = true;
  const std::vector<TMyLinkLine*> Lines = Copy.Feed(CAD, false, &Shift);
  Copy.FRouter.Update();
  std::vector<std::pair<TMyLinkLine*, TArrRoutePoint>> Out;
  for (TMyLinkLine* L : Lines) {
    const TArrRoutePoint& R = Copy.FRouter.Route(int(L->ShapeId()));
    bool Same = R.size() == L->Vertices().size();
    // Vertices are floats and routes doubles, so the route is narrowed first; otherwise a
    // coordinate such as 0.1 would always look changed.
    for (size_t I = 0; Same && I < R.size(); ++I) Same = float(R[I].X) == L->Vertices()[I].X && float(R[I].Y) == L->Vertices()[I].Y;
    if (R.size() >= 2 && !Same) Out.push_back({L, R});
  }
  return Out;
}

// Returns how many connectors got new vertices. Everything forgets all routes and forces a whole
// reading through FStale.
int TShapeRouting::Reroute(TMyCAD& CAD, bool Everything, const std::function<void(TMyLinkLine&)>& BeforeChange) {
  if (Everything) {
    FRouter.Clear();
    FBoxes.clear();
    FKnownLines.clear();
    FStale = true;
  } else if (!FFed) {
    Feed(CAD, true);
  }
  FFed = true;
  std::vector<TMyLinkLine*> Lines;
  // FeedTouched runs only when the first two tests are false, and fills Lines as it goes.
  const bool Whole = !FTold || FStale || !FeedTouched(CAD, Lines);
  if (Whole) Lines = Feed(CAD, false);
  const std::vector<int> Moved = FRouter.Update();
  // Every connector read takes its route, also one another router laid out since; so does
  // every connector the update moved.
  if (!Whole && !Moved.empty()) {
    // Moved may name connectors not in Lines, such as one that is attached to nothing touched but
    // whose way a moved box now blocks.
    std::unordered_set<int> Wanted(Moved.begin(), Moved.end());
    for (TMyLinkLine* L : Lines) Wanted.erase(int(L->ShapeId()));
    for (auto It = Wanted.begin(); It != Wanted.end();) {
      const auto At = FLineAt.find(*It);
      // The stored pointer is used only if the list still holds it at that position; otherwise the
      // id stays in Wanted for the search below.
      if (At == FLineAt.end() || CAD.ShapeByIndex(At->second.second) != At->second.first) ++It;
      else Lines.push_back(At->second.first), It = Wanted.erase(It);
    }
    // Connectors that changed places since they were read are looked for.
    for (int I = 0; I < CAD.ShapeCount() && !Wanted.empty(); ++I)
      if (TMyLinkLine* L = RoutedLine(CAD.ShapeByIndex(I)); L && Wanted.erase(int(L->ShapeId()))) Lines.push_back(L);
  }
  int Changed = 0;
  for (TMyLinkLine* L : Lines) {
    TArrMyPoint P;
    for (const TRoutePoint& Q : FRouter.Route(int(L->ShapeId()))) P.push_back({float(Q.X), float(Q.Y)});
    // A connector without a usable route keeps its vertices, and an unchanged one causes no call.
    if (P.size() < 2 || P == L->Vertices()) continue;
    // Called while the connector still has its old vertices.
    if (BeforeChange) BeforeChange(*L);
    L->SetVertices(P);
    ++Changed;
  }
  return Changed;
}
