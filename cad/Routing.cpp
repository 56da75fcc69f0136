#include "cad/Routing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cad/MyCAD.h"
#include "cad/ShapeClasses.h"
#include "cad/shapes/LinkLine.h"
#include "cad/shapes/LinkPoint.h"

namespace {

// The walk along a leg probes in steps of 15 pixels, counts a leg as reached within 20
// pixels of its end, and probes at most 10 times per route: only the first 150 pixels of a
// route look for obstacles, which keeps routing cheap enough for every mouse move.
constexpr float kProbeStep = 15;
constexpr float kReachedWithin = 20;
constexpr int kMaxProbes = 10;
constexpr int kObstacleMargin = 10;
constexpr float kDetourMargin = 20;
// Obstacles are looked up by tiles of 256 x 256 pixels: one look-up serves the probes of
// a route and of its neighbours.
constexpr int kObstacleTileShift = 8;

TMyPoint Step(const TMyPoint& P, uint8_t Dir) {
  switch (Dir) {
    case 0: return TMyPoint{P.X - kProbeStep, P.Y};
    case 1: return TMyPoint{P.X, P.Y + kProbeStep};
    case 2: return TMyPoint{P.X + kProbeStep, P.Y};
    default: return TMyPoint{P.X, P.Y - kProbeStep};
  }
}

// Pushed in reverse so that the first leg is on top.
void PushLegs(TArrDirAndPoints& Stack, const TArrDirAndPoints& Legs) {
  Stack.insert(Stack.end(), Legs.rbegin(), Legs.rend());
}

bool IsJunction(const TMyShape* S) { return IsLineLinkLine(S); }

void DrawChain(TCanvas& Canvas, const TArrMyPoint& Points) {
  if (Points.empty()) return;
  const TPoint First = MyPointToPoint(Points.front());
  Canvas.MoveTo(First.X, First.Y);
  for (size_t I = 1; I < Points.size(); ++I) {
    const TPoint P = MyPointToPoint(Points[I]);
    Canvas.LineTo(P.X, P.Y);
  }
}

TArrMyPoint ScreenVertices(const TMyLinkLine& Line) {
  TArrMyPoint Points;
  for (int I = 0; I < Line.PointCount(); ++I) Points.push_back(Line.GetScreenPoint(I));
  return Points;
}

TArrMyPoint Slice(const TArrMyPoint& Points, int From, int To) {
  TArrMyPoint R;
  for (int I = std::max(From, 0); I <= To && I < int(Points.size()); ++I) R.push_back(Points[size_t(I)]);
  return R;
}

}  // namespace

bool TLinkRouter::FindLinkPointAt(const TMyPoint& Pt, int& ShapeIndex, int& LinkIndex) {
  ShapeIndex = LinkIndex = -1;
  const bool SkipSelected = FCAD.SelectedCount() > 1;
  // A shape's extent holds its connection points, and a point counts within 5 pixels of
  // the mouse: only shapes whose extent comes that near can answer.
  const TPoint Mouse = MyPointToPoint(Pt);
  TMyShapeNo Near;
  FCAD.ShapesMeeting(InflatedRect(PointsToRect(Mouse, Mouse), 6), Near);
  for (int I : Near) {
    TMyShape* S = FCAD.ShapeByIndex(I);
    if (S->LinkPointCount() == 0 || (SkipSelected && FCAD.IsSelected(S))) continue;
    const int Link = S->LinkPointAt(Pt);
    if (Link < 0) continue;
    ShapeIndex = S->Index();
    LinkIndex = Link;
    return true;
  }
  ClearHotLink(FCAD);
  return false;
}

