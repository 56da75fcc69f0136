#include "cad/routing/VisibilityGraph.h"

#include <algorithm>
#include <cmath>

TGraphSegment TVisibilityGraph::LineThrough(const TRoutePoint& P, bool Horizontal) const {
  TGraphSegment S;
  S.Horizontal = Horizontal;
  S.At = Horizontal ? P.Y : P.X;
  S.From = FIndex.RayEnd(P, Horizontal ? 2 : 3);
  S.To = FIndex.RayEnd(P, Horizontal ? 0 : 1);
  return S;
}

// A side contributes the free runs through its two corners (one when they are the same run);
// a corner inside another box contributes nothing.
void TVisibilityGraph::AddSide(bool Horizontal, double At, double From, double To) {
  for (double Corner : {From, To}) {
    const TRoutePoint P = Horizontal ? TRoutePoint{Corner, At} : TRoutePoint{At, Corner};
    if (FIndex.Blocked(P)) continue;
    FSegments.push_back(LineThrough(P, Horizontal));
  }
}

int TVisibilityGraph::BandOf(double V, bool Horizontal) const {
  const double Lo = Horizontal ? FIndex.Area().Left : FIndex.Area().Top;
  const int Count = int(FBands[Horizontal ? 0 : 1].size());
  return std::clamp(int(std::floor((V - Lo) / FBand)), 0, Count - 1);
}

void TVisibilityGraph::Build(const std::vector<TRouteBox>& Boxes, const TRouteBox& Area) {
  FIndex.Build(Boxes, Area);
  FSegments.clear();
  for (const TRouteBox& B : Boxes) {
    AddSide(true, B.Top, B.Left, B.Right);
    AddSide(true, B.Bottom, B.Left, B.Right);
    AddSide(false, B.Left, B.Top, B.Bottom);
    AddSide(false, B.Right, B.Top, B.Bottom);
  }
  // Free runs of one line are equal or apart, so exact duplicates are all there is to drop.
  const auto Key = [](const TGraphSegment& S) { return std::tuple(!S.Horizontal, S.At, S.From, S.To); };
  std::sort(FSegments.begin(), FSegments.end(), [&](const auto& A, const auto& B) { return Key(A) < Key(B); });
  FSegments.erase(std::unique(FSegments.begin(), FSegments.end(), [&](const auto& A, const auto& B) { return Key(A) == Key(B); }),
                  FSegments.end());
  for (auto& L : FByLine) L.clear();
  for (int I = 0; I < int(FSegments.size()); ++I) FByLine[FSegments[size_t(I)].Horizontal ? 0 : 1].push_back(I);
  // Bands as tall as a typical box keep each crossing query to the segments near it.
  FBand = std::max(16.0, std::sqrt((Area.Right - Area.Left) * (Area.Bottom - Area.Top) / std::max<double>(1, double(Boxes.size()))));
  for (int O = 0; O < 2; ++O) {
    const bool Horz = O == 0;
    const double Span = Horz ? Area.Right - Area.Left : Area.Bottom - Area.Top;
    FBands[O].assign(size_t(std::max(1, int(std::ceil(Span / FBand)) + 1)), {});
    for (int I : FByLine[O]) {
      const TGraphSegment& S = FSegments[size_t(I)];
      for (int B = BandOf(S.From, Horz); B <= BandOf(S.To, Horz); ++B) FBands[O][size_t(B)].push_back({S.At, S.From, S.To, I});
    }
  }
  Crossings();
}

// Each horizontal segment finds the vertical ones that cross it in the band of its line;
// the vertical segments' lists are the same crossings turned round.
void TVisibilityGraph::Crossings() {
  for (TGraphSegment& S : FSegments) S.Crossings.clear();
  for (int H : FByLine[0]) CrossingsOf(FSegments[size_t(H)]);
  std::vector<int> Count(FSegments.size(), 0);
  for (int H : FByLine[0])
    for (const TCrossing& C : FSegments[size_t(H)].Crossings) ++Count[size_t(C.Seg)];
  for (int V : FByLine[1]) FSegments[size_t(V)].Crossings.reserve(size_t(Count[size_t(V)]));
  FFirstVertex.assign(FSegments.size(), -1);
  FVertexCount = 0;
  for (int H : FByLine[0]) FFirstVertex[size_t(H)] = FVertexCount, FVertexCount += int(FSegments[size_t(H)].Crossings.size());
  for (int H : FByLine[0]) {
    auto& List = FSegments[size_t(H)].Crossings;
    for (int I = 0; I < int(List.size()); ++I) FSegments[size_t(List[size_t(I)].Seg)].Crossings.push_back({FSegments[size_t(H)].At, H, I});
  }
  // Horizontal segments were visited by line, so each vertical list is in order already.
  for (int V : FByLine[1]) {
    const auto& List = FSegments[size_t(V)].Crossings;
    for (int J = 0; J < int(List.size()); ++J) FSegments[size_t(List[size_t(J)].Seg)].Crossings[size_t(List[size_t(J)].Back)].Back = J;
  }
}

void TVisibilityGraph::CrossingsOf(TGraphSegment& S) const {
  S.Crossings.clear();
  // Segments of the other orientation, banded along S's own line coordinate.
  const int Other = S.Horizontal ? 1 : 0;
  const std::vector<TBandItem>& Band = FBands[Other][size_t(BandOf(S.At, !S.Horizontal))];
  auto It = std::lower_bound(Band.begin(), Band.end(), S.From, [](const TBandItem& I, double V) { return I.At < V; });
  for (; It != Band.end() && It->At <= S.To; ++It)
    if (It->From <= S.At && S.At <= It->To) S.Crossings.push_back({It->At, It->Seg});
}

int TVisibilityGraph::SegmentHolding(const TRoutePoint& P, bool Horizontal) const {
  const std::vector<int>& L = FByLine[Horizontal ? 0 : 1];
  const double At = Horizontal ? P.Y : P.X, Along = Horizontal ? P.X : P.Y;
  auto It = std::lower_bound(L.begin(), L.end(), At, [&](int I, double V) { return FSegments[size_t(I)].At < V; });
  for (; It != L.end() && FSegments[size_t(*It)].At == At; ++It)
    if (FSegments[size_t(*It)].From <= Along && Along <= FSegments[size_t(*It)].To) return *It;
  return -1;
}
