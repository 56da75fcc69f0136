#pragma once
// The Qt side of a canvas, shared by the canvas's .cpp files.

#include <QPainterPath>
#include <QPointF>
#include <QRegion>
#include <cstdint>
#include <optional>
#include <vector>

#include "cad/platform/Graphics.h"

enum class TArcKind : uint8_t { Arc, Chord, Pie };

// A path the way GDI records it: points with their kinds, with ptCloseFigure or'ed into
// the kind of the last point of a closed figure.
class TRecordedPath {
 public:
  void Clear();
  bool Empty() const { return FPoints.empty(); }
  // The next LineTo starts a new figure at the pen position instead of continuing.
  void BreakFigure() { FFigureOpen = false; }
  void LineTo(QPointF From, QPointF To);
  // Appends the figures of Path (lines and cubic curves); Closed marks each as closed.
  void AddFigures(const QPainterPath& Path, bool Closed);
  QPainterPath ToPainterPath() const;
  // Replaces every curve by the line segments that approximate it.
  void Flatten();

  const std::vector<QPointF>& Points() const { return FPoints; }
  const std::vector<uint8_t>& Types() const { return FTypes; }

 private:
  void Add(QPointF P, TPathPointType Type);
  void CloseLast();
  std::vector<QPointF> FPoints;
  std::vector<uint8_t> FTypes;
  bool FFigureOpen = false;
};

struct TCanvas::State {
  std::optional<QRegion> Clip;
  TRecordedPath Path;
};
