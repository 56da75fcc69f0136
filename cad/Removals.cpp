/*
 * Marks deleted positions in a flag array and counts the marks in a Fenwick tree beside it. Both a
 * removal and a count of the removals below a position therefore take logarithmic time. Look-ups
 * by id ask the caller's table first and gather positions themselves only when its answer no
 * longer serves.
 */
#include "cad/Removals.h"

#include "cad/Shape.h"

TRemovals::TRemovals(size_t Count, uint64_t Generation)
    : FRemoved(Count, 0), FTree(Count + 1, 0), FGeneration(Generation), FStartGeneration(Generation) {}

void TRemovals::Remove(int Position) {
  if (Position < 0 || size_t(Position) >= Count() || FRemoved[size_t(Position)]) return;
  FRemoved[size_t(Position)] = 1;
  ++FTotal;
  // Tree slots are one-based: in a list of 8, removing position 2 starts at slot 3 and adds one to
  // slots 3, 4 and 8.
  for (size_t I = size_t(Position) + 1; I < FTree.size(); I += I & (~I + 1)) ++FTree[I];
}

int TRemovals::RemovedBelow(int Position) const {
  if (size_t(Position) >= Count()) return FTotal;
  int Below = 0;
  for (size_t I = size_t(Position); I > 0; I -= I & (~I + 1)) Below += FTree[I];
  return Below;
}

int TRemovals::LastWithId(const std::vector<std::unique_ptr<TMyShape>>& Shapes, uint32_t Id, TIdPositions& Table) {
  if (FStartHolds && Shapes.size() == Count()) {
    const int P = Table.Current(Shapes, Id, FStartGeneration);
    if (P < 0 || !FRemoved[size_t(P)]) return P;
  }
  if (FById.empty())
    for (size_t I = 0; I < Shapes.size() && I < Count(); ++I)
      if (!FRemoved[I]) FById[Shapes[I]->ShapeId()].push_back(int(I));
  const auto It = FById.find(Id);
  if (It == FById.end()) return -1;
  std::vector<int>& Positions = It->second;
  while (!Positions.empty() && FRemoved[size_t(Positions.back())]) Positions.pop_back();
  return Positions.empty() ? -1 : Positions.back();
}
