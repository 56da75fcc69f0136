// Selecting with the mouse: what a press picks (a handle, an information label, a selected
// shape, a shape under the mouse, or nothing for a rubber band), and the two release checks
// that pick a group member or a shape lying inside the clicked one.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "cad/MyCAD.h"
#include "cad/ShapeClasses.h"
#include "cad/geometry.h"

void TMyCAD::SetRubberBandPen() {
  TCanvas& C = Canvas();
  C.Pen().SetWidth(1);
  C.Pen().SetStyle(TPenStyle::psDot);
  // Halfway from the drawing pen's colour to white; summed in 64 bits so that no colour
  // value overflows.
  C.Pen().SetColor(TColor((int64_t(FPen.Color()) + 0xFFFFFF) / 2));
  C.Pen().SetMode(SmoothPreviews() ? TPenMode::pmCopy : TPenMode::pmXor);
  C.Brush().SetStyle(TBrushStyle::bsClear);
}

bool TMyCAD::HitShape(TCanvas& Canvas, TMyShape* S, const TPoint& Pt) {
  if (!S || !S->Visible()) return false;
  if (S->ContainsPoint(Canvas, Pt)) return true;
  for (int I : S->FChildren) {
    TMyShape* Member = ShapeByIndex(I);
    if (Member && Member->ContainsPoint(Canvas, Pt)) return true;
  }
  return false;
}

bool TMyCAD::ShapeInRect(const TPoint& P1, const TPoint& P2, TMyShape* S) const {
  const TMyShape* R = RootShape(S);
  if (!R) return false;
  const long double Z = DeviceZoom();
  const TMyPoint TL = R->GetTopLeft(), BR = R->GetBottomRight();
  return std::min(P1.X, P2.X) <= TL.X * Z && std::min(P1.Y, P2.Y) <= TL.Y * Z &&
         std::max(P1.X, P2.X) >= BR.X * Z && std::max(P1.Y, P2.Y) >= BR.Y * Z;
}

void TMyCAD::SelectionPress(const TShiftState& Shift) {
  SetRubberBandPen();
  FResumeAction = FAction;
  if (PressOnHandleOrInfo() || PressOnSelected(Shift)) return;
  PressElsewhere(Shift);
}

// A handle starts a resize or a rotation; the label marker of an unlocked shape starts
// moving the label, and the label on a line's or connector's route starts sliding it.
bool TMyCAD::PressOnHandleOrInfo() {
  for (TMyShape* S : FSelected) {
    FCurShape = S;
    for (int I : S->FChildren) {
      TMyShape* Member = ShapeByIndex(I);
      if (Member && Member->ContainsPoint(Canvas(), FDownPoint)) FChildShape = Member;
    }
    if (S->HotPointAt(FDownPoint) >= 0) {
      if (!S->IsConnector() && S->FHotIndex < 4) FDownPoint = MyPointToPoint(S->GetScreenPoint(S->FHotIndex));
      if (FAction == TCADAction::caSelecting && FResizeEnable) FAction = TCADAction::caResizing;
      if (FAction == TCADAction::caRotateSelecting && FRotateEnable) FAction = TCADAction::caRotating;
      return true;
    }
    const bool HasInfo = !S->Info().empty() || std::as_const(*S).MultiInfo().Count() > 0;
    if (HasInfo && S->InfoHit(FDownPoint) && !S->FLocked) {
      FDownPoint = MyPointToPoint(S->FInfoPos);
      if (FAction == TCADAction::caSelecting) FAction = TCADAction::caMovingInfo;
      return true;
    }
    if (PressesSlidableLabel(S)) {
      StartLabelSlide();
      return true;
    }
  }
  return false;
}

