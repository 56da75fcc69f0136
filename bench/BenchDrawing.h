#pragma once
// The drawing every benchmark measures: random shapes of every class the shape factory
// knows on an A4 page at zoom 1, every third one turned, and the same shapes as plain
// polygons for the peers.

#include <QPolygonF>
#include <QColor>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/History.h"
#include "cad/MyCAD.h"

// One shape as the peers draw it: its device outline with its pen and brush colours.
struct TPeerShape {
  QPolygonF Outline;
  QColor PenColor;
  QColor BrushColor;
};

// A control sized to an A4 page with no grid, no handles and no antialiasing, so that
// every benchmark compares shape drawing alone. Scale grows both sides of the page.
void PrepareControl(TMyCAD& CAD, double Scale = 1);
// Adds Count shapes to CAD, taking Classes in turn (every registered class unless told);
// the same Seed gives the same drawing.
void FillDrawing(TMyCAD& CAD, int Count, uint32_t Seed,
                 const std::vector<std::string>& Classes = RegisteredShapeClasses());
std::vector<TPeerShape> PeerShapes(const TMyCAD& CAD);
