#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <random>
#include <vector>

#include "cad/routing/OrthogonalRouter.h"
#include "cad/routing/VisibilityGraph.h"

void PrintTo(const TRoutePoint& P, std::ostream* Os) { *Os << "(" << P.X << "," << P.Y << ")"; }

namespace {

constexpr double kMargin = 10;

struct TDrawing {
  std::vector<TRouteBox> Boxes;
  std::vector<TRouteRequest> Requests;
};

TRouteEnd SideMiddle(const std::vector<TRouteBox>& Boxes, int Box, TRouteSide Side) {
  const TRouteBox& B = Boxes[size_t(Box)];
  const double CX = (B.Left + B.Right) / 2, CY = (B.Top + B.Bottom) / 2;
  switch (Side) {
    case TRouteSide::rsLeft: return {{B.Left, CY}, Side, Box};
    case TRouteSide::rsTop: return {{CX, B.Top}, Side, Box};
    case TRouteSide::rsRight: return {{B.Right, CY}, Side, Box};
    default: return {{CX, B.Bottom}, TRouteSide::rsBottom, Box};
  }
}

// Boxes of 60 x 40 on a jittered grid of pitch 140 x 110 (a random choice of its cells, each
// moved by up to Jitter units in steps of 10), joined between random sides of random pairs:
// every coordinate a route needs is then a multiple of 10, which the reference search uses.
TDrawing RandomDrawing(unsigned Seed, int BoxCount, int Connectors, int Jitter = 20) {
  std::mt19937 Rng(Seed);
  TDrawing D;
  std::vector<int> Cells(63);
  for (int I = 0; I < 63; ++I) Cells[size_t(I)] = I;
  std::shuffle(Cells.begin(), Cells.end(), Rng);
  for (int I = 0; I < BoxCount; ++I) {
    const unsigned Steps = unsigned(2 * Jitter / 10 + 1);
    const double X = 140.0 * (Cells[size_t(I)] % 9) + 10.0 * int(Rng() % Steps) - Jitter;
    const double Y = 110.0 * (Cells[size_t(I)] / 9) + 10.0 * int(Rng() % Steps) - Jitter;
    D.Boxes.push_back({X, Y, X + 60, Y + 40});
  }
  while (int(D.Requests.size()) < Connectors) {
    const int A = int(Rng() % unsigned(BoxCount)), B = int(Rng() % unsigned(BoxCount));
    if (A == B) continue;
    D.Requests.push_back({SideMiddle(D.Boxes, A, TRouteSide(1 + Rng() % 4)), SideMiddle(D.Boxes, B, TRouteSide(1 + Rng() % 4))});
  }
  return D;
}

void Load(TOrthogonalRouter& R, const TDrawing& D) {
  R.SetMargin(kMargin);
  for (int I = 0; I < int(D.Boxes.size()); ++I) R.SetObstacle(I, D.Boxes[size_t(I)]);
  for (int I = 0; I < int(D.Requests.size()); ++I) R.SetConnector(I, D.Requests[size_t(I)]);
}

// Strictly inside: a route may run along a border.
bool CutsBox(const TRoutePoint& A, const TRoutePoint& B, const TRouteBox& R) {
  const double L = std::min(A.X, B.X), H = std::max(A.X, B.X), T = std::min(A.Y, B.Y), Bo = std::max(A.Y, B.Y);
  if (T == Bo) return R.Top < T && T < R.Bottom && R.Left < H && L < R.Right;
  return R.Left < L && L < R.Right && R.Top < Bo && T < R.Bottom;
}

TRouteDir DirOf(const TRoutePoint& A, const TRoutePoint& B) {
  if (A.Y == B.Y) return B.X > A.X ? 0 : 2;
  return B.Y > A.Y ? 1 : 3;
}

// What every route must be, and how many segments pass closer than the margin to a box
// that is not one of the route's own.
struct TCheck {
  int Invalid = 0;
  int TooClose = 0;
};

TCheck CheckRoutes(const TDrawing& D, const std::vector<TArrRoutePoint>& Routes, double Clearance) {
  TCheck C;
  for (size_t I = 0; I < Routes.size(); ++I) {
    const TArrRoutePoint& P = Routes[I];
    const TRouteRequest& Q = D.Requests[I];
    bool Ok = P.size() >= 2 && P.front() == Q.Start.Pt && P.back() == Q.End.Pt;
    for (size_t J = 1; Ok && J < P.size(); ++J) {
      const TRoutePoint &A = P[J - 1], &B = P[J];
      if ((A.X != B.X && A.Y != B.Y) || A == B) Ok = false;
      for (int K = 0; Ok && K < int(D.Boxes.size()); ++K) {
        if (CutsBox(A, B, D.Boxes[size_t(K)])) Ok = false;
        const bool Own = K == Q.Start.Obstacle || K == Q.End.Obstacle;
        if (!Own && CutsBox(A, B, D.Boxes[size_t(K)].Inflated(Clearance - 1e-9))) ++C.TooClose;
      }
    }
    Ok = Ok && DirOf(P[0], P[1]) == SideDir(Q.Start.Side) && DirOf(P[P.size() - 2], P.back()) == Reverse(SideDir(Q.End.Side));
    if (!Ok) ++C.Invalid;
  }
  return C;
}

std::vector<TArrRoutePoint> RoutesOf(const TOrthogonalRouter& R, int Count, bool Ideal = false) {
  std::vector<TArrRoutePoint> Out;
  for (int I = 0; I < Count; ++I) Out.push_back(Ideal ? R.IdealRoute(I) : R.Route(I));
  return Out;
}

// An exact search on the lattice of 10 units: Dijkstra over (point, direction), length plus
// 50 per bend, from the end of the first leg to the start of the last, around the boxes
// grown by the margin. The legs themselves add the margin twice.
double ReferenceCost(const TDrawing& D, const TRouteRequest& Q) {
  constexpr int W = 130, H = 110, Step = 10;
  const auto Blocked = [&](double X, double Y) {
    return std::any_of(D.Boxes.begin(), D.Boxes.end(), [&](const TRouteBox& B) { return B.Inflated(kMargin).HoldsStrictly({X, Y}); });
  };
  const auto Cell = [](const TRoutePoint& P) { return std::pair(int(P.X) / Step + 10, int(P.Y) / Step + 10); };
  const TRouteDir SD = SideDir(Q.Start.Side), ED = Reverse(SideDir(Q.End.Side));
  const auto [SX, SY] = Cell({Q.Start.Pt.X + StepX(SD) * kMargin, Q.Start.Pt.Y + StepY(SD) * kMargin});
  const auto [EX, EY] = Cell({Q.End.Pt.X - StepX(ED) * kMargin, Q.End.Pt.Y - StepY(ED) * kMargin});
  std::vector<double> Cost(size_t(W * H * 4), 1e18);
  using TItem = std::pair<double, int>;
  std::priority_queue<TItem, std::vector<TItem>, std::greater<>> Open;
  Cost[size_t((SY * W + SX) * 4 + SD)] = 0;
  Open.push({0, (SY * W + SX) * 4 + SD});
  // A perpendicular arrival pays its bend on top, so the search ends only once nothing
  // cheaper than the best arrival is left.
  double Best = -1;
  while (!Open.empty()) {
    const auto [G, S] = Open.top();
    Open.pop();
    if (Best >= 0 && G >= Best) break;
    if (G != Cost[size_t(S)]) continue;
    const int X = S / 4 % W, Y = S / 4 / W, Dir = S % 4;
    if (X == EX && Y == EY && Dir != Reverse(ED)) {
      const double Arrival = G + (Dir == ED ? 0 : kBendCost);
      if (Best < 0 || Arrival < Best) Best = Arrival;
    }
    for (int N = 0; N < 4; ++N) {
      if (N == Reverse(TRouteDir(Dir))) continue;
      const int NX = X + int(StepX(TRouteDir(N))), NY = Y + int(StepY(TRouteDir(N)));
      if (NX < 0 || NY < 0 || NX >= W || NY >= H) continue;
      if (Blocked((X + NX) * Step / 2.0 - 100, (Y + NY) * Step / 2.0 - 100)) continue;
      const double NG = G + Step + (N != Dir ? kBendCost : 0);
      const int NS = (NY * W + NX) * 4 + N;
      if (NG < Cost[size_t(NS)]) Cost[size_t(NS)] = NG, Open.push({NG, NS});
    }
  }
  return Best < 0 ? -1 : Best + 2 * kMargin;
}

// Segments of different routes that lie on one line (or closer than 4 units) over a common
// stretch.
int SharedStretches(const std::vector<TArrRoutePoint>& Routes) {
  struct TSeg { size_t Route; TRoutePoint A, B; bool Leg; };
  std::vector<TSeg> Segs;
  for (size_t I = 0; I < Routes.size(); ++I)
    for (size_t J = 1; J < Routes[I].size(); ++J)
      Segs.push_back({I, Routes[I][J - 1], Routes[I][J], J == 1 || J + 1 == Routes[I].size()});
  int Shared = 0;
  for (size_t I = 0; I < Segs.size(); ++I)
    for (size_t J = I + 1; J < Segs.size(); ++J) {
      const TSeg &S = Segs[I], &T = Segs[J];
      if (S.Route == T.Route) continue;
      const bool SH = S.A.Y == S.B.Y, TH = T.A.Y == T.B.Y;
      if (SH != TH) continue;
      const double SA = SH ? S.A.Y : S.A.X, TA = TH ? T.A.Y : T.A.X;
      if (std::fabs(SA - TA) >= 4 - 1e-9) continue;
      const double SL = SH ? std::min(S.A.X, S.B.X) : std::min(S.A.Y, S.B.Y), SR = SH ? std::max(S.A.X, S.B.X) : std::max(S.A.Y, S.B.Y);
      const double TL = TH ? std::min(T.A.X, T.B.X) : std::min(T.A.Y, T.B.Y), TR = TH ? std::max(T.A.X, T.B.X) : std::max(T.A.Y, T.B.Y);
      if (std::min(SR, TR) - std::max(SL, TL) <= 1e-9) continue;
      // First and last legs stay on their pins' lines, so legs from facing pins may meet.
      if (!(S.Leg && T.Leg)) ++Shared;
    }
  return Shared;
}

// Where a corridor is crowded, spreading gives up margin before it gives up spacing, but it
// never comes nearer a box than 1 unit.
TEST(OrthogonalRouter, RandomDrawingsGiveValidRoutesThatKeepTheMargin) {
  for (const int Jitter : {20, 10})
    for (unsigned Seed : {1u, 2u, 3u, 4u}) {
      const TDrawing D = RandomDrawing(Seed, 45, 70, Jitter);
      TOrthogonalRouter R;
      Load(R, D);
      R.Update();
      const TCheck Ideal = CheckRoutes(D, RoutesOf(R, 70, true), kMargin);
      const TCheck Final = CheckRoutes(D, RoutesOf(R, 70), kMargin);
      EXPECT_EQ(0, Ideal.Invalid) << "seed " << Seed;
      EXPECT_EQ(0, Ideal.TooClose) << "seed " << Seed;
      EXPECT_EQ(0, Final.Invalid) << "seed " << Seed;
      EXPECT_EQ(0, CheckRoutes(D, RoutesOf(R, 70), 1).TooClose) << "seed " << Seed;
    }
}

TEST(OrthogonalRouter, CostsStayWithinATenthOfAnExactSearch) {
  for (unsigned Seed : {5u, 6u}) {
    const TDrawing D = RandomDrawing(Seed, 40, 60);
    TOrthogonalRouter R;
    Load(R, D);
    R.Update();
    double Mine = 0, Spread = 0, Exact = 0;
    for (int I = 0; I < 60; ++I) {
      const double Ref = ReferenceCost(D, D.Requests[size_t(I)]);
      if (Ref < 0) continue;
      const double Own = RouteCost(R.IdealRoute(I));
      EXPECT_GE(Own, Ref - 1e-6) << "connector " << I;
      Mine += Own, Spread += RouteCost(R.Route(I)), Exact += Ref;
    }
    ASSERT_GT(Exact, 0);
    EXPECT_LE(Mine, Exact * 1.10) << "seed " << Seed;
    EXPECT_LE(Spread, Exact * 1.10) << "seed " << Seed;
  }
}

// Corridors of at least 50 units: every shared stretch finds room. When a moved box pushes
// routes into channels whose other routes keep their places, a crowded channel may leave
// one or two.
TEST(OrthogonalRouter, NoTwoRoutesShareALine) {
  for (unsigned Seed : {7u, 8u, 9u}) {
    const TDrawing D = RandomDrawing(Seed, 40, 60, 10);
    TOrthogonalRouter R;
    Load(R, D);
    R.Update();
    const int Before = SharedStretches(RoutesOf(R, 60, true));
    EXPECT_GT(Before, 50) << "seed " << Seed << ": nothing to spread";
    EXPECT_EQ(0, SharedStretches(RoutesOf(R, 60))) << "seed " << Seed;
    for (int Box : {3, 17, 29}) {
      const TRouteBox& B = D.Boxes[size_t(Box)];
      R.SetObstacle(Box, {B.Left + 30, B.Top + 20, B.Right + 30, B.Bottom + 20});
      for (int I = 0; I < 60; ++I) {
        TRouteRequest Q = D.Requests[size_t(I)];
        for (TRouteEnd* E : {&Q.Start, &Q.End})
          if (E->Obstacle == Box) E->Pt = {E->Pt.X + 30, E->Pt.Y + 20};
        R.SetConnector(I, Q);
      }
      R.Update();
      EXPECT_LE(SharedStretches(RoutesOf(R, 60)), 2) << "seed " << Seed << ", box " << Box << " moved";
    }
  }
}

TEST(OrthogonalRouter, RoutesDoNotDependOnTheOrderOfTheRequests) {
  const TDrawing D = RandomDrawing(11, 40, 70);
  TOrthogonalRouter A;
  Load(A, D);
  A.Update();
  // The same drawing with every box and connector under another id, given in another order.
  std::vector<int> BoxIds(40), LineIds(70);
  for (int I = 0; I < 40; ++I) BoxIds[size_t(I)] = 1000 + (I * 17) % 40;
  for (int I = 0; I < 70; ++I) LineIds[size_t(I)] = 5000 + (I * 31) % 70;
  TOrthogonalRouter B;
  B.SetMargin(kMargin);
  for (int I = 39; I >= 0; --I) B.SetObstacle(BoxIds[size_t(I)], D.Boxes[size_t(I)]);
  for (int I = 69; I >= 0; --I) {
    TRouteRequest Q = D.Requests[size_t(I)];
    Q.Start.Obstacle = BoxIds[size_t(Q.Start.Obstacle)];
    Q.End.Obstacle = BoxIds[size_t(Q.End.Obstacle)];
    B.SetConnector(LineIds[size_t(I)], Q);
  }
  B.Update();
  for (int I = 0; I < 70; ++I) EXPECT_EQ(A.Route(I), B.Route(LineIds[size_t(I)])) << "connector " << I;
}

TEST(OrthogonalRouter, MovesChangeOnlyTheRoutesTheyTouchAndMovingBackRestoresThem) {
  const TDrawing D = RandomDrawing(12, 40, 60);
  TOrthogonalRouter R;
  Load(R, D);
  // Far outside the drawing nothing runs.
  const TRouteBox Far{3000, 3000, 3060, 3040};
  R.SetObstacle(100, Far);
  R.Update();
  const std::vector<TArrRoutePoint> Before = RoutesOf(R, 60);
  R.SetObstacle(101, Far);
  EXPECT_TRUE(R.Update().empty());
  // Onto the middle of a long segment of route 0.
  const TArrRoutePoint& P = Before[0];
  size_t Long = 1;
  for (size_t J = 1; J < P.size(); ++J)
    if (std::fabs(P[J].X - P[J - 1].X) + std::fabs(P[J].Y - P[J - 1].Y) >
        std::fabs(P[Long].X - P[Long - 1].X) + std::fabs(P[Long].Y - P[Long - 1].Y))
      Long = J;
  const double MX = (P[Long].X + P[Long - 1].X) / 2, MY = (P[Long].Y + P[Long - 1].Y) / 2;
  R.SetObstacle(100, {MX - 4, MY - 4, MX + 4, MY + 4});
  const std::vector<int> Changed = R.Update();
  EXPECT_NE(Changed.end(), std::find(Changed.begin(), Changed.end(), 0));
  TDrawing Moved = D;
  Moved.Boxes.push_back({MX - 4, MY - 4, MX + 4, MY + 4});
  EXPECT_EQ(0, CheckRoutes(Moved, RoutesOf(R, 60), 0).Invalid);
  for (int I = 0; I < 60; ++I) {
    if (std::find(Changed.begin(), Changed.end(), I) == Changed.end()) {
      EXPECT_EQ(Before[size_t(I)], R.Route(I));
    }
  }
  R.SetObstacle(100, Far);
  R.Update();
  EXPECT_EQ(Before, RoutesOf(R, 60));
}

TEST(OrthogonalRouter, AWalledInEndStillGetsAnOrthogonalRoute) {
  TDrawing D = RandomDrawing(13, 40, 0);
  // A closed ring of overlapping boxes round box 0's neighbourhood.
  D.Boxes.clear();
  D.Boxes.push_back({500, 400, 560, 440});
  for (int I = 0; I < 6; ++I) {
    D.Boxes.push_back({400.0 + 45 * I, 300, 460.0 + 45 * I, 340});
    D.Boxes.push_back({400.0 + 45 * I, 500, 460.0 + 45 * I, 540});
  }
  for (int I = 0; I < 5; ++I) {
    D.Boxes.push_back({400, 300.0 + 45 * I, 440, 360.0 + 45 * I});
    D.Boxes.push_back({650, 300.0 + 45 * I, 690, 360.0 + 45 * I});
  }
  D.Boxes.push_back({100, 100, 160, 140});
  const int Outside = int(D.Boxes.size()) - 1;
  D.Requests.push_back({SideMiddle(D.Boxes, Outside, TRouteSide::rsRight), SideMiddle(D.Boxes, 0, TRouteSide::rsTop)});
  D.Requests.push_back({SideMiddle(D.Boxes, 0, TRouteSide::rsLeft), SideMiddle(D.Boxes, Outside, TRouteSide::rsBottom)});
  TOrthogonalRouter R;
  Load(R, D);
  R.Update();
  for (int I = 0; I < 2; ++I) {
    const TArrRoutePoint& P = R.Route(I);
    ASSERT_GE(P.size(), 2u);
    EXPECT_EQ(D.Requests[size_t(I)].Start.Pt, P.front());
    EXPECT_EQ(D.Requests[size_t(I)].End.Pt, P.back());
    for (size_t J = 1; J < P.size(); ++J) EXPECT_TRUE(P[J].X == P[J - 1].X || P[J].Y == P[J - 1].Y);
    EXPECT_EQ(SideDir(D.Requests[size_t(I)].Start.Side), DirOf(P[0], P[1]));
  }
}

}  // namespace

