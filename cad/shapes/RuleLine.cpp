#include "cad/shapes/RuleLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cad/MyCAD.h"
#include "cad/ShapeRecord.h"

namespace {

// Half the length of an end tick, in device pixels at every zoom.
constexpr int kTickHalf = 10;
// Gap between the line and the bottom of its label.
constexpr int kLabelGap = 3;
// Three quarters of a turn as the label's upright test has always compared it.
constexpr long double kThreeQuarterTurn = 4.71238898038469L;

TMyPoint Turned(const TMyPoint& P, const TMyPoint& Center, float Angle) {
  TMyPoint R;
  RotatePoint(P, Center, R, Angle);
  return R;
}

std::string Trimmed(const std::string& S) {
  const size_t First = S.find_first_not_of(' ');
  if (First == std::string::npos) return {};
  return S.substr(First, S.find_last_not_of(' ') - First + 1);
}

}  // namespace

TMyRuleLine::TMyRuleLine(TMyCAD* ACAD) : TMyLine(ACAD) {
  Font().SetSize(8);
  FArrowAngle = 10;
  FArrowLength = 20;
  FArrowStyle = TArrowStyle::ADouble;
}

void TMyRuleLine::CopyLineFields(const TMyLine& Source) {
  TMyLine::CopyLineFields(Source);
  if (const auto* Rule = dynamic_cast<const TMyRuleLine*>(&Source)) FUserInfo = Rule->FUserInfo;
}

// Between this and the next paint the angle is the arctangent of the slope (so a line drawn
// leftwards reads as turned the other way) and the length text has no padding.
void TMyRuleLine::DragHotPoint(const TMyPoint& FromPt, const TMyPoint& ToPt) {
  TMyLine::DragHotPoint(FromPt, ToPt);
  if (PointCount() < 2) return;
  const TMyPoint P0 = GetPoint(0), P1 = GetPoint(1);
  const long double DX = (long double)P1.X - P0.X, DY = (long double)P1.Y - P0.Y;
  FAngle = DX == 0 ? float(MyPi / 2) : float(std::atan(DY / DX));
  SetInfo(Trimmed(NodeDistanceText()));
}

void TMyRuleLine::Paint(TCanvas& Canvas) {
  ApplyPenBrush(Canvas);
  TPenHandle OldPen, NewPen;
  SelectGeometricPen(Canvas, Pen().Style(), OldPen, NewPen, Pen().Width(), Pen().Color());
  for (int I = 0; I + 1 < PointCount(); ++I) DrawSegment(Canvas, GetScreenPoint(I), GetScreenPoint(I + 1));
  PrepareArrowDrawing(Canvas);
  DrawArrowHeads(Canvas);
  const TLabelFrame Frame = Measure();
  DrawTicks(Canvas, Frame);
  DrawLabel(Canvas, Frame);
  Canvas.SelectPen(OldPen);
}

// A line still being drawn has nothing to measure.
void TMyRuleLine::PaintHidden() {
  if (PointCount() >= 2) Measure();
}

TMyRuleLine::TLabelFrame TMyRuleLine::LabelFrame() const {
  const TMyPoint P0 = GetScreenPoint(0), P1 = GetScreenPoint(1);
  TLabelFrame Frame;
  Frame.Center = GetScreenCenter();
  float Theta = float(DirectionAngle(P1, P0));
  NormalizeAngle(Theta);
  Frame.Direction = Theta;
  // A line pointing left gets its label turned half a turn further, so it reads upright.
  // Compared as Singles: an upright line's angle is the Single nearest to a quarter turn
  // and must not count as beyond it.
  if (Theta > float(MyPi / 2) && Theta < float(kThreeQuarterTurn)) Theta = float(Theta + MyPi);
  Frame.Angle = Theta;
  Frame.Q0 = Turned(P0, Frame.Center, -Theta);
  Frame.Q1 = Turned(P1, Frame.Center, -Theta);
  return Frame;
}

TMyRuleLine::TLabelFrame TMyRuleLine::Measure() {
  const TLabelFrame Frame = LabelFrame();
  FAngle = Frame.Direction;
  if (!FShowUserInfo) {
    std::string Text;
    GetSizeText(MyPointToPoint(Frame.Q0), MyPointToPoint(Frame.Q1), Text);
    SetInfo(Text);
  }
  return Frame;
}

// The measurement sits above the line in the frame, so the frame's downward direction.
TMyPoint TMyRuleLine::AwayFromMeasurement() const {
  if (PointCount() < 2) return TMyPoint{0, 1};
  const TLabelFrame Frame = LabelFrame();
  const TMyPoint Down = Turned(TMyPoint{Frame.Center.X, Frame.Center.Y + 1}, Frame.Center, Frame.Angle);
  return TMyPoint{Down.X - Frame.Center.X, Down.Y - Frame.Center.Y};
}

// Where the label's box starts, in the frame, for a label of the given size.
TMyPoint TMyRuleLine::LabelOrigin(const TLabelFrame& Frame, const TPoint& Size) {
  const TMyPoint &Q0 = Frame.Q0, &Q1 = Frame.Q1;
  const long double X = std::min(Q0.X, Q1.X) + ((long double)MyPointDistance(Q0, Q1) - Size.X) / 2;
  const long double Y = (long double)Q0.Y - Size.Y - kLabelGap;
  return TMyPoint{float(X), float(Y)};
}

