// Dragging with the mouse: moving the selection, moving an information label and turning a
// shape. While the button is held only previews are drawn (XOR outlines, or smoothed ones
// over a kept screen); the drawing changes once, at the release, with a history record
// where the change can be undone.

#include "cad/DirtyRegion.h"
#include "cad/MyCAD.h"
#include "cad/geometry.h"

namespace {

// Where the label marker shows while the mouse is at P: the marker keeps the offset the
// press had from the label's anchor.
TMyPoint InfoMarkerAt(const TPoint& P, const TMyPoint& InfoPos, const TPoint& Down) {
  return TMyPoint{float(P.X + ((long double)InfoPos.X - Down.X)), float(P.Y + ((long double)InfoPos.Y - Down.Y))};
}

}  // namespace

// Moves the drag point so that the selection's bounds, moved with it, snap.
void TMyCAD::SnapMovedSelection(int& X, int& Y) {
  TMyShapeRect B = ShapesScreenBounds(FSelected, SelectedCount() - 1);
  const TPoint Free = Point(X, Y);
  if (FSnap || FSnapShape) {
    TRect R = ShapeRectToRect(B);
    OffsetRect(R, X - FDownPoint.X, Y - FDownPoint.Y);
    SnapRect(R, X, Y);
  }
  if (!FSnapToShapes) return;
  const float DX = float(Free.X - FDownPoint.X), DY = float(Free.Y - FDownPoint.Y);
  B = {B.MinX + DX, B.MinY + DY, B.MaxX + DX, B.MaxY + DY};
  GuideDragPoint(B, Free, true, TGuideAxes::Both, X, Y);
}

void TMyCAD::MovingMove(int X, int Y) {
  const TPoint Old = FCurPoint;
  FGuideSnap = {};
  if ((FSnap || FSnapShape || FSnapToShapes) && Point(X, Y) != FDownPoint) SnapMovedSelection(X, Y);
  if (FLockBound) {
    FCurPoint = Point(X, Y);
    LockSelectionInside();
  }
  const bool Xor = !SmoothPreviews();
  if (Xor) PrepareXorDotCanvas(Canvas());
  // A copy: the dragging handler may change the selection or delete shapes.
  const TArrMyShape Moving = FSelected;
  for (TMyShape* S : Moving) {
    if (!IsSelected(S)) continue;
    const bool Trace = Xor && FDragTrace && !S->FLocked;
    if (Trace) S->DrawMovePreview(Canvas(), FDownPoint, Old);
    FCurPoint = Point(X, Y);
    ApplyDragMode(FDownPoint, FCurPoint);
    FireUserPointEvent(OnShapeMouseDragging, S, FCurPoint);
    if (Trace) S->DrawMovePreview(Canvas(), FDownPoint, FCurPoint);
  }
  if (!Xor && FDragTrace) DrawMoveGhost();
  if (FDragTrace) PreviewMovedRoutes(FCurPoint);
  ShowGuides();
}

// Keeps the mouse where the selection's bounds stay inside the control.
void TMyCAD::LockSelectionInside() {
  if (FSelected.empty() || !FCurShape || FCurShape->FHotIndex != -1) return;
  const TMyShapeRect B = ShapesScreenBounds(FSelected, SelectedCount() - 1);
  const int DL = RoundToInt(FDownPoint.X - (long double)B.MinX);
  const int DT = RoundToInt(FDownPoint.Y - (long double)B.MinY);
  const int DR = RoundToInt(B.MaxX - (long double)FDownPoint.X);
  const int DB = RoundToInt(B.MaxY - (long double)FDownPoint.Y);
  const TPoint O = FSite->ClientOrigin();
  ConfineCursor(Rect(O.X + DL, O.Y + DT, O.X + FWidth - DR, O.Y + FHeight - DB));
}

