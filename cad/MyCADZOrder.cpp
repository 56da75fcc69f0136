// Z-order: moving the selected shapes, with their group trees, within the paint order.

#include <algorithm>

#include "cad/MyCAD.h"

// Four commands share one path through Reorder and differ only in the function that proposes the
// new order. SelectionUnits first labels every list position with the selected tree it belongs to,
// and the order function turns those labels into a list of old positions, bottom of the stack
// first. Reorder inverts that list, stops if nothing would move, and otherwise records the edit
// before PermuteShapes rearranges FShapes. The order functions are const and work on positions
// alone, so until then the drawing is untouched.
bool TMyCAD::BringToFront() { return Reorder("ACT_BRINGTOFRONT", &TMyCAD::FrontOrder); }

bool TMyCAD::SendToBack() { return Reorder("ACT_SENDTOBACK", &TMyCAD::BackOrder); }

bool TMyCAD::BringForward() { return Reorder("ACT_BRINGTOFRONTBYSTEP", &TMyCAD::ForwardOrder); }

bool TMyCAD::SendBackward() { return Reorder("ACT_SENDTOBACKBYSTEP", &TMyCAD::BackwardOrder); }

bool TMyCAD::Reorder(const std::string& Action, TArrangement Arrange) {
  if (FSelected.empty()) return false;
  TEditScope Edit(*this);
  const std::vector<int> Order = (this->*Arrange)(SelectionUnits());
  std::vector<int> NewPosition(Order.size());
  bool Moved = false;
  for (size_t J = 0; J < Order.size(); ++J) {
    // Order gives the old position for each new place; PermuteShapes needs the inverse. Order {1,
    // 2, 0} becomes NewPosition {2, 0, 1}.
    NewPosition[size_t(Order[J])] = int(J);
    Moved = Moved || Order[J] != int(J);
  }
  // Leaving before RecordHistory keeps a command that moves nothing, such as raising the topmost
  // shape, from being recorded.
  if (!Moved) return false;
  RecordHistory(FSelected, Action);
  PermuteShapes(NewPosition);
  FModified = true;
  Invalidate();
  return true;
}

// Gives -1 for a shape outside the selection, else the index in FSelected of the tree that reached
// it first. A child selected ahead of its group therefore keeps a unit of its own.
std::vector<int> TMyCAD::SelectionUnits() const {
  std::vector<int> UnitOf(FShapes.size(), -1);
  const auto Mark = [&](auto& Self, int I, int Unit, int Depth) -> void {
    if (I < 0 || I >= ShapeCount() || UnitOf[size_t(I)] >= 0 || Depth > ShapeCount()) return;
    UnitOf[size_t(I)] = Unit;
    for (int C : FShapes[size_t(I)]->FChildren) Self(Self, C, Unit, Depth + 1);
  };
  for (size_t U = 0; U < FSelected.size(); ++U) Mark(Mark, FSelected[U]->FIndex, int(U), 0);
  return UnitOf;
}

std::vector<int> TMyCAD::RootPositions() const {
  std::vector<int> Roots(FShapes.size());
  for (size_t I = 0; I < FShapes.size(); ++I) Roots[I] = RootShape(FShapes[I].get())->FIndex;
  return Roots;
}

// Stable, so both halves keep their relative order: units {0, -1, 1, -1} give {1, 3, 0, 2}.
std::vector<int> TMyCAD::FrontOrder(const std::vector<int>& UnitOf) const {
  std::vector<int> Order(UnitOf.size());
  for (size_t I = 0; I < Order.size(); ++I) Order[I] = int(I);
  std::stable_partition(Order.begin(), Order.end(), [&](int I) { return UnitOf[size_t(I)] < 0; });
  return Order;
}

std::vector<int> TMyCAD::BackOrder(const std::vector<int>& UnitOf) const {
  std::vector<int> Order(UnitOf.size());
  for (size_t I = 0; I < Order.size(); ++I) Order[I] = int(I);
  std::stable_partition(Order.begin(), Order.end(), [&](int I) { return UnitOf[size_t(I)] >= 0; });
  return Order;
}

