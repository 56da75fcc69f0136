#pragma once
// The references between shapes (group parents and members, attached connectors, connector
// ends) in a list read from outside: renumbered from the positions they were written with
// to positions in the new list, and checked before the list goes anywhere near a control.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/Shape.h"

// The new list position of a written position: -1 for a shape that is not in the list (a
// skipped or uncopied one: references to it are dropped), or throws for a position that
// cannot be named at all.
using TPositionMap = std::function<int(int Written, const char* What)>;

// Rewrites Shape's references through Map: a member or attached connector that is gone is
// left out, a parent that is gone leaves the shape at the top level, a connector end on a
// shape that is gone becomes a free end.
void RenumberLinks(TMyShape& Shape, const TPositionMap& Map);

// The first thing wrong with the links of Shapes (their list, in order), or an empty string;
// Culprit is then the position of the shape at fault. Checked: every reference names another
// shape of the list, a member's group lists it and it names its group, no group contains
// itself however deep, every coordinate is finite and within ±kMaxCoordinate
// (cad/platform/Limits.h), the angle finite.
std::string ShapeListProblem(const std::vector<TMyShape*>& Shapes, int& Culprit);
