/*
 * Describes each flowchart picture as a polygon in a plain W by H box and then carries it onto the
 * shape's corners. FlowOutline and FlowStrokes work in box units from P0, and TBoxMap places those
 * units along the corner frame, so painting, previews, hit tests and connection points share one
 * geometry. Screen corners give device positions, stored corners give stored ones. FLinkPoints
 * keeps results of SideCentres, so SetKind and AddCreationPoint compute them again when the
 * picture or the corners change.
 */
#include "cad/shapes/FlowShape.h"

#include <cmath>
#include <typeinfo>

#include "cad/MyCAD.h"

namespace {

using TBoxPt = TFlowPoint;
using TPicture = std::vector<TFlowPoint>;

// Steps of a half turn of a rounded end or a cylinder's rim, and of the document's wave.
constexpr int kArcSteps = 16;
constexpr int kWaveSteps = 24;

// Points of the ellipse arc about (CX, CY) with radii RX, RY from angle A0 to A1 (radians,
// 0 along +X, growing towards +Y), both ends included.
void AddArc(TPicture& P, double CX, double CY, double RX, double RY, double A0, double A1) {
  for (int I = 0; I <= kArcSteps; ++I) {
    const double A = A0 + (A1 - A0) * I / kArcSteps;
    P.push_back({CX + RX * std::cos(A), CY + RY * std::sin(A)});
  }
}

// The slant of the data and preparation shapes and the depth of the cylinder's rim.
double Inset(double W) { return W / 5; }
double RimDepth(double H) { return H / 10; }
double WaveDepth(double H) { return H / 10; }

// The document's lower edge: a full sine wave, lowest a quarter in from the left.
double WaveY(double W, double H, double X) {
  // With H = 100 the depth is 10, so the edge lies at 90 at both ends and in the middle, at 100
  // for X = W / 4 and at 80 for X = 3W / 4. A box of no width takes phase 0 instead of dividing by
  // zero.
  const double A = WaveDepth(H);
  return H - A + A * std::sin(2 * MyPi * (W > 0 ? X / W : 0));
}

}  // namespace

// The vertices go round clockwise on an upright box, and the AddArc sweeps are chosen to continue
// that order; a sweep the other way would make the sides cross.
std::vector<TFlowPoint> FlowOutline(TFlowKind Kind, double W, double H) {
  const double Pi = double(MyPi);
  switch (Kind) {
    case TFlowKind::fkProcess:
    case TFlowKind::fkPredefined: return {{0, 0}, {W, 0}, {W, H}, {0, H}};
    case TFlowKind::fkDecision: return {{W / 2, 0}, {W, H / 2}, {W / 2, H}, {0, H / 2}};
    case TFlowKind::fkTerminator: {
      // Half the width also limits the radius, so a tall box gets two half ellipses meeting in the
      // middle. For 100 by 40 it is 20, with the ends centred at X = 80 and X = 20; the straight
      // sides come from joining the two arcs.
      const double R = std::min(W, H) / 2;
      TPicture P;
      AddArc(P, W - R, H / 2, R, H / 2, -Pi / 2, Pi / 2);
      AddArc(P, R, H / 2, R, H / 2, Pi / 2, 3 * Pi / 2);
      return P;
    }
    case TFlowKind::fkData: return {{Inset(W), 0}, {W, 0}, {W - Inset(W), H}, {0, H}};
    case TFlowKind::fkDocument: {
      TPicture P = {{0, 0}, {W, 0}};
      for (int I = kWaveSteps; I >= 0; --I) {
        const double X = W * I / kWaveSteps;
        P.push_back({X, WaveY(W, H, X)});
      }
      return P;
    }
    case TFlowKind::fkManualInput: return {{0, H / 4}, {W, 0}, {W, H}, {0, H}};
    case TFlowKind::fkPreparation:
      return {{Inset(W), 0}, {W - Inset(W), 0}, {W, H / 2}, {W - Inset(W), H}, {Inset(W), H}, {0, H / 2}};
    case TFlowKind::fkDatabase: {
      const double D = RimDepth(H);
      TPicture P;
      // Y grows downwards, so Pi to 2 Pi is the back of the top rim, left to right, and 0 to Pi is
      // the front of the base, right to left. The rim's front comes from FlowStrokes.
      AddArc(P, W / 2, D, W / 2, D, Pi, 2 * Pi);
      AddArc(P, W / 2, H - D, W / 2, D, 0, Pi);
      return P;
    }
    case TFlowKind::fkOffPage: return {{0, 0}, {W, 0}, {W, H * 3 / 4}, {W / 2, H}, {0, H * 3 / 4}};
  }
  return {};
}

