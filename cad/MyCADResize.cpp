// Resizing with the mouse: the handle drag with its preview, the Shift constraint, and the
// resize itself for groups (members scaled with the box) and for single shapes (the label
// keeps its place relative to the box).

#include <cmath>

#include "cad/MyCAD.h"
#include "cad/ShapeClasses.h"
#include "cad/geometry.h"

namespace {

// Turning by 0 is skipped: it would only add rounding noise to the points.
void TurnBy(TMyShape* S, float Angle) {
  if (Angle != 0) S->SetAngle(Angle);
}

int SignOf(long double V) { return (V > 0) - (V < 0); }

}  // namespace

void TMyCAD::ResizingMove(const TShiftState& Shift, int X, int Y) {
  TMyShape* S = FCurShape;
  if (!S || S->FLocked || !S->ResizeEnable()) return;
  const bool Xor = !SmoothPreviews();
  if (Xor) {
    PrepareXorDotCanvas(Canvas());
    S->DrawResizePreview(Canvas(), FDownPoint, FCurPoint);
  }
  FCurPoint = Point(X, Y);
  FGuideSnap = {};
  if (!S->IsConnector()) SnapResizePoint(FCurPoint);
  ConstrainResizePoint(Shift, S, FCurPoint);
  const TPoint Saved = FCurPoint;
  FireUserPointEvent(OnShapeMouseResizing, S, FCurPoint);
  if (DropsSideHandleChange()) FCurPoint = Saved;
  if (Xor) {
    S->DrawResizePreview(Canvas(), FDownPoint, FCurPoint);
    if (FDragTrace) PreviewResizedRoutes(FCurPoint);
    // The next frame erases this outline with the link found here, so it is found after.
    if (S->IsConnector()) TrackLinkPoint(FCurPoint.X, FCurPoint.Y);
  } else {
    // The circles near the mouse toggle on the screen without a preview.
    if (S->IsConnector()) TrackLinkPoint(FCurPoint.X, FCurPoint.Y);
    BeginPreviewFrame();
    PreparePreviewPen(Canvas(), S->Pen().Color());
    S->DrawResizePreview(Canvas(), FDownPoint, FCurPoint);
    if (FDragTrace) PreviewResizedRoutes(FCurPoint);
  }
  std::string Text;
  S->GetSizeText(FDownPoint, FCurPoint, Text);
  ShowValue(Text);
  ShowGuides();
}

void TMyCAD::SnapResizePoint(TPoint& P) {
  const TPoint Free = P;
  SnapPoint(P.X, P.Y);
  if (!FSnapToShapes) return;
  // A box's side handle moves its side only: it snaps, and shows a guide, along that way.
  TGuideAxes Axes = TGuideAxes::Both;
  if (FCurShape && IsBoxShape(FCurShape) && FCurShape->FHotIndex >= 4) {
    const TMyPoint C = FCurShape->GetScreenCenter();
    Axes = std::fabs(FDownPoint.X - C.X) > std::fabs(FDownPoint.Y - C.Y) ? TGuideAxes::X : TGuideAxes::Y;
  }
  const float X = float(Free.X), Y = float(Free.Y);
  GuideDragPoint({X, Y, X, Y}, Free, false, Axes, P.X, P.Y);
}

void TMyCAD::ResizingRelease(const TShiftState& Shift, int X, int Y) {
  HideGuides();
  EndRoutePreview();
  // A click on a handle only picks it: the handle would otherwise jump to the mouse.
  if (ReleasedWherePressed(X, Y)) {
    FAction = FResumeAction;
    Invalidate();
    return;
  }
  FModified = true;
  if (FShapeTool != TDrawTool::SpLinkLine) SnapResizePoint(FCurPoint);
  if (TMyShape* S = FCurShape) {
    RecordHistory({S}, "ACT_CHANGE");
    const bool Box = IsBoxShape(S);
    if (!S->IsConnector()) {
      const int H = S->FHotIndex;
      FDownPoint = MyPointToPoint(S->GetScreenPoint(Box && H >= 4 ? H - 4 : H));
    }
    ConstrainResizePoint(Shift, S, FCurPoint);
    ResizeShape(S, FDownPoint, FCurPoint);
    // A box is resized once more to where the host's handler puts the point.
    if (Box && OnShapeMouseResized) ResizeShape(S, FCurPoint, FDownPoint);
    const TPoint Saved = FCurPoint;
    FireUserPointEvent(OnShapeMouseResized, S, FCurPoint);
    if (Box && OnShapeMouseResized) {
      if (DropsSideHandleChange()) FCurPoint = Saved;
      ResizeShape(S, FDownPoint, FCurPoint);
    }
    UpdateLinkLines(S);
  }
  FAction = FResumeAction;
  Invalidate();
}

// A box dragged by a side handle takes the host's change of the point only when it asks for it.
bool TMyCAD::DropsSideHandleChange() const {
  const auto* Box = dynamic_cast<const TMyRectangle*>(FCurShape);
  return Box && Box->FHotIndex > 3 && !Box->AssociateSideResizing();
}

