// The painting pipeline: each paint renders its clip rectangle into the off-screen buffer
// (background colour, background bitmap, grid, shapes), copies the buffer to the control's
// canvas in one piece and draws the selection handles on top.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "cad/BusyGuard.h"
#include "cad/MyCAD.h"
#include "cad/shapes/LinkLine.h"
#include "cad/geometry.h"

namespace {

// A spacing below one pixel would cover every pixel and, for tiny values, never finish;
// zero, negative and non-finite spacings draw no grid at all.
bool UsableSpacing(double Spacing) { return std::isfinite(Spacing) && Spacing >= 1; }

// Offset of the first lattice position before the buffer's origin: buffer coordinate
// -Phase is a multiple of Spacing in control pixels.
double LatticePhase(int Origin, double Spacing) { return Origin - Spacing * RoundToInt(Origin / Spacing); }

}  // namespace

void TMyCAD::Paint(const TRect& ClipRect) {
  if (FBusy || IsRectEmpty(ClipRect)) return;
  TBusyGuard Guard(FBusy);
  TCanvas& Surface = Canvas();
  Surface.SetClipRect(ClipRect);
  PaintArea(ClipRect);
  Surface.CopyRect(ClipRect, FBuffer.Canvas(), Rect(0, 0, FBuffer.Width(), FBuffer.Height()));
  DrawSelectionHotPoints();
  FireEvent(OnPaint, this);
  // Rubber bands and previews drawn between paints may reach anywhere on the control.
  Surface.SelectClipRgn(nullptr);
}

void TMyCAD::PaintArea(const TRect& R) {
  FBuffer.SetSize(R.Width(), R.Height());
  TCanvas& C = FBuffer.Canvas();
  C.Brush().SetColor(FColorOfBackGround);
  C.Brush().SetStyle(TBrushStyle::bsSolid);
  C.FillRect(Rect(0, 0, FBuffer.Width(), FBuffer.Height()));
  if (FBkBitmap.Width() > 0 && FBkBitmap.Height() > 0) PaintBkBitmap(C, R);
  PaintGrid(C, R);
  ChoosePaintList(R);
  PaintShapes(C, R);
}

// The background is anchored to the control's top-left corner whatever part is repainted.
void TMyCAD::PaintBkBitmap(TCanvas& C, const TRect& R) {
  const int BW = FBkBitmap.Width(), BH = FBkBitmap.Height();
  const int OX = -R.Left, OY = -R.Top;
  TCanvas& Source = FBkBitmap.Canvas();
  const TRect Whole = Rect(0, 0, BW, BH);
  switch (FBkBitmapMode) {
    case TBkBitmapMode::LeftTop:
      C.CopyRect(Rect(OX, OY, OX + BW, OY + BH), Source, Whole);
      break;
    case TBkBitmapMode::Center: {
      const int CX = (FWidth - BW) / 2, CY = (FHeight - BH) / 2;
      C.CopyRect(Rect(OX + CX, OY + CY, OX + CX + BW, OY + CY + BH), Source, Whole);
      break;
    }
    case TBkBitmapMode::Stretch:
      C.CopyRect(Rect(OX, OY, OX + FWidth, OY + FHeight), Source, Whole);
      break;
    case TBkBitmapMode::Tiled:
      for (int I = 0; I <= FWidth / BW; ++I)
        for (int J = 0; J <= FHeight / BH; ++J)
          C.CopyRect(Rect(OX + I * BW, OY + J * BH, OX + (I + 1) * BW, OY + (J + 1) * BH), Source, Whole);
      break;
  }
}

// The grid lies on the lattice of multiples of its spacings in control pixels, whatever
// the zoom and whatever part is repainted.
void TMyCAD::PaintGrid(TCanvas& C, const TRect& R) {
  const TGridObject& G = FGridOperation;
  if (G.GridType() == TGridType::gNone || !G.GridShow()) return;
  const double GW = G.GridWidth(), GH = G.GridHeight();
  if (!UsableSpacing(GW) || !UsableSpacing(GH)) return;
  const double PX = LatticePhase(R.Left, GW), PY = LatticePhase(R.Top, GH);
  const int W = FBuffer.Width(), H = FBuffer.Height();
  C.Pen().SetColor(G.GridColor());
  C.Pen().SetStyle(TPenStyle::psSolid);
  C.Pen().SetWidth(G.GridPenSize());
  C.Pen().SetMode(TPenMode::pmCopy);
  if (G.GridType() == TGridType::gLine) {
    for (int K = 0; -PX + K * GW <= W; ++K) {
      const int X = RoundToInt(-PX + K * GW);
      C.MoveTo(X, 0);
      C.LineTo(X, H);
    }
    for (int K = 0; -PY + K * GH <= H; ++K) {
      const int Y = RoundToInt(-PY + K * GH);
      C.MoveTo(0, Y);
      C.LineTo(W, Y);
    }
    return;
  }
  C.Brush().SetColor(G.GridColor());
  C.Brush().SetStyle(TBrushStyle::bsSolid);
  const int P = G.GridPenSize();
  for (int I = 0; -PX + I * GW <= W; ++I)
    for (int J = 0; -PY + J * GH <= H; ++J) {
      const double X = -PX + I * GW, Y = -PY + J * GH;
      C.Rectangle(RoundToInt(X - P), RoundToInt(Y - P), RoundToInt(X + P), RoundToInt(Y + P));
    }
}

