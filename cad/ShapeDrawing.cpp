// The drawing helpers of the shape base: pens and brushes on screen and printer canvases,
// filled outlines with their gradient, the information label and zoomed text, and the
// marks of the editing user interface (handles, label handle, connection points).

#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/MyCAD.h"
#include "cad/Shape.h"
#include "cad/bitmaps.h"

namespace {

// A monochrome printer shows colours as the mean of their channels.
TColor GreyOf(TColor Color) {
  const TColor C = ColorToRGB(Color);
  const int S = (GetRValue(C) + GetGValue(C) + GetBValue(C)) / 3;
  return RGB(S, S, S);
}

TPoint RoundedOffset(const TMyPoint& P, long double DX, long double DY) {
  return TPoint{RoundToInt(P.X + DX), RoundToInt(P.Y + DY)};
}

// The square P +- Half, rounded corner by corner.
TRect SquareAround(const TMyPoint& P, long double Half) {
  const TPoint A = RoundedOffset(P, -Half, -Half), B = RoundedOffset(P, Half, Half);
  return Rect(A.X, A.Y, B.X, B.Y);
}

// The gradient goes under the brush: a solid or hatched brush covers it, a clear one lets it
// show through. The clip is only taken over while the gradient needs it.
void FillPolygon(const TMyShape& S, TCanvas& Canvas, const std::vector<TPoint>& Points) {
  if (S.GradientStyle() == TGradientStyle::gsNone) {
    Canvas.FillPolygon(Points.data(), int(Points.size()), TPolyFillMode::WINDING, S.Brush());
    return;
  }
  const TRegion Region = TRegion::FromPolygon(Points, TPolyFillMode::WINDING);
  const long double Z = S.CAD()->DeviceZoom();
  const TPoint At = MyPointToPoint(S.ToScreen(S.GetTopLeft()));
  const TShownPicture Turned = RotateBitmapShown(Canvas, Points, At, S.GradientBitmap(), RoundToInt(Z * S.UnrotatedWidth()),
                                                 RoundToInt(Z * S.UnrotatedHeight()), -S.Angle());
  Canvas.SelectClipRgn(&Region);
  if (Turned.Bitmap) Canvas.Draw(Turned.Left, Turned.Top, *Turned.Bitmap);
  Canvas.FillRgn(Region, S.Brush());
  Canvas.SelectClipRgn(nullptr);
}

// Sizes the canvas font and returns the logical font ZoomedTextOut draws with, built on it.
// On the printer the font keeps its size; on other canvases it follows the zoom.
TLogFont ZoomedLogFont(const TMyShape& S, TCanvas& Canvas, const TFont& Font, double Angle, double Zoom) {
  const bool Printer = Canvas.IsPrinter();
  TFont& Target = Canvas.Font();
  // Zoomed far out a font keeps a point: size 0 would be the default font, text larger than
  // at any zoom nearby.
  const int Zoomed = RoundToInt((long double)Font.Size() * Zoom);
  Target.SetSize(Printer ? Font.Size() : Zoomed == 0 && Font.Size() > 0 ? 1 : Zoomed);
  TLogFont Log = Target.LogFont();
  const TFontStyles Style = Font.Style();
  Log.Italic = Style.count(TFontStyle::fsItalic) != 0;
  Log.Weight = Style.count(TFontStyle::fsBold) ? 700 : 400;
  Log.Underline = Style.count(TFontStyle::fsUnderline) != 0;
  Log.StrikeOut = Style.count(TFontStyle::fsStrikeOut) != 0;
  Log.CharSet = Font.Charset();
  // Tenths of a degree, counter-clockwise positive: a positive Angle turns the text
  // clockwise, like the shape.
  Log.Escapement = Log.Orientation = RoundToInt((long double)Angle * 180 / MyPi * 10 * -1);
  if (S.LogUse()) {
    Log.Height = Printer ? S.LogHeight() : RoundToInt((long double)S.LogHeight() * Zoom);
    Log.Width = Printer ? S.LogWidth() : RoundToInt(Zoom * (long double)S.LogWidth());
  } else {
    // The canvas may still hold the cell size another shape asked for.
    Log.Height = Target.Height();
    Log.Width = 0;
  }
  Log.FaceName = Font.Name();
  return Log;
}

int AlignedOffset(TAlignment Alignment, int Room) {
  switch (Alignment) {
    case TAlignment::taRightJustify: return Room;
    case TAlignment::taCenter: return RoundToInt(Room / 2.0L);
    case TAlignment::taLeftJustify: break;
  }
  return 0;
}

// The MultiInfo lines as one block centred on Anchor, each line aligned within the block;
// lines follow each other at the height of the last one.
void DrawInfoLines(const TMyShape& S, TCanvas& Canvas, const TPoint& Anchor, double Zoom) {
  const TStrings& Lines = S.MultiInfo();
  std::vector<TPoint> Sizes(size_t(Lines.Count()));
  int Width = 0, Height = 0;
  for (int I = 0; I < Lines.Count(); ++I) {
    S.ZoomedTextExtent(Canvas, Lines[I], S.Font(), 0, Zoom, Sizes[size_t(I)]);
    Width = std::max(Width, Sizes[size_t(I)].X);
    Height += Sizes[size_t(I)].Y;
  }
  const int Left = RoundToInt(Anchor.X - Width / 2.0L);
  int Y = RoundToInt(Anchor.Y - Height / 2.0L);
  for (int I = 0; I < Lines.Count(); ++I) {
    const int X = Left + AlignedOffset(S.MultiInfoAlignment(), Width - Sizes[size_t(I)].X);
    S.ZoomedTextOut(Canvas, X, Y, Lines[I], S.Font(), 0, Zoom);
    Y += Sizes.back().Y;
  }
}

// Draws (or, drawn a second time, removes) the highlight of connection point Index of S on
// the control's screen and shows it at once.
void ToggleLinkMark(const TMyShape& S, int Index) {
  TMyCAD& CAD = *S.CAD();
  const TMyPoint P = S.GetScreenLinkPoint(Index);
  S.DrawLinkPointMark(CAD.Canvas(), P);
  CAD.Site().Update(InflatedRect(SquareAround(P, CAD.DevicePixels(5)), CAD.DevicePixels(2)));
}

}  // namespace

