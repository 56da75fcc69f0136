#pragma once
// Conversions between the layer's types and Qt's, for the layer's own .cpp files only:
// this header brings in Qt, which code outside cad/platform never sees.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QRect>
#include <QRegion>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "cad/platform/Graphics.h"

// A polygon region keeps its polygon and answers point tests and fills from it directly;
// the QRegion is built only when a clip needs one.
struct TRegion::Impl {
  std::vector<TPoint> Polygon;
  TPolyFillMode Mode = TPolyFillMode::ALTERNATE;
  mutable std::optional<QRegion> Built;

  bool IsPolygon() const { return !Polygon.empty(); }
  const QRegion& Region() const;
  // The part of the region inside Bounds, pixel for pixel. A polygon reaching beyond Bounds
  // is scanned in Bounds' rows only, so its cost follows Bounds, not the polygon.
  QRegion Within(const QRect& Bounds) const;
  QPolygon ToQPolygon() const;
};

namespace qtbridge {

// System colours are resolved; the result is always opaque.
inline QColor ToQColor(TColor C) {
  const TColor Plain = ColorToRGB(C);
  return QColor(GetRValue(Plain), GetGValue(Plain), GetBValue(Plain));
}
inline TColor FromQRgb(QRgb C) { return RGB(qRed(C), qGreen(C), qBlue(C)); }

inline QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }
inline TRect FromQRect(const QRect& R) { return Rect(R.x(), R.y(), R.x() + R.width(), R.y() + R.height()); }

// Nearest integer, ties to even; NaN and values beyond int give 0 or the nearest bound
// instead of an undefined conversion.
inline int RoundPixel(double V) {
  if (std::isnan(V)) return 0;
  const double R = std::nearbyint(V);
  if (R <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (R >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return int(R);
}

// The image format that stores a pixel format.
QImage::Format ImageFormat(TPixelFormat Format);

// The brush as Qt paints it: hatches on a transparent background, the pattern bitmap when
// there is one; Qt::NoBrush for bsClear.
QBrush ToQBrush(const TBrush& Brush);

// The Qt font a logical font describes, with pixel sizes for Device.
QFont ToQFont(const TLogFont& Font, const QPaintDevice* Device);

// The image behind a paint device, or nullptr for printers, PDF and SVG devices.
QImage* DeviceImage(QPaintDevice* Device);

}  // namespace qtbridge
