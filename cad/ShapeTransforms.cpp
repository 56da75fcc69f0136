// Point access, bounds, moving, rotating, flipping, scaling and the measurement texts of
// the shape base.

#include <algorithm>
#include <cmath>

#include "cad/MyCAD.h"
#include "cad/Shape.h"
#include "cad/TextFormat.h"

// An index that ValidPointIndex rejects yields a default point instead of an exception, so callers
// cannot tell it from a stored point of that value. OffsetPoint is stricter and throws.
TMyPoint TMyShape::GetPoint(int Index) const {
  return ValidPointIndex(Index, FPoints) ? FPoints[size_t(Index)] : TMyPoint{};
}

TMyPoint TMyShape::GetLinkPoint(int Index) const {
  return ValidPointIndex(Index, FLinkPoints) ? FLinkPoints[size_t(Index)] : TMyPoint{};
}

// Stored coordinates are independent of the zoom. At a DeviceZoom of 2 the stored point (10, 5) is
// shown at (20, 10), and AddScreenPoint and SetScreenPoint divide to go the other way.
TMyPoint TMyShape::ToScreen(const TMyPoint& P) const {
  const long double Z = FCAD->DeviceZoom();
  return TMyPoint{float(P.X * Z), float(P.Y * Z)};
}

void TMyShape::AddScreenPoint(const TMyPoint& P) {
  const long double Z = FCAD->DeviceZoom();
  FPoints.push_back(TMyPoint{float(P.X / Z), float(P.Y / Z)});
}

void TMyShape::SetScreenPoint(int Index, const TMyPoint& P) {
  const long double Z = FCAD->DeviceZoom();
  SetPoint(Index, TMyPoint{float(P.X / Z), float(P.Y / Z)});
}

namespace {

void OffsetMyPoint(TMyPoint& P, long double DX, long double DY) {
  P.X = float(P.X + DX);
  P.Y = float(P.Y + DY);
}

}  // namespace

// DX and DY are screen distances: at a zoom of 2, a DX of 10 moves the stored point by 5. A bad
// index makes at() throw std::out_of_range, a negative one too, since it becomes a huge size_t.
void TMyShape::OffsetPoint(int Index, double DX, double DY) {
  const long double Z = FCAD->DeviceZoom();
  OffsetMyPoint(FPoints.at(size_t(Index)), DX / Z, DY / Z);
  NoteChange();
}

void TMyShape::OffsetLinkPoint(int Index, double DX, double DY) {
  const long double Z = FCAD->DeviceZoom();
  OffsetMyPoint(FLinkPoints.at(size_t(Index)), DX / Z, DY / Z);
  NoteChange();
}

// The point loops pass DX and DY on undivided because OffsetPoint and OffsetLinkPoint divide by
// the zoom themselves. FCenter and FInfoPos are moved directly, so only they need the division
// here.
void TMyShape::OffsetBy(double DX, double DY) {
  if (DX == 0 && DY == 0) return;
  for (int I = 0; I < PointCount(); ++I) OffsetPoint(I, DX, DY);
  for (int I = 0; I < LinkPointCount(); ++I) OffsetLinkPoint(I, DX, DY);
  const long double Z = FCAD->DeviceZoom();
  OffsetMyPoint(FCenter, DX / Z, DY / Z);
  OffsetMyPoint(FInfoPos, DX / Z, DY / Z);
}

// Takes stored units, so a DX of 5 adds 5 at any zoom, where OffsetBy would divide it first.
// FCenter is not moved and NoteChange is not called here.
void TMyShape::Translate(long double DX, long double DY) {
  for (TMyPoint& P : FPoints) OffsetMyPoint(P, DX, DY);
  for (TMyPoint& P : FLinkPoints) OffsetMyPoint(P, DX, DY);
  OffsetMyPoint(FInfoPos, DX, DY);
}

// A shape without points is left entirely as it is, including its link points and FAngle. Angle is
// in radians. FCenter is assigned after everything else has been turned, so this method does not
// shift the pivot midway if Center refers to FCenter.
void TMyShape::RotateAround(const TMyPoint& Center, double Angle) {
  if (FPoints.empty()) return;
  const float A = float(Angle);
  TMyPoint R;
  for (int I = 0; I < PointCount(); ++I) {
    RotatePoint(GetPoint(I), Center, R, A);
    SetPoint(I, R);
  }
  for (int I = 0; I < LinkPointCount(); ++I) {
    RotatePoint(GetLinkPoint(I), Center, R, A);
    SetLinkPoint(I, R);
  }
  RotatePoint(FInfoPos, Center, R, A);
  FInfoPos = R;
  RotatePoint(FCenter, Center, R, A);
  FCenter = R;
  FAngle = float((long double)FAngle + Angle);
  NormalizeAngle(FAngle);
}

// The flips mirror about this point rather than the shape's own FCenter, so shapes with the same
// root share one axis and keep their arrangement. They copy it first, because for a root shape
// FCenter itself changes during the flip.
TMyPoint TMyShape::RootCenter() { return FCAD->RootShape(this)->GetCenter(); }