void TLinkRouter::AttachLinkLineEnd(TMyLinkLine& Line, uint8_t Which, const TMyPoint& Pt) {
  int StartShape, StartLink, EndShape, EndLink;
  Line.GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  const int Old = Which == 0 ? StartShape : EndShape;
  int K, L;
  FindLinkPointAt(Pt, K, L);
  if (Which == 0)
    Line.SetConnectorEnds(K, L, EndShape, EndLink);
  else
    Line.SetConnectorEnds(StartShape, StartLink, K, L);
  // A connector with both ends on one shape stays listed there while either end is.
  const int Other = Which == 0 ? EndShape : StartShape;
  if (TMyShape* S = FCAD.ShapeByIndex(Old); S && Old != K && Old != Other) S->RemoveLinkedLine(Line.Index());
  if (TMyShape* S = FCAD.ShapeByIndex(K)) S->AddLinkedLine(Line.Index());
}

int TLinkRouter::FindLinkLineAt(TMyPoint& P, TMyLinkLine*& Line) {
  Line = nullptr;
  const long double Tolerance = FCAD.HotReach();
  const auto Between = [](float V, float A, float B) { return (A < V && V < B) || (B < V && V < A); };
  // A segment within the tolerance of P has P within the tolerance of its connector's extent.
  const long double Z = FCAD.DeviceZoom();
  const TPoint Screen = MyPointToPoint(TMyPoint{float(P.X * Z), float(P.Y * Z)});
  TMyShapeNo Near;
  FCAD.ShapesMeeting(InflatedRect(PointsToRect(Screen, Screen), int(std::ceil(Tolerance * Z)) + 2), Near);
  for (int I : Near) {
    auto* L = dynamic_cast<TMyLinkLine*>(FCAD.ShapeByIndex(I));
    if (!L) continue;
    for (int J = 0; J + 1 < L->PointCount(); ++J) {
      const TMyPoint A = L->GetPoint(J), B = L->GetPoint(J + 1);
      if (SegmentOrientation(A, B) == 2) {
        if (!Between(P.Y, A.Y, B.Y) || std::fabs((long double)P.X - A.X) > Tolerance) continue;
        P.X = A.X;
      } else {
        if (!Between(P.X, A.X, B.X) || std::fabs((long double)P.Y - A.Y) > Tolerance) continue;
        P.Y = A.Y;
      }
      Line = L;
      return J;
    }
  }
  return -1;
}

// New shapes are numbered and named as the drawing tools number them.
void TLinkRouter::Number(TMyShape& Shape) const {
  Shape.SetShapeId(FCAD.NextShapeId());
  Shape.SetName("Shape" + std::to_string(FCAD.NextShapeId()));
}

// Piece takes over Target's end; the end's shape lists Piece instead of Target, unless
// Target's start is attached there too.
void TLinkRouter::TakeOverEnd(TMyLinkLine& Target, TMyLinkLine& Piece, int PieceIndex) const {
  Piece.SetConnectorEnds(Piece.StartShape(), Piece.StartLink(), Target.EndShape(), Target.EndLink());
  if (TMyShape* End = FCAD.ShapeByIndex(Target.EndShape())) {
    if (Target.StartShape() != Target.EndShape()) End->RemoveLinkedLine(Target.Index());
    End->AddLinkedLine(PieceIndex);
  }
}

void TLinkRouter::Add(std::unique_ptr<TMyShape> Shape) { FCAD.AddShape(Shape); }

void TLinkRouter::SplitLinkLineAtPoint(const TMyPoint& P, TMyLinkLine& Target, int Seg, TMyLineLinkLine& Junction) {
  // Without a layer nothing can be added, and nothing may point at a shape that never came.
  if (Seg < 0 || Seg + 1 >= Target.PointCount() || FCAD.LayerCount() == 0) return;
  FCAD.RecordHistory({&Target}, "ACT_CHANGE");
  auto Owned = std::make_unique<TMyLinkLine>(&FCAD);
  TMyLinkLine& L = *Owned;
  Number(L);
  const int LIndex = FCAD.ShapeCount();
  const TArrMyPoint Old = Target.Vertices();
  TArrMyPoint Tail = {P};
  for (size_t I = size_t(Seg) + 1; I < Old.size(); ++I) Tail.push_back(Old[I]);
  L.SetVertices(Tail);
  L.SetConnectorEnds(Junction.Index(), 0, -1, -1);
  Junction.AddLinkedLine(LIndex);
  TakeOverEnd(Target, L, LIndex);
  Add(std::move(Owned));
  FCAD.RecordHistory({&L}, "ACT_ADD");
  TArrMyPoint Head = Slice(Old, 0, Seg);
  Head.push_back(P);
  Target.SetVertices(Head);
  Target.SetConnectorEnds(Target.StartShape(), Target.StartLink(), Junction.Index(), 0);
  Junction.AddLinkedLine(Target.Index());
}