// With Shift a box dragged by a corner stays square in its own frame, and a straight line
// dragged by an end stays horizontal or vertical.
void TMyCAD::ConstrainResizePoint(const TShiftState& Shift, TMyShape* Shape, TPoint& Pt) const {
  if (!HasShift(Shift) || !Shape) return;
  const int H = Shape->FHotIndex;
  if (IsStraightLineClass(Shape) && Shape->PointCount() == 2 && (H == 0 || H == 1)) {
    const TMyPoint E = Shape->GetScreenPoint(1 - H);
    if (std::fabs(Pt.X - E.X) >= std::fabs(Pt.Y - E.Y))
      Pt.Y = RoundToInt(E.Y);
    else
      Pt.X = RoundToInt(E.X);
    return;
  }
  if (!IsBoxShape(Shape) || H < 0 || H > 3) return;
  const TMyPoint C = Shape->GetScreenCenter();
  const float A = Shape->Angle();
  TMyPoint Oc, Hc, Q;
  RotatePoint(Shape->GetScreenPoint((H + 2) % 4), C, Oc, -A);
  RotatePoint(Shape->GetScreenPoint(H), C, Hc, -A);
  RotatePoint(PointToMyPoint(Pt), C, Q, -A);
  // The grabbed corner's diagonal through the opposite corner, taken from the box itself:
  // which corner is top-left depends on the direction the box was drawn in.
  int S = SignOf(((long double)Hc.X - Oc.X) * ((long double)Hc.Y - Oc.Y));
  if (S == 0) S = H % 2 == 0 ? 1 : -1;
  TPoint P = MyPointToPoint(Q);
  const long double DX = P.X - (long double)Oc.X, DY = P.Y - (long double)Oc.Y;
  if (std::fabs(DY) >= std::fabs(DX))
    P.Y = RoundToInt(Oc.Y + S * DX);
  else
    P.X = RoundToInt(Oc.X + S * DY);
  TMyPoint R;
  RotatePoint(PointToMyPoint(P), C, R, A);
  Pt = MyPointToPoint(R);
}

void TMyCAD::ResizeShape(TMyShape* Shape, const TPoint& FromPt, const TPoint& ToPt) {
  if (!Shape || !FCurShape || FCurShape->FLocked || !FCurShape->ResizeEnable()) return;
  FShapeIndex.MarkStale();
  if (IsGroupShape(Shape))
    ResizeGroup(Shape, PointToMyPoint(FromPt), PointToMyPoint(ToPt));
  else
    ResizeSingle(Shape, PointToMyPoint(FromPt), PointToMyPoint(ToPt));
}

// The group's box is resized by scaling every member about the corner opposite the handle;
// a group that would shrink below 5 units in either direction is left as it is.
void TMyCAD::ResizeGroup(TMyShape* Group, const TMyPoint& FromPt, const TMyPoint& ToPt) {
  TMyPoint Anchor, Center;
  double SX, SY;
  if (GroupResizeScale(*Group, FromPt, ToPt, Anchor, Center, SX, SY)) ScaleMembers(Group, Anchor, Center, SX, SY);
}

// Drags the group's own box there and back to measure it.
bool TMyCAD::GroupResizeScale(TMyShape& Group, const TMyPoint& FromPt, const TMyPoint& ToPt, TMyPoint& Anchor,
                              TMyPoint& Center, double& SX, double& SY) {
  constexpr int Opposite[8] = {2, 3, 0, 1, 2, 3, 0, 1};
  const int H = Group.FHotIndex;
  const float A = Group.Angle();
  TurnBy(&Group, -A);
  Anchor = Group.GetPoint(H >= 0 && H < 8 ? Opposite[H] : 0);
  TurnBy(&Group, A);
  Center = Group.GetCenter();
  const float W1 = Group.UnrotatedWidth(), H1 = Group.UnrotatedHeight();
  Group.DragHotPoint(FromPt, ToPt);
  const float W2 = Group.UnrotatedWidth(), H2 = Group.UnrotatedHeight();
  Group.DragHotPoint(ToPt, FromPt);
  // A group without width or height has nothing to scale from.
  if (!(W2 >= 5 && H2 >= 5 && W1 > 0 && H1 > 0)) return false;
  SX = double(W2) / W1, SY = double(H2) / H1;
  return true;
}

// Members of nested groups first, the group itself last.
void TMyCAD::ScaleMembers(TMyShape* Group, const TMyPoint& Anchor, const TMyPoint& Center, double SX, double SY) {
  for (int I : Group->FChildren)
    if (TMyShape* Member = ShapeByIndex(I)) ScaleMembers(Member, Anchor, Center, SX, SY);
  Group->ScaleAbout(Anchor, Center, SX, SY);
}

void TMyCAD::ResizeSingle(TMyShape* Shape, const TMyPoint& FromPt, const TMyPoint& ToPt) {
  const float A = Shape->Angle();
  TurnBy(Shape, -A);
  const TMyPoint C1 = Shape->GetCenter();
  const float W1 = Shape->UnrotatedWidth(), H1 = Shape->UnrotatedHeight();
  const TMyShapeRect B1 = ShapesBounds({Shape}, 0);
  TurnBy(Shape, A);
  Shape->DragHotPoint(FromPt, ToPt);
  const TMyPoint C2 = Shape->GetCenter();
  TurnBy(Shape, -A);
  TMyShapeRect B2 = ShapesBounds({Shape}, 0);
  if (A != 0) OffsetShapeRect(B2, (long double)C2.X - C1.X, (long double)C2.Y - C1.Y);
  // The corner of the un-turned box whose edges did not move.
  TMyPoint F = {B1.MinX, B1.MinY};
  if (B1.MaxX == B2.MaxX) F.X = B1.MaxX;
  if (B1.MaxY == B2.MaxY) F.Y = B1.MaxY;
  TurnBy(Shape, A);
  const float W2 = Shape->UnrotatedWidth(), H2 = Shape->UnrotatedHeight();
  TMyPoint P;
  RotatePoint(Shape->FInfoPos, C1, P, -A);
  if (W1 != 0) P.X = float(F.X + ((long double)P.X - F.X) * W2 / W1);
  if (H1 != 0) P.Y = float(F.Y + ((long double)P.Y - F.Y) * H2 / H1);
  RotatePoint(P, C1, Shape->FInfoPos, A);
}
