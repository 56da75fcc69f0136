// Connection points shown only where they are wanted (lpsOnHover): they stay out of the
// buffer and are drawn over it on the screen, so that the mouse moving from shape to shape
// repaints just the points that come and go.

#include <algorithm>

#include "cad/MyCAD.h"
#include "cad/Shape.h"
#include "cad/geometry.h"

namespace {

constexpr int kCircleRadius = 3;
// How near the mouse a shape's extent must come for its points to show while a connector
// end follows it.
constexpr int kNearDistance = 40;

template <class F>
void ForEachLinkPoint(TMyCAD& CAD, const TMyShape& Shape, const F& Visit) {
  for (int I = 0; I < Shape.LinkPointCount(); ++I) Visit(Shape.GetScreenLinkPoint(I));
  for (int I : Shape.Children())
    if (TMyShape* M = CAD.ShapeByIndex(I)) ForEachLinkPoint(CAD, *M, Visit);
}

TRect CircleBox(const TMyCAD& CAD, const TMyPoint& P) {
  const TPoint C = MyPointToPoint(P);
  const int R = CAD.DevicePixels(kCircleRadius);
  return Rect(C.X - R, C.Y - R, C.X + R + 1, C.Y + R + 1);
}

// Where Shape's circles are drawn, one pixel more for the pen.
TRect LinkPointsArea(TMyCAD& CAD, const TMyShape& Shape) {
  TRect Area{};
  ForEachLinkPoint(CAD, Shape, [&](const TMyPoint& P) {
    const TRect B = InflatedRect(CircleBox(CAD, P), 1);
    Area = IsRectEmpty(Area) ? B
                             : Rect(std::min(Area.Left, B.Left), std::min(Area.Top, B.Top), std::max(Area.Right, B.Right),
                                    std::max(Area.Bottom, B.Bottom));
  });
  return Area;
}

void DrawCircles(TMyCAD& CAD, const TMyShape& Shape, TCanvas& Canvas) {
  ForEachLinkPoint(CAD, Shape, [&](const TMyPoint& P) {
    const TRect B = CircleBox(CAD, P);
    Canvas.Ellipse(B.Left, B.Top, B.Right, B.Bottom);
  });
}

void PrepareCircleCanvas(TCanvas& Canvas, TPenMode Mode, TBrushStyle Brush) {
  Canvas.Pen().SetColor(clBlue);
  Canvas.Pen().SetStyle(TPenStyle::psSolid);
  Canvas.Pen().SetWidth(1);
  Canvas.Pen().SetMode(Mode);
  Canvas.Brush().SetColor(clWhite);
  Canvas.Brush().SetStyle(Brush);
}

// A not-XOR outline is blue on white and comes off when drawn again.
void ToggleNearCircles(TMyCAD& CAD, const TMyShape& Shape) {
  TCanvas& Canvas = CAD.Canvas();
  PrepareCircleCanvas(Canvas, TPenMode::pmNotXor, TBrushStyle::bsClear);
  DrawCircles(CAD, Shape, Canvas);
  CAD.Site().Update(LinkPointsArea(CAD, Shape));
}

bool Shows(TMyCAD& CAD, const TMyShape* S) {
  return S && S->Visible() && CAD.IsLayerVisible(S->LayerId());
}

}  // namespace

bool TMyCAD::LinkPointsOnHover() const {
  return FLinkPointsShow == TLinkPointsShow::lpsOnHover && FHotShow && FShowHotLink;
}

void TMyCAD::SetLinkPointsShow(TLinkPointsShow Value) {
  if (FLinkPointsShow == Value) return;
  HideLinkPointsNear();
  FLinkPointsShow = Value;
  Invalidate();
}

void TMyCAD::SetHandleStyle(THandleStyle Value) {
  if (FHandleStyle == Value) return;
  FHandleStyle = Value;
  Invalidate();
}

void TMyCAD::DrawHoverLinkPoints(TCanvas& Canvas) {
  if (!LinkPointsOnHover()) return;
  if (Shows(*this, FHoverShape)) {
    PrepareCircleCanvas(Canvas, TPenMode::pmCopy, TBrushStyle::bsSolid);
    DrawCircles(*this, *FHoverShape, Canvas);
  }
  if (FLinkNear.empty()) return;
  PrepareCircleCanvas(Canvas, TPenMode::pmNotXor, TBrushStyle::bsClear);
  for (const TMyShape* S : FLinkNear) DrawCircles(*this, *S, Canvas);
}

void TMyCAD::ShowLinkPointsNear(int X, int Y) {
  if (!LinkPointsOnHover()) return;
  TMyShapeNo Found;
  const int Reach = DevicePixels(kNearDistance);
  ShapesMeeting(Rect(X - Reach, Y - Reach, X + Reach, Y + Reach), Found);
  std::vector<TMyShape*> Near;
  for (int I : Found) {
    TMyShape* S = RootShape(FShapes[size_t(I)].get());
    if (S != FCurShape && Shows(*this, S) && std::find(Near.begin(), Near.end(), S) == Near.end()) Near.push_back(S);
  }
  for (TMyShape* S : FLinkNear)
    if (std::find(Near.begin(), Near.end(), S) == Near.end()) ToggleNearCircles(*this, *S);
  for (TMyShape* S : Near)
    if (std::find(FLinkNear.begin(), FLinkNear.end(), S) == FLinkNear.end()) ToggleNearCircles(*this, *S);
  FLinkNear = std::move(Near);
}

void TMyCAD::HideLinkPointsNear() {
  for (TMyShape* S : FLinkNear) ToggleNearCircles(*this, *S);
  FLinkNear.clear();
}

// The new hovered shape's points come, the old one's go: a repaint of both areas only.
void TMyCAD::HoverLinkPointsChanged(TMyShape* Old, TMyShape* New) {
  if (!LinkPointsOnHover() || Old == New) return;
  std::vector<TRect> Areas;
  for (const TMyShape* S : {Old, New})
    if (S) {
      const TRect A = LinkPointsArea(*this, *S);
      if (!IsRectEmpty(A)) Areas.push_back(A);
    }
  if (!Areas.empty()) Invalidate(Areas);
}
