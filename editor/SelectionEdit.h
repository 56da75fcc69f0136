#pragma once
// Changes made to the selected shapes from outside the mouse tools, recorded in the edit
// history first, as the control records its own changes.

#include <cstdint>
#include <functional>

class TMyCAD;
class TMyShape;

enum class TReach : uint8_t {
  Selected,      // the selected shapes only (the control passes the change on to members)
  WithMembers    // the selected shapes and every member of the selected groups
};

// Records the selection as "ACT_CHANGE", applies Change, re-routes the connectors of the
// changed shapes and repaints. False, with nothing recorded, when nothing is selected.
bool ChangeSelection(TMyCAD& CAD, TReach Reach, const std::function<void(TMyShape&)>& Change);
