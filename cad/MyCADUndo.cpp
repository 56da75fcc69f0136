// Undo and redo: turning recorded edits into steps, and applying a step either way.

#include <algorithm>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "cad/DirtyRegion.h"
#include "cad/MyCAD.h"
#include "cad/ShapeCopy.h"
#include "cad/document/ShapeFrames.h"
#include "cad/platform/Streams.h"

namespace {

template <typename TList>
std::vector<uint32_t> OrderOf(const TList& List) {
  std::vector<uint32_t> Ids;
  Ids.reserve(List.size());
  for (const auto& S : List) Ids.push_back(S->ShapeId());
  return Ids;
}

template <typename TA, typename TB>
bool SameOrder(const TA& A, const TB& B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                    [](const auto& X, const auto& Y) { return X->ShapeId() == Y->ShapeId(); });
}

// Ids, each once, in the order they first come. Ids mostly come from a counter, so a table by
// id tells them apart without hashing.
std::vector<uint32_t> Distinct(const std::vector<uint32_t>& Ids) {
  uint32_t Highest = 0;
  for (uint32_t Id : Ids) Highest = std::max(Highest, Id);
  std::vector<uint32_t> Kept;
  Kept.reserve(Ids.size());
  if (Highest < 4 * Ids.size() + 1024) {
    std::vector<char> Seen(size_t(Highest) + 1, 0);
    for (uint32_t Id : Ids)
      if (!std::exchange(Seen[Id], 1)) Kept.push_back(Id);
  } else {
    std::unordered_set<uint32_t> Seen;
    for (uint32_t Id : Ids)
      if (Seen.insert(Id).second) Kept.push_back(Id);
  }
  return Kept;
}

bool IdsUnique(const std::vector<uint32_t>& Ids) { return Distinct(Ids).size() == Ids.size(); }

}  // namespace

bool TMyCAD::CanUndo() const { return FUndo.CanUndo() || HasPendingEdit(); }

bool TMyCAD::CanRedo() const { return !HasPendingEdit() && FUndo.CanRedo(); }

