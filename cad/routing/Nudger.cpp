#include "cad/routing/Nudger.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <tuple>

namespace {

struct TSegment {
  int Route, Index, Key;
  double At, Lo, Hi;
  // Where the route goes at each end: -1 towards lower coordinates, +1 higher, 0 neither.
  int LoTurn, HiTurn;
  // A pinned end's coordinate this segment must stay on its side of, if any.
  double Pin;
  bool HasPin;
  // A route's first or last leg (it holds an end), or a segment of a route that keeps its
  // vertices: it does not move.
  bool Fixed;
  // The line it is placed from, and the line it came on.
  double Target, Line;
};

int Sign(double V) { return V < 0 ? -1 : V > 0 ? 1 : 0; }

bool Moves(const std::vector<char>& Movable, int Route) { return Movable.empty() || Movable[size_t(Route)]; }

// Segments of one orientation; a route's first and last are fixed, and so is every segment of
// a route that does not move.
std::vector<TSegment> Collect(const std::vector<TArrRoutePoint>& Routes, const std::vector<int>& Keys,
                              const std::vector<char>& Movable, const std::vector<TSegmentSpan>& Spans, bool Horz) {
  std::vector<TSegment> Out;
  for (int R = 0; R < int(Routes.size()); ++R) {
    const TArrRoutePoint& P = Routes[size_t(R)];
    const int N = int(P.size());
    const TSegmentSpan Span = Spans.empty() ? TSegmentSpan{} : Spans[size_t(R)];
    for (int I = 0; I + 1 < N; ++I) {
      const TRoutePoint &A = P[size_t(I)], &B = P[size_t(I + 1)];
      if (Horz ? A.Y != B.Y : A.X != B.X) continue;
      TSegment S{};
      S.Route = R, S.Index = I, S.Key = Keys[size_t(R)];
      S.At = Horz ? A.Y : A.X;
      const double CA = Horz ? A.X : A.Y, CB = Horz ? B.X : B.Y;
      const auto TurnAt = [&](int Neighbour) {
        const TRoutePoint& Q = P[size_t(Neighbour)];
        return Sign((Horz ? Q.Y : Q.X) - S.At);
      };
      S.Lo = std::min(CA, CB), S.Hi = std::max(CA, CB);
      S.Fixed = I == 0 || I + 2 == N || !Moves(Movable, R) || I < Span.From || I >= Span.To;
      S.Target = S.Line = S.At;
      const int TA = I > 0 ? TurnAt(I - 1) : 0, TB = I + 2 < N ? TurnAt(I + 2) : 0;
      S.LoTurn = CA <= CB ? TA : TB;
      S.HiTurn = CA <= CB ? TB : TA;
      if (!S.Fixed && (I == 1 || I + 2 == N - 1)) {
        const TRoutePoint& End = I == 1 ? P.front() : P.back();
        S.Pin = Horz ? End.Y : End.X;
        S.HasPin = true;
      }
      Out.push_back(S);
    }
  }
  return Out;
}

bool Overlap(const TSegment& A, const TSegment& B) { return std::min(A.Hi, B.Hi) - std::max(A.Lo, B.Lo) > 0; }

// Negative when A belongs below B: at each end of their shared stretch, the one that turns
// off there should lie on the side it turns to.
int Compare(const TSegment& A, const TSegment& B) {
  if (A.At != B.At) return A.At < B.At ? -1 : 1;
  int V = 0;
  if (A.Lo > B.Lo) V += A.LoTurn < 0 ? -1 : 1;
  else if (B.Lo > A.Lo) V += B.LoTurn < 0 ? 1 : -1;
  else V += Sign(A.LoTurn - B.LoTurn);
  if (A.Hi < B.Hi) V += A.HiTurn < 0 ? -1 : 1;
  else if (B.Hi < A.Hi) V += B.HiTurn < 0 ? 1 : -1;
  else V += Sign(A.HiTurn - B.HiTurn);
  if (V != 0) return V;
  if (A.Key != B.Key) return A.Key < B.Key ? -1 : 1;
  return A.Index < B.Index ? -1 : A.Index > B.Index ? 1 : 0;
}

// The free band across one segment: the nearest obstacle sides and pinned end on either side
// of its stretch.
void Band(const TSegment& S, bool Horz, const TBoxIndex& Obstacles, double Reach, double& Lo, double& Hi) {
  Lo = -std::numeric_limits<double>::infinity(), Hi = std::numeric_limits<double>::infinity();
  const TRouteBox Area = Horz ? TRouteBox{S.Lo, S.Target - Reach, S.Hi, S.Target + Reach}
                              : TRouteBox{S.Target - Reach, S.Lo, S.Target + Reach, S.Hi};
  Obstacles.ForEachMeeting(Area, [&](int I) {
    const TRouteBox& B = Obstacles.Boxes()[size_t(I)];
    const double BL = Horz ? B.Left : B.Top, BR = Horz ? B.Right : B.Bottom;
    if (!(BL < S.Hi && S.Lo < BR)) return;
    const double Near = Horz ? B.Top : B.Left, Far = Horz ? B.Bottom : B.Right;
    if (Far <= S.Target) Lo = std::max(Lo, Far);
    else if (Near >= S.Target) Hi = std::min(Hi, Near);
  });
  if (S.HasPin && S.Pin < S.Target) Lo = std::max(Lo, S.Pin);
  if (S.HasPin && S.Pin > S.Target) Hi = std::min(Hi, S.Pin);
}

// The pairs of a channel's members that must keep apart, by their places in the channel's
// order: Before[J] lists the earlier members J must keep above, in one flat array
// (Starts[J] .. Starts[J + 1]).
struct TPairs {
  std::vector<size_t> Starts, Items;
};

TPairs PairsOf(size_t K, const std::vector<std::pair<size_t, size_t>>& Pairs) {
  TPairs P;
  P.Starts.assign(K + 1, 0);
  for (const auto& [A, B] : Pairs) ++P.Starts[std::max(A, B) + 1];
  for (size_t J = 0; J < K; ++J) P.Starts[J + 1] += P.Starts[J];
  P.Items.resize(Pairs.size());
  std::vector<size_t> Fill(P.Starts.begin(), P.Starts.end() - 1);
  for (const auto& [A, B] : Pairs) P.Items[Fill[std::max(A, B)]++] = std::min(A, B);
  return P;
}

// Positions for a channel's members in their order: each pair keeps Spacing, inside the free
// band across its own stretch, Keep from its sides; fixed legs stay. These are difference
// constraints, whose solutions are closed under componentwise min and max: passes in order
// give the lowest (Least) and highest (Most) solution, and pushes from the members' own
// lines upwards and downwards give two more whose mean stays feasible; that mean clamped
// between Least and Most is the placement. False when the band is too narrow.
bool TryPlace(std::vector<TSegment*>& C, const TPairs& P, const std::vector<double>& Lo, const std::vector<double>& Hi,
              double Spacing, double Keep, bool Force) {
  const size_t K = C.size();
  std::vector<double> Min(K), Max(K), Least(K), Most(K), Up(K), Down(K);
  for (size_t I = 0; I < K; ++I) {
    const double Room = std::min(Keep, (Hi[I] - Lo[I]) / 4);
    Min[I] = std::min(C[I]->Target, Lo[I] + Room), Max[I] = std::max(C[I]->Target, Hi[I] - Room);
    if (C[I]->Fixed) Min[I] = Max[I] = C[I]->Target;
  }
  bool Fits = true;
  for (size_t J = 0; J < K; ++J) {
    Least[J] = Min[J], Up[J] = C[J]->Target;
    for (size_t X = P.Starts[J]; X < P.Starts[J + 1]; ++X)
      Least[J] = std::max(Least[J], Least[P.Items[X]] + Spacing), Up[J] = std::max(Up[J], Up[P.Items[X]] + Spacing);
    if (Least[J] > Max[J] + 1e-9) Fits = false;
  }
  if (!Fits && !Force) return false;
  for (size_t J = 0; J < K; ++J) Most[J] = Max[J], Down[J] = C[J]->Target;
  for (size_t J = K; J-- > 0;)
    for (size_t X = P.Starts[J]; X < P.Starts[J + 1]; ++X) {
      const size_t I = P.Items[X];
      Most[I] = std::min(Most[I], Most[J] - Spacing), Down[I] = std::min(Down[I], Down[J] - Spacing);
    }
  for (size_t I = 0; I < K; ++I) {
    const double Mean = (Up[I] + Down[I]) / 2;
    C[I]->At = C[I]->Fixed ? C[I]->Target : Fits ? std::clamp(Mean, Least[I], Most[I]) : std::clamp(Mean, Min[I], Max[I]);
  }
  return Fits;
}

// The free band across each member's stretch, found once however often Solve places the
// member: Place clamps it to a reach of its own, never farther than 120 units and twice the
// margin, and a band looked for that far clamps to what a nearer look finds.
class TBands {
 public:
  TBands(const std::vector<TSegment>& Segs, bool Horz, const TBoxIndex& Obstacles, double Margin)
      : FSegs(Segs), FHorz(Horz), FObstacles(Obstacles), FReach(120 + 2 * Margin), FLo(Segs.size()), FHi(Segs.size()),
        FHas(Segs.size(), 0) {}
  // The band of member I (a place in Segs) within Reach of its line.
  void Of(size_t I, double Reach, double& Lo, double& Hi) {
    if (!FHas[I]) Band(FSegs[I], FHorz, FObstacles, FReach, FLo[I], FHi[I]), FHas[I] = 1;
    const double T = FSegs[I].Target;
    Lo = std::max(FLo[I], T - Reach), Hi = std::min(FHi[I], T + Reach);
  }

