#include "cad/routing/PathSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>

namespace {

// Bends from P travelling in D to G when any arrival direction will do. Turned so that D
// points along +a: straight ahead needs none, anything beside the line one when it is not
// behind, two when it is, and a point straight behind three (no U-turns).
int BendsToPoint(const TRoutePoint& P, TRouteDir D, const TRoutePoint& G) {
  const double DX = G.X - P.X, DY = G.Y - P.Y;
  if (D == kNoDir) return DX != 0 && DY != 0 ? 1 : 0;
  const double A = DX * StepX(D) + DY * StepY(D);
  const double B = IsHorizontal(D) ? DY : DX;
  if (B == 0) return A >= 0 ? 0 : 3;
  return A >= 0 ? 1 : 2;
}

int Turns(TRouteDir A, TRouteDir B) {
  if (A == kNoDir || B == kNoDir || A == B) return 0;
  return A == Reverse(B) ? 2 : 1;
}

}  // namespace

int FewestBends(const TRoutePoint& P, TRouteDir D, const TRoutePoint& G, TRouteDir GD) {
  int N = BendsToPoint(P, D, G);
  if (GD != kNoDir) {
    // The same path walked backwards from G, and the turn between the two directions.
    N = std::max({N, BendsToPoint(G, Reverse(GD), P), Turns(D, GD)});
  }
  return N;
}

namespace {

constexpr double kEstimateWeight = 1.2;

// A vertex: where segments H and V cross, and where that crossing stands in each one's
// list (-1 where the list does not hold it), so that the next vertex along either is one
// step away.
struct TNode {
  TRoutePoint P;
  int H, V;
  int HPos, VPos;
};

// Vertex numbers by (horizontal, vertical) segment pair: open addressing, as the search
// looks one up for every edge it relaxes.
class TNodeTable {
 public:
  TNodeTable() : FKeys(4096, kEmpty), FValues(4096) {}
  // The number stored for Key, or Value stored as a new one; the flag says which.
  std::pair<int, bool> Insert(uint64_t Key, int Value) {
    if (2 * (FCount + 1) > FKeys.size()) Grow();
    size_t I = Slot(Key);
    while (FKeys[I] != kEmpty) {
      if (FKeys[I] == Key) return {FValues[I], false};
      I = (I + 1) & (FKeys.size() - 1);
    }
    FKeys[I] = Key, FValues[I] = Value, ++FCount;
    return {Value, true};
  }

 private:
  static constexpr uint64_t kEmpty = ~uint64_t(0);
  size_t Slot(uint64_t Key) const { return size_t((Key * 0x9E3779B97F4A7C15ull) >> 20) & (FKeys.size() - 1); }
  void Grow() {
    std::vector<uint64_t> Keys(FKeys.size() * 2, kEmpty);
    std::vector<int> Values(Keys.size());
    std::swap(Keys, FKeys), std::swap(Values, FValues);
    FCount = 0;
    for (size_t I = 0; I < Keys.size(); ++I)
      if (Keys[I] != kEmpty) Insert(Keys[I], Values[I]);
  }
  std::vector<uint64_t> FKeys;
  std::vector<int> FValues;
  size_t FCount = 0;
};

struct TEntry {
  double F, G;
  int State;
};

// Lower cost first; among equal costs the deeper state, which keeps the search on one
// of many equally good routes instead of widening over all of them.
struct TLater {
  bool operator()(const TEntry& A, const TEntry& B) const {
    if (A.F != B.F) return A.F > B.F;
    if (A.G != B.G) return A.G < B.G;
    return A.State > B.State;
  }
};

class TSearch {
 public:
  TSearch(const TVisibilityGraph& Graph, const TSearchEnds& Ends, TSearchSpace& Space)
      : FGraph(Graph), FEnds(Ends), FSpace(Space) {}
  std::optional<TArrRoutePoint> Run();

 private:
  const TGraphSegment& Seg(int I) const {
    const int N = int(FGraph.Segments().size());
    return I < N ? FGraph.Segments()[size_t(I)] : FTemp[size_t(I - N)];
  }
  int LineOf(const TRoutePoint& P, bool Horizontal);
  int NodeOf(const TRoutePoint& P, int H, int V, int HPos = -1, int VPos = -1);
  // The next vertex from node N along direction D, or -1.
  int Next(int N, TRouteDir D);
  void Push(int State, double G, int From);
  double Estimate(const TRoutePoint& P, TRouteDir D) const;