std::string TMyCAD::UndoActionName() const {
  if (HasPendingEdit()) return PendingAction();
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

// The mirror is taken again at once, so that the first change after this is a step too.
void TMyCAD::ClearUndo() {
  FEditSeeds.clear();
  FEditTidied.clear();
  FEditChanged.clear();
  FEditLayers.reset();
  FUndo.Clear();
  FMirror.clear();
  FMirrorValid = false;
  FMirrorListGeneration = 0;
  if (FUndoRedoSize > 0) {
    SyncMirror();
    FMirrorListGeneration = FListGeneration;
  }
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
  const bool WasPending = HasPendingEdit();
  for (const TMyShape* S : Shapes)
    if (S) FEditSeeds.push_back(S->ShapeId());
  FEditAction = Action;
  if (FEditDepth == 0 && !WasPending) HistoryChanged();
}

void TMyCAD::ShapeChanged(const TMyShape& Shape) {
  // A change through the shape's own setters may move what it paints (a pen, a label).
  if (!FPaintingShapes) ShapeMoved(Shape);
  if (FQuietChanges > 0 || FUndoRedoSize == 0 || !FMirrorValid || !IsLiveShape(Shape)) return;
  if (!FEditChanged.empty() && FEditChanged.back() == Shape.FShapeId) return;
  const bool WasPending = HasPendingEdit();
  FEditChanged.push_back(Shape.FShapeId);
  if (FEditDepth == 0 && !WasPending) HistoryChanged();
}

void TMyCAD::NoteLayers(const std::string& Action) {
  if (FQuietChanges > 0 || FUndoRedoSize == 0 || !FMirrorValid || FEditLayers) return;
  FEditLayers = TLayerList{FLayers, FCurLayer, FNextLayerId};
  if (FEditAction.empty()) FEditAction = Action;
}

std::string TMyCAD::PendingAction() const { return FEditAction.empty() ? "ACT_CHANGE" : FEditAction; }

// The shapes were changed outside the recorded edits: the steps no longer fit the drawing.
void TMyCAD::SyncMirror() {
  const bool HadSteps = FUndo.Size() > 0;
  FUndo.Clear();
  FMirror.clear();
  FMirrorValid = IdsUnique(OrderOf(FShapes));
  if (FMirrorValid) FMirror.reserve(FShapes.size());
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

std::unique_ptr<TMyShape> TMyCAD::CloneShape(TMyShape& Source) { return CloneShape(Source, RefsOf(Source)); }

std::unique_ptr<TMyShape> TMyCAD::CloneShape(TMyShape& Source, const TShapeRefs& Refs) {
  std::unique_ptr<TMyShape> Copy = CreateShapeByClassName(Source.ClassName(), this);
  if (Copy) CopyShapeState(*Copy, Source, Refs);
  return Copy;
}

TShapeRefs TMyCAD::RefsOf(const TMyShape& Shape) {
  TShapeRefs Refs{Shape.FIndex, Shape.FParentIndex, Shape.FChildren, Shape.FLinkedLines};
  Shape.GetConnectorEnds(Refs.StartShape, Refs.StartLink, Refs.EndShape, Refs.EndLink);
  return Refs;
}

void TMyCAD::SetRefs(TMyShape& Target, const TShapeRefs& Refs) {
  const TQuietChanges Quiet(*this);
  Target.FIndex = Refs.Index;
  Target.FParentIndex = Refs.Parent;
  Target.FChildren = Refs.Children;
  Target.FLinkedLines = Refs.LinkedLines;
  Target.SetConnectorEnds(Refs.StartShape, Refs.StartLink, Refs.EndShape, Refs.EndLink);
}

TShapeCopy TMyCAD::CopyOfState(std::shared_ptr<TMyShape> Shape) {
  TShapeRefs Refs = Shape ? RefsOf(*Shape) : TShapeRefs{};
  return TShapeCopy{std::move(Shape), std::move(Refs)};
}

// The library's own classes are copied field by field. Any other class goes through its
// record, which carries every stored field, each list replacing what was there, but strings
// only as far as a record holds them; Assign then carries the strings whole and what the
// record does not (the pivot, the shared gradient picture, the label).
void TMyCAD::CopyShapeState(TMyShape& Target, TMyShape& Source, const TShapeRefs& Refs) {
  const TQuietChanges Quiet(*this);
  // First, so that a caption equal to the name is kept as the name.
  Target.TakeName(Source.FName);
  if (!CopyKnownShape(Target, Source)) {
    TMemoryStream Record;
    Source.SaveToStream(Record);
    Record.SetPosition(0);
    Target.LoadFromStream(Record);
    Target.Assign(Source);
  }
  // Again: a record holds a long name only in part.
  Target.TakeName(Source.FName);
  SetRefs(Target, Refs);
}

// An edit can reach the whole group tree of a shape it changes, the connectors attached to
// that tree and the shapes at both ends of those connectors (their connector lists).
template <typename TList>
std::vector<uint32_t> TMyCAD::TouchedIds(const TList& List, TIdPositions& Positions,
                                         const std::vector<uint32_t>& Seeds) const {
  const int N = int(List.size());
  Positions.Begin();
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
  for (uint32_t Id : Seeds) {
    int Root = Positions.Find(List, Id);
    if (Root < 0) continue;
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
  SettleRoutes();
  const std::vector<uint32_t> Tidied = std::exchange(FEditTidied, {});
  if (!HasPendingEdit()) {
    for (uint32_t Id : Tidied)
      if (const TMyShape* Line = ShapeByIndex(IndexOfShapeId(Id))) TakeTidiedRoute(*Line);
    return;
  }
  auto Step = std::make_unique<TUndoStep>();
  Step->Action = PendingAction();
  FEditAction.clear();
  // What the edit reached: the shapes it recorded and those changed in place (mostly the same).
  std::vector<uint32_t> Reached = std::exchange(FEditSeeds, {});
  Step->Seeds = Reached;
  Reached.insert(Reached.end(), FEditChanged.begin(), FEditChanged.end());
  FEditChanged.clear();
  Reached = Distinct(Reached);
  // A route that painting tidied during the edit is part of the edit.
  std::vector<uint32_t> Touched = TouchedIds(FMirror, FMirrorPositions, Reached);
  for (const std::vector<uint32_t>& More : {TouchedIds(FShapes, FLivePositions, Reached), Tidied})
    Touched.insert(Touched.end(), More.begin(), More.end());
  Touched = Distinct(Touched);
  if (FEditLayers) {
    Step->Before.Layers = std::exchange(FEditLayers, std::nullopt);
    Step->After.Layers = TLayerList{FLayers, FCurLayer, FNextLayerId};
  }
  Step->Before.NextShapeId = FMirrorNextShapeId;
  Step->After.NextShapeId = FNextShapeId;
  // Nothing added, removed or reordered since the mirror last matched the list: the touched
  // shapes stand at the same positions on both sides. Either way the mirror's copies of them
  // become the step's side before the edit, and the copies made of the drawing now both its
  // side after and the mirror's.
  Step->KeepsOrder = FMirrorListGeneration == FListGeneration && FMirror.size() == FShapes.size();
  bool Complete = true;
  FLivePositions.Begin();
  if (Step->KeepsOrder) {
    Step->Count = FShapes.size();
    for (uint32_t Id : Touched) {
      const int P = FLivePositions.Find(FShapes, Id);
      if (P < 0) continue;
      std::shared_ptr<TMyShape>& Mirrored = FMirror[size_t(P)];
      Complete = Mirrored && Mirrored->ShapeId() == Id;
      if (!Complete) break;
      Step->Before.Shapes.push_back(CopyOfState(std::exchange(Mirrored, CloneShape(*FShapes[size_t(P)]))));
      Step->After.Shapes.push_back(CopyOfState(Mirrored));
    }
  } else {
    Step->Before.Order = OrderOf(FMirror);
    Step->After.Order = OrderOf(FShapes);
    Complete = IdsUnique(Step->After.Order);
    FMirrorPositions.Begin();
    for (uint32_t Id : Touched) {
      if (const int P = FMirrorPositions.Find(FMirror, Id); P >= 0) Step->Before.Shapes.push_back(CopyOfState(FMirror[size_t(P)]));
      if (const int P = FLivePositions.Find(FShapes, Id); P >= 0) Step->After.Shapes.push_back(CopyOfState(CloneShape(*FShapes[size_t(P)])));
    }
  }
  for (const TUndoState* Side : {&Step->Before, &Step->After})
    for (const TShapeCopy& S : Side->Shapes) Complete = Complete && S.Shape;
  if (Complete && StepChangesNothing(*Step)) {
    HistoryChanged();
    return;
  }
  if (!Complete || (!Step->KeepsOrder && !ApplyState(FMirror, Step->Before, Step->After, nullptr))) {
    // A shape the factory cannot copy, or ids that do not tell shapes apart: no step fits.
    ClearUndo();
    return;
  }
  FMirrorListGeneration = FListGeneration;
  FMirrorNextShapeId = FNextShapeId;
  FUndo.Push(std::move(Step), FUndoRedoSize);
  HistoryChanged();
}

// A press that moved nothing, a property set to the value it had: no step to undo.
bool TMyCAD::StepChangesNothing(const TUndoStep& Step) {
  const TUndoState &B = Step.Before, &A = Step.After;
  if ((!Step.KeepsOrder && B.Order != A.Order) || B.NextShapeId != A.NextShapeId || B.Shapes.size() != A.Shapes.size()) return false;
  if (B.Layers.has_value() != A.Layers.has_value()) return false;
  if (B.Layers && (B.Layers->Layers != A.Layers->Layers || B.Layers->CurLayer != A.Layers->CurLayer ||
                   B.Layers->NextLayerId != A.Layers->NextLayerId))
    return false;
  // Both sides list the touched shapes in the same order when every one is on both sides.
  // Each is compared as a document holds it: the record, the strings too long for it, the label.
  for (size_t K = 0; K < B.Shapes.size(); ++K) {
    if (B.Shapes[K].Shape->ShapeId() != A.Shapes[K].Shape->ShapeId()) return false;
    TMemoryStream X, Y;
    WriteShapeFrames(X, {{0, B.Shapes[K].Shape.get()}});
    WriteShapeFrames(Y, {{0, A.Shapes[K].Shape.get()}});
    if (X.Size() != Y.Size() || !std::equal(X.Memory(), X.Memory() + X.Size(), Y.Memory())) return false;
  }
  return true;
}

// The drawing takes a copy's state into its own object; the mirror takes the copy itself.
void TMyCAD::Restore(std::unique_ptr<TMyShape>& Slot, const TShapeCopy& Copy) {
  CopyShapeState(*Slot, *Copy.Shape, Copy.Refs);
}

void TMyCAD::Restore(std::shared_ptr<TMyShape>& Slot, const TShapeCopy& Copy) {
  Slot = Copy.Shape;
  SetRefs(*Slot, Copy.Refs);
}

// A step that keeps the order: the copies in To replace the state of the shapes at their
// positions, and nothing else in List is looked at. False, with List unchanged, when List is
// not as From says.
template <typename TList>
bool TMyCAD::ApplyInPlace(TList& List, const TUndoState& From, const TUndoState& To, size_t Count) {
  if (List.size() != Count) return false;
  const auto Holds = [&](const TShapeCopy& Copy) {
    const size_t I = size_t(Copy.Index());
    return I < List.size() && List[I]->ShapeId() == Copy.Shape->ShapeId() &&
           List[I]->ClassName() == Copy.Shape->ClassName();
  };
  for (const TUndoState* Side : {&From, &To})
    for (const TShapeCopy& S : Side->Shapes)
      if (!Holds(S)) return false;
  for (const TShapeCopy& S : To.Shapes) Restore(List[size_t(S.Index())], S);
  return true;
}

// Rebuilds List, which is as From describes it, as To describes it. Every shape the step
// does not hold keeps its object and its order among the others, so one walk over both
// orders pairs them up and their references are renumbered only when a position changed.
// In the drawing (Added given) a held shape keeps its object too when it is on both sides as
// the same class and takes the state of its copy in To; shapes that To brings in are new
// objects (listed in Added), and those it leaves out are announced and freed. The mirror
// takes To's copies themselves. False, with List unchanged, when List is not as From says.
template <typename TList>
bool TMyCAD::ApplyState(TList& List, const TUndoState& From, const TUndoState& To, std::vector<TMyShape*>* Added) {
  constexpr bool Mirror = std::is_same_v<typename TList::value_type, std::shared_ptr<TMyShape>>;
  const size_t N = List.size(), M = To.Order.size();
  // The step's copies know their positions on their side.
  std::unordered_map<uint32_t, int> Target;
  std::vector<const TShapeCopy*> CopyAt(M, nullptr);
  for (const TShapeCopy& S : To.Shapes) {
    const size_t J = size_t(S.Index());
    if (J >= M || To.Order[J] != S.Shape->ShapeId() || CopyAt[J]) return false;
    CopyAt[J] = &S;
    Target[S.Shape->ShapeId()] = int(J);
  }
  std::vector<int> NewPosition(N, -1);
  std::vector<char> Replaced(N, 0);
  for (const TShapeCopy& S : From.Shapes) {
    const size_t I = size_t(S.Index());
    if (I >= N || List[I]->ShapeId() != S.Shape->ShapeId() || Replaced[I]) return false;
    Replaced[I] = 1;
    if (const auto It = Target.find(S.Shape->ShapeId()); It != Target.end()) NewPosition[I] = It->second;
  }
  std::vector<int> KeptFrom(M, -1);
  size_t I = 0, J = 0;
  for (;; ++I, ++J) {
    while (I < N && Replaced[I]) ++I;
    while (J < M && CopyAt[J]) ++J;
    if (I == N || J == M) break;
    if (List[I]->ShapeId() != To.Order[J]) return false;
    NewPosition[I] = int(J);
    KeptFrom[J] = int(I);
  }
  if (I != N || J != M) return false;
  std::vector<int> RestoredFrom(M, -1);
  if (!Mirror)
    for (size_t K = 0; K < N; ++K)
      if (Replaced[K] && NewPosition[K] >= 0 &&
          List[K]->ClassName() == CopyAt[size_t(NewPosition[K])]->Shape->ClassName())
        RestoredFrom[size_t(NewPosition[K])] = int(K);
  TList Rebuilt(M);
  for (size_t K = 0; K < M; ++K) {
    if (!CopyAt[K] || RestoredFrom[K] >= 0) continue;
    if constexpr (Mirror) Restore(Rebuilt[K], *CopyAt[K]);
    else if (!(Rebuilt[K] = CloneShape(*CopyAt[K]->Shape, CopyAt[K]->Refs))) return false;
  }
  bool Moved = N != M;
  for (size_t K = 0; K < N && !Moved; ++K) Moved = NewPosition[K] != int(K);
  for (size_t K = 0; K < M; ++K) {
    if (RestoredFrom[K] >= 0) {
      Rebuilt[K] = std::move(List[size_t(RestoredFrom[K])]);
      Restore(Rebuilt[K], *CopyAt[K]);
    } else if (CopyAt[K]) {
      if (Added) Added->push_back(Rebuilt[K].get());
    } else {
      Rebuilt[K] = std::move(List[size_t(KeptFrom[K])]);
      if (Moved) RemapReferences(*Rebuilt[K], NewPosition);
      Rebuilt[K]->FIndex = int(K);
    }
  }
  TList Gone;
  for (auto& S : List)
    if (S) Gone.push_back(std::move(S));
  List = std::move(Rebuilt);
  if constexpr (Mirror) return true;
  for (auto& S : Gone) FShapeIndex.Remove(*this, *S);
  for (size_t K = 0; K < M; ++K)
    if (CopyAt[K]) ShapeMoved(*List[K]);
  // The mirror was rebuilt the same way; what the handlers below change is theirs.
  FMirrorListGeneration = FListGeneration;
  for (auto& S : Gone) {
    ForgetShape(S.get());
    FireEvent(OnShapeDeleted, S.get());
  }
  return true;
}

// Layers present on both sides keep the visibility they have now: showing and hiding are no
// steps. The current layer is the one To had (see TakeCurrentLayer).
void TMyCAD::ApplyLayers(const TLayerList& To) {
  std::vector<LayerRec> Next = To.Layers;
  for (LayerRec& L : Next)
    if (const int P = LayerIndex(L.LayerId); P >= 0) L.Visible = FLayers[size_t(P)].Visible;
  const std::vector<LayerRec> Old = std::exchange(FLayers, std::move(Next));
  const auto Holds = [](const std::vector<LayerRec>& List, int Id) {
    return std::any_of(List.begin(), List.end(), [Id](const LayerRec& L) { return L.LayerId == Id; });
  };
  for (const LayerRec& L : Old)
    if (!Holds(FLayers, L.LayerId)) FireEvent(OnDeleteLayer, L.LayerId, L.LayerName, L.Visible);
  for (const LayerRec& L : FLayers)
    if (!Holds(Old, L.LayerId)) FireEvent(OnNewLayer, L.LayerId, L.LayerName, L.Visible);
  if (LayerIndex(To.CurLayer) >= 0) FCurLayer = To.CurLayer;
  else if (LayerIndex(FCurLayer) < 0) FCurLayer = FLayers.empty() ? -1 : FLayers.front().LayerId;
  FNextLayerId = To.NextLayerId;
  FShapeIndex.MarkStale();
}

// Choosing the current layer is no step, but the steps that hold layers must not take the
// choice back: they take it in, as they take in a tidied route.
void TMyCAD::TakeCurrentLayer() {
  if (FUndoRedoSize == 0 || FEditLayers) return;
  for (TLayerList* Layers : FUndo.CurrentLayerLists()) Layers->CurLayer = FCurLayer;
}

bool TMyCAD::ApplyStep(TUndoStep& Step, bool Backwards) {
  const TUndoState& From = Backwards ? Step.After : Step.Before;
  const TUndoState& To = Backwards ? Step.Before : Step.After;
  // What shows of the shapes the step changes and of the selection, before and after.
  constexpr size_t MaxListed = 256;
  const bool Listed = From.Shapes.size() <= MaxListed && To.Shapes.size() <= MaxListed && !To.Layers;
  std::vector<TRect> Changed = Listed ? MarkedAreas(FSelected) : std::vector<TRect>{};
  TDirtyRegion Dirty;
  // Measuring where the routes show takes and puts back their vertices: no edit.
  std::optional<TQuietChanges> Quiet(std::in_place, *this);
  if (Listed)
    for (const TShapeCopy& S : From.Shapes)
      if (const TMyShape* Live = ShapeByIndex(S.Index()); Live && Live->ShapeId() == S.Shape->ShapeId())
        Dirty.AddBefore(*this, *Live);
  Quiet.reset();
  // Cleared first: the shapes it holds may go.
  ClearSelection();
  if (!Step.KeepsOrder) ShapeListChanged();
  std::vector<TMyShape*> Added;
  if (Step.KeepsOrder) {
    if (!ApplyInPlace(FMirror, From, To, Step.Count) || !ApplyInPlace(FShapes, From, To, Step.Count)) {
      ClearUndo();
      return false;
    }
    for (const TShapeCopy& S : To.Shapes) ShapeMoved(*FShapes[size_t(S.Index())]);
    FMirrorListGeneration = FListGeneration;
  } else if (!ApplyState(FMirror, From, To, nullptr) || !ApplyState(FShapes, From, To, &Added)) {
    ClearUndo();
    return false;
  }
  if (To.Layers) ApplyLayers(*To.Layers);
  FNextShapeId = FMirrorNextShapeId = To.NextShapeId;
  if (Backwards) FUndo.Undone();
  else FUndo.Redone();
  FLinkShapeIndex = FLinkPointIndex = -1;
  // The step brings its routes back as they were.
  AdoptRoutes();
  for (TMyShape* S : Added) {
    TMyShape* Announced = S;
    FireEvent(OnShapeAdded, Announced, ShapeCount());
  }
  // The seeds are among the shapes the step holds.
  for (uint32_t Id : Step.Seeds)
    if (const TShapeCopy* Copy = To.CopyOf(Id)) SelectShape(ShapeByIndex(Copy->Index()));
  FModified = true;
  HistoryChanged();
  if (!Listed) {
    RepaintAllLater();
    return true;
  }
  Quiet.emplace(*this);
  for (const TShapeCopy& S : To.Shapes)
    if (const TMyShape* Live = ShapeByIndex(S.Index())) Dirty.AddAfter(*this, *Live);
  const std::vector<TRect> After = Dirty.Rects(*this);
  Changed.insert(Changed.end(), After.begin(), After.end());
  RepaintLater(Changed);
  return true;
}
