// Zoom commands: steps in and out, and fitting the page or the selection into a view.

#include <algorithm>
#include <cmath>

#include "cad/MyCAD.h"

namespace {

constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.05;
constexpr double kMaxZoom = 32;
// Room left around a fitted selection, in view pixels on each side.
constexpr int kFitMargin = 10;

}  // namespace

void TMyCAD::SetZoomRange(double Min, double Max) {
  if (!(Min > 0) || !(Min <= Max) || !std::isfinite(Max)) return;
  FMinZoom = std::clamp(Min, kMinZoom, kMaxZoom);
  FMaxZoom = std::clamp(Max, FMinZoom, kMaxZoom);
}

double TMyCAD::ClampZoom(double Z) const { return std::clamp(Z, FMinZoom, FMaxZoom); }

// A step never goes the wrong way: from outside the range it stays put rather than jump
// back across it.
double TMyCAD::ZoomStepped(int Steps) const {
  const double Z = ClampZoom(FZoom * std::pow(kZoomStep, Steps));
  return (Steps > 0 && Z < FZoom) || (Steps < 0 && Z > FZoom) ? FZoom : Z;
}

void TMyCAD::ZoomIn() { SetZoom(ZoomStepped(1)); }

void TMyCAD::ZoomOut() { SetZoom(ZoomStepped(-1)); }

void TMyCAD::ZoomToFitPage(int ViewWidth, int ViewHeight) {
  const double PageW = FWidth / DeviceZoom(), PageH = FHeight / DeviceZoom();
  if (ViewWidth <= 0 || ViewHeight <= 0 || PageW <= 0 || PageH <= 0) return;
  SetZoom(ClampZoom(std::min(ViewWidth / PageW, ViewHeight / PageH)));
}

double TMyCAD::FitSelectionZoom(int ViewWidth, int ViewHeight) const {
  if (FSelected.empty() || ViewWidth <= 2 * kFitMargin || ViewHeight <= 2 * kFitMargin) return 0;
  const TMyShapeRect B = ShapesBounds(FSelected, SelectedCount() - 1);
  // A flat selection (a horizontal line) is fitted by its other side only.
  const double W = std::max<double>(B.MaxX - B.MinX, 1), H = std::max<double>(B.MaxY - B.MinY, 1);
  return ClampZoom(std::min((ViewWidth - 2 * kFitMargin) / W, (ViewHeight - 2 * kFitMargin) / H));
}

bool TMyCAD::ZoomToFitSelection(int ViewWidth, int ViewHeight) {
  const double Zoom = FitSelectionZoom(ViewWidth, ViewHeight);
  if (Zoom == 0) return false;
  SetZoom(Zoom);
  return true;
}
