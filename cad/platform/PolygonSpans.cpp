#include "cad/platform/PolygonSpans.h"

#include <algorithm>
#include <climits>

namespace {

// ceil(N / D) for D > 0; C++ division truncates towards zero, which is the ceiling below 0.
int64_t CeilDiv(int64_t N, int64_t D) { return N / D + (N % D > 0 ? 1 : 0); }

}  // namespace

void TPolygonSpans::Rows(int& Top, int& Bottom) const {
  Top = Bottom = 0;
  if (FCount < 3) return;
  Top = Bottom = FPoints[0].Y;
  for (int I = 1; I < FCount; ++I) {
    Top = std::min(Top, FPoints[I].Y);
    Bottom = std::max(Bottom, FPoints[I].Y);
  }
}

bool TPolygonSpans::LevelBox(const TPoint* P, int Count, TRect& Box) {
  if (Count != 4 && !(Count == 5 && P[4] == P[0])) return false;
  const bool Across = P[0].Y == P[1].Y && P[1].X == P[2].X && P[2].Y == P[3].Y && P[3].X == P[0].X;
  const bool Down = P[0].X == P[1].X && P[1].Y == P[2].Y && P[2].X == P[3].X && P[3].Y == P[0].Y;
  if (!Across && !Down) return false;
  Box = Rect(std::min(P[0].X, P[2].X), std::min(P[0].Y, P[2].Y), std::max(P[0].X, P[2].X), std::max(P[0].Y, P[2].Y));
  return true;
}

bool TPolygonSpans::EdgeAt(int I, TEdge& Edge) const {
  const TPoint& A = FPoints[I];
  const TPoint& B = FPoints[I + 1 < FCount ? I + 1 : 0];
  if (A.Y == B.Y) return false;
  const bool Down = A.Y < B.Y;
  Edge = TEdge{Down ? A : B, Down ? B : A, Down ? 1 : -1, I};
  return true;
}

int TPolygonSpans::CrossingX(const TEdge& E, int Y) {
  // 64 bits: the product of two coordinate differences overflows 32.
  return int(E.Upper.X + CeilDiv((int64_t(E.Lower.X) - E.Upper.X) * (int64_t(Y) - E.Upper.Y),
                                 int64_t(E.Lower.Y) - E.Upper.Y));
}

TPolygonSpans::TActiveEdge::TActiveEdge(const TEdge& E, int Y)
    : X(Y == E.Upper.Y ? E.Upper.X : CrossingX(E, Y)), LowerY(E.Lower.Y), Winding(E.Winding), Index(E.Index) {
  Dy = int64_t(E.Lower.Y) - E.Upper.Y;
  const int64_t Dx = int64_t(E.Lower.X) - E.Upper.X;
  // Floor division: StepRest in [0, Dy).
  StepX = Dx / Dy - (Dx % Dy < 0 ? 1 : 0);
  StepRest = Dx - StepX * Dy;
  const int64_t N = Dx * (int64_t(Y) - E.Upper.Y);
  Rest = (int64_t(X) - E.Upper.X) * Dy - N;
}

// The edges come in point order, so any stable sort by the upper row gives this order. Over
// the few rows of a shape on screen, counting the edges per row is much cheaper than a sort.
void TPolygonSpans::EdgesByTop(std::vector<TEdge>& Edges) const {
  Edges.clear();
  TEdge E;
  int Top = INT_MAX, Bottom = INT_MIN;
  for (int I = 0; I < FCount; ++I)
    if (EdgeAt(I, E)) {
      Edges.push_back(E);
      Top = std::min(Top, E.Upper.Y);
      Bottom = std::max(Bottom, E.Upper.Y);
    }
  if (Edges.size() < 2) return;
  const auto ByTop = [](const TEdge& L, const TEdge& R) { return L.Upper.Y < R.Upper.Y; };
  if (int64_t(Bottom) - Top >= int64_t(Edges.size()) * 4 + 64) {
    std::stable_sort(Edges.begin(), Edges.end(), ByTop);
    return;
  }
  thread_local std::vector<int> Starts;
  thread_local std::vector<TEdge> Sorted;
  Starts.assign(size_t(Bottom - Top) + 2, 0);
  for (const TEdge& Edge : Edges) ++Starts[size_t(Edge.Upper.Y - Top) + 1];
  for (size_t Row = 1; Row < Starts.size(); ++Row) Starts[Row] += Starts[Row - 1];
  Sorted.resize(Edges.size());
  for (const TEdge& Edge : Edges) Sorted[size_t(Starts[size_t(Edge.Upper.Y - Top)]++)] = Edge;
  Edges.swap(Sorted);
}

bool TPolygonSpans::Contains(int X, int Y) const {
  if (FCount < 3) return false;
  int Winding = 0, Count = 0;
  TEdge E;
  for (int I = 0; I < FCount; ++I)
    if (EdgeAt(I, E) && E.Upper.Y <= Y && Y < E.Lower.Y && CrossingX(E, Y) <= X) {
      Winding += E.Winding;
      ++Count;
    }
  return InsideAfter(Winding, Count);
}