namespace {

// Everything a search reads from a graph.
void ExpectSameGraph(const TVisibilityGraph& A, const TVisibilityGraph& B, const std::string& What) {
  ASSERT_EQ(A.Segments().size(), B.Segments().size()) << What;
  EXPECT_EQ(A.VertexCount(), B.VertexCount()) << What;
  for (size_t I = 0; I < A.Segments().size(); ++I) {
    const TGraphSegment &S = A.Segments()[I], &T = B.Segments()[I];
    ASSERT_TRUE(S.Horizontal == T.Horizontal && S.At == T.At && S.From == T.From && S.To == T.To) << What << ", segment " << I;
    ASSERT_EQ(S.Crossings.size(), T.Crossings.size()) << What << ", segment " << I;
    for (size_t J = 0; J < S.Crossings.size(); ++J)
      ASSERT_TRUE(S.Crossings[J].At == T.Crossings[J].At && S.Crossings[J].Seg == T.Crossings[J].Seg &&
                  S.Crossings[J].Back == T.Crossings[J].Back)
          << What << ", segment " << I << ", crossing " << J;
  }
  for (int H = 0; H < int(A.Segments().size()); ++H) {
    if (A.Segments()[size_t(H)].Horizontal && !A.Segments()[size_t(H)].Crossings.empty()) {
      EXPECT_EQ(A.VertexOf(H, 0), B.VertexOf(H, 0)) << What << ", segment " << H;
    }
  }
}

}  // namespace

