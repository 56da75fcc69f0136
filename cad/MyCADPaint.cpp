// The painting pipeline: each paint renders its clip rectangle into the off-screen buffer
// (background colour, background bitmap, grid, shapes), copies the buffer to the control's
// canvas in one piece and draws the selection handles on top.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "cad/BusyGuard.h"
#include "cad/LabelDrawing.h"
#include "cad/MyCAD.h"
#include "cad/ShapeIndex.h"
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

void TMyCAD::Paint(const TRect& ClipRect) { Paint(std::vector<TRect>{ClipRect}); }

// What a paint derives (a rule line's measure) is no edit; tidied routes go their own way.
void TMyCAD::Paint(const std::vector<TRect>& Rects) {
  const TQuietChanges Quiet(*this);
  // Only what the screen holds can be shown. A rectangle reaching beyond it would also grow
  // the buffer past the control, and lines cut at another edge step through other pixels.
  std::vector<TRect> Areas;
  for (const TRect& R : Rects) {
    TRect Held;
    if (IntersectRect(Held, R, FBufferRect) && !IsRectEmpty(Held)) Areas.push_back(Held);
  }
  if (FBusy || Areas.empty()) return;
  TBusyGuard Guard(FBusy);
  TakeBackPreview();
  TCanvas& Surface = Canvas();
  const TRegion Clip = TRegion::FromRects(Areas);
  Surface.SelectClipRgn(&Clip);
  PaintAreas(Areas);
  for (const TRect& R : Areas) Surface.CopyRect(R, FBuffer.Canvas(), R);
  DrawHoverLinkPoints(Surface);
  DrawSelectionHotPoints();
  FireEvent(OnPaint, this);
  // Rubber bands and previews drawn between paints may reach anywhere on the control.
  Surface.SelectClipRgn(nullptr);
}

// The buffer covers what the screen holds (and R, should R reach beyond it), and the shapes
// draw at their control coordinates without a clip: Qt cuts a one-pixel line where it leaves
// the image or the clip, and a line cut elsewhere steps through other pixels, so a buffer of
// R alone would not match the same area of a full repaint. A buffer of the view's part
// gets the whole control as its picture, so that the lines the canvas writes itself step
// as on the whole control. Only R is filled and copied.
void TMyCAD::PaintArea(const TRect& R) { PaintAreas({R}); }

// Several rectangles share one pass over the shapes: each shape that meets any of them
// paints once, in list order, so every rectangle shows what a full repaint shows there.
void TMyCAD::PaintAreas(const std::vector<TRect>& Rects) {
  const TQuietChanges Quiet(*this);
  TRect Device = FBufferRect;
  for (const TRect& R : Rects)
    Device = Rect(std::min(Device.Left, R.Left), std::min(Device.Top, R.Top), std::max(Device.Right, R.Right),
                  std::max(Device.Bottom, R.Bottom));
  FBuffer.SetSize(Device.Width(), Device.Height());
  TCanvas& C = FBuffer.Canvas();
  // Background and grid are laid out from each rectangle's corner, inside it.
  for (const TRect& R : Rects) {
    C.SetOrigin(Point(Device.Left - R.Left, Device.Top - R.Top));
    C.SetClipRect(Rect(0, 0, R.Width(), R.Height()));
    PaintBackground(C, R);
    PaintGrid(C, R);
  }
  C.SelectClipRgn(nullptr);
  C.SetOrigin(Point(Device.Left, Device.Top));
  CatchUpWithChanges(Device);
  ChoosePaintList(Rects);
  // Shapes that reach beyond the rectangles still draw whole (see above); only the pixels in
  // them are copied, so the canvas may leave out the rest of fills and text.
  const TRect Whole = Rect(0, 0, FWidth, FHeight);
  C.SetPictureArea(IsRectEmpty(FViewRect) ? nullptr : &Whole);
  C.SetNeededArea(&Rects);
  PaintShapes(C, &Rects);
  C.SetNeededArea(nullptr);
  C.SetPictureArea(nullptr);
}

