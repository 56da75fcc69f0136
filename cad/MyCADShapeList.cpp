// The shape list with its numbering, the selection, and deleting shapes.

#include <algorithm>

#include "cad/MyCAD.h"

TMyShape* TMyCAD::ShapeByIndex(int Index) const {
  return Index >= 0 && Index < ShapeCount() ? FShapes[size_t(Index)].get() : nullptr;
}

int TMyCAD::IndexOfShapeId(uint32_t Id) const {
  for (int I = ShapeCount() - 1; I >= 0; --I)
    if (FShapes[size_t(I)]->FShapeId == Id) return FShapes[size_t(I)]->FIndex;
  return -1;
}

// Group links come from records and hosts; a chain that loops or leaves the list ends the walk.
TMyShape* TMyCAD::RootShape(TMyShape* Shape) const {
  for (int Steps = 0; Shape && Shape->HasParent() && Steps <= ShapeCount(); ++Steps) {
    TMyShape* Parent = ShapeByIndex(Shape->FParentIndex);
    if (!Parent) break;
    Shape = Parent;
  }
  return Shape;
}

bool TMyCAD::AddShape(std::unique_ptr<TMyShape>& Shape, bool KeepLayer, bool KeepCounter) {
  if (!Shape) return false;
  if (FLayers.empty()) {
    FSite->MessageBox("Error!There is no Layer!");
    FSite->Terminate();
    return false;
  }
  Shape->FIndex = ShapeCount();
  FShapeIndex.MarkStale();
  if (!KeepLayer) Shape->FLayerId = FCurLayer;
  FShapes.push_back(std::move(Shape));
  ShapeListChanged();
  ShapeChanged(*FShapes.back());
  if (!KeepCounter) ++FNextShapeId;
  return true;
}

int TMyCAD::IndexOfSelected(const TMyShape* Shape) const {
  for (int I = SelectedCount() - 1; I >= 0; --I)
    if (FSelected[size_t(I)] == Shape) return I;
  return -1;
}

void TMyCAD::SelectShape(TMyShape* Shape) {
  Shape = RootShape(Shape);
  if (!Shape || IndexOfSelected(Shape) >= 0) return;
  FSelected.push_back(Shape);
  FireEvent(OnSelectionChanged, this);
}

void TMyCAD::UnselectShape(TMyShape* Shape) {
  const int I = IndexOfSelected(Shape);
  if (I < 0) return;
  if (Shape == FCurShape) FCurShape = nullptr;
  if (Shape == FChildShape) FChildShape = nullptr;
  FSelected.erase(FSelected.begin() + I);
  FireEvent(OnSelectionChanged, this);
}

void TMyCAD::ClearSelection() {
  while (!FSelected.empty()) UnselectShape(FSelected.front());
}

bool TMyCAD::DeleteShape(uint32_t ShapeId, bool Record) {
  TMyShape* S = ShapeByIndex(IndexOfShapeId(ShapeId));
  if (!S || S->FLocked) return false;
  TEditScope Edit(*this);
  FireEvent(OnShapeDeleted, S);
  // Recorded or not, a deletion is undoable.
  ShapeChanged(*S);
  if (Record) RecordHistory({S}, "ACT_DELETE");
  std::vector<uint32_t> Ids;
  CollectForDeletion(*S, Ids);
  for (uint32_t Id : Ids) RemoveShapeById(Id);
  ClearSelection();
  FCurShape = nullptr;
  FChildShape = nullptr;
  return true;
}

// Members go first, depth first; locked members stay in the drawing.
void TMyCAD::CollectForDeletion(TMyShape& Shape, std::vector<uint32_t>& Ids) {
  for (int I : Shape.FChildren)
    if (TMyShape* Member = ShapeByIndex(I)) CollectForDeletion(*Member, Ids);
  if (Shape.FLocked) return;
  DetachConnectors(Shape.FIndex);
  Ids.push_back(Shape.FShapeId);
}

// Connectors attached to the shape at k stay, with the attached end freed; a connector that
// goes away is taken off the shapes its ends were attached to.
void TMyCAD::DetachConnectors(int k) {
  TMyShape& Shape = *FShapes[size_t(k)];
  for (int L : Shape.FLinkedLines) {
    TMyShape* Line = ShapeByIndex(L);
    if (!Line || !Line->IsConnector()) continue;
    int StartShape, StartLink, EndShape, EndLink;
    Line->GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
    if (StartShape == k) StartShape = StartLink = -1;
    if (EndShape == k) EndShape = EndLink = -1;
    Line->SetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  }
  if (!Shape.IsConnector()) return;
  int StartShape, StartLink, EndShape, EndLink;
  Shape.GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  if (TMyShape* Start = ShapeByIndex(StartShape)) Start->RemoveLinkedLine(k);
  if (TMyShape* End = ShapeByIndex(EndShape)) End->RemoveLinkedLine(k);
}

