#include "cad/routing/VisibilityGraph.h"

#include <algorithm>
#include <cmath>
#include <tuple>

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
void TVisibilityGraph::AddSide(std::vector<TGraphSegment>& Out, bool Horizontal, double At, double From, double To) const {
  for (double Corner : {From, To}) {
    const TRoutePoint P = Horizontal ? TRoutePoint{Corner, At} : TRoutePoint{At, Corner};
    if (FIndex.Blocked(P)) continue;
    Out.push_back(LineThrough(P, Horizontal));
  }
}

int TVisibilityGraph::BandOf(double V, bool Horizontal) const {
  const double Lo = Horizontal ? FIndex.Area().Left : FIndex.Area().Top;
  const int Count = int(FBands[Horizontal ? 0 : 1].size());
  return std::clamp(int(std::floor((V - Lo) / FBand)), 0, Count - 1);
}

namespace {

auto SegmentKey(const TGraphSegment& S) { return std::tuple(!S.Horizontal, S.At, S.From, S.To); }

// Free runs of one line are equal or apart, so exact duplicates are all there is to drop.
void SortUnique(std::vector<TGraphSegment>& Segs) {
  std::sort(Segs.begin(), Segs.end(), [](const auto& A, const auto& B) { return SegmentKey(A) < SegmentKey(B); });
  Segs.erase(std::unique(Segs.begin(), Segs.end(), [](const auto& A, const auto& B) { return SegmentKey(A) == SegmentKey(B); }),
             Segs.end());
}

}  // namespace

void TVisibilityGraph::Build(const std::vector<TRouteBox>& Boxes, const TRouteBox& Area) {
  FIndex.Build(Boxes, Area);
  FSegments.clear();
  for (const TRouteBox& B : Boxes) {
    AddSide(FSegments, true, B.Top, B.Left, B.Right);
    AddSide(FSegments, true, B.Bottom, B.Left, B.Right);
    AddSide(FSegments, false, B.Left, B.Top, B.Bottom);
    AddSide(FSegments, false, B.Right, B.Top, B.Bottom);
  }
  SortUnique(FSegments);
  // Bands as tall as a typical box keep each crossing query to the segments near it.
  FBand = std::max(16.0, std::sqrt((Area.Right - Area.Left) * (Area.Bottom - Area.Top) / std::max<double>(1, double(Boxes.size()))));
  Finish({});
}

// A horizontal line's segments depend only on the boxes whose extent across it holds its
// line (closed: the boxes it runs along make it); the same for vertical ones. So only lines
// within a moved box's old or new extent change, and a kept horizontal segment gains or
// loses crossings only where it spans such a vertical line.
void TVisibilityGraph::Update(const std::vector<TRouteBox>& Boxes, const std::vector<int>& Moved) {
  std::vector<std::pair<double, double>> Across[2];
  for (int Slot : Moved)
    for (const TRouteBox& B : {FIndex.Boxes()[size_t(Slot)], Boxes[size_t(Slot)]}) {
      Across[0].push_back({B.Top, B.Bottom});
      Across[1].push_back({B.Left, B.Right});
    }
  const auto Within = [&](int O, double Lo, double Hi) {
    return std::any_of(Across[O].begin(), Across[O].end(), [&](const auto& I) { return I.first <= Hi && Lo <= I.second; });
  };
  const TRouteBox Area = FIndex.Area();
  FIndex.Build(Boxes, Area);
  std::vector<TGraphSegment> Fresh;
  for (const TRouteBox& B : Boxes) {
    for (const double At : {B.Top, B.Bottom})
      if (Within(0, At, At)) AddSide(Fresh, true, At, B.Left, B.Right);
    for (const double At : {B.Left, B.Right})
      if (Within(1, At, At)) AddSide(Fresh, false, At, B.Top, B.Bottom);
  }
  SortUnique(Fresh);
  // The kept segments in their order, merged with the new ones; crossings of kept segments
  // name other kept segments, whose places shift.
  std::vector<TGraphSegment> Old = std::move(FSegments);
  std::vector<int> Place(Old.size(), -1);
  std::vector<char> Redo;
  FSegments.clear();
  FSegments.reserve(Old.size() + Fresh.size());
  size_t F = 0;
  const auto TakeFresh = [&]() { FSegments.push_back(std::move(Fresh[F++])), Redo.push_back(1); };
  for (size_t I = 0; I < Old.size(); ++I) {
    TGraphSegment& S = Old[I];
    if (Within(S.Horizontal ? 0 : 1, S.At, S.At)) continue;
    while (F < Fresh.size() && SegmentKey(Fresh[F]) < SegmentKey(S)) TakeFresh();
    Place[I] = int(FSegments.size());
    Redo.push_back(S.Horizontal && Within(1, S.From, S.To));
    FSegments.push_back(std::move(S));
  }
  while (F < Fresh.size()) TakeFresh();
  for (size_t I = 0; I < FSegments.size(); ++I)
    if (FSegments[I].Horizontal && !Redo[I])
      for (TCrossing& C : FSegments[I].Crossings) C.Seg = Place[size_t(C.Seg)];
  Finish(Redo);
}

void TVisibilityGraph::Finish(const std::vector<char>& Redo) {
  for (auto& L : FByLine) L.clear();
  for (int I = 0; I < int(FSegments.size()); ++I) FByLine[FSegments[size_t(I)].Horizontal ? 0 : 1].push_back(I);
  const TRouteBox& Area = FIndex.Area();
  for (int O = 0; O < 2; ++O) {
    const bool Horz = O == 0;
    const double Span = Horz ? Area.Right - Area.Left : Area.Bottom - Area.Top;
    FBands[O].resize(size_t(std::max(1, int(std::ceil(Span / FBand)) + 1)));
    for (auto& Band : FBands[O]) Band.clear();
    for (int I : FByLine[O]) {
      const TGraphSegment& S = FSegments[size_t(I)];
      for (int B = BandOf(S.From, Horz); B <= BandOf(S.To, Horz); ++B) FBands[O][size_t(B)].push_back({S.At, S.From, S.To, I});
    }
  }
  // Each horizontal segment finds the vertical ones that cross it in the band of its line;
  // the vertical segments' lists are the same crossings turned round.
  for (int H : FByLine[0])
    if (Redo.empty() || Redo[size_t(H)]) CrossingsOf(FSegments[size_t(H)]);
  std::vector<int> Count(FSegments.size(), 0);
  for (int H : FByLine[0])
    for (const TCrossing& C : FSegments[size_t(H)].Crossings) ++Count[size_t(C.Seg)];
  for (int V : FByLine[1]) FSegments[size_t(V)].Crossings.clear(), FSegments[size_t(V)].Crossings.reserve(size_t(Count[size_t(V)]));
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
