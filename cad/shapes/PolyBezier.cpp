#include "cad/shapes/PolyBezier.h"

#include "cad/MyCAD.h"
#include "cad/shapes/CurveHitTest.h"

namespace {

std::vector<TPoint> RoundedPoints(const TArrMyPoint& Zoomed) {
  std::vector<TPoint> V;
  V.reserve(Zoomed.size());
  for (const TMyPoint& P : Zoomed) V.push_back(MyPointToPoint(P));
  return V;
}

void Shift(TMyPoint& P, float DX, float DY) {
  P.X = float((long double)P.X + DX);
  P.Y = float((long double)P.Y + DY);
}

TMyPoint Turned(const TMyPoint& P, const TMyPoint& Center, long double Angle) {
  TMyPoint R;
  RotatePoint(P, Center, R, float(Angle));
  return R;
}

void Line(TCanvas& Canvas, const TMyPoint& A, const TMyPoint& B) {
  const TPoint From = MyPointToPoint(A), To = MyPointToPoint(B);
  Canvas.MoveTo(From.X, From.Y);
  Canvas.LineTo(To.X, To.Y);
}

// The two points at each end have no partner across a joint.
bool IsInterior(int Index, int Count) { return Index >= 2 && Index < Count - 2; }

// The tangent through the joint next to an edited interior handle.
void DrawTangent(TCanvas& Canvas, const TArrMyPoint& Z, int A) {
  const size_t I = size_t(A);
  switch (A % 3) {
    case 2: Line(Canvas, Z[I], Z[I + 2]); break;
    case 1: Line(Canvas, Z[I], Z[I - 2]); break;
    default: Line(Canvas, Z[I - 1], Z[I + 1]); break;
  }
}

}  // namespace

TArrMyPoint TMyPolyBezier::ZoomedPoints() const {
  TArrMyPoint Z;
  Z.reserve(FPoints.size());
  for (int I = 0; I < PointCount(); ++I) Z.push_back(GetScreenPoint(I));
  return Z;
}

// The end point just clicked moves halfway back towards the second control point, and a
// copy of the click starts the next segment: the second control point, the joint and the
// next first control point then lie on one line with the joint halfway between them.
// The rubber band is drawn again around the change, as the control draws it inverted.
void TMyPolyBezier::AddCreationPoint(const TPoint& Pt) {
  AddScreenPoint(PointToMyPoint(Pt));
  const int C = PointCount();
  if (C != 4 && !(C > 4 && (C - 4) % 3 == 0)) return;
  // A smoothed preview is drawn afresh by the next move.
  const bool Xor = !FCAD->SmoothPreviews();
  TCanvas& Canvas = FCAD->Canvas();
  PrepareXorDotCanvas(Canvas);
  if (Xor) DrawCreatePreview(Canvas, TPoint{}, Pt);
  AddScreenPoint(GetScreenPoint(C - 1));
  const TMyPoint Q = FPoints[size_t(C - 2)], P = FPoints[size_t(C - 1)];
  FPoints[size_t(C - 1)] =
      TMyPoint{float(Q.X + ((long double)P.X - Q.X) / 2), float(Q.Y + ((long double)P.Y - Q.Y) / 2)};
  if (Xor) DrawCreatePreview(Canvas, TPoint{}, Pt);
}

bool TMyPolyBezier::CreationComplete(TMouseButton, const TPoint& Pt) {
  int C = PointCount();
  if (C < 4 || GetScreenPoint(C - 1) != GetScreenPoint(C - 2)) return false;
  FPoints.pop_back();
  --C;
  if (C < 4) return false;
  const int Spare = (C - 1) % 3;
  if (Spare != 0)
    for (int K = 0; K < 3 - Spare; ++K) AddScreenPoint(PointToMyPoint(Pt));
  if (FCAD->SideLinkPoints() && FLinkPoints.empty() && FPoints.front() == FPoints.back())
    FLinkPoints = OutlineLinkPoints();
  return true;
}

// Each segment's start, then the curve's point halfway along its parameter, where the
// Bernstein weights are 1/8, 3/8, 3/8 and 1/8.
TArrMyPoint TMyPolyBezier::OutlineLinkPoints() const {
  TArrMyPoint R;
  for (size_t I = 0; I + 3 < FPoints.size(); I += 3) {
    const TMyPoint* P = &FPoints[I];
    const auto Mid = [](long double A, long double B, long double C, long double D) {
      return float((A + 3 * B + 3 * C + D) / 8);
    };
    R.push_back(P[0]);
    R.push_back(TMyPoint{Mid(P[0].X, P[1].X, P[2].X, P[3].X), Mid(P[0].Y, P[1].Y, P[2].Y, P[3].Y)});
  }
  return R;
}

// Padded to 4 points for the first click and to whole segments after that, so the band
// always shows the segment the next click will add to.
void TMyPolyBezier::DrawCreatePreview(TCanvas& Canvas, const TPoint&, const TPoint& CurrentPt) {
  const int C = PointCount();
  if (C == 0) return;
  std::vector<TPoint> V = RoundedPoints(ZoomedPoints());
  V.resize(size_t(3 * ((C - 4) / 3 + 1) + 4), CurrentPt);
  Canvas.PolyBezier(V);
}