// Only what the move changed is repainted: the selection and its connectors where they were
// and where they are, and the outlines the drag left on the screen.
void TMyCAD::MovingRelease(int X, int Y) {
  HideGuides();
  EndRoutePreview();
  ApplyDragMode(FDownPoint, FCurPoint);
  TDirtyRegion Dirty;
  for (const TMyShape* S : FSelected) {
    Dirty.AddBefore(*this, *S);
    if (FDragTrace) Dirty.AddShifted(*this, *S, FCurPoint.X - FDownPoint.X, FCurPoint.Y - FDownPoint.Y);
  }
  if (FCurPoint != FDownPoint) {
    FModified = true;
    if (FSnap || FSnapShape || FSnapToShapes) {
      SnapMovedSelection(X, Y);
      FCurPoint = Point(X, Y);
      ApplyDragMode(FDownPoint, FCurPoint);
    }
    // The guides' fraction of a pixel makes the bounds meet exactly, unless the drag mode
    // took the snapped point back.
    const TMyPoint Rest = FCurPoint == Point(X, Y) ? FGuideRest : TMyPoint{};
    FGuideRest = {};
    RecordHistory(FSelected, "ACT_CHANGE");
    MoveSelection(FCurPoint.X - FDownPoint.X + (double)Rest.X, FCurPoint.Y - FDownPoint.Y + (double)Rest.Y);
    // The host may still shift the result: the selection follows its change of the point.
    const TPoint Saved = FCurPoint;
    FireUserPointEvent(OnShapeMouseDragged, FCurShape, FCurPoint);
    if (FCurPoint != Saved) MoveSelection(FCurPoint.X - Saved.X, FCurPoint.Y - Saved.Y);
  }
  for (const TMyShape* S : FSelected) Dirty.AddAfter(*this, *S);
  FAction = FResumeAction;
  RepaintLater(Dirty.Rects(*this));
}

void TMyCAD::MoveSelection(double DX, double DY) {
  for (TMyShape* S : FSelected) MoveShape(S, DX, DY);
  for (TMyShape* S : FSelected) UpdateLinkLines(S);
}

// The erasing marker is drawn with the same pen as the one it erases, so that no stray
// marker is left behind whatever the canvas held before.
void TMyCAD::InfoMove(int X, int Y) {
  if (!FCurShape) return;
  const bool Xor = !SmoothPreviews();
  if (Xor) {
    PrepareXorDotCanvas(Canvas());
    FCurShape->DrawInfoHandle(Canvas(), InfoMarkerAt(FCurPoint, FCurShape->FInfoPos, FDownPoint));
  }
  FCurPoint = Point(X, Y);
  BeginPreviewFrame();
  if (!Xor) PreparePreviewPen(Canvas(), FCurShape->Pen().Color());
  FCurShape->DrawInfoHandle(Canvas(), InfoMarkerAt(FCurPoint, FCurShape->FInfoPos, FDownPoint));
}

// The label moves without a history record and without an event.
void TMyCAD::InfoRelease(int X, int Y) {
  // A click on the label marker leaves the label where it is.
  if (FCurShape && !ReleasedWherePressed(X, Y)) {
    FModified = true;
    // Not a history record, but an edit the user can take back.
    NoteEdit({FCurShape}, "ACT_CHANGE");
    const long double Z = DeviceZoom();
    FCurShape->FInfoPos = TMyPoint{float(FCurPoint.X / Z), float(FCurPoint.Y / Z)};
  }
  FAction = FResumeAction;
  Invalidate();
}

// The preview turns about the centre of the shape's root, by the angle the release would
// apply, so that what is shown is what happens.
void TMyCAD::RotatingMove(int X, int Y) {
  if (!FCurShape) return;
  const TMyPoint C = RootShape(FCurShape)->GetScreenCenter();
  auto Preview = [&] {
    const long double A = FCurShape->AngleBetween(PointToMyPoint(FDownPoint), PointToMyPoint(FCurPoint), C);
    PreviewRotation(Canvas(), FCurShape, A, C);
  };
  const bool Xor = !SmoothPreviews();
  if (Xor) {
    PrepareXorDotCanvas(Canvas());
    Preview();
  }
  FCurPoint = Point(X, Y);
  FireUserPointEvent(OnShapeMouseRotating, FCurShape, FCurPoint);
  BeginPreviewFrame();
  Preview();
}

void TMyCAD::RotatingRelease(int X, int Y) {
  // A click on a handle turns nothing.
  if (FCurShape && !ReleasedWherePressed(X, Y)) {
    FModified = true;
    RecordHistory({FCurShape}, "ACT_CHANGE");
    const TMyPoint Cl = RootShape(FCurShape)->GetCenter();
    const long double Z = DeviceZoom();
    const TMyPoint C = {float(Cl.X * Z), float(Cl.Y * Z)};
    const long double A = FCurShape->AngleBetween(PointToMyPoint(FDownPoint), PointToMyPoint(FCurPoint), C);
    RotateShape(FCurShape, Cl, double(A));
    UpdateLinkLines(FCurShape);
    // The host hears where the mouse ended; the turn is already done.
    TPoint Ended = FCurPoint;
    FireUserPointEvent(OnShapeMouseRotated, FCurShape, Ended);
  }
  FAction = FResumeAction;
  Invalidate();
}