// Besides the arrow heads, the label's box: the paint measures the text on its canvas, this
// on one of its own (the same font at the same zoom), so no font state passes between them.
// Every search by position rebuilds extents after a change, so the last measure is kept.
void TMyRuleLine::AddOuterScreenPoints(std::vector<TMyPoint>& Points) const {
  TMyLine::AddOuterScreenPoints(Points);
  if (PointCount() < 2) return;
  const TLabelFrame Frame = LabelFrame();
  std::string Text = FUserInfo;
  if (!FShowUserInfo) SizeText(MyPointToPoint(Frame.Q0), MyPointToPoint(Frame.Q1), Text);
  const double Zoom = FCAD->DeviceZoom();
  TLabelMeasure& M = FLabelMeasure;
  if (!M.Valid || M.Text != Text || M.Zoom != Zoom || !M.Font.SameAs(Font()) || M.LogUse != LogUse() ||
      M.LogHeight != LogHeight() || M.LogWidth != LogWidth()) {
    static TBitmap* const Measuring = [] {
      auto* Bitmap = new TBitmap;  // kept for the program's life: fonts must not outlive the application
      Bitmap->SetPixelFormat(TPixelFormat::pf32bit);
      Bitmap->SetSize(1, 1);
      return Bitmap;
    }();
    ZoomedTextExtent(Measuring->Canvas(), Text, Font(), 0, Zoom, M.Size);
    M.Text = Text;
    M.Zoom = Zoom;
    M.Font.Assign(Font());
    M.LogUse = LogUse();
    M.LogHeight = LogHeight();
    M.LogWidth = LogWidth();
    M.Valid = true;
  }
  const TMyPoint O = LabelOrigin(Frame, M.Size);
  for (const TMyPoint& Corner : {O, TMyPoint{O.X + float(M.Size.X), O.Y}, TMyPoint{O.X, O.Y + float(M.Size.Y)},
                                 TMyPoint{O.X + float(M.Size.X), O.Y + float(M.Size.Y)}})
    Points.push_back(Turned(Corner, Frame.Center, Frame.Angle));
}

void TMyRuleLine::DrawTicks(TCanvas& Canvas, const TLabelFrame& Frame) const {
  if (FTickStyle != TTickStyle::tsLine) return;
  for (const TMyPoint& Q : {Frame.Q0, Frame.Q1}) {
    const int X = RoundToInt(Q.X);
    const TPoint Top =
        MyPointToPoint(Turned(PointToMyPoint(TPoint{X, RoundToInt(Q.Y - kTickHalf)}), Frame.Center, Frame.Angle));
    const TPoint Bottom =
        MyPointToPoint(Turned(PointToMyPoint(TPoint{X, RoundToInt(Q.Y + kTickHalf)}), Frame.Center, Frame.Angle));
    Canvas.MoveTo(Top.X, Top.Y);
    Canvas.LineTo(Bottom.X, Bottom.Y);
  }
}

// The label is centred along the line and sits just above it, in the frame where the line
// is horizontal; then frame and text are turned back together.
void TMyRuleLine::DrawLabel(TCanvas& Canvas, const TLabelFrame& Frame) const {
  const std::string& Text = FShowUserInfo ? FUserInfo : Info();
  const double Zoom = FCAD->DeviceZoom();
  TPoint Size;
  ZoomedTextExtent(Canvas, Text, Font(), 0, Zoom, Size);
  const TMyPoint Origin = LabelOrigin(Frame, Size);
  // A label wholly outside what the canvas keeps is not laid out; its glyphs stay within a
  // line's height of its box (overhangs of slanted and accented glyphs included).
  const float HalfW = float(Size.X) / 2 + float(Size.Y) + 2, HalfH = float(Size.Y) * 1.5f + 2;
  const TMyPoint Mid = Turned(TMyPoint{Origin.X + float(Size.X) / 2, Origin.Y + float(Size.Y) / 2}, Frame.Center, Frame.Angle);
  const float Cos = std::fabs(std::cos(Frame.Angle)), Sin = std::fabs(std::sin(Frame.Angle));
  const float ReachX = Cos * HalfW + Sin * HalfH, ReachY = Sin * HalfW + Cos * HalfH;
  const float Left = Mid.X - ReachX, Right = Mid.X + ReachX, Top = Mid.Y - ReachY, Bottom = Mid.Y + ReachY;
  const TRect Shown = Canvas.ShownRect();
  if (Right < float(Shown.Left) || Left > float(Shown.Right) || Bottom < float(Shown.Top) || Top > float(Shown.Bottom))
    return;
  const TMyPoint At = Turned(Origin, Frame.Center, Frame.Angle);
  ZoomedTextOut(Canvas, RoundToInt(At.X), RoundToInt(At.Y), Text, Font(), Frame.Angle, Zoom);
}

void TMyRuleLine::SaveToStream(TStream& Stream) {
  TMyLine::SaveToStream(Stream);
  Stream.WriteBoolean(FShowUserInfo);
  Stream.WriteByte(uint8_t(FTickStyle));
  WriteString(Stream, FUserInfo);
}

void TMyRuleLine::LoadFromStream(TStream& Stream) {
  TMyLine::LoadFromStream(Stream);
  const bool Show = Stream.ReadBoolean();
  const TTickStyle Ticks = ReadEnum(Stream, TTickStyle::tsNone, "tick style");
  std::string Text = ReadString(Stream);
  FShowUserInfo = Show;
  FTickStyle = Ticks;
  FUserInfo = std::move(Text);
}
