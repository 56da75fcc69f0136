#include "cad/shapes/Rectangle.h"

#include <array>
#include <cmath>
#include <typeinfo>

#include "cad/MyCAD.h"
#include "cad/TextFormat.h"

namespace {

using TCorners = std::array<TMyPoint, 4>;

TMyPoint Turned(const TMyPoint& P, const TMyPoint& Center, float Angle) {
  TMyPoint R;
  RotatePoint(P, Center, R, Angle);
  return R;
}

TMyPoint Halfway(float X1, float Y1, float X2, float Y2) {
  return TMyPoint{float(X1 + ((long double)X2 - X1) / 2), float(Y1 + ((long double)Y2 - Y1) / 2)};
}

// The midpoints of the sides P0-P1, P1-P2, P2-P3 and P3-P0 of a box whose sides lie along
// the axes (handles 4..7).
void SideMidpoints(const TMyPoint* C, TMyPoint* Side) {
  Side[0] = Halfway(C[0].X, C[0].Y, C[1].X, C[0].Y);
  Side[1] = Halfway(C[1].X, C[1].Y, C[1].X, C[2].Y);
  Side[2] = Halfway(C[3].X, C[2].Y, C[2].X, C[2].Y);
  Side[3] = Halfway(C[0].X, C[1].Y, C[0].X, C[2].Y);
}

TCorners ScreenCorners(const TMyShape& S) {
  return {S.GetScreenPoint(0), S.GetScreenPoint(1), S.GetScreenPoint(2), S.GetScreenPoint(3)};
}

// A box in its own frame: the pivot and angle of its rotation and the corners of its
// bounds once turned straight.
struct TBoxFrame {
  TMyPoint Center;
  float Angle;
  TMyPoint TL, TR, BR, BL;
};

TBoxFrame FrameOf(const TCorners& Corners, const TMyPoint& Center, float Angle) {
  TArrMyPoint Straight;
  for (const TMyPoint& P : Corners) Straight.push_back(Turned(P, Center, -Angle));
  TMyShapeRect B;
  PointsBounds(Straight, B);
  return TBoxFrame{Center, Angle, {B.MinX, B.MinY}, {B.MaxX, B.MinY}, {B.MaxX, B.MaxY}, {B.MinX, B.MaxY}};
}

// For each handle: A, the corner whose position the drag sets; B, the corner that follows
// the drag across the frame's X axis (its Y); D, the one that follows it along X.
struct TDragIndices {
  int A, B, D;
};
constexpr TDragIndices DragIndices[8] = {{0, 1, 3}, {1, 0, 2}, {2, 3, 1}, {3, 2, 0},
                                         {0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 0}};

TMyPoint ShiftedInFrame(const TMyPoint& P, float DX, float DY, const TBoxFrame& F) {
  const TMyPoint S = Turned(P, F.Center, -F.Angle);
  return Turned(TMyPoint{float(S.X + (long double)DX), float(S.Y + (long double)DY)}, F.Center, F.Angle);
}

// Moves handle Hot of the box to T (Corners, F and T in one coordinate space). The grabbed
// corner's quadrant about the centre must still hold for T about the opposite corner of the
// bounds (2 units of slack), so a box can shrink but never turn inside out. False, with
// Corners unchanged, when the drag is refused.
bool ResizeBox(TCorners& Corners, int Hot, const TMyPoint& T, const TBoxFrame& F) {
  if (Hot < 0 || Hot > 7) return false;
  const TDragIndices Ix = DragIndices[Hot];
  const TMyPoint& C = F.Center;
  const TMyPoint Q = Turned(Corners[size_t(Ix.A)], C, -F.Angle);
  const TMyPoint To = Turned(T, C, -F.Angle);
  const bool Accepted = (IsUpperLeft(C, Q) && IsUpperLeft(F.BR, To)) || (IsLowerRight(C, Q) && IsLowerRight(F.TL, To)) ||
                        (IsUpperRight(C, Q) && IsUpperRight(F.BL, To)) || (IsLowerLeft(C, Q) && IsLowerLeft(F.TR, To));
  if (!Accepted) return false;
  // A side handle moves its side only across itself.
  const bool Side = Hot > 3;
  const bool Horizontal = Ix.A == 0 || Ix.A == 2;
  const float DX = Side && Horizontal ? 0 : float((long double)To.X - Q.X);
  const float DY = Side && !Horizontal ? 0 : float((long double)To.Y - Q.Y);
  if (!Side) Corners[size_t(Ix.A)] = Turned(To, C, F.Angle);
  Corners[size_t(Ix.B)] = ShiftedInFrame(Corners[size_t(Ix.B)], Side ? DX : 0, DY, F);
  Corners[size_t(Ix.D)] = ShiftedInFrame(Corners[size_t(Ix.D)], DX, Side ? DY : 0, F);
  return true;
}

// Sine and cosine of the ellipse outline's 73 parameter steps of 5 degrees, computed once.
struct TOutlineSteps {
  TOutlineSteps() {
    for (int I = 0; I <= 72; ++I) {
      const long double T = I * MyPi / 36;
      Sin[I] = std::sin(T);
      Cos[I] = std::cos(T);
    }
  }
  long double Sin[73], Cos[73];
};

}  // namespace

