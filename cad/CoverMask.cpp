#include "cad/CoverMask.h"

#include <algorithm>

#include "cad/platform/PolygonSpans.h"

bool TCoverMask::Locate(int Y, int Left, int Right, TWords& Where) const {
  Left = std::max(Left, FBounds.Left) - FBounds.Left;
  Right = std::min(Right, FBounds.Right) - FBounds.Left;
  if (Y < FBounds.Top || Y >= FBounds.Bottom || Left >= Right) return false;
  // Both are now within 0..width, so the word arithmetic runs unsigned.
  const unsigned From = unsigned(Left), To = unsigned(Right - 1);
  const size_t Row = size_t(Y - FBounds.Top) * size_t(FWordsPerRow);
  Where.First = Row + From / 64;
  Where.Last = Row + To / 64;
  const uint64_t FromBits = ~uint64_t(0) << (From % 64), ToBits = ~uint64_t(0) >> (63 - To % 64);
  Where.FirstBits = Where.First == Where.Last ? FromBits & ToBits : FromBits;
  Where.LastBits = Where.First == Where.Last ? Where.FirstBits : ToBits;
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
  FOpenWords = size_t(std::count_if(FBits.begin(), FBits.end(), [](uint64_t Word) { return Word != ~uint64_t(0); }));
}

void TCoverMask::Set(uint64_t& Word, uint64_t Bits) {
  if (Word == ~uint64_t(0)) return;
  Word |= Bits;
  FOpenWords -= Word == ~uint64_t(0);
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
    SetRow(At, W);
    return true;
  });
}

void TCoverMask::Cover(int Y, int Left, int Right) {
  TWords W;
  if (Locate(Y, Left, Right, W)) SetRow(W.First, W);
}

void TCoverMask::SetRow(size_t At, const TWords& W) {
  uint64_t* Row = &FBits[At];
  const size_t Inner = W.Last - W.First;
  Set(Row[0], W.FirstBits);
  for (size_t K = 1; K < Inner; ++K) Set(Row[K], ~uint64_t(0));
  Set(Row[Inner], W.LastBits);
}

namespace {

// No turn against the others: every cross product of consecutive edges has one sign.
bool IsConvex(const std::vector<TPoint>& P) {
  int Sign = 0;
  const size_t N = P.size();
  for (size_t I = 0; I < N; ++I) {
    const TPoint &A = P[I], &B = P[(I + 1) % N], &C = P[(I + 2) % N];
    const int64_t Cross = int64_t(B.X - A.X) * (C.Y - B.Y) - int64_t(B.Y - A.Y) * (C.X - B.X);
    if (Cross == 0) continue;
    const int S = Cross > 0 ? 1 : -1;
    if (Sign != 0 && S != Sign) return false;
    Sign = S;
  }
  return Sign != 0;
}

}  // namespace

// Both fills take a polygon's points for pixel centres; pixel (x, y) lies wholly inside the
// smoothed fill when its corners do, and those lie within the square of the centres of its
// diagonal neighbours, so for a convex polygon it is enough that pixels x - 1 .. x + 1 of rows
// y - 1 .. y + 1 are inside by the unsmoothed rule: the overlap of three rows' spans less one
// pixel at either end.
void TCoverMask::CoverSmoothedFill(const std::vector<TPoint>& Outline) {
  if (Outline.size() < 3 || !IsConvex(Outline)) return;
  const auto [Low, High] = std::minmax_element(Outline.begin(), Outline.end(),
                                               [](const TPoint& A, const TPoint& B) { return A.Y < B.Y; });
  // Rows Top - 1 .. Bottom around the covered rows Top .. Bottom - 1; a convex polygon has one
  // span per row.
  const int Top = std::max(Low->Y, FBounds.Top), Bottom = std::min(High->Y + 1, FBounds.Bottom);
  if (Top >= Bottom) return;
  thread_local std::vector<std::pair<int, int>> Spans;
  Spans.assign(size_t(Bottom - Top + 2), {0, 0});
  TPolygonSpans(Outline.data(), int(Outline.size()), TPolyFillMode::WINDING)
      .ForEachSpan([&](int Y, int Left, int Right) { Spans[size_t(Y - (Top - 1))] = {Left, Right}; }, Top - 1,
                   Bottom + 1);
  for (size_t K = 1; K + 1 < Spans.size(); ++K) {
    const int Left = std::max({Spans[K - 1].first, Spans[K].first, Spans[K + 1].first}) + 1;
    const int Right = std::min({Spans[K - 1].second, Spans[K].second, Spans[K + 1].second}) - 1;
    if (Left < Right) Cover(Top - 1 + int(K), Left, Right);
  }
}

void TCoverMask::CoverFill(const std::vector<TPoint>& Outline) {
  TRect Box;
  if (TPolygonSpans::LevelBox(Outline.data(), int(Outline.size()), Box)) {
    Cover(Box);
    return;
  }
  if (Outline.size() < 3) return;
  TPolygonSpans(Outline.data(), int(Outline.size()), TPolyFillMode::WINDING)
      .ForEachSpan([this](int Y, int Left, int Right) { Cover(Y, Left, Right); }, FBounds.Top, FBounds.Bottom);
}
