// Undo and redo on a drawing with every field filled: exact copies, a host's own changes as
// steps, shape objects that stay the same, layer deletions.

#include <gtest/gtest.h>

#include "cad/shapes/LinkLine.h"
#include "cad/shapes/Text.h"
#include "tests/drawing_check.h"
#include "tests/mouse_driver.h"
#include "tests/rich_drawing.h"

namespace {

class RichUndoTest : public MouseTest {
 protected:
  RichUndoTest() {
    C.SetPageWidth(200);
    C.SetPageHeight(150);
    C.SetSideLinkPoints(true);
    C.SetUndoRedoSize(255);
    richdrawing::Build(C);
    C.ClearUndo();
  }
  std::string Shown() {
    C.Repaint();
    return DrawingBytes(C);
  }
  TMyShape* First(const std::string& ClassName) {
    for (int I = 0; I < C.ShapeCount(); ++I)
      if (C.ShapeByIndex(I)->ClassName() == ClassName) return C.ShapeByIndex(I);
    return nullptr;
  }
  TMyShape* FirstConnectorAttachedAtBothEnds() {
    for (int I = 0; I < C.ShapeCount(); ++I) {
      int S, SL, E, EL;
      C.ShapeByIndex(I)->GetConnectorEnds(S, SL, E, EL);
      if (C.ShapeByIndex(I)->IsConnector() && S >= 0 && E >= 0) return C.ShapeByIndex(I);
    }
    return nullptr;
  }
  void UndoAll() {
    while (C.Undo()) {
    }
  }
  void RedoAll() {
    while (C.Redo()) {
    }
  }
};

// Each class with its lists filled (text lines, information lines, user data) goes through a
// nudge and its undo and redo unchanged: the copies are made once and lists are replaced.
TEST_F(RichUndoTest, NudgeUndoRedoGivesEveryClassBackExactly) {
  for (const char* ClassName : {"TMyRectangle", "TMyEllipse", "TMyText", "TMyImage", "TMyLine", "TMyRuleLine", "TMyPolyLine",
                                "TMyPolygon", "TMyPolyBezier", "TMyElliArc", "TMyLinkPoint", "TMyGroup", "TMyCombine"}) {
    TMyShape* S = First(ClassName);
    ASSERT_NE(nullptr, S) << ClassName;
    const std::string Before = Shown();
    C.ClearSelection();
    C.SelectShape(S);
    ASSERT_TRUE(C.NudgeSelection(0, 10)) << ClassName;
    const std::string After = Shown();
    ASSERT_TRUE(C.Undo());
    EXPECT_TRUE(Before == Shown()) << ClassName << FirstDifference(Before, Shown());
    ASSERT_TRUE(C.Redo());
    EXPECT_TRUE(After == Shown()) << ClassName << FirstDifference(After, Shown());
    ASSERT_TRUE(C.Undo());
  }
  const auto* Text = dynamic_cast<TMyText*>(First("TMyText"));
  EXPECT_EQ(4, Text->Lines().Count());
  EXPECT_EQ(2, Text->MultiInfo().Count());
  EXPECT_EQ(2, Text->UserData().Count());
}

// The smallest case of a lost host change: a step, then a property written directly.
TEST_F(RichUndoTest, APropertyWrittenAfterAStepIsAStepOfItsOwn) {
  TMyShape* Box = First("TMyEllipse");
  C.SelectShape(Box);
  ASSERT_TRUE(C.BringToFront());
  Box->SetAngle(0.5f);
  Box->Pen().SetColor(clRed);
  EXPECT_EQ("ACT_CHANGE", C.UndoActionName());
  const std::string Changed = Shown();
  UndoAll();
  EXPECT_NE(clRed, Box->Pen().Color());
  RedoAll();
  EXPECT_TRUE(Changed == Shown()) << FirstDifference(Changed, Shown());
}

// What the editor's property panel does: record the selection, then change it. One step.
TEST_F(RichUndoTest, ARecordFollowedByTheChangeIsOneStep) {
  TMyShape* Box = First("TMyRectangle");
  C.SelectShape(Box);
  const std::string Before = Shown();
  int Events = 0;
  C.OnHistoryChanged = [&Events](TMyCAD*) { ++Events; };
  C.RecordHistory(C.Selected(), "ACT_CHANGE");
  EXPECT_TRUE(C.CanUndo());
  EXPECT_EQ(1, Events) << "the editor's Undo button follows the history event";
  Box->Brush().SetColor(clYellow);
  Box->SetCaption("Changed");
  ASSERT_TRUE(C.Undo());
  EXPECT_TRUE(Before == Shown()) << FirstDifference(Before, Shown());
  EXPECT_FALSE(C.CanUndo());
  ASSERT_TRUE(C.Redo());
  EXPECT_EQ("Changed", Box->Caption());
}

// A host groups several calls into one step with BeginEdit and EndEdit.
TEST_F(RichUndoTest, BeginEditAndEndEditMakeOneStep) {
  TMyShape* Box = First("TMyRectangle");
  TMyShape* Text = First("TMyText");
  const std::string Before = Shown();
  C.BeginEdit();
  C.MoveShape(Box, 30, 0);
  C.UpdateLinkLines(Box);
  Text->SetInfo("renamed");
  C.LockShape(Text, true);
  C.EndEdit();
  ASSERT_TRUE(C.Undo());
  EXPECT_TRUE(Before == Shown()) << FirstDifference(Before, Shown());
  EXPECT_FALSE(C.CanUndo());
}

// Moving a connector detaches it from both shapes; the undo gives back both sides of each link.
TEST_F(RichUndoTest, UndoingAHostMoveOfAConnectorRestoresBothSidesOfItsLinks) {
  TMyShape* Line = FirstConnectorAttachedAtBothEnds();
  ASSERT_NE(nullptr, Line);
  const std::string Before = Shown();
  C.MoveShape(Line, 15, 15);
  ASSERT_TRUE(C.Undo());
  EXPECT_EQ("", BrokenRule(C));
  EXPECT_TRUE(Before == Shown()) << FirstDifference(Before, Shown());
}

// A shape that exists on both sides of an undo or redo is the same object; one that an undo
// brings back is announced as added, one it takes away as deleted.
TEST_F(RichUndoTest, ShapesKeepTheirObjectsAcrossUndoAndRedo) {
  TMyShape* Box = First("TMyRectangle");
  TMyShape* Text = First("TMyText");
  C.SelectShape(Box);
  C.SelectShape(Text);
  ASSERT_TRUE(C.NudgeSelection(5, 5));
  ASSERT_TRUE(C.Undo());
  EXPECT_EQ(Box, C.ShapeByIndex(C.IndexOfShapeId(Box->ShapeId())));
  ASSERT_TRUE(C.Redo());
  EXPECT_EQ(Text, C.ShapeByIndex(C.IndexOfShapeId(Text->ShapeId())));

  std::vector<TMyShape*> Added, Deleted;
  C.OnShapeAdded = [&Added](TMyShape*& S, int) { Added.push_back(S); };
  C.OnShapeDeleted = [&Deleted](TMyShape* S) { Deleted.push_back(S); };
  const uint32_t Id = Text->ShapeId();
  C.ClearSelection();
  C.SelectShape(Text);
  ASSERT_TRUE(C.DeleteSelected());
  Deleted.clear();
  ASSERT_TRUE(C.Undo());
  TMyShape* Back = C.ShapeByIndex(C.IndexOfShapeId(Id));
  ASSERT_NE(nullptr, Back);
  EXPECT_NE(std::find(Added.begin(), Added.end(), Back), Added.end());
  ASSERT_TRUE(C.Redo());
  EXPECT_NE(std::find(Deleted.begin(), Deleted.end(), Back), Deleted.end());
}

// Deleting a layer takes its shapes and the layer as one step; the undo brings back both.
TEST_F(RichUndoTest, UndoingALayerDeletionBringsBackTheLayerWithItsShapes) {
  const std::vector<LayerRec> Layers = C.Layers();
  const LayerRec Notes = Layers[1];
  TArrMyShape OnNotes;
  C.LayerShapes(Notes.LayerId, OnNotes);
  ASSERT_FALSE(OnNotes.empty());
  const std::string Before = Shown();
  std::vector<int> Announced;
  C.OnNewLayer = [&Announced](int Id, const std::string&, bool) { Announced.push_back(Id); };
  ASSERT_TRUE(C.DeleteLayer(Notes.LayerId));
  EXPECT_EQ("ACT_DELETE", C.UndoActionName());
  ASSERT_TRUE(C.Undo());
  EXPECT_EQ(Layers, C.Layers());
  EXPECT_EQ(std::vector<int>{Notes.LayerId}, Announced);
  EXPECT_TRUE(Before == Shown()) << FirstDifference(Before, Shown());
  C.LayerShapes(Notes.LayerId, OnNotes);
  ASSERT_FALSE(OnNotes.empty());
  C.SelectAll();
  EXPECT_NE(-1, C.IndexOfSelected(OnNotes.front())) << "the shapes are on a visible layer again";
  ASSERT_TRUE(C.Redo());
  EXPECT_EQ(-1, C.LayerIndex(Notes.LayerId));
  EXPECT_EQ("", BrokenRule(C));
  // An empty layer goes as a step too.
  const int Empty = C.AddLayer("Empty", true);
  ASSERT_TRUE(C.DeleteLayer(Empty));
  ASSERT_TRUE(C.Undo());
  EXPECT_NE(-1, C.LayerIndex(Empty));
}

// With undo just switched on, the first thing a host changes is a step already.
TEST(UndoSwitchedOn, TheFirstHostChangeIsAStep) {
  TMyCAD C;
  C.SetUndoRedoSize(0);
  TMyShape* Box = AddBox(C, 10, 10, 60, 40);
  C.SetUndoRedoSize(10);
  C.MoveShape(Box, 20, 0);
  ASSERT_TRUE(C.Undo());
  ASSERT_EQ(Box, C.ShapeByIndex(0));
  EXPECT_EQ(10, Box->GetPoint(0).X);
  EXPECT_FALSE(C.CanUndo());
}

// A change past the part of a long string that a record holds is a change all the same.
TEST_F(RichUndoTest, AChangeToTheTailOfALongCaptionIsAStep) {
  TMyShape* Box = First("TMyRectangle");
  const std::string Long(400, 'a');
  Box->SetCaption(Long);
  ASSERT_TRUE(C.Undo());
  C.ClearUndo();
  Box->SetCaption(Long);
  C.ClearUndo();
  Box->SetCaption(Long.substr(0, 399) + "b");
  ASSERT_TRUE(C.Undo());
  EXPECT_EQ(Long, Box->Caption());
}

// A press that changes nothing and a property written with the value it has make no step.
TEST_F(RichUndoTest, ChangesThatChangeNothingMakeNoStep) {
  TMyShape* Box = First("TMyRectangle");
  Box->SetCaption(Box->Caption());
  Box->Pen().SetColor(Box->Pen().Color());
  C.MoveShape(Box, 0, 0);
  EXPECT_TRUE(C.CanUndo()) << "pending until the next step looks at it";
  EXPECT_FALSE(C.Undo());
  EXPECT_FALSE(C.CanUndo());
}

}  // namespace