// A press on a selected shape moves the selection (Shift takes the shape out of it instead).
bool TMyCAD::PressOnSelected(const TShiftState& Shift) {
  for (TMyShape* S : FSelected) {
    if (!HitShape(Canvas(), S, FDownPoint)) continue;
    if (HasShift(Shift)) {
      UnselectShape(S);
      return true;
    }
    FCurShape = S;
    FUnderShape = ClickThroughCandidate(S);
    FAction = TCADAction::caMoving;
    // The host's handlers may delete the shape: nothing of it is read after they ran.
    const TNotifyEvent Click = S->OnClick;
    FireEvent(OnShapeSelected, S, S);
    FireEvent(Click, this);
    return true;
  }
  return false;
}

// The lowest shape under the press that lies inside S's bounds and is not one of S's own
// members: a click without movement selects it (or its group) instead of S.
TMyShape* TMyCAD::ClickThroughCandidate(TMyShape* S) {
  const TMyShapeRect B = ShapesScreenBounds({S}, 0);
  const TPoint P1 = Point(RoundToInt(B.MinX), RoundToInt(B.MinY));
  const TPoint P2 = Point(RoundToInt(B.MaxX), RoundToInt(B.MaxY));
  FindShapesNear(FDownPoint);
  for (int I : FNearShapes) {
    TMyShape* T = FShapes[size_t(I)].get();
    if (T == S || T->FParentIndex == S->FIndex) continue;
    if (HitShape(Canvas(), T, FDownPoint) && ShapeInRect(P1, P2, T))
      return T->HasParent() ? ShapeByIndex(T->FParentIndex) : T;
  }
  return nullptr;
}

void TMyCAD::PressElsewhere(const TShiftState& Shift) {
  TMyShape* Last = FSelected.empty() ? nullptr : FSelected.front();
  const uint64_t AskedBefore = FRepaintsAsked;
  if (Last) FireEvent(OnShapeSelected, Last, nullptr);
  TMyShape* P = PickUnderMouse();
  if (!P) {
    // The old selection's handles stay on the screen under the rubber band until the release.
    FUnmarked = MarkedAreas(FSelected);
    ClearSelection();
    return;
  }
  FCurShape = P;
  if (HasShift(Shift)) {
    SelectShape(P);
    FireEvent(OnShapeSelected, nullptr, P);
    return;
  }
  // Where the old selection's handles and the new one's show: all the press changes on the
  // screen, found while every shape of both still exists.
  TArrMyShape Marked = FSelected;
  ClearSelection();
  SelectShape(P);
  Marked.push_back(P);
  std::vector<TRect> Changed = MarkedAreas(Marked);
  // The host's handlers may delete the shape: nothing of it is read after they ran.
  const bool Junction = IsLineLinkLine(P);
  const bool OnLabel = PressesSlidableLabel(P);
  const TNotifyEvent Click = P->OnClick;
  if (!Last || Junction) {
    FireEvent(OnShapeSelected, Last, P);
    FireEvent(Click, this);
  } else {
    FireEvent(Click, this);
    FireEvent(OnShapeSelected, Last, P);
  }
  // The move previews are drawn over the picture, so it must show the new selection first,
  // and anything the host's handlers asked to repaint: a repaint still pending would draw
  // over the previews. The index stays as the edits left it.
  if (FRepaintsAsked != AskedBefore) Changed = {Rect(0, 0, FWidth, FHeight)};
  if (!Junction) RepaintNow(Changed);
  if (OnLabel)
    StartLabelSlide();
  else
    FAction = TCADAction::caMoving;
}

bool TMyCAD::IsPickCandidate(TMyShape* T) {
  if (IsSelected(T) || !HitShape(Canvas(), T, FDownPoint)) return false;
  return (FOperateAllLayer || T->FLayerId == FCurLayer) && IsLayerVisible(T->FLayerId);
}

// The top-most top-level shape under the press; connection points placed on lines win
// over any other shape, whatever their order.
TMyShape* TMyCAD::PickUnderMouse() {
  TMyShape* Other = nullptr;
  FindShapesNear(FDownPoint);
  for (auto I = FNearShapes.rbegin(); I != FNearShapes.rend(); ++I) {
    TMyShape* T = FShapes[size_t(*I)].get();
    if (T->HasParent() || !IsPickCandidate(T)) continue;
    if (IsLineLinkLine(T)) return T;
    if (!Other) Other = T;
  }
  return Other;
}

