// Operations that apply to a shape together with the members of its group.

#include "cad/MyCAD.h"

// The lock is tested for each shape by itself: an unlocked member of a locked group still moves,
// and a locked member stays put while its group moves. A null Shape, such as a child index that
// finds nothing, ends that branch.
void TMyCAD::MoveShape(TMyShape* Shape, double DX, double DY) {
  if (!Shape) return;
  ShapeChanged(*Shape);
  for (int I : Shape->FChildren) MoveShape(ShapeByIndex(I), DX, DY);
  if (!Shape->FLocked) Shape->OffsetBy(DX, DY);
  ShapeMoved(*Shape);
}

void TMyCAD::RotateShape(TMyShape* Shape, const TMyPoint& Center, double Angle) {
  if (!Shape) return;
  ShapeChanged(*Shape);
  if (!Shape->FLocked) Shape->RotateAround(Center, Angle);
  // Members turn about the same Center as the group, not their own, so the group keeps its
  // arrangement.
  for (int I : Shape->FChildren) RotateShape(ShapeByIndex(I), Center, Angle);
  ShapeMoved(*Shape);
}

// A group draws no preview of its own; its members show where it goes.
void TMyCAD::PreviewRotation(TCanvas& Canvas, TMyShape* Shape, long double Angle, const TMyPoint& Center) {
  if (!Shape) return;
  if (Shape->HasChildren()) {
    for (int I : Shape->FChildren) PreviewRotation(Canvas, ShapeByIndex(I), Angle, Center);
  } else if (!Shape->FLocked) {
    if (SmoothPreviews()) PreparePreviewPen(Canvas, Shape->Pen().Color());
    Shape->DrawRotatePreview(Canvas, Center, Angle);
  }
}

void TMyCAD::LockShape(TMyShape* Shape, bool Value) {
  if (!Shape) return;
  ShapeChanged(*Shape);
  for (int I : Shape->FChildren) LockShape(ShapeByIndex(I), Value);
  // Members get the flag too, because moving, rotating and flipping look at a shape's own lock and
  // not at its parent's.
  Shape->FLocked = Value;
}

template <typename Flip>
void TMyCAD::FlipTree(TMyShape& Shape, Flip FlipOne) {
  // The whole index is marked stale once per visited shape, where moving and rotating report each
  // shape through ShapeChanged and ShapeMoved.
  FShapeIndex.MarkStale();
  for (int I : Shape.FChildren)
    if (TMyShape* Member = ShapeByIndex(I)) FlipTree(*Member, FlipOne);
  if (!Shape.FLocked) FlipOne(Shape);
}

void TMyCAD::FlipShapeHorz(TMyShape* Shape) {
  // Connectors are refused only as the starting shape; FlipTree does not test for them among a
  // group's members.
  if (!Shape || Shape->IsConnector()) return;
  TEditScope Edit(*this);
  RecordHistory({Shape}, "ACT_CHANGE");
  FlipTree(*Shape, [this](TMyShape& S) {
    S.FlipHorz();
    UpdateLinkLines(&S);
  });
}

void TMyCAD::FlipShapeVert(TMyShape* Shape) {
  if (!Shape || Shape->IsConnector()) return;
  TEditScope Edit(*this);
  RecordHistory({Shape}, "ACT_CHANGE");
  FlipTree(*Shape, [this](TMyShape& S) {
    S.FlipVert();
    UpdateLinkLines(&S);
  });
}