// Top-level shapes of visible layers that reach into R with a point or are larger than R;
// the others cannot show in it.
void TMyCAD::ChoosePaintList(const TRect& R) {
  FPaintList.clear();
  const int RW = std::abs(R.Right - R.Left), RH = std::abs(R.Top - R.Bottom);
  const float MinX = float(std::min(R.Left, R.Right)), MaxX = float(std::max(R.Left, R.Right));
  const float MinY = float(std::min(R.Top, R.Bottom)), MaxY = float(std::max(R.Top, R.Bottom));
  for (const auto& S : FShapes) {
    if (S->HasParent() || !IsLayerVisible(S->LayerId())) continue;
    bool Listed = S->BoundsWidth() * FZoom > RW || S->BoundsHeight() * FZoom > RH;
    for (int I = 0; !Listed && I < S->PointCount(); ++I) {
      const TMyPoint P = S->GetScreenPoint(I);
      Listed = P.X >= MinX && P.X <= MaxX && P.Y >= MinY && P.Y <= MaxY;
    }
    if (Listed) FPaintList.push_back(S->Index());
  }
}

namespace {

// Members before their group, recursively.
template <typename Visit>
void MembersFirst(TMyCAD& CAD, TMyShape& Shape, Visit Do) {
  for (int I : Shape.Children())
    if (TMyShape* M = CAD.ShapeByIndex(I)) MembersFirst(CAD, *M, Do);
  Do(Shape);
}

// An invisible shape hides its members too.
void PaintTree(TMyCAD& CAD, TMyShape& Shape, TCanvas& Canvas) {
  if (!Shape.Visible()) return;
  for (int I : Shape.Children())
    if (TMyShape* M = CAD.ShapeByIndex(I)) PaintTree(CAD, *M, Canvas);
  Shape.Paint(Canvas);
}

void DrawLinkPointsTree(TMyCAD& CAD, const TMyShape& Shape, TCanvas& Canvas) {
  Shape.DrawLinkPoints(Canvas);
  for (int I : Shape.Children())
    if (TMyShape* M = CAD.ShapeByIndex(I)) DrawLinkPointsTree(CAD, *M, Canvas);
}

}  // namespace

// The listed shapes are moved so that the buffer's origin matches R's corner while they
// paint. Their points are then put back from a copy rather than moved back: there and back
// in single precision can miss the start by a rounding step, and repeated paints would
// make the drawing wander.
void TMyCAD::PaintShapes(TCanvas& C, const TRect& R) {
  struct TPlace {
    TMyShape* Shape;
    TArrMyPoint Points, LinkPoints;
    TMyPoint InfoPos;
  };
  struct TRestore {
    std::vector<TPlace> Places;
    ~TRestore() {
      // Backwards, so that a shape reached twice ends where it started.
      for (auto P = Places.rbegin(); P != Places.rend(); ++P) {
        P->Shape->FPoints = std::move(P->Points);
        P->Shape->FLinkPoints = std::move(P->LinkPoints);
        P->Shape->FInfoPos = P->InfoPos;
      }
    }
  } Restore;
  // Connectors tidy their routes before the shapes are shifted for painting: the tidied
  // route must outlast the paint, and it is measured against connection points of shapes
  // that may not take part in this paint.
  for (int Index : FPaintList)
    if (auto* Line = dynamic_cast<TMyLinkLine*>(FShapes[size_t(Index)].get())) Line->NormalizeRoute();
  const long double DX = -R.Left / (long double)FZoom, DY = -R.Top / (long double)FZoom;
  for (int Index : FPaintList)
    MembersFirst(*this, *FShapes[size_t(Index)], [&](TMyShape& S) {
      Restore.Places.push_back({&S, S.FPoints, S.FLinkPoints, S.FInfoPos});
      S.Translate(DX, DY);
    });
  for (int Index : FPaintList) PaintTree(*this, *FShapes[size_t(Index)], C);
  for (int Index : FPaintList) DrawLinkPointsTree(*this, *FShapes[size_t(Index)], C);
}

void TMyCAD::DrawSelectionHotPoints() {
  if (!FHotShow) return;
  if (FChildShape) {
    if (FChildShape->Visible()) FChildShape->DrawHotPoints(Canvas());
    return;
  }
  for (TMyShape* S : FSelected)
    if (IsLayerVisible(S->LayerId()) && S->Visible()) S->DrawHotPoints(Canvas());
}
