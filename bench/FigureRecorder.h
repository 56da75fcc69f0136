#pragma once
// The figures the control paints for each shape, recorded as the painter calls its canvas
// makes on a device that is not an image (paths, polygons, lines, rectangles, text and
// pictures, each with the pen, brush, font and transform it was drawn with), so that the
// peers can draw the same picture with the same calls: a QGraphicsItem per shape, or a
// plain QPainter loop.

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <QVector>
#include <vector>

#include "cad/MyCAD.h"

struct TFigure {
  enum class TKind { Path, Polygon, Lines, Rects, Text, Picture };
  TKind Kind = TKind::Path;
  QTransform Transform;
  QPen Pen;
  QBrush Brush;
  QFont Font;
  bool Antialiased = false;
  QPainterPath Path;
  QPolygonF Points;
  Qt::FillRule Fill = Qt::OddEvenFill;
  bool Closed = true;
  QVector<QLineF> Lines;
  QVector<QRectF> Rects;
  QPointF At;
  QString Text;
  QImage Image;
  QRectF Target, Source;

  // Draws the figure with Base (the painter's mapping to its device) before its own transform.
  void Draw(QPainter& Painter, const QTransform& Base) const;
  // Smooths every figure, as a scene with QPainter::Antialiasing would draw it.
  static inline bool AllSmooth = false;
  // Where it can paint, in device pixels.
  QRectF Bounds() const;
};

struct TShapeFigures {
  std::vector<TFigure> Figures;
  QRectF Bounds;
};

// What each shape the control paints draws (top-level, visible shapes, in list order),
// with the line jumps of a full repaint.
std::vector<TShapeFigures> RecordFigures(TMyCAD& CAD);
