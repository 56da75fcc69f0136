// The edit history recorder.

#include "cad/History.h"

#include <algorithm>

#include "cad/MyCAD.h"

namespace {

constexpr size_t MaxShapeName = 255;

bool RecordsFirstOnly(const std::string& Action) {
  return Action == "ACT_GROUP" || Action == "ACT_BRINGTOFRONT" || Action == "ACT_BRINGTOFRONTBYSTEP" ||
         Action == "ACT_SENDTOBACK" || Action == "ACT_SENDTOBACKBYSTEP";
}

}  // namespace

void TMyCAD::SetUndoRedoSize(uint8_t Value) {
  if (Value == FUndoRedoSize) return;
  FUndoRedoSize = Value;
  // Zero turns recording off and drops both the saved records and the undo steps.
  if (Value == 0) {
    ClearHistory();
    ClearUndo();
    return;
  }
  // The first change after this is a step already.
  if (!FMirrorValid) {
    SyncMirror();
    FMirrorListGeneration = FListGeneration;
  }
  // Listeners hear of the trim only if it changes whether there is anything to undo or redo.
  const bool Had = CanUndo() || CanRedo();
  FUndo.Trim(Value);
  if (Had != (CanUndo() || CanRedo())) HistoryChanged();
  // A smaller limit applies at once: the newest steps are kept.
  while (!FHistory.empty() && FHistory.back().Step >= Value) DropOldestStep();
}

void TMyCAD::ClearHistory() { FHistory.clear(); }

// Drops every record of the oldest step and numbers the rest from 0 again.
void TMyCAD::DropOldestStep() {
  // Needs a non-empty history. Records are appended in step order, so the oldest step is one run
  // at the front.
  const int Oldest = FHistory.front().Step;
  const auto End = std::find_if(FHistory.begin(), FHistory.end(), [Oldest](const TSavedShape& R) { return R.Step != Oldest; });
  FHistory.erase(FHistory.begin(), End);
  for (TSavedShape& R : FHistory) --R.Step;
}

void TMyCAD::RecordHistory(const TArrMyShape& Shapes, const std::string& Action) {
  if (FUndoRedoSize == 0 || Shapes.empty()) return;
  NoteEdit(Shapes, Action);
  // Steps run from 0 to FUndoRedoSize - 1. With a size of 3 and last step 2, the oldest goes, the
  // others become 0 and 1, and the new step is 2 again.
  if (!FHistory.empty() && FHistory.back().Step == FUndoRedoSize - 1) DropOldestStep();
  const int Step = FHistory.empty() ? 0 : FHistory.back().Step + 1;
  if (Action == "ACT_DELETE" || Action == "ACT_CHANGE") {
    for (auto It = Shapes.rbegin(); It != Shapes.rend(); ++It)
      if (*It) RecordWithMembers(**It, Step, Action);
  } else if (Action == "ACT_ADD") {
    for (auto It = Shapes.rbegin(); It != Shapes.rend(); ++It)
      if (*It) RecordShape(**It, Step, Action);
  } else if (Action == "ACT_UNGROUP" && Shapes.front()) {
    // The group's own child list is read here, so it must still be filled when an ungroup is
    // recorded.
    for (int I : Shapes.front()->FChildren)
      if (TMyShape* Member = ShapeByIndex(I)) RecordShape(*Member, Step, Action);
  } else if (RecordsFirstOnly(Action) && Shapes.front()) {
    RecordShape(*Shapes.front(), Step, Action);
  }
}

// Puts a shape before its members, at any depth, all under one step number; an index that finds no
// shape is skipped.
void TMyCAD::RecordWithMembers(TMyShape& Shape, int Step, const std::string& Action) {
  RecordShape(Shape, Step, Action);
  for (int I : Shape.FChildren)
    if (TMyShape* Member = ShapeByIndex(I)) RecordWithMembers(*Member, Step, Action);
}

void TMyCAD::RecordShape(TMyShape& Shape, int Step, const std::string& Action) {
  std::unique_ptr<TMyShape> Snapshot = CreateShapeByClassName(Shape.ClassName(), this);
  // A class name that yields no object leaves the shape out of the step.
  if (!Snapshot) return;
  Snapshot->Assign(Shape);
  // The snapshot keeps no connector indexes, whatever Assign brought over.
  Snapshot->FLinkedLines.clear();
  FHistory.push_back(TSavedShape{Step, Shape.Name().substr(0, MaxShapeName), std::move(Snapshot), Action});
  // DropOldestStep and ClearHistory leave this count alone, so it can exceed the size of FHistory.
  ++FHistoryRecords;
}
