#include "cad/platform/PolygonSpans.h"

#include <algorithm>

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

bool TPolygonSpans::EdgeCrossing(int I, int Y, TCrossing& Crossing) const {
  const TPoint& A = FPoints[I];
  const TPoint& B = FPoints[(I + 1) % FCount];
  if (A.Y == B.Y) return false;
  const bool Down = A.Y < B.Y;
  const TPoint& Upper = Down ? A : B;
  const TPoint& Lower = Down ? B : A;
  if (Y < Upper.Y || Y >= Lower.Y) return false;
  // 64 bits: the product of two coordinate differences overflows 32.
  Crossing.X = int(Upper.X + CeilDiv((int64_t(Lower.X) - Upper.X) * (int64_t(Y) - Upper.Y), int64_t(Lower.Y) - Upper.Y));
  Crossing.Winding = Down ? 1 : -1;
  return true;
}

void TPolygonSpans::CrossingsAt(int Y, std::vector<TCrossing>& Crossings) const {
  Crossings.clear();
  if (FCount < 3) return;
  TCrossing C;
  for (int I = 0; I < FCount; ++I)
    if (EdgeCrossing(I, Y, C)) Crossings.push_back(C);
  std::sort(Crossings.begin(), Crossings.end(), [](const TCrossing& L, const TCrossing& R) { return L.X < R.X; });
}

bool TPolygonSpans::Contains(int X, int Y) const {
  if (FCount < 3) return false;
  int Winding = 0, Count = 0;
  TCrossing C;
  for (int I = 0; I < FCount; ++I)
    if (EdgeCrossing(I, Y, C) && C.X <= X) {
      Winding += C.Winding;
      ++Count;
    }
  return InsideAfter(Winding, Count);
}
