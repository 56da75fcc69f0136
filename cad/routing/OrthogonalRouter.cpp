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

}  // namespace

void TOrthogonalRouter::SetMargin(double Value) {
  Value = std::max(0.0, Value);
  if (Value == FMargin) return;
  FMargin = Value;
  FLevelsStale = true;
  FSpreadOnce = false;
  for (auto& [Id, C] : FConnectors) C.Dirty = true;
}

void TOrthogonalRouter::SetObstacle(int Id, const TRouteBox& Box) {
  auto It = FObstacles.find(Id);
  if (It != FObstacles.end() && It->second == Box) return;
  FChanges.push_back({Id, It != FObstacles.end(), true, It != FObstacles.end() ? It->second : TRouteBox{}, Box});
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
  if (!Added && It->second.Request == Request) return;
  It->second.Request = Request;
  It->second.Dirty = true;
  // Ends near the edge of the area the graphs were built for need a larger one.
  const TRouteBox Inner = FArea.Inflated(-(2 * FMargin + 64));
  for (const TRoutePoint& P : {Request.Start.Pt, Request.End.Pt})
    if (!(Inner.Left <= P.X && P.X <= Inner.Right && Inner.Top <= P.Y && P.Y <= Inner.Bottom)) FLevelsStale = true;
}

void TOrthogonalRouter::RemoveConnector(int Id) { FConnectors.erase(Id); }

