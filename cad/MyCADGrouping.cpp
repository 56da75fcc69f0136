// Forming and dissolving groups and combines from the selection.

#include <algorithm>

#include "cad/MyCAD.h"
#include "cad/ShapeClasses.h"
#include "cad/shapes/Group.h"

TMyShape* TMyCAD::GroupSelected() { return GroupSelectedInto(std::make_unique<TMyGroup>(this)); }

TMyShape* TMyCAD::CombineSelected() { return GroupSelectedInto(std::make_unique<TMyCombine>(this)); }

// Members are listed in paint order, so they keep their stacking inside the group.
TMyShape* TMyCAD::GroupSelectedInto(std::unique_ptr<TMyShape> Owned) {
  if (FSelected.size() < 2) return nullptr;
  TEditScope Edit(*this);
  TArrMyShape Members = FSelected;
  std::sort(Members.begin(), Members.end(), [](const TMyShape* A, const TMyShape* B) { return A->FIndex < B->FIndex; });
  const TMyShapeRect B = ShapesBounds(Members, int(Members.size()) - 1);
  TMyShape* Group = Owned.get();
  Group->FPoints = {{B.MinX, B.MinY}, {B.MaxX, B.MinY}, {B.MaxX, B.MaxY}, {B.MinX, B.MaxY}};
  Group->FShapeId = FNextShapeId;
  Group->SetName("Shape" + std::to_string(FNextShapeId));
  if (!AddShape(Owned)) return nullptr;
  for (TMyShape* M : Members) {
    Group->FChildren.push_back(M->FIndex);
    M->FParentIndex = Group->FIndex;
  }
  Group->CreationFinished(MyPointToPoint(Group->ToScreen(Group->GetTopLeft())),
                          MyPointToPoint(Group->ToScreen(Group->GetBottomRight())));
  FModified = true;
  RecordHistory({Group}, "ACT_GROUP");
  ClearSelection();
  SelectShape(Group);
  TMyShape* Added = Group;
  FireEvent(OnShapeAdded, Added, ShapeCount());
  Invalidate();
  return Group;
}

// Shapes are followed by id: deleting a group renumbers the list, and a host's deletion
// handler may remove shapes of its own.
bool TMyCAD::UngroupSelected() {
  TEditScope Edit(*this);
  std::vector<uint32_t> Groups, Freed;
  for (TMyShape* S : FSelected)
    if (IsGroupShape(S) && !S->FLocked) Groups.push_back(S->FShapeId);
  for (uint32_t Id : Groups) {
    TMyShape* G = ShapeByIndex(IndexOfShapeId(Id));
    if (!G) continue;
    RecordHistory({G}, "ACT_UNGROUP");
    for (int I : G->FChildren)
      if (TMyShape* M = ShapeByIndex(I)) {
        M->FParentIndex = -1;
        Freed.push_back(M->FShapeId);
      }
    G->FChildren.clear();
    DeleteShape(Id, false);
  }
  if (Groups.empty()) return false;
  FModified = true;
  ClearSelection();
  for (uint32_t Id : Freed) SelectShape(ShapeByIndex(IndexOfShapeId(Id)));
  Invalidate();
  return true;
}
