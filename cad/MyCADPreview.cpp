// Smoothed previews: with Antialiased on, a drag frame keeps the screen, draws its preview
// over it with ordinary smoothed pens and puts the kept screen back before anything else
// draws there. Connection-point circles and link marks, which still toggle in XOR, always
// draw on the screen as it is without a preview, so the next frame keeps them.

#include <algorithm>

#include "cad/DirtyRegion.h"
#include "cad/MyCAD.h"
#include "cad/geometry.h"

namespace {

// How much of the moved shapes shows over what lies under their ghost.
constexpr double kGhostOpacity = 0.5;

}  // namespace

void TMyCAD::PreparePreviewPen(TCanvas& Canvas, TColor Color) {
  if (!SmoothPreviews()) {
    PrepareXorDotCanvas(Canvas);
    return;
  }
  Canvas.Pen().SetColor(Color);
  Canvas.Pen().SetStyle(TPenStyle::psSolid);
  Canvas.Pen().SetWidth(1);
  Canvas.Pen().SetMode(TPenMode::pmCopy);
  Canvas.Brush().SetStyle(TBrushStyle::bsClear);
  Canvas.SetAntialiased(true);
}

// Once per frame: a second part of the same frame keeps drawing over the first.
void TMyCAD::BeginPreviewFrame() {
  if (!SmoothPreviews() || !FPreviewBackdrop.Empty()) return;
  FPreviewBackdrop.Keep(Canvas());
  Canvas().SetAntialiased(true);
}

// Guide lines drawn during the frame go with it. The frame may have reached anywhere on the
// control, and the window shows only what it is asked to.
void TMyCAD::TakeBackPreview() {
  if (FPreviewBackdrop.Empty()) return;
  FPreviewBackdrop.PutBack(Canvas());
  FGuides.ForgetShown();
  Canvas().SetAntialiased(false);
  ShowPreview();
}

// The moved shapes are painted whole at their new place, in list order, and the kept screen
// is laid half over them: a ghost in their own colours through which the drawing shows.
void TMyCAD::DrawMoveGhost() {
  TArrMyShape Moving;
  for (TMyShape* S : FSelected)
    if (!S->FLocked) Moving.push_back(S);
  if (Moving.empty()) return;
  std::sort(Moving.begin(), Moving.end(), [](const TMyShape* A, const TMyShape* B) { return A->Index() < B->Index(); });
  const int DX = FCurPoint.X - FDownPoint.X, DY = FCurPoint.Y - FDownPoint.Y;
  BeginPreviewFrame();
  TCanvas& C = Canvas();
  const TPoint Origin = C.Origin();
  // Drawing point P lands on device pixel P - origin: a smaller origin moves the picture on.
  C.SetOrigin(Point(Origin.X - DX, Origin.Y - DY));
  TDirtyRegion Covered;
  for (TMyShape* S : Moving) {
    PaintShapeTree(*S, C);
    Covered.AddShifted(*this, *S, DX, DY);
  }
  C.SetAntialiased(false);
  C.SetOrigin(Origin);
  // One blend over the bounds of all of it: overlapping parts blended twice would show the
  // ghost fainter there.
  TRect Bounds{};
  for (const TRect& R : Covered.Rects(*this))
    Bounds = IsRectEmpty(Bounds) ? R
                                 : Rect(std::min(Bounds.Left, R.Left), std::min(Bounds.Top, R.Top),
                                        std::max(Bounds.Right, R.Right), std::max(Bounds.Bottom, R.Bottom));
  FPreviewBackdrop.BlendOver(C, Bounds, kGhostOpacity);
}
