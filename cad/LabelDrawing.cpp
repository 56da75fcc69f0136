/*
 * Works out where the lines of a shape's label go in device coordinates; painting, extents, hit
 * tests and the editor's box are all derived from that layout. LayOutLabel clears the layout, then
 * hands it to LayOutOnRoute for line shapes other than polygons and to LayOutInBox for the rest.
 * Both fill Lines and At in step and finish with SetExtent, which needs Box and At to be set
 * already. RoutePointAt and RouteFractionNear convert between a fraction of the route's length and
 * a device point. Layouts are made anew on each call, so they follow the shape's current points,
 * font and zoom.
 */
#include "cad/LabelDrawing.h"

#include <algorithm>
#include <cmath>

#include "cad/MyCAD.h"
#include "cad/ShapeClasses.h"
#include "cad/geometry.h"
#include "cad/shapes/RuleLine.h"

namespace {

// Device pixels the opaque patch reaches beyond a route label's text.
constexpr int kPatchMargin = 3;

TMyPoint Turned(const TMyPoint& P, const TMyPoint& Center, float Angle) {
  TMyPoint R;
  RotatePoint(P, Center, R, Angle);
  return R;
}

// Splits at each newline and keeps empty pieces, so that blank lines take up room: "a\n\nb" gives
// "a", "" and "b". Empty text gives one empty string, never an empty list.
std::vector<std::string> Paragraphs(const std::string& Text) {
  std::vector<std::string> Out;
  size_t I = 0;
  for (;;) {
    const size_t J = Text.find('\n', I);
    Out.push_back(Text.substr(I, J == std::string::npos ? std::string::npos : J - I));
    if (J == std::string::npos) return Out;
    I = J + 1;
  }
}

}  // namespace

// Walks the route until the wanted length is used up. With segments of 30 and 10 pixels and
// Fraction 0.9, Left starts at 36, is 6 after the first segment, and the point lies at T = 0.6 of
// the second. S needs at least one point.
TMyPoint RoutePointAt(const TMyShape& S, double Fraction) {
  const int N = S.PointCount();
  long double Total = 0;
  for (int I = 0; I + 1 < N; ++I) Total += MyPointDistance(S.GetScreenPoint(I), S.GetScreenPoint(I + 1));
  long double Left = Total * Fraction;
  for (int I = 0; I + 1 < N; ++I) {
    const TMyPoint A = S.GetScreenPoint(I), B = S.GetScreenPoint(I + 1);
    const long double D = MyPointDistance(A, B);
    // D > 0 passes over segments of no length, which would otherwise divide by zero when Left is
    // 0.
    if (Left <= D && D > 0) {
      const long double T = Left / D;
      return TMyPoint{float(A.X + (B.X - A.X) * T), float(A.Y + (B.Y - A.Y) * T)};
    }
    Left -= D;
  }
  // Reached when all points coincide, when there is a single point, or when rounding leaves a
  // little of Left after the last segment.
  return S.GetScreenPoint(N - 1);
}

// Projects P onto each segment and keeps the nearest foot as a length from the route's start. With
// segments of 30 and 10 pixels and the foot halfway along the second, At is 35 and the fraction
// 0.875.
double RouteFractionNear(const TMyShape& S, const TMyPoint& P) {
  long double Total = 0, Best = -1, At = 0;
  for (int I = 0; I + 1 < S.PointCount(); ++I) {
    const TMyPoint A = S.GetScreenPoint(I), B = S.GetScreenPoint(I + 1);
    const long double DX = B.X - A.X, DY = B.Y - A.Y, L2 = DX * DX + DY * DY;
    // The clamp keeps the foot on the segment, so a P beyond an end counts as nearest to that end
    // node. A segment of no length uses its first node.
    const long double T = L2 > 0 ? std::clamp(((P.X - A.X) * DX + (P.Y - A.Y) * DY) / L2, 0.0L, 1.0L) : 0;
    const long double D = std::hypot(A.X + T * DX - P.X, A.Y + T * DY - P.Y);
    // Lengths measured as RoutePointAt measures them, so that the fraction leads back here.
    const long double Length = MyPointDistance(A, B);
    // A negative Best means that no segment was measured yet. The strict comparison lets the
    // earlier of two equally near segments win.
    if (Best < 0 || D < Best) {
      Best = D;
      At = Total + T * Length;
    }
    Total += Length;
  }
  // A route without length has no meaningful fraction, so the middle is given instead of dividing
  // by zero.
  return Total > 0 ? double(At / Total) : 0.5;
}