void TOrthogonalRouter::Clear() {
  FObstacles.clear();
  FConnectors.clear();
  FChanges.clear();
  FLevelsStale = true;
  FSpreadOnce = false;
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
// those that touched it before (a shortest route that bent around a box runs along it) and
// those an earlier move of it pushed away.
void TOrthogonalRouter::MarkAffected() {
  for (const TObstacleChange& Ch : FChanges) {
    const TRouteBox Now = Ch.New.Inflated(FMargin), Before = Ch.Old.Inflated(FMargin + 0.5);
    for (auto& [Id, C] : FConnectors) {
      const bool Pushed = std::find(C.MovedBy.begin(), C.MovedBy.end(), Ch.Id) != C.MovedBy.end();
      const bool Blocks = Ch.HasNew && (RouteMeets(C.Ideal, Now, true) || RouteMeets(C.Final, Now, true));
      if (Blocks && !Pushed) C.MovedBy.push_back(Ch.Id);
      if (!C.Dirty && (Pushed || Blocks || (Ch.HadOld && RouteMeets(C.Ideal, Before, false)))) C.Dirty = true;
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
  if (!FLevelsStale) return;
  FLevelsStale = false;
  FArea = WorkArea();
  FLevels.clear();
  for (double M : {FMargin, std::floor(FMargin / 2), 0.0})
    if (FLevels.empty() || M < FLevels.back().Margin) FLevels.push_back({M, {}, false});
  std::vector<TRouteBox> Boxes;
  for (const auto& [Id, B] : FObstacles) Boxes.push_back(B);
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

TArrRoutePoint TOrthogonalRouter::RouteOne(const TRouteRequest& R) {
  const TRouteDir SD = SideDir(R.Start.Side), ED = SideDir(R.End.Side);
  const TRouteDir Arrive = ED == kNoDir ? kNoDir : Reverse(ED);
  for (size_t L = 0; L < FLevels.size(); ++L) {
    const TSearchEnds Ends{Stub(R.Start, FLevels[L].Margin), SD, Stub(R.End, FLevels[L].Margin), Arrive};
    if (auto Found = FindRoute(Graph(L), Ends)) {
      TArrRoutePoint P = {R.Start.Pt};
      P.insert(P.end(), Found->begin(), Found->end());
      P.push_back(R.End.Pt);
      SimplifyRoute(P);
      return P;
    }
  }
  TArrRoutePoint P = {R.Start.Pt};
  for (const TRoutePoint& Q : PlainRoute(Stub(R.Start, FMargin), SD, Stub(R.End, FMargin), Arrive)) P.push_back(Q);
  P.push_back(R.End.Pt);
  SimplifyRoute(P);
  return P;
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

namespace {

// The straight pieces of a set of routes by orientation, ordered by their lines, for finding
// the routes that run near given pieces.
class TPieceIndex {
 public:
  void Add(const TArrRoutePoint& P, size_t Owner) {
    for (size_t I = 1; I < P.size(); ++I) {
      const bool Horz = P[I].Y == P[I - 1].Y;
      FPieces[Horz ? 0 : 1].push_back({Horz ? P[I].Y : P[I].X, Horz ? std::min(P[I].X, P[I - 1].X) : std::min(P[I].Y, P[I - 1].Y),
                                        Horz ? std::max(P[I].X, P[I - 1].X) : std::max(P[I].Y, P[I - 1].Y), Owner});
    }
  }
  void Sort() {
    for (auto& L : FPieces) std::sort(L.begin(), L.end(), [](const TPiece& A, const TPiece& B) { return A.At < B.At; });
  }
  // Calls Visit(owner, from, to) for the pieces parallel to a piece of P, within Reach of
  // its line, whose stretches meet it.
  template <typename F>
  void ForEachNear(const TArrRoutePoint& P, double Reach, F&& Visit) const {
    for (size_t I = 1; I < P.size(); ++I) {
      const bool Horz = P[I].Y == P[I - 1].Y;
      const double At = Horz ? P[I].Y : P[I].X;
      const double Lo = Horz ? std::min(P[I].X, P[I - 1].X) : std::min(P[I].Y, P[I - 1].Y);
      const double Hi = Horz ? std::max(P[I].X, P[I - 1].X) : std::max(P[I].Y, P[I - 1].Y);
      const auto& L = FPieces[Horz ? 0 : 1];
      auto It = std::lower_bound(L.begin(), L.end(), At - Reach, [](const TPiece& X, double V) { return X.At < V; });
      for (; It != L.end() && It->At <= At + Reach; ++It)
        if (It->Lo <= Hi && Lo <= It->Hi)
          Visit(It->Owner, Horz ? TRoutePoint{It->Lo, It->At} : TRoutePoint{It->At, It->Lo},
                Horz ? TRoutePoint{It->Hi, It->At} : TRoutePoint{It->At, It->Hi});
    }
  }
  void MarkNear(const TArrRoutePoint& P, double Reach, std::vector<char>& Marks) const {
    ForEachNear(P, Reach, [&](size_t Owner, const TRoutePoint&, const TRoutePoint&) { Marks[Owner] = 1; });
  }

 private:
  struct TPiece {
    double At, Lo, Hi;
    size_t Owner;
  };
  std::vector<TPiece> FPieces[2];
};

}  // namespace

// When few routes changed, only the channels near them are spread again: the routes that
// run near a changed route (before or after) move, and the routes near those stay where
// they are for them to make way around.
std::vector<TArrRoutePoint> TOrthogonalRouter::Spread(const std::vector<TArrRoutePoint>& Before) {
  std::vector<TArrRoutePoint> Ideal, Final;
  for (const auto& [Id, C] : FConnectors) Ideal.push_back(C.Ideal), Final.push_back(C.Final);
  const std::vector<int> Keys = GeometricKeys();
  if (!FSpreadOnce || Before.size() * 4 > FConnectors.size()) {
    FSpreadOnce = true;
    return NudgeRoutes(Ideal, Keys, FPlain, FMargin);
  }
  // Routes within a spacing of a changed one share its channels; those within the reach of
  // a spread channel are what the moving routes must keep clear of.
  const double Near = kChannelSpacing, Reach = 2 * FMargin + 4 * kChannelSpacing;
  TPieceIndex Lines, Placed;
  for (size_t I = 0; I < Ideal.size(); ++I) Lines.Add(Ideal[I], I), Placed.Add(Final[I], I);
  Lines.Sort(), Placed.Sort();
  std::vector<char> Moving(Ideal.size(), 0);
  size_t I = 0;
  for (const auto& [Id, C] : FConnectors) {
    if (C.Dirty) Moving[I] = 1, Lines.MarkNear(C.Ideal, Near, Moving);
    ++I;
  }
  for (const TArrRoutePoint& P : Before) Lines.MarkNear(P, Near, Moving);
  std::vector<TArrRoutePoint> Part;
  std::vector<int> PartKeys;
  std::vector<size_t> Owners;
  for (size_t J = 0; J < Ideal.size(); ++J)
    if (Moving[J]) Part.push_back(Ideal[J]), PartKeys.push_back(Keys[J]), Owners.push_back(J);
  // The placed pieces of the other routes near the moving ones, each as a route of its own
  // (a single leg, which stays).
  std::vector<std::tuple<size_t, double, double, double, double>> Pieces;
  for (size_t J : Owners)
    Placed.ForEachNear(Ideal[J], Reach, [&](size_t Owner, const TRoutePoint& A, const TRoutePoint& B) {
      if (!Moving[Owner]) Pieces.push_back({Owner, A.X, A.Y, B.X, B.Y});
    });
  std::sort(Pieces.begin(), Pieces.end());
  Pieces.erase(std::unique(Pieces.begin(), Pieces.end()), Pieces.end());
  for (const auto& [Owner, AX, AY, BX, BY] : Pieces) Part.push_back({{AX, AY}, {BX, BY}}), PartKeys.push_back(Keys[Owner]);
  const std::vector<TArrRoutePoint> Done = NudgeRoutes(Part, PartKeys, FPlain, FMargin);
  for (size_t K = 0; K < Owners.size(); ++K) Final[Owners[K]] = Done[K];
  return Final;
}

std::vector<int> TOrthogonalRouter::Update() {
  MarkAffected();
  PrepareLevels();
  std::vector<TArrRoutePoint> Before;
  for (auto& [Id, C] : FConnectors)
    if (C.Dirty) Before.push_back(C.Ideal), C.Ideal = RouteOne(C.Request);
  const std::vector<TArrRoutePoint> Final = Spread(Before);
  std::vector<int> Changed;
  size_t I = 0;
  for (auto& [Id, C] : FConnectors) {
    C.Dirty = false;
    if (C.Final != Final[I]) C.Final = Final[I], Changed.push_back(Id);
    ++I;
  }
  return Changed;
}
