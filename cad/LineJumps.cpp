/*
 * Keeps each steep segment as a vertical span in one vector ordered by X, so a query is a binary
 * search and a short walk. Add breaks that order; Sort, or the merge in Replace, restores it.
 */
#include "cad/LineJumps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr auto ByX = [](const auto& A, const auto& B) { return A.X < B.X; };

}  // namespace

// A segment whose X is no number is never strictly between two others, so it is not kept
// (nor could it be ordered).
void TLineJumps::Add(const TMyPoint& P, const TMyPoint& Q, const TMyShape* Owner) {
  if (std::isnan(P.X)) return;
  // P and Q may come in either order; the query relies on Low <= High.
  FSegments.push_back(TSegment{P.X, std::min(P.Y, Q.Y), std::max(P.Y, Q.Y), Owner});
}

void TLineJumps::Sort() {
  std::sort(FSegments.begin(), FSegments.end(), ByX);
}

void TLineJumps::Replace(const std::vector<const TMyShape*>& Owners, const TLineJumps& Added) {
  std::erase_if(FSegments, [&](const TSegment& S) { return std::binary_search(Owners.begin(), Owners.end(), S.Owner); });
  const size_t Kept = FSegments.size();
  FSegments.insert(FSegments.end(), Added.FSegments.begin(), Added.FSegments.end());
  // Erasing keeps the survivors in order, so two sorted runs meet at Kept, an index because the
  // insert may reallocate.
  std::inplace_merge(FSegments.begin(), FSegments.begin() + std::ptrdiff_t(Kept), FSegments.end(),
                     ByX);
}

void TLineJumps::CrossingsOf(float MinX, float MaxX, float Y, TArrMyPoint& Crossings) const {
  // Starts past segments at MinX itself: with X values 10, 20, 20, 30 and the range 10 to 30, both
  // 20s are visited.
  auto It = std::upper_bound(FSegments.begin(), FSegments.end(), MinX,
                             [](float X, const TSegment& S) { return X < S.X; });
  for (; It != FSegments.end() && It->X < MaxX; ++It)
    if (It->Low < Y && Y < It->High) Crossings.push_back(TMyPoint{It->X, Y});
}

TMyShapeRect TLineJumps::Bounds() const {
  // Starting from the first segment, not zeros, keeps the origin out of the box.
  TMyShapeRect B{FSegments.front().X, FSegments.front().Low, FSegments.front().X, FSegments.front().High};
  for (const TSegment& S : FSegments)
    B = TMyShapeRect{std::min(B.MinX, S.X), std::min(B.MinY, S.Low), std::max(B.MaxX, S.X), std::max(B.MaxY, S.High)};
  return B;
}
