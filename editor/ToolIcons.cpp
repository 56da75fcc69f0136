/*
 * Paints the tool icons in code: each picture is a function that draws with a QPainter in grid
 * units, whatever the final pixel size. ToolIcon looks up the function for a tool through
 * PainterFor, and FlowIcon wraps FlowPicture for one flowchart kind. Both hand it to PaintedIcon,
 * which has Render run it once per pixmap size. The picture functions set the pen and brush they
 * need before drawing, since Render starts them with a fresh painter.
 */
#include "editor/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <functional>

#include "cad/shapes/FlowShape.h"

namespace {

// Every icon is drawn on a 24 x 24 grid: dark outlines, a pale blue fill for closed figures
// and a blue accent for connection points.
constexpr int kGrid = 24;
const QColor kInk(40, 44, 52);
const QColor kFill(190, 215, 245);
const QColor kAccent(30, 110, 220);

using TPainterFn = std::function<void(QPainter&)>;

// Width is in grid units and scales with the icon: 1.6 becomes 3.2 pixels in the 48 pixel pixmap.
QPen InkPen(qreal Width = 1.6) { return QPen(kInk, Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Fills a triangular head with its point at Tip. From gives only the direction the arrow comes
// from: both sides are cut to 5 units and turned 28 degrees either way from the line back to From,
// so From must differ from Tip. The outline uses the caller's pen, and the brush is left on kInk,
// so set it again before drawing a closed figure.
void Arrow(QPainter& P, QPointF Tip, QPointF From) {
  const QLineF Back(Tip, From);
  QLineF Left = Back, Right = Back;
  Left.setLength(5);
  Right.setLength(5);
  Left.setAngle(Back.angle() + 28);
  Right.setAngle(Back.angle() - 28);
  P.setBrush(kInk);
  P.drawPolygon(QPolygonF({Tip, Left.p2(), Right.p2()}));
}

void Pointer(QPainter& P) {
  const QPolygonF Shape({{6, 3}, {6, 19}, {10, 15}, {13, 21}, {15.5, 20}, {12.5, 14}, {18, 14}});
  P.setPen(InkPen(1.3));
  P.setBrush(Qt::white);
  P.drawPolygon(Shape);
}

void RotatePointer(QPainter& P) {
  P.setPen(InkPen());
  P.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The arc
  // runs from 30 to 310 degrees, which leaves an 80 degree gap on the right; the arrow head sits
  // at its 30 degree end.
  P.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 280 * 16);
  Arrow(P, QPointF(19, 7.5), QPointF(15.5, 3.5));
  P.setPen(Qt::NoPen);
  P.setBrush(kAccent);
  P.drawEllipse(QPointF(12, 12), 2.2, 2.2);
}

void Hand(QPainter& P) {
  P.setPen(InkPen());
  P.setBrush(Qt::NoBrush);
  P.drawLine(QPointF(12, 3), QPointF(12, 21));
  P.drawLine(QPointF(3, 12), QPointF(21, 12));
  P.setPen(InkPen(1.2));
  // Each line runs from a tip to a point 6 units further in. The tips lie one unit beyond the ends
  // of the cross, so the heads cover the ends of its lines.
  const QLineF Heads[] = {{12, 2, 12, 8}, {12, 22, 12, 16}, {2, 12, 8, 12}, {22, 12, 16, 12}};
  for (const QLineF& H : Heads) Arrow(P, H.p1(), H.p2());
}

void Box(QPainter& P) {
  P.setPen(InkPen());
  P.setBrush(kFill);
  P.drawRect(QRectF(3.5, 6.5, 17, 11));
}

void Oval(QPainter& P) {
  P.setPen(InkPen());
  P.setBrush(kFill);
  P.drawEllipse(QRectF(3, 5.5, 18, 13));
}

void Letter(QPainter& P) {
  P.setPen(InkPen(2.2));
  P.drawLine(QPointF(5, 5), QPointF(19, 5));
  P.drawLine(QPointF(12, 5), QPointF(12, 20));
  P.setPen(InkPen(1.4));
  P.drawLine(QPointF(8.5, 20), QPointF(15.5, 20));
}

void Picture(QPainter& P) {
  P.setPen(InkPen(1.4));
  P.setBrush(Qt::white);
  P.drawRect(QRectF(3.5, 5.5, 17, 13));
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(90, 170, 90));
  P.drawPolygon(QPolygonF({{4.5, 17.5}, {10, 10.5}, {14, 15}, {16, 13}, {19.5, 17.5}}));
  P.setBrush(QColor(240, 180, 40));
  P.drawEllipse(QPointF(16, 9), 1.8, 1.8);
}

void StraightLine(QPainter& P) {
  P.setPen(InkPen());
  P.drawLine(QPointF(4, 20), QPointF(20, 4));
}

void Rule(QPainter& P) {
  P.setPen(InkPen(1.3));
  P.drawLine(QPointF(4, 8), QPointF(4, 20));
  P.drawLine(QPointF(20, 8), QPointF(20, 20));
  P.drawLine(QPointF(4, 14), QPointF(20, 14));
  Arrow(P, QPointF(4, 14), QPointF(10, 14));
  Arrow(P, QPointF(20, 14), QPointF(14, 14));
  P.setPen(InkPen(1.1));
  // Three ticks, at X = 8, 12 and 16, above the dimension line.
  for (qreal X = 8; X <= 16; X += 4) P.drawLine(QPointF(X, 4), QPointF(X, 8));
}

const QPolygonF kZigzag({{3, 19}, {8, 7}, {13, 16}, {20, 5}});

void Polyline(QPainter& P) {
  P.setPen(InkPen());
  P.setBrush(Qt::NoBrush);
  P.drawPolyline(kZigzag);
}

void Polygon(QPainter& P) {
  P.setPen(InkPen());
  P.setBrush(kFill);
  P.drawPolygon(QPolygonF({{12, 3}, {21, 10}, {17.5, 20.5}, {6.5, 20.5}, {3, 10}}));
}

void Bezier(QPainter& P) {
  QPainterPath Path(QPointF(3, 18));
  Path.cubicTo(QPointF(7, 2), QPointF(15, 24), QPointF(21, 6));
  P.setPen(InkPen());
  P.setBrush(Qt::NoBrush);
  P.drawPath(Path);
  P.setPen(QPen(kAccent, 1, Qt::DotLine));
  // The dotted lines join each end of the curve to its own control point, so these coordinates
  // must follow those given to cubicTo.
  P.drawLine(QPointF(3, 18), QPointF(7, 2));
  P.drawLine(QPointF(21, 6), QPointF(15, 24));
}

void Arc(QPainter& P) {
  P.setPen(InkPen());
  P.setBrush(Qt::NoBrush);
  // The upper half of a circle whose centre is at (12, 14), so the dotted line at Y = 14 joins its
  // two ends.
  P.drawArc(QRectF(3, 5, 18, 18), 0, 180 * 16);
  P.setPen(QPen(kAccent, 1, Qt::DotLine));
  P.drawLine(QPointF(3, 14), QPointF(21, 14));
}

void LinkPoint(QPainter& P) {
  P.setPen(QPen(kAccent, 1.6));
  P.setBrush(Qt::NoBrush);
  P.drawEllipse(QPointF(12, 12), 6, 6);
  P.drawLine(QPointF(12, 3), QPointF(12, 21));
  P.drawLine(QPointF(3, 12), QPointF(21, 12));
}

void Junction(QPainter& P) {
  P.setPen(InkPen());
  P.drawLine(QPointF(3, 12), QPointF(21, 12));
  P.drawLine(QPointF(12, 12), QPointF(12, 21));
  P.setPen(Qt::NoPen);
  P.setBrush(kAccent);
  P.drawEllipse(QPointF(12, 12), 3.2, 3.2);
}

void Connector(QPainter& P) {
  P.setPen(InkPen(1.2));
  P.setBrush(kFill);
  P.drawRect(QRectF(2.5, 2.5, 7, 6));
  P.drawRect(QRectF(14.5, 15.5, 7, 6));
  P.setPen(InkPen());
  P.setBrush(Qt::NoBrush);
  // Leaves the first box at the middle of its right side (9.5, 5.5) and ends at the middle of the
  // second box's top (18, 15.5), where the arrow's tip is placed.
  P.drawPolyline(QPolygonF({{9.5, 5.5}, {18, 5.5}, {18, 15.5}}));
  Arrow(P, QPointF(18, 15.5), QPointF(18, 9));
}

// Draws a bent line with a square handle centred on its middle vertex (9, 8), and beside it a
// green plus when Adding, otherwise a red minus: both share the horizontal stroke, and only the
// plus gets the vertical one.
void VertexTool(QPainter& P, bool Adding) {
  P.setPen(InkPen(1.3));
  P.setBrush(Qt::NoBrush);
  P.drawPolyline(QPolygonF({{2, 20}, {9, 8}, {15, 17}}));
  P.setPen(QPen(kInk, 1));
  P.setBrush(Qt::white);
  P.drawRect(QRectF(7, 6, 4, 4));
  P.setPen(QPen(Adding ? QColor(30, 150, 60) : QColor(200, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
  P.drawLine(QPointF(15, 5.5), QPointF(22, 5.5));
  if (Adding) P.drawLine(QPointF(18.5, 2), QPointF(18.5, 9));
}

// The flowchart pictures come from the shape's own geometry, in a box of the rectangle
// icon's size.
void FlowPicture(QPainter& P, TFlowKind Kind) {
  const QRectF Box(3.5, 6.5, 17, 11);
  // Moves points from the shape's own coordinates to the box, so that (0, 0) lands on (3.5, 6.5).
  // It serves both the closed outline and the open inner strokes.
  const auto Polygon = [&](const std::vector<TFlowPoint>& Points) {
    QPolygonF R;
    for (const TFlowPoint& F : Points) R << QPointF(Box.left() + F.X, Box.top() + F.Y);
    return R;
  };
  P.setPen(InkPen(1.3));
  P.setBrush(kFill);
  P.drawPolygon(Polygon(FlowOutline(Kind, Box.width(), Box.height())));
  P.setBrush(Qt::NoBrush);
  for (const std::vector<TFlowPoint>& Stroke : FlowStrokes(Kind, Box.width(), Box.height()))
    P.drawPolyline(Polygon(Stroke));
}

// Returns an empty function for a tool without a picture, which ToolIcon tests for before
// painting. The flowchart tool has one entry here and shows the decision shape; pictures for the
// single kinds come from FlowIcon.
TPainterFn PainterFor(TDrawTool Tool) {
  switch (Tool) {
    case TDrawTool::SpSelecting: return Pointer;
    case TDrawTool::SpRotateSelecting: return RotatePointer;
    case TDrawTool::SpDragWhole: return Hand;
    case TDrawTool::SpRectangle: return Box;
    case TDrawTool::SpEllipse: return Oval;
    case TDrawTool::SpText: return Letter;
    case TDrawTool::SpImage: return Picture;
    case TDrawTool::SpLine: return StraightLine;
    case TDrawTool::SpRuleLine: return Rule;
    case TDrawTool::SpPolyLine: return Polyline;
    case TDrawTool::SpPolygon: return Polygon;
    case TDrawTool::SpPolyBezier: return Bezier;
    case TDrawTool::SpElliArc: return Arc;
    case TDrawTool::SpLinkPoint: return LinkPoint;
    case TDrawTool::SpLineLinkLine: return Junction;
    case TDrawTool::SpLinkLine: return Connector;
    case TDrawTool::SpPolylinePolygonPointAdding: return [](QPainter& P) { VertexTool(P, true); };
    case TDrawTool::SpPolylinePolygonPointRemoving: return [](QPainter& P) { VertexTool(P, false); };
    case TDrawTool::SpFlow: return [](QPainter& P) { FlowPicture(P, TFlowKind::fkDecision); };
    case TDrawTool::SpClose: break;
  }
  return {};
}

QPixmap Render(const TPainterFn& Paint, int Size) {
  QPixmap Pixmap(Size, Size);
  // A new pixmap has undefined contents, so it is cleared before anything is painted; the
  // transparent parts let the button show through.
  Pixmap.fill(Qt::transparent);
  QPainter P(&Pixmap);
  P.setRenderHint(QPainter::Antialiasing);
  // Maps the 24 unit grid to the pixmap: a factor of 1 at size 24 and 2 at size 48.
  P.scale(qreal(Size) / kGrid, qreal(Size) / kGrid);
  Paint(P);
  return Pixmap;
}

}  // namespace

QIcon ToolIcon(TDrawTool Tool) {
  const TPainterFn Paint = PainterFor(Tool);
  return Paint ? PaintedIcon(Paint) : QIcon();
}

QIcon FlowIcon(TFlowKind Kind) {
  return PaintedIcon([Kind](QPainter& P) { FlowPicture(P, Kind); });
}

QIcon PaintedIcon(const std::function<void(QPainter&)>& Paint) {
  QIcon Icon;
  // Both sizes go into one icon, each painted afresh rather than enlarged, and Qt picks the one
  // that suits the requested size.
  for (int Size : {24, 48}) Icon.addPixmap(Render(Paint, Size));
  return Icon;
}

// These give other files the style's values, as the constants themselves are local to this file.
QPen IconPen(qreal Width) { return InkPen(Width); }
QColor IconFill() { return kFill; }
QColor IconAccent() { return kAccent; }