void TLinkRouter::ConnectToLinkLine(TMyLinkLine& NewLine, const TMyPoint& P, int Seg, TMyLinkLine& Target) {
  if (Seg < 0 || Seg + 1 >= Target.PointCount() || FCAD.LayerCount() == 0) return;
  const long double Z = FCAD.DeviceZoom();
  const TMyPoint Logical{float(P.X / Z), float(P.Y / Z)};
  FCAD.RecordHistory({&Target}, "ACT_CHANGE");
  auto OwnedL3 = std::make_unique<TMyLinkLine>(&FCAD);
  TMyLinkLine& L3 = *OwnedL3;
  Number(L3);
  const TArrMyPoint Old = Target.Vertices();
  TArrMyPoint Tail = {Logical};
  for (size_t I = size_t(Seg) + 1; I < Old.size(); ++I) Tail.push_back(Old[I]);
  L3.SetVertices(Tail);
  TakeOverEnd(Target, L3, FCAD.ShapeCount());
  Add(std::move(OwnedL3));
  FCAD.RecordHistory({&L3}, "ACT_ADD");

  auto OwnedJ = std::make_unique<TMyLineLinkLine>(&FCAD);
  TMyLineLinkLine& J = *OwnedJ;
  Number(J);
  const int JIndex = FCAD.ShapeCount();
  J.AddCreationPoint(MyPointToPoint(P));
  NewLine.SetConnectorEnds(NewLine.StartShape(), NewLine.StartLink(), JIndex, 0);
  Add(std::move(OwnedJ));
  J.AddLinkedLine(L3.Index());
  FCAD.RecordHistory({&J}, "ACT_ADD");
  L3.SetConnectorEnds(J.Index(), 0, L3.EndShape(), L3.EndLink());

  TArrMyPoint Head = Slice(Old, 0, Seg);
  Head.push_back(Logical);
  Target.SetVertices(Head);
  Target.SetConnectorEnds(Target.StartShape(), Target.StartLink(), J.Index(), 0);
  J.AddLinkedLine(Target.Index());
  J.AddLinkedLine(NewLine.Index());
  // The new connector ends exactly on the junction, not where the mouse was released.
  if (NewLine.PointCount() > 0) NewLine.SetPoint(NewLine.PointCount() - 1, Logical);
  FCAD.RecordHistory({&NewLine}, "ACT_ADD");
}

// The first combined shape in list order whose zoomed bounds, grown by the margin, hold Pt.
// The index is asked once per tile of the control for the combined shapes that could: those
// bounds lie within a shape's extent in the index, grown by the margin, but for rounding,
// hence the pixel more. The index files nothing for the question but combined shapes that
// changed: the routes made so far wait, as does everything in a drawing without combines.
TMyShape* TLinkRouter::ObstacleAt(const TPoint& Pt) {
  const int64_t TX = Pt.X >> kObstacleTileShift, TY = Pt.Y >> kObstacleTileShift;
  auto [Tile, New] = FObstacleTiles.try_emplace((TX << 32) ^ (TY & 0xFFFFFFFF));
  if (New) {
    const int Reach = kObstacleMargin + 1, Side = 1 << kObstacleTileShift;
    const int L = int(TX) * Side, T = int(TY) * Side;
    FCAD.CombinesMeeting(Rect(L - Reach, T - Reach, L + Side + Reach, T + Side + Reach), FNear);
    for (int I : FNear) {
      TMyShape* S = FCAD.ShapeByIndex(I);
      Tile->second.push_back({S, InflatedRect(ShapeRectToRect(FCAD.ShapesScreenBounds({S}, 0)), kObstacleMargin)});
    }
  }
  for (const TObstacle& O : Tile->second)
    if (PtInRect(O.Box, Pt)) return O.Shape;
  return nullptr;
}

