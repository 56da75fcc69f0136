#include "cad/routing/OrthogonalRouter.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "cad/routing/Nudger.h"
#include "cad/routing/PathSearch.h"

namespace {

// Even with no clearance asked for, a first leg runs this far before it may turn, so that
// it visibly leaves its side.
constexpr double kLeastStub = 2;

// How far (in total, both ends) a connector's ends may wander from where its route was last
// searched whole before a repair gives way to a new search: the kept part was the best for
// ends near there, and would otherwise drift away from the best over many small moves.
constexpr double kRepairDrift = 160;

TRouteDir DirOf(const TRoutePoint& A, const TRoutePoint& B) {
  if (A.Y == B.Y) return B.X > A.X ? 0 : 2;
  return B.Y > A.Y ? 1 : 3;
}

// Routes are carried along with a moved end only while at most this many obstacles change at
// once.
constexpr size_t kMostCarried = 16;

// A repaired route may cost this many times the least any route could, and a bend more.
constexpr double kRepairSlack = 1.2;

// How far beyond its margin a repair looks for routes that went round where a box was.
constexpr double kFreedReach = 40;

double Distance(const TRoutePoint& A, const TRoutePoint& B) { return std::fabs(A.X - B.X) + std::fabs(A.Y - B.Y); }

bool Meets(const TRoutePoint& A, const TRoutePoint& B, const TRouteBox& R, bool Strict) {
  const double L = std::min(A.X, B.X), H = std::max(A.X, B.X), T = std::min(A.Y, B.Y), Bo = std::max(A.Y, B.Y);
  if (Strict) return R.Left < H && L < R.Right && R.Top < Bo && T < R.Bottom && (L != H || (R.Left < L && L < R.Right)) &&
                     (T != Bo || (R.Top < T && T < R.Bottom));
  return R.Left <= H && L <= R.Right && R.Top <= Bo && T <= R.Bottom;
}

bool RouteMeets(const TArrRoutePoint& P, const TRouteBox& R, bool Strict) {
  for (size_t I = 1; I < P.size(); ++I)
    if (Meets(P[I - 1], P[I], R, Strict)) return true;
  return false;
}

// Whether a bend of the route lies on or in R: a shortest route that went around a box bends
// on the lines along its sides, and may have a shorter way once the box is gone.
bool BendsAt(const TArrRoutePoint& P, const TRouteBox& R) {
  for (size_t I = 1; I + 1 < P.size(); ++I)
    if (R.Left <= P[I].X && P[I].X <= R.Right && R.Top <= P[I].Y && P[I].Y <= R.Bottom) return true;
  return false;
}

// Through the obstacles, with the fewest bends the end directions allow.
TArrRoutePoint PlainRoute(const TRoutePoint& S, TRouteDir SD, const TRoutePoint& E, TRouteDir ED) {
  const bool Horz = SD == kNoDir ? (ED == kNoDir || IsHorizontal(ED)) : IsHorizontal(SD);
  if (Horz) {
    double X = (S.X + E.X) / 2;
    if (SD == 0) X = std::max(X, S.X);
    if (SD == 2) X = std::min(X, S.X);
    return {S, {X, S.Y}, {X, E.Y}, E};
  }
  double Y = (S.Y + E.Y) / 2;
  if (SD == 1) Y = std::max(Y, S.Y);
  if (SD == 3) Y = std::min(Y, S.Y);
  return {S, {S.X, Y}, {E.X, Y}, E};
}

TRouteBox SpanOf(const TRoutePoint& A, const TRoutePoint& B) {
  return {std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
}

TRouteBox Bounds(const TArrRoutePoint& P) {
  TRouteBox B{P.front().X, P.front().Y, P.front().X, P.front().Y};
  for (const TRoutePoint& Q : P)
    B = {std::min(B.Left, Q.X), std::min(B.Top, Q.Y), std::max(B.Right, Q.X), std::max(B.Bottom, Q.Y)};
  return B;
}

}  // namespace

void TOrthogonalRouter::SetMargin(double Value) {
  Value = std::max(0.0, Value);
  if (Value == FMargin) return;
  FMargin = Value;
  FLevelsStale = true;
  FSpreadAll = true;
  for (auto& [Id, C] : FConnectors) C.Dirty = true;
}

void TOrthogonalRouter::SetObstacle(int Id, const TRouteBox& Box) {
  auto It = FObstacles.find(Id);
  if (It != FObstacles.end() && It->second == Box) return;
  FChanges.push_back({Id, It != FObstacles.end(), true, It != FObstacles.end() ? It->second : TRouteBox{}, Box});
  // A moved obstacle leaves the others where they are in the graphs' order: the graphs
  // follow it line by line.
  if (It != FObstacles.end()) {
    It->second = Box;
    if (std::find(FMoved.begin(), FMoved.end(), Id) == FMoved.end()) FMoved.push_back(Id);
    return;
  }
  FObstacles[Id] = Box;
  FLevelsStale = true;
}

void TOrthogonalRouter::RemoveObstacle(int Id) {
  auto It = FObstacles.find(Id);
  if (It == FObstacles.end()) return;
  FChanges.push_back({Id, true, false, It->second, {}});
  FObstacles.erase(It);
  FLevelsStale = true;
}

void TOrthogonalRouter::SetConnector(int Id, const TRouteRequest& Request) {
  auto [It, Added] = FConnectors.try_emplace(Id);
  if (!Added && It->second.Request == Request && !It->second.Pinned) return;
  It->second.Id = Id;
  It->second.Pinned = false;
  It->second.Request = Request;
  It->second.Dirty = true;
  // Ends near the edge of the area the graphs were built for need a larger one.
  const TRouteBox Inner = FArea.Inflated(-(2 * FMargin + 64));
  for (const TRoutePoint& P : {Request.Start.Pt, Request.End.Pt})
    if (!(Inner.Left <= P.X && P.X <= Inner.Right && Inner.Top <= P.Y && P.Y <= Inner.Bottom)) FLevelsStale = true;
}

void TOrthogonalRouter::RemoveConnector(int Id) { FConnectors.erase(Id); }

void TOrthogonalRouter::AdoptRoute(int Id, const TRouteRequest& Request, const TArrRoutePoint& Route, bool Pinned) {
  TConnector& C = FConnectors[Id];
  if (Pinned && C.Pinned && C.Final == Route && C.Request == Request) return;
  C = TConnector{};
  C.Id = Id, C.Request = Request, C.Ideal = C.Final = Route, C.Dirty = false, C.Pinned = Pinned;
  FLevelsStale = true;
}

void TOrthogonalRouter::Settle() {
  FChanges.clear();
  FSpreadAll = false;
}

void TOrthogonalRouter::Clear() {
  FObstacles.clear();
  FConnectors.clear();
  FChanges.clear();
  FLevelsStale = true;
  FSpreadAll = true;
}

const TArrRoutePoint& TOrthogonalRouter::Route(int Id) const {
  static const TArrRoutePoint None;
  auto It = FConnectors.find(Id);
  return It == FConnectors.end() ? None : It->second.Final;
}

const TArrRoutePoint& TOrthogonalRouter::IdealRoute(int Id) const {
  static const TArrRoutePoint None;
  auto It = FConnectors.find(Id);
  return It == FConnectors.end() ? None : It->second.Ideal;
}

// A changed obstacle affects the routes that run through it now (grown by the margin),
// those that bent at it before and those an earlier move of it pushed away.
void TOrthogonalRouter::MarkAffected() {
  // Every route is made again anyway.
  if (FSpreadAll) FChanges.clear();
  FRegions.clear();
  FChanged.clear();
  for (const TObstacleChange& Ch : FChanges) {
    FChanged.push_back(Ch.Id);
    const TRouteBox Now = Ch.New.Inflated(FMargin), Before = Ch.Old.Inflated(FMargin + 0.5);
    if (Ch.HasNew) FRegions.push_back(Now);
    // Routes spread round a box that has gone may run well beyond its margin: all of their
    // way round it is searched again, not only the part that hugged it.
    if (Ch.HadOld) FRegions.push_back(Ch.Old.Inflated(FMargin + kFreedReach));
    for (auto& [Id, C] : FConnectors) {
      if (C.Pinned) continue;
      const bool Pushed = std::find(C.MovedBy.begin(), C.MovedBy.end(), Ch.Id) != C.MovedBy.end();
      const bool Blocks = Ch.HasNew && (RouteMeets(C.Ideal, Now, true) || RouteMeets(C.Final, Now, true));
      if (Blocks && C.MovedBy.empty()) C.HomeIdeal = C.Ideal, C.HomeFinal = C.Final, C.HomeFor = C.RoutedFor;
      if (Blocks && !Pushed) C.MovedBy.push_back(Ch.Id);
      if (!C.Dirty && (Pushed || Blocks || (Ch.HadOld && BendsAt(C.Ideal, Before)))) C.Dirty = true;
      if (Ch.HasNew && RouteMeets(C.Final, Ch.New.Inflated(1), true)) C.Blocked = true;
    }
  }
  FChanges.clear();
}

// The area every line of the graphs stays in: the obstacles and connector ends with room
// around them, in coarse steps so that small moves keep it.
TRouteBox TOrthogonalRouter::WorkArea() const {
  bool Any = false;
  TRouteBox A;
  const auto Add = [&](const TRouteBox& B) {
    if (!Any) A = B, Any = true;
    else A = {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
  };
  for (const auto& [Id, B] : FObstacles) Add(B);
  for (const auto& [Id, C] : FConnectors) {
    Add({C.Request.Start.Pt.X, C.Request.Start.Pt.Y, C.Request.Start.Pt.X, C.Request.Start.Pt.Y});
    Add({C.Request.End.Pt.X, C.Request.End.Pt.Y, C.Request.End.Pt.X, C.Request.End.Pt.Y});
  }
  const double Room = 4 * FMargin + 256, Step = 256;
  return {std::floor((A.Left - Room) / Step) * Step, std::floor((A.Top - Room) / Step) * Step,
          std::ceil((A.Right + Room) / Step) * Step, std::ceil((A.Bottom + Room) / Step) * Step};
}

void TOrthogonalRouter::PrepareLevels() {
  if (!FLevelsStale && FMoved.empty()) return;
  const TRouteBox Area = WorkArea();
  std::vector<TRouteBox> Boxes;
  FObstacleIds.clear();
  for (const auto& [Id, B] : FObstacles) Boxes.push_back(B), FObstacleIds.push_back(Id);
  if (!FLevelsStale && Area == FArea) {
    std::vector<int> Slots;
    for (int Id : FMoved) Slots.push_back(int(std::distance(FObstacles.begin(), FObstacles.find(Id))));
    FMoved.clear();
    FPlain.Build(Boxes, FArea);
    for (TLevel& L : FLevels) {
      if (!L.Built) continue;
      std::vector<TRouteBox> Grown;
      for (const TRouteBox& B : Boxes) Grown.push_back(B.Inflated(L.Margin));
      L.Graph.Update(Grown, Slots);
    }
    return;
  }
  FMoved.clear();
  FLevelsStale = false;
  FArea = Area;
  FLevels.clear();
  for (double M : {FMargin, std::floor(FMargin / 2), 0.0})
    if (FLevels.empty() || M < FLevels.back().Margin) FLevels.push_back({M, {}, false});
  FPlain.Build(Boxes, FArea);
}

const TVisibilityGraph& TOrthogonalRouter::Graph(size_t Level) {
  TLevel& L = FLevels[Level];
  if (!L.Built) {
    std::vector<TRouteBox> Boxes;
    for (const auto& [Id, B] : FObstacles) Boxes.push_back(B.Inflated(L.Margin));
    L.Graph.Build(Boxes, FArea);
    L.Built = true;
  }
  return L.Graph;
}

TRoutePoint TOrthogonalRouter::Stub(const TRouteEnd& End, double Clearance) const {
  const TRouteDir D = SideDir(End.Side);
  if (D == kNoDir) return End.Pt;
  double Run = std::max(Clearance, kLeastStub);
  if (auto It = FObstacles.find(End.Obstacle); It != FObstacles.end()) {
    const TRouteBox B = It->second.Inflated(Clearance);
    const double Edge = D == 0 ? B.Right - End.Pt.X : D == 1 ? B.Bottom - End.Pt.Y : D == 2 ? End.Pt.X - B.Left : End.Pt.Y - B.Top;
    Run = std::max(Run, Edge);
  }
  return {End.Pt.X + StepX(D) * Run, End.Pt.Y + StepY(D) * Run};
}

TArrRoutePoint TOrthogonalRouter::RouteOne(const TRouteRequest& R, bool* Found) {
  const TRouteDir SD = SideDir(R.Start.Side), ED = SideDir(R.End.Side);
  const TRouteDir Arrive = ED == kNoDir ? kNoDir : Reverse(ED);
  if (Found) *Found = true;
  for (size_t L = 0; L < FLevels.size(); ++L) {
    const TSearchEnds Ends{Stub(R.Start, FLevels[L].Margin), SD, Stub(R.End, FLevels[L].Margin), Arrive};
    if (auto Path = FindRoute(Graph(L), Ends, FSpace)) {
      TArrRoutePoint P = {R.Start.Pt};
      P.insert(P.end(), Path->begin(), Path->end());
      P.push_back(R.End.Pt);
      SimplifyRoute(P);
      return P;
    }
  }
  if (Found) *Found = false;
  TArrRoutePoint P = {R.Start.Pt};
  for (const TRoutePoint& Q : PlainRoute(Stub(R.Start, FMargin), SD, Stub(R.End, FMargin), Arrive)) P.push_back(Q);
  P.push_back(R.End.Pt);
  SimplifyRoute(P);
  return P;
}

// The stretch of the spread route from the vertex before its first segment that meets a
// change to the vertex after its last one is searched again, entering and leaving in the
// directions the kept parts run in (so that a bend at a seam costs what it should); a moved
// end makes its end of the route part of the stretch. The kept parts keep their spread
// places, so that only the new stretch needs spreading.
std::optional<TArrRoutePoint> TOrthogonalRouter::Repair(const TConnector& C) {
  const TArrRoutePoint& P = C.Final;
  const TRouteRequest& Q = C.Request;
  if (!C.Searched || P.size() < 3) return std::nullopt;
  if (Distance(Q.Start.Pt, C.SearchedFor.Start.Pt) + Distance(Q.End.Pt, C.SearchedFor.End.Pt) > kRepairDrift) return std::nullopt;
  const bool StartMoved = Q.Start != C.RoutedFor.Start, EndMoved = Q.End != C.RoutedFor.End;
  if (StartMoved && EndMoved) return std::nullopt;
  std::vector<TRouteBox> Regions = FRegions;
  for (const auto& [Moved, Old, New] : {std::tuple(StartMoved, C.RoutedFor.Start.Pt, Q.Start.Pt),
                                        std::tuple(EndMoved, C.RoutedFor.End.Pt, Q.End.Pt)})
    if (Moved)
      Regions.push_back(TRouteBox{std::min(Old.X, New.X), std::min(Old.Y, New.Y), std::max(Old.X, New.X), std::max(Old.Y, New.Y)}
                            .Inflated(2 * FMargin + kLeastStub));
  const int Segs = int(P.size()) - 1;
  int First = -1, Last = -1;
  for (int I = 0; I < Segs; ++I)
    if (std::any_of(Regions.begin(), Regions.end(), [&](const TRouteBox& R) { return Meets(P[size_t(I)], P[size_t(I + 1)], R, false); })) {
      if (First < 0) First = I;
      Last = I;
    }
  if (First < 0) return std::nullopt;
  if (StartMoved) First = 0;
  if (EndMoved) Last = Segs - 1;
  // Spreading may have left a seam nearer a box than the margin: the stretch then starts
  // (or ends) a vertex further out.
  const TBoxIndex& Grown = Graph(0).Index();
  while (First > 0 && Grown.Blocked(P[size_t(First)])) --First;
  while (Last < Segs - 1 && Grown.Blocked(P[size_t(Last + 1)])) ++Last;
  if (First == 0 && Last == Segs - 1) return std::nullopt;
  const TRouteDir ED = SideDir(Q.End.Side);
  const TSearchEnds Ends{First == 0 ? Stub(Q.Start, FMargin) : P[size_t(First)],
                         First == 0 ? SideDir(Q.Start.Side) : DirOf(P[size_t(First - 1)], P[size_t(First)]),
                         Last == Segs - 1 ? Stub(Q.End, FMargin) : P[size_t(Last + 1)],
                         Last == Segs - 1 ? (ED == kNoDir ? kNoDir : Reverse(ED)) : DirOf(P[size_t(Last + 1)], P[size_t(Last + 2)])};
  // Where the full margin does not join the seams, a whole search finds what does.
  auto Path = FindRoute(Graph(0), Ends, FSpace);
  if (!Path) return std::nullopt;
  TArrRoutePoint R(P.begin(), P.begin() + First);
  if (First == 0) R.push_back(Q.Start.Pt);
  R.insert(R.end(), Path->begin(), Path->end());
  if (Last == Segs - 1) R.push_back(Q.End.Pt);
  else R.insert(R.end(), P.begin() + Last + 2, P.end());
  SimplifyRoute(R);
  if (TooDear(R, Q)) return std::nullopt;
  return R;
}

// The kept parts of a repaired route may hold it to a way the changes made needless (round a
// box that has gone, by a seam that only that way needed): a repair far dearer than the least
// any route could cost gives way to a whole search.
bool TOrthogonalRouter::TooDear(const TArrRoutePoint& R, const TRouteRequest& Q) const {
  const TRouteDir ED = SideDir(Q.End.Side);
  const TRoutePoint S = Stub(Q.Start, FMargin), E = Stub(Q.End, FMargin);
  const double Least = Distance(Q.Start.Pt, S) + Distance(S, E) + Distance(E, Q.End.Pt) +
                       kBendCost * FewestBends(S, SideDir(Q.Start.Side), E, ED == kNoDir ? kNoDir : Reverse(ED));
  return RouteCost(R) > kRepairSlack * Least + kBendCost;
}

// For each of x and y, the vertices from the moved end up to the route's first segment along
// that axis take the end's move; that segment grows or shrinks by it. The route keeps its
// bends and its spread places, and connectors that leave one box side together stay spread
// as they were, so a small move of a box costs no search. Nothing where the carried route
// would not keep the margin from every obstacle, a segment would shrink to nothing or turn
// round, or an end's first leg would no longer clear its box.
std::optional<TArrRoutePoint> TOrthogonalRouter::Carry(const TConnector& C) {
  const TRouteRequest& Q = C.Request;
  // Many obstacles changed at once (a group moved): each route is searched again where they meet it.
  if (!C.Searched || C.Final.size() < 3 || FChanged.size() > kMostCarried) return std::nullopt;
  if (Distance(Q.Start.Pt, C.SearchedFor.Start.Pt) + Distance(Q.End.Pt, C.SearchedFor.End.Pt) > kRepairDrift) return std::nullopt;
  const bool StartMoved = Q.Start != C.RoutedFor.Start, EndMoved = Q.End != C.RoutedFor.End;
  if (StartMoved == EndMoved) return std::nullopt;
  const TRouteEnd &Was = StartMoved ? C.RoutedFor.Start : C.RoutedFor.End, &Now = StartMoved ? Q.Start : Q.End;
  if (Was.Side != Now.Side || Was.Obstacle != Now.Obstacle || SideDir(Now.Side) == kNoDir) return std::nullopt;
  TArrRoutePoint P = C.Final;
  if (EndMoved) std::reverse(P.begin(), P.end());
  if (P.front() != Was.Pt) return std::nullopt;
  for (const bool AlongX : {true, false}) {
    const double D = AlongX ? Now.Pt.X - Was.Pt.X : Now.Pt.Y - Was.Pt.Y;
    if (D == 0) continue;
    const auto Along = [&](const TRoutePoint& A) { return AlongX ? A.X : A.Y; };
    // The first leg moves with its end, whole: it keeps clearing its box.
    size_t K = 1;
    while (K + 1 < P.size() && Along(P[K]) == Along(P[K + 1])) ++K;
    if (K + 1 >= P.size()) return std::nullopt;
    const double Before = Along(P[K + 1]) - Along(P[K]);
    for (size_t I = 0; I <= K; ++I) (AlongX ? P[I].X : P[I].Y) += D;
    const double After = Along(P[K + 1]) - Along(P[K]);
    if (After == 0 || (After > 0) != (Before > 0)) return std::nullopt;
  }
  if (EndMoved) std::reverse(P.begin(), P.end());
  // A leg that a carry shortened (the other end's, where it is the segment that takes the
  // move) still clears its box as far as it did or as its end asks.
  const TArrRoutePoint& Old = C.Final;
  const size_t N = P.size();
  for (const auto& [End, A, B, OldLength] : {std::tuple(&Q.Start, P[0], P[1], Distance(Old[0], Old[1])),
                                             std::tuple(&Q.End, P[N - 1], P[N - 2], Distance(Old[N - 1], Old[N - 2]))})
    if (End->Side != TRouteSide::rsNone && Distance(A, B) < std::min(OldLength, Distance(A, Stub(*End, FMargin)))) return std::nullopt;
  if (!CarriedFree(P, C) || TooDear(P, Q)) return std::nullopt;
  return P;
}

// The segments a carry changed must meet no box; every segment must keep the margin from the
// obstacles the update changed (but for its own end boxes, which it was carried with), and a
// changed one from the other obstacles wherever it kept it before.
bool TOrthogonalRouter::CarriedFree(const TArrRoutePoint& P, const TConnector& C) {
  const TArrRoutePoint& Old = C.Final;
  const TBoxIndex& Grown = Graph(0).Index();
  const size_t N = P.size();
  // A leg needs the margin only beyond the point where it may turn.
  const auto Beyond = [&](TRoutePoint& From, const TRoutePoint& To, const TRouteEnd& End) {
    const TRoutePoint S = Stub(End, FMargin);
    if (Distance(From, To) <= Distance(From, S)) return false;
    From = S;
    return true;
  };
  for (size_t I = 1; I < N; ++I) {
    TRoutePoint A = P[I - 1], B = P[I];
    const bool Moved = A != Old[I - 1] || B != Old[I];
    bool Free = true;
    if (Moved) FPlain.ForEachMeeting(SpanOf(A, B), [&](int K) { Free = Free && !Meets(A, B, FPlain.Boxes()[size_t(K)], true); });
    if (!Free) return false;
    if (I == 1 && !Beyond(A, B, C.Request.Start)) continue;
    if (I + 1 == N && !Beyond(B, A, C.Request.End)) continue;
    Grown.ForEachMeeting(SpanOf(A, B), [&](int K) {
      if (!Free || !Meets(A, B, Grown.Boxes()[size_t(K)], true)) return;
      const int Id = FObstacleIds[size_t(K)];
      if (std::find(FChanged.begin(), FChanged.end(), Id) != FChanged.end())
        Free = Id == C.Request.Start.Obstacle || Id == C.Request.End.Obstacle;
      else
        Free = !Moved || Meets(Old[I - 1], Old[I], Grown.Boxes()[size_t(K)], true);
    });
    if (!Free) return false;
  }
  return true;
}

bool TOrthogonalRouter::RunsFree(const TArrRoutePoint& P) {
  const TBoxIndex& Grown = Graph(0).Index();
  for (size_t I = 1; I < P.size(); ++I) {
    const TBoxIndex& Boxes = I == 1 || I + 1 == P.size() ? FPlain : Grown;
    const TRoutePoint &A = P[I - 1], &B = P[I];
    bool Free = true;
    Boxes.ForEachMeeting({std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)},
                         [&](int K) { Free = Free && !Meets(A, B, Boxes.Boxes()[size_t(K)], true); });
    if (!Free) return false;
  }
  return true;
}

// A route pushed away by moves that has its old way again takes it where the new one is no
// cheaper: a box dragged onto a route and back leaves it as it was, even where another way
// costs the same.
TArrRoutePoint TOrthogonalRouter::Reroute(TConnector& C) {
  C.Spread = {};
  std::optional<TArrRoutePoint> R;
  if (!FSpreadAll) R = Carry(C);
  if (!FSpreadAll && !R) R = Repair(C);
  if (R) {
    // What it has in common with the old route at either end stays spread as it was.
    const TArrRoutePoint& Old = C.Final;
    const int Segs = int(R->size()) - 1, OldSegs = int(Old.size()) - 1;
    int Front = 0, Back = 0;
    while (Front < std::min(Segs, OldSegs) && (*R)[size_t(Front + 1)] == Old[size_t(Front + 1)]) ++Front;
    while (Back < std::min(Segs, OldSegs) - Front && (*R)[size_t(Segs - Back - 1)] == Old[size_t(OldSegs - Back - 1)]) ++Back;
    C.Spread = {Front, Segs - Back};
  } else {
    R = RouteOne(C.Request, &C.Searched);
    C.SearchedFor = C.Request;
  }
  C.RoutedFor = C.Request;
  // A route a bend dearer than its old way does not win it back.
  if (!C.MovedBy.empty() && C.Request == C.HomeFor && *R != C.HomeIdeal && RouteCost(C.HomeIdeal) < RouteCost(*R) + kBendCost / 2 &&
      RunsFree(C.HomeIdeal)) {
    C.Spread = {};
    return C.HomeIdeal;
  }
  return *R;
}

// Ties in a channel are broken by where the connectors run, not by their ids, so that the
// order in which they were made does not matter.
std::vector<int> TOrthogonalRouter::GeometricKeys() const {
  using TKey = std::tuple<double, double, int, double, double, int, int>;
  std::vector<TKey> Order;
  for (const auto& [Id, C] : FConnectors) {
    const TRouteRequest& Q = C.Request;
    Order.push_back({Q.Start.Pt.X, Q.Start.Pt.Y, int(Q.Start.Side), Q.End.Pt.X, Q.End.Pt.Y, int(Q.End.Side), int(Order.size())});
  }
  std::vector<TKey> Sorted = Order;
  std::sort(Sorted.begin(), Sorted.end());
  std::vector<int> Keys(Order.size());
  for (size_t I = 0; I < Sorted.size(); ++I) Keys[size_t(std::get<6>(Sorted[I]))] = int(I);
  return Keys;
}

std::vector<int> TOrthogonalRouter::Update() {
  MarkAffected();
  PrepareLevels();
  // A re-routed connector whose ideal route came out as before keeps its spread one.
  std::vector<TConnector*> All;
  std::vector<char> Moving;
  for (auto& [Id, C] : FConnectors) {
    bool Moves = !C.Pinned && (FSpreadAll || C.Final.empty() || C.Blocked);
    if (FSpreadAll) C.MovedBy.clear();
    if (!C.Dirty || C.Pinned) C.Spread = {};
    if (C.Dirty && !C.Pinned) {
      TArrRoutePoint Ideal = Reroute(C);
      Moves = Moves || Ideal != C.Ideal;
      C.Ideal = std::move(Ideal);
    }
    C.Dirty = C.Blocked = false;
    All.push_back(&C);
    Moving.push_back(Moves);
  }
  const bool Everything = FSpreadAll;
  FSpreadAll = false;
  std::vector<int> Changed;
  if (std::find(Moving.begin(), Moving.end(), 1) == Moving.end()) return Changed;
  // Only the routes within reach of a moving one take part: both may be spread that far
  // (and its old spread route, which it may take again, lies as far from its ideal one).
  std::vector<TRouteBox> Reach;
  for (size_t I = 0; I < All.size(); ++I) {
    if (!Moving[I]) continue;
    const TArrRoutePoint& P = All[I]->Ideal;
    const TSegmentSpan& S = All[I]->Spread;
    const int From = std::min(S.From, int(P.size()) - 1), To = std::min(S.To, int(P.size()) - 1);
    if (From < To) Reach.push_back(Bounds(TArrRoutePoint(P.begin() + From, P.begin() + To + 1)).Inflated(2 * SpreadReach(FMargin)));
  }
  const std::vector<int> AllKeys = GeometricKeys();
  std::vector<size_t> Part;
  std::vector<TArrRoutePoint> Routes;
  std::vector<char> Movable;
  std::vector<TSegmentSpan> Spans;
  std::vector<int> Keys;
  for (size_t I = 0; I < All.size(); ++I) {
    if (!Everything && !Moving[I]) {
      const TArrRoutePoint& P = All[I]->Final;
      const TRouteBox B = Bounds(P);
      const auto Near = [&](const TRouteBox& R) {
        if (!(R.Left <= B.Right && B.Left <= R.Right && R.Top <= B.Bottom && B.Top <= R.Bottom)) return false;
        for (size_t J = 1; J < P.size(); ++J)
          if (Meets(P[J - 1], P[J], R, false)) return true;
        return false;
      };
      if (std::none_of(Reach.begin(), Reach.end(), Near)) continue;
    }
    Part.push_back(I);
    Routes.push_back(Moving[I] ? All[I]->Ideal : All[I]->Final);
    Movable.push_back(Moving[I]);
    Spans.push_back(All[I]->Spread);
    Keys.push_back(AllKeys[I]);
  }
  // Routes back on their old way take their old spread route where it still fits; they then
  // stand fixed for the others.
  std::optional<TFixedRoutes> Fixed;
  for (size_t K = 0; K < Part.size(); ++K) {
    TConnector& C = *All[Part[K]];
    if (!Movable[K] || C.MovedBy.empty() || C.Ideal != C.HomeIdeal) continue;
    if (!Fixed) Fixed.emplace(Routes, Movable);
    if (Fixed->RunsClear(C.HomeFinal, FPlain)) {
      Routes[K] = C.HomeFinal, Movable[K] = 0;
      Fixed->Add(C.HomeFinal);
      if (C.Final != C.HomeFinal) C.Final = C.HomeFinal, Changed.push_back(C.Id);
      C.MovedBy.clear();
    }
  }
  const std::vector<TArrRoutePoint> Final = NudgeRoutes(Routes, Keys, Movable, FPlain, FMargin, Spans);
  for (size_t K = 0; K < Part.size(); ++K) {
    TConnector& C = *All[Part[K]];
    if (Movable[K] && C.Final != Final[K]) C.Final = Final[K], Changed.push_back(C.Id);
  }
  std::sort(Changed.begin(), Changed.end());
  return Changed;
}
