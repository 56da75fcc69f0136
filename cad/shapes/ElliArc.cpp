#include "cad/shapes/ElliArc.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "cad/MyCAD.h"
#include "cad/shapes/CurveHitTest.h"

namespace {

// A turn and a quarter turn as the arc arithmetic has always written them; the step count
// of an arc depends on these exact values.
constexpr long double kArcFullTurn = 6.28319L;
constexpr long double kArcQuarterTurn = 1.5707962L;

// Nearly collinear points make a circle of enormous radius, and points far out on the
// device a long quarter ellipse; the step count is held below this so that drawing and
// hit-testing stay bounded. Curves of everyday size never come near it.
constexpr int64_t kMaxCurveSteps = 1 << 16;

// The centre of the circle through three points; False when they are collinear. Integer
// inputs give products that a long double holds exactly, so the collinearity test is exact.
bool CircleCentre(const long double (&X)[3], const long double (&Y)[3], long double& CX, long double& CY) {
  const long double S1 = (X[0] - X[1]) * (X[0] + X[1]) + (Y[0] - Y[1]) * (Y[0] + Y[1]);
  const long double S2 = (X[2] - X[1]) * (X[1] + X[2]) + (Y[2] - Y[1]) * (Y[1] + Y[2]);
  const long double D = (X[0] - X[1]) * (Y[2] - Y[1]) - (Y[1] - Y[0]) * (X[1] - X[2]);
  if (D == 0) return false;
  CX = ((Y[2] - Y[1]) * S1 + (Y[1] - Y[0]) * S2) / (2 * D);
  CY = ((X[1] - X[2]) * S1 + (X[0] - X[1]) * S2) / (2 * D);
  return true;
}

// Device Y points down, so increasing angles run clockwise on the screen.
long double AngleAbout(const TPoint& P, long double CX, long double CY) {
  if (P.X == CX) return P.Y > CY ? kArcQuarterTurn : -kArcQuarterTurn;
  return std::atan2(P.Y - CY, P.X - CX);
}

// Smaller circles take finer steps.
long double StepAngle(long double R) {
  const long double S = R < 5.08L ? 0.015L : R < 7.62L ? 0.06L : R < 25.4L ? 0.075L : 0.15L;
  return 25.4L * S / R;
}

TPoint RoundedPoint(long double X, long double Y) { return TPoint{RoundToInt(X), RoundToInt(Y)}; }

void CapSteps(int64_t& N, long double& Step) {
  if (N <= kMaxCurveSteps) return;
  Step = Step * (long double)N / kMaxCurveSteps;
  N = kMaxCurveSteps;
}

std::array<TMyPoint, 3> ZoomedPoints(const TMyShape& S) {
  std::array<TMyPoint, 3> Z{};
  const int N = std::min(S.PointCount(), 3);
  if (N > 0)
    for (int I = 0; I < 3; ++I) Z[size_t(I)] = S.GetScreenPoint(std::min(I, N - 1));
  return Z;
}

TArcPoints Rounded(const std::array<TMyPoint, 3>& Z, int DX = 0, int DY = 0) {
  TArcPoints Q;
  for (size_t I = 0; I < 3; ++I) Q[I] = RoundedPoint((long double)Z[I].X + DX, (long double)Z[I].Y + DY);
  return Q;
}

}  // namespace

std::vector<TPoint> CircleArcVertices(const TArcPoints& Q, TArcStyle Style) {
  if (Q[1] == Q[2]) return {};
  const long double X[3] = {(long double)Q[0].X, (long double)Q[1].X, (long double)Q[2].X};
  const long double Y[3] = {(long double)Q[0].Y, (long double)Q[1].Y, (long double)Q[2].Y};
  long double CX, CY;
  if (!CircleCentre(X, Y, CX, CY)) return {};
  const long double R = std::hypot(X[0] - CX, Y[0] - CY);
  long double Step = StepAngle(R);
  const long double A0 = AngleAbout(Q[0], CX, CY);
  long double A2 = AngleAbout(Q[2], CX, CY);
  if (A2 < A0) A2 += kArcFullTurn;
  int64_t N = RoundToInt64((A2 - A0) / Step + 0.5L);
  if (N == 0) N = RoundToInt64(kArcFullTurn / Step + 0.5L);
  CapSteps(N, Step);
  std::vector<TPoint> V;
  V.reserve(size_t(N) + 3);
  // The angle is accumulated step by step, so the last vertex may lie up to a step past P2.
  long double A = A0;
  V.push_back(RoundedPoint(CX + R * std::cos(A), CY + R * std::sin(A)));
  for (int64_t K = 1; K <= N; ++K) {
    A += Step;
    V.push_back(RoundedPoint(CX + R * std::cos(A), CY + R * std::sin(A)));
  }
  const TPoint First = V.front();
  if (Style == TArcStyle::asChord) V.push_back(First);
  if (Style == TArcStyle::asSector) {
    V.push_back(RoundedPoint(CX, CY));
    V.push_back(First);
  }
  return V;
}

