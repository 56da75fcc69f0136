// Undo and redo: turning recorded edits into steps, and applying a step either way.

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "cad/MyCAD.h"
#include "cad/platform/Streams.h"

namespace {

std::vector<uint32_t> OrderOf(const std::vector<std::unique_ptr<TMyShape>>& List) {
  std::vector<uint32_t> Ids;
  Ids.reserve(List.size());
  for (const auto& S : List) Ids.push_back(S->ShapeId());
  return Ids;
}

bool IdsUnique(std::vector<uint32_t> Ids) {
  std::sort(Ids.begin(), Ids.end());
  return std::adjacent_find(Ids.begin(), Ids.end()) == Ids.end();
}

}  // namespace

bool TMyCAD::CanUndo() const { return FUndo.CanUndo() || !FEditSeeds.empty(); }

bool TMyCAD::CanRedo() const { return FEditSeeds.empty() && FUndo.CanRedo(); }

std::string TMyCAD::UndoActionName() const {
  if (!FEditSeeds.empty()) return FEditAction;
  const TUndoStep* S = FUndo.PeekUndo();
  return S ? S->Action : std::string();
}

std::string TMyCAD::RedoActionName() const {
  const TUndoStep* S = CanRedo() ? FUndo.PeekRedo() : nullptr;
  return S ? S->Action : std::string();
}

bool TMyCAD::Undo() {
  if (FEditDepth == 0) CommitEdit();
  return FUndo.CanUndo() && FEditDepth == 0 && ApplyStep(FUndo.NextUndo(), true);
}

bool TMyCAD::Redo() {
  if (FEditDepth == 0) CommitEdit();
  return FUndo.CanRedo() && FEditDepth == 0 && ApplyStep(FUndo.NextRedo(), false);
}

void TMyCAD::ClearUndo() {
  FEditSeeds.clear();
  FUndo.Clear();
  FMirror.clear();
  FMirrorValid = false;
  HistoryChanged();
}

void TMyCAD::BeginEdit() {
  if (FEditDepth++ > 0) return;
  // A recording made outside any scope becomes its own step before anything else happens.
  CommitEdit();
  if (FUndoRedoSize == 0) return;
  if (!FMirrorValid || OrderOf(FMirror) != OrderOf(FShapes) || FMirrorNextShapeId != FNextShapeId) SyncMirror();
}

void TMyCAD::EndEdit() {
  if (--FEditDepth == 0) CommitEdit();
}

void TMyCAD::NoteEdit(const TArrMyShape& Shapes, const std::string& Action) {
  if (FUndoRedoSize == 0 || !FMirrorValid) return;
  for (const TMyShape* S : Shapes)
    if (S) FEditSeeds.push_back(S->ShapeId());
  FEditAction = Action;
}

// The shapes were changed outside the recorded edits: the steps no longer fit the drawing.
void TMyCAD::SyncMirror() {
  const bool HadSteps = FUndo.Size() > 0;
  FUndo.Clear();
  FMirror.clear();
  FMirrorValid = IdsUnique(OrderOf(FShapes));
  for (size_t I = 0; FMirrorValid && I < FShapes.size(); ++I) {
    FMirror.push_back(CloneShape(*FShapes[I]));
    FMirrorValid = FMirror.back() != nullptr;
  }
  if (!FMirrorValid) FMirror.clear();
  FMirrorNextShapeId = FNextShapeId;
  if (HadSteps) HistoryChanged();
}

// A full copy: Assign carries the links, the record carries every stored field exactly.
std::unique_ptr<TMyShape> TMyCAD::CloneShape(TMyShape& Source) {
  std::unique_ptr<TMyShape> Copy = CreateShapeByClassName(Source.ClassName(), this);
  if (!Copy) return nullptr;
  Copy->Assign(Source);
  TMemoryStream Record;
  Source.SaveToStream(Record);
  Record.SetPosition(0);
  Copy->LoadFromStream(Record);
  Copy->FName = Source.FName;
  Copy->FIndex = Source.FIndex;
  Copy->FParentIndex = Source.FParentIndex;
  Copy->FChildren = Source.FChildren;
  Copy->FLinkedLines = Source.FLinkedLines;
  int StartShape, StartLink, EndShape, EndLink;
  Source.GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  Copy->SetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  return Copy;
}

// An edit can reach the whole group tree of a shape it changes, the connectors attached to
// that tree and the shapes at both ends of those connectors (their connector lists).
std::vector<uint32_t> TMyCAD::TouchedIds(const std::vector<std::unique_ptr<TMyShape>>& List) const {
  const int N = int(List.size());
  std::unordered_map<uint32_t, int> Position;
  for (int I = 0; I < N; ++I) Position[List[size_t(I)]->ShapeId()] = I;
  std::vector<char> In(size_t(N), 0);
  std::vector<int> Found;
  const auto Add = [&](int I) {
    if (I < 0 || I >= N || In[size_t(I)]) return false;
    In[size_t(I)] = 1;
    Found.push_back(I);
    return true;
  };
  const auto AddTree = [&](auto& Self, int I, int Depth) -> void {
    if (Depth > N || !Add(I)) return;
    for (int C : List[size_t(I)]->Children()) Self(Self, C, Depth + 1);
  };
  for (uint32_t Id : FEditSeeds) {
    const auto It = Position.find(Id);
    if (It == Position.end()) continue;
    int Root = It->second;
    for (int Steps = 0; Steps <= N; ++Steps) {
      const int P = List[size_t(Root)]->ParentIndex();
      if (P < 0 || P >= N) break;
      Root = P;
    }
    AddTree(AddTree, Root, 0);
  }
  for (size_t K = 0, Trees = Found.size(); K < Trees; ++K)
    for (int L : List[size_t(Found[K])]->LinkedLines()) Add(L);
  for (size_t K = 0, Shapes = Found.size(); K < Shapes; ++K) {
    int StartShape, StartLink, EndShape, EndLink;
    List[size_t(Found[K])]->GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
    Add(StartShape);
    Add(EndShape);
  }
  std::vector<uint32_t> Ids;
  for (int I : Found) Ids.push_back(List[size_t(I)]->ShapeId());
  return Ids;
}