 private:
  const std::vector<TSegment>& FSegs;
  bool FHorz;
  const TBoxIndex& FObstacles;
  double FReach;
  std::vector<double> FLo, FHi;
  std::vector<char> FHas;
};

// The margin and the preferred spacing give way, in steps, where the channel is too narrow
// for them. C holds the members at the places M of Segs; Pairs are places in C. A fixed
// member's band matters only to the fallback order below, so it is looked for only there.
void Place(std::vector<TSegment*>& C, const std::vector<size_t>& M, const std::vector<std::pair<size_t, size_t>>& Pairs,
           TBands& Bands, double Margin) {
  std::vector<double> Lo(C.size()), Hi(C.size());
  // Boxes farther than Reach do not matter; nor does a member move farther than that.
  const double Reach = std::min(double(C.size()) * kChannelSpacing, 120.0) + 2 * Margin;
  for (size_t I = 0; I < C.size(); ++I)
    if (C[I]->Fixed) Lo[I] = Hi[I] = C[I]->Target;
    else Bands.Of(M[I], Reach, Lo[I], Hi[I]);
  const double Steps[][2] = {{kChannelSpacing, Margin}, {kChannelSpacing, Margin / 2}, {kLeastSpacing, Margin / 2},
                             {kLeastSpacing, kLeastSpacing / 2}, {kLeastSpacing, 1}};
  const TPairs P = PairsOf(C.size(), Pairs);
  for (const auto& [Spacing, Keep] : Steps)
    if (TryPlace(C, P, Lo, Hi, Spacing, Keep, false)) return;
  for (size_t I = 0; I < C.size(); ++I)
    if (C[I]->Fixed) Bands.Of(M[I], Reach, Lo[I], Hi[I]);
  // The order that crosses least may not fit the bands (a member held low by its end above
  // one held high): then order by where the bands lie.
  std::vector<size_t> Ix(C.size()), Place(C.size());
  for (size_t I = 0; I < Ix.size(); ++I) Ix[I] = I;
  const auto Centre = [&](size_t I) { return (Lo[I] + Hi[I]) / 2; };
  std::stable_sort(Ix.begin(), Ix.end(), [&](size_t A, size_t B) { return Centre(A) < Centre(B); });
  std::vector<TSegment*> D;
  std::vector<double> DL, DH;
  for (size_t I = 0; I < Ix.size(); ++I) D.push_back(C[Ix[I]]), DL.push_back(Lo[Ix[I]]), DH.push_back(Hi[Ix[I]]), Place[Ix[I]] = I;
  std::vector<std::pair<size_t, size_t>> DPairs;
  for (const auto& [A, B] : Pairs) DPairs.push_back({Place[A], Place[B]});
  const TPairs DP = PairsOf(D.size(), DPairs);
  for (const auto& [Spacing, Keep] : Steps)
    if (TryPlace(D, DP, DL, DH, Spacing, Keep, false)) return;
  TryPlace(C, P, Lo, Hi, kLeastSpacing, 1, true);
}

struct TUnion {
  std::vector<int> Parent;
  explicit TUnion(size_t N) : Parent(N) { for (size_t I = 0; I < N; ++I) Parent[I] = int(I); }
  int Find(int I) { while (Parent[size_t(I)] != I) I = Parent[size_t(I)] = Parent[size_t(Parent[size_t(I)])]; return I; }
  bool Join(int A, int B) { A = Find(A), B = Find(B); if (A == B) return false; Parent[size_t(std::max(A, B))] = std::min(A, B); return true; }
};

// Two members that must keep apart: overlapping stretches closer than the least spacing,
// not both fixed (legs of one end may share, and fixed legs cannot move anyway).
bool Clash(const TSegment& A, const TSegment& B) {
  return A.Route != B.Route && !(A.Fixed && B.Fixed) && std::fabs(A.At - B.At) < kLeastSpacing - 1e-9 && Overlap(A, B);
}

// The pairs of members (places in Segs, the lower first) met so far: open addressing, as
// each round of Solve looks up every pair that clashes.
class TPairSet {
 public:
  explicit TPairSet(size_t Members) : FMembers(Members), FKeys(1024, kEmpty) {}
  // False when the pair was there already.
  bool Insert(size_t A, size_t B) {
    if (2 * (FCount + 1) > FKeys.size()) Grow();
    return Put(uint64_t(A) * FMembers + B);
  }

