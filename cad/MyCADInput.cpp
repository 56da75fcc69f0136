// The common frame of the control's mouse handlers. The host's own mouse events fire
// around what the control does; in between, the action state decides what a press, a move
// and a release mean. Only the left button starts anything.

#include "cad/MyCAD.h"

void TMyCAD::MouseDown(TMouseButton Button, const TShiftState& Shift, int X, int Y) {
  TEditScope Edit(*this);
  TakeBackPreview();
  FireEvent(OnMouseDown, this, Button, Shift, X, Y);
  if (Button != TMouseButton::mbLeft || FAction == TCADAction::caNone) return;
  FPressPoint = FDownPoint = Point(X, Y);
  FCurPoint = FDownPoint;
  FGuides.Reset();
  FMousePressed = true;
  FChildShape = nullptr;
  FUnderShape = nullptr;
  switch (FAction) {
    case TCADAction::caCreating: CreationPress(Shift, X, Y); break;
    case TCADAction::caSelecting:
    case TCADAction::caRotateSelecting: SelectionPress(Shift); break;
    default: break;
  }
}

void TMyCAD::MouseMove(const TShiftState& Shift, int X, int Y) {
  TEditScope Edit(*this);
  // The last frame's smoothed preview comes off before anything draws on the screen.
  TakeBackPreview();
  FireEvent(OnMouseMove, this, Shift, X, Y);
  if (FAction == TCADAction::caNone) return;
  if (FAction == TCADAction::caCreating) {
    CreationMove(Shift, X, Y);
  } else if (FAction == TCADAction::caSelecting || FAction == TCADAction::caRotateSelecting) {
    CursorEffect(X, Y);
    if (!FMousePressed) HoverSearch(X, Y);
  }
  ShowXY(X, Y);
  if (FMousePressed) {
    ConfineToControl();
    DragStep(Shift, X, Y);
  }
  // Only a drag or a shape being drawn has put a preview on the canvas.
  if (FMousePressed || (FAction == TCADAction::caCreating && FCurShape)) ShowPreview();
  // Handles and circles drawn on the screen later stay crisp.
  Canvas().SetAntialiased(false);
}

void TMyCAD::MouseUp(TMouseButton Button, const TShiftState& Shift, int X, int Y) {
  TEditScope Edit(*this);
  TakeBackPreview();
  if (FMousePressed) {
    HideLinkPointsNear();
    FCurPoint = Point(X, Y);
    if (!ChildShapeRelease() && !ClickThroughRelease()) {
      ReleaseStep(Button, Shift, X, Y);
      FMousePressed = false;
      ReleaseMouse();
    }
    FUnderShape = nullptr;
  }
  FireEvent(OnMouseUp, this, Button, Shift, X, Y);
}

void TMyCAD::DragStep(const TShiftState& Shift, int X, int Y) {
  switch (FAction) {
    case TCADAction::caSelecting:
    case TCADAction::caRotateSelecting: RubberBandMove(X, Y); break;
    case TCADAction::caResizing: ResizingMove(Shift, X, Y); break;
    case TCADAction::caMoving: MovingMove(X, Y); break;
    case TCADAction::caMovingInfo: InfoMove(X, Y); break;
    case TCADAction::caRotating: RotatingMove(X, Y); break;
    case TCADAction::caDraggingWhole: DragWholeMove(X, Y); break;
    case TCADAction::caSlidingLabel: LabelSlideMove(X, Y); break;
    default: break;
  }
}

void TMyCAD::ReleaseStep(TMouseButton Button, const TShiftState& Shift, int X, int Y) {
  switch (FAction) {
    case TCADAction::caCreating:
      // Another button's release only ends the tracking of the left press.
      if (Button == TMouseButton::mbLeft) CreationRelease(Button, Shift, X, Y);
      break;
    case TCADAction::caSelecting:
    case TCADAction::caRotateSelecting: RubberBandRelease(); break;
    case TCADAction::caResizing: ResizingRelease(Shift, X, Y); break;
    case TCADAction::caMoving: MovingRelease(X, Y); break;
    case TCADAction::caMovingInfo: InfoRelease(X, Y); break;
    case TCADAction::caRotating: RotatingRelease(X, Y); break;
    case TCADAction::caDraggingWhole: DragWholeRelease(); break;
    case TCADAction::caSlidingLabel: LabelSlideRelease(X, Y); break;
    // Removing a vertex takes the press point, adding one the release point.
    case TCADAction::caRemovingPoint: RemovePointRelease(); break;
    case TCADAction::caAddingPoint: AddPointRelease(); break;
    default: break;
  }
}

void TMyCAD::DblClick() {
  TEditScope Edit(*this);
  FireEvent(OnDblClick, this);
  if (FShapeTool == TDrawTool::SpSelecting && FSelected.size() == 1) EditLabel(FSelected.front());
}

void TMyCAD::MouseEnter() { FireEvent(OnMouseEnter, this); }

void TMyCAD::MouseLeave() { FireEvent(OnMouseLeave, this); }