void TMyCAD::CommitEdit() {
  if (FEditSeeds.empty()) return;
  auto Step = std::make_unique<TUndoStep>();
  Step->Action = FEditAction;
  std::vector<uint32_t> Touched = TouchedIds(FMirror);
  for (uint32_t Id : TouchedIds(FShapes))
    if (std::find(Touched.begin(), Touched.end(), Id) == Touched.end()) Touched.push_back(Id);
  Step->Seeds = std::exchange(FEditSeeds, {});
  Step->Before.Order = OrderOf(FMirror);
  Step->Before.NextShapeId = FMirrorNextShapeId;
  Step->After.Order = OrderOf(FShapes);
  Step->After.NextShapeId = FNextShapeId;
  std::unordered_map<uint32_t, TMyShape*> Live, Mirrored;
  for (auto& S : FShapes) Live[S->ShapeId()] = S.get();
  for (auto& S : FMirror) Mirrored[S->ShapeId()] = S.get();
  bool Complete = IdsUnique(Step->After.Order);
  for (uint32_t Id : Touched) {
    if (const auto It = Mirrored.find(Id); It != Mirrored.end()) Step->Before.Shapes.push_back(CloneShape(*It->second));
    if (const auto It = Live.find(Id); It != Live.end()) Step->After.Shapes.push_back(CloneShape(*It->second));
  }
  for (const TUndoState* Side : {&Step->Before, &Step->After})
    for (const auto& S : Side->Shapes) Complete = Complete && S;
  if (!Complete || !ApplyState(FMirror, Step->After, false)) {
    // A shape the factory cannot copy, or ids that do not tell shapes apart: no step fits.
    ClearUndo();
    return;
  }
  FMirrorNextShapeId = FNextShapeId;
  FUndo.Push(std::move(Step), FUndoRedoSize);
  HistoryChanged();
}

// Rebuilds List as Target describes it: the touched shapes are copied from Target, every other
// shape keeps its object and has its positions renumbered. False, with List unchanged, when
// List lacks a shape Target needs.
bool TMyCAD::ApplyState(std::vector<std::unique_ptr<TMyShape>>& List, const TUndoState& Target, bool Live) {
  std::unordered_map<uint32_t, int> OldPosition;
  for (int I = 0; I < int(List.size()); ++I) OldPosition[List[size_t(I)]->ShapeId()] = I;
  std::unordered_map<uint32_t, TMyShape*> Copies;
  for (const auto& S : Target.Shapes) Copies[S->ShapeId()] = S.get();
  for (uint32_t Id : Target.Order)
    if (!Copies.count(Id) && !OldPosition.count(Id)) return false;
  std::vector<int> NewPosition(List.size(), -1);
  std::vector<std::unique_ptr<TMyShape>> Rebuilt(Target.Order.size());
  std::vector<char> Kept(Target.Order.size(), 0);
  for (size_t J = 0; J < Target.Order.size(); ++J) {
    const uint32_t Id = Target.Order[J];
    if (const auto It = OldPosition.find(Id); It != OldPosition.end()) NewPosition[size_t(It->second)] = int(J);
    if (const auto It = Copies.find(Id); It != Copies.end()) Rebuilt[J] = CloneShape(*It->second);
    else Kept[J] = 1;
  }
  for (size_t J = 0; J < Target.Order.size(); ++J)
    if (Kept[J]) Rebuilt[J] = std::move(List[size_t(OldPosition[Target.Order[J]])]);
  for (auto& Gone : List)
    if (Gone && Live) ForgetShape(Gone.get());
  const bool Moved = [&] {
    for (size_t I = 0; I < NewPosition.size(); ++I)
      if (NewPosition[I] != int(I)) return true;
    return List.size() != Rebuilt.size();
  }();
  for (size_t J = 0; J < Rebuilt.size(); ++J) {
    if (Moved && Kept[J]) RemapReferences(*Rebuilt[J], NewPosition);
    Rebuilt[J]->FIndex = int(J);
  }
  List = std::move(Rebuilt);
  return true;
}

bool TMyCAD::ApplyStep(TUndoStep& Step, bool Backwards) {
  const TUndoState& From = Backwards ? Step.After : Step.Before;
  const TUndoState& To = Backwards ? Step.Before : Step.After;
  if (OrderOf(FShapes) != From.Order || !ApplyState(FShapes, To, true)) {
    ClearUndo();
    return false;
  }
  ApplyState(FMirror, To, false);
  FNextShapeId = FMirrorNextShapeId = To.NextShapeId;
  if (Backwards) FUndo.Undone();
  else FUndo.Redone();
  FShapeIndex.MarkStale();
  FLinkShapeIndex = FLinkPointIndex = -1;
  ClearSelection();
  for (uint32_t Id : Step.Seeds) SelectShape(ShapeByIndex(IndexOfShapeId(Id)));
  FModified = true;
  HistoryChanged();
  Invalidate();
  return true;
}
