#pragma once
// The tool bar of drawing tools: one checkable button per tool of the control, each with
// its key, and beside it the flowchart bar with a button per flowchart picture (one bar
// would not fit a window's height). Choosing a button sets the control's tool; ShowTool
// follows the control when it changes the tool itself.

#include <QToolBar>
#include <map>

#include "cad/CADTypes.h"

class QAction;
class QActionGroup;

class TToolPalette : public QToolBar {
  Q_OBJECT

 public:
  TToolPalette(TMyCAD& CAD, QWidget* Parent = nullptr);

  // For the flowchart tool, the button of the control's FlowKind.
  void ShowTool(TDrawTool Tool);
  QAction* ActionOf(TDrawTool Tool) const { return FActions.at(Tool); }
  QAction* FlowActionOf(TFlowKind Kind) const { return FFlowActions.at(Kind); }
  // The flowchart group, for the window to place beside the palette.
  QToolBar* FlowchartBar() const { return FFlowBar; }

 private:
  TMyCAD& FCAD;
  QActionGroup* FGroup;
  QToolBar* FFlowBar;
  QAction* AddTool(QToolBar& Bar, const QIcon& Icon, const char* Name, const char* Key);

  std::map<TDrawTool, QAction*> FActions;
  std::map<TFlowKind, QAction*> FFlowActions;
};
