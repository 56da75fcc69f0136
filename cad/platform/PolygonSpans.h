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
#include <climits>
#include <cstdint>
#include <vector>

#include "cad/platform/Types.h"

class TPolygonSpans {
 public:
  TPolygonSpans(const TPoint* Points, int Count, TPolyFillMode Mode) : FPoints(Points), FCount(Count), FMode(Mode) {}

  bool Contains(int X, int Y) const;
  // Calls Span(Y, Left, Right) for every run of inside pixels (Right excluded), top down,
  // in the rows FromRow <= y < ToRow.
  template <typename SpanFn>
  void ForEachSpan(SpanFn Span, int FromRow = INT_MIN, int ToRow = INT_MAX) const;
  // The rows that can hold inside pixels: Top <= y < Bottom.
  void Rows(int& Top, int& Bottom) const;
  // The pixels of a polygon of level and plumb edges through four corners (the last point
  // may repeat the first), either fill rule: Left <= x < Right, Top <= y < Bottom. False
  // for any other polygon.
  static bool LevelBox(const TPoint* Points, int Count, TRect& Box);

 private:
  // A non-horizontal edge from its upper to its lower end; it takes part in the rows
  // Upper.Y <= y < Lower.Y.
  struct TEdge {
    TPoint Upper, Lower;
    int Winding;
    int Index;
  };
  // An edge while the rows it crosses are scanned: its crossing with the current row, kept
  // exact from row to row without a division. With Dy = Lower.Y - Upper.Y, the crossing is
  // Upper.X + ceil(N / Dy) for N = (Lower.X - Upper.X) * (y - Upper.Y), and Rest is the part
  // of that ceiling above N / Dy, times Dy (0 <= Rest < Dy).
  struct TActiveEdge {
    int X;
    int64_t Rest;
    int64_t StepX, StepRest, Dy;  // each row adds (StepX * Dy + StepRest) to N
    int LowerY;
    int Winding;
    int Index;
    TActiveEdge(const TEdge& E, int Y);
    // The crossing always lies between the edge's ends, so X stays an int.
    void NextRow() {
      int64_t Next = X + StepX;
      Rest -= StepRest;
      if (Rest < 0) {
        ++Next;
        Rest += Dy;
      }
      X = int(Next);
    }
  };
  // Edge I (from point I to the next); False for a horizontal one.
  bool EdgeAt(int I, TEdge& Edge) const;
  static int CrossingX(const TEdge& Edge, int Y);
  // The non-horizontal edges by their upper row, in point order within a row.
  void EdgesByTop(std::vector<TEdge>& Edges) const;
  bool InsideAfter(int Winding, int Count) const {
    return FMode == TPolyFillMode::WINDING ? Winding != 0 : (Count & 1) != 0;
  }
  // Crossing order: by X, ties broken by the edge's index, so that the order never depends
  // on how the edges were sorted.
  static bool CrossesBefore(const TActiveEdge& A, const TActiveEdge& B) {
    return A.X != B.X ? A.X < B.X : A.Index < B.Index;
  }
  // Calls Span for the inside runs of one row, given its edges in crossing order.
  template <typename SpanFn>
  void RowSpans(int Y, const std::vector<TActiveEdge>& Crossings, SpanFn& Span) const;

  const TPoint* FPoints;
  int FCount;
  TPolyFillMode FMode;
};

template <typename SpanFn>
void TPolygonSpans::RowSpans(int Y, const std::vector<TActiveEdge>& Crossings, SpanFn& Span) const {
  int Winding = 0, Count = 0, Left = 0;
  for (const TActiveEdge& C : Crossings) {
    const bool Was = InsideAfter(Winding, Count);
    Winding += C.Winding;
    ++Count;
    const bool Is = InsideAfter(Winding, Count);
    if (!Was && Is) Left = C.X;
    if (Was && !Is && C.X > Left) Span(Y, Left, C.X);
  }
}

// Only the edges that reach a row are visited: they join the active list at their upper
// row and leave it at their lower one. Between those rows the list stays as it is and is
// only kept in crossing order, which changes just where edges cross.
template <typename SpanFn>
void TPolygonSpans::ForEachSpan(SpanFn Span, int FromRow, int ToRow) const {
  TRect Box;
  if (LevelBox(FPoints, FCount, Box)) {
    if (Box.Left < Box.Right)
      for (int Y = std::max(Box.Top, FromRow), Bottom = std::min(Box.Bottom, ToRow); Y < Bottom; ++Y)
        Span(Y, Box.Left, Box.Right);
    return;
  }
  int Top, Bottom;
  Rows(Top, Bottom);
  Top = std::max(Top, FromRow), Bottom = std::min(Bottom, ToRow);
  if (Top >= Bottom) return;
  thread_local std::vector<TEdge> Edges;
  thread_local std::vector<TActiveEdge> Active;
  EdgesByTop(Edges);
  Active.clear();
  size_t Next = 0;
  for (int Y = Top, Change = Top; Y < Bottom; ++Y) {
    if (Y >= Change) {
      std::erase_if(Active, [Y](const TActiveEdge& E) { return E.LowerY <= Y; });
      // An edge that began above the first row joins there, if it still reaches it.
      for (; Next < Edges.size() && Edges[Next].Upper.Y <= Y; ++Next)
        if (Edges[Next].Lower.Y > Y) Active.emplace_back(Edges[Next], Y);
      Change = Next < Edges.size() ? Edges[Next].Upper.Y : INT_MAX;
      for (const TActiveEdge& E : Active) Change = std::min(Change, E.LowerY);
    }
    // An insertion sort: mostly the order is still right and this only compares.
    for (size_t I = 1; I < Active.size(); ++I)
      for (size_t J = I; J > 0 && CrossesBefore(Active[J], Active[J - 1]); --J) std::swap(Active[J], Active[J - 1]);
    RowSpans(Y, Active, Span);
    for (TActiveEdge& E : Active) E.NextRow();
  }
}
