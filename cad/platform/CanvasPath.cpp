#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "cad/platform/CanvasState.h"
#include "cad/platform/Graphics.h"
#include "cad/platform/QtBridge.h"

namespace {

constexpr uint8_t CloseFlag = uint8_t(TPathPointType::ptCloseFigure);

uint8_t KindOf(uint8_t Type) { return uint8_t(Type & ~CloseFlag); }

// Qt places arc ends by the ellipse's parameter angle, the system by the ray from the
// centre through the given point; the parameter of the point where that ray meets the
// ellipse is the angle of the ray with each axis scaled by the ellipse's radius on it.
qreal ParameterAngle(const QRectF& Box, int X, int Y) {
  const qreal RX = Box.width() / 2, RY = Box.height() / 2;
  const qreal DX = X - Box.center().x(), DY = Box.center().y() - Y;
  return std::atan2(RY > 0 ? DY / RY : DY, RX > 0 ? DX / RX : DX) * 180 / M_PI;
}

// An arc of the ellipse in Box, counter-clockwise on the screen from Start through Sweep
// degrees (Qt's parameter angles).
struct TArc {
  QRectF Box;
  qreal Start = 0;
  qreal Sweep = 360;
};

// Equal start and end rays give the whole ellipse.
TArc ArcOf(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  const QRect R = QRect(QPoint(X1, Y1), QPoint(X2, Y2)).normalized();
  TArc A;
  A.Box = QRectF(R.left(), R.top(), R.width() - 2, R.height() - 2);
  A.Start = ParameterAngle(A.Box, X3, Y3);
  A.Sweep = ParameterAngle(A.Box, X4, Y4) - A.Start;
  while (A.Sweep <= 0) A.Sweep += 360;
  return A;
}

QPainterPath ArcPath(TArcKind Kind, const TArc& A) {
  QPainterPath Path;
  if (Kind == TArcKind::Pie)
    Path.moveTo(A.Box.center());
  else
    Path.arcMoveTo(A.Box, A.Start);
  Path.arcTo(A.Box, A.Start, A.Sweep);
  if (Kind != TArcKind::Arc) Path.closeSubpath();
  return Path;
}

// Qt's arc rasterizers match its ellipse, as the system's arcs match its ellipse.
void DrawArc(QPainter& P, TArcKind Kind, const TArc& A) {
  const int Start = qtbridge::RoundPixel(A.Start * 16), Sweep = qtbridge::RoundPixel(A.Sweep * 16);
  if (Kind == TArcKind::Arc)
    P.drawArc(A.Box, Start, Sweep);
  else if (Kind == TArcKind::Chord)
    P.drawChord(A.Box, Start, Sweep);
  else
    P.drawPie(A.Box, Start, Sweep);
}

}  // namespace

void TRecordedPath::Clear() {
  FPoints.clear();
  FTypes.clear();
  FFigureOpen = false;
}

void TRecordedPath::Add(QPointF P, TPathPointType Type) {
  FPoints.push_back(P);
  FTypes.push_back(uint8_t(Type));
}

void TRecordedPath::CloseLast() {
  if (!FTypes.empty()) FTypes.back() |= CloseFlag;
  FFigureOpen = false;
}

void TRecordedPath::LineTo(QPointF From, QPointF To) {
  if (!FFigureOpen) Add(From, TPathPointType::ptMoveTo);
  Add(To, TPathPointType::ptLineTo);
  FFigureOpen = true;
}

void TRecordedPath::AddFigures(const QPainterPath& Path, bool Closed) {
  size_t FigureStart = FPoints.size();
  const auto EndFigure = [&] {
    if (!Closed || FPoints.size() <= FigureStart) return;
    // The close mark implies the line back to the start, so an explicit one is dropped.
    if (FPoints.size() > FigureStart + 2 && FTypes.back() == uint8_t(TPathPointType::ptLineTo) &&
        FPoints.back() == FPoints[FigureStart]) {
      FPoints.pop_back();
      FTypes.pop_back();
    }
    CloseLast();
  };
  for (int I = 0; I < Path.elementCount(); ++I) {
    const QPainterPath::Element E = Path.elementAt(I);
    if (E.isMoveTo()) {
      EndFigure();
      FigureStart = FPoints.size();
      Add(E, TPathPointType::ptMoveTo);
    } else {
      Add(E, E.isLineTo() ? TPathPointType::ptLineTo : TPathPointType::ptBezierTo);
    }
  }
  EndFigure();
  FFigureOpen = false;
}

bool TRecordedPath::Straight() const {
  for (size_t I = 0; I < FPoints.size(); ++I) {
    const QPointF P = FPoints[I];
    if (KindOf(FTypes[I]) == uint8_t(TPathPointType::ptBezierTo) || P.x() != std::floor(P.x()) ||
        P.y() != std::floor(P.y()) || std::fabs(P.x()) > 1e9 || std::fabs(P.y()) > 1e9)
      return false;
  }
  return true;
}

QRectF TRecordedPath::Box() const {
  if (FPoints.empty()) return QRectF();
  qreal Left = FPoints[0].x(), Right = Left, Top = FPoints[0].y(), Bottom = Top;
  for (const QPointF& P : FPoints) {
    Left = std::min(Left, P.x()), Right = std::max(Right, P.x());
    Top = std::min(Top, P.y()), Bottom = std::max(Bottom, P.y());
  }
  return QRectF(QPointF(Left, Top), QPointF(Right, Bottom));
}