void TMyRectangle::AddCreationPoint(const TPoint& Pt) {
  if (PointCount() == 0) {
    AddScreenPoint(PointToMyPoint(Pt));
    return;
  }
  if (PointCount() != 1) return;
  const TMyPoint First = GetScreenPoint(0);
  AddScreenPoint(TMyPoint{float(Pt.X), First.Y});
  AddScreenPoint(PointToMyPoint(Pt));
  AddScreenPoint(TMyPoint{First.X, float(Pt.Y)});
  if (FCAD->SideLinkPoints() && FLinkPoints.empty()) FLinkPoints = SideCentres();
}

TArrMyPoint TMyRectangle::SideCentres() const {
  TArrMyPoint R;
  for (int I = 0; I < 4; ++I) {
    const TMyPoint A = GetPoint(I), B = GetPoint((I + 1) % 4);
    R.push_back(Halfway(A.X, A.Y, B.X, B.Y));
  }
  return R;
}

// Connection points are not scaled by a handle drag; side centres placed by the control's
// SideLinkPoints setting are the exception and stay on the middle of the sides.
bool TMyRectangle::HasSideCentreLinks() const {
  if (PointCount() < 4) return false;
  const TArrMyPoint C = SideCentres();
  if (FLinkPoints.size() != C.size()) return false;
  for (size_t I = 0; I < C.size(); ++I)
    if (std::fabs(C[I].X - FLinkPoints[I].X) > 0.01f || std::fabs(C[I].Y - FLinkPoints[I].Y) > 0.01f) return false;
  return true;
}

bool TMyRectangle::CreationComplete(TMouseButton, const TPoint&) { return PointCount() == 4; }

void TMyRectangle::DrawCreatePreview(TCanvas& Canvas, const TPoint& StartPt, const TPoint& CurrentPt) {
  Canvas.Rectangle(StartPt.X, StartPt.Y, CurrentPt.X, CurrentPt.Y);
}

void TMyRectangle::DrawMovePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) {
  int DX, DY;
  PointDelta(FromPt, ToPt, DX, DY);
  DrawPreviewOutline(Canvas, ScreenCorners(*this), DX, DY);
}

void TMyRectangle::DrawRotatePreview(TCanvas& Canvas, const TMyPoint& Center, long double Angle) {
  TCorners Corners = ScreenCorners(*this);
  for (TMyPoint& P : Corners) P = Turned(P, Center, float(Angle));
  DrawPreviewOutline(Canvas, Corners, 0, 0);
}

void TMyRectangle::DrawResizePreview(TCanvas& Canvas, const TPoint&, const TPoint& ToPt) {
  if (PointCount() < 4) return;
  TCorners Corners = ScreenCorners(*this);
  const TBoxFrame Frame = FrameOf(Corners, GetScreenCenter(), FAngle);
  if (ResizeBox(Corners, FHotIndex, PointToMyPoint(ToPt), Frame)) DrawPreviewOutline(Canvas, Corners, 0, 0);
}

// The closed outline P0, P1, P2, P3, P0.
void TMyRectangle::DrawPreviewOutline(TCanvas& Canvas, const TCorners& Corners, int DX, int DY) const {
  const auto At = [&](int I) {
    const TPoint P = MyPointToPoint(Corners[size_t(I)]);
    return TPoint{P.X + DX, P.Y + DY};
  };
  Canvas.MoveTo(At(0).X, At(0).Y);
  for (int I : {1, 2, 3, 0}) Canvas.LineTo(At(I).X, At(I).Y);
}