namespace {

// Sizes must run parallel to L.At. The text is added besides the box because it can stick out of
// it, as when a label has more lines than fit the height.
void SetExtent(TLabelLayout& L, const std::vector<TPoint>& Sizes) {
  TMyShapeRect R{L.Box[0].X, L.Box[0].Y, L.Box[0].X, L.Box[0].Y};
  const auto Add = [&](const TMyPoint& P) {
    R.MinX = std::min(R.MinX, P.X);
    R.MinY = std::min(R.MinY, P.Y);
    R.MaxX = std::max(R.MaxX, P.X);
    R.MaxY = std::max(R.MaxY, P.Y);
  };
  for (const TMyPoint& P : L.Box) Add(P);
  for (size_t I = 0; I < L.At.size(); ++I) {
    // At holds a start that is already turned, so each line's rectangle is turned about its own
    // start and not about the shape's centre.
    const TMyPoint O = PointToMyPoint(L.At[I]);
    const float W = float(Sizes[I].X), H = float(Sizes[I].Y);
    for (const TMyPoint& D : {TMyPoint{0, 0}, TMyPoint{W, 0}, TMyPoint{0, H}, TMyPoint{W, H}})
      Add(Turned(TMyPoint{O.X + D.X, O.Y + D.Y}, O, L.Angle));
  }
  // Rounds outwards and adds a pixel on each side: 10.4 to 20.2 becomes 9 to 22.
  L.Extent = Rect(int(std::floor(R.MinX)) - 1, int(std::floor(R.MinY)) - 1, int(std::ceil(R.MaxX)) + 1,
                  int(std::ceil(R.MaxY)) + 1);
}

// Lines stacked from the top of the block, each aligned within Width.
long double AlignedX(TAlignment A, long double Left, long double Width, int LineWidth) {
  if (A == TAlignment::taRightJustify) return Left + Width - LineWidth;
  if (A == TAlignment::taCenter) return Left + (Width - LineWidth) / 2;
  return Left;
}

// Inside the box of the shape's points in its own frame, turned back with the shape about
// its centre; the text turns with the box and is never mirrored.
void LayOutInBox(const TMyShape& S, TCanvas& Canvas, TLabelLayout& L) {
  const double Zoom = S.CAD()->DeviceZoom();
  const float Angle = S.Angle();
  const TMyPoint C = S.GetScreenCenter();
  TMyShapeRect R{0, 0, 0, 0};
  for (int I = 0; I < S.PointCount(); ++I) {
    // Turning the points back by the shape's angle gives an upright box, in which wrapping and
    // alignment are plain arithmetic. The results are turned forward again about the same centre
    // C.
    const TMyPoint P = Turned(S.GetScreenPoint(I), C, -Angle);
    if (I == 0) R = TMyShapeRect{P.X, P.Y, P.X, P.Y};
    R.MinX = std::min(R.MinX, P.X);
    R.MinY = std::min(R.MinY, P.Y);
    R.MaxX = std::max(R.MaxX, P.X);
    R.MaxY = std::max(R.MaxY, P.Y);
  }
  double MX, MY;
  S.LabelMargins(R.MaxX - R.MinX, R.MaxY - R.MinY, MX, MY);
  const long double PadX = kLabelPadding * Zoom + MX, PadY = kLabelPadding * Zoom + MY;
  const long double Left = R.MinX + PadX, Top = R.MinY + PadY;
  // At least one pixel stays when the padding is larger than the shape. A box 100 pixels wide at
  // zoom 2, with no margins from LabelMargins, has PadX 8 and W 84.
  const long double W = std::max<long double>(R.MaxX - R.MinX - 2 * PadX, 1);
  const long double H = std::max<long double>(R.MaxY - R.MinY - 2 * PadY, 1);
  const auto Measure = [&](const std::string& T) {
    TPoint Size;
    S.ZoomedTextExtent(Canvas, T, S.Font(), 0, Zoom, Size);
    return Size;
  };
  for (const std::string& P : Paragraphs(S.Label()))
    for (std::string& Line : WrapWords(P, int(W), [&](const std::string& T) { return Measure(T).X; }))
      L.Lines.push_back(std::move(Line));
  // One height for all lines, taken from a fixed sample, so that blank lines and lines without
  // tall letters are spaced alike.
  const int LineHeight = Measure("Mg").Y;
  const long double Block = (long double)LineHeight * L.Lines.size();
  long double Y = Top;
  // A block taller than H makes the difference negative: centred text then sticks out equally
  // above and below, bottom-aligned text only above.
  if (S.LabelVAlign() == TVAlignment::vaMiddle) Y = Top + (H - Block) / 2;
  if (S.LabelVAlign() == TVAlignment::vaBottom) Y = Top + H - Block;
  std::vector<TPoint> Sizes;
  for (const std::string& Line : L.Lines) {
    Sizes.push_back(Measure(Line));
    const long double X = AlignedX(S.LabelHAlign(), Left, W, Sizes.back().X);
    // Only the start of a line is turned and rounded here; the text itself is turned by L.Angle
    // when it is drawn.
    L.At.push_back(MyPointToPoint(Turned(TMyPoint{float(X), float(Y)}, C, Angle)));
    Y += LineHeight;
  }
  L.Angle = Angle;
  const TMyPoint Corners[4] = {{float(Left), float(Top)},
                               {float(Left + W), float(Top)},
                               {float(Left + W), float(Top + H)},
                               {float(Left), float(Top + H)}};
  for (int I = 0; I < 4; ++I) L.Box[I] = Turned(Corners[I], C, Angle);
  SetExtent(L, Sizes);
}

// Where the middle of a route label of Width x Height goes for the route point Mid: there,
// or for a rule line beside it on the side away from the measurement, clear of the line.
TMyPoint RouteLabelCentre(const TMyShape& S, const TMyPoint& Mid, int Width, int Height) {
  const auto* Rule = dynamic_cast<const TMyRuleLine*>(&S);
  if (!Rule) return Mid;
  const TMyPoint N = Rule->AwayFromMeasurement();
  // Half of the label's size as seen along N, plus the patch margin and two pixels of gap. For N =
  // (0, -1) and a label 40 wide and 16 high this is 8 + 3 + 2 = 13.
  const long double Reach = (Width * std::fabs(N.X) + Height * std::fabs(N.Y)) / 2.0L + kPatchMargin + 2;
  return TMyPoint{float(Mid.X + N.X * Reach), float(Mid.Y + N.Y * Reach)};
}

// Centred on the point at LabelPosition along the route, upright, one line per paragraph.
void LayOutOnRoute(const TMyShape& S, TCanvas& Canvas, TLabelLayout& L) {
  const double Zoom = S.CAD()->DeviceZoom();
  L.Lines = Paragraphs(S.Label());
  std::vector<TPoint> Sizes;
  int Width = 0, LineHeight = 0;
  for (const std::string& Line : L.Lines) {
    TPoint Size;
    // A blank line is measured as a space to get its height; its width is then put back to 0.
    S.ZoomedTextExtent(Canvas, Line.empty() ? std::string(" ") : Line, S.Font(), 0, Zoom, Size);
    if (Line.empty()) Size.X = 0;
    Sizes.push_back(Size);
    Width = std::max(Width, Size.X);
    LineHeight = std::max(LineHeight, Size.Y);
  }
  const int Height = LineHeight * int(L.Lines.size());
  const TMyPoint Mid = RouteLabelCentre(S, RoutePointAt(S, S.LabelPosition()), Width, Height);
  const int Left = RoundToInt(Mid.X - Width / 2.0L), Top = RoundToInt(Mid.Y - Height / 2.0L);
  for (size_t I = 0; I < L.Lines.size(); ++I)
    L.At.push_back(
        Point(RoundToInt(AlignedX(S.LabelHAlign(), Left, Width, Sizes[I].X)), Top + LineHeight * int(I)));
  // L.Angle stays 0 from the cleared layout, so the patch is an upright rectangle, and its corners
  // serve as Box too.
  L.Patch = Rect(Left - kPatchMargin, Top - kPatchMargin, Left + Width + kPatchMargin, Top + Height + kPatchMargin);
  L.Box[0] = PointToMyPoint(Point(L.Patch.Left, L.Patch.Top));
  L.Box[1] = PointToMyPoint(Point(L.Patch.Right, L.Patch.Top));
  L.Box[2] = PointToMyPoint(Point(L.Patch.Right, L.Patch.Bottom));
  L.Box[3] = PointToMyPoint(Point(L.Patch.Left, L.Patch.Bottom));
  SetExtent(L, Sizes);
}

TCanvas& MeasuringCanvas() {
  // Kept for the program's life: fonts must not outlive the application.
  static TBitmap* const Measuring = [] {
    auto* Bitmap = new TBitmap;
    Bitmap->SetPixelFormat(TPixelFormat::pf32bit);
    // One pixel is enough, because text is only measured here.
    Bitmap->SetSize(1, 1);
    return Bitmap;
  }();
  return Measuring->Canvas();
}

}  // namespace