// The affine image of a quarter circle: at A = 0 the formula gives Q0, at A = 1 it gives Q2,
// and its tangent at Q0 points towards Q1. The step count follows the size of (R, S).
std::vector<TPoint> QuarterEllipseVertices(const TArcPoints& Q) {
  const long double X0 = Q[0].X, Y0 = Q[0].Y, X1 = Q[1].X, Y1 = Q[1].Y;
  const long double R = X0 - 2 * X1 + 2 * (long double)Q[2].X;
  const long double S = Y0 - 2 * Y1 + 2 * (long double)Q[2].Y;
  int64_t N = RoundToInt64(std::sqrt(std::sqrt(R * R + S * S) * 100));
  long double Step = N > 0 ? 1.0L / N : 0;
  CapSteps(N, Step);
  std::vector<TPoint> V;
  V.reserve(size_t(N) + 2);
  V.push_back(Q[0]);
  long double A = 0;
  for (int64_t K = 1; K <= N; ++K) {
    A += Step;
    const long double D = A * A + 1;
    V.push_back(RoundedPoint((R * A * A + (2 * X1 - 2 * X0) * A + X0) / D, (S * A * A + (2 * Y1 - 2 * Y0) * A + Y0) / D));
  }
  V.push_back(Q[2]);
  return V;
}

TArcPoints TMyElliArc::DevicePoints() const { return Rounded(ZoomedPoints(*this)); }

const std::vector<TPoint>& TMyElliArc::CurveVertices(const TArcPoints& Q) const {
  TVertexCache& C = FVertices;
  if (!C.Valid || C.Q != Q || C.Mode != FArcMode || C.Style != FArcStyle)
    C = TVertexCache{true, Q, FArcMode, FArcStyle,
                     FArcMode == TArcMode::amEllipse ? QuarterEllipseVertices(Q) : CircleArcVertices(Q, FArcStyle)};
  return C.Vertices;
}

void TMyElliArc::DrawCurve(TCanvas& Canvas, const TArcPoints& Q, bool Fill) const {
  const std::vector<TPoint>& V = CurveVertices(Q);
  if (V.empty()) return;
  if (Fill && FArcMode == TArcMode::amCircle && FArcStyle != TArcStyle::asArc)
    Canvas.FillPolygon(V.data(), int(V.size()), TPolyFillMode::ALTERNATE, Brush());
  Canvas.MoveTo(V[0].X, V[0].Y);
  for (size_t I = 1; I < V.size(); ++I) Canvas.LineTo(V[I].X, V[I].Y);
}

// The fill of a chord or sector goes on at once; the outline is stroked from a path with
// the geometric pen.
void TMyElliArc::Paint(TCanvas& Canvas) {
  ApplyPenBrush(Canvas);
  if (PointCount() > 0) {
    TPenHandle OldPen, NewPen;
    Canvas.BeginPath();
    SelectGeometricPen(Canvas, Pen().Style(), OldPen, NewPen, Pen().Width(), Pen().Color());
    DrawCurve(Canvas, DevicePoints(), true);
    Canvas.EndPath();
    Canvas.StrokePath();
    Canvas.SelectPen(OldPen);
  }
  DrawInfo(Canvas);
}

void TMyElliArc::DrawMovePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) {
  int DX, DY;
  PointDelta(FromPt, ToPt, DX, DY);
  DrawCurve(Canvas, Rounded(ZoomedPoints(*this), DX, DY), false);
}

void TMyElliArc::DrawRotatePreview(TCanvas& Canvas, const TMyPoint& Center, long double Angle) {
  FCAD->PreparePreviewPen(Canvas, Pen().Color());
  std::array<TMyPoint, 3> Z = ZoomedPoints(*this);
  for (TMyPoint& P : Z) RotatePoint(TMyPoint(P), Center, P, float(Angle));
  DrawCurve(Canvas, Rounded(Z), false);
}

// The handle follows the mouse itself rather than the press-to-mouse delta.
void TMyElliArc::DrawResizePreview(TCanvas& Canvas, const TPoint&, const TPoint& ToPt) {
  TArcPoints Q = DevicePoints();
  if (FHotIndex >= 0 && FHotIndex < 3) Q[size_t(FHotIndex)] = ToPt;
  DrawCurve(Canvas, Q, false);
}

