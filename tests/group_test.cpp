/*
 * Tests grouping of shapes through the selection: making a group, dissolving it, nesting, locking,
 * resizing by mouse and painting. Shapes refer to each other by index, a group listing its
 * children and each member holding its parent's index, with -1 for none. Adding or deleting shapes
 * can shift those indexes, so most tests finish by asking BrokenRule for an empty answer. Grouping
 * and ungrouping act on the current selection and leave their result selected, which lets one call
 * follow another.
 */
#include "cad/shapes/Group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cad/MyCAD.h"
#include "mouse_driver.h"
#include "tests/drawing_check.h"

namespace {

std::vector<std::string> Names(const TArrMyShape& Shapes) {
  std::vector<std::string> N;
  for (const TMyShape* S : Shapes) N.push_back(NameOf(S));
  return N;
}

std::vector<std::string> HistoryOf(const TMyCAD& C) {
  std::vector<std::string> H;
  for (const TSavedShape& R : C.History()) H.push_back(R.Action + " " + R.ShapeName);
  return H;
}

class GroupTest : public MouseTest {
 protected:
  GroupTest() { C.SetShapeTool(TDrawTool::SpSelecting); }
  // Clears the old selection first, then selects in the order given, so a test can choose an order
  // that differs from the paint order.
  void SelectAll(std::initializer_list<TMyShape*> Shapes) {
    C.ClearSelection();
    for (TMyShape* S : Shapes) C.SelectShape(S);
  }
};

TEST_F(GroupTest, GroupingTheSelectionMakesAGroupAroundItOnTop) {
  TMyShape* A = AddBox(C, 10, 20, 50, 60);
  TMyShape* B = AddBox(C, 100, 40, 70, 90);
  TMyShape* Other = AddBox(C, 200, 200, 220, 220);
  // Watching starts after the boxes are added, so Log holds only what the grouping reports.
  Watch();
  SelectAll({B, A});
  TMyShape* G = C.GroupSelected();
  ASSERT_NE(nullptr, G);
  EXPECT_EQ("TMyGroup", G->ClassName());
  EXPECT_EQ(3, G->Index());
  EXPECT_EQ(TMyShapeNo({0, 1}), G->Children()) << "members in paint order";
  EXPECT_EQ(3, A->ParentIndex());
  EXPECT_EQ(-1, Other->ParentIndex());
  // The second box was given right to left and spans 70 to 100 by 40 to 90. Joined with the first,
  // it makes 10 to 100 by 20 to 90, listed from the top left by way of the top right.
  EXPECT_EQ((std::vector<TPoint>{Point(10, 20), Point(100, 20), Point(100, 90), Point(10, 90)}), Corners(*G));
  EXPECT_EQ("Shape3", G->Name());
  EXPECT_EQ(std::vector<std::string>{"Shape3"}, Names(C.Selected()));
  EXPECT_EQ(std::vector<std::string>{"ACT_GROUP Shape3"}, HistoryOf(C));
  // The listener already sees four shapes and one history record, so the notice must come after
  // both are in place.
  EXPECT_EQ(std::vector<std::string>{"added Shape3 of 4 history 1"}, Log);
  EXPECT_EQ("", BrokenRule(C));

  SelectAll({Other});
  EXPECT_EQ(nullptr, C.GroupSelected()) << "one shape makes no group";
  // The comma operator finishes the selection before combining. A group is accepted beside a loose
  // shape.
  EXPECT_EQ("TMyCombine", (SelectAll({Other, G}), C.CombineSelected())->ClassName());
  EXPECT_EQ("", BrokenRule(C));
}

TEST_F(GroupTest, UngroupingGivesTheMembersBackSelectedAndRecordsThem) {
  TMyShape* A = AddBox(C, 10, 20, 50, 60);
  TMyShape* B = AddBox(C, 100, 40, 70, 90);
  SelectAll({A, B});
  C.GroupSelected();
  EXPECT_TRUE(C.UngroupSelected());
  EXPECT_EQ(2, C.ShapeCount());
  EXPECT_EQ(-1, A->ParentIndex());
  EXPECT_EQ(-1, B->ParentIndex());
  EXPECT_EQ((std::vector<std::string>{"Shape0", "Shape1"}), Names(C.Selected()));
  // Grouping records the new group, while ungrouping records each member released.
  EXPECT_EQ((std::vector<std::string>{"ACT_GROUP Shape2", "ACT_UNGROUP Shape0", "ACT_UNGROUP Shape1"}), HistoryOf(C));
  EXPECT_EQ("", BrokenRule(C));
  EXPECT_FALSE(C.UngroupSelected()) << "nothing left to dissolve";
}

TEST_F(GroupTest, IndexesStayConsistentAfterDeletingAShapeBeforeTheGroup) {
  TMyShape* First = AddBox(C, 0, 0, 5, 5);
  TMyShape* A = AddBox(C, 10, 20, 50, 60);
  TMyShape* B = AddBox(C, 100, 40, 70, 90);
  SelectAll({A, B});
  TMyShape* G = C.GroupSelected();
  // Removing index 0 moves everything above it down by one: the group from 3 to 2, its children
  // from {1, 2} to {0, 1}.
  C.DeleteShape(First->ShapeId(), true);
  EXPECT_EQ(2, G->Index());
  EXPECT_EQ(TMyShapeNo({0, 1}), G->Children());
  EXPECT_EQ("", BrokenRule(C));
  SelectAll({G});
  EXPECT_TRUE(C.UngroupSelected());
  EXPECT_EQ(2, C.ShapeCount());
  EXPECT_EQ("", BrokenRule(C));
}

TEST_F(GroupTest, NestedGroupsDissolveOneLevelAtATime) {
  TMyShape* A = AddBox(C, 10, 10, 20, 20);
  TMyShape* B = AddBox(C, 30, 30, 40, 40);
  TMyShape* D = AddBox(C, 60, 60, 90, 70);
  SelectAll({A, B});
  TMyShape* Inner = C.GroupSelected();
  SelectAll({Inner, D});
  TMyShape* Outer = C.GroupSelected();
  EXPECT_EQ(Outer->Index(), Inner->ParentIndex());
  EXPECT_EQ(Inner->Index(), A->ParentIndex());
  EXPECT_EQ((std::vector<TPoint>{Point(10, 10), Point(90, 10), Point(90, 70), Point(10, 70)}), Corners(*Outer));
  EXPECT_EQ("", BrokenRule(C));

  // Moving the outer group moves every level.
  C.MoveShape(Outer, 5, 0);
  EXPECT_EQ(Point(15, 10), MyPointToPoint(A->GetPoint(0)));

  EXPECT_TRUE(C.UngroupSelected());
  // The released members are listed in paint order, D at 2 before the inner group at 3.
  EXPECT_EQ((std::vector<std::string>{D->Name(), Inner->Name()}), Names(C.Selected()));
  EXPECT_EQ(-1, Inner->ParentIndex());
  EXPECT_EQ(Inner->Index(), A->ParentIndex()) << "the inner group stays whole";
  EXPECT_EQ("", BrokenRule(C));
  SelectAll({Inner});
  EXPECT_TRUE(C.UngroupSelected());
  EXPECT_EQ(3, C.ShapeCount());
  EXPECT_EQ("", BrokenRule(C));
}

TEST_F(GroupTest, ALockedGroupIsNotDissolved) {
  TMyShape* A = AddBox(C, 10, 10, 20, 20);
  TMyShape* B = AddBox(C, 30, 30, 40, 40);
  SelectAll({A, B});
  TMyShape* G = C.GroupSelected();
  G->SetLocked(true);
  EXPECT_FALSE(C.UngroupSelected());
  EXPECT_EQ(G->Index(), A->ParentIndex());
}

TEST_F(GroupTest, ResizingAGroupScalesItsMembersAndRefusesATooSmallBox) {
  TMyShape* A = AddBox(C, 100, 100, 140, 120);
  TMyShape* B = AddBox(C, 160, 140, 200, 160);
  SelectAll({A, B});
  TMyShape* G = C.GroupSelected();
  // Corner 2 of the group from (200, 160) to (300, 220): twice the width and the height,
  // about the opposite corner.
  Drag({Point(200, 160), Point(250, 190), Point(300, 220)});
  // The group's box grows from 100 x 60 to 200 x 120 about (100, 100). A's right edge was 40 from
  // that corner and is now 80 from it, at 180. The stop on the way, at 1.5 times the size, must
  // leave no trace in the result.
  EXPECT_EQ((std::vector<TPoint>{Point(100, 100), Point(300, 100), Point(300, 220), Point(100, 220)}), Corners(*G));
  EXPECT_EQ((std::vector<TPoint>{Point(100, 100), Point(180, 100), Point(180, 140), Point(100, 140)}), Corners(*A));
  EXPECT_EQ(Point(300, 220), MyPointToPoint(B->GetPoint(2)));

  // Shrinking to 3 units wide is refused: nothing moves.
  const std::vector<TPoint> Before = Corners(*A);
  Drag({Point(300, 220), Point(103, 220)});
  EXPECT_EQ(Before, Corners(*A));
  EXPECT_EQ(Point(300, 220), MyPointToPoint(G->GetPoint(2)));
}

TEST_F(GroupTest, AGroupPaintsOnlyItsLabel) {
  TMyShape* A = AddBox(C, 100, 100, 140, 120);
  TMyShape* B = AddBox(C, 160, 140, 200, 160);
  SelectAll({A, B});
  TMyShape* G = C.GroupSelected();
  std::string Text;
  G->GetInfoText(Text);
  // The figure matches 96 pixels to the inch: 6000 x (25.4 / 96)² = 420.03. The members' own 1600
  // square pixels would give about 112.
  EXPECT_EQ("Area=   420.03mm2", Text) << "the area of the group's 100 x 60 box, not of its members";
  G->SetInfo("");
  // Clearing the selection and hiding the members leaves the group as the only difference between
  // the two screens.
  C.ClearSelection();
  A->SetVisible(false);
  B->SetVisible(false);
  C.Repaint();
  const QImage Hidden = Screen();
  C.DeleteShape(G->ShapeId(), false);
  C.Repaint();
  EXPECT_EQ(Screen(), Hidden) << "a group with hidden members and no label shows nothing";
}

}  // namespace
