// Editing labels in place: which shape a key or double click opens, and the box the site
// puts its editor over.

#include "cad/LabelDrawing.h"
#include "cad/MyCAD.h"

bool TMyCAD::EditLabel(TMyShape* Shape, const std::string& Typed) {
  if (!Shape || !TakesLabel(*Shape) || Shape->Locked() || Shape->PointCount() == 0) return false;
  FSite->EditLabel(*Shape, LabelEditBox(*Shape), Typed);
  return true;
}

// Control characters (Enter, Tab, Escape, Delete) are no text to start a label with.
bool TMyCAD::KeyPress(const std::string& Text) {
  if (!FBuiltInKeys || FAction == TCADAction::caNone || FSelected.size() != 1 || Text.empty()) return false;
  const auto First = static_cast<unsigned char>(Text.front());
  if (First < 0x20 || First == 0x7F) return false;
  return EditLabel(FSelected.front(), Text);
}
