#pragma once
// Random editing of a control as a user does it: drawing with the tools, dragging, handles,
// keys and the editing commands, mixed with the calls a host program makes (moving, turning,
// restyling shapes in place, adding and deleting shapes and layers, its own recorded
// changes), seeded so that a failure can be replayed. It keeps pointers to shapes across
// every action, as a host does, and checks that a shape still in the drawing is still the
// same object (the sanitizer build catches one used after it was freed).

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "cad/platform/Keys.h"
#include "cad/shapes/Text.h"

class TRandomEdits {
 public:
  TRandomEdits(TMyCAD& CAD, uint32_t Seed) : C(CAD), FRng(Seed) {
    C.OnShapeDeleted = [this](TMyShape* S) { ForgetTree(S); };
  }
  ~TRandomEdits() { C.OnShapeDeleted = nullptr; }
  TRandomEdits(const TRandomEdits&) = delete;
  TRandomEdits& operator=(const TRandomEdits&) = delete;

  // Host calls join the mix; off, the actions are the user's only.
  void SetHostCalls(bool Value) { FHostCalls = Value; }
  // Runs after every mouse or key event and every host call, as a window's event loop
  // would paint between them.
  void SetAfterEvent(std::function<void()> Callback) { FAfterEvent = std::move(Callback); }

  // "" while every kept pointer whose shape is still in the drawing is that shape's object.
  std::string KeptPointerFault() {
    for (const TKept& K : FKept) {
      TMyShape* Now = C.ShapeByIndex(C.IndexOfShapeId(K.Id));
      if (Now && Now != K.Shape) return "shape " + std::to_string(K.Id) + " is another object now";
      // Read through the old pointer: a freed shape that was not announced shows here.
      if (Now && K.Shape->ShapeId() != K.Id) return "kept shape lost its id";
    }
    return "";
  }

  // One user action; returns its name for failure messages. Pasting a copied group and
  // grouping the paste with the rest can double the drawing again and again, so past a size
  // the action is a deletion.
  std::string Step() {
    const std::string What = Action();
    AfterEvent();
    return What;
  }

  int Pick(int N) { return std::uniform_int_distribution<int>(0, N - 1)(FRng); }
  TPoint SomePoint() { return Point(10 + Pick(C.Width() - 20), 10 + Pick(C.Height() - 20)); }

 private:
  std::string Action() {
    Keep(SomeShape());
    if (C.ShapeCount() > kMaxShapes) return SelectSome(), Key(vkDelete, {});
    if (FHostCalls && Pick(4) == 0) return HostCall();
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

  void AfterEvent() {
    if (FAfterEvent) FAfterEvent();
  }
  void Down(const TShiftState& Shift, int X, int Y) {
    C.MouseDown(TMouseButton::mbLeft, Shift, X, Y);
    AfterEvent();
  }
  void Move(const TShiftState& Shift, int X, int Y) {
    C.MouseMove(Shift, X, Y);
    AfterEvent();
  }
  void Up(const TShiftState& Shift, int X, int Y) {
    C.MouseUp(TMouseButton::mbLeft, Shift, X, Y);
    AfterEvent();
  }
  void Press(uint16_t K, const TShiftState& Shift) {
    C.KeyDown(K, Shift);
    AfterEvent();
  }
  std::string Key(uint16_t K, const TShiftState& Shift) {
    Press(K, Shift);
    return "key " + std::to_string(K);
  }
  void Drag(TPoint From, TPoint To, const TShiftState& Shift = {}) {
    Down(Shift, From.X, From.Y);
    Move(Shift, (From.X + To.X) / 2, (From.Y + To.Y) / 2);
    Move(Shift, To.X, To.Y);
    Up(Shift, To.X, To.Y);
  }
  TMyShape* SomeShape() { return C.ShapeCount() ? C.ShapeByIndex(Pick(C.ShapeCount())) : nullptr; }
  std::string Draw(TDrawTool Tool) {
    C.SetShapeTool(Tool);
    const TPoint A = SomePoint();
    const TPoint B = Point(A.X + 10 + Pick(80), A.Y + 10 + Pick(60));
    Drag(A, A);
    Move({}, B.X, B.Y);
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
    Down({}, int(P.X), int(P.Y));
    Up({}, int(P.X), int(P.Y));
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
      Move({}, A.X + 30, A.Y + 30);
    } else {
      SelectByClick();
      const TPoint A = SomePoint();
      Down({}, A.X, A.Y);
      Move({}, A.X + 15, A.Y + 10);
    }
    Press(vkEscape, {});
    Up({}, 0, 0);
    C.SetShapeTool(TDrawTool::SpSelecting);
    return "escape";
  }

