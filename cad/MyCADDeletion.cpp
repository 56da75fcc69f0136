// Deleting shapes. A deletion marks the shapes it takes out and renumbers once at its end (see
// cad/Removals.h); what it leaves is what deleting the shapes one by one, each renumbering the
// whole list, left: the same references, records, events and order of events.

#include <algorithm>
#include <optional>

#include "cad/MyCAD.h"

bool TMyCAD::DeleteShape(uint32_t ShapeId, bool Record) { return DeleteShapes({ShapeId}, Record); }

bool TMyCAD::DeleteShapes(const std::vector<uint32_t>& Ids, bool Record) {
  // The scope opens with the first shape found, as each deletion opened its own; the marks are
  // flushed before it closes, so that the step sees the list without the shapes.
  std::optional<TEditScope> Edit;
  ++FDeletionDepth;
  struct TFlushAtEnd {
    TMyCAD& CAD;
    ~TFlushAtEnd() {
      if (--CAD.FDeletionDepth == 0) CAD.FlushRemovals();
    }
  } Flush{*this};
  bool Deleted = false;
  for (uint32_t Id : Ids) {
    TMyShape* S = ShapeByIndex(Removals().LastWithId(FShapes, Id, FLivePositions));
    Deleted = S && !S->FLocked;
    if (!Deleted) continue;
    if (!Edit) Edit.emplace(*this);
    DeleteOneOf(*S, Record);
    FRoutesStale = FRoutesStale || FAvoidShapes;
  }
  return Deleted;
}

void TMyCAD::DeleteOneOf(TMyShape& S, bool Record) {
  FireEvent(OnShapeDeleted, &S);
  // Recorded or not, a deletion is undoable.
  ShapeChanged(S);
  Removals();
  DropRemovedReferences(S);
  if (Record) {
    const size_t Before = FHistoryRecords;
    RecordHistory({&S}, "ACT_DELETE");
    RenumberNewRecords(FHistoryRecords - Before);
    // The records' ids count as changes of the list; the shapes' ids are as they were.
    FRemovals->Keep(FListGeneration);
  }
  std::vector<uint32_t> Ids;
  CollectForDeletion(S, Ids);
  for (uint32_t Id : Ids) RemoveShapeById(Id);
  ClearSelection();
  FCurShape = nullptr;
  FChildShape = nullptr;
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
    // A freed end changes how the next paint tidies the route.
    FShapeIndex.Touch(*Line);
  }
  if (!Shape.IsConnector()) return;
  int StartShape, StartLink, EndShape, EndLink;
  Shape.GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  if (TMyShape* Start = ShapeByIndex(StartShape)) Start->RemoveLinkedLine(k);
  if (TMyShape* End = ShapeByIndex(EndShape)) End->RemoveLinkedLine(k);
}

void TMyCAD::RemoveShapeById(uint32_t Id) {
  const int B = Removals().LastWithId(FShapes, Id, FLivePositions);
  if (B < 0) return;
  ForgetShape(FShapes[size_t(B)].get());
  FRemovals->Remove(B);
  ShapeListChanged();
  FRemovals->Keep(FListGeneration);
}

// A handler of the deletion's events may have given shapes other ids, or ended the marking.
TRemovals& TMyCAD::Removals() {
  if (!FRemovals) FRemovals = std::make_unique<TRemovals>(FShapes.size(), FListGeneration);
  FRemovals->Look(FListGeneration);
  return *FRemovals;
}

namespace {

void RenumberConnectorEnds(TMyShape& Shape, const TRemovals& R) {
  if (!Shape.IsConnector()) return;
  int StartShape, StartLink, EndShape, EndLink;
  Shape.GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  Shape.SetConnectorEnds(R.NewPosition(StartShape), StartLink, R.NewPosition(EndShape), EndLink);
}

void RenumberList(TMyShapeNo& List, const TRemovals& R) {
  for (int& I : List) I = R.NewPosition(I);
}

}  // namespace

// A reference to a removed shape goes as removal took it: a group position becomes -1, a list
// entry is dropped, a connector end is freed with its connection point.
void TMyCAD::DropReferences(TMyShape& Shape, const TRemovals& R) {
  if (R.IsRemoved(Shape.FParentIndex)) Shape.FParentIndex = -1;
  for (TMyShapeNo* List : {&Shape.FChildren, &Shape.FLinkedLines})
    std::erase_if(*List, [&R](int I) { return R.IsRemoved(I); });
  if (!Shape.IsConnector()) return;
  int StartShape, StartLink, EndShape, EndLink;
  Shape.GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  if (R.IsRemoved(StartShape)) StartShape = StartLink = -1;
  if (R.IsRemoved(EndShape)) EndShape = EndLink = -1;
  Shape.SetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
}

// The same walk as CollectForDeletion and the records of a deletion take.
void TMyCAD::DropRemovedReferences(TMyShape& Shape) {
  if (FRemovals->Total() == 0) return;
  DropReferences(Shape, *FRemovals);
  for (int I : Shape.FChildren)
    if (TMyShape* Member = ShapeByIndex(I)) DropRemovedReferences(*Member);
}

// A record keeps the group positions of its own time; its connector references follow later
// removals, as the live shapes' do (FlushRemovals).
void TMyCAD::RenumberNewRecords(size_t Count) {
  if (FRemovals->Total() == 0) return;
  for (size_t K = FHistory.size() - std::min(Count, FHistory.size()); K < FHistory.size(); ++K) {
    TMyShape& Snapshot = *FHistory[K].Snapshot;
    Snapshot.FIndex = FRemovals->NewPosition(Snapshot.FIndex);
    Snapshot.FParentIndex = FRemovals->NewPosition(Snapshot.FParentIndex);
    RenumberList(Snapshot.FChildren, *FRemovals);
  }
}

void TMyCAD::FlushRemovals() {
  const std::unique_ptr<TRemovals> R = std::move(FRemovals);
  if (!R || R->Total() == 0) return;
  RouteTouched(nullptr);
  for (TSavedShape& Saved : FHistory) {
    RenumberList(Saved.Snapshot->FLinkedLines, *R);
    RenumberConnectorEnds(*Saved.Snapshot, *R);
  }
  size_t Kept = 0;
  for (size_t I = 0; I < FShapes.size(); ++I) {
    if (R->IsRemoved(int(I))) {
      FShapeIndex.Remove(*this, *FShapes[I]);
      continue;
    }
    TMyShape& Shape = *FShapes[I];
    DropReferences(Shape, *R);
    Shape.FParentIndex = R->NewPosition(Shape.FParentIndex);
    RenumberList(Shape.FChildren, *R);
    RenumberList(Shape.FLinkedLines, *R);
    RenumberConnectorEnds(Shape, *R);
    Shape.FIndex = int(Kept);
    if (Kept != I) FShapes[Kept] = std::move(FShapes[I]);
    ++Kept;
  }
  FShapes.resize(Kept);
  ShapeListChanged();
}
