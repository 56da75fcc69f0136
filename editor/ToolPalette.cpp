#include "editor/ToolPalette.h"

#include <QAction>
#include <QActionGroup>

#include "cad/MyCAD.h"
#include "editor/ToolIcons.h"

namespace {

struct TToolEntry {
  TDrawTool Tool;
  const char* Name;
  const char* Key;  // empty: no key of its own
};

// In the order of the bar: the selecting tools, boxes, lines, connection tools, vertices.
const TToolEntry kTools[] = {
    {TDrawTool::SpSelecting, "Select", "V"},
    {TDrawTool::SpRotateSelecting, "Select and rotate", "O"},
    {TDrawTool::SpDragWhole, "Move the whole drawing", "H"},
    {TDrawTool::SpRectangle, "Rectangle", "R"},
    {TDrawTool::SpEllipse, "Ellipse", "E"},
    {TDrawTool::SpText, "Text", "T"},
    {TDrawTool::SpImage, "Image", "I"},
    {TDrawTool::SpLine, "Line", "L"},
    {TDrawTool::SpRuleLine, "Rule line", "M"},
    {TDrawTool::SpPolyLine, "Polyline", "P"},
    {TDrawTool::SpPolygon, "Polygon", "G"},
    {TDrawTool::SpPolyBezier, "Bezier curve", "B"},
    {TDrawTool::SpElliArc, "Arc", "A"},
    {TDrawTool::SpLinkPoint, "Connection point", "K"},
    {TDrawTool::SpLineLinkLine, "Junction", "J"},
    {TDrawTool::SpLinkLine, "Connector", "C"},
    {TDrawTool::SpPolylinePolygonPointAdding, "Add a vertex", ""},
    {TDrawTool::SpPolylinePolygonPointRemoving, "Delete a vertex", ""},
};

// Where the groups of kTools end, for the separators.
bool EndsGroup(TDrawTool Tool) {
  return Tool == TDrawTool::SpDragWhole || Tool == TDrawTool::SpImage || Tool == TDrawTool::SpElliArc ||
         Tool == TDrawTool::SpLinkLine;
}

}  // namespace

TToolPalette::TToolPalette(TMyCAD& CAD, QWidget* Parent)
    : QToolBar(tr("Tools"), Parent), FCAD(CAD), FGroup(new QActionGroup(this)) {
  setObjectName(QStringLiteral("ToolPalette"));
  setOrientation(Qt::Vertical);
  setIconSize(QSize(24, 24));
  FGroup->setExclusive(true);
  for (const TToolEntry& E : kTools) {
    QAction* A = addAction(ToolIcon(E.Tool), tr(E.Name));
    A->setCheckable(true);
    const QString Key = QString::fromLatin1(E.Key);
    if (!Key.isEmpty()) {
      A->setShortcut(QKeySequence(Key));
      A->setToolTip(tr("%1 (%2)").arg(tr(E.Name), Key));
    }
    FGroup->addAction(A);
    FActions[E.Tool] = A;
    const TDrawTool Tool = E.Tool;
    connect(A, &QAction::triggered, this, [this, Tool] { FCAD.SetShapeTool(Tool); });
    if (EndsGroup(E.Tool)) addSeparator();
  }
  ShowTool(FCAD.ShapeTool());
}

void TToolPalette::ShowTool(TDrawTool Tool) {
  const auto It = FActions.find(Tool);
  if (It != FActions.end()) It->second->setChecked(true);
}