  // A shape the host changes; connectors now and then, which some calls detach.
  TMyShape* Target() {
    TMyShape* S = SomeShape();
    return S ? C.RootShape(S) : nullptr;
  }
  std::string HostCall() {
    TMyShape* S = Target();
    if (!S) return "no host call";
    const int V = Pick(1000);
    switch (Pick(16)) {
      case 0: C.MoveShape(S, Pick(41) - 20, Pick(41) - 20); C.UpdateLinkLines(S); return "host MoveShape";
      case 1: C.RotateShape(S, S->GetCenter(), (Pick(7) - 3) * 0.2); C.UpdateLinkLines(S); return "host RotateShape";
      case 2: S->SetAngle(float(Pick(5) - 2) * 0.3f); return "host Angle";
      case 3: S->SetIsFlipHorz(true); return "host IsFlipHorz";
      case 4: S->Pen().SetColor(RGB(V % 256, 0, 0)); S->Brush().SetColor(RGB(0, V % 256, 0)); return "host pen and brush";
      case 5: S->SetCaption("host " + std::to_string(V)); S->SetInfo("i" + std::to_string(V)); return "host caption";
      case 6: S->SetLocked(!S->Locked()); return "host Locked";
      case 7: S->SetVisible(!S->Visible()); return "host Visible";
      case 8:
        S->MultiInfo().Add("line " + std::to_string(V));
        S->UserData().AddItem("k" + std::to_string(V), "v");
        if (auto* T = dynamic_cast<TMyText*>(S)) T->Lines().Add("typed " + std::to_string(V));
        return "host lists";
      case 9:
        // As a property panel does it: the record first, then the change.
        SelectSome();
        C.RecordHistory(C.Selected(), "ACT_CHANGE");
        for (TMyShape* Sel : C.Selected()) Sel->Font().SetSize(6 + V % 20);
        return "host recorded change";
      case 10: {
        C.BeginEdit();
        S->SetTag(V);
        C.MoveShape(S, 5, 5);
        C.UpdateLinkLines(S);
        S->Pen().SetWidth(1 + V % 4);
        C.EndEdit();
        return "host edit scope";
      }
      case 11: {
        std::unique_ptr<TMyShape> New = C.CreateShapeByClassName(Pick(2) ? "TMyRectangle" : "TMyText");
        const TPoint A = SomePoint();
        New->AddCreationPoint(A);
        New->AddCreationPoint(Point(A.X + 30, A.Y + 20));
        New->CreationFinished(A, Point(A.X + 30, A.Y + 20));
        New->SetShapeId(C.NextShapeId());
        New->SetName("Host" + std::to_string(C.NextShapeId()));
        New->MultiInfo().Add("added by the host");
        C.AddShape(New);
        return "host AddShape";
      }
      case 12: C.DeleteShape(S->ShapeId(), Pick(2) == 0); return "host DeleteShape";
      case 13: return LayerCall();
      case 14: C.LockShape(S, !S->Locked()); return "host LockShape";
      default: C.SetShapeTool(TDrawTool::SpSelecting); C.SelectShape(S); C.FlipShapeVert(S); return "host FlipShapeVert";
    }
  }
  std::string LayerCall() {
    const std::vector<LayerRec>& L = C.Layers();
    if (L.size() > 1 && Pick(2)) {
      C.DeleteLayer(L[size_t(1 + Pick(int(L.size()) - 1))].LayerId);
      return "host DeleteLayer";
    }
    if (L.size() < 4) {
      C.AddLayer("Layer " + std::to_string(C.NextLayerId()), Pick(3) != 0);
      C.SetCurLayer(L.front().LayerId);
      return "host AddLayer";
    }
    C.RenameLayer(L.back().LayerId, "Renamed " + std::to_string(Pick(100)));
    return "host RenameLayer";
  }

  struct TKept {
    TMyShape* Shape;
    uint32_t Id;
  };
  void Keep(TMyShape* S) {
    if (!S) return;
    if (FKept.size() >= kKept) FKept.erase(FKept.begin());
    FKept.push_back({S, S->ShapeId()});
  }
  // A deleted shape takes its members with it.
  void ForgetTree(TMyShape* S) {
    std::vector<TMyShape*> Gone = {S};
    for (size_t K = 0; K < Gone.size() && K <= size_t(C.ShapeCount()); ++K)
      if (C.ShapeByIndex(Gone[K]->Index()) == Gone[K])
        for (int M : Gone[K]->Children())
          if (TMyShape* Member = C.ShapeByIndex(M)) Gone.push_back(Member);
    std::erase_if(FKept, [&Gone](const TKept& K) { return std::find(Gone.begin(), Gone.end(), K.Shape) != Gone.end(); });
  }

  static constexpr int kMaxShapes = 300;
  static constexpr size_t kKept = 8;

  TMyCAD& C;
  std::mt19937 FRng;
  bool FHostCalls = false;
  std::function<void()> FAfterEvent;
  std::vector<TKept> FKept;
};
