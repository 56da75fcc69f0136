// The bounded list of undo and redo steps.

#include "cad/UndoStack.h"

#include <algorithm>

void TUndoStack::Push(std::unique_ptr<TUndoStep> Step, size_t Limit) {
  FSteps.resize(FDone);
  FSteps.push_back(std::move(Step));
  FDone = FSteps.size();
  Trim(Limit);
}

void TUndoStack::Trim(size_t Limit) {
  if (Limit == 0) {
    Clear();
    return;
  }
  if (FSteps.size() > Limit) FSteps.resize(std::max(FDone, Limit));
  if (FSteps.size() <= Limit) return;
  const size_t Drop = FSteps.size() - Limit;
  FSteps.erase(FSteps.begin(), FSteps.begin() + std::ptrdiff_t(Drop));
  FDone -= Drop;
}

void TUndoStack::Clear() {
  FSteps.clear();
  FDone = 0;
}

// Tidied routes ask for the copies of each connector in turn: a walk over a step's shapes
// for each would cost a step of the whole drawing its square. The copies are listed by id in
// one sorted block rather than a hash table: a step of the whole drawing is built, searched
// and freed far faster that way, and freeing it is part of dropping an undone step.
const TShapeCopy* TUndoState::CopyOf(uint32_t Id) const {
  if (FById.empty()) {
    FById.reserve(Shapes.size());
    for (const TShapeCopy& S : Shapes) FById.emplace_back(S.Shape->ShapeId(), &S);
    // Stable: of copies with the same id, the first in Shapes is found.
    std::stable_sort(FById.begin(), FById.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  }
  const auto It = std::lower_bound(FById.begin(), FById.end(), Id, [](const auto& E, uint32_t V) { return E.first < V; });
  return It == FById.end() || It->first != Id ? nullptr : It->second;
}

// A step that holds the shape on either side is the nearest one that tells what it is.
std::vector<TMyShape*> TUndoStack::CurrentCopies(uint32_t Id) {
  std::vector<TMyShape*> Copies;
  const auto Take = [&](const TShapeCopy* S) {
    if (S) Copies.push_back(S->Shape.get());
  };
  for (size_t I = FDone; I-- > 0;)
    if (const TShapeCopy* S = FSteps[I]->After.CopyOf(Id); S || FSteps[I]->Before.CopyOf(Id)) {
      Take(S);
      break;
    }
  for (size_t I = FDone; I < FSteps.size(); ++I)
    if (const TShapeCopy* S = FSteps[I]->Before.CopyOf(Id); S || FSteps[I]->After.CopyOf(Id)) {
      Take(S);
      break;
    }
  return Copies;
}

std::vector<TLayerList*> TUndoStack::CurrentLayerLists() {
  std::vector<TLayerList*> Lists;
  for (size_t I = FDone; I-- > 0;)
    if (FSteps[I]->After.Layers) {
      Lists.push_back(&*FSteps[I]->After.Layers);
      break;
    }
  for (size_t I = FDone; I < FSteps.size(); ++I)
    if (FSteps[I]->Before.Layers) {
      Lists.push_back(&*FSteps[I]->Before.Layers);
      break;
    }
  return Lists;
}