// Each mark is removed by the shape that drew it.
void ClearHotLink(TMyCAD& CAD) {
  if (CAD.HotLinkIndex() >= 0 && CAD.HotLinkShape()) ToggleLinkMark(*CAD.HotLinkShape(), CAD.HotLinkIndex());
  CAD.SetHotLink(nullptr, -1);
}

void TMyShape::Paint(TCanvas& Canvas) { DrawInfo(Canvas); }

void TMyShape::ApplyPenBrush(TCanvas& Canvas) const {
  TColor PenColor = FPen.Color(), BrushColor = FBrush.Color();
  if (Canvas.IsPrinter() && IsMonochromePrinter()) {
    PenColor = GreyOf(PenColor);
    BrushColor = GreyOf(BrushColor);
  }
  Canvas.Pen().SetColor(PenColor);
  Canvas.Pen().SetStyle(FPen.Style());
  Canvas.Pen().SetWidth(FCAD->PenWidthOnDevice(FPen.Width()));
  Canvas.Pen().SetMode(TPenMode::pmCopy);
  // Colour before style, so that a clear brush stays clear.
  Canvas.Brush().SetColor(BrushColor);
  Canvas.Brush().SetStyle(FBrush.Style());
}

void TMyShape::PrepareArrowDrawing(TCanvas& Canvas) const {
  Canvas.Font().Assign(FFont);
  Canvas.Pen().SetColor(FPen.Color());
  Canvas.Pen().SetStyle(FPen.Style());
  Canvas.Pen().SetWidth(FCAD->PenWidthOnDevice(FPen.Width()));
  Canvas.Pen().SetMode(TPenMode::pmCopy);
  Canvas.Brush().SetColor(FPen.Color());
  Canvas.Brush().SetStyle(TBrushStyle::bsSolid);
}

// On the printer the outline keeps its proportion to the drawing, so its width is zoomed
// (at least one device pixel); elsewhere a width stays in pixels unless pens scale.
void TMyShape::SelectGeometricPen(TCanvas& Canvas, TPenStyle Style, TPenHandle& OldPen, TPenHandle& NewPen,
                                  int Width, TColor Color) const {
  const int W = Canvas.IsPrinter() ? std::max(RoundToInt((long double)FCAD->DeviceZoom() * Width), 1)
                                   : FCAD->PenWidthOnDevice(Width);
  NewPen = ExtCreatePen(Style, W, Color);
  OldPen = Canvas.SelectPen(NewPen);
}

