#pragma once
// TMyGroup stands for a set of member shapes: its box surrounds them, and the members stay
// ordinary shapes of the control's list, tied to the group by their ParentIndex and the
// group's Children. The control paints, moves, turns, flips and scales the members with
// the group; the group itself draws only its label. TMyCombine is a group that connectors
// route around.

#include <string>

#include "cad/shapes/Rectangle.h"

class TMyGroup : public TMyRectangle {
 public:
  using TMyRectangle::TMyRectangle;
  std::string ClassName() const override { return "TMyGroup"; }

  // The box is never drawn; only the information label is.
  void Paint(TCanvas& Canvas) override;
};

class TMyCombine : public TMyGroup {
 public:
  using TMyGroup::TMyGroup;
  std::string ClassName() const override { return "TMyCombine"; }
};