 private:
  static constexpr uint64_t kEmpty = ~uint64_t(0);
  bool Put(uint64_t Key) {
    size_t I = size_t((Key * 0x9E3779B97F4A7C15ull) >> 20) & (FKeys.size() - 1);
    for (; FKeys[I] != kEmpty; I = (I + 1) & (FKeys.size() - 1))
      if (FKeys[I] == Key) return false;
    FKeys[I] = Key, ++FCount;
    return true;
  }
  void Grow() {
    std::vector<uint64_t> Keys(FKeys.size() * 2, kEmpty);
    std::swap(Keys, FKeys);
    FCount = 0;
    for (const uint64_t K : Keys)
      if (K != kEmpty) Put(K);
  }
  uint64_t FMembers;
  std::vector<uint64_t> FKeys;
  size_t FCount = 0;
};

// Pairs of members (by place in Segs) that clash where they are now. Fixed members never
// leave their lines, and two of them never clash, so only the movable ones are sorted anew
// each time, and each looks for the fixed ones beside it in the list sorted once.
class TClashes {
 public:
  explicit TClashes(const std::vector<TSegment>& Segs) : FSegs(Segs) {
    for (size_t I = 0; I < Segs.size(); ++I) (Segs[I].Fixed ? FFixed : FMovable).push_back(I);
    std::sort(FFixed.begin(), FFixed.end(), [&](size_t A, size_t B) { return Segs[A].At < Segs[B].At; });
  }
  std::vector<std::pair<size_t, size_t>> Now() {
    const std::vector<TSegment>& Segs = FSegs;
    std::sort(FMovable.begin(), FMovable.end(), [&](size_t A, size_t B) { return Segs[A].At < Segs[B].At || (Segs[A].At == Segs[B].At && A < B); });
    std::vector<std::pair<size_t, size_t>> Out;
    const auto Add = [&](size_t A, size_t B) {
      if (Clash(Segs[A], Segs[B])) Out.push_back({std::min(A, B), std::max(A, B)});
    };
    for (size_t I = 0; I < FMovable.size(); ++I) {
      const double At = Segs[FMovable[I]].At;
      for (size_t J = I + 1; J < FMovable.size() && Segs[FMovable[J]].At - At < kLeastSpacing; ++J) Add(FMovable[I], FMovable[J]);
      auto F = std::lower_bound(FFixed.begin(), FFixed.end(), At - kLeastSpacing, [&](size_t K, double V) { return Segs[K].At < V; });
      for (; F != FFixed.end() && Segs[*F].At < At + kLeastSpacing; ++F) Add(FMovable[I], *F);
    }
    return Out;
  }

