#include "editor/SelectionEdit.h"

#include "cad/MyCAD.h"

namespace {

void ChangeTree(TMyCAD& CAD, TMyShape& Shape, const std::function<void(TMyShape&)>& Change) {
  Change(Shape);
  for (int I : Shape.Children())
    if (TMyShape* Member = CAD.ShapeByIndex(I)) ChangeTree(CAD, *Member, Change);
}

}  // namespace

bool ChangeSelection(TMyCAD& CAD, TReach Reach, const std::function<void(TMyShape&)>& Change) {
  // A copy: the change may touch the selection (the control's own calls re-select).
  const TArrMyShape Shapes = CAD.Selected();
  if (Shapes.empty()) return false;
  // One undo step, whatever the change reaches.
  const TMyCAD::TEditScope Edit(CAD);
  CAD.RecordHistory(Shapes, "ACT_CHANGE");
  for (TMyShape* S : Shapes) {
    if (Reach == TReach::WithMembers)
      ChangeTree(CAD, *S, Change);
    else
      Change(*S);
  }
  for (TMyShape* S : Shapes) CAD.UpdateLinkLines(S);
  CAD.Invalidate();
  return true;
}
