// Undo and redo: turning recorded edits into steps, and applying a step either way.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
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

bool SameOrder(const std::vector<std::unique_ptr<TMyShape>>& A, const std::vector<std::unique_ptr<TMyShape>>& B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                    [](const auto& X, const auto& Y) { return X->ShapeId() == Y->ShapeId(); });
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
  FEditTidied.clear();
  FUndo.Clear();
  FMirror.clear();
  FMirrorValid = false;
  FMirrorListGeneration = 0;
  HistoryChanged();
}

void TMyCAD::BeginEdit() {
  // An edit a deletion's event handler makes sees the list without the shapes deleted so far.
  FlushRemovals();
  if (FEditDepth++ > 0) return;
  // A recording made outside any scope becomes its own step before anything else happens.
  CommitEdit();
  if (FUndoRedoSize == 0) return;
  // Compared already since the list last changed (a drawing with repeated ids keeps no mirror,
  // and is not sorted again on every event).
  if (FMirrorListGeneration == FListGeneration && FMirrorNextShapeId == FNextShapeId) return;
  if (!FMirrorValid || !SameOrder(FMirror, FShapes) || FMirrorNextShapeId != FNextShapeId) SyncMirror();
  FMirrorListGeneration = FListGeneration;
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

// The mirror and the steps must hold the tidied route, or the next step would take the route
// back to before the tidying and a redo would bring back the untidied one. Only the vertices
// change, so only they are taken: the copies in the steps hold list positions of their own time.
void TMyCAD::RouteTidied(const TMyShape& Line) {
  if (FUndoRedoSize == 0 || !FMirrorValid) return;
  if (FEditDepth > 0 || !FEditSeeds.empty()) FEditTidied.push_back(Line.ShapeId());
  else TakeTidiedRoute(Line);
}

void TMyCAD::TakeTidiedRoute(const TMyShape& Line) {
  const uint32_t Id = Line.ShapeId();
  std::vector<TMyShape*> Copies = FUndo.CurrentCopies(Id);
  const size_t At = size_t(Line.Index());
  if (At < FMirror.size() && FMirror[At]->ShapeId() == Id) {
    Copies.push_back(FMirror[At].get());
  } else {
    for (const auto& S : FMirror)
      if (S->ShapeId() == Id) Copies.push_back(S.get());
  }
  for (TMyShape* Copy : Copies) Copy->FPoints = Line.FPoints;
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
  const std::vector<uint32_t> Tidied = std::exchange(FEditTidied, {});
  if (FEditSeeds.empty()) {
    for (uint32_t Id : Tidied)
      if (const TMyShape* Line = ShapeByIndex(IndexOfShapeId(Id))) TakeTidiedRoute(*Line);
    return;
  }
  auto Step = std::make_unique<TUndoStep>();
  Step->Action = FEditAction;
  // A route that painting tidied during the edit is part of the edit.
  std::vector<uint32_t> Touched = TouchedIds(FMirror);
  std::unordered_set<uint32_t> Seen(Touched.begin(), Touched.end());
  for (const std::vector<uint32_t>& More : {TouchedIds(FShapes), Tidied})
    for (uint32_t Id : More)
      if (Seen.insert(Id).second) Touched.push_back(Id);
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
  if (!Complete || !ApplyState(FMirror, Step->Before, Step->After, false)) {
    // A shape the factory cannot copy, or ids that do not tell shapes apart: no step fits.
    ClearUndo();
    return;
  }
  FMirrorNextShapeId = FNextShapeId;
  FUndo.Push(std::move(Step), FUndoRedoSize);
  HistoryChanged();
}

// Rebuilds List, which is as From describes it, as To describes it. The shapes the step holds
// are copied from To; every other shape keeps its object, and those keep their order among
// themselves, so one walk over both orders pairs them up and their references are renumbered
// only when a position changed. False, with List unchanged, when List is not as From says.
bool TMyCAD::ApplyState(std::vector<std::unique_ptr<TMyShape>>& List, const TUndoState& From, const TUndoState& To,
                        bool Live) {
  const size_t N = List.size(), M = To.Order.size();
  // The step's copies know their positions on their side.
  std::unordered_map<uint32_t, int> Target;
  std::vector<char> Copied(M, 0);
  for (const auto& S : To.Shapes) {
    const size_t J = size_t(S->Index());
    if (J >= M || To.Order[J] != S->ShapeId() || Copied[J]) return false;
    Copied[J] = 1;
    Target[S->ShapeId()] = int(J);
  }
  std::vector<int> NewPosition(N, -1);
  std::vector<char> Replaced(N, 0);
  for (const auto& S : From.Shapes) {
    const size_t I = size_t(S->Index());
    if (I >= N || List[I]->ShapeId() != S->ShapeId() || Replaced[I]) return false;
    Replaced[I] = 1;
    if (const auto It = Target.find(S->ShapeId()); It != Target.end()) NewPosition[I] = It->second;
  }
  std::vector<int> KeptFrom(M, -1);
  size_t I = 0, J = 0;
  for (;; ++I, ++J) {
    while (I < N && Replaced[I]) ++I;
    while (J < M && Copied[J]) ++J;
    if (I == N || J == M) break;
    if (List[I]->ShapeId() != To.Order[J]) return false;
    NewPosition[I] = int(J);
    KeptFrom[J] = int(I);
  }
  if (I != N || J != M) return false;
  std::vector<std::unique_ptr<TMyShape>> Rebuilt(M);
  for (const auto& S : To.Shapes)
    if (!(Rebuilt[size_t(S->Index())] = CloneShape(*S))) return false;
  bool Moved = N != M;
  for (size_t K = 0; K < N && !Moved; ++K) Moved = NewPosition[K] != int(K);
  for (size_t K = 0; K < M; ++K) {
    if (KeptFrom[K] < 0) continue;
    Rebuilt[K] = std::move(List[size_t(KeptFrom[K])]);
    if (Moved) RemapReferences(*Rebuilt[K], NewPosition);
    Rebuilt[K]->FIndex = int(K);
  }
  if (Live)
    for (auto& Gone : List)
      if (Gone) ForgetShape(Gone.get());
  List = std::move(Rebuilt);
  return true;
}

bool TMyCAD::ApplyStep(TUndoStep& Step, bool Backwards) {
  const TUndoState& From = Backwards ? Step.After : Step.Before;
  const TUndoState& To = Backwards ? Step.Before : Step.After;
  // Cleared first: the shapes it holds may go.
  ClearSelection();
  ShapeListChanged();
  if (!ApplyState(FMirror, From, To, false) || !ApplyState(FShapes, From, To, true)) {
    ClearUndo();
    return false;
  }
  FNextShapeId = FMirrorNextShapeId = To.NextShapeId;
  if (Backwards) FUndo.Undone();
  else FUndo.Redone();
  FShapeIndex.MarkStale();
  FLinkShapeIndex = FLinkPointIndex = -1;
  // The seeds are among the shapes the step holds.
  std::unordered_map<uint32_t, int> Position;
  for (const auto& S : To.Shapes) Position[S->ShapeId()] = S->Index();
  for (uint32_t Id : Step.Seeds)
    if (const auto It = Position.find(Id); It != Position.end()) SelectShape(ShapeByIndex(It->second));
  FModified = true;
  HistoryChanged();
  Invalidate();
  return true;
}
