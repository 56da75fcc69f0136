// The shape list with its numbering and the selection (deleting shapes: MyCADDeletion.cpp).

#include <algorithm>

#include "cad/MyCAD.h"

TMyShape* TMyCAD::ShapeByIndex(int Index) const {
  return Index >= 0 && Index < ShapeCount() ? FShapes[size_t(Index)].get() : nullptr;
}

int TMyCAD::IndexOfShapeId(uint32_t Id) const {
  // While a deletion runs, positions are being renumbered.
  if (!FRemovals) {
    const int P = FLivePositions.Current(FShapes, Id, FListGeneration);
    return P < 0 ? -1 : FShapes[size_t(P)]->FIndex;
  }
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
  FlushRemovals();
  Shape->FIndex = ShapeCount();
  if (!KeepLayer) Shape->FLayerId = FCurLayer;
  FShapes.push_back(std::move(Shape));
  ShapeMoved(*FShapes.back());
  ShapeListChanged();
  ShapeChanged(*FShapes.back());
  if (!KeepCounter) ++FNextShapeId;
  FRoutesStale = FRoutesStale || FAvoidShapes;
  return true;
}

int TMyCAD::IndexOfSelected(const TMyShape* Shape) const {
  if (!FSelectedSet.contains(Shape)) return -1;
  for (int I = SelectedCount() - 1; I >= 0; --I)
    if (FSelected[size_t(I)] == Shape) return I;
  return -1;
}

void TMyCAD::SelectShape(TMyShape* Shape) {
  Shape = RootShape(Shape);
  if (!Shape || !FSelectedSet.insert(Shape).second) return;
  FSelected.push_back(Shape);
  FireEvent(OnSelectionChanged, this);
}

void TMyCAD::UnselectShape(TMyShape* Shape) {
  const int I = IndexOfSelected(Shape);
  if (I >= 0) UnselectAt(size_t(I));
}

void TMyCAD::UnselectAt(size_t Position) {
  TMyShape* Shape = FSelected[Position];
  if (Shape == FCurShape) FCurShape = nullptr;
  if (Shape == FChildShape) FChildShape = nullptr;
  FSelected.erase(FSelected.begin() + ptrdiff_t(Position));
  FSelectedSet.erase(Shape);
  FireEvent(OnSelectionChanged, this);
}

// The shapes leave from the front, one event each; a handler sees the rest still selected.
// Without a handler nobody sees the steps between, and they all leave at once.
void TMyCAD::ClearSelection() {
  // Clearing a hash set costs its bucket count even when empty; deletions clear often.
  if (FSelected.empty()) return;
  if (!OnSelectionChanged) {
    for (const TMyShape* S : FSelected) {
      if (S == FCurShape) FCurShape = nullptr;
      if (S == FChildShape) FChildShape = nullptr;
    }
    FSelected.clear();
    FSelectedSet = {};
    return;
  }
  while (!FSelected.empty()) UnselectAt(0);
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
  if (FSelectedSet.erase(Shape)) std::erase(FSelected, Shape);
  for (TMyShape** P : {&FCurShape, &FChildShape, &FUnderShape, &FHoverShape})
    if (*P == Shape) *P = nullptr;
  std::erase(FLinkNear, Shape);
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
  const long double Z = DeviceZoom();
  return TMyShapeRect{float(R.MinX * Z), float(R.MinY * Z), float(R.MaxX * Z), float(R.MaxY * Z)};
}