 private:
  const std::vector<TSegment>& FSegs;
  std::vector<size_t> FFixed, FMovable;
};

// Segs come ordered by their lines; members of one line are ordered to cross least. The
// channels are the groups of members joined by pairs that must keep apart: at first those
// sharing a line, then, as spreading pushes members onto other lines, those that clash
// there too; each round places again only the channels that gained pairs. Every member of a
// channel of two or more is in one of its pairs.
void Solve(std::vector<TSegment>& Segs, bool Horz, const TBoxIndex& Obstacles, double Margin) {
  for (size_t First = 0; First < Segs.size();) {
    size_t Last = First + 1;
    while (Last < Segs.size() && Segs[Last].Target == Segs[First].Target) ++Last;
    for (size_t I = First + 1; I < Last; ++I)
      for (size_t J = I; J > First && Compare(Segs[J], Segs[J - 1]) < 0; --J) std::swap(Segs[J], Segs[J - 1]);
    First = Last;
  }
  TUnion U(Segs.size());
  TBands Bands(Segs, Horz, Obstacles, Margin);
  TClashes Clashes(Segs);
  std::vector<char> Redo(Segs.size(), 0);
  std::vector<std::pair<size_t, size_t>> Pairs = Clashes.Now();
  TPairSet Known(Segs.size());
  for (const auto& [A, B] : Pairs) Known.Insert(A, B), U.Join(int(A), int(B)), Redo[size_t(U.Find(int(A)))] = 1;
  // Where each member stands in the channel being placed, -1 outside it.
  std::vector<int> PlaceOf(Segs.size(), -1);
  for (int Round = 0; Round < 6; ++Round) {
    std::map<int, std::vector<std::pair<size_t, size_t>>> Own;
    for (const auto& [A, B] : Pairs)
      if (const int Root = U.Find(int(A)); Redo[size_t(Root)]) Own[Root].push_back({A, B});
    for (const auto& [Root, Channel] : Own) {
      Redo[size_t(Root)] = 0;
      // Members are listed in the order of Segs; pairs are turned into places among them.
      std::vector<size_t> M;
      for (const auto& [A, B] : Channel)
        for (const size_t X : {A, B})
          if (PlaceOf[X] < 0) PlaceOf[X] = 0, M.push_back(X);
      std::sort(M.begin(), M.end());
      std::vector<TSegment*> C;
      for (size_t I = 0; I < M.size(); ++I) PlaceOf[M[I]] = int(I), C.push_back(&Segs[M[I]]), Segs[M[I]].At = Segs[M[I]].Target;
      std::vector<std::pair<size_t, size_t>> Local;
      for (const auto& [A, B] : Channel) Local.push_back({size_t(PlaceOf[A]), size_t(PlaceOf[B])});
      Place(C, M, Local, Bands, Margin);
      for (const size_t X : M) PlaceOf[X] = -1;
    }
    bool Grew = false;
    for (const auto& E : Clashes.Now()) {
      if (!Known.Insert(E.first, E.second)) continue;
      U.Join(int(E.first), int(E.second));
      Redo[size_t(U.Find(int(E.first)))] = 1;
      Pairs.push_back(E);
      Grew = true;
    }
    if (!Grew) break;
  }
}

// The fixed members sorted by line, for the searches below.
struct TFixedLines {
  std::vector<const TSegment*> Items;
  explicit TFixedLines(const std::vector<TSegment>& Segs) {
    for (const TSegment& S : Segs)
      if (S.Fixed) Items.push_back(&S);
    std::sort(Items.begin(), Items.end(), [](const TSegment* A, const TSegment* B) { return A->At < B->At; });
  }
  // Calls Visit for each fixed member of another route whose line lies within Reach of At
  // and whose stretch overlaps S's.
  template <typename F>
  void Near(const TSegment& S, double At, double Reach, F&& Visit) const {
    auto It = std::lower_bound(Items.begin(), Items.end(), At - Reach, [](const TSegment* A, double V) { return A->At < V; });
    for (; It != Items.end() && (*It)->At <= At + Reach; ++It)
      if ((*It)->Route != S.Route && Overlap(**It, S)) Visit(**It);
  }
};

// Only what the movable members can reach takes part: the movable segments, and the fixed
// segments whose lines lie near a movable member's.
std::vector<TSegment> NearMovable(const std::vector<TSegment>& Segs, double Reach) {
  std::vector<const TSegment*> Free;
  for (const TSegment& S : Segs)
    if (!S.Fixed) Free.push_back(&S);
  std::sort(Free.begin(), Free.end(), [](const TSegment* A, const TSegment* B) { return A->At < B->At; });
  // What lies beside every movable member's stretch is left out at once.
  double Lo = std::numeric_limits<double>::infinity(), Hi = -Lo;
  for (const TSegment* F : Free) Lo = std::min(Lo, F->Lo), Hi = std::max(Hi, F->Hi);
  std::vector<TSegment> Out;
  for (const TSegment& S : Segs) {
    bool Keep = !S.Fixed;
    if (!Keep && (S.Hi <= Lo || S.Lo >= Hi)) continue;
    auto It = std::lower_bound(Free.begin(), Free.end(), S.At - Reach, [](const TSegment* A, double V) { return A->At < V; });
    for (; !Keep && It != Free.end() && (*It)->At <= S.At + Reach; ++It) Keep = Overlap(**It, S);
    if (Keep) Out.push_back(S);
  }
  return Out;
}

// A movable member that would run on or beside a fixed one moves first to the nearest line
// that keeps the spacing from every fixed member across its stretch, inside its free band;
// the spreading then works from there. A member with no such line stays. The fixed members
// that matter to one member are read once, in line order.
void FitBetweenFixed(std::vector<TSegment>& Segs, bool Horz, const TBoxIndex& Obstacles, double Margin) {
  const TFixedLines Fixed(Segs);
  const double Reach = SpreadReach(Margin);
  std::vector<double> Lines;
  for (TSegment& S : Segs) {
    if (S.Fixed) continue;
    bool Crowded = false;
    Fixed.Near(S, S.Target, kChannelSpacing - 1e-9, [&](const TSegment&) { Crowded = true; });
    if (!Crowded) continue;
    double Lo, Hi;
    Band(S, Horz, Obstacles, Reach, Lo, Hi);
    const double Room = std::min(Margin, (Hi - Lo) / 4);
    Lo = std::max(Lo + Room, S.Target - Reach), Hi = std::min(Hi - Room, S.Target + Reach);
    Lines.clear();
    Fixed.Near(S, S.Target, Reach + kChannelSpacing, [&](const TSegment& F) { Lines.push_back(F.At); });
    for (const double Spacing : {kChannelSpacing, kLeastSpacing}) {
      const double Keep = Spacing - 1e-9;
      const auto Clear = [&](double At) {
        if (At < Lo || At > Hi) return false;
        const auto It = std::lower_bound(Lines.begin(), Lines.end(), At - Keep);
        return It == Lines.end() || *It > At + Keep;
      };
      double Best = 0, BestDistance = -1;
      for (const double Line : Lines) {
        if (std::fabs(Line - S.Target) > Reach) continue;
        for (const double At : {Line - Spacing, Line + Spacing}) {
          const double Distance = std::fabs(At - S.Target);
          if ((BestDistance < 0 || Distance < BestDistance || (Distance == BestDistance && At < Best)) && Clear(At))
            Best = At, BestDistance = Distance;
        }
      }
      if (BestDistance >= 0) {
        S.Target = S.At = Best;
        break;
      }
    }
  }
}

}  // namespace