QPainterPath TRecordedPath::ToPainterPath() const {
  QPainterPath Path;
  Path.setFillRule(Qt::OddEvenFill);
  for (size_t I = 0; I < FPoints.size(); ++I) {
    const uint8_t Kind = KindOf(FTypes[I]);
    if (Kind == uint8_t(TPathPointType::ptMoveTo)) {
      Path.moveTo(FPoints[I]);
    } else if (Kind == uint8_t(TPathPointType::ptBezierTo) && I + 2 < FPoints.size()) {
      Path.cubicTo(FPoints[I], FPoints[I + 1], FPoints[I + 2]);
      I += 2;
    } else {
      Path.lineTo(FPoints[I]);
    }
    if (FTypes[I] & CloseFlag) Path.closeSubpath();
  }
  return Path;
}

// Each figure is flattened on its own so that its start and its closing mark survive.
void TRecordedPath::Flatten() {
  TRecordedPath Flat;
  size_t Start = 0;
  while (Start < FPoints.size()) {
    size_t End = Start + 1;
    while (End < FPoints.size() && KindOf(FTypes[End]) != uint8_t(TPathPointType::ptMoveTo)) ++End;
    TRecordedPath Figure;
    Figure.FPoints.assign(FPoints.begin() + Start, FPoints.begin() + End);
    Figure.FTypes.assign(FTypes.begin() + Start, FTypes.begin() + End);
    const bool Closed = (Figure.FTypes.back() & CloseFlag) != 0;
    Figure.FTypes.back() &= uint8_t(~CloseFlag);
    for (const QPolygonF& Line : Figure.ToPainterPath().toSubpathPolygons()) {
      QPainterPath Lines;
      Lines.addPolygon(Line);
      Flat.AddFigures(Lines, Closed);
    }
    Start = End;
  }
  *this = Flat;
}

void TCanvas::ArcFigure(TArcKind ArcKind, int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  const TArc A = ArcOf(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
  if (FRecordingPath) {
    FState->Path.AddFigures(ArcPath(ArcKind, A), ArcKind != TArcKind::Arc);
    return;
  }
  if (Unneeded(A.Box)) return;
  if (ArcKind != TArcKind::Arc)
    if (QPainter* P = FillPainter()) DrawArc(*P, ArcKind, A);
  if (QPainter* P = StrokePainter()) DrawArc(*P, ArcKind, A);
}

void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  ArcFigure(TArcKind::Arc, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  ArcFigure(TArcKind::Chord, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  ArcFigure(TArcKind::Pie, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TCanvas::BeginPath() {
  FState->Path.Clear();
  FRecordingPath = true;
}

void TCanvas::EndPath() { FRecordingPath = false; }

void TCanvas::AbortPath() {
  FState->Path.Clear();
  FRecordingPath = false;
}

// Smoothed, a path of straight figures strokes as the same polygons and lines drawn one by
// one do, through the canvas's own line writer.
bool TCanvas::StrokeStraightPath() {
  const TRecordedPath& Path = FState->Path;
  TSmoothStroke Smooth;
  if (!FAntialiased || !Path.Straight() || !SmoothStroke(Smooth)) return false;
  const std::vector<QPointF>& Points = Path.Points();
  const std::vector<uint8_t>& Types = Path.Types();
  thread_local std::vector<TPoint> Figure;
  for (size_t Start = 0, End; Start < Points.size(); Start = End) {
    Figure.clear();
    End = Start;
    do Figure.push_back(Point(int(Points[End].x()), int(Points[End].y())));
    while (++End < Points.size() && KindOf(Types[End]) != uint8_t(TPathPointType::ptMoveTo));
    if (Types[End - 1] & CloseFlag)
      Smooth.Outline(Figure.data(), Figure.size());
    else
      for (size_t I = 0; I + 1 < Figure.size(); ++I) Smooth.Line(Figure[I], Figure[I + 1]);
  }
  return true;
}

// Stroking or filling uses the path up, as the system does. Curves lie within their
// control points, so the points' box holds the whole figure.
void TCanvas::StrokePath() {
  FRecordingPath = false;
  if (!(Culls() && Unneeded(FState->Path.Box())) && !StrokeStraightPath())
    if (QPainter* P = StrokePainter()) P->drawPath(FState->Path.ToPainterPath());
  FState->Path.Clear();
}

void TCanvas::FillPath() {
  FRecordingPath = false;
  if (!(Culls() && Unneeded(FState->Path.Box())))
    if (QPainter* P = FillPainter()) P->drawPath(FState->Path.ToPainterPath());
  FState->Path.Clear();
}

void TCanvas::StrokeAndFillPath() {
  FRecordingPath = false;
  if (!(Culls() && Unneeded(FState->Path.Box()))) DrawFigure(FState->Path.ToPainterPath(), true);
  FState->Path.Clear();
}

void TCanvas::FlattenPath() { FState->Path.Flatten(); }

int TCanvas::GetPath(std::vector<TPoint>& Points, std::vector<TPathPointType>& Types) const {
  const TRecordedPath& Path = FState->Path;
  Points.clear();
  Types.clear();
  for (size_t I = 0; I < Path.Points().size(); ++I) {
    const QPointF P = Path.Points()[I];
    Points.push_back(Point(qtbridge::RoundPixel(P.x()), qtbridge::RoundPixel(P.y())));
    Types.push_back(TPathPointType(Path.Types()[I]));
  }
  return int(Points.size());
}