// Callers set the canvas pen and brush with ApplyPenBrush first.
void TMyShape::PaintPolygon(TCanvas& Canvas, const std::vector<TPoint>& Points, bool Filled) {
  if (Filled) FillPolygon(*this, Canvas, Points);
  TPenHandle OldPen, NewPen;
  SelectGeometricPen(Canvas, FPen.Style(), OldPen, NewPen, FPen.Width(), FPen.Color());
  Canvas.PolygonOutline(Points);
  Canvas.SelectPen(OldPen);
}

void TMyShape::DrawInfo(TCanvas& Canvas) {
  if (!FCaptionShow) return;
  const double Zoom = FCAD->DeviceZoom();
  const TPoint Anchor = MyPointToPoint(ToScreen(FInfoPos));
  if (!Info().empty()) {
    TPoint Size;
    ZoomedTextExtent(Canvas, Info(), FFont, 0, Zoom, Size);
    ZoomedTextOut(Canvas, RoundToInt(Anchor.X - Size.X / 2.0L), RoundToInt(Anchor.Y - Size.Y / 2.0L), Info(), FFont,
                  0, Zoom);
  } else if (Extra().MultiInfo.Count() > 0) {
    DrawInfoLines(*this, Canvas, Anchor, Zoom);
  }
}

// Zoomed out, text less than kReadableHeight device pixels high shows no letters: a line of
// the text's colour along its middle, as long as the text, takes its place.
constexpr int kReadableHeight = 3;

void TMyShape::ZoomedTextOut(TCanvas& Canvas, int X, int Y, const std::string& Text, const TFont& Font, double Angle,
                             double Zoom) const {
  Canvas.Font().SetColor(Font.Color());
  TLogFont Log = ZoomedLogFont(*this, Canvas, Font, Angle, Zoom);
  Log.Antialiased = true;
  Canvas.Font().SetLogFont(Log);
  if (Zoom < 1 && !Canvas.IsPrinter() && std::abs(Canvas.Font().Height()) < kReadableHeight) {
    // Measured in the font as zoomed, kept to a point at least, and scaled to the size the
    // zoom asks for.
    const TSize Shown = Canvas.TextExtent(Text);
    const int Applied = Canvas.Font().Size();
    const long double Scale = Applied > 0 ? std::min(1.0L, Font.Size() * (long double)Zoom / Applied) : 1;
    const long double Length = Shown.cx * Scale, Down = Shown.cy * Scale / 2;
    // The text runs from (X, Y) along Angle (clockwise), its middle half its height below.
    const long double C = std::cos((long double)Angle), S = std::sin((long double)Angle);
    const long double FromX = X - S * Down, FromY = Y + C * Down;
    // The shape's own pen stays for what it draws after its text.
    TPen Kept;
    Kept.Assign(Canvas.Pen());
    Canvas.Pen().SetColor(Font.Color());
    Canvas.Pen().SetStyle(TPenStyle::psSolid);
    Canvas.Pen().SetWidth(1);
    Canvas.Pen().SetMode(TPenMode::pmCopy);
    Canvas.MoveTo(RoundToInt(FromX), RoundToInt(FromY));
    Canvas.LineTo(RoundToInt(FromX + C * Length), RoundToInt(FromY + S * Length));
    Canvas.Pen().Assign(Kept);
    return;
  }
  Canvas.TextOut(X, Y, Text);
}

void TMyShape::ZoomedTextExtent(TCanvas& Canvas, const std::string& Text, const TFont& Font, double Angle,
                                double Zoom, TPoint& Size) const {
  Canvas.Font().SetLogFont(ZoomedLogFont(*this, Canvas, Font, Angle, Zoom));
  const TSize Extent = Canvas.TextExtent(Text);
  Size = TPoint{Extent.cx, Extent.cy};
}

void TMyShape::DrawSegment(TCanvas& Canvas, const TMyPoint& P1, const TMyPoint& P2) const {
  const TPoint A = MyPointToPoint(P1), B = MyPointToPoint(P2);
  Canvas.MoveTo(A.X, A.Y);
  Canvas.LineTo(B.X, B.Y);
}

