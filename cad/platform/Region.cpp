#include <QPolygon>

#include "cad/platform/Graphics.h"
#include "cad/platform/QtBridge.h"

TRegion::TRegion() : FImpl(std::make_unique<Impl>()) {}
TRegion::~TRegion() = default;
TRegion::TRegion(TRegion&&) noexcept = default;
TRegion& TRegion::operator=(TRegion&&) noexcept = default;

// Qt builds polygon regions by the same scan rule as the system: a pixel belongs to the
// region when its centre is inside, so the right and bottom edges stay outside.
TRegion TRegion::FromPolygon(const TPoint* Points, int Count, TPolyFillMode Mode) {
  TRegion R;
  if (Count < 3) return R;
  QPolygon Polygon;
  Polygon.reserve(Count);
  for (int I = 0; I < Count; ++I) Polygon.append(QPoint(Points[I].X, Points[I].Y));
  R.FImpl->Region = QRegion(Polygon, Mode == TPolyFillMode::WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  return R;
}

TRegion TRegion::FromPolygon(const std::vector<TPoint>& Points, TPolyFillMode Mode) {
  return FromPolygon(Points.data(), int(Points.size()), Mode);
}

TRegion TRegion::FromRect(const TRect& R) {
  TRegion Result;
  if (!IsRectEmpty(R)) Result.FImpl->Region = QRegion(qtbridge::ToQRect(R));
  return Result;
}

bool TRegion::PtInRegion(int X, int Y) const { return FImpl->Region.contains(QPoint(X, Y)); }
bool TRegion::Empty() const { return FImpl->Region.isEmpty(); }
TRect TRegion::Bounds() const { return qtbridge::FromQRect(FImpl->Region.boundingRect()); }