void TMyCAD::RubberBandMove(int X, int Y) {
  SetRubberBandPen();
  if (!SmoothPreviews()) Canvas().Rectangle(FDownPoint.X, FDownPoint.Y, FCurPoint.X, FCurPoint.Y);
  FCurPoint = Point(X, Y);
  BeginPreviewFrame();
  Canvas().Rectangle(FDownPoint.X, FDownPoint.Y, FCurPoint.X, FCurPoint.Y);
}

// A shape wholly inside the band has its points there, so the index finds it or, for a
// group, its members. What changes on the screen is the band and the handles of the old
// selection and of the new one.
void TMyCAD::RubberBandRelease() {
  const TRect Band = Rect(std::min(FDownPoint.X, FCurPoint.X), std::min(FDownPoint.Y, FCurPoint.Y),
                          std::max(FDownPoint.X, FCurPoint.X), std::max(FDownPoint.Y, FCurPoint.Y));
  TMyShapeNo Near;
  ShapesMeeting(Band, Near);
  for (int& I : Near) I = RootShape(FShapes[size_t(I)].get())->Index();
  std::sort(Near.begin(), Near.end());
  Near.erase(std::unique(Near.begin(), Near.end()), Near.end());
  for (int I : Near) {
    TMyShape* T = FShapes[size_t(I)].get();
    if (!T->Visible() || !ShapeInRect(FDownPoint, FCurPoint, T)) continue;
    if (FOperateAllLayer || T->FLayerId == FCurLayer) SelectShape(T);
  }
  DrawSelectionHotPoints();
  std::vector<TRect> Changed = MarkedAreas(FSelected);
  Changed.insert(Changed.end(), FUnmarked.begin(), FUnmarked.end());
  FUnmarked.clear();
  // The band's one-pixel outline where the last frame drew it.
  const auto Edge = [&](int L, int T, int R, int B) { Changed.push_back(InflatedRect(Rect(L, T, R, B), 2)); };
  Edge(Band.Left, Band.Top, Band.Right, Band.Top);
  Edge(Band.Left, Band.Bottom, Band.Right, Band.Bottom);
  Edge(Band.Left, Band.Top, Band.Left, Band.Bottom);
  Edge(Band.Right, Band.Top, Band.Right, Band.Bottom);
  RepaintLater(Changed);
}

// A click without movement on a member of a selected group selects the member, unless the
// host refuses; its handles show until the next press.
bool TMyCAD::ChildShapeRelease() {
  if (!FChildShape) return false;
  if (FCurPoint != FDownPoint) {
    FChildShape = nullptr;
    return false;
  }
  bool Accept = true;
  FireEvent(OnChildShapeSelected, FChildShape, Accept);
  // The handles of the group give way to the member's, which lie within the group's.
  std::vector<TRect> Changed = MarkedAreas(FSelected);
  if (Accept && FChildShape) {
    FCurShape = FChildShape;
    ClearSelection();
    SelectShape(FCurShape);
  } else {
    FChildShape = nullptr;
  }
  FMousePressed = false;
  ReleaseMouse();
  DrawSelectionHotPoints();
  FAction = FResumeAction;
  RepaintLater(Changed);
  return true;
}

bool TMyCAD::ClickThroughRelease() {
  if (!FUnderShape || FCurPoint != FDownPoint) return false;
  TMyShape* Last = FCurShape;
  TMyShape* Under = FUnderShape;
  TArrMyShape Marked = FSelected;
  Marked.push_back(Under);
  const std::vector<TRect> Changed = MarkedAreas(Marked);
  ClearSelection();
  SelectShape(Under);
  FMousePressed = false;
  ReleaseMouse();
  FAction = TCADAction::caSelecting;
  DrawSelectionHotPoints();
  RepaintLater(Changed);
  const TNotifyEvent Click = Under->OnClick;
  FireEvent(OnShapeSelected, Last, Under);
  FireEvent(Click, this);
  return true;
}
