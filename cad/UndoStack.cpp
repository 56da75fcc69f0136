// The bounded list of undo and redo steps.

#include "cad/UndoStack.h"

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
