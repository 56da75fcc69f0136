// Rendering off the screen, for export and print: the painting pipeline run at any zoom on
// any canvas, while the control itself stays at its zoom and its window sees nothing.

#include <algorithm>
#include <utility>

#include "cad/MyCAD.h"
#include "cad/shapes/LinkLine.h"

class TMyCAD::TRenderScope {
 public:
  TRenderScope(TMyCAD& CAD, double Zoom)
      : FCAD(CAD),
        FZoom(CAD.FZoom),
        FDeviceScale(CAD.FDeviceScale),
        FWidth(CAD.FWidth),
        FHeight(CAD.FHeight),
        FHotShow(CAD.FHotShow),
        FBusy(CAD.FBusy),
        FPaintList(std::move(CAD.FPaintList)) {
    // Handles and connection points are editing marks, not part of the drawing; the busy
    // flag keeps a paint from the window out while the control is at another zoom.
    CAD.FHotShow = false;
    CAD.FBusy = true;
    // Pictures off the screen are made at their own zoom, whatever the screen's scale.
    CAD.FDeviceScale = 1;
    if (Zoom == FZoom && FDeviceScale == 1) return;
    CAD.FZoom = Zoom;
    CAD.FWidth = CAD.PageToPixels(CAD.FPageWidth, Zoom);
    CAD.FHeight = CAD.PageToPixels(CAD.FPageHeight, Zoom);
    CAD.FShapeIndex.MarkStale();
  }

  ~TRenderScope() {
    // The index now holds extents at the other zoom.
    if (FCAD.FZoom != FZoom || FDeviceScale != 1) FCAD.FShapeIndex.MarkStale();
    FCAD.FZoom = FZoom;
    FCAD.FDeviceScale = FDeviceScale;
    FCAD.FWidth = FWidth;
    FCAD.FHeight = FHeight;
    FCAD.FHotShow = FHotShow;
    FCAD.FBusy = FBusy;
    FCAD.FPaintList = std::move(FPaintList);
  }

  TRenderScope(const TRenderScope&) = delete;
  TRenderScope& operator=(const TRenderScope&) = delete;

 private:
  TMyCAD& FCAD;
  double FZoom;
  double FDeviceScale;
  int FWidth;
  int FHeight;
  bool FHotShow;
  bool FBusy;
  TMyShapeNo FPaintList;
};

namespace {

TRect Union(const TRect& A, const TRect& B) {
  if (IsRectEmpty(A)) return B;
  if (IsRectEmpty(B)) return A;
  return Rect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
              std::max(A.Bottom, B.Bottom));
}

TRect TreeExtent(const TMyCAD& CAD, const TMyShape& Shape, double Zoom) {
  TRect R = ShapeScreenExtent(Shape, Zoom);
  for (int I : Shape.Children())
    if (const TMyShape* M = CAD.ShapeByIndex(I)) R = Union(R, TreeExtent(CAD, *M, Zoom));
  return R;
}

}  // namespace

TRect TMyCAD::PageRect(double Zoom) const {
  return Rect(0, 0, PageToPixels(FPageWidth, Zoom), PageToPixels(FPageHeight, Zoom));
}

TRect TMyCAD::SelectionRect(double Zoom) {
  TRenderScope Scope(*this, Zoom);
  TRect R;
  for (const TMyShape* S : FSelected)
    if (IsLayerVisible(S->LayerId()) && S->Visible()) R = Union(R, TreeExtent(*this, *S, Zoom));
  return R;
}

void TMyCAD::RenderPage(TCanvas& C, const TPageRender& What) {
  const TQuietChanges Quiet(*this);
  TRenderScope Scope(*this, What.Zoom);
  const TRect& R = What.Area;
  const TPoint Base = C.Origin();
  if (What.Background || What.Grid) {
    C.SetClipRect(Rect(0, 0, R.Width(), R.Height()));
    if (What.Background) PaintBackground(C, R);
    if (What.Grid) PaintGrid(C, R);
    C.SelectClipRgn(nullptr);
  }
  if (What.SelectionOnly) {
    FPaintList.clear();
    for (const TMyShape* S : FSelected)
      if (IsLayerVisible(S->LayerId())) FPaintList.push_back(S->Index());
    std::sort(FPaintList.begin(), FPaintList.end());
  } else {
    ChoosePaintList({R});
  }
  // Routes are drawn tidied as the screen draws them, but an export changes nothing: it can
  // reach connectors that no screen paint has tidied, and such a change would be one that no
  // edit made and no undo step holds.
  std::vector<TKeptRoute> Kept;
  PrepareLineJumps(FPaintList, &Kept);
  // Shapes draw at their control coordinates.
  C.SetOrigin(Point(Base.X + R.Left, Base.Y + R.Top));
  PaintShapes(C);
  C.SetOrigin(Base);
  for (TKeptRoute& K : Kept) K.Line->SetVertices(K.Vertices);
}
