// Drawing and editing lines, polylines, polygons and rule lines with the mouse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/Line.h"
#include "cad/shapes/PolyLine.h"
#include "cad/shapes/RuleLine.h"
#include "mouse_driver.h"
#include "test_shapes.h"

namespace {

// One drawing of a two-ended line: the first press is at (10, 10) for each case, the second at
// Second with Shift held or not, and End is the node that second press must leave behind. Name
// becomes part of the test's name, so it has to be unique and made of letters and digits.
struct TLineCase {
  const char* Name;
  TDrawTool Tool;
  const char* Class;
  TPoint Second;
  TShiftState Shift;
  TPoint End;
};

class StraightLineTool : public MouseTest, public ::testing::WithParamInterface<TLineCase> {};

TEST_P(StraightLineTool, TakesTwoPressesAndShiftKeepsItLevelOrUpright) {
  const TLineCase& K = GetParam();
  C.SetShapeTool(K.Tool);
  Click(10, 10);
  EXPECT_EQ(0, C.ShapeCount()) << "one end is no line yet";
  // The move stops at a point that is no case's second press, so a node taken from the last move
  // instead of the press would fail the corner check.
  Move(40, 25, K.Shift);
  Click(K.Second.X, K.Second.Y, K.Shift);
  ASSERT_EQ(1, C.ShapeCount());
  TMyShape* S = C.ShapeByIndex(0);
  EXPECT_EQ(K.Class, S->ClassName());
  EXPECT_EQ((std::vector<TPoint>{{10, 10}, K.End}), Corners(*S));
  EXPECT_EQ(TDrawTool::SpSelecting, C.ShapeTool());
}

// Shift compares the two distances from (10, 10). {20, 60} is 10 across and 50 down, so the line
// goes upright and keeps X at 10; {70, 25} is 60 across and 15 down, so it goes level and keeps Y
// at 10. At {40, 40} both are 30, and the tie goes level.
INSTANTIATE_TEST_SUITE_P(
    Ends, StraightLineTool,
    ::testing::Values(TLineCase{"Plain", TDrawTool::SpLine, "TMyLine", {60, 30}, NoKeys, {60, 30}},
                      TLineCase{"ShiftSteepGoesUpright", TDrawTool::SpLine, "TMyLine", {20, 60}, ShiftKey, {10, 60}},
                      TLineCase{"ShiftFlatGoesLevel", TDrawTool::SpLine, "TMyLine", {70, 25}, ShiftKey, {70, 10}},
                      TLineCase{"ShiftDiagonalGoesLevel", TDrawTool::SpLine, "TMyLine", {40, 40}, ShiftKey, {40, 10}},
                      TLineCase{"RuleLine", TDrawTool::SpRuleLine, "TMyRuleLine", {90, 10}, NoKeys, {90, 10}},
                      TLineCase{"RuleLineShift", TDrawTool::SpRuleLine, "TMyRuleLine", {15, 90}, ShiftKey, {10, 90}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class LineMouseTest : public MouseTest {
 protected:
  // Moves to each point before clicking it, with the same keys, so the tool gets the pointer's
  // arrival as well as the press. Repeating a point in the list makes the double click that ends a
  // polyline or polygon.
  void ClickAll(const std::vector<TPoint>& Points, const TShiftState& Shift = NoKeys) {
    for (const TPoint& P : Points) {
      Move(P.X, P.Y, Shift);
      Click(P.X, P.Y, Shift);
    }
  }
  // Returns the shape with the highest index, which is the new one only if Points finishes the
  // drawing. With an unfinished list it gives the shape drawn before, or null in an empty control,
  // so callers check the pointer first.
  TMyShape* Draw(TDrawTool Tool, const std::vector<TPoint>& Points) {
    C.SetShapeTool(Tool);
    ClickAll(Points);
    return C.ShapeCount() > 0 ? C.ShapeByIndex(C.ShapeCount() - 1) : nullptr;
  }
  // Logs the vertex events with the shape's name and the index.
  void WatchNodes() {
    C.OnNodeAdded = [this](TMyShape*& S, int I) { Log.push_back("added " + NameOf(S) + " " + std::to_string(I)); };
    C.OnNodeDeleted = [this](TMyShape*& S, int I) { Log.push_back("deleted " + NameOf(S) + " " + std::to_string(I)); };
  }
  // Repaints before taking the picture, for a reference with no leftovers of previews. Screen()
  // alone takes the picture as it stands, bands included.
  QImage Painted() {
    C.Repaint();
    return Screen();
  }
};

TEST_F(LineMouseTest, PolylineTakesAVertexPerClickUntilADoubleClick) {
  C.SetShapeTool(TDrawTool::SpPolyLine);
  ClickAll({{10, 10}, {50, 10}, {50, 50}, {90, 50}});
  EXPECT_EQ(0, C.ShapeCount()) << "single clicks only add vertices";
  // Same place as the last click of the list, so it counts as the double click. It ends the
  // polyline and adds no vertex: five clicks, four corners.
  Click(90, 50);
  ASSERT_EQ(1, C.ShapeCount());
  const TMyShape* S = C.ShapeByIndex(0);
  EXPECT_EQ("TMyPolyLine", S->ClassName());
  EXPECT_EQ((std::vector<TPoint>{{10, 10}, {50, 10}, {50, 50}, {90, 50}}), Corners(*S));
  EXPECT_EQ(TArrowStyle::ANone, static_cast<const TMyLine*>(S)->ArrowStyle());
}

// The shortest polyline: the repeated (50, 20) ends the drawing and is not stored, so three clicks
// leave two vertices.
TEST_F(LineMouseTest, PolylineDoubleClickedAtItsSecondVertexKeepsTwo) {
  TMyShape* S = Draw(TDrawTool::SpPolyLine, {{10, 10}, {50, 20}, {50, 20}});
  ASSERT_NE(nullptr, S);
  EXPECT_EQ((std::vector<TPoint>{{10, 10}, {50, 20}}), Corners(*S));
}

TEST_F(LineMouseTest, PolylineShiftKeepsEachEdgeLevelOrUprightFromTheLastVertex) {
  C.SetShapeTool(TDrawTool::SpPolyLine);
  // From (10, 10), {60, 14} is 50 across and 4 down, so it becomes (60, 10). From there {60, 70}
  // is straight down and stays. Measured from the first vertex instead, it would be 50 across and
  // 60 down and would land on (10, 70).
  ClickAll({{10, 10}, {60, 14}, {60, 70}, {60, 70}}, ShiftKey);
  ASSERT_EQ(1, C.ShapeCount());
  EXPECT_EQ((std::vector<TPoint>{{10, 10}, {60, 10}, {60, 70}}), Corners(*C.ShapeByIndex(0)));
}

// Vertices lists the closing vertex too, so a polygon of three corners has four entries, the last
// equal to the first.
struct TPolygonCase {
  const char* Name;
  std::vector<TPoint> Clicks;
  std::vector<TPoint> Vertices;
};

class PolygonTool : public LineMouseTest, public ::testing::WithParamInterface<TPolygonCase> {};

TEST_P(PolygonTool, EndsClosedOnItsStart) {
  const TPolygonCase& K = GetParam();
  TMyShape* S = Draw(TDrawTool::SpPolygon, K.Clicks);
  ASSERT_NE(nullptr, S);
  EXPECT_EQ("TMyPolygon", S->ClassName());
  EXPECT_EQ(K.Vertices, Corners(*S));
  // Corners compares whole-number points, which could hide a small difference in the stored
  // coordinates, so the two vertices are also compared directly.
  EXPECT_EQ(S->GetPoint(0), S->GetPoint(S->PointCount() - 1)) << "the closing vertex is an exact copy";
}

// A click at {13, 7} is 3 pixels off the start each way, near enough to close the polygon, and the
// start's own position is stored instead of the click. A double click closes it too, by adding the
// start after the last corner. {11, 12} closes it after two corners, which leaves three vertices.
INSTANTIATE_TEST_SUITE_P(
    Endings, PolygonTool,
    ::testing::Values(
        TPolygonCase{"ClickOnTheStart", {{10, 10}, {60, 10}, {60, 60}, {13, 7}}, {{10, 10}, {60, 10}, {60, 60}, {10, 10}}},
        TPolygonCase{"DoubleClick", {{10, 10}, {60, 10}, {60, 60}, {60, 60}}, {{10, 10}, {60, 10}, {60, 60}, {10, 10}}},
        TPolygonCase{"ThirdClickOnTheStartGivesTwoCorners", {{10, 10}, {60, 10}, {11, 12}}, {{10, 10}, {60, 10}, {10, 10}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(LineMouseTest, PolygonClickJustOutsideHotSizeGoesOn) {
  C.SetShapeTool(TDrawTool::SpPolygon);
  // Seen with the {13, 7} ending above, this fixes the limit: 3 pixels off the start closes the
  // polygon, 4 pixels adds a vertex and the drawing goes on.
  ClickAll({{10, 10}, {60, 10}, {60, 60}, {14, 10}});
  EXPECT_EQ(0, C.ShapeCount()) << "4 pixels away is not near with HotSize 4";
}

TEST_F(LineMouseTest, RubberBandRunsFromTheLastVertexAndLeavesNoTrace) {
  Painted();
  C.SetShapeTool(TDrawTool::SpPolyLine);
  ClickAll({{10, 10}, {80, 10}});
  // The bands of the edges placed so far stay on the screen until the polyline is done.
  const QImage Before = Screen();
  // The band now runs from (80, 10) to (80, 60) and crosses the probe at (80, 40). The other
  // probe, (45, 10), is halfway along the edge already placed.
  Move(80, 60);
  const QImage Band = Screen();
  EXPECT_NE(Band.pixel(80, 40), Before.pixel(80, 40)) << "the band hangs from the last vertex";
  EXPECT_EQ(Band.pixel(45, 10), Before.pixel(45, 10)) << "the edge already placed is not drawn";
  // Back on the last vertex the band has no length, as when Before was taken, so the pictures
  // match only if the longer band was removed completely.
  Move(80, 10);
  EXPECT_TRUE(Screen() == Before);
}

TEST_F(LineMouseTest, DraggingANodeMovesItAndShiftKeepsALineLevel) {
  TMyShape* S = Draw(TDrawTool::SpLine, {{10, 10}, {100, 10}});
  ASSERT_NE(nullptr, S);
  Watch();
  // The node ends at the last point of the path. The stop at (120, 30) must not make a history
  // entry of its own.
  Drag({{100, 10}, {120, 30}, {120, 40}});
  EXPECT_EQ((std::vector<TPoint>{{10, 10}, {120, 40}}), Corners(*S));
  EXPECT_EQ(2u, C.History().size()) << "one ACT_CHANGE after the ACT_ADD";
  EXPECT_EQ("ACT_CHANGE", C.History().back().Action);
  // Shift works against the line's other node. From (10, 10), {130, 45} is 120 across and 35 down,
  // so the node goes level to (130, 10). The next drag moves the first node: from (130, 10), {125,
  // 70} is 5 across and 60 down, so it goes upright to (130, 70).
  Drag({{120, 40}, {130, 45}}, ShiftKey);
  EXPECT_EQ((std::vector<TPoint>{{10, 10}, {130, 10}}), Corners(*S));
  Drag({{10, 10}, {125, 70}}, ShiftKey);
  EXPECT_EQ((std::vector<TPoint>{{130, 70}, {130, 10}}), Corners(*S)) << "upright when the drag is steeper";
}

TEST_F(LineMouseTest, DraggingThePolygonStartMovesTheClosingVertexToo) {
  TMyShape* S = Draw(TDrawTool::SpPolygon, {{10, 10}, {60, 10}, {60, 60}, {10, 10}});
  ASSERT_NE(nullptr, S);
  Drag({{10, 10}, {20, 30}});
  EXPECT_EQ((std::vector<TPoint>{{20, 30}, {60, 10}, {60, 60}, {20, 30}}), Corners(*S));
}

// Each drag ends where it began, so every preview it drew must be gone again.
TEST_F(LineMouseTest, ResizeMoveAndRotatePreviewsLeaveNoTrace) {
  Draw(TDrawTool::SpLine, {{20, 20}, {120, 60}});
  Draw(TDrawTool::SpPolygon, {{150, 20}, {220, 30}, {190, 90}, {150, 20}});
  Draw(TDrawTool::SpRuleLine, {{30, 150}, {200, 150}});
  // SelectAt is clicked first to select the shape. Path is then the press, a point away from it,
  // and the press point again, so the shapes keep their places and later rows can rely on the
  // coordinates drawn above.
  struct TGesture {
    const char* Name;
    TDrawTool Tool;
    TPoint SelectAt;
    std::vector<TPoint> Path;
  };
  const TGesture Gestures[] = {
      {"line end", TDrawTool::SpSelecting, {70, 40}, {{120, 60}, {140, 90}, {120, 60}}},
      {"polygon start", TDrawTool::SpSelecting, {190, 50}, {{150, 20}, {170, 5}, {150, 20}}},
      {"polygon body", TDrawTool::SpSelecting, {190, 50}, {{190, 50}, {230, 80}, {190, 50}}},
      {"rule line body", TDrawTool::SpSelecting, {100, 150}, {{100, 150}, {110, 170}, {100, 150}}},
      {"rule line end", TDrawTool::SpSelecting, {100, 150}, {{200, 150}, {220, 120}, {200, 150}}},
      {"rotating a line", TDrawTool::SpRotateSelecting, {70, 40}, {{120, 60}, {90, 100}, {120, 60}}},
  };
  for (const TGesture& G : Gestures) {
    SCOPED_TRACE(G.Name);
    C.SetShapeTool(G.Tool);
    Click(G.SelectAt.X, G.SelectAt.Y);
    // Taken after the selecting click, so whatever the selection itself shows is in both pictures
    // and only the preview can make a difference.
    const QImage Before = Painted();
    Press(G.Path[0].X, G.Path[0].Y);
    Move(G.Path[1].X, G.Path[1].Y);
    // Without this check a tool that drew no preview at all would pass the comparison after the
    // move back.
    EXPECT_FALSE(Screen() == Before) << "the preview shows";
    Move(G.Path[2].X, G.Path[2].Y);
    EXPECT_TRUE(Screen() == Before);
    Release(G.Path[2].X, G.Path[2].Y);
  }
}

TEST_F(LineMouseTest, RemovingToolDeletesTheVertexUnderThePress) {
  TMyShape* Square = Draw(TDrawTool::SpPolygon, {{10, 10}, {60, 10}, {60, 60}, {10, 60}, {10, 10}});
  ASSERT_NE(nullptr, Square);
  WatchNodes();
  C.SetShapeTool(TDrawTool::SpPolylinePolygonPointRemoving);
  Click(200, 200);
  EXPECT_TRUE(Log.empty()) << "a press on no vertex reports nothing";
  // Nodes 0 and 4 both lie here and the later one is found. The closing vertex is not removed, yet
  // the event still fires, with -7 in place of an index.
  Click(10, 10);
  EXPECT_EQ(5, Square->PointCount()) << "the start corner is found as the closing vertex";
  Click(60, 10);
  EXPECT_EQ((std::vector<TPoint>{{10, 10}, {60, 60}, {10, 60}, {10, 10}}), Corners(*Square));
  EXPECT_EQ("ACT_CHANGE", C.History().back().Action);
  const size_t Recorded = C.History().size();
  // Three corners and the closing vertex are left, the fewest a polygon may have. The refusal
  // fires the event with -8 and leaves both the shape and the history alone.
  Click(60, 60);
  EXPECT_EQ(4, Square->PointCount()) << "a triangle keeps its three corners";
  EXPECT_EQ(Recorded, C.History().size()) << "a refused removal records nothing";
  EXPECT_EQ(Log, (std::vector<std::string>{"deleted Shape0 -7", "deleted Shape0 1", "deleted Shape0 -8"}));
  EXPECT_EQ(TDrawTool::SpPolylinePolygonPointRemoving, C.ShapeTool());
}

TEST_F(LineMouseTest, RemovingTheFirstCornerKeepsThePolygonClosed) {
  TMyPolygon P(&C);
  for (TPoint V : {TPoint{10, 10}, {60, 10}, {60, 60}, {10, 60}, {10, 10}}) P.AddCreationPoint(V);
  // Called directly because a press on the start corner finds the closing vertex and never index
  // 0. With (10, 10) gone the polygon starts at (60, 10), so the closing vertex has to become a
  // copy of that.
  P.RemoveVertex(0);
  EXPECT_EQ((std::vector<TPoint>{{60, 10}, {60, 60}, {10, 60}, {60, 10}}), Corners(P));
}

TEST_F(LineMouseTest, RemovingToolKeepsTwoPolylineVerticesAndNeedsALoneSelection) {
  TMyShape* A = Draw(TDrawTool::SpPolyLine, {{10, 10}, {60, 10}, {60, 60}, {60, 60}});
  TMyShape* B = Draw(TDrawTool::SpPolyLine, {{100, 10}, {150, 10}, {150, 10}});
  ASSERT_TRUE(A && B);
  WatchNodes();
  C.SetShapeTool(TDrawTool::SpPolylinePolygonPointRemoving);
  // B was drawn last and is the only selected shape, so the press reaches it. It has just two
  // vertices, so the removal is refused with -8.
  Click(150, 10);
  EXPECT_EQ(2, B->PointCount());
  // Adds A to the selection beside B. The click that follows is on A's middle vertex but appears
  // nowhere in the log; once B is unselected the same click removes it.
  C.SelectShape(A);
  Click(60, 10);
  EXPECT_EQ(3, A->PointCount()) << "with two shapes selected nothing happens";
  C.UnselectShape(B);
  Click(60, 10);
  EXPECT_EQ((std::vector<TPoint>{{10, 10}, {60, 60}}), Corners(*A));
  EXPECT_EQ(Log, (std::vector<std::string>{"deleted Shape1 -8", "deleted Shape0 1"}));
}

TEST_F(LineMouseTest, AddingToolInsertsIntoTheSegmentUnderTheRelease) {
  TMyShape* Triangle = Draw(TDrawTool::SpPolygon, {{10, 10}, {90, 10}, {90, 90}, {10, 10}});
  TMyShape* Line = Draw(TDrawTool::SpPolyLine, {{120, 10}, {200, 10}, {200, 10}});
  ASSERT_TRUE(Triangle && Line);
  // Drawing Line left it selected, so now both shapes are. The adding tool works with that, unlike
  // the removing tool, and picks the shape by the segment under the release.
  C.SelectShape(Triangle);
  WatchNodes();
  C.SetShapeTool(TDrawTool::SpPolylinePolygonPointAdding);
  // The press at (5, 5) does not matter. The release is 3 pixels below the closing edge, which
  // ends at node 3, so the new vertex becomes node 3 and takes the release point itself, not the
  // nearest point on the edge.
  Drag({{5, 5}, {52, 55}});
  EXPECT_EQ((std::vector<TPoint>{{10, 10}, {90, 10}, {90, 90}, {52, 55}, {10, 10}}), Corners(*Triangle))
      << "the last edge gets the vertex before the closing one";
  // 7 pixels below the level edge is still within reach. The later click at (160, 40) is 30 below
  // it and adds and logs nothing.
  Click(160, 17);
  EXPECT_EQ((std::vector<TPoint>{{120, 10}, {160, 17}, {200, 10}}), Corners(*Line));
  Click(160, 40);
  EXPECT_EQ(Log, (std::vector<std::string>{"added Shape0 3", "added Shape1 1"}));
  EXPECT_EQ("ACT_CHANGE", C.History().back().Action);
}

TEST_F(LineMouseTest, ControlMovesFlipsAndTurnsLinesWithTheirGroup) {
  TMyShape* L = Draw(TDrawTool::SpLine, {{10, 10}, {50, 30}});
  TMyShape* P = Draw(TDrawTool::SpPolygon, {{100, 10}, {140, 10}, {140, 50}, {100, 10}});
  ASSERT_TRUE(L && P);
  // Flipping mirrors the nodes about the middle of the shape's own box. L spans 10 to 50 in X, so
  // X becomes 60 - X; P spans the same range in Y, so its Y becomes 60 - Y.
  C.FlipShapeHorz(L);
  EXPECT_EQ((std::vector<TPoint>{{50, 10}, {10, 30}}), Corners(*L));
  C.FlipShapeVert(P);
  EXPECT_EQ((std::vector<TPoint>{{100, 50}, {140, 50}, {140, 10}, {100, 50}}), Corners(*P));
  // The centre is (30, 20), and a quarter turn takes an offset (dx, dy) to (-dy, dx). Node (50,
  // 10) has the offset (20, -10), which becomes (10, 20) and gives (40, 40).
  C.RotateShape(L, L->GetCenter(), MyPi / 2);
  EXPECT_EQ((std::vector<TPoint>{{40, 40}, {20, 0}}), Corners(*L));

  TTestShape* Group = AddTestShape(C);
  Group->SetBox(0, 0, 200, 100);
  MakeGroup(*Group, {L, P});
  // Only the group is moved, but each node of both members must shift by (5, 7), as (40, 40) does
  // to (45, 47).
  C.MoveShape(Group, 5, 7);
  EXPECT_EQ((std::vector<TPoint>{{45, 47}, {25, 7}}), Corners(*L));
  EXPECT_EQ((std::vector<TPoint>{{105, 57}, {145, 57}, {145, 17}, {105, 57}}), Corners(*P));
}

}  // namespace
