#pragma once
// The steps that Undo and Redo apply. A step holds the drawing on both sides of one edit as
// far as the edit reached: full copies of the shapes it touched and, when the edit added,
// removed or reordered shapes, the order of the whole list (by shape id). Every other shape
// keeps its object and only has its list positions renumbered when the order changes, so a
// step that keeps the order costs what the edit touched, and one that changes it one id per
// shape more.
//
// A copy stands for one state of one shape and is never changed but for a route tidied in
// that state, so the undo mirror (the drawing as the last step left it) and the steps on
// either side of that state share it. Its list references alone differ between them: the
// mirror renumbers its objects when the order changes, and each step keeps the references of
// its own time beside the copy.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cad/Shape.h"

// The layer list with its numbering.
struct TLayerList {
  std::vector<LayerRec> Layers;
  int CurLayer = -1;
  int NextLayerId = 0;
};

// What a shape refers to by list position: its own, its group's, its members', its
// connectors' and, for a connector, its ends'.
struct TShapeRefs {
  int Index = -1, Parent = -1;
  TMyShapeNo Children, LinkedLines;
  int StartShape = -1, StartLink = -1, EndShape = -1, EndLink = -1;
};

struct TShapeCopy {
  std::shared_ptr<TMyShape> Shape;  // may be shared with the mirror and the neighbouring steps
  TShapeRefs Refs;                  // as they were on this side, whatever the object holds now
  int Index() const { return Refs.Index; }
};

// One side of a step.
struct TUndoState {
  std::vector<uint32_t> Order;     // shape ids in list order, unless the step keeps it
  std::vector<TShapeCopy> Shapes;  // the touched shapes as they are on this side
  uint32_t NextShapeId = 0;
  std::optional<TLayerList> Layers;  // only when the step added, renamed or deleted layers
  // The copy of the shape with this id; nullptr when the side holds none. The first call
  // lists the copies by id, so Shapes must be complete by then.
  const TShapeCopy* CopyOf(uint32_t Id) const;

 private:
  mutable std::vector<std::pair<uint32_t, const TShapeCopy*>> FById;  // sorted by id
};

struct TUndoStep {
  std::string Action;  // the last history action recorded by the edit
  std::vector<uint32_t> Seeds;  // ids of the shapes the edit was about; selected after undo/redo
  // Both sides list the same ids in the same order (neither side keeps an Order), and the
  // copies on both sides are of the same shapes at the same positions.
  bool KeepsOrder = false;
  size_t Count = 0;  // the shapes in the list on both sides, when the step keeps the order
  TUndoState Before;
  TUndoState After;
};

// Steps in the order they were made; the first Done of them are applied.
class TUndoStack {
 public:
  bool CanUndo() const { return FDone > 0; }
  bool CanRedo() const { return FDone < FSteps.size(); }
  TUndoStep& NextUndo() { return *FSteps[FDone - 1]; }
  TUndoStep& NextRedo() { return *FSteps[FDone]; }
  const TUndoStep* PeekUndo() const { return CanUndo() ? FSteps[FDone - 1].get() : nullptr; }
  const TUndoStep* PeekRedo() const { return CanRedo() ? FSteps[FDone].get() : nullptr; }
  void Undone() { --FDone; }
  void Redone() { ++FDone; }
  // Drops the undone steps, appends Step and keeps the newest Limit steps.
  void Push(std::unique_ptr<TUndoStep> Step, size_t Limit);
  // Keeps the newest Limit applied steps (and the undone ones above them while they fit).
  void Trim(size_t Limit);
  void Clear();
  size_t Size() const { return FSteps.size(); }
  // The copies of shape Id that stand for it as the drawing is now: the After side of the
  // newest applied step holding it and the Before side of the oldest undone one.
  std::vector<TMyShape*> CurrentCopies(uint32_t Id);
  // The layer lists that stand for the layers as they are now, in the same way.
  std::vector<TLayerList*> CurrentLayerLists();

 private:
  std::vector<std::unique_ptr<TUndoStep>> FSteps;
  size_t FDone = 0;
};
