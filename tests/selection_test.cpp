/*
 * Plays mouse input into a CAD control and checks what ends up selected, moved, resized or turned,
 * which events the host gets and what the history records. A typical test adds boxes, clicks one
 * to select it, then calls Watch so that Log holds the action under test. Log is mostly compared
 * as a whole, so the order of events, repeated events and missing ones all count. Boxes are named
 * Shape0, Shape1 and so on in the order they are added, and the expected logs rely on that. The
 * parameterised suites run one test body over a table of cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/geometry.h"
#include "mouse_driver.h"
#include "test_shapes.h"

namespace {

using SelectionTest = MouseTest;

// Asks the shape itself for corner I, so a test can press a handle of a turned box without working
// out the rotation.
TPoint ScreenCorner(const TMyShape& S, int I) { return MyPointToPoint(S.GetScreenPoint(I)); }

TEST_F(SelectionTest, ClickPicksTheTopShapeAndTellsTheHost) {
  TMyShape* A = AddBox(C, 20, 20, 120, 120);
  TMyShape* B = AddBox(C, 60, 60, 160, 160);
  WatchClicks(A);
  WatchClicks(B);
  Watch();
  // (100, 100) lies in both boxes, which overlap from 60 to 120; the one added later is on top and
  // wins. The action is caMoving from the press on, before the mouse has moved at all.
  Press(100, 100);
  EXPECT_EQ(TCADAction::caMoving, C.Action());
  Release(100, 100);
  EXPECT_EQ((TArrMyShape{B}), C.Selected());
  EXPECT_EQ(TCADAction::caSelecting, C.Action());
  EXPECT_EQ((std::vector<std::string>{"down", "selected nil>Shape1", "click Shape1", "up"}), Log);

  Log.clear();
  // (30, 30) is inside A only. The change of selection is reported in two events around the click,
  // and the second still names Shape1 as the old shape although the first already reported nil.
  Click(30, 30);
  EXPECT_EQ((TArrMyShape{A}), C.Selected());
  EXPECT_EQ((std::vector<std::string>{"down", "selected Shape1>nil", "click Shape0", "selected Shape1>Shape0", "up"}),
            Log);

  Log.clear();
  Click(300, 250);
  EXPECT_TRUE(C.Selected().empty());
  EXPECT_EQ((std::vector<std::string>{"down", "selected Shape0>nil", "up"}), Log);
}

// A host may delete the shape it is told about; the click event must still arrive, and
// nothing may read the freed shape (ASan in the sanitizer build).
TEST_F(SelectionTest, HostMayDeleteThePickedShapeInItsSelectionHandler) {
  TMyShape* A = AddBox(C, 20, 20, 120, 120);
  int Clicks = 0;
  // The count lives outside the shape, so it can still be read once the shape that owns this
  // handler is deleted.
  A->OnClick = [&](TMyCAD*) { ++Clicks; };
  C.OnShapeSelected = [&](TMyShape*, TMyShape* New) {
    // The handler is also called with a null New when a selection is dropped, hence the test.
    if (New) C.DeleteShape(New->ShapeId(), false);
  };
  Click(50, 50);
  EXPECT_EQ(0, C.ShapeCount());
  EXPECT_EQ(1, Clicks);
  EXPECT_TRUE(C.Selected().empty());

  // B has to survive its first click, so the deleting handler is taken off and put back only once
  // B is selected.
  C.OnShapeSelected = nullptr;
  TMyShape* B = AddBox(C, 20, 20, 120, 120);
  Click(50, 50);  // selected without the deleting handler
  C.OnShapeSelected = [&](TMyShape*, TMyShape* New) {
    if (New) C.DeleteShape(New->ShapeId(), false);
  };
  B->OnClick = [&](TMyCAD*) { ++Clicks; };
  // Pressing a shape that is already selected reports it as selected again, so the handler deletes
  // B at the press. The moves and the release then run with no shape left, and the click still
  // takes Clicks from 1 to 2.
  Drag({{50, 50}, {60, 60}, {70, 70}});  // a press on the selected shape, then a drag
  EXPECT_EQ(0, C.ShapeCount());
  EXPECT_EQ(2, Clicks);
}

TEST_F(SelectionTest, ShiftClickAddsAndRemovesWithoutClickEvents) {
  TMyShape* A = AddBox(C, 20, 20, 60, 60);
  TMyShape* B = AddBox(C, 100, 20, 140, 60);
  // Only B's click is watched: with no "click Shape1" in the log below, the Shift click is shown
  // to raise none.
  WatchClicks(B);
  Click(30, 30);
  Watch();
  Click(120, 30, ShiftKey);
  EXPECT_EQ((TArrMyShape{A, B}), C.Selected());
  // The events report Shape0 as dropped, yet A stays in the selection; a host that needs the full
  // set has to read Selected().
  EXPECT_EQ((std::vector<std::string>{"down", "selected Shape0>nil", "selected nil>Shape1", "up"}), Log);
  Log.clear();
  // Taking a shape out with Shift raises no selection event at all.
  Click(30, 30, ShiftKey);
  EXPECT_EQ((TArrMyShape{B}), C.Selected());
  EXPECT_EQ((std::vector<std::string>{"down", "up"}), Log);
}

TEST_F(SelectionTest, MovingTheSelectionRecordsOneStepBeforeTheMove) {
  TMyShape* A = AddBox(C, 20, 20, 60, 60);
  TMyShape* B = AddBox(C, 100, 20, 140, 60);
  Click(30, 30);
  Click(120, 30, ShiftKey);
  WatchClicks(A);
  Watch();
  // The mouse goes from (50, 50) to (80, 75), which is 30 right and 25 down, so A's corner goes
  // from (20, 20) to (50, 45) and B's from (100, 20) to (130, 45).
  Drag({{50, 50}, {70, 60}, {80, 75}});
  // Each move reports both selected shapes, but the end of the drag is reported once, for the
  // pressed shape. The history count is 0 during the previews and 2 by the time "dragged" arrives,
  // one record per shape.
  EXPECT_EQ((std::vector<std::string>{"down", "selected Shape0>Shape0", "click Shape0", "move",
                                      "dragging Shape0 history 0", "dragging Shape1 history 0", "move",
                                      "dragging Shape0 history 0", "dragging Shape1 history 0",
                                      "dragged Shape0 history 2", "up"}),
            Log);
  EXPECT_EQ((TPoint{50, 45}), Corners(*A)[0]);
  EXPECT_EQ((TPoint{130, 45}), Corners(*B)[0]);
  ASSERT_EQ(2u, C.History().size());
  for (const TSavedShape& R : C.History()) {
    // Both records carry the same step number, so the two shapes belong to one step.
    EXPECT_EQ(0, R.Step);
    EXPECT_EQ("ACT_CHANGE", R.Action);
  }
  // Entry 1 is A's record: (20, 20) was A's corner before the drag, while B's was (100, 20).
  EXPECT_EQ((TPoint{20, 20}), Corners(*C.History()[1].Snapshot)[0]) << "recorded before the move";
  EXPECT_EQ(TCADAction::caSelecting, C.Action());

  Log.clear();
  // A now spans (50, 45) to (90, 85), so (60, 50) still presses on it. The drag goes away and
  // comes back before the release.
  Drag({{60, 50}, {90, 90}, {60, 50}});
  EXPECT_EQ(2u, C.History().size()) << "a release at the press point changes nothing";
  EXPECT_EQ((TPoint{50, 45}), Corners(*A)[0]);
  EXPECT_EQ(0, std::count(Log.begin(), Log.end(), "dragged Shape0 history 2"));
}

TEST_F(SelectionTest, HorizontalDragWithSnapKeepsTheRowOfThePreview) {
  TMyShape* A = AddBox(C, 40, 40, 100, 90);
  C.SetSnap(true);
  C.SetDragMode(TDragMode::dgHorz);
  Click(50, 50);
  // The mouse goes 22 right and 27 down. The horizontal mode drops the 27, so the top stays at 40;
  // the 22 alone would put the left edge at 62.
  Drag({{50, 50}, {72, 77}});
  // The left edge lands 2 pixels from the grid line at 60 and snaps onto it.
  EXPECT_EQ((TPoint{60, 40}), Corners(*A)[0]);
}

TEST_F(SelectionTest, HostMovesInItsOwnCoordinates) {
  TMyShape* A = AddBox(C, 100, 100, 200, 160);
  C.SetXYMode(TXYMode::Mode1);  // user Y grows upwards
  // To is in the host's coordinates, where Y grows upwards, so adding 5 lifts the shape by 5
  // pixels: 100 + 20 - 5 = 115 on the screen.
  C.OnShapeMouseDragged = [](TMyShape*, const TPoint&, TPoint& To) { To.Y += 5; };
  Click(150, 130);
  Drag({{150, 130}, {170, 150}});
  EXPECT_EQ((TPoint{120, 115}), Corners(*A)[0]) << "the mouse moved it by (20, 20), the host 5 up";
}

TEST_F(SelectionTest, LockBoundKeepsTheSelectionInsideTheControl) {
  AddBox(C, 100, 100, 200, 160);
  // An origin other than (0, 0) shows that the confining rectangle is given with the control's
  // position added.
  Site().Origin = Point(10, 20);
  C.SetLockBound(true);
  Click(150, 130);
  Press(150, 130);
  Move(160, 140);
  // The press is at the centre of a 100 by 60 box, 50 from its sides and 30 from its top and
  // bottom. Keeping the mouse that far inside the control keeps the whole box inside.
  EXPECT_EQ(Rect(10 + 50, 20 + 30, 10 + C.Width() - 50, 20 + C.Height() - 30), Site().ConfineRect);
  Release(160, 140);
}

// Picked lists the expected names in selection order, as the test compares them in sequence.
struct TBandCase {
  const char* Name;
  bool AllLayers;
  std::vector<std::string> Picked;
};

class RubberBand : public MouseTest, public ::testing::WithParamInterface<TBandCase> {};

TEST_P(RubberBand, SelectsWhatLiesWhollyInside) {
  AddBox(C, 20, 20, 60, 60);
  AddBox(C, 50, 50, 200, 200);
  TMyShape* Hidden = AddBox(C, 30, 30, 40, 40);
  Hidden->SetVisible(false);
  // The box added after this goes to the new layer, which is also the current one: with AllLayers
  // off, only Shape3 is picked.
  C.AddLayer("Upper", true);
  AddBox(C, 70, 20, 90, 90);
  C.SetOperateAllLayer(GetParam().AllLayers);
  Watch();
  // The band covers (10, 10) to (100, 100). Shape1 reaches 200 and so is only partly inside;
  // Shape2 is wholly inside but hidden. That leaves Shape0 on the lower layer and Shape3 on the
  // upper one.
  Drag({{10, 10}, {50, 50}, {100, 100}});
  std::vector<std::string> Picked;
  for (TMyShape* S : C.Selected()) Picked.push_back(S->Name());
  EXPECT_EQ(GetParam().Picked, Picked);
  EXPECT_EQ((std::vector<std::string>{"down", "move", "move", "up"}), Log) << "no selection event";
}

// The lambda turns Name into the test's name, so names must be unique within the suite and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Layers, RubberBand,
                         ::testing::Values(TBandCase{"AllLayers", true, {"Shape0", "Shape3"}},
                                           TBandCase{"CurrentLayerOnly", false, {"Shape3"}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SelectionTest, ClickWithoutMovementGoesThroughToTheShapeInside) {
  TMyShape* Big = AddBox(C, 20, 20, 220, 220);
  TMyShape* Small = AddBox(C, 80, 80, 120, 120);
  WatchClicks(Small);
  C.SetShapeTool(TDrawTool::SpRotateSelecting);
  // (30, 30) is inside Big but outside Small, so Big is picked although Small lies above it.
  Click(30, 30);
  ASSERT_EQ((TArrMyShape{Big}), C.Selected());
  Watch();
  Click(100, 100);
  EXPECT_EQ((TArrMyShape{Small}), C.Selected());
  EXPECT_EQ(TCADAction::caSelecting, C.Action()) << "even from rotate-selecting";
  // The press first takes hold of Big again, as a drag might follow. Only a release without
  // movement hands the selection on to Small, and only then does the click arrive.
  EXPECT_EQ((std::vector<std::string>{"down", "selected Shape0>Shape0", "selected Shape0>Shape1", "click Shape1", "up"}),
            Log);

  C.SetShapeTool(TDrawTool::SpSelecting);
  Click(30, 30);
  // The same press point as before, but now the mouse moves 10 to the right: Big goes from 20 to
  // 30 and Small is never picked.
  Drag({{100, 100}, {110, 100}});
  EXPECT_EQ((TArrMyShape{Big}), C.Selected()) << "a drag moves the outer shape";
  EXPECT_EQ((TPoint{30, 20}), Corners(*Big)[0]);
}

// Starts each test with a selected group from (20, 20) to (200, 200) that has two members. The
// base class is built first, so C is ready for use in this constructor.
class GroupMemberTest : public MouseTest {
 protected:
  GroupMemberTest() {
    Member = AddBox(C, 40, 40, 80, 80);
    AddBox(C, 140, 140, 180, 180);
    Group = AddBox(C, 20, 20, 200, 200);
    // The second member's pointer is not kept; it was added second, so it has index 1.
    MakeGroup(*Group, {Member, C.ShapeByIndex(1)});
    // (100, 100) lies between the members, so the click picks the group without touching a member.
    Click(100, 100);
  }
  TColor At(int X, int Y) { return Site().ScreenImage().Pixel(X, Y); }
  TMyShape* Member;
  TMyShape* Group;
};

TEST_F(GroupMemberTest, ClickOnAMemberOfTheSelectedGroupShowsTheMembersHandles) {
  TMyShape* Offered = nullptr;
  C.OnChildShapeSelected = [&](TMyShape* S, bool&) { Offered = S; };
  Click(60, 60);
  EXPECT_EQ(Member, Offered);
  EXPECT_EQ((TArrMyShape{Group}), C.Selected()) << "the group stays the selection";
  EXPECT_EQ((TPoint{20, 20}), Corners(*Group)[0]);
  C.Paint(Rect(0, 0, C.Width(), C.Height()));
  // Handles are told apart by the pixel at a top left corner: (40, 40) belongs to the member and
  // (20, 20) to the group.
  EXPECT_EQ(HandleColor, At(40, 40));
  EXPECT_NE(HandleColor, At(20, 20));
}

TEST_F(GroupMemberTest, RefusedMemberLeavesTheGroupsHandles) {
  // Accept arrives as true: the test above leaves it alone and gets the member's handles.
  C.OnChildShapeSelected = [](TMyShape*, bool& Accept) { Accept = false; };
  Click(60, 60);
  C.Paint(Rect(0, 0, C.Width(), C.Height()));
  EXPECT_EQ(HandleColor, At(20, 20));
  EXPECT_NE(HandleColor, At(40, 40));
}

// Handles 0 to 3 are the corners, clockwise from the top left. Handle 4 + N is the side between
// corner N and the next, so 5 is the right side. Corners holds the box expected after the release.
struct THandleCase {
  const char* Name;
  TPoint Press;
  TCursor Cursor;
  int Handle;
  TPoint To;
  std::vector<TPoint> Corners;
};

class Resizing : public MouseTest, public ::testing::WithParamInterface<THandleCase> {};

TEST_P(Resizing, HandleDragResizesTheBox) {
  const THandleCase& K = GetParam();
  TMyShape* A = AddBox(C, 100, 100, 200, 160);
  Click(150, 130);
  Watch();
  // No button is down yet; hovering over the handle must already change the cursor.
  Move(K.Press.X, K.Press.Y);
  EXPECT_EQ(K.Cursor, C.Cursor());
  Press(K.Press.X, K.Press.Y);
  EXPECT_EQ(K.Handle, A->HotIndex());
  EXPECT_EQ(TCADAction::caResizing, C.Action());
  Move(K.To.X, K.To.Y);
  Release(K.To.X, K.To.Y);
  EXPECT_EQ(K.Corners, Corners(*A));
  // The count goes from 0 in the preview to 1 in the closing event, so the record is made before
  // the host hears "resized".
  EXPECT_EQ((std::vector<std::string>{"move", "down", "move", "resizing Shape0 history 0", "resized Shape0 history 1",
                                      "up"}),
            Log);
  ASSERT_EQ(1u, C.History().size()) << "recorded also when the resize is refused";
  EXPECT_EQ("ACT_CHANGE", C.History()[0].Action);
  EXPECT_EQ(TCADAction::caSelecting, C.Action());
}

// A corner goes to the release point itself: pressed at (201, 161) and released at (250, 200), it
// ends at (250, 200). A side takes one coordinate only, so TopSide uses the 80 and ignores the 10.
// The last case pulls the lower left corner beyond the upper right one and leaves the box as it
// was.
INSTANTIATE_TEST_SUITE_P(
    Handles, Resizing,
    ::testing::Values(
        THandleCase{"Corner", {201, 161}, crSizeNWSE, 2, {250, 200}, {{100, 100}, {250, 100}, {250, 200}, {100, 200}}},
        THandleCase{"Side", {200, 130}, crSizeWE, 5, {230, 140}, {{100, 100}, {230, 100}, {230, 160}, {100, 160}}},
        THandleCase{"TopSide", {150, 100}, crSizeNS, 4, {10, 80}, {{100, 80}, {200, 80}, {200, 160}, {100, 160}}},
        THandleCase{"PastTheOppositeCornerIsRefused",
                    {100, 160},
                    crSizeNESW,
                    3,
                    {250, 50},
                    {{100, 100}, {200, 100}, {200, 160}, {100, 160}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SelectionTest, HandleWithResizingOffStartsARubberBandAtTheCorner) {
  TMyShape* A = AddBox(C, 100, 100, 200, 160);
  TMyShape* Near = AddBox(C, 205, 165, 230, 190);
  C.SetResizeEnable(false);
  Click(150, 130);
  // (201, 159) is within reach of A's corner handle but just outside A itself, so with resizing
  // off the press counts as one on empty ground.
  Press(201, 159);
  EXPECT_EQ(TCADAction::caSelecting, C.Action());
  Move(240, 200);
  Release(240, 200);
  // The band from (201, 159) to (240, 200) encloses Near but not A; A stays selected from the
  // earlier click.
  EXPECT_EQ((TArrMyShape{A, Near}), C.Selected());
  EXPECT_EQ((TPoint{200, 160}), Corners(*A)[2]);
}

struct TSquareCase {
  const char* Name;
  TPoint First, Second;  // the presses that drew the box
  float Degrees;
  int Handle;
  TPoint By;  // how far the handle is dragged
  bool Square;
};

class ShiftResize : public MouseTest, public ::testing::WithParamInterface<TSquareCase> {};

TEST_P(ShiftResize, CornersKeepTheBoxSquareInItsOwnFrame) {
  const TSquareCase& K = GetParam();
  TMyShape* A = AddBox(C, K.First.X, K.First.Y, K.Second.X, K.Second.Y);
  A->SetAngle(float(K.Degrees * MyPi / 180));
  const float W0 = A->UnrotatedWidth(), H0 = A->UnrotatedHeight();
  const TMyPoint Center = A->GetCenter();
  // The centre is inside the box at any angle, so this click selects it in every case.
  Click(RoundToInt(Center.X), RoundToInt(Center.Y));
  ASSERT_EQ(1, C.SelectedCount());
  // A side handle sits halfway between its corners, turned with the box.
  const TPoint P = ScreenCorner(*A, K.Handle % 4), Q = ScreenCorner(*A, (K.Handle + 1) % 4);
  // For handle 5 the remainders pick corners 1 and 2, and the press goes midway between them; for
  // handles 0 to 3, P is the handle itself.
  const TPoint H = K.Handle < 4 ? P : Point((P.X + Q.X) / 2, (P.Y + Q.Y) / 2);
  Press(H.X, H.Y, ShiftKey);
  ASSERT_EQ(K.Handle, A->HotIndex());
  Move(H.X + K.By.X, H.Y + K.By.Y, ShiftKey);
  Release(H.X + K.By.X, H.Y + K.By.Y, ShiftKey);
  const float W = A->UnrotatedWidth(), Ht = A->UnrotatedHeight();
  // Without this, a refused resize would pass the side handle case, since the untouched box is 100
  // by 60 and already 40 away from square.
  EXPECT_TRUE(W != W0 || Ht != H0) << "the box was resized";
  // Compared without rotation, because the screen extent of a turned box mixes its width and
  // height. The tolerance leaves room for whole-pixel mouse positions.
  if (K.Square)
    EXPECT_NEAR(W, Ht, 1.5f);
  else
    EXPECT_GT(std::fabs(W - Ht), 10.f);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ShiftResize,
    ::testing::Values(TSquareCase{"Upright", {100, 100}, {200, 160}, 0, 2, {30, 10}, true},
                      TSquareCase{"TurnedBy30Degrees", {100, 100}, {200, 160}, 30, 2, {30, 10}, true},
                      TSquareCase{"DrawnFromTheTopRight", {200, 100}, {100, 160}, 0, 0, {40, -60}, true},
                      TSquareCase{"SideHandleIsFree", {100, 100}, {200, 160}, 30, 5, {25, 15}, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(SelectionTest, ResizedHandlerDecidesWhereTheHandleEnds) {
  TMyRectangle* A = AddBox(C, 100, 100, 200, 160);
  Click(150, 130);
  // Sending the end back to From undoes the resize, but the step is recorded all the same.
  C.OnShapeMouseResized = [](TMyShape*, const TPoint& From, TPoint& To) { To = From; };
  Drag({{200, 160}, {260, 220}});
  EXPECT_EQ((std::vector<TPoint>{{100, 100}, {200, 100}, {200, 160}, {100, 160}}), Corners(*A));
  EXPECT_EQ(1u, C.History().size());

  C.OnShapeMouseResized = [](TMyShape*, const TPoint&, TPoint& To) { To.X += 10; };
  Drag({{200, 130}, {220, 130}});
  EXPECT_EQ(220, Corners(*A)[1].X) << "a side handle ignores the host's change";
  A->SetAssociateSideResizing(true);
  // With side resizing associated, the host's 10 is added to the 240 of the mouse, which gives
  // 250.
  Drag({{220, 130}, {240, 130}});
  EXPECT_EQ(250, Corners(*A)[1].X);
}

// Remembers the angle of every rotation preview it draws.
class TRotateProbe : public TMyRectangle {
 public:
  using TMyRectangle::TMyRectangle;
  // Notes the angle and then lets the base class draw, so the preview on the screen is the usual
  // one.
  void DrawRotatePreview(TCanvas& Canvas, const TMyPoint& Center, long double Angle) override {
    Previews.push_back(Angle);
    TMyRectangle::DrawRotatePreview(Canvas, Center, Angle);
  }
  // Angles in radians, oldest first.
  std::vector<long double> Previews;
};

TEST_F(SelectionTest, RotationTurnsInConstraintStepsAsPreviewed) {
  TRotateProbe* A = AddBox<TRotateProbe>(C, 100, 100, 200, 160);
  C.SetRotateConstraintDegree(15);
  C.SetShapeTool(TDrawTool::SpRotateSelecting);
  Click(150, 130);
  Watch();
  // The corner at (200, 160) lies 30.96 degrees round from the centre (150, 130); the
  // mouse ends 37 degrees further on, which the constraint takes to 30.
  const long double End = std::atan2(30.0L, 50.0L) + 37 * MyPi / 180, R = std::hypot(50.0L, 30.0L);
  // 30.96 + 37 degrees at a radius of 58.3 gives the pixel (172, 184). Rounding to it turns 37
  // into about 36.9, still nearer to 30 than to 45.
  const TPoint To = Point(RoundToInt(150 + R * std::cos(End)), RoundToInt(130 + R * std::sin(End)));
  Press(200, 160);
  EXPECT_EQ(TCADAction::caRotating, C.Action());
  // About 17.4 degrees on from the press, so this preview should stand at 15.
  Move(190, 175);
  Move(To.X, To.Y);
  Release(To.X, To.Y);
  EXPECT_NEAR(30 * MyPi / 180, A->Angle(), 1e-5);
  ASSERT_FALSE(A->Previews.empty());
  EXPECT_NEAR(double(A->Previews.back()), A->Angle(), 1e-5) << "the last preview shows the result";
  // std::remainder measures the distance to the nearest multiple of 15, so an angle a hair below a
  // step gives almost 0 and not almost 15.
  for (long double P : A->Previews) EXPECT_NEAR(0, std::remainder(double(P * 180 / MyPi), 15.0), 1e-6);
  EXPECT_EQ((std::vector<std::string>{"down", "move", "rotating Shape0 history 0", "move", "rotating Shape0 history 0",
                                      "rotated Shape0 history 1", "up"}),
            Log);
  EXPECT_EQ(TCADAction::caRotateSelecting, C.Action());
}

TEST_F(SelectionTest, InfoLabelFollowsTheMouseWithoutHistory) {
  TMyShape* A = AddBox(C, 100, 100, 200, 160);
  A->SetInfo("abc");
  ASSERT_EQ((TMyPoint{150, 170}), A->InfoPos());
  Click(150, 130);
  // One pixel off the anchor at (150, 170), which is centred 10 below the box.
  Press(151, 171);
  EXPECT_EQ(TCADAction::caMovingInfo, C.Action());
  Move(170, 190);
  Release(180, 200);
  // The label goes to the release point itself, neither to the last move at (170, 190) nor by the
  // distance travelled, which would give (179, 199).
  EXPECT_EQ((TMyPoint{180, 200}), A->InfoPos());
  EXPECT_TRUE(C.History().empty());
  EXPECT_EQ(TCADAction::caSelecting, C.Action());

  A->SetLocked(true);
  Drag({{180, 200}, {100, 250}});
  EXPECT_EQ((TMyPoint{180, 200}), A->InfoPos()) << "a locked shape's label stays";
}

struct THandleClickCase {
  const char* Name;
  TDrawTool Tool;
  TPoint At;  // a pixel off the handle's centre, where a drag would take it
  TCADAction Started;
};

class HandleClick : public MouseTest, public ::testing::WithParamInterface<THandleClickCase> {};

TEST_P(HandleClick, WithoutMovementIsNoStepAndNoChange) {
  const THandleClickCase& K = GetParam();
  TMyShape* A = AddBox(C, 100, 100, 200, 160);
  A->SetInfo("abc");
  C.SetShapeTool(K.Tool);
  Click(150, 130);
  ASSERT_EQ((TArrMyShape{A}), C.Selected());
  // The flag has to be clear here, or the same check after the release would say nothing about the
  // handle press.
  ASSERT_FALSE(C.Modified()) << "picking a shape changes nothing";
  Watch();
  // Each press is one pixel off the handle's centre, so a release that applied the position would
  // shift the corner, side, angle or label and show up below.
  Press(K.At.X, K.At.Y);
  ASSERT_EQ(K.Started, C.Action());
  Release(K.At.X, K.At.Y);
  EXPECT_EQ((std::vector<TPoint>{{100, 100}, {200, 100}, {200, 160}, {100, 160}}), Corners(*A));
  EXPECT_EQ(0, A->Angle());
  EXPECT_EQ((TMyPoint{150, 170}), A->InfoPos());
  EXPECT_TRUE(C.History().empty());
  EXPECT_FALSE(C.Modified());
  EXPECT_EQ((std::vector<std::string>{"down", "up"}), Log) << "no resized or rotated event";
}

INSTANTIATE_TEST_SUITE_P(Cases, HandleClick,
                         ::testing::Values(
                             THandleClickCase{"Corner", TDrawTool::SpSelecting, {201, 161}, TCADAction::caResizing},
                             THandleClickCase{"Side", TDrawTool::SpSelecting, {201, 131}, TCADAction::caResizing},
                             THandleClickCase{"Turn", TDrawTool::SpRotateSelecting, {201, 161}, TCADAction::caRotating},
                             THandleClickCase{"Label", TDrawTool::SpSelecting, {151, 171}, TCADAction::caMovingInfo}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TTraceCase {
  const char* Name;
  TDrawTool Tool;
  TPoint Press;
  bool WithInfo;
};

class DragPreview : public MouseTest, public ::testing::WithParamInterface<TTraceCase> {};

// Every preview is drawn in XOR and erased by drawing it again, so a drag that comes back
// to its press point shows the picture exactly as it was, and nothing is repainted meanwhile.
TEST_P(DragPreview, LeavesNoTraceAndRepaintsNothing) {
  const TTraceCase& K = GetParam();
  TMyShape* A = AddBox(C, 100, 100, 200, 160);
  if (K.WithInfo) A->SetInfo("abc");
  C.SetShapeTool(K.Tool);
  Click(150, 130);
  C.Paint(Rect(0, 0, C.Width(), C.Height()));
  const QImage Before = Screen();
  // Forgets what the setup invalidated, so that only the drag counts.
  Site().Invalidated.clear();
  Press(K.Press.X, K.Press.Y);
  Move(K.Press.X + 40, K.Press.Y + 25);
  // The second move has to erase the preview of the first before drawing its own; a missed or
  // doubled erase would leave pixels behind in the final comparison.
  Move(K.Press.X - 15, K.Press.Y + 50);
  EXPECT_FALSE(Screen() == Before) << "the preview shows";
  Move(K.Press.X, K.Press.Y);
  // Compared while the button is still down, so a repaint on release cannot hide a leftover.
  EXPECT_TRUE(Screen() == Before);
  EXPECT_TRUE(Site().Invalidated.empty());
  Release(K.Press.X, K.Press.Y);
}

// Resize and Rotate press the same corner and differ only in the tool. RubberBand presses empty
// ground, and only InfoLabel needs a label to take hold of.
INSTANTIATE_TEST_SUITE_P(
    Drags, DragPreview,
    ::testing::Values(TTraceCase{"Move", TDrawTool::SpSelecting, {150, 130}, false},
                      TTraceCase{"Resize", TDrawTool::SpSelecting, {200, 160}, false},
                      TTraceCase{"Rotate", TDrawTool::SpRotateSelecting, {200, 160}, false},
                      TTraceCase{"RubberBand", TDrawTool::SpSelecting, {300, 250}, false},
                      TTraceCase{"InfoLabel", TDrawTool::SpSelecting, {150, 170}, true},
                      TTraceCase{"DragWhole", TDrawTool::SpDragWhole, {150, 130}, false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
