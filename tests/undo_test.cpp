// Undo and redo, z-order, the editing keys and Escape.

#include <gtest/gtest.h>

#include "cad/platform/Keys.h"
#include "cad/shapes/LinkLine.h"
#include "tests/document_bytes.h"
#include "tests/drawing_check.h"
#include "tests/mouse_driver.h"
#include "tests/random_edits.h"
#include "tests/rich_drawing.h"
#include "tests/test_shapes.h"

namespace {

const TShiftState CtrlKey{TShiftStateItem::ssCtrl};

class UndoTest : public MouseTest {
 protected:
  UndoTest() {
    C.SetPageWidth(200);
    C.SetPageHeight(150);
    C.SetSideLinkPoints(true);
    C.SetUndoRedoSize(255);
  }
  void DrawBox(int L, int T, int R, int B) {
    C.SetShapeTool(TDrawTool::SpRectangle);
    Click(L, T);
    Click(R, B);
  }
  // A connector from the right side of the box at From to the left side of the box at To.
  void Connect(int From, int To) {
    C.SetShapeTool(TDrawTool::SpLinkLine);
    const TPoint A = MyPointToPoint(C.ShapeByIndex(From)->GetScreenLinkPoint(1));
    const TPoint B = MyPointToPoint(C.ShapeByIndex(To)->GetScreenLinkPoint(3));
    Drag({A, Point((A.X + B.X) / 2, (A.Y + B.Y) / 2), B});
    C.SetShapeTool(TDrawTool::SpSelecting);
  }
  void Select(std::initializer_list<int> Positions) {
    C.ClearSelection();
    for (int I : Positions) C.SelectShape(C.ShapeByIndex(I));
  }
  std::vector<std::string> Names() {
    std::vector<std::string> N;
    for (int I = 0; I < C.ShapeCount(); ++I) N.push_back(C.ShapeByIndex(I)->Name());
    return N;
  }
  int UndoAll() {
    int Steps = 0;
    while (C.Undo()) ++Steps;
    return Steps;
  }
  // Painting tidies connector routes, so drawings are compared as painted: shape by shape
  // (readable when they differ) and as saved documents.
  std::string ShownDrawing() {
    C.Repaint();
    const docbytes::TBytes Document = docbytes::Save(C);
    return DrawingBytes(C) + std::string(Document.begin(), Document.end());
  }
  int RedoAll() {
    int Steps = 0;
    while (C.Redo()) ++Steps;
    return Steps;
  }
  // A free connector with a repeated vertex, which the next paint removes.
  void AddUntidyConnector() {
    AddTestShape<TMyLinkLine>(C)->SetVertices({{10, 10}, {10, 10}, {60, 10}});
    DrawBox(100, 100, 140, 140);  // the first edit takes the connector in
    ASSERT_EQ(3, C.ShapeByIndex(0)->PointCount());
  }
};

// Rounds of random edits; each round ends by undoing back to where it started and redoing to
// where it ended, both compared byte for byte.
TEST_F(UndoTest, RandomEditsUndoToTheStartAndRedoToTheEndExactly) {
  TRandomEdits Edits(C, 20261215);
  for (int Round = 0; Round < 10; ++Round) {
    C.ClearUndo();
    C.SetShapeTool(TDrawTool::SpSelecting);
    const std::string Start = ShownDrawing();
    for (int K = 0; K < 200; ++K) {
      const std::string What = Edits.Step();
      ASSERT_EQ("", BrokenRule(C)) << "round " << Round << " edit " << K << ": " << What;
    }
    RedoAll();
    const std::string End = ShownDrawing();
    const int Steps = UndoAll();
    ASSERT_TRUE(Start == ShownDrawing()) << "round " << Round << " after undoing " << Steps << " steps";
    ASSERT_EQ("", BrokenRule(C));
    ASSERT_EQ(Steps, RedoAll());
    ASSERT_TRUE(End == ShownDrawing()) << "round " << Round;
    ASSERT_EQ("", BrokenRule(C));
  }
  EXPECT_GT(C.ShapeCount(), 5);
}

#ifndef MYCAD_RANDOM_EVENTS
#define MYCAD_RANDOM_EVENTS 10000
#endif

// The same rounds from the drawing people leave, every field of every class filled, with the
// host's calls mixed in and its pointers to shapes kept across every undo and redo.
class RichRandomEdits : public UndoTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(RichRandomEdits, EveryRoundUndoesToItsStartAndRedoesToItsEndByteForByte) {
  // Every other seed routes connectors around shapes.
  C.SetAvoidShapes(GetParam() % 2 == 0);
  // Every third seed drags with the smart guides on: their moves are fractions of a pixel.
  C.SetSnapToShapes(GetParam() % 3 == 0);
  richdrawing::Build(C);
  TRandomEdits Edits(C, GetParam());
  Edits.SetHostCalls(true);
  for (int Event = 0, Round = 0; Event < MYCAD_RANDOM_EVENTS; ++Round) {
    C.ClearUndo();
    C.SetShapeTool(TDrawTool::SpSelecting);
    const std::string Start = ShownDrawing();
    for (int K = 0; K < 200 && Event < MYCAD_RANDOM_EVENTS; ++K, ++Event) {
      const std::string What = Edits.Step();
      ASSERT_EQ("", BrokenRule(C)) << "event " << Event << ": " << What;
      ASSERT_EQ("", Edits.KeptPointerFault()) << "event " << Event << ": " << What;
    }
    RedoAll();
    const std::string End = ShownDrawing();
    const int Steps = UndoAll();
    const std::string Undone = ShownDrawing();
    ASSERT_TRUE(Start == Undone) << "round " << Round << " after undoing " << Steps << " steps"
                                 << FirstDifference(Start, Undone);
    ASSERT_EQ("", BrokenRule(C));
    ASSERT_EQ("", Edits.KeptPointerFault()) << "round " << Round << " undone";
    ASSERT_EQ(Steps, RedoAll());
    const std::string Redone = ShownDrawing();
    ASSERT_TRUE(End == Redone) << "round " << Round << " redone" << FirstDifference(End, Redone);
    ASSERT_EQ("", Edits.KeptPointerFault()) << "round " << Round << " redone";
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RichRandomEdits, ::testing::Range(uint32_t(1), uint32_t(31)));

// Painting tidies routes between the edits: an undo brings a route back as it was shown
// before the edit, and a redo as it was shown after it.
TEST_F(UndoTest, UndoAndRedoBringBackRoutesAsPaintingTidiedThem) {
  AddUntidyConnector();
  Select({0});
  EXPECT_TRUE(C.KeyDown(vkRight, NoKeys));
  C.Repaint();
  ASSERT_EQ(2, C.ShapeByIndex(0)->PointCount());
  const std::string Tidied = DrawingBytes(C);
  EXPECT_TRUE(C.Undo());
  EXPECT_TRUE(C.Redo());
  EXPECT_EQ(Tidied, DrawingBytes(C)) << "redo";
  EXPECT_TRUE(C.KeyDown(vkDown, NoKeys));
  EXPECT_TRUE(C.Undo());
  EXPECT_EQ(Tidied, DrawingBytes(C)) << "undo of the next edit";
}

// A host that paints while an edit is under way (here from its mouse-up handler) makes the
// tidying part of that edit.
TEST_F(UndoTest, ARouteTidiedByAPaintDuringAnEditBelongsToThatEdit) {
  AddUntidyConnector();
  const std::string Before = DrawingBytes(C);
  int Ups = 0;
  C.OnMouseUp = [&](TMyCAD*, TMouseButton, const TShiftState&, int, int) {
    if (++Ups == 2) C.Repaint();  // the release that adds the box
  };
  DrawBox(150, 10, 190, 40);
  C.OnMouseUp = nullptr;
  ASSERT_EQ(2, C.ShapeByIndex(0)->PointCount());
  const std::string After = DrawingBytes(C);
  EXPECT_TRUE(C.Undo());
  EXPECT_EQ(Before, DrawingBytes(C));
  EXPECT_TRUE(C.Redo());
  EXPECT_EQ(After, DrawingBytes(C));
}

// A copy renders the selection for other programs with its routes tidied, but changes
// nothing: a connector beyond the control is tidied by no screen paint, and no undo step would
// hold a change the copy made to it.
TEST_F(UndoTest, ACopyLeavesRoutesAsTheyAre) {
  AddTestShape<TMyLinkLine>(C)->SetVertices({{900, 700}, {900, 700}, {960, 700}});
  DrawBox(100, 100, 140, 140);
  Select({0});
  C.Repaint();
  ASSERT_EQ(3, C.ShapeByIndex(0)->PointCount());
  const std::string Before = DrawingBytes(C);
  EXPECT_TRUE(C.CopySelection());
  EXPECT_EQ(Before, DrawingBytes(C));
}

TEST_F(UndoTest, StepsAreBoundedAndANewEditDropsTheRedoSteps) {
  C.SetUndoRedoSize(3);
  for (int K = 0; K < 5; ++K) DrawBox(10 + 40 * K, 10, 40 + 40 * K, 40);
  EXPECT_EQ(3, UndoAll());
  EXPECT_EQ(2, C.ShapeCount());
  EXPECT_TRUE(C.Redo());
  EXPECT_EQ("ACT_ADD", C.RedoActionName());
  DrawBox(10, 100, 40, 140);
  EXPECT_FALSE(C.CanRedo());
  EXPECT_EQ((std::vector<std::string>{"Shape0", "Shape1", "Shape2", "Shape3"}), Names())
      << "the undone box's number is free again";
}

TEST_F(UndoTest, ActionNamesAndTheHistoryEvent) {
  int Events = 0;
  C.OnHistoryChanged = [&](TMyCAD*) { ++Events; };
  EXPECT_FALSE(C.CanUndo());
  DrawBox(10, 10, 60, 60);
  EXPECT_EQ(1, Events);
  EXPECT_EQ("ACT_ADD", C.UndoActionName());
  Drag({{35, 35}, {50, 50}, {65, 65}});
  EXPECT_EQ("ACT_CHANGE", C.UndoActionName());
  EXPECT_TRUE(C.KeyDown(vkDelete, NoKeys));
  EXPECT_EQ("ACT_DELETE", C.UndoActionName());
  EXPECT_TRUE(C.Undo());
  EXPECT_EQ("ACT_CHANGE", C.UndoActionName());
  EXPECT_EQ("ACT_DELETE", C.RedoActionName());
  EXPECT_EQ(4, Events);
  EXPECT_EQ(1, C.SelectedCount()) << "the restored shape is selected";
  C.SetUndoRedoSize(0);
  EXPECT_FALSE(C.CanUndo());
  EXPECT_FALSE(C.CanRedo());
}

// A group with a connector between its members, a connector from a member to an outside box,
// and the group deleted: everything comes back, links and positions included.
TEST_F(UndoTest, DeletingAGroupWithConnectorsUndoesExactly) {
  DrawBox(10, 10, 50, 50);
  DrawBox(100, 10, 140, 50);
  DrawBox(200, 100, 240, 140);
  Connect(0, 1);
  Connect(1, 2);
  Select({0, 1, 3});
  ASSERT_NE(nullptr, C.GroupSelected());
  const std::string Before = DrawingBytes(C);
  EXPECT_TRUE(C.KeyDown(vkDelete, NoKeys));
  EXPECT_EQ(2, C.ShapeCount()) << "the outside box and the connector to it stay";
  EXPECT_EQ("", BrokenRule(C));
  const std::string After = DrawingBytes(C);
  EXPECT_TRUE(C.KeyDown('Z', CtrlKey));
  EXPECT_EQ(Before, DrawingBytes(C));
  EXPECT_TRUE(C.KeyDown('Z', {TShiftStateItem::ssCtrl, TShiftStateItem::ssShift}));
  EXPECT_EQ(After, DrawingBytes(C));
}

// A step's copies stand for the shapes as they were at its time, references included, however
// the list is renumbered around them: here a deletion renumbers the nudged box, and a record
// of it that changes nothing takes it in and is dropped, before both are undone and redone.
TEST_F(UndoTest, AStepKeepsItsReferencesWhileTheListIsRenumberedAroundIt) {
  DrawBox(10, 10, 50, 50);
  DrawBox(100, 10, 140, 50);
  DrawBox(100, 100, 140, 140);
  Connect(1, 2);
  Select({1, 2, 3});
  const std::string Drawn = ShownDrawing();
  ASSERT_TRUE(C.NudgeSelection(5, 0));
  const std::string Nudged = ShownDrawing();
  Select({0});
  ASSERT_TRUE(C.DeleteSelected());
  C.RecordHistory({C.ShapeByIndex(0)}, "ACT_CHANGE");  // the nudged box, now first in the list
  const std::string Deleted = ShownDrawing();
  ASSERT_TRUE(C.Undo());
  EXPECT_TRUE(Nudged == ShownDrawing()) << "deletion undone";
  ASSERT_TRUE(C.Undo());
  EXPECT_TRUE(Drawn == ShownDrawing()) << "nudge undone";
  EXPECT_EQ("", BrokenRule(C));
  ASSERT_EQ(2, RedoAll());
  EXPECT_TRUE(Deleted == ShownDrawing());
  EXPECT_EQ("", BrokenRule(C));
}

TEST_F(UndoTest, ZOrderMovesGroupTreesAndKeepsEveryReference) {
  DrawBox(10, 10, 50, 50);     // 0 A
  DrawBox(100, 10, 140, 50);   // 1 B
  DrawBox(200, 100, 240, 140); // 2 C
  DrawBox(10, 200, 50, 240);   // 3 D
  Connect(0, 2);               // 4 A-C
  Select({0, 1});
  ASSERT_NE(nullptr, C.GroupSelected());  // 5 G(A, B)
  const std::string Start = DrawingBytes(C);
  struct Case {
    const char* Name;
    bool (TMyCAD::*Op)();
    std::vector<int> Selection;
    std::vector<std::string> Order;
    const char* Action;
  };
  const std::vector<Case> Cases = {
      {"group to back", &TMyCAD::SendToBack, {5}, {"Shape0", "Shape1", "Shape5", "Shape2", "Shape3", "Shape4"}, "ACT_SENDTOBACK"},
      {"box to front", &TMyCAD::BringToFront, {2}, {"Shape0", "Shape1", "Shape3", "Shape4", "Shape5", "Shape2"}, "ACT_BRINGTOFRONT"},
      {"box one up past the connector", &TMyCAD::BringForward, {3}, {"Shape0", "Shape1", "Shape2", "Shape4", "Shape3", "Shape5"}, "ACT_BRINGTOFRONTBYSTEP"},
      {"box one down past the group", &TMyCAD::SendBackward, {2}, {"Shape2", "Shape0", "Shape1", "Shape3", "Shape4", "Shape5"}, "ACT_SENDTOBACKBYSTEP"},
  };
  for (const Case& K : Cases) {
    C.ClearSelection();
    for (int I : K.Selection) C.SelectShape(C.ShapeByIndex(I));
    EXPECT_TRUE((C.*K.Op)()) << K.Name;
    EXPECT_EQ(K.Order, Names()) << K.Name;
    EXPECT_EQ("", BrokenRule(C)) << K.Name;
    EXPECT_EQ(K.Action, C.History().back().Action) << K.Name;
    const int Group = C.IndexOfShapeId(5), A = C.IndexOfShapeId(0), Line = C.IndexOfShapeId(4);
    EXPECT_EQ(Group, C.ShapeByIndex(A)->ParentIndex()) << K.Name;
    EXPECT_EQ(A, static_cast<TMyLinkLine*>(C.ShapeByIndex(Line))->StartShape()) << K.Name;
    EXPECT_EQ((TMyShapeNo{Line}), C.ShapeByIndex(A)->LinkedLines()) << K.Name;
    EXPECT_TRUE(C.Undo()) << K.Name;
    EXPECT_EQ(Start, DrawingBytes(C)) << K.Name;
  }
  Select({2});
  EXPECT_TRUE(C.BringToFront());
  EXPECT_FALSE(C.BringToFront()) << "already on top";
}

TEST_F(UndoTest, KeysDeleteNudgeSelectAllAndGroup) {
  DrawBox(40, 40, 80, 80);
  DrawBox(140, 40, 180, 80);
  C.ShapeByIndex(1)->SetLayerId(C.AddLayer("Hidden", false));
  EXPECT_TRUE(C.KeyDown('A', CtrlKey));
  EXPECT_EQ(1, C.SelectedCount()) << "the hidden layer's box is left out";
  EXPECT_TRUE(C.KeyDown(vkRight, NoKeys));
  EXPECT_EQ((TMyPoint{60, 40}), C.ShapeByIndex(0)->GetPoint(0)) << "one grid step";
  EXPECT_TRUE(C.KeyDown(vkUp, ShiftKey));
  EXPECT_EQ((TMyPoint{60, 39}), C.ShapeByIndex(0)->GetPoint(0)) << "one pixel";
  C.SelectShape(C.ShapeByIndex(1));
  EXPECT_TRUE(C.KeyDown('G', CtrlKey));
  EXPECT_EQ(3, C.ShapeCount());
  EXPECT_TRUE(C.KeyDown('G', {TShiftStateItem::ssCtrl, TShiftStateItem::ssShift}));
  EXPECT_EQ(2, C.ShapeCount());
  C.LockShape(C.ShapeByIndex(1), true);
  EXPECT_TRUE(C.KeyDown(vkBack, NoKeys));
  EXPECT_EQ((std::vector<std::string>{"Shape1"}), Names()) << "the locked box stays";
  C.SelectShape(C.ShapeByIndex(0));
  EXPECT_TRUE(C.KeyDown(vkEscape, NoKeys));
  EXPECT_EQ(0, C.SelectedCount());
  EXPECT_FALSE(C.KeyDown(vkEscape, NoKeys));
  C.SetBuiltInKeys(false);
  EXPECT_FALSE(C.KeyDown('Z', CtrlKey));
  EXPECT_EQ(1, C.ShapeCount());
}

// Escape in the middle of a drag or of drawing leaves the very pixels that were there before
// the press. (A press beside the shapes clears the selection at once, and a creation tool's
// press too, so those start without one.)
TEST_F(UndoTest, EscapeMidDragOrCreationRestoresTheScreen) {
  DrawBox(40, 40, 100, 100);
  DrawBox(200, 100, 260, 160);
  Connect(0, 1);
  struct Case {
    const char* Name;
    TDrawTool Tool;
    bool Selected;
    std::vector<TPoint> Path;  // press at the first point, then moves
  };
  const std::vector<Case> Cases = {
      {"moving", TDrawTool::SpSelecting, true, {{70, 70}, {90, 95}, {120, 130}}},
      {"resizing", TDrawTool::SpSelecting, true, {{100, 100}, {130, 120}}},
      {"rubber band", TDrawTool::SpSelecting, false, {{300, 20}, {150, 90}}},
      {"rotating", TDrawTool::SpRotateSelecting, true, {{100, 100}, {120, 60}}},
      {"rectangle", TDrawTool::SpRectangle, false, {{150, 200}, {180, 240}}},
      {"connector", TDrawTool::SpLinkLine, false, {{100, 70}, {150, 120}, {180, 150}}},
  };
  for (const Case& K : Cases) {
    C.SetShapeTool(K.Tool);
    C.ClearSelection();
    if (K.Selected) C.SelectShape(C.ShapeByIndex(0));
    C.Repaint();
    const QImage Before = Screen();
    const std::string Drawing = DrawingBytes(C);
    Press(K.Path[0].X, K.Path[0].Y);
    if (K.Tool == TDrawTool::SpRectangle) Release(K.Path[0].X, K.Path[0].Y);
    for (size_t I = 1; I < K.Path.size(); ++I) Move(K.Path[I].X, K.Path[I].Y);
    EXPECT_TRUE(C.KeyDown(vkEscape, NoKeys)) << K.Name;
    EXPECT_EQ(Before, Screen()) << K.Name;
    Release(K.Path.back().X, K.Path.back().Y);
    EXPECT_EQ(Drawing, DrawingBytes(C)) << K.Name;
    EXPECT_EQ("", BrokenRule(C)) << K.Name;
  }
}

}  // namespace