void TMyElliArc::DragHotPoint(const TMyPoint& FromPt, const TMyPoint& ToPt) {
  if (!ValidPointIndex(FHotIndex, FPoints)) return;
  OffsetPoint(FHotIndex, (long double)ToPt.X - FromPt.X, (long double)ToPt.Y - FromPt.Y);
  FCenter = GetBoundPoint(4);
}

// While the circle is still missing its third point the clicked points are marked with
// handles; those stay until the control repaints.
void TMyElliArc::DrawCreatePreview(TCanvas& Canvas, const TPoint&, const TPoint& CurrentPt) {
  const int N = PointCount();
  if (N < 1 || N > 2) return;
  TArcPoints Q = DevicePoints();
  Q[2] = CurrentPt;
  if (N == 1) Q[1] = CurrentPt;
  if (FArcMode == TArcMode::amEllipse) {
    DrawCurve(Canvas, Q, false);
    return;
  }
  DrawHandle(Canvas, GetScreenPoint(0));
  if (N == 1) return;
  DrawHandle(Canvas, GetScreenPoint(1));
  FCAD->PreparePreviewPen(Canvas, Pen().Color());
  DrawCurve(Canvas, Q, false);
}

bool TMyElliArc::CreationComplete(TMouseButton, const TPoint&) {
  if (PointCount() == 2 && FPoints[1] == FPoints[0]) FPoints.pop_back();
  if (PointCount() != 3) return false;
  if (FPoints[2] != FPoints[1]) return true;
  FPoints.pop_back();
  return false;
}

void TMyElliArc::DrawHotPoints(TCanvas& Canvas) {
  for (int I = 0; I < PointCount(); ++I) DrawHandle(Canvas, GetScreenPoint(I));
  PrepareHandleCanvas(Canvas, FCAD->HandleStyle());
  Canvas.Brush().SetColor(clYellow);
  DrawInfoHandle(Canvas, ToScreen(FInfoPos));
}

int TMyElliArc::HotPointAt(const TPoint& Pt) {
  FHotIndex = PointHandleAt(Pt);
  return FHotIndex;
}

bool TMyElliArc::ContainsPoint(TCanvas&, const TPoint& Pt) {
  const TArcPoints Q = DevicePoints();
  if (TRegion::FromPolygon(Q.data(), 3, TPolyFillMode::ALTERNATE).PtInRegion(Pt.X, Pt.Y)) return true;
  return AnyVertexNear(CurveVertices(Q), Pt);
}

TMyPoint TMyElliArc::GetCenter() const {
  if (PointCount() >= 3) {
    const long double X[3] = {FPoints[0].X, FPoints[1].X, FPoints[2].X};
    const long double Y[3] = {FPoints[0].Y, FPoints[1].Y, FPoints[2].Y};
    long double CX, CY;
    // Nearly collinear points put the centre beyond what a Single holds.
    if (CircleCentre(X, Y, CX, CY) && std::fabs(CX) <= FLT_MAX && std::fabs(CY) <= FLT_MAX)
      return TMyPoint{float(CX), float(CY)};
  }
  return GetBoundPoint(4);
}

TMyPoint TMyElliArc::GetScreenCenter() const { return ToScreen(GetCenter()); }

void TMyElliArc::SwapEnds() {
  if (PointCount() >= 3) std::swap(FPoints[0], FPoints[2]);
}

void TMyElliArc::FlipHorz() {
  TMyShape::FlipHorz();
  SwapEnds();
}

void TMyElliArc::FlipVert() {
  TMyShape::FlipVert();
  SwapEnds();
}

void TMyElliArc::Assign(const TMyShape& Source) {
  TMyShape::Assign(Source);
  if (&Source == this) return;
  if (const auto* Arc = dynamic_cast<const TMyElliArc*>(&Source)) {
    FArcStyle = Arc->FArcStyle;
    FArcMode = Arc->FArcMode;
  }
}

void TMyElliArc::SaveToStream(TStream& Stream) {
  TMyShape::SaveToStream(Stream);
  Stream.WriteByte(uint8_t(FArcMode));
  Stream.WriteByte(uint8_t(FArcStyle));
}

// The two bytes follow the base record in every layout.
void TMyElliArc::LoadFromStream(TStream& Stream) {
  TMyShape::LoadFromStream(Stream);
  const uint8_t Mode = Stream.ReadByte();
  const uint8_t Style = Stream.ReadByte();
  if (Mode > uint8_t(TArcMode::amEllipse)) throw EReadError("Malformed shape record: unknown arc mode");
  if (Style > uint8_t(TArcStyle::asSector)) throw EReadError("Malformed shape record: unknown arc style");
  FArcMode = TArcMode(Mode);
  FArcStyle = TArcStyle(Style);
}
