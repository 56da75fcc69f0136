#pragma once
// The pictures of the drawing tools, painted in code so that they scale to any screen.

#include <QIcon>

#include "cad/CADTypes.h"

QIcon ToolIcon(TDrawTool Tool);
// The picture of one flowchart shape, for the flowchart tools.
QIcon FlowIcon(TFlowKind Kind);