void TMyRectangle::DragHotPoint(const TMyPoint&, const TMyPoint& ToPt) {
  if (FHotIndex < 0 || FHotIndex > 7 || PointCount() < 4) return;
  const long double Z = FCAD->DeviceZoom();
  TCorners Corners = {GetPoint(0), GetPoint(1), GetPoint(2), GetPoint(3)};
  const TBoxFrame Frame = FrameOf(Corners, GetCenter(), FAngle);
  const bool SideLinks = HasSideCentreLinks();
  if (ResizeBox(Corners, FHotIndex, TMyPoint{float(ToPt.X / Z), float(ToPt.Y / Z)}, Frame))
    for (int I = 0; I < 4; ++I) SetPoint(I, Corners[size_t(I)]);
  if (SideLinks) FLinkPoints = SideCentres();
  FCenter = GetBoundPoint(4);
}

// Handles are laid out in the box's own frame and turned with it. The centre is a logical
// point while the corners are zoomed, but the same centre turns them back, so the result
// does not depend on it.
int TMyRectangle::HandlePositions(TMyPoint (&Handles)[8]) const {
  const TMyPoint C = GetCenter();
  for (int I = 0; I < 4; ++I) Handles[I] = Turned(GetScreenPoint(I), C, -FAngle);
  const TCADAction Action = FCAD->Action();
  const bool Rotating = Action == TCADAction::caRotateSelecting || Action == TCADAction::caRotating;
  const int Count = FShowSideHot && !Rotating ? 8 : 4;
  if (Count == 8) SideMidpoints(Handles, Handles + 4);
  for (int I = 0; I < Count; ++I) Handles[I] = Turned(Handles[I], C, FAngle);
  return Count;
}

void TMyRectangle::DrawHotPoints(TCanvas& Canvas) {
  if (FCAD->HotShow()) {
    TMyPoint Handles[8];
    const int Count = HandlePositions(Handles);
    for (int I = 0; I < Count; ++I) DrawHandle(Canvas, Handles[I]);
  }
  DrawInfoHandle(Canvas, ToScreen(FInfoPos));
}

int TMyRectangle::HotPointAt(const TPoint& Pt) {
  TMyPoint Handles[8];
  const int Count = HandlePositions(Handles);
  FHotIndex = -1;
  for (int I = 0; I < Count; ++I) {
    const TPoint D = MyPointToPoint(Handles[I]);
    if (PtInRect(InflatedRect(PointsToRect(D, D), FCAD->HotReach()), Pt)) FHotIndex = I;
  }
  return FHotIndex;
}

// Corner cursors follow the quadrant of the mouse about the centre on the screen, not in
// the box's frame; on the quadrant borders the later test wins.
TCursor TMyRectangle::CursorAt(int X, int Y) {
  const int K = HotPointAt(Point(X, Y));
  if (K < 0) return crCross;
  if (K == 4 || K == 6) return crSizeNS;
  if (K == 5 || K == 7) return crSizeWE;
  const TMyPoint P = MyPoint(float(X), float(Y)), S = GetScreenCenter();
  TCursor Result = crCross;
  if (IsUpperLeft(S, P)) Result = crSizeNWSE;
  if (IsLowerLeft(S, P)) Result = crSizeNESW;
  if (IsUpperRight(S, P)) Result = crSizeNESW;
  if (IsLowerRight(S, P)) Result = crSizeNWSE;
  return Result;
}

void TMyRectangle::Paint(TCanvas& Canvas) {
  ApplyPenBrush(Canvas);
  // Kept from paint to paint, so that painting a shape allocates nothing.
  thread_local std::vector<TPoint> Outline;
  ScreenOutline(Outline);
  PaintPolygon(Canvas, Outline, true);
  if (!IsTextShape()) DrawInfo(Canvas);
}

void TMyRectangle::ScreenOutline(std::vector<TPoint>& Points) const {
  Points.clear();
  for (int I : {0, 1, 2, 3, 0}) Points.push_back(MyPointToPoint(GetScreenPoint(I)));
}

bool TMyRectangle::FilledOutline(std::vector<TPoint>& Points) const {
  if (typeid(*this) != typeid(TMyRectangle)) return false;
  ScreenOutline(Points);
  return true;
}

bool TMyRectangle::ContainsPoint(TCanvas&, const TPoint& Pt) {
  std::vector<TPoint> Corners;
  for (int I = 0; I < 4; ++I) Corners.push_back(MyPointToPoint(GetScreenPoint(I)));
  return TRegion::FromPolygon(Corners, TPolyFillMode::ALTERNATE).PtInRegion(Pt.X, Pt.Y);
}

TMyPoint TMyRectangle::GetCenter() const {
  TMyPoint R;
  DiagonalIntersection(GetPoint(0), GetPoint(1), GetPoint(2), GetPoint(3), R);
  return R;
}

