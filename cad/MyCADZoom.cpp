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

double ClampZoom(double Z) { return std::clamp(Z, kMinZoom, kMaxZoom); }

}  // namespace

double TMyCAD::ZoomStepped(int Steps) const { return ClampZoom(FZoom * std::pow(kZoomStep, Steps)); }

void TMyCAD::ZoomIn() { SetZoom(ZoomStepped(1)); }

void TMyCAD::ZoomOut() { SetZoom(ZoomStepped(-1)); }

void TMyCAD::ZoomToFitPage(int ViewWidth, int ViewHeight) {
  const double PageW = FWidth / FZoom, PageH = FHeight / FZoom;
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