// Around an obstacle the route steps to the side of it nearer to the leg's end (bottom or
// right on a tie); otherwise it only turns where the walk stopped.
TDirAndPoint TLinkRouter::DetourLeg(TMyShape& Obstacle, const TMyPoint& W, const TMyPoint& G, uint8_t Dir) const {
  if (!FCAD.LinklineAroundShape()) return TDirAndPoint{Dir, W};
  TMyShapeRect B = FCAD.ShapesScreenBounds({&Obstacle}, 0);
  B = TMyShapeRect{B.MinX - kDetourMargin, B.MinY - kDetourMargin, B.MaxX + kDetourMargin, B.MaxY + kDetourMargin};
  if (Dir == 0 || Dir == 2) {
    if (std::fabs(G.Y - B.MinY) < std::fabs(G.Y - B.MaxY)) return TDirAndPoint{3, TMyPoint{W.X, B.MinY}};
    return TDirAndPoint{1, TMyPoint{W.X, B.MaxY}};
  }
  if (std::fabs(G.X - B.MinX) < std::fabs(G.X - B.MaxX)) return TDirAndPoint{0, TMyPoint{B.MinX, W.Y}};
  return TDirAndPoint{2, TMyPoint{B.MaxX, W.Y}};
}

void TLinkRouter::RouteLinkLine(TCanvas& Canvas, TMyLinkLine& Line, TMyShape* StartShape, const TMyPoint& StartPt,
                                TMyShape* EndShape, const TMyPoint& EndPt, uint8_t Dir) {
  Route(&Canvas, Line, StartShape, StartPt, EndShape, EndPt, Dir);
}

void TLinkRouter::Route(TCanvas* Canvas, TMyLinkLine& Line, TMyShape* StartShape, const TMyPoint& StartPt,
                        TMyShape* EndShape, const TMyPoint& EndPt, uint8_t Dir) {
  const long double Z = FCAD.DeviceZoom();
  const auto Store = [&](const TArrMyPoint& Route) {
    TArrMyPoint Logical;
    for (const TMyPoint& P : Route) Logical.push_back(TMyPoint{float(P.X / Z), float(P.Y / Z)});
    Line.SetVertices(Logical);
  };
  if (Line.LinkLineDrawStyle() == TLinkLineDrawStyle::lldsFree) {
    Store({StartPt, EndPt});
    return;
  }
  if (Canvas) {
    FCAD.PreparePreviewPen(*Canvas, Line.Pen().Color());
    // The route drawn before comes off in XOR by drawing it again; a smoothed one is gone.
    if (Line.PointCount() > 2 && !FCAD.SmoothPreviews()) DrawChain(*Canvas, ScreenVertices(Line));
  }
  TArrMyPoint R = {StartPt, EndPt};
  TMyPoint C = StartPt, E = EndPt;
  if (StartShape) {
    if (!IsJunction(StartShape)) Line.OutsidePointNear(StartShape, StartPt, C);
    R.insert(R.begin() + 1, C);
  }
  if (EndShape) {
    if (!IsJunction(EndShape)) Line.OutsidePointNear(EndShape, EndPt, E);
    R.insert(R.end() - 1, E);
  }
  // Inner points stay before the end stub.
  const auto Insert = [&](const TMyPoint& P) { R.insert(R.end() - (EndShape && R.size() >= 2 ? 2 : 1), P); };
  TArrDirAndPoints Stack, Legs;
  OrthogonalLegs(C, E, Legs, Dir);
  PushLegs(Stack, Legs);
  int Probes = 0;
  while (!Stack.empty()) {
    TDirAndPoint Leg = Stack.back();
    Stack.pop_back();
    TMyPoint G = Leg.Pt, W = C, P = C;
    TMyShape* AtGoal = ObstacleAt(MyPointToPoint(G));
    while (std::fabs(P.X - G.X) > kReachedWithin || std::fabs(P.Y - G.Y) > kReachedWithin) {
      P = Step(W, Leg.Dir);
      if (++Probes > kMaxProbes) break;
      TMyShape* A = ObstacleAt(MyPointToPoint(P));
      if (!A || A == AtGoal) {
        W = P;
        continue;
      }
      Insert(W);
      const TDirAndPoint D = DetourLeg(*A, W, G, Leg.Dir);
      if (!Stack.empty()) Stack.pop_back();
      OrthogonalLegs(D.Pt, E, Legs, D.Dir);
      PushLegs(Stack, Legs);
      Leg = D;
      G = Leg.Pt;
      AtGoal = ObstacleAt(MyPointToPoint(G));
    }
    Insert(G);
    C = G;
  }
  Store(R);
  if (Canvas) DrawChain(*Canvas, R);
}

