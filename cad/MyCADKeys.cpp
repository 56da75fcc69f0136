// The keyboard: the built-in editing keys and the commands behind them.

#include "cad/MyCAD.h"
#include "cad/platform/Keys.h"

namespace {

bool Has(const TShiftState& Shift, TShiftStateItem Item) { return Shift.count(Item) > 0; }

}  // namespace

bool TMyCAD::KeyDown(uint16_t Key, const TShiftState& Shift) {
  if (!FBuiltInKeys || FAction == TCADAction::caNone) return false;
  const bool Ctrl = Has(Shift, TShiftStateItem::ssCtrl), ShiftDown = Has(Shift, TShiftStateItem::ssShift);
  if (Key == vkEscape) {
    if (CancelMouseAction()) return true;
    if (FSelected.empty()) return false;
    const std::vector<TRect> Unmarked = MarkedAreas(FSelected);
    ClearSelection();
    RepaintLater(Unmarked);
    return true;
  }
  if (Ctrl && Key == 'Z') return CancelMouseAction(), ShiftDown ? Redo() : Undo();
  if (Ctrl && Key == 'Y') return CancelMouseAction(), Redo();
  if (Ctrl && Key == 'A') return CancelMouseAction(), SelectAll(), true;
  if (Ctrl && Key == 'G') return CancelMouseAction(), ShiftDown ? UngroupSelected() : GroupSelected() != nullptr;
  if (Ctrl && Key == 'X') return CancelMouseAction(), CutSelection();
  if (Ctrl && Key == 'C') return CancelMouseAction(), CopySelection();
  if (Ctrl && Key == 'V') return CancelMouseAction(), PasteClipboard();
  if (Ctrl && Key == 'D') return CancelMouseAction(), DuplicateSelection();
  if (Ctrl) return false;
  if (Key == vkF2) return CancelMouseAction(), FSelected.size() == 1 && EditLabel(FSelected.front());
  if (Key == vkDelete || Key == vkBack) return CancelMouseAction(), DeleteSelected();
  if (Key < vkLeft || Key > vkDown) return false;
  CancelMouseAction();
  // Grid spacings are screen pixels, as is the Shift step: whatever the device scale, a step
  // moves as far on the page.
  const double DX = ShiftDown ? 1 : FGridOperation.GridWidth(), DY = ShiftDown ? 1 : FGridOperation.GridHeight();
  const long double Z = FZoom;
  switch (Key) {
    case vkLeft: return NudgeSelection(double(-DX / Z), 0);
    case vkRight: return NudgeSelection(double(DX / Z), 0);
    case vkUp: return NudgeSelection(0, double(-DY / Z));
    default: return NudgeSelection(0, double(DY / Z));
  }
}

// What a drag or a shape being drawn put on the canvas is painted over; the drawing and the
// selection are as they were before the press.
bool TMyCAD::CancelMouseAction() {
  const bool Drawing = FAction == TCADAction::caCreating && FDrawnShape;
  if (!FMousePressed && !Drawing) return false;
  TakeBackPreview();
  // Circles shown near a connector end would outlive the drag.
  HideLinkPointsNear();
  switch (FAction) {
    case TCADAction::caMoving:
    case TCADAction::caResizing:
    case TCADAction::caMovingInfo:
    case TCADAction::caRotating: FAction = FResumeAction; break;
    default: break;
  }
  FMousePressed = false;
  FUnderShape = nullptr;
  FChildShape = nullptr;
  DropDrawnShape();
  FSite->ReleaseMouse();
  // The repaint covers the routes previewed in XOR: a later release must not draw them again.
  FRoutePreview.clear();
  Repaint();
  return true;
}

bool TMyCAD::DeleteSelected() {
  std::vector<uint32_t> Ids;
  for (const TMyShape* S : FSelected)
    if (!S->FLocked) Ids.push_back(S->FShapeId);
  if (Ids.empty()) return false;
  TEditScope Edit(*this);
  DeleteShapes(Ids, true);
  RepaintAllLater();
  return true;
}

bool TMyCAD::NudgeSelection(double DX, double DY) {
  bool Unlocked = false;
  for (const TMyShape* S : FSelected) Unlocked = Unlocked || !S->FLocked;
  if (!Unlocked || (DX == 0 && DY == 0)) return false;
  TEditScope Edit(*this);
  RecordHistory(FSelected, "ACT_CHANGE");
  for (TMyShape* S : FSelected) MoveShape(S, DX, DY);
  UpdateLinkLinesOf(FSelected);
  FModified = true;
  RepaintAllLater();
  return true;
}

void TMyCAD::SelectAll() {
  ClearSelection();
  for (const auto& S : FShapes)
    if (!S->HasParent() && IsLayerVisible(S->FLayerId)) SelectShape(S.get());
  RepaintAllLater();
}
