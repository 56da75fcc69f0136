#pragma once
// Random editing of a control as a user does it: drawing with the tools, dragging, handles,
// keys and the editing commands, seeded so that a failure can be replayed.

#include <random>
#include <string>

#include "cad/MyCAD.h"
#include "cad/platform/Keys.h"

class TRandomEdits {
 public:
  TRandomEdits(TMyCAD& CAD, uint32_t Seed) : C(CAD), FRng(Seed) {}

  // One user action; returns its name for failure messages. Pasting a copied group and
  // grouping the paste with the rest can double the drawing again and again, so past a size
  // the action is a deletion.
  std::string Step() {
    if (C.ShapeCount() > kMaxShapes) return SelectSome(), Key(vkDelete, {});
    switch (Pick(19)) {
      case 0:
      case 1: return Draw(Pick(2) ? TDrawTool::SpRectangle : TDrawTool::SpEllipse);
      case 2: return Connect();
      case 3: return SelectByClick(), DragSelection();
      case 4: return SelectByClick(), DragHandle();
      case 5: return SelectSome(), Flip();
      case 6: return SelectSome(), Key(vkDelete, {});
      case 7: return SelectSome(2), Key('G', {TShiftStateItem::ssCtrl});
      case 8: return SelectSome(), Key('G', {TShiftStateItem::ssCtrl, TShiftStateItem::ssShift});
      case 9: return SelectSome(), ZOrder();
      case 10: return SelectSome(), Key(uint16_t(vkLeft + Pick(4)), Pick(2) ? TShiftState{TShiftStateItem::ssShift} : TShiftState{});
      case 11: return Key('Z', {TShiftStateItem::ssCtrl});
      case 12: return Key('Y', {TShiftStateItem::ssCtrl});
      case 13: return EscapeMidDrag();
      case 14: return Draw(TDrawTool::SpLinkPoint);
      case 15: return SelectSome(), Key('D', {TShiftStateItem::ssCtrl});
      case 16: return SelectSome(), Key('C', {TShiftStateItem::ssCtrl});
      case 17: return Key('V', {TShiftStateItem::ssCtrl});
      default: return SelectByClick(), Rotate();
    }
  }

  int Pick(int N) { return std::uniform_int_distribution<int>(0, N - 1)(FRng); }
  TPoint SomePoint() { return Point(10 + Pick(C.Width() - 20), 10 + Pick(C.Height() - 20)); }

 private:
  std::string Key(uint16_t K, const TShiftState& Shift) {
    C.KeyDown(K, Shift);
    return "key " + std::to_string(K);
  }
  void Drag(TPoint From, TPoint To, const TShiftState& Shift = {}) {
    C.MouseDown(TMouseButton::mbLeft, Shift, From.X, From.Y);
    C.MouseMove(Shift, (From.X + To.X) / 2, (From.Y + To.Y) / 2);
    C.MouseMove(Shift, To.X, To.Y);
    C.MouseUp(TMouseButton::mbLeft, Shift, To.X, To.Y);
  }
  TMyShape* SomeShape() { return C.ShapeCount() ? C.ShapeByIndex(Pick(C.ShapeCount())) : nullptr; }
  std::string Draw(TDrawTool Tool) {
    C.SetShapeTool(Tool);
    const TPoint A = SomePoint();
    const TPoint B = Point(A.X + 10 + Pick(80), A.Y + 10 + Pick(60));
    Drag(A, A);
    C.MouseMove({}, B.X, B.Y);
    Drag(B, B);
    C.SetShapeTool(TDrawTool::SpSelecting);
    return "draw";
  }
  TPoint LinkPointOrSomewhere() {
    TMyShape* S = SomeShape();
    if (!S || S->LinkPointCount() == 0) return SomePoint();
    return MyPointToPoint(S->GetScreenLinkPoint(Pick(S->LinkPointCount())));
  }
  std::string Connect() {
    C.SetShapeTool(TDrawTool::SpLinkLine);
    Drag(LinkPointOrSomewhere(), LinkPointOrSomewhere());
    C.SetShapeTool(TDrawTool::SpSelecting);
    return "connect";
  }
  void SelectByClick() {
    TMyShape* S = SomeShape();
    if (!S) return;
    const TMyPoint P = C.RootShape(S)->GetScreenCenter();
    C.MouseDown(TMouseButton::mbLeft, {}, int(P.X), int(P.Y));
    C.MouseUp(TMouseButton::mbLeft, {}, int(P.X), int(P.Y));
  }
  void SelectSome(int Least = 1) {
    C.ClearSelection();
    for (int K = 0, N = Least + Pick(3); K < N; ++K) C.SelectShape(SomeShape());
  }
  std::string DragSelection() {
    if (C.SelectedCount() == 0) return "no drag";
    const TMyPoint P = C.Selected().front()->GetScreenCenter();
    const TPoint From = MyPointToPoint(P);
    Drag(From, Point(From.X + Pick(61) - 30, From.Y + Pick(61) - 30));
    return "drag";
  }
  std::string DragHandle() {
    if (C.SelectedCount() == 0) return "no handle";
    TMyShape* S = C.Selected().front();
    if (S->PointCount() == 0) return "no handle";
    const TPoint From = MyPointToPoint(S->GetScreenPoint(Pick(S->PointCount())));
    Drag(From, Point(From.X + Pick(41) - 20, From.Y + Pick(41) - 20));
    return "handle";
  }
  std::string Rotate() {
    C.SetShapeTool(TDrawTool::SpRotateSelecting);
    std::string What = DragHandle();
    C.SetShapeTool(TDrawTool::SpSelecting);
    return "rotate " + What;
  }
  std::string Flip() {
    if (C.SelectedCount() == 0) return "no flip";
    if (Pick(2)) C.FlipShapeHorz(C.Selected().front());
    else C.FlipShapeVert(C.Selected().front());
    return "flip";
  }
  std::string ZOrder() {
    switch (Pick(4)) {
      case 0: C.BringToFront(); break;
      case 1: C.SendToBack(); break;
      case 2: C.BringForward(); break;
      default: C.SendBackward(); break;
    }
    return "z-order";
  }
  std::string EscapeMidDrag() {
    if (Pick(2)) {
      C.SetShapeTool(TDrawTool::SpRectangle);
      const TPoint A = SomePoint();
      Drag(A, A);
      C.MouseMove({}, A.X + 30, A.Y + 30);
    } else {
      SelectByClick();
      const TPoint A = SomePoint();
      C.MouseDown(TMouseButton::mbLeft, {}, A.X, A.Y);
      C.MouseMove({}, A.X + 15, A.Y + 10);
    }
    C.KeyDown(vkEscape, {});
    C.MouseUp(TMouseButton::mbLeft, {}, 0, 0);
    C.SetShapeTool(TDrawTool::SpSelecting);
    return "escape";
  }

  static constexpr int kMaxShapes = 300;

  TMyCAD& C;
  std::mt19937 FRng;
};
