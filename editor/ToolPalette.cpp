/*
 * Fills two vertical toolbars from static tables, one with the general drawing tools and one with
 * the flowchart shapes. All buttons of both bars belong to one exclusive action group, so checking
 * one releases the button checked before it. A click sets the tool on the control, while ShowTool
 * goes the other way and checks the button for a given tool. The two maps filled in the
 * constructor connect tools and kinds to their actions.
 */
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

struct TFlowEntry {
  TFlowKind Kind;
  const char* Name;
};

// The flowchart group, after the other tools; these draw with the flowchart tool.
const TFlowEntry kFlowTools[] = {
    {TFlowKind::fkProcess, "Process"},
    {TFlowKind::fkDecision, "Decision"},
    {TFlowKind::fkTerminator, "Start or end"},
    {TFlowKind::fkData, "Data"},
    {TFlowKind::fkDocument, "Document"},
    {TFlowKind::fkPredefined, "Predefined process"},
    {TFlowKind::fkManualInput, "Manual input"},
    {TFlowKind::fkPreparation, "Preparation"},
    {TFlowKind::fkDatabase, "Database"},
    {TFlowKind::fkOffPage, "Off-page connector"},
};

// Where the groups of kTools end, for the separators.
bool EndsGroup(TDrawTool Tool) {
  // The vertex tools come last in the table, so they need no separator after them.
  return Tool == TDrawTool::SpDragWhole || Tool == TDrawTool::SpImage || Tool == TDrawTool::SpElliArc ||
         Tool == TDrawTool::SpLinkLine;
}

}  // namespace

// The flowchart bar is given the palette's Parent, not the palette, so that the window can place
// it as a toolbar of its own.
TToolPalette::TToolPalette(TMyCAD& CAD, QWidget* Parent)
    : QToolBar(tr("Tools"), Parent), FCAD(CAD), FGroup(new QActionGroup(this)),
      FFlowBar(new QToolBar(tr("Flowchart"), Parent)) {
  for (QToolBar* Bar : {static_cast<QToolBar*>(this), FFlowBar}) {
    Bar->setOrientation(Qt::Vertical);
    Bar->setIconSize(QSize(24, 24));
  }
  setObjectName(QStringLiteral("ToolPalette"));
  FFlowBar->setObjectName(QStringLiteral("FlowchartPalette"));
  FGroup->setExclusive(true);
  for (const TToolEntry& E : kTools) {
    QAction* A = AddTool(*this, ToolIcon(E.Tool), E.Name, E.Key);
    FActions[E.Tool] = A;
    const TDrawTool Tool = E.Tool;
    // Uses triggered rather than toggled: setChecked in ShowTool emits only toggled, so showing a
    // tool does not set it on the control again.
    connect(A, &QAction::triggered, this, [this, Tool] { FCAD.SetShapeTool(Tool); });
    if (EndsGroup(E.Tool)) addSeparator();
  }
  for (const TFlowEntry& E : kFlowTools) {
    QAction* A = AddTool(*FFlowBar, FlowIcon(E.Kind), E.Name, "");
    A->setToolTip(tr("Flowchart: %1").arg(tr(E.Name)));
    FFlowActions[E.Kind] = A;
    const TFlowKind Kind = E.Kind;
    connect(A, &QAction::triggered, this, [this, Kind] {
      // The kind is set before the tool, because ShowTool reads FlowKind to find the button when
      // the tool is SpFlow.
      FCAD.SetFlowKind(Kind);
      FCAD.SetShapeTool(TDrawTool::SpFlow);
    });
  }
  // Must follow both loops, since ShowTool looks the button up in the maps they fill.
  ShowTool(FCAD.ShapeTool());
}

// Name is translated here, so the tables keep the plain source text. With an empty Key the action
// gets no shortcut and keeps its default tooltip.
QAction* TToolPalette::AddTool(QToolBar& Bar, const QIcon& Icon, const char* Name, const char* Key) {
  QAction* A = Bar.addAction(Icon, tr(Name));
  A->setCheckable(true);
  const QString KeyText = QString::fromLatin1(Key);
  if (!KeyText.isEmpty()) {
    A->setShortcut(QKeySequence(KeyText));
    A->setToolTip(tr("%1 (%2)").arg(tr(Name), KeyText));
  }
  FGroup->addAction(A);
  return A;
}

void TToolPalette::ShowTool(TDrawTool Tool) {
  if (Tool == TDrawTool::SpFlow) {
    // The control's kind must have an entry in kFlowTools, as at() throws for a missing one.
    FFlowActions.at(FCAD.FlowKind())->setChecked(true);
    return;
  }
  const auto It = FActions.find(Tool);
  // A tool without a button, such as SpClose, leaves the checked button as it was.
  if (It != FActions.end()) It->second->setChecked(true);
}
