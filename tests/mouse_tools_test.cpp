/*
 * Drives the control with scripted presses, moves and releases and checks what comes out: finished
 * shapes, selection, history, cursor, label and the order of host events. The drawing tools are
 * tested from tables, one case per row, with the expected corners in the row; the remaining tests
 * each script one situation. Control, log and mouse helpers come from the shared fixture, so a
 * test starts with an empty drawing and the log stays empty until the test hooks up handlers. The
 * handlers run inside the mouse calls, so the log order is the order in which the control calls
 * its host.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cad/platform/Controls.h"
#include "cad/shapes/ElliArc.h"
#include "mouse_driver.h"
#include "test_shapes.h"

namespace {

class MouseToolsTest : public MouseTest {
 protected:
  // Chooses the tool anew for each box, because by default a finished shape puts the control back
  // to selecting. The two clicks become P0 and P2.
  void DrawBox(int L, int T, int R, int B) {
    C.SetShapeTool(TDrawTool::SpRectangle);
    Click(L, T);
    Click(R, B);
  }
};

// The first corner is fixed at (10, 10). Second is where the second press lands, Opposite the
// corner P2 the finished box must then have; the two differ only where Shift squares the box.
struct TCornerCase {
  const char* Name;
  TPoint Second;
  TShiftState Shift;
  TPoint Opposite;
};

class RectangleTool : public MouseTest, public ::testing::WithParamInterface<TCornerCase> {};

TEST_P(RectangleTool, TakesTwoPressesAndShiftKeepsItSquare) {
  const TCornerCase& K = GetParam();
  C.SetShapeTool(TDrawTool::SpRectangle);
  Click(10, 10);
  EXPECT_EQ(0, C.ShapeCount()) << "one corner is no rectangle yet";
  // Leaves the floating corner at a place no case expects, so the final corner has to come from
  // the press and not from the last move.
  Move(40, 25);
  Press(K.Second.X, K.Second.Y, K.Shift);
  Release(K.Second.X, K.Second.Y, K.Shift);
  ASSERT_EQ(1, C.ShapeCount());
  const TPoint O = K.Opposite;
  EXPECT_EQ((std::vector<TPoint>{{10, 10}, {O.X, 10}, O, {10, O.Y}}), Corners(*C.ShapeByIndex(0)));
}

// Shift takes the shorter side and keeps the direction of each axis. From (10, 10) to (60, 30) the
// sides are 50 and 20, so P2 is (30, 30); to (-30, -50) they are 40 and 60, so P2 is (-30, -30).
// To (10, 40) the shorter side is 0 and is raised to 1, which gives (11, 11).
INSTANTIATE_TEST_SUITE_P(
    Corners, RectangleTool,
    ::testing::Values(TCornerCase{"Plain", {60, 30}, NoKeys, {60, 30}},
                      TCornerCase{"ShiftTakesTheShorterSide", {60, 30}, ShiftKey, {30, 30}},
                      TCornerCase{"ShiftOnTheFirstColumnGivesAOnePixelSquare", {10, 40}, ShiftKey, {11, 11}},
                      TCornerCase{"ShiftUpAndLeft", {-30, -50}, ShiftKey, {-30, -30}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TDragDrawCase {
  const char* Name;
  TDrawTool Tool;
  const char* Class;
  std::vector<TPoint> Points;  // for a press at (40, 40) and a release at (140, 100)
};

class DragToDraw : public MouseTest, public ::testing::WithParamInterface<TDragDrawCase> {};

TEST_P(DragToDraw, FromCornerToCornerInOneDrag) {
  const TDragDrawCase& K = GetParam();
  C.SetShapeTool(K.Tool);
  // The move in between lies on the straight line from start to end, so the bend expected of the
  // arc cannot come from the mouse path.
  Drag({{40, 40}, {90, 70}, {140, 100}});
  ASSERT_EQ(1, C.ShapeCount());
  const TMyShape& S = *C.ShapeByIndex(0);
  EXPECT_EQ(K.Class, S.ClassName());
  EXPECT_EQ(K.Points, Corners(S));
  EXPECT_EQ((TArrMyShape{C.ShapeByIndex(0)}), C.Selected());
  ASSERT_EQ(1u, C.History().size());
  EXPECT_EQ("ACT_ADD", C.History()[0].Action);
  EXPECT_EQ(TDrawTool::SpSelecting, C.ShapeTool());
  if (K.Tool == TDrawTool::SpElliArc) {
    // The arc runs from the press to the release through the middle point, not round the
    // rest of its circle.
    const std::vector<TPoint> V = CircleArcVertices({K.Points[0], K.Points[1], K.Points[2]}, TArcStyle::asArc);
    // An empty list would let the loop below pass without checking a single vertex. The loop's
    // limits are the box from press to release, grown by 2 pixels on each side.
    ASSERT_FALSE(V.empty());
    for (const TPoint& P : V) EXPECT_TRUE(P.X >= 38 && P.X <= 142 && P.Y >= 38 && P.Y <= 102) << P.X << "," << P.Y;
  }
}

TEST_P(DragToDraw, AShortDragIsAClickAndTheNextClickEndsTheShape) {
  const TDragDrawCase& K = GetParam();
  C.SetShapeTool(K.Tool);
  Drag({{40, 40}, {41, 41}, {42, 42}});
  EXPECT_EQ(0, C.ShapeCount()) << "two pixels are a click";
  // The arc takes three points, so it needs one more click than the other tools before (140, 100)
  // can end it. Here its middle is clicked, where the single drag works it out.
  if (K.Tool == TDrawTool::SpElliArc) Click(int(K.Points[1].X), int(K.Points[1].Y));
  Click(140, 100);
  ASSERT_EQ(1, C.ShapeCount());
  EXPECT_EQ(K.Points, Corners(*C.ShapeByIndex(0))) << "the press placed the first point";
}

const std::vector<TPoint> kBox = {{40, 40}, {140, 40}, {140, 100}, {40, 100}};

INSTANTIATE_TEST_SUITE_P(
    Tools, DragToDraw,
    ::testing::Values(TDragDrawCase{"Rectangle", TDrawTool::SpRectangle, "TMyRectangle", kBox},
                      TDragDrawCase{"Ellipse", TDrawTool::SpEllipse, "TMyEllipse", kBox},
                      TDragDrawCase{"Text", TDrawTool::SpText, "TMyText", kBox},
                      TDragDrawCase{"Image", TDrawTool::SpImage, "TMyImage", kBox},
                      TDragDrawCase{"Line", TDrawTool::SpLine, "TMyLine", {{40, 40}, {140, 100}}},
                      TDragDrawCase{"RuleLine", TDrawTool::SpRuleLine, "TMyRuleLine", {{40, 40}, {140, 100}}},
                      // The quarter circle's middle: (40, 100) + 0.7071 * (100, -60).
                      TDragDrawCase{"Arc", TDrawTool::SpElliArc, "TMyElliArc", {{40, 40}, {111, 58}, {140, 100}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The arc's centre has the x of the press and the y of the release, here (140, 40). Its middle is
// (140, 40) + 0.7071 * (-100, 60), which rounds to (69, 82).
TEST_F(MouseToolsTest, DragToDrawAnArcUpAndLeftBendsClockwiseAndSnapsLikeClicks) {
  C.SetShapeTool(TDrawTool::SpElliArc);
  Drag({{140, 100}, {40, 40}});
  ASSERT_EQ(1, C.ShapeCount());
  EXPECT_EQ((std::vector<TPoint>{{140, 100}, {69, 82}, {40, 40}}), Corners(*C.ShapeByIndex(0)));

  C.SetSnap(true);
  C.SetShapeTool(TDrawTool::SpRectangle);
  // Both ends go to the nearest grid point: (41, 43) to (40, 40) and (79, 58) to (80, 60).
  Drag({{41, 43}, {79, 58}});
  ASSERT_EQ(2, C.ShapeCount());
  EXPECT_EQ((std::vector<TPoint>{{40, 40}, {80, 40}, {80, 60}, {40, 60}}), Corners(*C.ShapeByIndex(1)));
  C.SetShapeTool(TDrawTool::SpRectangle);
  // Press and release both snap to (40, 40), so no distance is left and only the first corner is
  // placed. The click at (120, 120) then supplies the second one.
  Drag({{41, 43}, {38, 41}});
  EXPECT_EQ(2, C.ShapeCount()) << "a drag that snaps back onto its start is a click";
  Click(120, 120);
  EXPECT_EQ(3, C.ShapeCount());
}

TEST_F(MouseToolsTest, CompletedShapesAreNumberedNamedSelectedAndRecorded) {
  DrawBox(10, 10, 50, 40);
  DrawBox(60, 10, 90, 40);
  ASSERT_EQ(2, C.ShapeCount());
  EXPECT_EQ("Shape0", C.ShapeByIndex(0)->Name());
  EXPECT_EQ("Shape1", C.ShapeByIndex(1)->Name());
  EXPECT_EQ("Shape1", C.ShapeByIndex(1)->Caption());
  EXPECT_EQ(1u, C.ShapeByIndex(1)->ShapeId());
  EXPECT_EQ((TArrMyShape{C.ShapeByIndex(1)}), C.Selected());
  EXPECT_EQ(TDrawTool::SpSelecting, C.ShapeTool());
  EXPECT_EQ(TCADAction::caSelecting, C.Action());
  EXPECT_TRUE(C.Modified());
  ASSERT_EQ(2u, C.History().size());
  for (int I = 0; I < 2; ++I) {
    EXPECT_EQ(I, C.History()[size_t(I)].Step);
    EXPECT_EQ("ACT_ADD", C.History()[size_t(I)].Action);
    EXPECT_EQ("Shape" + std::to_string(I), C.History()[size_t(I)].ShapeName);
  }

  // One shape is left, so the next box takes index 1 again, but its name comes from a running
  // number that has already reached 2.
  ASSERT_TRUE(C.DeleteShape(1, false));
  DrawBox(60, 50, 90, 80);
  EXPECT_EQ("Shape2", C.ShapeByIndex(1)->Name()) << "a deleted shape's number is not given back";
}

TEST_F(MouseToolsTest, CreationTellsTheHostInOrder) {
  Watch();
  C.SetShapeTool(TDrawTool::SpRectangle);
  Click(10, 10);
  Move(30, 30);
  Press(50, 40);
  // Forgets the areas invalidated up to the second press, so whatever the handler below finds can
  // only come from the release itself.
  Site().Invalidated.clear();
  // Replaces the handler set by Watch. The host must hear of the button going up after the control
  // has invalidated the new shape's area; otherwise the log gets a different word and the
  // comparison fails.
  C.OnMouseUp = [this](TMyCAD*, TMouseButton, const TShiftState&, int, int) {
    Log.push_back(Site().Invalidated.empty() ? "up before repaint" : "up");
  };
  Release(50, 40);
  // The history count of 1 shows that the record is already there when the host hears of the new
  // shape. The return to selecting follows, and the host's mouse-up comes last.
  EXPECT_EQ((std::vector<std::string>{"down", "up", "move", "down", "added Shape0 of 1 history 1", "toSelecting", "up"}),
            Log);
}

TEST_F(MouseToolsTest, WithoutReturnToSelectingTheToolKeepsDrawing) {
  Watch();
  C.SetReturnToSelecting(false);
  DrawBox(10, 10, 50, 40);
  EXPECT_EQ(TCADAction::caCreating, C.Action());
  // Two clicks without choosing a tool: they make a second box only because the rectangle tool is
  // still active.
  Click(60, 10);
  Click(90, 40);
  EXPECT_EQ(2, C.ShapeCount());
  EXPECT_EQ(TDrawTool::SpRectangle, C.ShapeTool());
  EXPECT_EQ(0, std::count(Log.begin(), Log.end(), "toSelecting"));
}

TEST_F(MouseToolsTest, ChoosingAToolDropsTheShapeBeingDrawn) {
  C.SetShapeTool(TDrawTool::SpRectangle);
  Click(10, 10);
  C.SetShapeTool(TDrawTool::SpRectangle);
  // Had the corner at (10, 10) survived the second choice of the tool, this click would complete a
  // box. As a first corner it leaves the count at 0.
  Click(100, 100);
  EXPECT_EQ(0, C.ShapeCount());
  Click(150, 120);
  ASSERT_EQ(1, C.ShapeCount());
  EXPECT_EQ((TPoint{100, 100}), Corners(*C.ShapeByIndex(0))[0]);

  // The same check by way of the selecting tool: the pending corner must be gone when the
  // rectangle tool comes back.
  C.SetShapeTool(TDrawTool::SpRectangle);
  Click(10, 10);
  C.SetShapeTool(TDrawTool::SpSelecting);
  C.SetShapeTool(TDrawTool::SpRectangle);
  Click(30, 30);
  Click(40, 40);
  EXPECT_EQ((TPoint{30, 30}), Corners(*C.ShapeByIndex(1))[0]);
}

TEST_F(MouseToolsTest, AnotherButtonEndsTheTrackingWithoutCompletingTheShape) {
  C.SetShapeTool(TDrawTool::SpRectangle);
  Click(10, 10);
  // The press already places P2, while completing the shape is left to the release. That is why
  // the corner outlives the tracking that the right button ends.
  Press(50, 40);
  Release(50, 40, NoKeys, TMouseButton::mbRight);
  EXPECT_EQ(0, C.ShapeCount());
  EXPECT_FALSE(Site().Confined);
  Release(50, 40);
  EXPECT_EQ(0, C.ShapeCount()) << "the press is no longer tracked";
  Click(200, 200);
  ASSERT_EQ(1, C.ShapeCount()) << "the next release completes the four corners";
  EXPECT_EQ((TPoint{50, 40}), Corners(*C.ShapeByIndex(0))[2]);
}

TEST_F(MouseToolsTest, CloseToolLeavesEverythingToTheHost) {
  TLabel XY;
  C.SetLabelXY(&XY);
  AddBox(C, 10, 10, 60, 60);
  C.SetShapeTool(TDrawTool::SpClose);
  Watch();
  // The press lies inside the box, so with the selecting tool it would be a candidate for
  // selection; here nothing may be selected.
  Press(20, 20);
  Move(40, 40);
  Release(40, 40);
  EXPECT_EQ((std::vector<std::string>{"down", "move", "up"}), Log);
  EXPECT_EQ("", XY.Caption());
  EXPECT_EQ(0, C.SelectedCount());
  EXPECT_EQ(TCADAction::caNone, C.Action());
  EXPECT_FALSE(Site().Confined);
  // The label is local to the test and dies before the fixture's control, so the control must let
  // go of it first.
  C.SetLabelXY(nullptr);
}

TEST_F(MouseToolsTest, LabelShowsTheSnappedPointOnlyWhileDrawing) {
  TLabel XY;
  C.SetLabelXY(&XY);
  C.SetSnap(true);
  Move(21, 39);
  EXPECT_EQ("(21,39)", XY.Caption());
  C.SetShapeTool(TDrawTool::SpRectangle);
  Move(21, 39);
  EXPECT_EQ("(20,40)", XY.Caption());
  C.SetLabelXY(nullptr);
}

TEST_F(MouseToolsTest, RubberBandOfANewShapeLeavesNoTraceAndRepaintsNothing) {
  C.SetShapeTool(TDrawTool::SpRectangle);
  // Paints the whole control first, so that the picture kept for comparison is complete before any
  // rubber band is drawn.
  C.Paint(Rect(0, 0, C.Width(), C.Height()));
  const QImage Before = Screen();
  Click(10, 10);
  // From here on only the moves count: they may ask the window to show areas, but must not
  // invalidate any.
  Site().Invalidated.clear();
  Move(60, 50);
  Move(80, 20);
  EXPECT_FALSE(Screen() == Before) << "the rubber band shows";
  EXPECT_FALSE(Site().Updated.empty()) << "the window is asked to show it";
  // Back on the first corner the band has no size, so the screen must equal the earlier picture if
  // each former band was wiped out.
  Move(10, 10);
  EXPECT_TRUE(Screen() == Before);
  EXPECT_TRUE(Site().Invalidated.empty());
}

TEST_F(MouseToolsTest, HoverEntersTheNewShapeBeforeLeavingTheOldOne) {
  TMyShape* A = AddBox(C, 20, 20, 80, 80);
  TMyShape* B = AddBox(C, 100, 20, 160, 80);
  B->SetCaption("the second box");
  C.SetShowHint(true);
  C.OnMouseEnterShape = [this](TMyShape* S) { Log.push_back("enter " + NameOf(S)); };
  C.OnMouseLeaveShape = [this](TMyShape* S) { Log.push_back("leave " + NameOf(S)); };
  Move(50, 50);
  // Still inside the first box, so no second enter event may appear in the log.
  Move(55, 50);
  EXPECT_EQ(A->Caption(), Site().Hint);
  Move(130, 50);
  EXPECT_EQ("the second box", Site().Hint);
  EXPECT_EQ("the second box", C.Hint());
  Move(300, 250);
  // This press begins on empty ground. The move over the first box while the button is down must
  // log nothing.
  Press(300, 250);
  Move(50, 50);
  Release(50, 50);
  EXPECT_EQ((std::vector<std::string>{"enter Shape0", "enter Shape1", "leave Shape0", "leave Shape1"}), Log)
      << "no hover search while a press is tracked";
}

TEST_F(MouseToolsTest, CursorFollowsTheFirstSelectedShapeWithAHandleUnderTheMouse) {
  TMyShape* A = AddBox(C, 100, 100, 200, 160);
  TMyShape* B = AddBox(C, 250, 100, 300, 160);
  C.SelectShape(A);
  C.SelectShape(B);
  // The first box spans (100, 100) to (200, 160), so (150, 100) and (200, 130) are the middles of
  // its top and right edges. (300, 160) is a corner of the second box, which shows that later
  // selected shapes are searched too. (150, 130) is the centre of the first box, where there is no
  // handle.
  const struct {
    TPoint At;
    TCursor Cursor;
  } Cases[] = {{{100, 100}, crSizeNWSE}, {{200, 100}, crSizeNESW}, {{150, 100}, crSizeNS},
               {{200, 130}, crSizeWE},   {{300, 160}, crSizeNWSE}, {{150, 130}, crCross}};
  for (const auto& K : Cases) {
    Move(K.At.X, K.At.Y);
    EXPECT_EQ(K.Cursor, C.Cursor()) << K.At.X << "," << K.At.Y;
    EXPECT_EQ(K.Cursor, Site().Cursor);
  }
  C.SetMouseEffect(false);
  Move(100, 100);
  EXPECT_EQ(crCross, C.Cursor());
}

TEST_F(MouseToolsTest, TrackedPressConfinesTheMouseToTheControl) {
  // Gives the site an offset, so that a confining rectangle left in the control's own coordinates
  // would fail the check.
  Site().Origin = Point(300, 200);
  Press(10, 10);
  EXPECT_FALSE(Site().Confined) << "the press alone confines nothing";
  Move(20, 20);
  EXPECT_TRUE(Site().Confined);
  EXPECT_EQ(Rect(300, 200, 300 + C.Width(), 200 + C.Height()), Site().ConfineRect);
  // Sets a cursor other than the default, so that the release can be seen to put crCross back.
  C.SetCursor(crSizeAll);
  Release(20, 20);
  EXPECT_FALSE(Site().Confined);
  EXPECT_EQ(crCross, C.Cursor());
}

TEST_F(MouseToolsTest, DragWholeMovesTheDrawingOrTheCurrentLayer) {
  TMyShape* Member = AddBox(C, 10, 10, 20, 20);
  TMyShape* Group = AddBox(C, 10, 10, 40, 40);
  MakeGroup(*Group, {Member});
  C.AddLayer("Upper", true);
  TMyShape* Upper = AddBox(C, 100, 100, 150, 150);
  int Dragged = 0;
  C.OnWholeDragged = [&] { ++Dragged; };
  C.SetShapeTool(TDrawTool::SpDragWhole);

  Drag({{50, 50}, {60, 60}, {50, 50}});
  EXPECT_EQ(0, Dragged) << "a drag back to its start changes nothing";

  C.SetOperateAllLayer(false);
  // Only start and end matter: the drag adds up to (20, 15), taking the upper box from (100, 100)
  // to (120, 115). The new layer is the current one, so the group below stays.
  Drag({{50, 50}, {65, 60}, {70, 65}});
  EXPECT_EQ((TPoint{120, 115}), Corners(*Upper)[0]);
  EXPECT_EQ((TPoint{10, 10}), Corners(*Group)[0]);

  C.SetOperateAllLayer(true);
  // Moves everything by (10, -10). The group's member goes from (10, 10) to (20, 0); moved once by
  // itself and once more with its group, it would end at (30, -10).
  Drag({{50, 50}, {60, 40}});
  EXPECT_EQ((TPoint{130, 105}), Corners(*Upper)[0]);
  EXPECT_EQ((TPoint{20, 0}), Corners(*Group)[0]);
  EXPECT_EQ((TPoint{20, 0}), Corners(*Member)[0]) << "members move once, with their group";
  EXPECT_EQ(2, Dragged);
  EXPECT_TRUE(C.History().empty());
  EXPECT_EQ(TCADAction::caDraggingWhole, C.Action());
}

}  // namespace