// Moves small and large, onto other boxes, along shared lines and of several boxes at once.
TEST(VisibilityGraph, FollowingMovedBoxesGivesWhatBuildingAnewGives) {
  TDrawing D = RandomDrawing(21, 45, 0, 20);
  const TRouteBox Area{-400, -400, 1800, 1400};
  std::vector<TRouteBox> Boxes;
  for (const TRouteBox& B : D.Boxes) Boxes.push_back(B.Inflated(kMargin));
  TVisibilityGraph Kept;
  Kept.Build(Boxes, Area);
  std::mt19937 Rng(22);
  for (int Step = 0; Step < 40; ++Step) {
    std::vector<int> Moved;
    for (int N = 1 + int(Rng() % 3); N > 0; --N) {
      const int Slot = int(Rng() % Boxes.size());
      TRouteBox& B = Boxes[size_t(Slot)];
      const int Kind = int(Rng() % 3);
      const double DX = Kind == 0 ? 7 : Kind == 1 ? double(int(Rng() % 300) - 150) : 0;
      const double DY = Kind == 2 ? Boxes[size_t(Rng() % Boxes.size())].Top - B.Top : double(int(Rng() % 21) - 10);
      B = {B.Left + DX, B.Top + DY, B.Right + DX, B.Bottom + DY};
      Moved.push_back(Slot);
    }
    Kept.Update(Boxes, Moved);
    TVisibilityGraph Fresh;
    Fresh.Build(Boxes, Area);
    ExpectSameGraph(Kept, Fresh, "step " + std::to_string(Step));
    if (HasFatalFailure()) return;
  }
}