bool TakesLabel(const TMyShape& S) { return !ClassIsOneOf(&S, {"TMyGroup", "TMyLinkPoint", "TMyLineLinkLine"}); }

// A polygon is a line shape but closed, so its label goes inside its box.
bool LabelOnRoute(const TMyShape& S) { return IsLineShape(&S) && !ClassIsOneOf(&S, {"TMyPolygon"}); }

bool LayOutLabel(const TMyShape& S, TCanvas& Canvas, TLabelLayout& Layout) {
  // Clearing comes first because both layouts append to Lines and At, and callers may pass a
  // layout used before.
  Layout = TLabelLayout{};
  if (S.Label().empty() || !TakesLabel(S) || S.PointCount() == 0) return false;
  if (LabelOnRoute(S))
    LayOutOnRoute(S, Canvas, Layout);
  else
    LayOutInBox(S, Canvas, Layout);
  return true;
}

bool LayOutLabel(const TMyShape& S, TLabelLayout& Layout) { return LayOutLabel(S, MeasuringCanvas(), Layout); }

void DrawShapeLabel(const TMyShape& S, TCanvas& Canvas) {
  thread_local TLabelLayout Layout;
  if (!LayOutLabel(S, Canvas, Layout)) return;
  // Only a route label has a patch. It is filled before the text, which it would cover otherwise,
  // and the canvas's brush is left in the background colour.
  if (!IsRectEmpty(Layout.Patch)) {
    Canvas.Brush().SetColor(S.CAD()->ColorOfBackGround());
    Canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    Canvas.FillRect(Layout.Patch);
  }
  const double Zoom = S.CAD()->DeviceZoom();
  for (size_t I = 0; I < Layout.Lines.size(); ++I)
    if (!Layout.Lines[I].empty())
      S.ZoomedTextOut(Canvas, Layout.At[I].X, Layout.At[I].Y, Layout.Lines[I], S.Font(), Layout.Angle, Zoom);
}

