#pragma once
// The shapes a deletion has taken out of the list so far. While a deletion runs the shapes keep
// their list positions and are only marked here; one pass at its end closes the gaps and
// renumbers every reference, so that deleting n shapes renumbers once, not n times.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "cad/IdPositions.h"

class TRemovals {
 public:
  // Count is the length of the list the positions belong to; Generation is its generation
  // (TMyCAD::ShapeListChanged) when the deletion begins.
  TRemovals(size_t Count, uint64_t Generation);

  size_t Count() const { return FRemoved.size(); }
  int Total() const { return FTotal; }
  // False for a position outside the list.
  bool IsRemoved(int Position) const { return Position >= 0 && size_t(Position) < Count() && FRemoved[size_t(Position)]; }
  void Remove(int Position);
  // Where a position ends once the marked shapes are gone. References outside the list (the
  // list does not check what hosts and records write) move down by every removal below them,
  // and negative ones stay, as one-by-one removal would have left them.
  int NewPosition(int Position) const { return Position < 0 ? Position : Position - RemovedBelow(Position); }

  // The last position not yet removed whose shape has Id (as a search of the list from its
  // end would find it), -1 when there is none. While only the deletion changed the list, Table
  // answers for the list as the deletion found it (the positions stay until the end, and so do
  // the ids), so a deletion of a few shapes costs no walk over the list; when the shape it
  // names is removed already, or after a change Look was told of, the positions of every id are
  // gathered.
  int LastWithId(const std::vector<std::unique_ptr<TMyShape>>& Shapes, uint32_t Id, TIdPositions& Table);
  // Generation is the list's (TMyCAD::ShapeListChanged): a change since the last look may have
  // given shapes other ids, unless the deletion itself made it and says so with Keep.
  void Look(uint64_t Generation) {
    if (Generation != FGeneration) {
      FById.clear();
      FStartHolds = false;
    }
    FGeneration = Generation;
  }
  void Keep(uint64_t Generation) { FGeneration = Generation; }

 private:
  int RemovedBelow(int Position) const;

  std::vector<char> FRemoved;
  std::vector<int> FTree;  // Fenwick tree over FRemoved: removed positions below any position
  int FTotal = 0;
  uint64_t FGeneration = 0;
  const uint64_t FStartGeneration;
  bool FStartHolds = true;  // the list has changed only by this deletion's removals
  // Positions of the shapes of each id, ascending; the ones removed are dropped from the end.
  std::unordered_map<uint32_t, std::vector<int>> FById;
};