// A box dragged step by step, far, with its connectors: each step repairs only what the step
// touched, yet the routes stay valid and, in total, as cheap as an exact search would make
// them for where everything ends up.
// Box A is dragged in steps of 7 towards a box N beside its connector's route, or N moves onto
// the route's far part in the same steps; the route must not come nearer N than the margin,
// let alone run into it.
TEST(OrthogonalRouter, ARouteThatFollowsADraggedBoxKeepsClearOfTheBoxesItPasses) {
  struct TCase {
    const char* Name;
    TRouteBox N;
    TRouteSide From, To;
    double DX, DY;
    double NDX = 0, NDY = 0;
  };
  const TCase Cases[] = {
      {"first leg, moved across", {45, 150, 80, 200}, TRouteSide::rsBottom, TRouteSide::rsLeft, 7, 0},
      {"middle segment, moved across", {200, 5, 260, 60}, TRouteSide::rsTop, TRouteSide::rsTop, 0, 7},
      {"far part, N moved onto it", {300, 150, 340, 190}, TRouteSide::rsTop, TRouteSide::rsBottom, 7, 0, 20, 0},
  };
  for (const TCase& T : Cases) {
    TDrawing D;
    D.Boxes = {{0, 0, 60, 40}, {400, 300, 460, 340}, T.N};
    D.Requests = {{SideMiddle(D.Boxes, 0, T.From), SideMiddle(D.Boxes, 1, T.To)}};
    TOrthogonalRouter R;
    Load(R, D);
    R.Update();
    for (int Step = 0; Step < 6; ++Step) {
      TRouteBox& A = D.Boxes[0];
      A = {A.Left + T.DX, A.Top + T.DY, A.Right + T.DX, A.Bottom + T.DY};
      D.Requests[0].Start = SideMiddle(D.Boxes, 0, T.From);
      TRouteBox& N = D.Boxes[2];
      N = {N.Left + T.NDX, N.Top + T.NDY, N.Right + T.NDX, N.Bottom + T.NDY};
      R.SetObstacle(0, A);
      R.SetObstacle(2, N);
      R.SetConnector(0, D.Requests[0]);
      R.Update();
      const TCheck Check = CheckRoutes(D, RoutesOf(R, 1, true), kMargin);
      EXPECT_EQ(0, Check.Invalid) << T.Name << ", step " << Step;
      EXPECT_EQ(0, Check.TooClose) << T.Name << ", step " << Step;
    }
  }
}