std::vector<std::vector<TFlowPoint>> FlowStrokes(TFlowKind Kind, double W, double H) {
  if (Kind == TFlowKind::fkPredefined) {
    const double D = W / 10;
    return {{{D, 0}, {D, H}}, {{W - D, 0}, {W - D, H}}};
  }
  if (Kind == TFlowKind::fkDatabase) {
    TPicture Rim;
    AddArc(Rim, W / 2, RimDepth(H), W / 2, RimDepth(H), 0, double(MyPi));
    return {Rim};
  }
  return {};
}

namespace {

TPicture LinksOf(TFlowKind Kind, double W, double H) {
  // Half way down, a slanted side has moved by half the inset: for W = 100 the left side is at 10
  // and the right at 90. The manual input's top runs from H / 4 to 0, hence H / 8 in its middle.
  const double Side = Kind == TFlowKind::fkData ? Inset(W) / 2 : 0;
  const double Top = Kind == TFlowKind::fkManualInput ? H / 8 : 0;
  const double Bottom = Kind == TFlowKind::fkDocument ? WaveY(W, H, W / 2) : H;
  TPicture P = {{W / 2, Top}, {W - Side, H / 2}, {W / 2, Bottom}, {Side, H / 2}};
  if (Kind == TFlowKind::fkDecision)
    P.insert(P.end(), {{W * 3 / 4, H / 4}, {W * 3 / 4, H * 3 / 4}, {W / 4, H * 3 / 4}, {W / 4, H / 4}});
  if (Kind == TFlowKind::fkPreparation)
    P.insert(P.end(), {{W - Inset(W), 0}, {W - Inset(W), H}, {Inset(W), H}, {Inset(W), 0}});
  return P;
}

// Maps box units onto the corners C (P0, P1, P3 give the frame).
class TBoxMap {
 public:
  // Three corners define the frame, so C[2] is not read. The side lengths become the W and H
  // handed to FlowOutline, which keeps box units equal to the corners' units.
  explicit TBoxMap(const TMyPoint (&C)[4])
      : FO(C[0]), FAcross{C[1].X - C[0].X, C[1].Y - C[0].Y}, FDown{C[3].X - C[0].X, C[3].Y - C[0].Y},
        FW(std::hypot(FAcross.X, FAcross.Y)), FH(std::hypot(FDown.X, FDown.Y)) {}
  double W() const { return FW; }
  double H() const { return FH; }
  TMyPoint operator()(const TBoxPt& P) const {
    // The position becomes a fraction of each side. A side of zero length gives 0 rather than a
    // division by zero.
    const double U = FW > 0 ? P.X / FW : 0, V = FH > 0 ? P.Y / FH : 0;
    return TMyPoint{float(FO.X + U * FAcross.X + V * FDown.X), float(FO.Y + U * FAcross.Y + V * FDown.Y)};
  }

 private:
  TMyPoint FO;
  TBoxPt FAcross, FDown;
  double FW, FH;
};

void ToDevice(const TBoxMap& Map, const TPicture& Picture, std::vector<TPoint>& Points) {
  Points.clear();
  for (const TBoxPt& P : Picture) Points.push_back(MyPointToPoint(Map(P)));
}

// The open path through Points in whatever pen the caller has prepared.
void DrawPath(TCanvas& Canvas, const std::vector<TPoint>& Points) {
  if (Points.empty()) return;
  Canvas.MoveTo(Points[0].X, Points[0].Y);
  for (size_t I = 1; I < Points.size(); ++I) Canvas.LineTo(Points[I].X, Points[I].Y);
}

}  // namespace

void TMyFlowShape::SetKind(TFlowKind Value) {
  // Asked while FKind still holds the old kind; SideCentres below then answers for the new one.
  const bool SideLinks = HasSideCentreLinks();
  FKind = Value;
  if (SideLinks) FLinkPoints = SideCentres();
  NoteChange();
  FCAD->Invalidate();
}

void TMyFlowShape::AddCreationPoint(const TPoint& Pt) {
  TMyRectangle::AddCreationPoint(Pt);
  // There is no box to put in order before the fourth corner. A drag from (50, 40) to (10, 20)
  // ends with P0 = (10, 20) and P2 = (50, 40), and the connection points follow the new corner
  // order.
  if (PointCount() != 4) return;
  const TMyShapeRect B = PointBounds();
  SetPoint(0, TMyPoint{B.MinX, B.MinY});
  SetPoint(1, TMyPoint{B.MaxX, B.MinY});
  SetPoint(2, TMyPoint{B.MaxX, B.MaxY});
  SetPoint(3, TMyPoint{B.MinX, B.MaxY});
  if (!FLinkPoints.empty()) FLinkPoints = SideCentres();
}

void TMyFlowShape::DrawPreviewOutline(TCanvas& Canvas, const std::array<TMyPoint, 4>& Corners, int DX,
                                      int DY) const {
  const TMyPoint C[4] = {Corners[0], Corners[1], Corners[2], Corners[3]};
  const TBoxMap Map(C);
  std::vector<TPoint> Points;
  ToDevice(Map, FlowOutline(FKind, Map.W(), Map.H()), Points);
  if (Points.empty()) return;
  Points.push_back(Points.front());
  for (TPoint& P : Points) P = TPoint{P.X + DX, P.Y + DY};
  DrawPath(Canvas, Points);
}

