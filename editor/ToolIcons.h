#pragma once
// The pictures of the drawing tools, painted in code so that they scale to any screen.

#include <QColor>
#include <QIcon>
#include <QPen>
#include <functional>

#include "cad/CADTypes.h"

class QPainter;

QIcon ToolIcon(TDrawTool Tool);
// The picture of one flowchart shape, for the flowchart tools.
QIcon FlowIcon(TFlowKind Kind);

// An icon in the tools' style: Paint draws on a 24 x 24 grid, at every icon size.
QIcon PaintedIcon(const std::function<void(QPainter&)>& Paint);
// The style's outline pen, the fill of closed figures and the accent colour.
QPen IconPen(qreal Width = 1.6);
QColor IconFill();
QColor IconAccent();