// Each selected tree, the topmost first, moves above the tree of the next unselected shape
// over it; selected trees never pass each other.
std::vector<int> TMyCAD::ForwardOrder(const std::vector<int>& UnitOf) const {
  std::vector<int> Order(UnitOf.size());
  for (size_t I = 0; I < Order.size(); ++I) Order[I] = int(I);
  const std::vector<int> Roots = RootPositions();
  std::vector<int> Units;
  // Walked from the top, so an upper tree has already moved when the one below it looks for room.
  // With 0 and 1 selected of three single shapes, 1 goes first and the result is {2, 0, 1}.
  for (auto It = Order.rbegin(); It != Order.rend(); ++It)
    if (const int U = UnitOf[size_t(*It)]; U >= 0 && std::find(Units.begin(), Units.end(), U) == Units.end())
      Units.push_back(U);
  for (int U : Units) {
    const auto InUnit = [&](int I) { return UnitOf[size_t(I)] == U; };
    const auto Last = std::find_if(Order.rbegin(), Order.rend(), InUnit).base() - 1;
    const auto Next = std::find_if_not(Last + 1, Order.end(), InUnit);
    if (Next == Order.end() || UnitOf[size_t(*Next)] >= 0) continue;
    // Roots is indexed by old position, which is what Order holds, so it stays valid while Order
    // is rearranged.
    const int Root = Roots[size_t(*Next)];
    // One past the topmost shape of the neighbour's tree, so the unit lands above all of it, not
    // between its members.
    const auto Above = std::find_if(Order.rbegin(), Order.rend(), [&](int I) { return Roots[size_t(I)] == Root; }).base();
    std::vector<int> Moved;
    std::copy_if(Order.begin(), Above, std::back_inserter(Moved), [&](int I) { return !InUnit(I); });
    std::copy_if(Order.begin(), Above, std::back_inserter(Moved), InUnit);
    std::copy(Above, Order.end(), std::back_inserter(Moved));
    Order = std::move(Moved);
  }
  return Order;
}

std::vector<int> TMyCAD::BackwardOrder(const std::vector<int>& UnitOf) const {
  std::vector<int> Order(UnitOf.size());
  for (size_t I = 0; I < Order.size(); ++I) Order[I] = int(I);
  const std::vector<int> Roots = RootPositions();
  std::vector<int> Units;
  // Mirrors ForwardOrder: the lowest tree goes first to clear the way for those above.
  for (int I : Order)
    if (const int U = UnitOf[size_t(I)]; U >= 0 && std::find(Units.begin(), Units.end(), U) == Units.end())
      Units.push_back(U);
  for (int U : Units) {
    const auto InUnit = [&](int I) { return UnitOf[size_t(I)] == U; };
    const auto First = std::find_if(Order.begin(), Order.end(), InUnit);
    const auto Prev = std::find_if_not(std::make_reverse_iterator(First), Order.rend(), InUnit);
    if (Prev == Order.rend() || UnitOf[size_t(*Prev)] >= 0) continue;
    const int Root = Roots[size_t(*Prev)];
    // The unit lies wholly above this point, so copying the prefix unchanged loses or repeats none
    // of it.
    const auto Below = std::find_if(Order.begin(), Order.end(), [&](int I) { return Roots[size_t(I)] == Root; });
    std::vector<int> Moved(Order.begin(), Below);
    std::copy_if(Below, Order.end(), std::back_inserter(Moved), InUnit);
    std::copy_if(Below, Order.end(), std::back_inserter(Moved), [&](int I) { return !InUnit(I); });
    Order = std::move(Moved);
  }
  return Order;
}

// NewPosition must be a permutation: a repeated target would leave an empty slot that the second
// loop dereferences.
void TMyCAD::PermuteShapes(const std::vector<int>& NewPosition) {
  std::vector<std::unique_ptr<TMyShape>> Rebuilt(FShapes.size());
  for (size_t I = 0; I < FShapes.size(); ++I) Rebuilt[size_t(NewPosition[I])] = std::move(FShapes[I]);
  for (size_t J = 0; J < Rebuilt.size(); ++J) {
    // Even a shape that stays put may refer to one that moved, so all are renumbered.
    RemapReferences(*Rebuilt[J], NewPosition);
    Rebuilt[J]->FIndex = int(J);
  }
  FShapes = std::move(Rebuilt);
  ShapeListChanged();
  FShapeIndex.MarkStale();
}
