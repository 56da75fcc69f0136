#pragma once
// The pixels of a polygon exactly as the system's polygon regions hold them, computed
// scanline by scanline without building a region.
//
// On scanline y, an edge from (x1, y1) to (x2, y2) with y1 < y2 takes part when
// y1 <= y < y2 and crosses it at ceil(x1 + (x2 - x1) * (y - y1) / (y2 - y1)); horizontal
// edges take no part. A pixel is inside when the crossings at or left of it are odd in
// number (ALTERNATE) or wind to a non-zero sum (WINDING). The right and bottom edges thus
// stay outside, like every rectangle of the system.

#include <cstdint>
#include <vector>

#include "cad/platform/Types.h"

class TPolygonSpans {
 public:
  TPolygonSpans(const TPoint* Points, int Count, TPolyFillMode Mode) : FPoints(Points), FCount(Count), FMode(Mode) {}

  bool Contains(int X, int Y) const;
  // Calls Span(Y, Left, Right) for every run of inside pixels (Right excluded), top down.
  template <typename SpanFn>
  void ForEachSpan(SpanFn Span) const;
  // The rows that can hold inside pixels: Top <= y < Bottom.
  void Rows(int& Top, int& Bottom) const;

 private:
  struct TCrossing {
    int X;
    int Winding;
  };
  // Where edge I (from point I to the next) crosses scanline Y; False when it takes no part.
  bool EdgeCrossing(int I, int Y, TCrossing& Crossing) const;
  // The crossings of scanline Y, sorted by X; Crossings is reused between rows.
  void CrossingsAt(int Y, std::vector<TCrossing>& Crossings) const;
  bool InsideAfter(int Winding, int Count) const {
    return FMode == TPolyFillMode::WINDING ? Winding != 0 : (Count & 1) != 0;
  }

  const TPoint* FPoints;
  int FCount;
  TPolyFillMode FMode;
};

template <typename SpanFn>
void TPolygonSpans::ForEachSpan(SpanFn Span) const {
  int Top, Bottom;
  Rows(Top, Bottom);
  thread_local std::vector<TCrossing> Crossings;
  for (int Y = Top; Y < Bottom; ++Y) {
    CrossingsAt(Y, Crossings);
    int Winding = 0, Count = 0, Left = 0;
    for (const TCrossing& C : Crossings) {
      const bool Was = InsideAfter(Winding, Count);
      Winding += C.Winding;
      ++Count;
      const bool Is = InsideAfter(Winding, Count);
      if (!Was && Is) Left = C.X;
      if (Was && !Is && C.X > Left) Span(Y, Left, C.X);
    }
  }
}