  int AddNode(const TRoutePoint& P, int H, int V, int HPos, int VPos);

  const TVisibilityGraph& FGraph;
  const TSearchEnds& FEnds;
  TSearchSpace& FSpace;
  std::vector<TGraphSegment> FTemp;
  std::vector<TNode> FNodes;
  TNodeTable FNodeIds;
  // Per state (node * 4 + direction): best cost so far and where it came from.
  std::vector<double> FCost;
  std::vector<int> FFrom;
  std::priority_queue<TEntry, std::vector<TEntry>, TLater> FOpen;
  double FGoalCost = -1;
  int FGoalFrom = -1;
};

// The graph's segment through P, or a line of the search's own (its crossings with the
// graph and with the other own lines found now).
int TSearch::LineOf(const TRoutePoint& P, bool Horizontal) {
  const int S = FGraph.SegmentHolding(P, Horizontal);
  if (S >= 0) return S;
  FTemp.push_back(FGraph.LineThrough(P, Horizontal));
  FGraph.CrossingsOf(FTemp.back());
  return int(FGraph.Segments().size() + FTemp.size() - 1);
}

int TSearch::AddNode(const TRoutePoint& P, int H, int V, int HPos, int VPos) {
  FNodes.push_back({P, H, V, HPos, VPos});
  FCost.insert(FCost.end(), 4, -1);
  FFrom.insert(FFrom.end(), 4, -1);
  return int(FNodes.size()) - 1;
}

// A crossing of two graph segments is found by its vertex number; one on a line of the
// search's own, by the pair of segments.
int TSearch::NodeOf(const TRoutePoint& P, int H, int V, int HPos, int VPos) {
  const int NG = int(FGraph.Segments().size());
  if (H < NG && V < NG) {
    if (HPos < 0) {
      const auto& C = Seg(H).Crossings;
      HPos = int(std::lower_bound(C.begin(), C.end(), P.X, [](const TCrossing& X, double A) { return X.At < A; }) - C.begin());
      while (C[size_t(HPos)].Seg != V) ++HPos;
    }
    const size_t Vertex = size_t(FGraph.VertexOf(H, HPos));
    if (FSpace.Stamp[Vertex] != FSpace.Search) FSpace.Stamp[Vertex] = FSpace.Search, FSpace.Node[Vertex] = AddNode(P, H, V, HPos, VPos);
    return FSpace.Node[Vertex];
  }
  const uint64_t Key = (uint64_t(uint32_t(H)) << 32) | uint32_t(V);
  const auto [Id, Added] = FNodeIds.Insert(Key, int(FNodes.size()));
  if (Added) AddNode(P, H, V, HPos, VPos);
  return Id;
}

int TSearch::Next(int N, TRouteDir D) {
  const TNode Node = FNodes[size_t(N)];
  const bool Horz = IsHorizontal(D);
  const int SI = Horz ? Node.H : Node.V;
  const TGraphSegment& S = Seg(SI);
  const double Along = Horz ? Node.P.X : Node.P.Y;
  const bool Up = (Horz ? StepX(D) : StepY(D)) > 0;
  const int Step = Up ? 1 : -1;
  const auto& C = S.Crossings;
  int K = Horz ? Node.HPos : Node.VPos;
  if (K < 0)
    K = int(std::lower_bound(C.begin(), C.end(), Along, [](const TCrossing& X, double V) { return X.At < V; }) - C.begin()) - (Up ? 0 : 1);
  while (K >= 0 && K < int(C.size()) && C[size_t(K)].At == Along) K += Step;
  double Best = Up ? S.To : S.From;
  int BestSeg = -1, BestPos = -1, BestBack = -1;
  if (K >= 0 && K < int(C.size()) && (Up ? C[size_t(K)].At <= Best : C[size_t(K)].At >= Best))
    Best = C[size_t(K)].At, BestSeg = C[size_t(K)].Seg, BestPos = K, BestBack = C[size_t(K)].Back;
  // The search's own lines cross the graph's segments without being in their lists.
  const int NG = int(FGraph.Segments().size());
  for (int T = 0; T < int(FTemp.size()); ++T) {
    const TGraphSegment& L = FTemp[size_t(T)];
    if (L.Horizontal == Horz || SI == NG + T) continue;
    if (!(L.From <= S.At && S.At <= L.To)) continue;
    if ((Up ? (L.At > Along && L.At < Best) : (L.At < Along && L.At > Best)) || (L.At == Best && BestSeg < 0 && L.At != Along))
      Best = L.At, BestSeg = NG + T, BestPos = -1, BestBack = -1;
  }
  if (BestSeg < 0) return -1;
  const TRoutePoint P = Horz ? TRoutePoint{Best, S.At} : TRoutePoint{S.At, Best};
  return Horz ? NodeOf(P, SI, BestSeg, BestPos, BestBack) : NodeOf(P, BestSeg, SI, BestBack, BestPos);
}

// The lower bound weighted up: the search then settles for a route at most that factor
// dearer than the cheapest (and in practice within a few percent), for a fraction of the
// states; in drawings where routes must bend around many boxes the plain bound explores
// most of the graph.
double TSearch::Estimate(const TRoutePoint& P, TRouteDir D) const {
  return kEstimateWeight *
         (std::fabs(FEnds.To.X - P.X) + std::fabs(FEnds.To.Y - P.Y) + kBendCost * FewestBends(P, D, FEnds.To, FEnds.ToDir));
}

void TSearch::Push(int State, double G, int From) {
  double& Cost = FCost[size_t(State)];
  if (Cost >= 0 && Cost <= G) return;
  Cost = G;
  FFrom[size_t(State)] = From;
  FOpen.push({G + Estimate(FNodes[size_t(State / 4)].P, TRouteDir(State % 4)), G, State});
}

std::optional<TArrRoutePoint> TSearch::Run() {
  const size_t Vertices = size_t(FGraph.VertexCount());
  if (FSpace.Stamp.size() < Vertices) FSpace.Stamp.resize(Vertices, 0), FSpace.Node.resize(Vertices, -1);
  if (++FSpace.Search == 0) std::fill(FSpace.Stamp.begin(), FSpace.Stamp.end(), 0), FSpace.Search = 1;
  if (FGraph.Index().Blocked(FEnds.From) || FGraph.Index().Blocked(FEnds.To)) return std::nullopt;
  const int Start = NodeOf(FEnds.From, LineOf(FEnds.From, true), LineOf(FEnds.From, false));
  LineOf(FEnds.To, true);
  LineOf(FEnds.To, false);
  for (TRouteDir D = 0; D < 4; ++D)
    if (FEnds.FromDir == kNoDir || FEnds.FromDir == D) Push(Start * 4 + D, 0, -1);
  if (FEnds.From == FEnds.To && FEnds.ToDir == kNoDir) return TArrRoutePoint{FEnds.From, FEnds.To};
  while (!FOpen.empty()) {
    const TEntry E = FOpen.top();
    FOpen.pop();
    if (E.State < 0) break;
    if (E.G != FCost[size_t(E.State)]) continue;
    const int N = E.State / 4;
    const TRouteDir D = TRouteDir(E.State % 4);
    if (FNodes[size_t(N)].P == FEnds.To) {
      const int T = Turns(D, FEnds.ToDir);
      if (T < 2 && (FGoalCost < 0 || E.G + T * kBendCost < FGoalCost)) {
        FGoalCost = E.G + T * kBendCost;
        FGoalFrom = E.State;
        FOpen.push({FGoalCost, FGoalCost, -1});
      }
    }
    for (TRouteDir ND = 0; ND < 4; ++ND) {
      // No U-turns; a free start has a state for each direction, so it may leave by any.
      if (ND == Reverse(D)) continue;
      const int M = Next(N, ND);
      if (M < 0) continue;
      const TRoutePoint& A = FNodes[size_t(N)].P;
      const TRoutePoint& B = FNodes[size_t(M)].P;
      Push(M * 4 + ND, E.G + std::fabs(B.X - A.X) + std::fabs(B.Y - A.Y) + (ND != D ? kBendCost : 0), E.State);
    }
  }
  if (FGoalFrom < 0) return std::nullopt;
  TArrRoutePoint R;
  for (int S = FGoalFrom; S >= 0; S = FFrom[size_t(S)]) R.push_back(FNodes[size_t(S / 4)].P);
  std::reverse(R.begin(), R.end());
  if (R.size() == 1) R.push_back(R.front());
  return R;
}

}  // namespace

std::optional<TArrRoutePoint> FindRoute(const TVisibilityGraph& Graph, const TSearchEnds& Ends, TSearchSpace& Space) {
  return TSearch(Graph, Ends, Space).Run();
}
