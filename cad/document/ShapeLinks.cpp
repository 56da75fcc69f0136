/*
 * Turns the numbers shapes use to refer to each other into positions in a new list, then looks for
 * faults in that list. The check uses the stored numbers directly as indexes into the vector it is
 * given, so numbers written under another scheme have to be renumbered first. In both steps -1
 * stands for no reference: a top-level shape or a free connector end.
 */
#include "cad/document/ShapeLinks.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "cad/platform/Limits.h"

namespace {

// False, with Result untouched, when every entry maps to itself (a document read whole): the
// list then stays as it is, without a copy.
bool RenumberList(const TMyShapeNo& List, const TPositionMap& Map, const char* What, TMyShapeNo& Result) {
  // With entries 0, 1, 5, 7, where 5 is gone and 7 becomes 5, Same stops at 2 and Result ends as
  // 0, 1, 5. The entry that stops this scan goes through Map again in the loop below.
  size_t Same = 0;
  while (Same < List.size() && Map(List[Same], What) == List[Same]) ++Same;
  if (Same == List.size()) return false;
  Result.assign(List.begin(), List.begin() + std::ptrdiff_t(Same));
  for (size_t K = Same; K < List.size(); ++K)
    if (const int I = Map(List[K], What); I >= 0) Result.push_back(I);
  return true;
}

// -1 bypasses Map, which may throw for a position it cannot name.
int RenumberOne(int Written, const TPositionMap& Map, const char* What) { return Written == -1 ? -1 : Map(Written, What); }

// NaN fails both comparisons.
bool InRange(float V) { return V >= -kMaxCoordinate && V <= kMaxCoordinate; }

// What is wrong with P, nullptr for nothing; the message is built only for a fault.
const char* PointFault(const TMyPoint& P) {
  if (!std::isfinite(P.X) || !std::isfinite(P.Y)) return " is not a finite number";
  if (!InRange(P.X) || !InRange(P.Y)) return " lies outside the coordinate range";
  return nullptr;
}

std::string CoordinateProblem(const TMyShape& S) {
  for (int I = 0; I < S.PointCount(); ++I)
    if (const char* Fault = PointFault(S.GetPoint(I))) return "point " + std::to_string(I) + Fault;
  for (int I = 0; I < S.LinkPointCount(); ++I)
    if (const char* Fault = PointFault(S.GetLinkPoint(I))) return "connection point " + std::to_string(I) + Fault;
  if (const char* Fault = PointFault(S.InfoPos())) return std::string("label position") + Fault;
  // The angle has no range limit, only the demand to be finite.
  if (!std::isfinite(S.Angle())) return "angle is not a finite number";
  return {};
}

bool InList(int I, size_t N) { return I >= 0 && size_t(I) < N; }

std::string GroupProblem(const std::vector<TMyShape*>& Shapes, int Self) {
  const TMyShape& S = *Shapes[size_t(Self)];
  const int Parent = S.ParentIndex();
  if (Parent == Self) return "group contains itself";
  if (Parent != -1) {
    if (!InList(Parent, Shapes.size())) return "group " + std::to_string(Parent) + " out of range";
    const TMyShapeNo& Siblings = Shapes[size_t(Parent)]->Children();
    if (std::find(Siblings.begin(), Siblings.end(), Self) == Siblings.end())
      return "its group " + std::to_string(Parent) + " does not list it as a member";
  }
  std::set<int> Seen;
  for (int C : S.Children()) {
    if (C == Self) return "group contains itself";
    if (!InList(C, Shapes.size())) return "member " + std::to_string(C) + " out of range";
    // The parent test below cannot catch a repeated member, since both entries name the same shape
    // with the same parent.
    if (!Seen.insert(C).second) return "member " + std::to_string(C) + " listed twice";
    if (Shapes[size_t(C)]->ParentIndex() != Self) return "member " + std::to_string(C) + " belongs to another group";
  }
  // Consistent parents and members still allow a loop of groups; it must end at the top.
  int Up = Parent;
  for (size_t Steps = 0; Up != -1; ++Steps) {
    // The step limit catches a loop that Self hangs from without being part of it: if 0 is in 1,
    // and 1 and 2 are each other's parent, the walk never returns to 0 and stops at step 3 of a
    // three-shape list.
    if (Steps >= Shapes.size() || Up == Self) return "group contains itself";
    Up = Shapes[size_t(Up)]->ParentIndex();
  }
  return {};
}

std::string ConnectorProblem(const std::vector<TMyShape*>& Shapes, int Self) {
  const TMyShape& S = *Shapes[size_t(Self)];
  // The control skips entries that name no connector, so such a stale entry is kept as it is.
  for (int L : S.LinkedLines())
    if (!InList(L, Shapes.size())) return "attached connector " + std::to_string(L) + " out of range";
  if (!S.IsConnector()) return {};
  int StartShape, StartLink, EndShape, EndLink;
  S.GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  for (int End : {StartShape, EndShape})
    if (End != -1 && (!InList(End, Shapes.size()) || End == Self))
      return "connector end on shape " + std::to_string(End) + " out of range";
  return {};
}

}  // namespace

// An exception from Map passes through and leaves the references handled before it already
// rewritten.
void RenumberLinks(TMyShape& Shape, const TPositionMap& Map) {
  Shape.SetParentIndex(RenumberOne(Shape.ParentIndex(), Map, "group"));
  TMyShapeNo Renumbered;
  if (RenumberList(Shape.Children(), Map, "member", Renumbered)) Shape.SetChildren(Renumbered);
  // Renumbered can be reused because RenumberList replaces its contents whenever it returns true.
  if (RenumberList(Shape.LinkedLines(), Map, "attached connector", Renumbered)) Shape.SetLinkedLines(Renumbered);
  if (!Shape.IsConnector()) return;
  int StartShape, StartLink, EndShape, EndLink;
  Shape.GetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
  StartShape = RenumberOne(StartShape, Map, "connector start");
  EndShape = RenumberOne(EndShape, Map, "connector end");
  // A connection point number means nothing without its shape, so both are cleared together.
  if (StartShape < 0) StartLink = -1;
  if (EndShape < 0) EndLink = -1;
  Shape.SetConnectorEnds(StartShape, StartLink, EndShape, EndLink);
}

std::string ShapeListProblem(const std::vector<TMyShape*>& Shapes, int& Culprit) {
  for (size_t I = 0; I < Shapes.size(); ++I) {
    // Set before the checks so that it is right on an early return. When two shapes disagree, the
    // earlier one is blamed: if shape 0 names group 3 and 3 does not list it, Culprit is 0.
    Culprit = int(I);
    std::string Problem = CoordinateProblem(*Shapes[I]);
    if (Problem.empty()) Problem = GroupProblem(Shapes, int(I));
    if (Problem.empty()) Problem = ConnectorProblem(Shapes, int(I));
    if (!Problem.empty()) return Problem;
  }
  Culprit = -1;
  return {};
}