namespace {

// Equals 2C - V: with C = 10, a V of 3 becomes 17, and mirroring again returns 3. The long double
// steps leave the rounding to the final cast.
float Mirror(float V, float C) { return float((long double)C - ((long double)V - C)); }

}  // namespace

void TMyShape::FlipHorz() {
  const TMyPoint C = RootCenter();
  for (int I = 0; I < PointCount(); ++I) SetPointX(I, Mirror(GetPoint(I).X, C.X));
  for (int I = 0; I < LinkPointCount(); ++I) SetLinkPointX(I, Mirror(GetLinkPoint(I).X, C.X));
  FCenter.X = Mirror(FCenter.X, C.X);
  FInfoPos.X = Mirror(FInfoPos.X, C.X);
  // A left-right mirror turns the direction a into pi - a, for example 30 degrees into 150. Zero
  // is kept, or an unrotated shape would come out marked as turned by half a circle.
  if (FAngle != 0) FAngle = float(MyPi - FAngle);
  FIsFlipHorz = !FIsFlipHorz;
  FCAD->Invalidate();
}

void TMyShape::FlipVert() {
  const TMyPoint C = RootCenter();
  for (int I = 0; I < PointCount(); ++I) SetPointY(I, Mirror(GetPoint(I).Y, C.Y));
  for (int I = 0; I < LinkPointCount(); ++I) SetLinkPointY(I, Mirror(GetLinkPoint(I).Y, C.Y));
  FCenter.Y = Mirror(FCenter.Y, C.Y);
  FInfoPos.Y = Mirror(FInfoPos.Y, C.Y);
  // A top-bottom mirror turns 30 degrees into -30. Skipping zero avoids storing a negative zero.
  if (FAngle != 0) FAngle = -FAngle;
  FIsFlipVert = !FIsFlipVert;
  FCAD->Invalidate();
}

TMyShapeRect TMyShape::PointBounds() const {
  TMyShapeRect R;
  PointsBounds(FPoints, R);
  return R;
}

TMyPoint TMyShape::GetTopLeft() const { return GetBoundPoint(0); }
TMyPoint TMyShape::GetTopRight() const { return GetBoundPoint(1); }
TMyPoint TMyShape::GetBottomRight() const { return GetBoundPoint(2); }
TMyPoint TMyShape::GetBottomLeft() const { return GetBoundPoint(3); }

// Kinds 0 to 3 run round the corners from the top left, by way of the top right, and 4 is the
// middle: bounds of 10 to 30 by 0 to 8 give (20, 4). The box is axis-aligned and recomputed from
// FPoints on each call, so it includes any rotation.
TMyPoint TMyShape::GetBoundPoint(int Kind) const {
  const TMyShapeRect B = PointBounds();
  switch (Kind) {
    case 0: return TMyPoint{B.MinX, B.MinY};
    case 1: return TMyPoint{B.MaxX, B.MinY};
    case 2: return TMyPoint{B.MaxX, B.MaxY};
    case 3: return TMyPoint{B.MinX, B.MaxY};
    case 4:
      return TMyPoint{float(((long double)B.MaxX - B.MinX) / 2 + B.MinX),
                      float(((long double)B.MaxY - B.MinY) / 2 + B.MinY)};
    default: return TMyPoint{};
  }
}

float TMyShape::BoundsWidth() const {
  const TMyShapeRect B = PointBounds();
  return B.MaxX - B.MinX;
}

float TMyShape::BoundsHeight() const {
  const TMyShapeRect B = PointBounds();
  return B.MaxY - B.MinY;
}

namespace {

// Bounds of the points turned back by -Angle about Center: the shape's own frame.
TMyShapeRect UnrotatedBounds(const TMyShape& S, const TMyPoint& Center, float Angle) {
  TArrMyPoint Q(size_t(S.PointCount()));
  for (int I = 0; I < S.PointCount(); ++I) RotatePoint(S.GetPoint(I), Center, Q[size_t(I)], -Angle);
  TMyShapeRect R;
  PointsBounds(Q, R);
  return R;
}

// The sizes are measured between diagonal intersections rather than as plain differences,
// which is what makes a zero-width shape report half its height.
float DiagonalSpan(const TMyPoint (&E1)[4], const TMyPoint (&E2)[4]) {
  TMyPoint A, B;
  DiagonalIntersection(E1[0], E1[1], E1[2], E1[3], A);
  DiagonalIntersection(E2[0], E2[1], E2[2], E2[3], B);
  return float(MyPointDistance(A, B));
}

}  // namespace