void AddLabelScreenPoints(const TMyShape& S, std::vector<TMyPoint>& Points) {
  TLabelLayout Layout;
  if (!LayOutLabel(S, Layout)) return;
  Points.push_back(PointToMyPoint(Point(Layout.Extent.Left, Layout.Extent.Top)));
  Points.push_back(PointToMyPoint(Point(Layout.Extent.Right, Layout.Extent.Bottom)));
}

TRect LabelEditBox(const TMyShape& S) {
  TLabelLayout Layout;
  if (LabelOnRoute(S)) {
    // Room for a few words even while the label is empty.
    const TMyPoint P = RoutePointAt(S, S.LabelPosition());
    const int Half = RoundToInt(60 * S.CAD()->DeviceZoom()), Line = RoundToInt(14 * S.CAD()->DeviceZoom());
    TRect Box = Rect(RoundToInt(P.X) - Half, RoundToInt(P.Y) - Line, RoundToInt(P.X) + Half, RoundToInt(P.Y) + Line);
    // The box grows to hold the patch as well, which for a rule line stands beside the route
    // point.
    if (LayOutLabel(S, Layout))
      Box = Rect(std::min(Box.Left, Layout.Patch.Left), std::min(Box.Top, Layout.Patch.Top),
                 std::max(Box.Right, Layout.Patch.Right), std::max(Box.Bottom, Layout.Patch.Bottom));
    return Box;
  }
  // Called directly, since LayOutLabel gives up on an empty label, while an editor needs the box
  // for that case too.
  LayOutInBox(S, MeasuringCanvas(), Layout);
  TMyShapeRect R{Layout.Box[0].X, Layout.Box[0].Y, Layout.Box[0].X, Layout.Box[0].Y};
  for (const TMyPoint& P : Layout.Box) {
    R.MinX = std::min(R.MinX, P.X);
    R.MinY = std::min(R.MinY, P.Y);
    R.MaxX = std::max(R.MaxX, P.X);
    R.MaxY = std::max(R.MaxY, P.Y);
  }
  return Rect(RoundToInt(R.MinX), RoundToInt(R.MinY), RoundToInt(R.MaxX), RoundToInt(R.MaxY));
}

bool RouteLabelHit(const TMyShape& S, const TPoint& Pt) {
  if (S.Label().empty() || !LabelOnRoute(S)) return false;
  TLabelLayout Layout;
  return LayOutLabel(S, Layout) && PtInRect(Layout.Patch, Pt);
}