// As far as Place lets a member move from its line, with room for a neighbour beyond.
double SpreadReach(double Margin) { return 120 + 2 * Margin + kChannelSpacing; }

std::vector<TArrRoutePoint> NudgeRoutes(const std::vector<TArrRoutePoint>& Routes, const std::vector<int>& Keys,
                                        const std::vector<char>& Movable, const TBoxIndex& Obstacles, double Margin,
                                        const std::vector<TSegmentSpan>& Spans) {
  std::vector<TArrRoutePoint> Out = Routes;
  const bool AllMove = std::all_of(Movable.begin(), Movable.end(), [](char M) { return M != 0; }) &&
                       std::all_of(Spans.begin(), Spans.end(), [](const TSegmentSpan& S) { return S.From == 0 && S.To == TSegmentSpan{}.To; });
  for (const bool Horz : {true, false}) {
    // The second orientation sees the stretches the first one left.
    std::vector<TSegment> Segs = Collect(Out, Keys, Movable, Spans, Horz);
    if (!AllMove) {
      Segs = NearMovable(Segs, SpreadReach(Margin));
      FitBetweenFixed(Segs, Horz, Obstacles, Margin);
    }
    // In an order of their own, so that the order of the routes does not matter.
    std::sort(Segs.begin(), Segs.end(), [](const TSegment& A, const TSegment& B) {
      return std::tie(A.Target, A.Lo, A.Key, A.Index) < std::tie(B.Target, B.Lo, B.Key, B.Index);
    });
    Solve(Segs, Horz, Obstacles, Margin);
    for (const TSegment& S : Segs) {
      if (S.Fixed || S.At == S.Line) continue;
      TArrRoutePoint& P = Out[size_t(S.Route)];
      for (int E : {S.Index, S.Index + 1}) (Horz ? P[size_t(E)].Y : P[size_t(E)].X) = S.At;
    }
  }
  for (size_t R = 0; R < Out.size(); ++R)
    if (Moves(Movable, int(R))) SimplifyRoute(Out[R]);
  return Out;
}