// The edges in E1 share the top left corner and those in E2 the top right, so the span between
// them is the width: 40 for a box of 40 by 10. UnrotatedHeight uses the two right corners
// likewise.
float TMyShape::UnrotatedWidth() const {
  const TMyShapeRect R = UnrotatedBounds(*this, FCenter, FAngle);
  const TMyPoint E1[4] = {{R.MinX, R.MinY}, {R.MinX, R.MaxY}, {R.MaxX, R.MinY}, {R.MinX, R.MinY}};
  const TMyPoint E2[4] = {{R.MinX, R.MinY}, {R.MaxX, R.MinY}, {R.MaxX, R.MinY}, {R.MaxX, R.MaxY}};
  return DiagonalSpan(E1, E2);
}

float TMyShape::UnrotatedHeight() const {
  const TMyShapeRect R = UnrotatedBounds(*this, FCenter, FAngle);
  const TMyPoint E1[4] = {{R.MaxX, R.MaxY}, {R.MinX, R.MaxY}, {R.MaxX, R.MinY}, {R.MaxX, R.MaxY}};
  const TMyPoint E2[4] = {{R.MinX, R.MinY}, {R.MaxX, R.MinY}, {R.MaxX, R.MinY}, {R.MaxX, R.MaxY}};
  return DiagonalSpan(E1, E2);
}

// Each point is turned back by FAngle, scaled about Origin and turned forward again, so a rotated
// shape stretches along its own sides instead of skewing. Origin must therefore be given in the
// unrotated frame. With Origin.X = 10 and SX = 1.5, an X of 30 becomes 40.
void TMyShape::ScaleAbout(const TMyPoint& Origin, const TMyPoint& Center, double SX, double SY) {
  const float A = FAngle;
  auto Scale = [&](const TMyPoint& P) {
    TMyPoint R;
    RotatePoint(P, Center, R, -A);
    R = TMyPoint{float(Origin.X + ((long double)R.X - Origin.X) * SX),
                 float(Origin.Y + ((long double)R.Y - Origin.Y) * SY)};
    TMyPoint Back;
    RotatePoint(R, Center, Back, A);
    return Back;
  };
  for (int I = 0; I < LinkPointCount(); ++I) SetLinkPoint(I, Scale(GetLinkPoint(I)));
  for (int I = 0; I < PointCount(); ++I) SetPoint(I, Scale(GetPoint(I)));
  FInfoPos = Scale(FInfoPos);
  // Must follow the scaling of FPoints, since the new centre is taken from their bounds.
  FCenter = GetBoundPoint(4);
}

long double TMyShape::AngleBetween(const TMyPoint& P1, const TMyPoint& P2, const TMyPoint& Center) const {
  long double D = DirectionAngle(P2, Center) - DirectionAngle(P1, Center);
  const int R = FCAD->RotateConstraintDegree();
  // Snaps to whole multiples of R degrees: with R = 15, a turn of 23 degrees is 1.53 steps, rounds
  // to 2 and gives 30. Zero or less leaves the angle free.
  if (R > 0) {
    const int64_t Steps = RoundToInt64(D * 180 / MyPi / R);
    D = (long double)(Steps * R) * MyPi / 180;
  }
  return D;
}

void TMyShape::GetSizeText(const TPoint& StartPt, const TPoint& CurrentPt, std::string& Text) {
  SizeText(StartPt, CurrentPt, Text);
}

// Dividing by the zoom makes the text independent of magnification. With 96 pixels per inch, a
// Ratio of 1 and a zoom of 2, a drag of 192 pixels gives 0.5 * 2 = 1 inch, shown as 25.40 mm.
void TMyShape::SizeText(const TPoint& StartPt, const TPoint& CurrentPt, std::string& Text) const {
  const long double K = (long double)FCAD->Ratio() / FCAD->DeviceZoom();
  const long double PPI = FCAD->PixelsPerInch();
  const int N = MyPointDistance(PointToMyPoint(StartPt), PointToMyPoint(CurrentPt));
  const long double Inches = K * (N / PPI);
  FormatLength(Inches, PPI, FCAD->TheUNIT(), Text);
}

void TMyShape::OutsidePointNear(TMyShape* Target, const TMyPoint& P, TMyPoint& R) const {
  R = P;
  const long double D = FCAD->DeviceZoom() * 25;
  const TRect B = ShapeRectToRect(FCAD->ShapesScreenBounds({Target}, 0));
  const double DL = double(P.X) - B.Left;
  const double DR = double(B.Right) - P.X;
  const double DT = double(P.Y) - B.Top;
  const double DB = double(B.Bottom) - P.Y;
  // M is a copy of one of the four distances, so the exact comparisons below are reliable. For
  // bounds of 0 to 100 by 0 to 40, a zoom of 1 and P = (90, 20), the right side is nearest at 10
  // and R becomes (125, 20).
  const double M = std::min(std::min(DL, DR), std::min(DT, DB));
  // Each test overrides the one before: on a tie bottom beats top beats right beats left.
  if (M == DL) R = TMyPoint{float(B.Left - D), P.Y};
  if (M == DR) R = TMyPoint{float(B.Right + D), P.Y};
  if (M == DT) R = TMyPoint{P.X, float(B.Top - D)};
  if (M == DB) R = TMyPoint{P.X, float(B.Bottom + D)};
}