TEST(OrthogonalRouter, RoutesRepairedOverADragStayValidAndNearTheCheapest) {
  for (unsigned Seed : {31u, 32u}) {
    TDrawing D = RandomDrawing(Seed, 40, 60);
    TOrthogonalRouter R;
    Load(R, D);
    R.Update();
    const int Box = 7;
    int Checked = 0;
    // Right by 7 at a time (about three pitches), then down, so that every end of the box's
    // connectors wanders far from where its route was first searched.
    for (int Step = 0; Step < 80; ++Step) {
      const double DX = Step < 60 ? 7 : 0, DY = Step < 60 ? 0 : 10;
      TRouteBox& B = D.Boxes[size_t(Box)];
      B = {B.Left + DX, B.Top + DY, B.Right + DX, B.Bottom + DY};
      R.SetObstacle(Box, B);
      for (int I = 0; I < 60; ++I) {
        TRouteRequest& Q = D.Requests[size_t(I)];
        for (TRouteEnd* E : {&Q.Start, &Q.End})
          if (E->Obstacle == Box) E->Pt = {E->Pt.X + DX, E->Pt.Y + DY};
        R.SetConnector(I, Q);
      }
      R.Update();
      // Valid at every step where the box leaves its neighbours room, not only at the end.
      const TRouteBox Room = B.Inflated(2 * kMargin);
      bool Free = true;
      for (int K = 0; K < int(D.Boxes.size()); ++K) {
        const TRouteBox& O = D.Boxes[size_t(K)];
        Free = Free && (K == Box || !(O.Left < Room.Right && Room.Left < O.Right && O.Top < Room.Bottom && Room.Top < O.Bottom));
      }
      if (!Free) continue;
      ++Checked;
      EXPECT_EQ(0, CheckRoutes(D, RoutesOf(R, 60, true), 1).Invalid) << "seed " << Seed << " step " << Step;
      EXPECT_EQ(0, CheckRoutes(D, RoutesOf(R, 60), 1).Invalid) << "seed " << Seed << " step " << Step;
    }
    // Most steps leave room (the box passes between its neighbours).
    EXPECT_GT(Checked, 20) << "seed " << Seed;
    // The box now sits on the lattice of 10 the reference needs.
    // Over the connectors on the box, which every step re-routed.
    double Mine = 0, Exact = 0;
    for (int I = 0; I < 60; ++I) {
      const TRouteRequest& Q = D.Requests[size_t(I)];
      const double Ref = Q.Start.Obstacle == Box || Q.End.Obstacle == Box ? ReferenceCost(D, Q) : -1;
      if (Ref < 0) continue;
      Mine += RouteCost(R.Route(I)), Exact += Ref;
    }
    ASSERT_GT(Exact, 0);
    EXPECT_LE(Mine, Exact * 1.10) << "seed " << Seed;
  }
}
