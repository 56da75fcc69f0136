// The screen's device scale: on a screen with more device pixels per logical pixel the
// control draws at the device resolution, so its pixels are the device's own.

#include <cmath>

#include "cad/BusyGuard.h"
#include "cad/MyCAD.h"
#include "cad/geometry.h"

int TMyCAD::DevicePixels(int Logical) const {
  return FDeviceScale == 1 ? Logical : RoundToInt((long double)Logical * FDeviceScale);
}

void TMyCAD::SetDeviceScale(double Value) {
  if (!(Value > 0) || !std::isfinite(Value) || Value == FDeviceScale) return;
  const double Was = FDeviceScale;
  FDeviceScale = Value;
  if (!CanShowPage(FPageWidth, FPageHeight, FZoom)) {
    FDeviceScale = Was;
    return;
  }
  // The view shows the same part of the page until its host says otherwise.
  if (!IsRectEmpty(FViewRect)) {
    const long double K = Value / Was;
    FViewRect = Rect(int(std::floor(FViewRect.Left * K)), int(std::floor(FViewRect.Top * K)),
                     int(std::ceil(FViewRect.Right * K)), int(std::ceil(FViewRect.Bottom * K)));
  }
  FShapeIndex.MarkStale();
  TBusyGuard Guard(FBusy);
  SetControlSize(PageToPixels(FPageWidth, DeviceZoom()), PageToPixels(FPageHeight, DeviceZoom()));
  Invalidate();
}
