#pragma once
// The pixels of a polygon exactly as the system's polygon regions hold them, computed
// scanline by scanline without building a region.
//
// On scanline y, an edge from (x1, y1) to (x2, y2) with y1 < y2 takes part when
// y1 <= y < y2 and crosses it at ceil(x1 + (x2 - x1) * (y - y1) / (y2 - y1)); horizontal
// edges take no part. A pixel is inside when the crossings at or left of it are odd in
// number (ALTERNATE) or wind to a non-zero sum (WINDING). The right and bottom edges thus
// stay outside, like every rectangle of the system.

#include <algorithm>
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
    int Edge;  // breaks ties in X, so that the order never depends on the sort
  };
  // A non-horizontal edge from its upper to its lower end; it takes part in the rows
  // Upper.Y <= y < Lower.Y.
  struct TEdge {
    TPoint Upper, Lower;
    int Winding;
    int Index;
  };
  // Edge I (from point I to the next); False for a horizontal one.
  bool EdgeAt(int I, TEdge& Edge) const;
  static int CrossingX(const TEdge& Edge, int Y);
  // The non-horizontal edges by their upper row, in point order within a row.
  void EdgesByTop(std::vector<TEdge>& Edges) const;
  bool InsideAfter(int Winding, int Count) const {
    return FMode == TPolyFillMode::WINDING ? Winding != 0 : (Count & 1) != 0;
  }
  // Calls Span for the inside runs of one row, given its crossings sorted by X.
  template <typename SpanFn>
  void RowSpans(int Y, const std::vector<TCrossing>& Crossings, SpanFn& Span) const;

  const TPoint* FPoints;
  int FCount;
  TPolyFillMode FMode;
};

template <typename SpanFn>
void TPolygonSpans::RowSpans(int Y, const std::vector<TCrossing>& Crossings, SpanFn& Span) const {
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

// Only the edges that reach a row are visited: they join the active list at their upper
// row and leave it at their lower one.
template <typename SpanFn>
void TPolygonSpans::ForEachSpan(SpanFn Span) const {
  int Top, Bottom;
  Rows(Top, Bottom);
  if (Top >= Bottom) return;
  thread_local std::vector<TEdge> Edges, Active;
  thread_local std::vector<TCrossing> Crossings;
  EdgesByTop(Edges);
  Active.clear();
  size_t Next = 0;
  for (int Y = Top; Y < Bottom; ++Y) {
    std::erase_if(Active, [Y](const TEdge& E) { return E.Lower.Y <= Y; });
    for (; Next < Edges.size() && Edges[Next].Upper.Y <= Y; ++Next) Active.push_back(Edges[Next]);
    Crossings.clear();
    for (const TEdge& E : Active) Crossings.push_back(TCrossing{CrossingX(E, Y), E.Winding, E.Index});
    std::sort(Crossings.begin(), Crossings.end(),
              [](const TCrossing& L, const TCrossing& R) { return L.X != R.X ? L.X < R.X : L.Edge < R.Edge; });
    RowSpans(Y, Crossings, Span);
  }
}