void TMyCAD::PaintBackground(TCanvas& C, const TRect& R) {
  C.Brush().SetColor(FColorOfBackGround);
  C.Brush().SetStyle(TBrushStyle::bsSolid);
  C.FillRect(Rect(0, 0, R.Width(), R.Height()));
  if (FBkBitmap.Width() > 0 && FBkBitmap.Height() > 0) PaintBkBitmap(C, R);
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
  // The lattice keeps its look on a scaled screen; its lines stay one device pixel.
  const double GW = G.GridWidth() * FDeviceScale, GH = G.GridHeight() * FDeviceScale;
  if (!UsableSpacing(GW) || !UsableSpacing(GH)) return;
  const double PX = LatticePhase(R.Left, GW), PY = LatticePhase(R.Top, GH);
  const int W = R.Width(), H = R.Height();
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

// Top-level shapes of visible layers whose extent, or a member's, meets R: every shape
// that can show in it, a turned shape crossing only a corner of R included.
void TMyCAD::ChoosePaintList(const std::vector<TRect>& Areas) {
  FShapeIndex.SearchForPaint(*this, Areas, FPaintList, &FPaintExtents);
  bool Members = false;
  for (size_t K = 0; K < FPaintList.size(); ++K) {
    const TMyShape* Root = RootShape(FShapes[size_t(FPaintList[K])].get());
    Members = Members || Root->Index() != FPaintList[K];
    if (Root->Index() != FPaintList[K] || !Root->Children().empty()) FPaintExtents[K] = TRect{};
    FPaintList[K] = Root->Index();
  }
  if (Members) {
    // Groups take their members' places: in list order again, each once.
    std::vector<std::pair<int, TRect>> Listed;
    for (size_t K = 0; K < FPaintList.size(); ++K) Listed.emplace_back(FPaintList[K], FPaintExtents[K]);
    std::stable_sort(Listed.begin(), Listed.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
    Listed.erase(std::unique(Listed.begin(), Listed.end(), [](const auto& A, const auto& B) { return A.first == B.first; }),
                 Listed.end());
    FPaintList.clear();
    FPaintExtents.clear();
    for (const auto& [Index, Extent] : Listed) FPaintList.push_back(Index), FPaintExtents.push_back(Extent);
  }
  size_t Kept = 0;
  for (size_t K = 0; K < FPaintList.size(); ++K) {
    const TMyShape& S = *FShapes[size_t(FPaintList[K])];
    if (S.HasParent() || !IsLayerVisible(S.LayerId())) continue;
    FPaintList[Kept] = FPaintList[K];
    FPaintExtents[Kept++] = FPaintExtents[K];
  }
  FPaintList.resize(Kept);
  FPaintExtents.resize(Kept);
}

namespace {

// Whether the shapes' extents cover the areas at least eight times over. Below that few
// shapes lie wholly under others (extents are larger than what shapes fill), and looking for
// them costs more than it saves: on a random drawing of boxes (a third of them turned)
// covering an area about five times over, the search made its paint a quarter slower.
bool CrowdedEnough(const std::vector<TRect>& Extents, const std::vector<TRect>& Areas) {
  int64_t Room = 0, Covered = 0;
  for (const TRect& A : Areas) Room += int64_t(A.Width()) * A.Height();
  for (const TRect& E : Extents)
    for (const TRect& A : Areas) {
      TRect Common;
      if (IntersectRect(Common, E, A)) Covered += int64_t(Common.Width()) * Common.Height();
    }
  return Covered >= 8 * Room;
}

// A shape whose points span no more than this many device pixels each way shows no detail:
// it is a dot of solid colour wherever the zoom makes it that small.
constexpr float kDotSpan = 2;

// Whether the shape's own points lie within kDotSpan pixels each way; Pixels := the pixels
// their rounded positions take, which the shape's outline would light.
bool SpansADot(const TMyShape& S, TRect& Pixels) {
  TMyPoint Min = S.GetScreenPoint(0), Max = Min;
  for (int I = 1; I < S.PointCount(); ++I) {
    const TMyPoint P = S.GetScreenPoint(I);
    Min = TMyPoint{std::min(Min.X, P.X), std::min(Min.Y, P.Y)};
    Max = TMyPoint{std::max(Max.X, P.X), std::max(Max.Y, P.Y)};
  }
  Pixels = Rect(RoundToInt(Min.X), RoundToInt(Min.Y), RoundToInt(Max.X) + 1, RoundToInt(Max.Y) + 1);
  return Max.X - Min.X <= kDotSpan && Max.Y - Min.Y <= kDotSpan;
}

// Whether text in the shape's font is too small to read at Zoom (see ZoomedTextOut).
bool TextUnreadable(const TMyShape& S, double Zoom) {
  const int Height = S.LogUse() ? S.LogHeight() : S.Font().Height();
  return std::abs(Height) * Zoom < 3;
}

// The few pixels a shape too small to show detail is reduced to, given its extent in the index
// (everything it paints, rounded out and grown by its reach); false when it is large enough
// to paint, or leaves no ink. A shape that paints beyond its points (text, arrow heads,
// markers of a fixed size) is a dot only where its text could not be read anyway.
bool PaintsAsDot(const TMyShape& S, const TRect& Extent, double Zoom, TRect& At, TColor& Ink) {
  if (IsRectEmpty(Extent) || S.PointCount() == 0 || !SpansADot(S, At)) return false;
  const int Reach = ShapeScreenReach(S);
  // Rounded out and one more to the right and down, as the index's extents are.
  const int W = Extent.Width() - 2 * Reach, H = Extent.Height() - 2 * Reach;
  if ((W > int(kDotSpan) + 2 || H > int(kDotSpan) + 2) && !TextUnreadable(S, Zoom)) return false;
  if (S.Pen().Style() != TPenStyle::psClear) Ink = S.Pen().Color();
  else if (S.Brush().Style() != TBrushStyle::bsClear) Ink = S.Brush().Color();
  else return false;
  return true;
}

}  // namespace

// From the top down: a shape is hidden when every pixel of the areas it can paint already
// lies under an opaque fill above it (it still keeps what its paint keeps besides pixels).
// What it paints is inside its extent, grown by one pixel to the left and up (the index's
// searches take an area's right and bottom edges in, so that is all the extent promises).
// A fill only counts where the canvas sets each pixel to the brush's colour; a gradient
// first draws through a clip region, so it does not count.
void TMyCAD::ListShownShapes(TCanvas& C, const std::vector<TRect>& Areas) {
  FShownList.clear();
  if (!CrowdedEnough(FPaintExtents, Areas)) {
    FShownList = FPaintList;
    return;
  }
  FCover.Reset(Areas);
  thread_local std::vector<TPoint> Outline;
  const bool Dots = PaintsDots();
  for (size_t K = FPaintList.size(); K-- > 0;) {
    TMyShape& S = *FShapes[size_t(FPaintList[K])];
    const TRect& E = FPaintExtents[K];
    TRect At;
    TColor Ink;
    // A dot is cheaper to paint than to look for under other fills, and hides nothing.
    if (Dots && PaintsAsDot(S, E, DeviceZoom(), At, Ink)) {
      FShownList.push_back(FPaintList[K]);
      continue;
    }
    if (!IsRectEmpty(E)) {
      if (FCover.CoversAll() || FCover.Covers(Rect(E.Left - 1, E.Top - 1, E.Right, E.Bottom))) {
        // An invisible shape is never painted, so it keeps nothing either.
        if (S.Visible()) S.PaintHidden();
        continue;
      }
      if (S.Visible() && S.GradientStyle() == TGradientStyle::gsNone && S.FilledOutline(Outline) &&
          C.FillsOpaquely(S.Brush())) {
        if (C.Antialiased())
          FCover.CoverSmoothedFill(Outline);
        else
          FCover.CoverFill(Outline);
      }
    }
    FShownList.push_back(FPaintList[K]);
  }
  std::reverse(FShownList.begin(), FShownList.end());
}

void TMyCAD::ShapesMeeting(const TRect& Area, TMyShapeNo& Found) { FShapeIndex.Search(*this, Area, Found); }

void TMyCAD::FindShapesNear(const TPoint& Pt) {
  FShapeIndex.Search(*this, Rect(Pt.X, Pt.Y, Pt.X, Pt.Y), FNearShapes);
  const size_t Hits = FNearShapes.size();
  for (size_t I = 0; I < Hits; ++I)
    if (const TMyShape* Group = ShapeByIndex(FShapes[size_t(FNearShapes[I])]->ParentIndex()))
      FNearShapes.push_back(Group->Index());
  std::sort(FNearShapes.begin(), FNearShapes.end());
  FNearShapes.erase(std::unique(FNearShapes.begin(), FNearShapes.end()), FNearShapes.end());
}

namespace {

void DrawLinkPointsTree(TMyCAD& CAD, const TMyShape& Shape, TCanvas& Canvas) {
  Shape.DrawLinkPoints(Canvas);
  for (int I : Shape.Children())
    if (TMyShape* M = CAD.ShapeByIndex(I)) DrawLinkPointsTree(CAD, *M, Canvas);
}

}  // namespace

// An invisible shape hides its members too.
void TMyCAD::PaintShapeTree(TMyShape& Shape, TCanvas& Canvas) {
  if (!Shape.Visible()) return;
  for (int I : Shape.Children())
    if (TMyShape* M = ShapeByIndex(I)) PaintShapeTree(*M, Canvas);
  Shape.Paint(Canvas);
  DrawShapeLabel(Shape, Canvas);
}

bool TMyCAD::JumpsOver(const TMyShape& Line, const TRect& Extent, const TRect& Area) const {
  TRect Common;
  return !Line.HasParent() && IsLayerVisible(Line.LayerId()) && IntersectRect(Common, InflatedRect(Extent, 1), Area);
}

void TMyCAD::ListConnectors(const TRect& Area) {
  FJumpLines.clear();
  thread_local std::vector<TShapeIndex::TConnector> Lines;
  FShapeIndex.Connectors(*this, InflatedRect(Area, 2), Lines);
  for (const TShapeIndex::TConnector& Line : Lines)
    if (JumpsOver(*FShapes[size_t(Line.Index)], Line.Extent, Area)) FJumpLines.push_back(Line.Index);
}

// A shape whose paint keeps something (a rule line's angle and measure) keeps it after each
// change whether or not a paint reaches it: the state an undo step holds must not depend on
// which areas happened to be painted since. A hump depends on every crossing along its
// segment, also those outside the areas painted, so the table holds the steep segments of
// every connector a paint of all of Area would paint; after a change only the changed
// connectors' segments are replaced.
void TMyCAD::CatchUpWithChanges(const TRect& Area) {
  thread_local TMyShapeNo Refiled;
  thread_local std::vector<const TMyShape*> Changed;
  const bool All = FShapeIndex.TakeRefiled(*this, Refiled, Changed);
  {
    const TBusyGuard Painting(FPaintingShapes);
    // What such a shape keeps (a rule line's length text) also places its label.
    for (int Index : Refiled)
      if (TMyShape& S = *FShapes[size_t(Index)]; S.KeepsPaintState()) {
        S.PaintHidden();
        FShapeIndex.Remeasured(*this, S);
      }
  }
  if (All || FJumpArea != Area) {
    ListConnectors(Area);
    PrepareLineJumps(FJumpLines);
    FJumpArea = Area;
    return;
  }
  thread_local TLineJumps Added;
  Added.Clear();
  const TRect Query = InflatedRect(Area, 2);
  for (int Index : Refiled) {
    TMyShape* Shape = FShapes[size_t(Index)].get();
    auto* Line = Shape->IsConnector() ? dynamic_cast<TMyLinkLine*>(Shape) : nullptr;
    if (!Line) continue;
    Changed.push_back(Shape);
    TRect Extent;
    if (!FShapeIndex.FiledConnectorMeets(*Line, Query, Extent) || !JumpsOver(*Line, Extent, Area)) continue;
    TidyRoute(*Line);
    Line->AddSteepSegments(Added);
  }
  if (Changed.empty()) return;
  std::sort(Changed.begin(), Changed.end());
  Added.Sort();
  FLineJumps.Replace(Changed, Added);
}

// Connectors tidy their routes before anything paints: the tidied route must hold for the
// whole paint, the crossings of every connector are measured against it, and it is compared
// with connection points of shapes that may not take part in this paint.
void TMyCAD::PrepareLineJumps(const TMyShapeNo& Candidates, std::vector<TKeptRoute>* Kept) {
  FJumpArea.reset();
  FLineJumps.Clear();
  for (int Index : Candidates) {
    // The virtual test first: most shapes are no connectors, and it is far cheaper.
    TMyShape* Shape = FShapes[size_t(Index)].get();
    if (auto* Line = Shape->IsConnector() ? dynamic_cast<TMyLinkLine*>(Shape) : nullptr) {
      if (!Kept) {
        TidyRoute(*Line);
      } else {
        TArrMyPoint Before = Line->Vertices();
        if (Line->SettleRoute()) Kept->push_back(TKeptRoute{Line, std::move(Before)});
      }
      Line->AddSteepSegments(FLineJumps);
    }
  }
  FLineJumps.Sort();
}

void TMyCAD::TidyRoute(TMyLinkLine& Line) {
  if (!Line.SettleRoute()) return;
  FShapeIndex.Touch(Line);
  RouteTidied(Line);
}

// Zoomed out, shapes reduced to a dot take the place of their paint (the paint of a list
// of many crowded ones would cost far more than the pixels it changes).
void TMyCAD::PaintShapes(TCanvas& C, const std::vector<TRect>* ShownIn) {
  const TBusyGuard Painting(FPaintingShapes);
  // Only the shapes are smoothed: background, grid and connection points stay crisp.
  C.SetAntialiased(FAntialiased);
  if (ShownIn) ListShownShapes(C, *ShownIn);
  const TMyShapeNo& Shown = ShownIn ? FShownList : FPaintList;
  const bool Dots = ShownIn && PaintsDots();
  // FShownList keeps FPaintList's order, so a walk of both pairs each shape with its extent.
  for (size_t K = 0, Next = 0; Next < Shown.size(); ++K) {
    if (FPaintList[K] != Shown[Next]) continue;
    TMyShape& S = *FShapes[size_t(Shown[Next++])];
    TRect At;
    TColor Ink;
    if (Dots && S.Visible() && PaintsAsDot(S, FPaintExtents[K], DeviceZoom(), At, Ink)) {
      S.PaintHidden();
      C.Dot(At, Ink);
    } else {
      PaintShapeTree(S, C);
    }
  }
  C.SetAntialiased(false);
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