TFixedRoutes::TFixedRoutes(const std::vector<TArrRoutePoint>& Routes, const std::vector<char>& Movable) {
  for (size_t R = 0; R < Routes.size(); ++R)
    if (!Moves(Movable, int(R))) File(Routes[R], false);
  for (auto& L : FLines) std::sort(L.begin(), L.end(), [](const TItem& A, const TItem& B) { return A.At < B.At; });
}

void TFixedRoutes::Add(const TArrRoutePoint& Route) { File(Route, true); }

void TFixedRoutes::File(const TArrRoutePoint& Route, bool InOrder) {
  for (size_t I = 0; I + 1 < Route.size(); ++I) {
    const TRoutePoint &A = Route[I], &B = Route[I + 1];
    const bool H = A.Y == B.Y;
    const TItem Item{H ? A.Y : A.X, H ? std::min(A.X, B.X) : std::min(A.Y, B.Y), H ? std::max(A.X, B.X) : std::max(A.Y, B.Y),
                     I == 0 || I + 2 == Route.size()};
    std::vector<TItem>& L = FLines[H ? 0 : 1];
    if (!InOrder) L.push_back(Item);
    else L.insert(std::upper_bound(L.begin(), L.end(), Item.At, [](double V, const TItem& T) { return V < T.At; }), Item);
  }
}