TArrMyPoint TMyFlowShape::SideCentres() const {
  TArrMyPoint R;
  if (PointCount() < 4) return R;
  const TMyPoint C[4] = {GetPoint(0), GetPoint(1), GetPoint(2), GetPoint(3)};
  const TBoxMap Map(C);
  for (const TBoxPt& P : LinksOf(FKind, Map.W(), Map.H())) R.push_back(Map(P));
  return R;
}

void TMyFlowShape::Outline(std::vector<TPoint>& Points) const {
  Points.clear();
  if (PointCount() < 4) return;
  const TMyPoint C[4] = {GetScreenPoint(0), GetScreenPoint(1), GetScreenPoint(2), GetScreenPoint(3)};
  const TBoxMap Map(C);
  ToDevice(Map, FlowOutline(FKind, Map.W(), Map.H()), Points);
  Points.push_back(Points.front());
}

void TMyFlowShape::Paint(TCanvas& Canvas) {
  if (PointCount() < 4) return;
  ApplyPenBrush(Canvas);
  // The buffer keeps its capacity between paints; Outline and ToDevice clear it before filling it.
  thread_local std::vector<TPoint> Points;
  Outline(Points);
  PaintPolygon(Canvas, Points, true);
  const TMyPoint C[4] = {GetScreenPoint(0), GetScreenPoint(1), GetScreenPoint(2), GetScreenPoint(3)};
  const TBoxMap Map(C);
  const std::vector<TPicture> Strokes = FlowStrokes(FKind, Map.W(), Map.H());
  if (!Strokes.empty()) {
    TPenHandle OldPen, NewPen;
    SelectGeometricPen(Canvas, Pen().Style(), OldPen, NewPen, Pen().Width(), Pen().Color());
    for (const TPicture& S : Strokes) {
      ToDevice(Map, S, Points);
      Canvas.Polyline(Points);
    }
    Canvas.SelectPen(OldPen);
  }
  DrawInfo(Canvas);
}

// The strokes lie inside the outline, so what the fill hides stays hidden.
bool TMyFlowShape::FilledOutline(std::vector<TPoint>& Points) const {
  // A derived class may paint something else, so only the exact type answers.
  if (typeid(*this) != typeid(TMyFlowShape) || PointCount() < 4) return false;
  Outline(Points);
  return true;
}

bool TMyFlowShape::ContainsPoint(TCanvas&, const TPoint& Pt) {
  std::vector<TPoint> Points;
  Outline(Points);
  if (Points.size() < 4) return false;
  Points.pop_back();
  return TRegion::FromPolygon(Points, TPolyFillMode::ALTERNATE).PtInRegion(Pt.X, Pt.Y);
}

void TMyFlowShape::LabelMargins(double W, double H, double& MX, double& MY) const {
  MX = MY = 0;
  switch (FKind) {
    case TFlowKind::fkDecision:
      // For 100 by 60 the margins are 25 and 15, which puts the label box's corners on the
      // diamond's sides.
      MX = W / 4;
      MY = H / 4;
      break;
    case TFlowKind::fkTerminator: MX = std::min(W, H) / 4; break;
    case TFlowKind::fkData:
    case TFlowKind::fkPreparation: MX = Inset(W); break;
    case TFlowKind::fkPredefined: MX = W / 10; break;
    // The wave swings up by twice its depth, and the cylinder's front rim reaches equally far
    // below the top.
    case TFlowKind::fkDocument: MY = 2 * WaveDepth(H); break;
    case TFlowKind::fkDatabase: MY = 2 * RimDepth(H); break;
    case TFlowKind::fkManualInput:
    case TFlowKind::fkOffPage: MY = H / 4; break;
    case TFlowKind::fkProcess: break;
  }
}

void TMyFlowShape::Assign(const TMyShape& Source) {
  TMyRectangle::Assign(Source);
  if (const auto* Flow = dynamic_cast<const TMyFlowShape*>(&Source); Flow && Flow != this) FKind = Flow->FKind;
}

void TMyFlowShape::SaveToStream(TStream& Stream) {
  TMyRectangle::SaveToStream(Stream);
  Stream.WriteByte(uint8_t(FKind));
}

void TMyFlowShape::LoadFromStream(TStream& Stream) {
  TMyRectangle::LoadFromStream(Stream);
  const uint8_t Kind = Stream.ReadByte();
  // The byte is checked before it becomes an enum. fkOffPage must stay the last kind, or this
  // limit has to move with it.
  if (Kind > uint8_t(TFlowKind::fkOffPage)) throw EReadError("Malformed shape record: unknown flow kind");
  FKind = TFlowKind(Kind);
}
