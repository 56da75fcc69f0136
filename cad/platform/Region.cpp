/*
 * Builds pixel regions from polygons or rectangles and answers point, bounds and clip queries on
 * them. A region holds either the points of its polygon or a ready QRegion in Built; a default one
 * holds neither and counts as empty. Region() turns a polygon into a QRegion on demand and keeps
 * it, so even a const query may write Built.
 */
#include <QPolygon>
#include <algorithm>
#include <vector>

#include "cad/platform/Graphics.h"
#include "cad/platform/PolygonSpans.h"
#include "cad/platform/QtBridge.h"

TRegion::TRegion() : FImpl(std::make_unique<Impl>()) {}
TRegion::~TRegion() = default;
TRegion::TRegion(TRegion&&) noexcept = default;
TRegion& TRegion::operator=(TRegion&&) noexcept = default;

// Qt builds polygon regions by the same scan rule as the system, which TPolygonSpans
// computes directly.
const QRegion& TRegion::Impl::Region() const {
  if (!Built)
    Built = IsPolygon() ? QRegion(ToQPolygon(), Mode == TPolyFillMode::WINDING ? Qt::WindingFill : Qt::OddEvenFill)
                        : QRegion();
  return *Built;
}

QPolygon TRegion::Impl::ToQPolygon() const {
  QPolygon Points;
  Points.reserve(int(Polygon.size()));
  for (const TPoint& P : Polygon) Points.append(QPoint(P.X, P.Y));
  return Points;
}

QRegion TRegion::Impl::Within(const QRect& Bounds) const {
  // Only a polygon not yet built is worth scanning by rows; otherwise a plain intersection does.
  if (!IsPolygon() || Built) return Region() & Bounds;
  const QRect Box = QPolygon(ToQPolygon()).boundingRect();
  if (Bounds.contains(Box)) return Region();
  std::vector<QRect> Runs;
  // Right is one past the last column: with left 10 and width 5, a span from 8 to 20 is cut to 10
  // to 15, five pixels.
  const int Left = Bounds.left(), Right = Bounds.left() + Bounds.width();
  TPolygonSpans(Polygon.data(), int(Polygon.size()), Mode)
      .ForEachSpan(
          [&](int Y, int L, int R) {
            L = std::max(L, Left);
            R = std::min(R, Right);
            if (L < R) Runs.emplace_back(L, Y, R - L, 1);
          },
          Bounds.top(), Bounds.top() + Bounds.height());
  QRegion Result;
  // setRects needs runs sorted by row, then column, without overlaps, so this relies on the order
  // ForEachSpan reports them in.
  if (!Runs.empty()) Result.setRects(Runs.data(), int(Runs.size()));
  return Result;
}

TRegion TRegion::FromPolygon(const TPoint* Points, int Count, TPolyFillMode Mode) {
  TRegion R;
  if (Count < 3) return R;
  R.FImpl->Polygon.assign(Points, Points + Count);
  R.FImpl->Mode = Mode;
  return R;
}

TRegion TRegion::FromPolygon(const std::vector<TPoint>& Points, TPolyFillMode Mode) {
  return FromPolygon(Points.data(), int(Points.size()), Mode);
}

TRegion TRegion::FromRect(const TRect& R) {
  TRegion Result;
  if (!IsRectEmpty(R)) Result.FImpl->Built = QRegion(qtbridge::ToQRect(R));
  return Result;
}

TRegion TRegion::FromRects(const std::vector<TRect>& Rects) {
  TRegion Result;
  QRegion Union;
  for (const TRect& R : Rects)
    if (!IsRectEmpty(R)) Union += qtbridge::ToQRect(R);
  Result.FImpl->Built = Union;
  return Result;
}

bool TRegion::PtInRegion(int X, int Y) const {
  const Impl& I = *FImpl;
  if (I.IsPolygon()) return TPolygonSpans(I.Polygon.data(), int(I.Polygon.size()), I.Mode).Contains(X, Y);
  return I.Region().contains(QPoint(X, Y));
}

// Goes by covered pixels, not points, so a polygon gets its QRegion built here.
bool TRegion::Empty() const { return FImpl->Region().isEmpty(); }
TRect TRegion::Bounds() const { return qtbridge::FromQRect(FImpl->Region().boundingRect()); }