bool TFixedRoutes::RunsClear(const TArrRoutePoint& Route, const TBoxIndex& Obstacles) const {
  for (size_t I = 0; I + 1 < Route.size(); ++I) {
    const TRoutePoint &A = Route[I], &B = Route[I + 1];
    const TRouteBox Span{std::min(A.X, B.X), std::min(A.Y, B.Y), std::max(A.X, B.X), std::max(A.Y, B.Y)};
    bool Inside = false;
    Obstacles.ForEachMeeting(Span, [&](int K) {
      const TRouteBox& O = Obstacles.Boxes()[size_t(K)];
      Inside = Inside || (O.Left < Span.Right && Span.Left < O.Right && O.Top < Span.Bottom && Span.Top < O.Bottom) ||
               (Span.Left == Span.Right && O.Left < Span.Left && Span.Left < O.Right && O.Top < Span.Bottom && Span.Top < O.Bottom) ||
               (Span.Top == Span.Bottom && O.Top < Span.Top && Span.Top < O.Bottom && O.Left < Span.Right && Span.Left < O.Right);
    });
    if (Inside) return false;
    const bool H = A.Y == B.Y, Leg = I == 0 || I + 2 == Route.size();
    const double At = H ? A.Y : A.X, Lo = H ? Span.Left : Span.Top, Hi = H ? Span.Right : Span.Bottom;
    const std::vector<TItem>& L = FLines[H ? 0 : 1];
    const double Near = kLeastSpacing - 1e-9;
    auto It = std::upper_bound(L.begin(), L.end(), At - Near, [](double V, const TItem& T) { return V < T.At; });
    for (; It != L.end() && It->At < At + Near; ++It)
      if (!(Leg && It->Leg) && std::min(Hi, It->Hi) - std::max(Lo, It->Lo) > 0) return false;
  }
  return true;
}
