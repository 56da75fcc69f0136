#pragma once
// One bit per device pixel of the areas a paint renders: set where the paint's result no
// longer depends on what shapes further down the list draw. Walking the list from the top,
// a shape whose every pixel is already set cannot show and need not paint.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cad/platform/Types.h"

class TCoverMask {
 public:
  // Clears the pixels of the areas; every other pixel counts as covered, since nothing
  // painted there is shown.
  void Reset(const std::vector<TRect>& Areas);
  // Whether every pixel of R (Left <= x < Right, Top <= y < Bottom) is covered.
  bool Covers(const TRect& R) const;
  // Covers the pixels of R, or Left <= x < Right of row Y.
  void Cover(const TRect& R);
  void Cover(int Y, int Left, int Right);
  // Covers the pixels a fill of the polygon (winding rule) sets, as TCanvas::FillPolygon
  // fills it.
  void CoverFill(const std::vector<TPoint>& Outline);
  // Covers the pixels a smoothed fill of the convex polygon sets whole, its edge's mixed
  // pixels left out; a polygon that is not convex covers nothing.
  void CoverSmoothedFill(const std::vector<TPoint>& Outline);
  // Whether every pixel of the areas is covered, so that nothing more can show.
  bool CoversAll() const { return FOpenWords == 0; }
  // The bounding box of the areas.
  const TRect& Bounds() const { return FBounds; }

 private:
  // Where the pixels Left <= x < Right of row Y lie, clamped to the mask's bounds: words
  // First..Last of FBits, with the bits of the first and the last word (the same word when
  // First == Last). False when no pixel is left.
  struct TWords {
    size_t First, Last;
    uint64_t FirstBits, LastBits;
  };
  bool Locate(int Y, int Left, int Right, TWords& Where) const;
  // Calls Row(index of the first word) for each row of R in the bounds, with W the words of
  // the first row (every row has the same), while it answers true.
  template <typename RowFn>
  bool ForEachRow(const TRect& R, TWords& W, RowFn Row) const;

  // Sets Bits of Word, counting the words that become whole.
  void Set(uint64_t& Word, uint64_t Bits);
  // Sets the bits W gives for a row whose first word is FBits[At].
  void SetRow(size_t At, const TWords& W);

  TRect FBounds{};
  int FWordsPerRow = 0;
  // Bits outside the areas are set from the start, so a word whose bits are all set has no
  // uncovered pixel; FOpenWords counts the others.
  std::vector<uint64_t> FBits;
  size_t FOpenWords = 0;
};