TMyPoint TMyRectangle::GetScreenCenter() const { return ToScreen(GetCenter()); }

TMyPoint TMyRectangle::GetPoint(int Index) const {
  if (Index < 4) return TMyShape::GetPoint(Index);
  if (Index > 7) return TMyPoint{};
  const TMyPoint Corners[4] = {TMyShape::GetPoint(0), TMyShape::GetPoint(1), TMyShape::GetPoint(2),
                               TMyShape::GetPoint(3)};
  TMyPoint Sides[4];
  SideMidpoints(Corners, Sides);
  return Sides[Index - 4];
}

// The first line's unit follows a blank, the second line's follows the number directly.
void TMyRectangle::GetSizeText(const TPoint& StartPt, const TPoint& CurrentPt, std::string& Text) {
  const TMyPoint Start = PointToMyPoint(StartPt), Current = PointToMyPoint(CurrentPt);
  const TMyPoint Corner{Current.X, Start.Y};
  const long double K = (long double)FCAD->Ratio() / FCAD->DeviceZoom();
  const long double PPI = FCAD->PixelsPerInch();
  std::string Width, Height;
  FormatLength(K * MyPointDistance(Start, Corner) / PPI, PPI, FCAD->TheUNIT(), Width);
  FormatLength(K * MyPointDistance(Current, Corner) / PPI, PPI, FCAD->TheUNIT(), Height);
  if (const size_t Blank = Height.rfind(' '); Blank != std::string::npos) Height.erase(Blank, 1);
  Text = "m=" + Width + "\r" + "n=" + Height;
}

void TMyRectangle::GetInfoText(std::string& Text) {
  SetAreaInfo((long double)UnrotatedWidth() * UnrotatedHeight(), Text);
}

void TMyRectangle::SetAreaInfo(long double Area, std::string& Text) {
  Text = FormatArea(Area, FCAD->Ratio(), FCAD->PixelsPerInch(), FCAD->TheUNIT());
  SetInfo(Text);
}

std::vector<TPoint> TMyEllipse::Outline(const TMyPoint& Center) const {
  std::vector<TPoint> Points;
  Outline(Center, Points);
  return Points;
}

void TMyEllipse::Outline(const TMyPoint& Center, std::vector<TPoint>& Points) const {
  static const TOutlineSteps Steps;
  const double Ra = FCAD->DeviceZoom() * UnrotatedWidth() / 2, Rb = FCAD->DeviceZoom() * UnrotatedHeight() / 2;
  const long double C = std::cos((long double)FAngle), S = std::sin((long double)FAngle);
  Points.resize(73);
  for (int I = 0; I <= 72; ++I) {
    const double U = Steps.Sin[I] * Ra, V = Steps.Cos[I] * Rb;
    Points[size_t(I)] = TPoint{RoundToInt(U * C - V * S + Center.X), RoundToInt(U * S + V * C + Center.Y)};
  }
}

void TMyEllipse::DrawCreatePreview(TCanvas& Canvas, const TPoint& StartPt, const TPoint& CurrentPt) {
  Canvas.Ellipse(StartPt.X, StartPt.Y, CurrentPt.X, CurrentPt.Y);
}

void TMyEllipse::DrawMovePreview(TCanvas& Canvas, const TPoint& FromPt, const TPoint& ToPt) {
  int DX, DY;
  PointDelta(FromPt, ToPt, DX, DY);
  const TMyPoint S = GetScreenCenter();
  const std::vector<TPoint> Points = Outline(TMyPoint{float(S.X + (long double)DX), float(S.Y + (long double)DY)});
  Canvas.BeginPath();
  Canvas.MoveTo(Points[0].X, Points[0].Y);
  for (size_t I = 1; I < Points.size(); ++I) Canvas.LineTo(Points[I].X, Points[I].Y);
  Canvas.EndPath();
  Canvas.StrokeAndFillPath();
}

void TMyEllipse::Paint(TCanvas& Canvas) {
  ApplyPenBrush(Canvas);
  thread_local std::vector<TPoint> Points;
  Outline(GetScreenCenter(), Points);
  PaintPolygon(Canvas, Points, true);
  DrawInfo(Canvas);
}

bool TMyEllipse::FilledOutline(std::vector<TPoint>& Points) const {
  if (typeid(*this) != typeid(TMyEllipse)) return false;
  Outline(GetScreenCenter(), Points);
  return true;
}

void TMyEllipse::GetInfoText(std::string& Text) {
  SetAreaInfo(MyPi * (UnrotatedWidth() / 2.0L) * (UnrotatedHeight() / 2.0L), Text);
}
