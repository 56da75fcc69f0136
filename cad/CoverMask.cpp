#include "cad/CoverMask.h"

#include <algorithm>

#include "cad/platform/PolygonSpans.h"

namespace {

// The bits of a word for the pixels From <= x < To of the word's 64 (0 <= From < To <= 64).
uint64_t Bits(int From, int To) {
  const uint64_t Upper = To == 64 ? ~uint64_t(0) : (uint64_t(1) << To) - 1;
  return Upper & ~((uint64_t(1) << From) - 1);
}

// The rows and columns an outline of level and plumb edges through four corners fills (the
// last point may repeat the first): pixel centres inside, so Left <= x < Right and
// Top <= y < Bottom.
bool IsLevelBox(const std::vector<TPoint>& P, TRect& Box) {
  if (P.size() != 4 && !(P.size() == 5 && P[4] == P[0])) return false;
  const bool Across = P[0].Y == P[1].Y && P[1].X == P[2].X && P[2].Y == P[3].Y && P[3].X == P[0].X;
  const bool Down = P[0].X == P[1].X && P[1].Y == P[2].Y && P[2].X == P[3].X && P[3].Y == P[0].Y;
  if (!Across && !Down) return false;
  Box = Rect(std::min(P[0].X, P[2].X), std::min(P[0].Y, P[2].Y), std::max(P[0].X, P[2].X), std::max(P[0].Y, P[2].Y));
  return true;
}

}  // namespace

bool TCoverMask::Locate(int Y, int Left, int Right, TWords& Where) const {
  Left = std::max(Left, FBounds.Left) - FBounds.Left;
  Right = std::min(Right, FBounds.Right) - FBounds.Left;
  if (Y < FBounds.Top || Y >= FBounds.Bottom || Left >= Right) return false;
  const size_t Row = size_t(Y - FBounds.Top) * size_t(FWordsPerRow);
  Where.First = Row + size_t(Left / 64);
  Where.Last = Row + size_t((Right - 1) / 64);
  const int From = Left % 64, To = (Right - 1) % 64 + 1;
  Where.FirstBits = Bits(From, Where.First == Where.Last ? To : 64);
  Where.LastBits = Bits(Where.First == Where.Last ? From : 0, To);
  return true;
}

// Every row of R has the same words: those of its first row, moved on by whole rows.
template <typename RowFn>
bool TCoverMask::ForEachRow(const TRect& R, TWords& W, RowFn Row) const {
  const int Top = std::max(R.Top, FBounds.Top), Bottom = std::min(R.Bottom, FBounds.Bottom);
  if (Top >= Bottom || !Locate(Top, R.Left, R.Right, W)) return true;
  for (size_t At = W.First, Rows = size_t(Bottom - Top); Rows-- > 0; At += size_t(FWordsPerRow))
    if (!Row(At)) return false;
  return true;
}

void TCoverMask::Reset(const std::vector<TRect>& Areas) {
  FBounds = TRect{};
  bool First = true;
  for (const TRect& A : Areas) {
    if (A.Left >= A.Right || A.Top >= A.Bottom) continue;
    FBounds = First ? A
                    : Rect(std::min(FBounds.Left, A.Left), std::min(FBounds.Top, A.Top), std::max(FBounds.Right, A.Right),
                           std::max(FBounds.Bottom, A.Bottom));
    First = false;
  }
  FWordsPerRow = (FBounds.Right - FBounds.Left + 63) / 64;
  // Set everywhere, then cleared where the areas lie.
  FBits.assign(size_t(FWordsPerRow) * size_t(FBounds.Bottom - FBounds.Top), ~uint64_t(0));
  TWords W;
  for (const TRect& A : Areas)
    ForEachRow(A, W, [&](size_t At) {
      uint64_t* Row = &FBits[At];
      const size_t Inner = W.Last - W.First;
      Row[0] &= ~W.FirstBits;
      for (size_t K = 1; K < Inner; ++K) Row[K] = 0;
      Row[Inner] &= ~W.LastBits;
      return true;
    });
}

bool TCoverMask::Covers(const TRect& R) const {
  TWords W;
  return ForEachRow(R, W, [&](size_t At) {
    const uint64_t* Row = &FBits[At];
    const size_t Inner = W.Last - W.First;
    if ((Row[0] & W.FirstBits) != W.FirstBits || (Row[Inner] & W.LastBits) != W.LastBits) return false;
    for (size_t K = 1; K < Inner; ++K)
      if (Row[K] != ~uint64_t(0)) return false;
    return true;
  });
}

void TCoverMask::Cover(const TRect& R) {
  TWords W;
  ForEachRow(R, W, [&](size_t At) {
    uint64_t* Row = &FBits[At];
    const size_t Inner = W.Last - W.First;
    Row[0] |= W.FirstBits;
    for (size_t K = 1; K < Inner; ++K) Row[K] = ~uint64_t(0);
    Row[Inner] |= W.LastBits;
    return true;
  });
}

void TCoverMask::Cover(int Y, int Left, int Right) { Cover(Rect(Left, Y, Right, Y + 1)); }

void TCoverMask::CoverFill(const std::vector<TPoint>& Outline) {
  TRect Box;
  if (IsLevelBox(Outline, Box)) {
    Cover(Box);
    return;
  }
  if (Outline.size() < 3) return;
  TPolygonSpans(Outline.data(), int(Outline.size()), TPolyFillMode::WINDING)
      .ForEachSpan([this](int Y, int Left, int Right) { Cover(Y, Left, Right); }, FBounds.Top, FBounds.Bottom);
}
