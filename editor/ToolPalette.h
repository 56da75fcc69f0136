#pragma once
// The tool bar of drawing tools: one checkable button per tool of the control, each with
// its key. Choosing a button sets the control's tool; ShowTool follows the control when it
// changes the tool itself.

#include <QToolBar>
#include <map>

#include "cad/CADTypes.h"

class QAction;
class QActionGroup;

class TToolPalette : public QToolBar {
  Q_OBJECT

 public:
  TToolPalette(TMyCAD& CAD, QWidget* Parent = nullptr);

  void ShowTool(TDrawTool Tool);
  QAction* ActionOf(TDrawTool Tool) const { return FActions.at(Tool); }

 private:
  TMyCAD& FCAD;
  QActionGroup* FGroup;
  std::map<TDrawTool, QAction*> FActions;
};