void TMyPolyBezier::DrawMovePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) {
  TArrMyPoint Z = ZoomedPoints();
  for (TMyPoint& P : Z) Shift(P, float(ToPt.X - FromPt.X), float(ToPt.Y - FromPt.Y));
  Canvas.PolyBezier(RoundedPoints(Z));
}

void TMyPolyBezier::DrawRotatePreview(TCanvas& Canvas, const TMyPoint& Center, long double Angle) {
  TArrMyPoint Z = ZoomedPoints();
  for (TMyPoint& P : Z) P = Turned(P, Center, Angle);
  Canvas.PolyBezier(RoundedPoints(Z));
}

std::vector<int> TMyPolyBezier::EditHandle(TArrMyPoint& Z, int Hot, float DX, float DY, const TMyPoint& FromPt,
                                           const TMyPoint& ToPt) const {
  const int C = int(Z.size());
  if (Hot < 0 || Hot >= C) return {};
  const size_t A = size_t(Hot);
  if (!IsInterior(Hot, C)) {
    Shift(Z[A], DX, DY);
    return {Hot};
  }
  switch (Hot % 3) {
    case 2:
      Shift(Z[A], DX, DY);
      Z[A + 2] = Turned(Z[A + 2], Z[A + 1], AngleBetween(FromPt, ToPt, Z[A + 1]));
      return {Hot, Hot + 2};
    case 1:
      Shift(Z[A], DX, DY);
      Z[A - 2] = Turned(Z[A - 2], Z[A - 1], AngleBetween(FromPt, ToPt, Z[A - 1]));
      return {Hot, Hot - 2};
    default:
      for (size_t I = A - 1; I <= A + 1; ++I) Shift(Z[I], DX, DY);
      return {Hot - 1, Hot, Hot + 1};
  }
}

void TMyPolyBezier::DragHotPoint(const TMyPoint& FromPt, const TMyPoint& ToPt) {
  TArrMyPoint Z = ZoomedPoints();
  float DX, DY;
  MyPointDelta(FromPt, ToPt, DX, DY);
  const std::vector<int> Changed = EditHandle(Z, FHotIndex, DX, DY, FromPt, ToPt);
  if (Changed.empty()) return;
  for (int I : Changed) SetScreenPoint(I, Z[size_t(I)]);
  FCenter = GetBoundPoint(4);
}

void TMyPolyBezier::DrawResizePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) {
  TArrMyPoint Z = ZoomedPoints();
  int DX, DY;
  PointDelta(FromPt, ToPt, DX, DY);
  if (EditHandle(Z, FHotIndex, float(DX), float(DY), PointToMyPoint(FromPt), PointToMyPoint(ToPt)).empty()) return;
  if (IsInterior(FHotIndex, int(Z.size()))) DrawTangent(Canvas, Z, FHotIndex);
  Canvas.PolyBezier(RoundedPoints(Z));
}

void TMyPolyBezier::DrawHotPoints(TCanvas& Canvas) {
  if (!FCAD->HotShow()) return;
  const TArrMyPoint Z = ZoomedPoints();
  for (const TMyPoint& P : Z) DrawHandle(Canvas, P);
  const int C = int(Z.size());
  for (int A = 2; C > 4 && A < C - 2; A += 3) {
    Canvas.Pen().SetColor(clGray);
    Line(Canvas, Z[size_t(A)], Z[size_t(A + 2)]);
  }
  DrawInfoHandle(Canvas, ToScreen(FInfoPos));
}

int TMyPolyBezier::HotPointAt(const TPoint& Pt) {
  FHotIndex = PointHandleAt(Pt);
  return FHotIndex;
}

void TMyPolyBezier::Paint(TCanvas& Canvas) {
  const std::vector<TPoint> V = RoundedPoints(ZoomedPoints());
  ApplyPenBrush(Canvas);
  TPenHandle OldPen, NewPen;
  Canvas.BeginPath();
  SelectGeometricPen(Canvas, Pen().Style(), OldPen, NewPen, Pen().Width(), Pen().Color());
  Canvas.PolyBezier(V);
  Canvas.EndPath();
  if (Brush().Style() == TBrushStyle::bsClear)
    Canvas.StrokePath();
  else
    Canvas.StrokeAndFillPath();
  Canvas.SelectPen(OldPen);
  DrawInfo(Canvas);
}

// The path is recorded on the caller's canvas only to flatten it, and dropped afterwards.
bool TMyPolyBezier::ContainsPoint(TCanvas& Canvas, const TPoint& Pt) {
  Canvas.BeginPath();
  Canvas.PolyBezier(RoundedPoints(ZoomedPoints()));
  Canvas.EndPath();
  Canvas.FlattenPath();
  std::vector<TPoint> Vertices;
  std::vector<TPathPointType> Types;
  Canvas.GetPath(Vertices, Types);
  Canvas.AbortPath();
  return AnyVertexNear(Vertices, Pt);
}