// The middle of a reshaped route stays as the user left it; only the legs between Shape and
// that middle are laid out again.
void TLinkRouter::RerouteKeepingMiddle(TMyLinkLine& Line, TMyShape& Shape) {
  if (Line.StartShape() == Shape.Index() && Line.PointCount() >= 4) {
    const TArrMyPoint Kept = Slice(Line.Vertices(), 3, Line.PointCount() - 1);
    TArrDirAndPoints T;
    OrthogonalLegs(Line.GetPoint(2), Line.GetPoint(3), T, 4);
    const uint8_t D = T.size() == 1 ? T[0].Dir : 4;
    Route(nullptr, Line, &Shape, Shape.GetScreenLinkPoint(Line.StartLink()), nullptr, Line.GetScreenPoint(3), D);
    TArrMyPoint Points = Line.Vertices();
    Points.insert(Points.end(), Kept.begin(), Kept.end());
    Line.SetVertices(Points);
  }
  const int N = Line.PointCount();
  if (Line.EndShape() == Shape.Index() && N >= 4) {
    TArrMyPoint Points = Slice(Line.Vertices(), 0, N - 4);
    Route(nullptr, Line, &Shape, Shape.GetScreenLinkPoint(Line.EndLink()), nullptr, Line.GetScreenPoint(N - 4), 4);
    const TArrMyPoint& Back = Line.Vertices();
    Points.insert(Points.end(), Back.rbegin(), Back.rend());
    Line.SetVertices(Points);
  }
}

void TLinkRouter::UpdateLinkLines(TMyShape& Shape, std::unordered_set<const TMyShape*>* Routed) {
  for (int I : Shape.Children())
    if (TMyShape* Member = FCAD.ShapeByIndex(I); Member && Member != &Shape) UpdateLinkLines(*Member, Routed);
  // A copy: nothing here changes the list, but it is walked while connectors change.
  const TMyShapeNo Lines = Shape.LinkedLines();
  for (int J : Lines) {
    auto* L = dynamic_cast<TMyLinkLine*>(FCAD.ShapeByIndex(J));
    if (!L) continue;
    if (L->PointCount() <= 3) L->SetAutoRoute(true);
    if (L->AutoRoute() && Routed && !Routed->insert(L).second) continue;
    if (L->AutoRoute())
      Route(nullptr, *L, L->GetStartShape(), L->GetStartPoint(), L->GetEndShape(), L->GetEndPoint(), 4);
    else
      RerouteKeepingMiddle(*L, Shape);
  }
}
