/*
 * Builds, draws and stores small square markers whose four corners are laid out around a single
 * click. Painting works from those corners, joining opposite ones for a cross or using them as the
 * bounds of a filled dot. A finished junction also looks for a connector under its centre, has the
 * router split it there, and then rebuilds its own square around the resulting point.
 */
#include "cad/shapes/LinkPoint.h"

#include "cad/MyCAD.h"
#include "cad/Routing.h"
#include "cad/shapes/LinkLine.h"

namespace {

TPoint ScreenCorner(const TMyShape& S, int Index) { return MyPointToPoint(S.GetScreenPoint(Index)); }

// The shape's pen colour fills whatever is drawn next.
void FillWithPenColor(TCanvas& Canvas) {
  // Reads the colour from the canvas, so ApplyPenBrush must have run first.
  Canvas.Brush().SetColor(Canvas.Pen().Color());
  Canvas.Brush().SetStyle(TBrushStyle::bsSolid);
}

}  // namespace

void TMyLinkPoint::AddCreationPoint(const TPoint& Pt) {
  if (PointCount() > 0) return;
  // Half the side in device pixels: Size 8 at zoom 2 gives 8, so a click at (100, 50) spans (92,
  // 42) to (108, 58).
  const long double H = (long double)FCAD->DeviceZoom() * FSize / 2;
  const long double X = Pt.X, Y = Pt.Y;
  AddScreenPoint(TMyPoint{float(X - H), float(Y - H)});
  AddScreenPoint(TMyPoint{float(X + H), float(Y - H)});
  AddScreenPoint(TMyPoint{float(X + H), float(Y + H)});
  AddScreenPoint(TMyPoint{float(X - H), float(Y + H)});
  // Where boxes get connection points on their sides, a marker is one to attach to.
  if (FCAD->SideLinkPoints() && FLinkPoints.empty()) FLinkPoints = {GetCenter()};
}

void TMyLinkPoint::DrawCreatePreview(TCanvas& Canvas, const TPoint& StartPt, const TPoint&) {
  Canvas.Ellipse(StartPt.X, StartPt.Y, StartPt.X + FSize, StartPt.Y + FSize);
}

int TMyLinkPoint::HotPointAt(const TPoint&) { return -1; }

void TMyLinkPoint::Paint(TCanvas& Canvas) {
  if (PointCount() < 4) return;
  ApplyPenBrush(Canvas);
  FillWithPenColor(Canvas);
  for (int I : {0, 1}) {
    const TPoint A = ScreenCorner(*this, I), B = ScreenCorner(*this, I + 2);
    Canvas.MoveTo(A.X, A.Y);
    Canvas.LineTo(B.X, B.Y);
  }
}

void TMyLinkPoint::SaveToStream(TStream& Stream) {
  TMyRectangle::SaveToStream(Stream);
  Stream.WriteByte(FSize);
}

void TMyLinkPoint::LoadFromStream(TStream& Stream) {
  TMyRectangle::LoadFromStream(Stream);
  FSize = Stream.ReadByte();
}

void TMyLineLinkLine::AddCreationPoint(const TPoint& Pt) {
  TMyLinkPoint::AddCreationPoint(Pt);
  if (PointCount() == 4) FLinkPoints = {GetCenter()};
}

void TMyLineLinkLine::DrawDot(TCanvas& Canvas) const {
  const TPoint A = ScreenCorner(*this, 0), B = ScreenCorner(*this, 2);
  Canvas.Ellipse(A.X, A.Y, B.X, B.Y);
}

void TMyLineLinkLine::Paint(TCanvas& Canvas) {
  if (PointCount() < 4) return;
  ApplyPenBrush(Canvas);
  FillWithPenColor(Canvas);
  DrawDot(Canvas);
}

void TMyLineLinkLine::DrawHotPoints(TCanvas& Canvas) {
  if (PointCount() < 4) return;
  ApplyPenBrush(Canvas);
  // These colours must follow ApplyPenBrush, which would otherwise replace them with the shape's
  // own.
  Canvas.Brush().SetColor(clLime);
  Canvas.Brush().SetStyle(TBrushStyle::bsSolid);
  Canvas.Pen().SetColor(clBlack);
  DrawDot(Canvas);
}

// The control calls this once the junction is in the drawing, so the split can number the
// new connector after it.
void TMyLineLinkLine::CreationFinished(const TPoint&, const TPoint&) {
  TMyPoint C = GetCenter();
  TMyLinkLine* Target = nullptr;
  TLinkRouter Router(*FCAD);
  const int Seg = Router.FindLinkLineAt(C, Target);
  // With no connector under the centre, the junction stays where it was clicked.
  if (Seg < 0 || !Target) return;
  Router.SplitLinkLineAtPoint(C, *Target, Seg, *this);
  // AddCreationPoint returns at once while points exist, so the old square must go first.
  ClearPoints();
  AddCreationPoint(MyPointToPoint(ToScreen(C)));
}