// Group members get handles of half the size, so that the group's own stand out. While
// rotating, corners are circles, or absent when the control does not let shapes turn.
void TMyShape::DrawHandle(TCanvas& Canvas, const TMyPoint& P) const {
  if (!FCAD->HotShow()) return;
  const bool Member = HasParent();
  const int Half = FCAD->DrawnHandleHalf();
  const TRect Box = SquareAround(P, Member ? Half / 2 : Half);
  if (FLocked) {
    PrepareGrayHandleCanvas(Canvas);
    Canvas.Rectangle(Box);
    return;
  }
  PrepareHandleCanvas(Canvas, FCAD->HandleStyle());
  const TCADAction Action = FCAD->Action();
  if (Action == TCADAction::caRotateSelecting || Action == TCADAction::caRotating) {
    if (!FCAD->RotateEnable()) return;
    if (!Member) {
      Canvas.Ellipse(Box.Left, Box.Top, Box.Right, Box.Bottom);
      return;
    }
  }
  Canvas.Rectangle(Box);
}

void TMyShape::DrawInfoHandle(TCanvas& Canvas, const TMyPoint& P) const {
  if (IsTextShape() || (Info().empty() && MultiInfo().Count() == 0)) return;
  const long double A = FCAD->HotReach();
  const std::vector<TPoint> Diamond = {RoundedOffset(P, -A, 0), RoundedOffset(P, 0, -A), RoundedOffset(P, A, 0),
                                       RoundedOffset(P, 0, A)};
  Canvas.Polygon(Diamond);
}

void TMyShape::DrawLinkPoints(TCanvas& Canvas) const {
  if (!FCAD->HotShow() || !FCAD->ShowHotLink() || FCAD->LinkPointsShow() != TLinkPointsShow::lpsAlways) return;
  const long double Half = 2.5L * FCAD->DeviceScale();
  for (int I = 0; I < LinkPointCount(); ++I) DrawLinkCross(Canvas, GetScreenLinkPoint(I), Half);
}

void DrawLinkCross(TCanvas& Canvas, const TMyPoint& P, long double Half) {
  PrepareHandleCanvas(Canvas);
  Canvas.Pen().SetMode(TPenMode::pmCopy);
  Canvas.Pen().SetColor(clBlue);
  const TPoint A = RoundedOffset(P, -Half, -Half), B = RoundedOffset(P, Half, Half);
  Canvas.MoveTo(A.X, A.Y);
  Canvas.LineTo(B.X, B.Y);
  Canvas.MoveTo(B.X, A.Y);
  Canvas.LineTo(A.X, B.Y);
}

void TMyShape::DrawLinkPointMark(TCanvas& Canvas, const TMyPoint& P) const {
  if (FLocked) return;
  PrepareHandleCanvas(Canvas);
  Canvas.Pen().SetWidth(FCAD->DevicePixels(2));
  Canvas.Pen().SetColor(clRed);
  Canvas.Pen().SetMode(TPenMode::pmNotXor);
  Canvas.Brush().SetStyle(TBrushStyle::bsClear);
  Canvas.Rectangle(SquareAround(P, FCAD->DevicePixels(5)));
}

// The highlight belongs to one shape and one of its points: finding the same index on
// another shape moves it there.
int TMyShape::LinkPointAt(const TMyPoint& P) {
  const TPoint Pt = MyPointToPoint(P);
  for (int I = 0; I < LinkPointCount(); ++I) {
    const TPoint L = MyPointToPoint(GetScreenLinkPoint(I));
    if (!PtInRect(InflatedRect(PointsToRect(L, L), 5), Pt)) continue;
    if (FCAD->HotLinkShape() == this && FCAD->HotLinkIndex() == I) return I;
    ToggleLinkMark(*this, I);
    ClearHotLink(*FCAD);
    FCAD->SetHotLink(this, I);
    return I;
  }
  ClearHotLink(*FCAD);
  return -1;
}

bool TMyShape::InfoHit(const TPoint& Pt) const {
  const TPoint A = MyPointToPoint(ToScreen(FInfoPos));
  return PtInRect(InflatedRect(PointsToRect(A, A), FCAD->HotReach()), Pt);
}

int TMyShape::PointHandleAt(const TPoint& Pt) const {
  int Found = -1;
  for (int I = 0; I < PointCount(); ++I) {
    const TPoint D = MyPointToPoint(GetScreenPoint(I));
    if (PtInRect(InflatedRect(PointsToRect(D, D), FCAD->HotReach()), Pt)) Found = I;
  }
  return Found;
}