void TMyCAD::RemoveShapeById(uint32_t Id) {
  const int B = IndexOfShapeId(Id);
  if (B < 0) return;
  for (auto& Shape : FShapes) RenumberAfterRemoval(*Shape, B);
  // Snapshots keep their group positions (a deletion's own records must still describe the
  // group that was deleted); their connector lists and connector ends follow, as live shapes'
  // do, so that a connector's snapshot still names the shapes it joined.
  for (auto& Saved : FHistory) {
    ShiftIndicesAbove(Saved.Snapshot->FLinkedLines, B);
    ShiftConnectorEndsAbove(*Saved.Snapshot, B);
  }
  ForgetShape(FShapes[size_t(B)].get());
  FShapeIndex.MarkStale();
  FShapes.erase(FShapes.begin() + B);
  ShapeListChanged();
  for (int I = B; I < ShapeCount(); ++I) FShapes[size_t(I)]->FIndex = I;
}

void TMyCAD::ShiftIndicesAbove(TMyShapeNo& List, int Removed) {
  for (auto& I : List)
    if (I > Removed) --I;
}

void TMyCAD::ShiftConnectorEndsAbove(TMyShape& Shape, int Removed) {
  if (!Shape.IsConnector()) return;
  int StartShape, StartLink, EndShape, EndLink;
  Shape.GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  if (StartShape > Removed) --StartShape;
  if (EndShape > Removed) --EndShape;
  Shape.SetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
}

// Every list position above the removed one moves down by one. The shape also lets go of
// the removed shape itself, so that no index is left naming whichever shape moved into its
// place.
void TMyCAD::RenumberAfterRemoval(TMyShape& Shape, int Removed) const {
  if (Shape.FParentIndex == Removed) Shape.FParentIndex = -1;
  if (Shape.FParentIndex > Removed) --Shape.FParentIndex;
  for (TMyShapeNo* List : {&Shape.FChildren, &Shape.FLinkedLines}) {
    std::erase(*List, Removed);
    ShiftIndicesAbove(*List, Removed);
  }
  if (!Shape.IsConnector()) return;
  int StartShape, StartLink, EndShape, EndLink;
  Shape.GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  if (StartShape == Removed) StartShape = StartLink = -1;
  if (EndShape == Removed) EndShape = EndLink = -1;
  Shape.SetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  ShiftConnectorEndsAbove(Shape, Removed);
}

void TMyCAD::RemapReferences(TMyShape& Shape, const std::vector<int>& NewPosition) {
  const auto Map = [&NewPosition](int I) { return I >= 0 && size_t(I) < NewPosition.size() ? NewPosition[size_t(I)] : -1; };
  Shape.FParentIndex = Map(Shape.FParentIndex);
  for (TMyShapeNo* List : {&Shape.FChildren, &Shape.FLinkedLines}) {
    for (int& I : *List) I = Map(I);
    std::erase(*List, -1);
  }
  if (!Shape.IsConnector()) return;
  int StartShape, StartLink, EndShape, EndLink;
  Shape.GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  StartShape = Map(StartShape);
  EndShape = Map(EndShape);
  if (StartShape < 0) StartLink = -1;
  if (EndShape < 0) EndLink = -1;
  Shape.SetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
}

// No state of the control may keep pointing at a shape that is about to be freed.
void TMyCAD::ForgetShape(const TMyShape* Shape) {
  std::erase(FSelected, Shape);
  for (TMyShape** P : {&FCurShape, &FChildShape, &FUnderShape, &FHoverShape})
    if (*P == Shape) *P = nullptr;
  if (FHotLinkShape == Shape) {
    FHotLinkShape = nullptr;
    FHotLinkIndex = -1;
  }
}

TMyShapeRect TMyCAD::ShapesBounds(const TArrMyShape& Shapes, int HighIndex) const {
  TMyShapeRect R;
  bool First = true;
  const int High = std::min(HighIndex, int(Shapes.size()) - 1);
  for (int I = 0; I <= High; ++I) {
    if (!Shapes[size_t(I)]) continue;
    for (const TMyPoint& P : Shapes[size_t(I)]->FPoints) {
      if (First) R = TMyShapeRect{P.X, P.Y, P.X, P.Y};
      First = false;
      R.MinX = std::min(R.MinX, P.X);
      R.MinY = std::min(R.MinY, P.Y);
      R.MaxX = std::max(R.MaxX, P.X);
      R.MaxY = std::max(R.MaxY, P.Y);
    }
  }
  return R;
}

TMyShapeRect TMyCAD::ShapesScreenBounds(const TArrMyShape& Shapes, int HighIndex) const {
  const TMyShapeRect R = ShapesBounds(Shapes, HighIndex);
  const long double Z = FZoom;
  return TMyShapeRect{float(R.MinX * Z), float(R.MinY * Z), float(R.MaxX * Z), float(R.MaxY * Z)};
}
